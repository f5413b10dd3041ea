#!/usr/bin/env bash
# End-to-end test of lithona.exe as the zip ships it, under Wine on Xvfb,
# driven with real X input through xdotool, as tests/e2e/e2e_test.sh drives
# the Linux program:
#
#   e2e_test.sh WINE_RUN PACKAGE_DIR [CMAKE]
#
# PACKAGE_DIR is where the target windows_package writes the zip (ctest
# builds it first); its one zip is unpacked into a folder of the test's own
# and that folder's lithona.exe runs from there, as Explorer starts it, with
# its DLLs and data files beside it and none on the build's WINEPATH.
# 1. A scan value typed, its material corrected, the sample recorded with
#    Enter; the window closed with its close button; on the next start the
#    sample is there.
# 2. Two lithona.exe processes on one sample file, each recording by turns:
#    neither loses the other's samples, and each takes the other's in when
#    it gets the focus.
# The storage is a folder of the test's own, named as Windows names it
# (XDG_DATA_HOME=Z:\...), so the Wine prefix's %APPDATA% is never touched.
set -euo pipefail

wine_run=$(realpath "${1:?usage: e2e_test.sh WINE_RUN PACKAGE_DIR}")
package_dir=$(realpath "${2:?the folder holding the zip}")
cmake=${3:-cmake}
scale=1

zips=("$package_dir"/*.zip)
if [ ${#zips[@]} -ne 1 ] || [ ! -f "${zips[0]}" ]; then
  echo "FAIL: $package_dir holds no single zip: ${zips[*]}" >&2
  exit 1
fi

# drive_program.sh starts `program` without arguments: here a script that
# runs the unpacked exe under Wine from its own folder. Its data files are
# the zip's too.
# shellcheck source=../e2e/drive_program.sh
source "$(dirname "$0")/../e2e/drive_program.sh"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
mkdir "$work/unzipped"
(cd "$work/unzipped" && "$cmake" -E tar xf "${zips[0]}") || fail "the zip does not unpack"
folder=$work/unzipped/$(basename "${zips[0]}" .zip)
[ -f "$folder/lithona.exe" ] || fail "the zip holds no $(basename "$folder")/lithona.exe"
data_dir=$folder
program=$work/lithona-under-wine
printf '#!/bin/sh\ncd "%s" || exit 1\nexport WINEPATH=\nexec "%s" "%s"\n' \
  "$folder" "$wine_run" "$(windows_path "$folder/lithona.exe")" >"$program"
chmod +x "$program"

open_session 1024x1024
# Wine's desktop and services keep the display they started with, and the
# server `make test-windows` starts before ctest has none: it starts again
# in this session, and again without a display when the test ends, for the
# tests after it.
wine_without_display() {
  "$wine_run" --stop
  env -u DISPLAY "$wine_run" --start
}
trap 'end_session; wine_without_display' EXIT
"$wine_run" --stop
"$wine_run" --start
# The sample file stays at $sample_file.
export XDG_DATA_HOME
XDG_DATA_HOME=$(windows_path "$XDG_DATA_HOME")

# 1. Typed, corrected, recorded, and there after a restart.
printf '66a1b2c30d4e6071 6100 2 Gold\n' >"$sample_file"
start_app
[ "$(size)" = "${width}x$height" ] || fail "the window is $(size), not ${width}x$height"
keys 4 3 2 1
expect_log "Likely 1x Unknown (error 0.2%)"
click "$material_x" "$fields_y"  # selects the proposal, so typing replaces it
keys T i n Return
expect_log "Material chosen: Tin"
wait_for 5 grep -E -q '^[0-9a-f]+ 4321 1 Tin$' "$sample_file" || fail "the corrected sample is not in the file"
[ "$(lines_in_store)" -eq 2 ] || fail "the sample file holds $(lines_in_store) lines, not 2"
grep -q $'\r' "$sample_file" && fail "the sample file has Windows line ends"
stop_app_with_close_button

start_app
expect_log "Added new sample: "
wait_for 5 bash -c "[ \$(grep -c 'Added new sample: ' '$log') -eq 2 ]" || fail "the two stored samples were not loaded"
grep -E -q 'Added new sample: [0-9a-f]+ 4321 1 Tin' "$log" || fail "the recorded sample did not come back"
stop_app_with_close_button

# 2. Two processes on one file, recording by turns with the keys alone
# (Enter with a result showing records it). Wine makes a window the active
# one only when the window manager or a click says so, not on the X focus
# alone, and its two windows open one above the other: openbox activates
# each in turn.
openbox --sm-disable >/dev/null 2>&1 &
track $!
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" || fail "openbox did not start"
# Wine's windows belong to its own processes, not to the pids started here:
# the second window is the one that was not there before.
windows_shown() { [ "$(xdotool search --onlyvisible --name '^Lithona$' 2>/dev/null | wc -l)" -ge "$1" ]; }
launch
log_a=$launched_log pid_a=$launched_pid
wait_for 20 windows_shown 1 || fail "the first window did not appear"
window_a=$(xdotool search --onlyvisible --name '^Lithona$')
launch
log_b=$launched_log pid_b=$launched_pid
wait_for 20 windows_shown 2 || fail "the second window did not appear"
window_b=$(xdotool search --onlyvisible --name '^Lithona$' | grep -v -x "$window_a")
before=$(lines_in_store)
recorded=0
record_in() {  # record_in WINDOW LOG DIGITS...
  window=$1 log=$2
  shift 2
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 0.3
  cp "$log" "$log.mark"
  keys Escape "$@"
  wait_for 5 bash -c "[ \$(grep -c 'Likely ' '$log') -gt \$(grep -c 'Likely ' '$log.mark') ]" ||
    fail "window $window showed no result for $*"
  keys Return
  recorded=$((recorded + 1))
  wait_for 5 bash -c "[ \$(wc -l <'$sample_file') -eq $((before + recorded)) ]" ||
    fail "recording in window $window left $(lines_in_store) lines, not $((before + recorded))"
}
for round in 1 2 3; do
  record_in "$window_a" "$log_a" 9 1 5 "$round"
  record_in "$window_b" "$log_b" 6 1 0 "$round"
done
for value in 9151 9152 9153 6101 6102 6103; do
  grep -E -q "^[0-9a-f]+ $value [0-9]+ Gold$" "$sample_file" || fail "the sample of $value is not in the file"
done
[ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/two_windows.png"
for pid in "$pid_a" "$pid_b"; do kill "$pid" 2>/dev/null || true; done
for pid in "$pid_a" "$pid_b"; do wait "$pid" || true; done
echo "e2e (Windows): 2 scenarios passed"
