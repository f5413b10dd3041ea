#!/usr/bin/env bash
# End-to-end test of the window under a window manager (openbox on Xvfb),
# driven with real X input through xdotool:
# 1. a tap on the title bar (press and release without motion, as a touchpad
#    sends) leaves the window where it was, also once the pointer moves on;
# 2. a drag on the title bar moves it with the pointer, and the release ends
#    the move;
# 3. the title bar's pin keeps it above other windows (_NET_WM_STATE_ABOVE);
# 4. both outlive a restart, kept in settings.txt beside the sample file;
# 5. a remembered position off the screen is not used, and a damaged
#    settings file is ignored with a log line;
# 6. a drag on the window's border or corner resizes it, never below
#    480x700, and the size outlives a restart, under openbox and (7.) on an
#    X server without a window manager, where the program resizes its window
#    itself.
#
#   window_test.sh PROGRAM DATA_DIR
set -euo pipefail

program=$(realpath "$1")
data_dir=$(realpath "$2")

# shellcheck source=../../tools/x11_session.sh
source "$(dirname "$0")/../../tools/x11_session.sh"

fail() {
  echo "FAIL: $*" >&2
  [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/window_failed.png"
  [ ! -f "$work/run.log" ] || { echo "--- last run's standard error" >&2; cat "$work/run.log" >&2; }
  exit 1
}

screen_w=800 screen_h=900
start_display "${screen_w}x$screen_h" || fail "Xvfb did not start"
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
track "$openbox_pid"
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" || fail "openbox did not start"

export XDG_DATA_HOME=$work/data
settings_file=$XDG_DATA_HOME/$(dirname "$sample_file_path")/settings.txt
mkdir -p "$(dirname "$settings_file")" "$work/cwd"
cp "$data_dir/rocks.png" "$data_dir/Orbitron-Bold.ttf" "$data_dir/DejaVuSans-Bold.ttf" "$work/cwd/"

# The 480x700 window's title bar: Dear ImGui's default style at the
# program's 21-pixel font, buttons 21 pixels square 3 below the bar's top, 4
# apart; from the right: the close button 4 from the edge, "?", the pin.
width=480 height=700
close_x=$((width - 4 - 10)) pin_x=$((width - 4 - 21 - 4 - 21 - 4 - 10)) button_y=13

app_pid=""
start_app() {
  (cd "$work/cwd" && exec "$program") 2>"$work/run.log" &
  app_pid=$!
  track "$app_pid"
  wait_for 15 find_window Lithona || fail "no window appeared"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 0.5  # the first frames lay the UI out
}
stop_app() {
  xdotool mousemove --window "$window" "$close_x" "$button_y"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  wait_for 5 bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the close button did not end the program"
  wait "$app_pid" || fail "the program did not end cleanly"
}
position() { xdotool getwindowgeometry "$window" | awk '/Position:/ {print $2}'; }
on_top() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
# The window stays at $1 while the pointer moves about for a while.
stays_at() {
  local _
  for _ in 1 2 3 4; do
    xdotool mousemove_relative 40 25
    sleep 0.15
    [ "$(position)" = "$1" ] || return 1
  done
}

# 1. A tap on the title bar, then the pointer moves on: the window stays.
start_app
home=$(position)
xdotool mousemove --window "$window" 100 10
sleep 0.3
xdotool click 1
sleep 0.3
stays_at "$home" || fail "after a tap on the title bar the window moved: $home -> $(position)"
# A press and release apart, still without motion: the same.
xdotool mousemove --window "$window" 150 12
sleep 0.2
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 0.2
stays_at "$home" || fail "after a click on the title bar the window moved: $home -> $(position)"

# 2. A drag moves it by what the pointer moved, and it stays once released.
xdotool mousemove --window "$window" 100 10
sleep 0.2
xdotool mousedown 1
sleep 0.2
for _ in 1 2 3 4 5 6; do
  xdotool mousemove_relative 20 10
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 0.3
dragged=$((${home%,*} + 120)),$((${home#*,} + 60))
[ "$(position)" = "$dragged" ] || fail "a drag of 120,60 moved the window from $home to $(position)"
stays_at "$dragged" || fail "after the release the window followed the pointer: $(position)"

# 3. The pin.
on_top && fail "the window is kept on top before the pin is clicked"
xdotool mousemove --window "$window" "$pin_x" "$button_y"
sleep 0.1
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
wait_for 5 on_top || fail "the pin did not keep the window on top"
[ "$(position)" = "$dragged" ] || fail "a click on the pin moved the window"

# 4. Closed and started again: where it was, on top.
stop_app
grep -qx "position ${dragged%,*} ${dragged#*,}" "$settings_file" || fail "settings.txt does not hold the position"
grep -qx "on-top yes" "$settings_file" || fail "settings.txt does not hold the pin"
start_app
[ "$(position)" = "$dragged" ] || fail "the window opened at $(position), not where it was closed ($dragged)"
on_top || fail "the window is not on top after the restart"
stop_app

# 5. A position off the screen is not used; a damaged file is ignored.
printf 'on-top no\nposition 5000 5000\n' >"$settings_file"
start_app
at=$(position)
[ "${at%,*}" -ge 0 ] && [ $((${at%,*} + width)) -le "$screen_w" ] && [ "${at#*,}" -ge 0 ] &&
  [ $((${at#*,} + height)) -le "$screen_h" ] || fail "a remembered position off the screen put the window at $at"
stop_app
printf 'on-top yes\nposition 10 oops\n' >"$settings_file"
start_app
grep -q "Ignoring settings.txt: line 2 is no setting" "$work/run.log" || fail "the damaged settings file was not reported"
on_top && fail "a damaged settings file still set the pin"
stop_app

# 6. and 7. The border resizes the window: its corner outward, its right edge
# inward past the minimum, its left edge outward (the window moves left by
# as much as it grows).
geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}'; }
sized() { [ "$(geometry)" = "$1" ]; }
# drag_border X Y DX DY: a press at X, Y in the window, the pointer moved by
# DX, DY in five steps with the button held, and the release.
drag_border() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  local _
  for _ in 1 2 3 4 5; do
    xdotool mousemove_relative -- $(($3 / 5)) $(($4 / 5))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.3
}
resize_by_the_border() {
  printf 'on-top no\nposition 100 20\n' >"$settings_file"
  start_app
  [ "$(position)" = "100,20" ] || fail "$1: the window opened at $(position), not 100,20"
  drag_border $((width - 2)) $((height - 2)) 100 120
  wait_for 3 sized 580x820 ||
    fail "$1: a drag of the corner by 100,120 made the window $(geometry), not 580x820"
  drag_border 578 400 -300 0
  wait_for 3 sized 480x820 ||
    fail "$1: a drag of the right edge inward made the window $(geometry), not 480x820"
  drag_border 1 400 -60 0
  wait_for 3 sized 540x820 ||
    fail "$1: a drag of the left edge by -60 made the window $(geometry), not 540x820"
  [ "$(position)" = "40,20" ] || fail "$1: the left edge's drag left the window at $(position), not 40,20"
  [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/resized_$2.png"
  # The close button moved with the right edge.
  close_x=$((540 - 4 - 10))
  stop_app
  # The size outlives a restart, beside the position.
  grep -qx "size 540 820" "$settings_file" || fail "$1: settings.txt does not hold the size"
  start_app
  sized 540x820 || fail "$1: after a restart the window is $(geometry), not 540x820"
  [ "$(position)" = "40,20" ] || fail "$1: after a restart the window is at $(position), not 40,20"
  stop_app
  close_x=$((width - 4 - 10))
}
resize_by_the_border "under openbox" openbox
kill "$openbox_pid"
wait "$openbox_pid" 2>/dev/null || true
resize_by_the_border "without a window manager" bare

echo "e2e window: 7 scenarios passed"
