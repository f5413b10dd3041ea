#!/usr/bin/env bash
# End-to-end test of the file dialogs on the real program under Xvfb, driven
# with xdotool (drive_program.sh), on a session bus of the test's own:
# 1. where a desktop portal answers on the bus (fake_portal.py, a stand-in
#    for GNOME's or KDE's xdg-desktop-portal), Import... asks it, over the
#    window, and imports the file it answers with; Export... writes where it
#    answers; zenity, on PATH too, is never run;
# 2. with no portal on the bus, Import... falls back to zenity.
# No driver is forced (SDL_FILE_DIALOG_DRIVER): SDL picks as it would on a
# user's desktop.
#
#   dialogs_test.sh PROGRAM DATA_DIR
set -euo pipefail

program=$(realpath "$1")
data_dir=$(realpath "$2")
scale=1
export SDL_VIDEO_X11_SCALING_FACTOR=$scale
unset SDL_FILE_DIALOG_DRIVER

# shellcheck source=drive_program.sh
source "$(dirname "$0")/drive_program.sh"
open_session 640x760

# The session bus: dbus-daemon writes its address once it listens. Its own
# configuration names no service folders, so no portal installed on the
# machine is started on it when asked for.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --print-address=3 3>"$work/.bus" >/dev/null 2>&1 &
track $!
wait_for 10 test -s "$work/.bus" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/.bus")
export DBUS_SESSION_BUS_ADDRESS

# Both stand-ins answer with the path in $work/dialog_answer (none: a cancel)
# and note each call, so the test sees which one was asked. The portal
# answers a second after it is asked, as a user who looks before choosing:
# by then the window has no more input to draw.
answer() { printf '%s\n' "$1" >"$work/dialog_answer"; }
mkdir -p "$work/bin"
cat >"$work/bin/zenity" <<'ZENITY'
#!/bin/sh
[ "$1" = --version ] && { echo 3.44.0; exit 0; }
dir=$(dirname "$0")/..
echo "zenity $*" >>"$dir/zenity_calls"
answer=$(cat "$dir/dialog_answer")
[ -n "$answer" ] || exit 1
echo "$answer"
ZENITY
chmod +x "$work/bin/zenity"
export PATH=$work/bin:$PATH
: >"$work/zenity_calls"
: >"$work/portal_calls"

# Debian's Python, which python3-dbus and python3-gi are installed for (a
# python3 earlier on PATH may lack them).
portal_pid=''
start_portal() {
  /usr/bin/python3 "$(dirname "$0")/fake_portal.py" "$work/dialog_answer" "$work/portal_calls" 1 >"$work/portal.out" 2>&1 &
  portal_pid=$!
  track "$portal_pid"
  wait_for 10 grep -qs ready "$work/portal.out" || { cat "$work/portal.out" >&2; fail "the fake portal did not start"; }
}
stop_portal() {
  kill "$portal_pid"
  wait "$portal_pid" 2>/dev/null || true
}

# The idle panel's first row: Import..., Export..., Data folder.
panel_y=$((frame + pad + frame + gap_y + 4 * (2 * frame + gap_y) + frame + gap_y))
buttons_y=$((panel_y + frame / 2))
import_x=$((pad + 30 * scale)) export_x=$((pad + 130 * scale))

# A friend's file, and what importing it adds to the store.
cat >"$work/friend.txt" <<'FILE'
0 6100 2 Gold
0 8402 2 Copper
FILE
imported() { grep -E -q '^[0-9a-f]+ 6100 2 Gold$' "$sample_file" && grep -E -q '^[0-9a-f]+ 8402 2 Copper$' "$sample_file"; }

# 1. The portal answers.
printf '66a1b2c30d4e6071 3050 1 Gold\n' >"$sample_file"
start_portal
start_app
answer "$work/friend.txt"
click "$import_x" "$buttons_y"
wait_for "$patience" grep -q '^OpenFile ' "$work/portal_calls" || fail "Import... did not ask the portal"
# SDL reads the portal's answer from the bus between frames: it must come
# in without any more input.
wait_for "$patience" imported || fail "the file the portal answered with was not imported: $(cat "$sample_file")"
expect_log "Added new sample: "
# The dialog is the window's own: the portal is told which X window asks.
read -r _ parent _ <"$work/portal_calls"
[ "$parent" = "x11:$(printf '%x' "$window")" ] || fail "the portal was asked over '$parent', not the window $window"
[ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/portal_import.png"

answer "$work/exported.txt"
click "$export_x" "$buttons_y"
wait_for "$patience" grep -q '^SaveFile ' "$work/portal_calls" || fail "Export... did not ask the portal"
wait_for "$patience" test -s "$work/exported.txt" || fail "nothing was exported where the portal answered"
[ "$(wc -l <"$work/exported.txt")" -eq 3 ] || fail "the export holds $(wc -l <"$work/exported.txt") lines, not 3"

[ ! -s "$work/zenity_calls" ] || fail "zenity was run although the portal answers: $(cat "$work/zenity_calls")"
stop_app_with_close_button
stop_portal

# 2. No portal on the bus: zenity shows the dialog instead.
printf '66a1b2c30d4e6071 3050 1 Gold\n' >"$sample_file"
: >"$work/portal_calls"
start_app
answer "$work/friend.txt"
click "$import_x" "$buttons_y"
wait_for "$patience" imported || fail "without a portal the file was not imported through zenity"
grep -q -- '--file-selection' "$work/zenity_calls" || fail "zenity was not asked for a file: $(cat "$work/zenity_calls")"
[ ! -s "$work/portal_calls" ] || fail "a portal was asked although none runs"
stop_app_with_close_button

echo "dialogs: portal and zenity passed"
