#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Xvfb: the idle
# panel with its list of a dozen learned materials, one material's view, two
# results, a marked count, a closest miss and the list sorted by name and
# filtered, with samples seeded in a temporary store; then the first result
# again on a display of scale 2; and last a window made larger by its
# corner, with an import's report.
#
#   tools/screenshots.sh [BUILD_DIR]     (default: build; writes docs/*.png)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
program=$build/run/lithona
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }

# shellcheck source=x11_session.sh
source "$top/tools/x11_session.sh"
export XDG_DATA_HOME=$work/data
mkdir -p "$(dirname "$XDG_DATA_HOME/$sample_file_path")" "$work/cwd"
# Recorded over the last days (ids hold the second of recording in their
# upper half). Gold has one outlier; Gld, a typo, sits within 0.4 % of Gold,
# and so do Taranite and Bexalite of each other.
now=$(date +%s)
id() { printf '%08x%08x' $((now - $1 * 3600)) "$2"; }
cat >"$XDG_DATA_HOME/$sample_file_path" <<DATA
$(id 90 1) 6100 2 Gold
$(id 80 2) 9150 3 Gold
$(id 70 3) 3053 1 Gold
$(id 60 4) 6098 2 Gold
$(id 2 5) 3072 1 Gold
$(id 1 6) 3062 1 Gld
$(id 85 7) 4200 2 Iron
$(id 50 8) 6305 3 Iron
$(id 84 9) 8800 1 Quantanium
$(id 83 10) 7760 2 Copper
$(id 82 11) 12800 4 Agricium
$(id 81 12) 5350 1 Laranite
$(id 40 13) 10710 2 Laranite
$(id 79 14) 16020 6 Hadanite
$(id 78 15) 5200 1 Taranite
$(id 77 16) 5210 1 Bexalite
$(id 76 17) 2470 1 Quartz
$(id 75 18) 9760 4 Tin
$(id 74 19) 3350 1 Aluminium
DATA
cp "$build/run/rocks.png" "$build/run/Orbitron-Bold.ttf" "$build/run/DejaVuSans-Bold.ttf" "$work/cwd/"
# Starts the program on a display of its own at display scale $1, as X11
# reports it to SDL.
start_program() {
  local scale=$1
  rm -f "$work/.display" # so the new display's number is the one read
  start_display "$((640 * scale))x$((800 * scale))" || { echo "Xvfb did not start" >&2; exit 1; }
  (cd "$work/cwd" && SDL_VIDEO_X11_SCALING_FACTOR=$scale exec "$program") 2>"$work/log" &
  app=$!
  track $app
  wait_for 10 find_window Lithona || { echo "no window" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

shot() { sleep 0.4; import -window "$window" "$top/docs/$1"; echo "wrote docs/$1"; }

start_program 1
# The pointer rests outside the window's rows while the list is taken.
xdotool mousemove --window "$window" 470 690
shot idle.png
# A press and a release apart, as a hand clicks.
click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.1 mousedown 1 sleep 0.1 mouseup 1 sleep 0.3; }
# Gold is the fifth row of the list (by per-rock value): below the row of
# buttons and the filter field the list's header starts at y 391 and each row
# is 25 pixels high.
click 150 529
# The pointer on the newest sample, the outlier: its dot is highlighted.
xdotool mousemove --window "$window" 120 538
shot material.png
xdotool key Escape
xdotool key --delay 60 9 1 6 5
shot result.png
xdotool key Escape
xdotool key --delay 60 1 7 6 0 0
shot quantanium.png
# A count beyond what the samples have seen, marked beside the count: 91650
# is 30 rocks of Gold, which was seen at most 3 at a time.
xdotool key Escape
xdotool key --delay 60 9 1 6 5 0
shot marked.png
# "Unknown" names its closest miss: 6320 is 0.27 % above 3 rocks of Iron.
xdotool key Escape
xdotool key --delay 60 6 3 2 0
shot closest.png
# The list sorted by name (its header) and filtered to the names holding "an".
xdotool key Escape
click 150 403
click 200 373
xdotool type --delay 60 an
xdotool mousemove --window "$window" 470 690
shot list.png
kill $app

# The first result again at a display scale of 2.
start_program 2
xdotool key --delay 60 9 1 6 5
shot result-scale2.png
kill $app

# A window made larger by its bottom-right corner: the list shows every
# material. A friend's file named on the command line leaves its report,
# with the cross that closes it.
rm -f "$work/.display"
start_display 800x1000 || { echo "Xvfb did not start" >&2; exit 1; }
printf '%s 8120 2 Stileron\n%s 4061 1 Stileron\n' "$(id 3 20)" "$(id 3 21)" >"$work/friend.txt"
(cd "$work/cwd" && exec "$program" "$work/friend.txt") 2>"$work/log" &
app=$!
track $app
wait_for 10 find_window Lithona || { echo "no window" >&2; exit 1; }
sleep 0.5
xdotool mousemove --window "$window" 478 698 sleep 0.2 mousedown 1 sleep 0.2
for _ in 1 2 3 4; do xdotool mousemove_relative -- 20 60 sleep 0.1; done
xdotool mouseup 1 sleep 0.3 mousemove --window "$window" 300 850 # below the rows
shot resized.png
