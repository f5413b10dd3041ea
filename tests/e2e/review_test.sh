#!/usr/bin/env bash
# End-to-end test of the review of imported samples on the real program under
# Xvfb, driven with xdotool (drive_program.sh): a friend's file imported
# through Import... and the file dialog, with a line far off a learned
# material and a name that differs from a known one only in letter case,
# holds both back; the list offers the review, where one is taken under the
# known name and the other left; Ctrl+Z and Ctrl+Shift+Z undo and redo both;
# after the window closes, the sample file holds exactly what was taken.
#
#   review_test.sh PROGRAM DATA_DIR
set -euo pipefail

program=$(realpath "$1")
data_dir=$(realpath "$2")
scale=1
export SDL_VIDEO_X11_SCALING_FACTOR=$scale

# shellcheck source=drive_program.sh
source "$(dirname "$0")/drive_program.sh"
open_session 640x760

# The open-file dialog: the zenity stand-in, answering with the friend's file.
answer_dialogs_with_zenity

# Copper learned at 4201 a rock, Gold at 3050.
cat >"$sample_file" <<'STORE'
6600000100000001 8402 2 Copper
6600000200000002 4201 1 Copper
6600000300000003 3050 1 Gold
STORE
# 9000 as 3 Copper is 3000 a rock, 28.6 % off; "gold" is Gold's case twin;
# the other two lines are clean.
cat >"$work/friend.txt" <<'FILE'
0 9000 3 Copper
0 3050 1 gold
0 12603 3 Copper
0 6100 2 Gold
FILE
echo "$work/friend.txt" >"$work/dialog_answer"

# The store's lines without their ids, sorted: what the file holds.
samples() { cut -d ' ' -f 2- "$sample_file" | sort; }
imported=$(printf '%s\n' '12603 3 Copper' '3050 1 Gold' '4201 1 Copper' '6100 2 Gold' '8402 2 Copper')
taken=$(printf '%s\n' '12603 3 Copper' '3050 1 Gold' '3050 1 Gold' '4201 1 Copper' '6100 2 Gold' '8402 2 Copper')
holds() { [ "$(samples)" = "$1" ]; }
expect_store() { wait_for "$patience" holds "$1" || fail "$2; the file holds: $(cat "$sample_file")"; }

# The buttons on a row at window height y, as "LEFT RIGHT" lines, left to
# right: runs of pixels other than the panel's dark background, apart by at
# least 5 pixels of it (buttons lie 8 apart; a button's text never shows the
# background). Read from the picture, as their widths follow the font.
buttons_on_row() {
  import -window "$window" -crop "$((width - 2 * pad - 8 * scale))x1+$((pad + 4 * scale))+$1" -depth 8 txt:- 2>/dev/null |
    awk -F '[,:() ]+' -v left=$((pad + 4 * scale)) '
      NR > 1 {
        x = $1 + left
        if ($3 + $4 + $5 > 120) { if (start < 0) start = x; last = x }
        else if (start >= 0 && x - last >= 5) { print start, last; start = -1 }
      }
      BEGIN { start = -1 }
      END { if (start >= 0) print start, last }'
}
# The middle of the n-th (1: the first; -1: the last) button on row y.
button_x() {
  local runs
  runs=$(buttons_on_row "$1")
  [ "$2" -lt 0 ] && runs=$(tail -n 1 <<<"$runs") || runs=$(sed -n "$2p" <<<"$runs")
  [ -n "$runs" ] || fail "no button $2 on row $1"
  awk '{print int(($1 + $2) / 2)}' <<<"$runs"
}
buttons_on_row_are() { [ "$(buttons_on_row "$1" | wc -l)" -eq "$2" ]; }

# The idle panel: the row of Import..., Export... and Data folder, then the
# import's report (two lines at this width) while the store is as the import
# left it, the line of the held samples with Review at its end, the undo
# line, the list.
line=$((21 * scale))
panel_y=$((frame + pad + frame + gap_y + 4 * (2 * frame + gap_y) + frame + gap_y))
import_x=$((pad + 30 * scale)) import_y=$((panel_y + frame / 2))
report_y=$((panel_y + frame + gap_y))
held_y=$((report_y + 2 * line + gap_y + frame / 2))
# Whether the idle panel shows the line of held samples: its text in the
# warning's orange (kWarningOrange) below the report when there is one,
# in its place when not. Nothing else there is orange.
held_line_shows() {
  import -window "$window" -crop "${width}x$((2 * line + gap_y + frame))+0+$report_y" -depth 8 txt:- 2>/dev/null |
    awk -F '[,:() ]+' 'NR > 1 && $3 > 200 && $4 > 120 && $4 < 190 && $5 < 80 {n++} END {exit !(n > 20)}'
}
no_held_line() { ! held_line_shows; }
# The review: Back and its line, Take all and Leave all, the undo line, then
# the held samples in a bordered box: each its label, the reason (the
# far-off Copper's in two lines, the twin's in one), a row of buttons and a
# separator.
box_y=$((panel_y + 3 * (frame + gap_y)))
copper_buttons_y=$((box_y + pad + line + gap_y + 2 * line + gap_y + line / 2))
twin_buttons_y=$((copper_buttons_y + line / 2 + gap_y + scale + gap_y + line + gap_y + line + gap_y + line / 2))

start_app
click "$import_x" "$import_y"
# Away from the button, whose tooltip would cover the lines below it.
xdotool mousemove --window "$window" "$((width / 2))" "$((height - pad - line))"
expect_store "$imported" "the clean lines were not imported, or a held one was"
expect_log "Added new sample: "
# The list says that two wait, in orange, and offers the review.
wait_for "$patience" held_line_shows || fail "no line of held samples"
click "$(button_x "$held_y" -1)" "$held_y"
[ -z "${E2E_SHOTS:-}" ] || { sleep 0.5; import -window "$window" "$E2E_SHOTS/review.png"; }

# The twin taken as Gold: its buttons are Take, Take as Gold and Leave.
wait_for "$patience" buttons_on_row_are "$twin_buttons_y" 3 ||
  fail "the review does not show the twin's three buttons"
click "$(button_x "$twin_buttons_y" 2)" "$twin_buttons_y"
expect_store "$taken" "Take as Gold did not learn the twin as Gold"
# The far-off Copper, alone now, left: Take and Leave.
buttons_on_row_are "$copper_buttons_y" 2 || fail "the far-off line does not show Take and Leave"
click "$(button_x "$copper_buttons_y" 2)" "$copper_buttons_y"
# With nothing left to review the list comes back, and no line of held
# samples with it.
back_to_list() { buttons_on_row_are "$import_y" 3 && no_held_line; }
wait_for "$patience" back_to_list || fail "the list did not come back without held samples"
holds "$taken" || fail "Leave changed the file: $(cat "$sample_file")"

# Undo: first the Leave (the file as it was), then the Take; redo both.
keys ctrl+z
wait_for "$patience" held_line_shows || fail "Ctrl+Z did not bring the left line back to wait"
holds "$taken" || fail "undoing the Leave changed the file"
keys ctrl+z
expect_store "$imported" "the second Ctrl+Z did not take the twin back out"
keys ctrl+shift+z ctrl+shift+z
expect_store "$taken" "Ctrl+Shift+Z did not take the twin again"
stop_app_with_close_button

# What the file holds after the window closed: the clean lines and the twin
# as Gold, never the far-off line nor a material "gold".
holds "$taken" || fail "after closing the file holds: $(cat "$sample_file")"
echo "review: import, review, undo and redo passed"
