#!/usr/bin/env bash
# End-to-end test of the real program: starts the built lithona under Xvfb
# with a temporary XDG_DATA_HOME and working directory, and drives it with real
# X input through xdotool, as a user would.
#
#   e2e_test.sh PROGRAM DATA_DIR [SCALE]
#
# SCALE (a whole number, 1 by default) is the display scale X11 reports to
# the program (SDL_VIDEO_X11_SCALING_FACTOR): the window and everything in it
# are that many times their size at 1. Positions of widgets are derived from
# Dear ImGui's default style at the program's 21-pixel font, times the scale:
# a frame is 27 pixels high, the window padding is 8 and items are 4 apart
# vertically, 8 horizontally.
set -euo pipefail

program=$(realpath "$1")
data_dir=$(realpath "$2")
scale=${3:-1}
export SDL_VIDEO_X11_SCALING_FACTOR=$scale

# shellcheck source=drive_program.sh
source "$(dirname "$0")/drive_program.sh"
open_session "$((800 * scale))x$((900 * scale))"

# 1. The typical entry: a stored Gold sample, 9150 typed, Add clicked.
printf '66a1b2c30d4e6071 6100 2 Gold\n' >"$sample_file"
start_app
[ "$(size)" = "${width}x$height" ] || fail "the window is $(size), not ${width}x$height at scale $scale"
keys 9 1 5 0
expect_log "Likely 3x Gold (error 0%)"
click $((width / 2)) "$add_y"
expect_log "Added new sample: "
grep -E -q '^[0-9a-f]+ 9150 3 Gold$' "$sample_file" || fail "the new sample is not in the file"
[ "$(lines_in_store)" -eq 2 ] || fail "the sample file holds $(lines_in_store) lines, not 2"
stop_app_with_close_button

# 2. Both samples come back on the next start; the keypad enters a value.
start_app
[ "$(grep -c 'Added new sample: ' "$log")" -eq 2 ] || fail "the two stored samples were not loaded"
for digit in 9 1 5 0; do
  case $digit in
    9) click "$(column_x 2)" "$(keypad_row_y 0)" ;;
    1) click "$(column_x 0)" "$(keypad_row_y 2)" ;;
    5) click "$(column_x 1)" "$(keypad_row_y 1)" ;;
    0) click "$(column_x 0)" "$(keypad_row_y 3)" ;;
  esac
done
expect_log "Likely 3x Gold (error 0%)"
click "$(column_x 2)" "$(keypad_row_y 3)"  # Clear
: >"$log.mark"

# 3. A material prefix completed with Tab, recorded with Enter.
keys 3 0 5 0
expect_log "Likely 1x Gold (error 0%)"
click "$material_x" "$fields_y"
keys Escape g o Tab
expect_log "Current buffer is go"
keys Return
expect_log "Material chosen: Gold"
wait_for "$patience" bash -c "[ \$(wc -l <'$sample_file') -eq 3 ]" || fail "Enter did not record the sample"
grep -E -q '^[0-9a-f]+ 3050 1 Gold$' "$sample_file" || fail "the recorded sample is not 3050 1 Gold"
stop_app_with_close_button

# 4. A sample recorded with a typo in its material is found in the list of
# learned materials, opened and removed; the next prediction no longer sees it.
start_app
keys 4 3 2 1
expect_log "Likely 1x Unknown (error 0.2%)"
click "$material_x" "$fields_y"  # selects the proposal, so typing replaces it
keys G l d Return
expect_log "Material chosen: Gld"
wait_for "$patience" grep -E -q '^[0-9a-f]+ 4321 1 Gld$' "$sample_file" || fail "the typo was not recorded"
keys 4 3 2 1
expect_log "Likely 1x Gld (error 0%)"
keys Escape
# The idle panel: the row of Import..., Export... and Data folder, the undo
# line, the list's header, then one row per material by per-rock value:
# Gold (3050), then Gld (4321).
panel_y=$((frame + pad + frame + gap_y + 4 * (2 * frame + gap_y) + frame + gap_y))
row=$((25 * scale))  # a table row: a line and the cells' padding
list_row_y() { echo $((panel_y + 2 * (frame + gap_y) + row + $1 * row + 12 * scale)); }
click $((150 * scale)) "$(list_row_y 1)"
# The material's view: name row, undo line, plot, the plot's range, caption
# with Export..., the list's header, then the sample, its remove button at
# the right end.
click $((width - pad - 15 * scale)) $((panel_y + 2 * (frame + gap_y) + 3 * frame + gap_y + 21 * scale + gap_y + frame + gap_y + row + 12 * scale))
expect_log "Removed sample: "
grep -q ' Gld$' "$sample_file" && fail "the removed sample is still in the file"
keys 4 3 2 1
wait_for "$patience" bash -c "[ \$(grep -c 'Likely 1x Unknown (error 0.2%)' '$log') -eq 2 ]" ||
  fail "the prediction after the removal still names Gld"
stop_app_with_close_button

# 5. Two windows on one file: each records a sample, and neither loses the
# other's; focus moves between them with xdotool. (Moving a window with
# xdotool on a bare X server leaves SDL with its old position, so clicks
# would miss: the windows stay where they open, one above the other.)
window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Lithona$' 2>/dev/null | head -n 1; }
started_window_shows() { [ -n "$(window_of "$started_pid")" ]; }
# Starts one more program; sets `started_pid`, `started_log`, `started_window`.
start_another() {
  launch
  started_log=$launched_log started_pid=$launched_pid
  wait_for "$patience" started_window_shows || fail "window $run did not appear"
  started_window=$(window_of "$started_pid")
}
start_another
pid_a=$started_pid log_a=$started_log window_a=$started_window
start_another
pid_b=$started_pid log_b=$started_log window_b=$started_window
before=$(lines_in_store)
# A window that appears takes the keyboard focus for itself (SDL does), so
# the focus is given again until it stays where it was put.
focus_on() {
  local attempt
  for attempt in 1 2 3 4 5; do
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
    [ "$(xdotool getwindowfocus)" = "$1" ] && return 0
  done
  fail "window $1 did not keep the keyboard focus"
}
record_in() {  # record_in WINDOW LOG DIGITS...
  window=$1 log=$2
  shift 2
  # The two windows lie on top of each other: the one raised takes the click.
  xdotool windowraise "$window"
  focus_on "$window"
  keys "$@"
  expect_log "Likely "
  click $((width / 2)) "$add_y"
}
record_in "$window_a" "$log_a" 9 1 5 0
wait_for "$patience" bash -c "[ \$(wc -l <'$sample_file') -eq $((before + 1)) ]" || fail "the first window did not save"
record_in "$window_b" "$log_b" 6 1 0 0
wait_for "$patience" bash -c "[ \$(wc -l <'$sample_file') -eq $((before + 2)) ]" ||
  fail "the second window's save lost a sample: $(lines_in_store) lines, not $((before + 2))"
# The second window took the first one's sample in when it got the focus.
log=$log_b
expect_log "merged with it: $((before + 1)) samples"
# Back to the first window: it takes the second one's sample in.
focus_on "$window_a"
log=$log_a
expect_log "merged with it: $((before + 2)) samples"
grep -E -q '^[0-9a-f]+ 6100 2 Gold$' "$sample_file" || fail "the second window's sample is not in the file"
[ "$(grep -c -E '^[0-9a-f]+ 9150 3 Gold$' "$sample_file")" -ge 2 ] || fail "the first window's sample is not in the file"
# E2E_SHOTS=DIR keeps a picture of the two windows, to look at.
[ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/two_windows.png"
for pid in "$pid_a" "$pid_b"; do kill "$pid"; done
for pid in "$pid_a" "$pid_b"; do wait "$pid" || true; done

# 6. Under a window manager, a drag on the title bar moves the borderless
# window (the window manager carries the move out), and the close button at
# the bar's end still closes it.
openbox --sm-disable >/dev/null 2>&1 &
track $!
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" || fail "openbox did not start"
start_app
xdotool windowactivate --sync "$window" 2>/dev/null || true
position() { xdotool getwindowgeometry "$window" | awk '/Position:/ {print $2}'; }
before=$(position)
drag_title_bar() {
  xdotool mousemove --window "$window" 100 10
  sleep 0.1
  xdotool mousemove --window "$window" 102 12
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  local _
  for _ in 1 2 3 4 5 6; do
    xdotool mousemove_relative 20 10
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
}
moved() {
  local now
  now=$(position)
  [ "${now%,*}" -ge $((${before%,*} + 100)) ] && [ "${now#*,}" -ge $((${before#*,} + 50)) ]
}
# Openbox now and then refuses a move that synthetic input starts (the
# program did ask for it: SDL reports the hit test), so a drag is tried up to
# three times; a window that never moves fails.
for attempt in 1 2 3; do
  drag_title_bar
  wait_for 5 moved && break
  echo "e2e: drag $attempt did not move the window; trying again" >&2
done
moved || fail "dragging the title bar did not move the window ($before -> $(position))"
stop_app_with_close_button

scenarios=6
# 7. On a screen too small for the scale, the window takes the largest scale
# that fits: 768 / 700 gives 1.09.
if [ "$scale" -gt 1 ]; then
  rm -f "$work/.display"  # else the first display's number may be read again
  start_display 1024x768 || fail "the small Xvfb did not start"
  start_app
  [ "$(size)" = "523x763" ] || fail "on a 1024x768 screen the window is $(size), not 523x763"
  kill "$app_pid"
  scenarios=7
fi

echo "e2e: $scenarios scenarios passed at scale $scale"
