#!/usr/bin/env bash
# A program with a window of its own (the Windows subsystem, as lithona.exe)
# still writes its lines where the user looks, under Wine:
#
#   console_test.sh WINE_RUN LAUNCHER.exe PROBE.exe
#
# - started from a console (the launcher's, on the terminal `script` opens)
#   with no standard handles, as Windows starts such a program, both lines
#   reach that console: the program found its parent's console itself;
# - with its streams redirected to files, both lines land in the files, and
#   nothing was taken away to the console.
set -euo pipefail
run=${1:?usage: console_test.sh WINE_RUN LAUNCHER.exe PROBE.exe}
launcher=${2:?launcher program}
probe=${3:?probe program}

fail() { printf 'console_test: FAIL: %s\n' "$*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lithona-console.XXXXXX")
trap 'rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# From a console.
script -qec "'$run' '$launcher' '$(windows_path "$probe")'" /dev/null </dev/null >"$work/console.txt" 2>&1 ||
  { cat "$work/console.txt" >&2; fail "the probe failed when started from a console"; }
# Wine draws the console on the terminal with escape sequences: a cursor
# moved right stands for a space, the rest shows nothing.
sed -e 's/\x1b\[[0-9]*C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console.txt" >"$work/console.plain"
for stream in output error; do
  grep -q "probe: standard $stream" "$work/console.plain" ||
    { cat -A "$work/console.txt" >&2; fail "standard $stream did not reach the console"; }
done

# Redirected: each stream into its file.
"$run" "$probe" >"$work/out.txt" 2>"$work/err.txt" ||
  { cat "$work/err.txt" >&2; fail "the probe failed with its streams redirected"; }
grep -q 'probe: standard output' "$work/out.txt" || fail "standard output did not reach its file"
grep -q 'probe: standard error' "$work/err.txt" || fail "standard error did not reach its file"
