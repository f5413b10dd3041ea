#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Xvfb: the idle
# panel and two results, with a few samples seeded in a temporary store.
#
#   tools/screenshots.sh [BUILD_DIR]     (default: build; writes docs/*.png)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
program=$build/run/lithona
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }

# shellcheck source=x11_session.sh
source "$top/tools/x11_session.sh"
start_display 640x800 || { echo "Xvfb did not start" >&2; exit 1; }

export XDG_DATA_HOME=$work/data
mkdir -p "$(dirname "$XDG_DATA_HOME/$sample_file_path")" "$work/cwd"
cat >"$XDG_DATA_HOME/$sample_file_path" <<'DATA'
66a1b2c30d4e6071 6100 2 Gold
66a1b2c30d4e6072 9150 3 Gold
66a1b2c30d4e6073 4200 2 Iron
66a1b2c30d4e6074 8800 1 Quantanium
66a1b2c30d4e6075 7760 2 Copper
DATA
cp "$build/run/rocks.png" "$build/run/Orbitron-Bold.ttf" "$build/run/DejaVuSans-Bold.ttf" "$work/cwd/"
(cd "$work/cwd" && exec "$program") 2>"$work/log" &
track $!
wait_for 10 find_window Lithona || { echo "no window" >&2; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5

shot() { sleep 0.4; import -window "$window" "$top/docs/$1"; echo "wrote docs/$1"; }
shot idle.png
xdotool key --delay 60 9 1 5 0
shot result.png
xdotool key Escape
xdotool key --delay 60 1 7 6 0 0
shot quantanium.png
