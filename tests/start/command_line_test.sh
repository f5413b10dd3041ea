#!/usr/bin/env bash
# The command line of the built program:
# - `lithona --export FILE` writes the stored samples, oldest first, without a
#   window: exit status 0 and nothing on either stream; with no sample file
#   an empty FILE; a FILE that cannot be written (or a sample file that
#   cannot be read) gives status 1 and one line saying why;
# - `lithona FILE...` opens the window and imports each file into the store
#   at once (a line of a known id changes that sample), an unreadable one
#   reported as named on the command line, on standard error, while the
#   program still starts (run on SDL's offscreen driver, ended by SIGTERM as a
#   session's end would).
#
#   command_line_test.sh PROGRAM DATA_DIR
set -euo pipefail

program=$(realpath "$1")
data_dir=$(realpath "$2")
work=$(mktemp -d)
app=""
end() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  rm -rf "$work"
}
trap end EXIT
export XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
store=$XDG_DATA_HOME/lithona/database
sample_file=$store/data.txt
mkdir -p "$work/cwd"
cp "$data_dir/rocks.png" "$data_dir/Orbitron-Bold.ttf" "$data_dir/DejaVuSans-Bold.ttf" "$work/cwd/"

failures=0
fail() {
  echo "FAIL: $*" >&2
  for f in out err; do [ -s "$work/$f" ] && { echo "--- standard ${f/err/error}" >&2; cat "$work/$f" >&2; }; done
  failures=$((failures + 1))
}
# run ARGS...: the program without a display; sets `status`.
run() {
  status=0
  (cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@") >"$work/out" 2>"$work/err" </dev/null ||
    status=$?
}

# 1. No sample file yet: an empty export.
run --export "$work/empty.txt"
{ [ "$status" -eq 0 ] && [ -f "$work/empty.txt" ] && [ ! -s "$work/empty.txt" ] && [ ! -s "$work/err" ] &&
  [ ! -s "$work/out" ]; } || fail "--export without samples: status $status"

# 2. The stored samples, oldest first whatever the file's order; no window
#    and no trace line.
mkdir -p "$store"
printf '6600000300000003 9183 3 Gold\n6600000100000001 6100 2 Gold\n6600000200000002 4000 1 Iron\n' >"$sample_file"
run --export "$work/mine.txt"
expected=$'6600000100000001 6100 2 Gold\n6600000200000002 4000 1 Iron\n6600000300000003 9183 3 Gold'
{ [ "$status" -eq 0 ] && [ "$(cat "$work/mine.txt")" = "$expected" ] && [ ! -s "$work/err" ]; } ||
  fail "--export with samples: status $status, wrote: $(cat "$work/mine.txt" 2>/dev/null)"

# 3. A file that cannot be written: one line, status 1, the sample file as it was.
run --export "$work/no such folder/out.txt"
{ [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
  grep -q "^lithona: cannot write $work/no such folder/out.txt: ." "$work/err"; } ||
  fail "--export to a folder that is not there: status $status"
[ "$(wc -l <"$sample_file")" -eq 3 ] || fail "the sample file changed"

# 4. Arguments that make no sense: one line, status 1.
run --export
{ [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^lithona: --export needs a file name" "$work/err"; } ||
  fail "--export without a file: status $status"

# 5. Files named at start are imported into the running store; an unreadable
#    one is reported and the program runs on. Drawn by the software renderer
#    into the offscreen driver's own frame buffer, as the headless tests do:
#    through OpenGL, Mesa would leave blocks at exit that LeakSanitizer
#    reports in a sanitizer build.
printf '77000001aa 12000 4 Tin\n6600000100000001 1 1 Changed\n' >"$work/friend.txt"
(cd "$work/cwd" && SDL_VIDEO_DRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 exec "$program" \
  "$work/friend.txt" "$work/missing.txt") >"$work/out" 2>"$work/err" </dev/null &
app=$!
for _ in $(seq 100); do
  grep -q "missing.txt, named on the command line, could not be read" "$work/err" && break
  sleep 0.1
done
grep -q "friend.txt: 1 sample added, 1 changed, 0 already here, 0 lines unreadable" "$work/err" ||
  fail "the file named at start was not imported"
grep -q "missing.txt, named on the command line, could not be read (" "$work/err" ||
  fail "the unreadable file was not reported"
grep -q "dropped" "$work/err" && fail "a file named at start was reported as dropped"
grep -q '^77000001aa 12000 4 Tin$' "$sample_file" || fail "the imported sample is not in the sample file"
grep -q '^6600000100000001 1 1 Changed$' "$sample_file" || fail "the imported line did not change its sample"
kill -0 "$app" 2>/dev/null || fail "the program did not keep running"
kill -TERM "$app"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"

[ "$failures" -eq 0 ] || exit 1
echo "command line: 5 cases passed"
