# shellcheck shell=bash
# Shared by the scripts that run the real program on a virtual X display (the
# end-to-end and install tests, the README's screenshots, tools/measure.sh).
# Source it; it gives
# - `work`, a scratch directory removed on exit, with every process started
#   through `track` ended first;
# - `wait_for SECONDS COMMAND...`, a bounded poll instead of fixed sleeps
#   (pausing through `pause_briefly`);
# - `start_display WIDTHxHEIGHT`, an Xvfb display of its own, exported as
#   DISPLAY once it answers;
# - `find_window TITLE`, which sets `window` to the program's mapped window;
# - `sample_file_path`, where the program keeps its sample file below
#   XDG_DATA_HOME.

work=$(mktemp -d)
tracked_pids=()
end_session() {
  local pid
  for pid in "${tracked_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap end_session EXIT

track() { tracked_pids+=("$@"); }

# The storage names joined by "/", read from src/store/file/storage_location.h,
# the one place that says where the sample file lives.
storage_path() {
  local header name value path=''
  header=$(dirname "${BASH_SOURCE[0]}")/../src/store/file/storage_location.h
  for name in "$@"; do
    value=$(sed -n "s/^constexpr const char\* $name = \"\(.*\)\";\$/\1/p" "$header")
    [ -n "$value" ] || { echo "x11_session.sh: no $name in $header" >&2; return 1; }
    path+=${path:+/}$value
  done
  printf '%s\n' "$path"
}
# shellcheck disable=SC2034  # for the scripts that source this file
sample_file_path=$(storage_path kStorageOrganization kStorageApplication kSampleFileName) || exit 1

# The pause between two polls; a script may define its own after sourcing.
pause_briefly() { sleep 0.05; }

# Polls `command` for at most `seconds`.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    pause_briefly
  done
}

# Xvfb picks a free display number itself and writes it once it is ready.
# -noreset: by default the server resets when its last client leaves, and a
# program started while it does finds no display ("No available video
# device"), as a test that starts the program twice in a row does.
start_display() {
  local size=$1
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/.display" >/dev/null 2>&1 &
  track $!
  wait_for 10 test -s "$work/.display" || return 1
  local number
  number=$(head -n 1 "$work/.display") || return 1
  export DISPLAY=":$number"
  wait_for 10 xdpyinfo >/dev/null 2>&1
}

# Only a mapped window counts: SDL may replace its first window while it sets
# up the renderer.
find_window() {
  window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$window" ]
}
