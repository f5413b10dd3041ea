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

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 150 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=$n; break; }
done
Xvfb ":$display" -screen 0 640x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME/lithona/database" "$work/cwd"
cat >"$XDG_DATA_HOME/lithona/database/data.txt" <<'DATA'
66a1b2c30d4e6071 6100 2 Gold
66a1b2c30d4e6072 9150 3 Gold
66a1b2c30d4e6073 4200 2 Iron
66a1b2c30d4e6074 8800 1 Quantanium
66a1b2c30d4e6075 7760 2 Copper
DATA
cp "$build/run/rocks.png" "$build/run/Orbitron-Bold.ttf" "$work/cwd/"
(cd "$work/cwd" && exec "$program") 2>"$work/log" &
pids+=($!)
window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Lithona$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "no window" >&2; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5

shot() { sleep 0.4; import -window "$window" "$top/docs/$1"; echo "wrote docs/$1"; }
shot idle.png
xdotool key --delay 60 9 1 5 0
shot result.png
xdotool key Escape
xdotool key --delay 60 1 7 6 0 0
shot quantanium.png
