#!/usr/bin/env bash
# Lithona on SDL's Wayland driver, under a headless weston of its own (own
# XDG_RUNTIME_DIR and socket) with an Xvfb display beside it, as on a Wayland
# desktop session with XWayland: SDL must choose Wayland by itself.
#
#   wayland_test.sh PROGRAM TEST_PROGRAM DATA_DIR
#
# 1. TEST_PROGRAM (wayland_test.cpp): the real engine and scanner start on the
#    Wayland driver with the borderless window, take keys, clicks and text,
#    and end on the close button or a quit request.
# 2. PROGRAM itself, started from a directory holding its data files, with a
#    temporary XDG_DATA_HOME: it talks to the compositor (libwayland-client is
#    loaded), its frames reach the compositor's output (the UI window's title
#    bar shows on a screenshot of it, weston's screenshooter), and a quit
#    request (SIGTERM, which SDL turns into one) ends it with status 0.
set -euo pipefail

program=$(realpath "$1")
tests=$(realpath "$2")
data_dir=$(realpath "$3")

# shellcheck source=../../tools/x11_session.sh
source "$(dirname "$0")/../../tools/x11_session.sh"

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do [ -f "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }; done
  exit 1
}

for tool in weston weston-screenshooter convert Xvfb; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps.sh installs it)"
done

start_display 1024x768 || fail "Xvfb did not start"

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=lithona-test
# The pixman renderer, so that the output has pixels to take a screenshot of;
# --debug offers the screenshooter interface.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" \
  --idle-time=0 --no-config --debug --log="$work/weston.log" >/dev/null 2>&1 &
track $!
wait_for 15 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"
unset SDL_VIDEO_DRIVER SDL_RENDER_DRIVER

# In a sanitizer build, leaks are the headless tests' business: Mesa's EGL
# keeps memory to the end on its own.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

# --- 1. The engine and scanner, driven through SDL's events ----------------
"$tests" || fail "the Wayland UI tests failed"

# --- 2. The program itself ----------------------------------------------------
mkdir -p "$work/cwd" "$work/data" "$work/shots"
cp "$data_dir/rocks.png" "$data_dir/Orbitron-Bold.ttf" "$data_dir/DejaVuSans-Bold.ttf" "$work/cwd/"
(cd "$work/cwd" && XDG_DATA_HOME=$work/data exec "$program") </dev/null >/dev/null 2>"$work/run.log" &
app=$!
track "$app"

on_wayland() { grep -q 'libwayland-client' "/proc/$app/maps" 2>/dev/null; }
wait_for 15 on_wayland || fail "lithona did not connect to the compositor"

# Dear ImGui's dark title bar of the focused UI window: (41, 74, 122). The
# 480-pixel bar less its title and close button is well over 5000 pixels;
# nothing else weston shows has that colour.
# WAYLAND_TEST_SHOT, when set, names where the last screenshot is kept.
title_bar_pixels() {
  local shots
  rm -f "$work"/shots/*.png
  (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || return 1
  shots=("$work"/shots/*.png)
  [ -f "${shots[0]}" ] || return 1
  [ -z "${WAYLAND_TEST_SHOT:-}" ] || cp "${shots[0]}" "$WAYLAND_TEST_SHOT"
  convert "${shots[0]}" -format %c histogram:info:- | awk -F: '/#294A7A/ {n += $1} END {print n + 0}'
}
shows_title_bar() { [ "$(title_bar_pixels)" -ge 5000 ]; }
wait_for 15 shows_title_bar || fail "the window's frames did not reach the compositor ($(title_bar_pixels) title-bar pixels)"

kill -TERM "$app"
status=0
wait_for 10 bash -c "! kill -0 $app 2>/dev/null" || fail "lithona did not end on a quit request"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "lithona ended with status $status on a quit request"
if grep -E 'Missing data file|Unable to (load|use)' "$work/run.log" >&2; then
  fail "lithona did not start cleanly on Wayland"
fi
echo "wayland_test: the Wayland UI tests and the program on the compositor passed"
