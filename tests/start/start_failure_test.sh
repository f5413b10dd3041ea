#!/usr/bin/env bash
# A program that cannot start says so in one line and exits with status 1:
# no display at all, an unknown video driver, a renderer that cannot be made.
#
#   start_failure_test.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data
# A login session always has a runtime directory; without one libwayland adds
# its own complaint when SDL looks for a Wayland compositor. An empty one holds
# no compositor's socket, so no display is found there either.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

failures=0
# expect_one_line WHAT PREFIX ENV...: runs the program under `env ENV...`.
expect_one_line() {
  local what=$1 prefix=$2 status=0
  shift 2
  (cd "$work" && env "$@" "$program") >"$work/out" 2>"$work/err" </dev/null || status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q "^$prefix: ." "$work/err"; then
    echo "FAIL ($what): exit status $status, $lines line(s) on standard error, expected 1 and one '$prefix: ...':" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  else
    echo "ok ($what): $(cat "$work/err")"
  fi
  [ ! -s "$work/out" ] || { echo "FAIL ($what): wrote to standard output" >&2; failures=$((failures + 1)); }
}

expect_one_line "no display" "Unable to start the video subsystem" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEO_DRIVER
expect_one_line "unknown video driver" "Unable to start the video subsystem" SDL_VIDEO_DRIVER=nonexistent
expect_one_line "unknown renderer" "Unable to create the renderer" SDL_VIDEO_DRIVER=offscreen SDL_RENDER_DRIVER=nonexistent

[ "$failures" -eq 0 ] || exit 1
echo "start failures: 3 cases passed"
