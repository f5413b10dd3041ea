#!/usr/bin/env bash
# The Windows package as a user meets it, under Wine:
#
#   package_test.sh BUILD_DIR CMAKE
#
# Builds the zip and the installer (the target windows_package), then checks
# that the zip holds one folder with exactly the program, SDL's two DLLs, the
# data files, the read-me and the licences; that the program starts from the
# unpacked folder, finds its DLLs there and exits 0 (--export, no window, into
# a storage of the test's own); and that the installer installs for the user
# alone, without asking, with a Start menu entry and an entry in Windows'
# installed apps, and that its uninstaller takes all of it away again.
set -euo pipefail

build=$(cd "${1:?usage: package_test.sh BUILD_DIR CMAKE}" && pwd)
cmake=${2:-cmake}
run=$build/wine_run.sh

fail() { printf 'package_test: FAIL: %s\n' "$*" >&2; exit 1; }
note() { printf 'package_test: %s\n' "$*" >&2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lithona-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Windows sees this machine's / as drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

"$cmake" --build "$build" --target windows_package >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; fail "the target windows_package failed"; }
zips=("$build"/windows-package/*.zip)
if [ ${#zips[@]} -ne 1 ] || [ ! -f "${zips[0]}" ]; then fail "windows-package/ holds no single zip: ${zips[*]}"; fi
zip=${zips[0]}
name=$(basename "$zip" .zip)
setup=$build/windows-package/$name-setup.exe
[ -f "$setup" ] || fail "no installer $name-setup.exe beside the zip"
note "$(basename "$zip"): $(stat -c %s "$zip") bytes; installer $(stat -c %s "$setup") bytes"

# --- The zip ---------------------------------------------------------------
mkdir "$work/unzipped"
(cd "$work/unzipped" && "$cmake" -E tar xf "$zip") || fail "the zip does not unpack"
expected="$name/
$name/DejaVuSans-Bold.ttf
$name/Orbitron-Bold.ttf
$name/README.txt
$name/SDL3.dll
$name/SDL3_image.dll
$name/licenses/
$name/licenses/DearImGui-LICENSE.txt
$name/licenses/DejaVuSans-Bold-LICENSE.txt
$name/licenses/Orbitron-Bold-LICENSE.txt
$name/licenses/SDL3-LICENSE.txt
$name/licenses/SDL3_image-LICENSE.txt
$name/licenses/mingw-w64-LICENSE.txt
$name/lithona.exe
$name/rocks.png"
actual=$(cd "$work/unzipped" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) | LC_ALL=C sort)
# DejaVu stands in for Orbitron when npm could not fetch it: its licence
# then goes in once, under Orbitron's name.
[ "$actual" = "$expected" ] || [ "$actual" = "$(grep -v DejaVuSans-Bold-LICENSE <<<"$expected")" ] ||
  fail "the zip holds
$actual
instead of
$expected"
folder=$work/unzipped/$name
grep -q $'\r$' "$folder/README.txt" || fail "README.txt has no Windows line ends"

# The program starts from the folder and finds its DLLs there, not on the
# build's WINEPATH, with its storage in a folder of the test's own.
mkdir "$work/storage"
status=0
(cd "$folder" && WINEPATH='' XDG_DATA_HOME=$(windows_path "$work/storage") \
  "$run" "$(windows_path "$folder/lithona.exe")" --export "$(windows_path "$work/exported.txt")") \
  >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/run.log" >&2; fail "lithona.exe --export exited with $status"; }
[ -f "$work/exported.txt" ] || fail "lithona.exe --export wrote no file"
# A DLL missing beside it makes it fail, which shows the check above can.
mv "$folder/SDL3_image.dll" "$work/"
status=0
(cd "$folder" && WINEPATH='' "$run" "$(windows_path "$folder/lithona.exe")" --export "$(windows_path "$work/x.txt")") \
  >/dev/null 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "lithona.exe started without SDL3_image.dll beside it"
mv "$work/SDL3_image.dll" "$folder/"

# --- The installer -----------------------------------------------------------
# Silent (/S) into a folder of the test's own (/D, which must come last and
# unquoted), so the build's Wine prefix keeps no installation.
appdata=$("$run" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
appdata=$("$run" winepath -u "$appdata" 2>/dev/null | tr -d '\r')
link="${appdata%/}/Microsoft/Windows/Start Menu/Programs/Lithona.lnk"
installed=$work/installed/Lithona
"$run" "$(windows_path "$setup")" /S "/D=$(windows_path "$installed")" >"$work/setup.log" 2>&1 ||
  { cat "$work/setup.log" >&2; fail "the installer failed"; }
for file in lithona.exe SDL3.dll SDL3_image.dll rocks.png README.txt uninstall.exe licenses/SDL3-LICENSE.txt; do
  [ -f "$installed/$file" ] || fail "the installer put no $file into the folder"
done
[ -f "$link" ] || fail "no Start menu entry at $link"
"$run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lithona' /v DisplayName \
  >"$work/reg.log" 2>&1 || { cat "$work/reg.log" >&2; fail "no entry in the installed apps"; }
(cd "$installed" && WINEPATH='' XDG_DATA_HOME=$(windows_path "$work/storage") \
  "$run" "$(windows_path "$installed/lithona.exe")" --export "$(windows_path "$work/installed.txt")") \
  >/dev/null 2>&1 || fail "the installed lithona.exe does not start"

# The uninstaller runs from a copy of itself in the temporary folder and
# returns at once: wait for it to finish its work.
"$run" "$(windows_path "$installed/uninstall.exe")" /S >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log" >&2; fail "the uninstaller failed"; }
for _ in $(seq 1 600); do
  [ ! -e "$installed" ] && [ ! -e "$link" ] && break
  sleep 0.1
done
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . -mindepth 1 | tr '\n' ' ')"
[ ! -e "$link" ] || fail "the uninstaller left the Start menu entry"
if "$run" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lithona' >/dev/null 2>&1; then
  fail "the uninstaller left the entry in the installed apps"
fi
note "zip, program and installer as expected"
