#!/usr/bin/env bash
# The command line of the built program:
# - `lithona --export FILE` writes the stored samples, oldest first, without a
#   window: exit status 0 and nothing on either stream; with no sample file
#   an empty FILE; a FILE that cannot be written (or a sample file that
#   cannot be read) gives status 1 and one line saying why, as does the
#   sample file itself (or a link to it); the sample file is read under its
#   lock, without a killed append's part of a line and without its
#   unreadable lines (counted in one line), and left as it is, no folder
#   made;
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
[ ! -e "$XDG_DATA_HOME/lithona" ] || fail "--export made the storage's folders"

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

# 4. The sample file itself, by its name or a link's: refused, status 1, the
#    file as it was.
ln -s "$sample_file" "$work/link.txt"
before=$(cat "$sample_file")
for own in "$sample_file" "$work/link.txt"; do
  run --export "$own"
  { [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
    grep -qxF "lithona: cannot write $own: it is Lithona's own sample file; pick another name" "$work/err"; } ||
    fail "--export onto $own: status $status"
  [ "$(cat "$sample_file")" = "$before" ] || fail "--export onto $own changed the sample file"
done

# 5. The sample file read as a window reads it, and left as it is:
#    - a line that a window killed while appending left half-written (the
#      lock's note names the append) is left out, not exported;
printf '6600000400000004 9150 3 Go' >>"$sample_file"
read -r device inode size < <(stat -c '%d %i %s' "$sample_file")
printf 'version 1 append %s %s %s 29\n' "$device" "$inode" "$((size - 26))" >"$store/data.txt.lock"
before=$(cat "$sample_file")
run --export "$work/cut.txt"
{ [ "$status" -eq 0 ] && [ "$(cat "$work/cut.txt")" = "$expected" ] && [ ! -s "$work/err" ]; } ||
  fail "--export of a killed append: status $status, wrote: $(cat "$work/cut.txt" 2>/dev/null)"
[ "$(cat "$sample_file")" = "$before" ] || fail "--export changed the sample file"
#    - unreadable lines are left out and counted; no backup is written;
printf '6600000300000003 9183 3 Gold\n# my samples\nnot a record\n6600000100000001 6100 2 Gold\n6600000200000002 4000 1 Iron\n' >"$sample_file"
printf 'version 1\n' >"$store/data.txt.lock"
run --export "$work/left-out.txt"
{ [ "$status" -eq 0 ] && [ "$(cat "$work/left-out.txt")" = "$expected" ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
  grep -qxF "lithona: 3 samples exported to $work/left-out.txt; 2 lines of data.txt could not be read and were left out (the sample file keeps them)" "$work/err"; } ||
  fail "--export with unreadable lines: status $status"
[ ! -e "$store/data.txt.bak" ] || fail "--export wrote a backup"
#    - under the lock: a save that holds it is waited for;
(
  exec 9>"$store/data.txt.lock"
  flock 9
  touch "$work/locked"
  sleep 0.5
  printf '6600000500000005 8000 2 Tin\n' >>"$sample_file"
) &
holder=$!
while [ ! -e "$work/locked" ]; do sleep 0.01; done
run --export "$work/waited.txt"
wait "$holder"
{ [ "$status" -eq 0 ] && grep -qx '6600000500000005 8000 2 Tin' "$work/waited.txt"; } ||
  fail "--export did not wait for the lock: status $status, wrote: $(cat "$work/waited.txt" 2>/dev/null)"
#    - a sample file that cannot be read names the file that was not written.
printf '6600000300000003 9183 3 Gold\n6600000100000001 6100 2 Gold\n6600000200000002 4000 1 Iron\n' >"$sample_file"
mv "$sample_file" "$work/kept.txt"
mkfifo "$sample_file"
run --export "$work/not-written.txt"
{ [ "$status" -eq 1 ] && [ ! -e "$work/not-written.txt" ] &&
  grep -qxF "lithona: cannot write $work/not-written.txt: the sample file could not be read (data.txt is not a regular file (a named pipe))" "$work/err"; } ||
  fail "--export of an unreadable sample file: status $status"
rm "$sample_file"
mv "$work/kept.txt" "$sample_file"

# 6. Arguments that make no sense: one line, status 1.
run --export
{ [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^lithona: --export needs a file name" "$work/err"; } ||
  fail "--export without a file: status $status"

# 7. Files named at start are imported into the running store; an unreadable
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
echo "command line: 7 cases passed"
