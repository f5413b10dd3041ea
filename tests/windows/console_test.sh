#!/usr/bin/env bash
# A program with a window of its own (the Windows subsystem, as lithona.exe)
# still writes its lines where the user looks, under Wine:
#
#   console_test.sh WINE_RUN LAUNCHER.exe PROBE.exe
#
# - started from a console (the launcher's, on the terminal `script` opens)
#   with no standard handles, as Windows starts such a program, every line
#   reaches that console: the program found its parent's console itself;
# - with its streams redirected to files, each line lands in its file, and
#   nothing was taken away to the console: both when it was started from a
#   console (as `lithona.exe 2>log.txt` in cmd) and when nothing it came
#   from had one (a script's runner, a service), where SDL's own log output
#   writes nowhere.
# The lines: "probe: standard output" (printf), "probe: standard error"
# (std::cerr, as the trace lines) and "probe: SDL log" (SDL_Log).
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
for line in "standard output" "standard error" "SDL log"; do
  grep -q "probe: $line" "$work/console.plain" ||
    { cat -A "$work/console.txt" >&2; fail "the $line line did not reach the console"; }
done

# Redirected: each stream into its file, from a console and from none.
for from in console none; do
  rm -f "$work/out.txt" "$work/err.txt"
  status=0
  redirected="'$run' '$probe' >'$work/out.txt' 2>'$work/err.txt'"
  if [ "$from" = console ]; then
    script -qec "$redirected" /dev/null </dev/null >"$work/console.txt" 2>&1 || status=$?
  else
    bash -c "$redirected" </dev/null || status=$?
  fi
  [ "$status" -eq 0 ] || { cat "$work/err.txt" >&2; fail "the probe failed redirected (console: $from)"; }
  grep -q 'probe: standard output' "$work/out.txt" || fail "standard output did not reach its file (console: $from)"
  for line in "standard error" "SDL log"; do
    [ "$(grep -c "probe: $line" "$work/err.txt")" -eq 1 ] ||
      { cat -A "$work/err.txt" >&2; fail "the $line line is not once in the error file (console: $from)"; }
  done
done
