# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154  # set by the script that sources it, used by it
# Shared by the end-to-end scripts: the real program started on a virtual X
# display (tools/x11_session.sh) and driven as a user would, with xdotool.
# Set `program`, `data_dir` and `scale` (the display scale X11 reports,
# SDL_VIDEO_X11_SCALING_FACTOR) before sourcing it; it gives
# - `fail MESSAGE`, which shows every run's log and exits;
# - `open_session WIDTHxHEIGHT`, the display and a fresh user storage, with
#   `sample_file`;
# - the window's layout in window coordinates, times the scale, from Dear
#   ImGui's default style at the program's 21-pixel font: a frame is 27
#   pixels high, the window padding is 8 and items are 4 apart vertically, 8
#   horizontally;
# - `launch` and `start_app` (one more program with its own log), `click`,
#   `keys`, `logged`, `expect_log`, `lines_in_store`,
#   `stop_app_with_close_button` and `answer_dialogs_with_zenity`.
#
# Each step waits for what the program says it did (a trace line, a file
# written, the frame that shows it) before the next, within `patience`
# seconds: on a busy machine the program may take long to answer, and a test
# that only waited a fixed time would fail where the program did nothing
# wrong. Pauses between the parts of a hand's move (a click's press and
# release) only pace the input.

# shellcheck source=../../tools/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/x11_session.sh"

fail() {
  echo "FAIL: $*" >&2
  [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/failed.png"
  for log in "$work"/run*.log; do [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }; done
  exit 1
}

# An Xvfb display of WIDTHxHEIGHT, a user storage of its own (XDG_DATA_HOME)
# and a working directory holding the data files; sets `sample_file`.
open_session() {
  start_display "$1" || fail "Xvfb did not start"
  export XDG_DATA_HOME=$work/data
  sample_file=$XDG_DATA_HOME/$sample_file_path
  mkdir -p "$(dirname "$sample_file")" "$work/cwd"
  cp "$data_dir/rocks.png" "$data_dir/Orbitron-Bold.ttf" "$data_dir/DejaVuSans-Bold.ttf" "$work/cwd/"
}

# Layout of the 480x700 window (times the scale), in window coordinates.
width=$((480 * scale)) height=$((700 * scale))
frame=$((27 * scale)) pad=$((8 * scale)) gap_y=$((4 * scale)) gap_x=$((8 * scale))
column_w=$(((width - 2 * pad - 2 * gap_x) / 3))
column_x() { echo $((pad + $1 * (column_w + gap_x) + column_w / 2)); }
keypad_row_y() { echo $((frame + pad + frame + gap_y + $1 * (2 * frame + gap_y) + frame)); }
add_y=$((height - pad - frame / 2))
fields_y=$((height - pad - frame - gap_y - frame / 2))
material_x=$((pad + 200 * scale + gap_x + 40 * scale))
close_x=$((width - pad - 6 * scale)) close_y=$((frame / 2))

# How long a step waits for the program's answer before the test fails.
patience=20

run=0
window=""
app_pid=""
# Starts the program once more with its own log; sets `launched_pid` and
# `launched_log`.
launch() {
  run=$((run + 1))
  launched_log=$work/run$run.log
  (cd "$work/cwd" && exec "$program") 2>"$launched_log" &
  launched_pid=$!
  track "$launched_pid"
}
start_app() {
  launch
  log=$launched_log app_pid=$launched_pid
  wait_for "$patience" find_window Lithona ||
    fail "no window appeared: the program $(kill -0 "$app_pid" 2>/dev/null && echo runs || echo ended)," \
      "windows named Lithona, mapped or not: $(xdotool search --name '^Lithona$' 2>/dev/null | tr '\n' ' ')"
  wait_for "$patience" focus_window || fail "the window did not take the keyboard focus"
  # A click is an item's only once a frame has laid the items out.
  wait_for "$patience" shows_keypad || fail "the window drew no keypad"
}
size() { xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}'; }
focus_window() { find_window Lithona && xdotool windowfocus --sync "$window" 2>/dev/null; }
# The colour of the window's pixel at window coordinates (x, y): "R G B".
pixel() {
  import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
# Whether the window shows its keypad: the blue of the 7 key, left of its
# label, where the window is black before its first frame.
shows_keypad() {
  local red blue
  read -r red _ blue <<<"$(pixel $((pad + 4 * scale)) $(($(keypad_row_y 0) - frame / 2)))"
  [ -n "$blue" ] && [ "$blue" -gt $((red + 40)) ]
}

# Moves the pointer to window coordinates (x, y), then presses and releases
# the button on separate frames, as a hand would.
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.1
}
keys() { xdotool key --delay 60 "$@"; }
logged() { grep -qF -- "$1" "$log"; }
expect_log() { wait_for "$patience" logged "$1" || fail "expected '$1' on standard error"; }
lines_in_store() { [ -f "$sample_file" ] && wc -l <"$sample_file" || echo 0; }

stop_app_with_close_button() {
  click "$close_x" "$close_y"
  local status=0
  wait_for "$patience" bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the close button did not end the program"
  wait "$app_pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after the close button"
}

# SDL's file dialogs run zenity where no desktop portal answers: a stand-in
# for it, first on PATH, answers every dialog at once with the file named in
# $work/dialog_answer. Call after open_session.
answer_dialogs_with_zenity() {
  mkdir -p "$work/bin"
  cat >"$work/bin/zenity" <<'ZENITY'
#!/bin/sh
[ "$1" = --version ] && { echo 3.44.0; exit 0; }
cat "$(dirname "$0")/../dialog_answer"
ZENITY
  chmod +x "$work/bin/zenity"
  export PATH=$work/bin:$PATH SDL_FILE_DIALOG_DRIVER=zenity
}
