#!/usr/bin/env bash
# What the disk alone costs a whole-file save of a large store: 4.5 MB (some
# 100,000 samples) written to a new file and flushed with fdatasync, as
# FileReplacement does, against the same write without the flush. Prints the
# medians of RUNS runs of each, alternated, and their difference: the time
# the flush takes here, which no formatting or copying can win back; then
# the whole replacement a save makes, without formatting anything: the
# least a whole-file save of that size can take on this disk.
#
# Usage: tools/flush_probe.sh [FOLDER]   (default: the user's data folder,
# where the sample file lives, or /tmp). RUNS (default 15) and BYTES
# (default 4500000) can be set in the environment.
set -euo pipefail
export LC_ALL=C

folder=${1:-${XDG_DATA_HOME:-$HOME/.local/share}}
[ -d "$folder" ] || folder=/tmp
runs=${RUNS:-15}
bytes=${BYTES:-4500000}
work=$(mktemp -d "$folder/flush-probe-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The source lies in memory (/dev/shm when there is one), so reading it
# costs no disk time.
source_dir=/dev/shm
[ -d "$source_dir" ] && [ -w "$source_dir" ] || source_dir=$work
source_file=$(mktemp "$source_dir/flush-probe-source-XXXXXX")
trap 'rm -rf "$work" "$source_file"' EXIT
head -c "$bytes" /dev/urandom >"$source_file"

# Milliseconds one dd takes to write the source to a new file, with
# `conv` (fdatasync, or notrunc for none).
one_write() {
  local conv=$1 start end
  rm -f "$work/out"
  start=$EPOCHREALTIME
  dd if="$source_file" of="$work/out" bs="$bytes" count=1 conv="$conv" status=none
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

plain=() synced=()
for ((i = 0; i < runs; i++)); do
  plain+=("$(one_write notrunc)")
  synced+=("$(one_write fdatasync)")
done
# The whole replacement a save makes, with nothing formatted: the bytes
# written to a new file and flushed, the file renamed over a target of the
# same size (whose blocks the file system then frees) and the folder
# synced. No whole-file save of that many bytes can take less here.
replaced=$(python3 - "$source_file" "$work" "$runs" <<'PYTHON'
import os, statistics, sys, time
source, folder, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = open(source, "rb").read()
target = os.path.join(folder, "target")
with open(target, "wb") as f:
    f.write(data)
times = []
for i in range(runs):
    start = time.perf_counter()
    temporary = os.path.join(folder, "new-%d" % i)
    fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view[:256 * 1024]):]
    os.fdatasync(fd)
    os.close(fd)
    os.rename(temporary, target)
    directory = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    os.fsync(directory)
    os.close(directory)
    times.append((time.perf_counter() - start) * 1000)
print("%.2f" % statistics.median(times))
PYTHON
)

plain_ms=$(printf '%s\n' "${plain[@]}" | median)
synced_ms=$(printf '%s\n' "${synced[@]}" | median)
printf 'folder %s, %d bytes, %d runs (load %s)\n' "$folder" "$bytes" "$runs" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'write only:        %8.2f ms (median)\n' "$plain_ms"
printf 'write + fdatasync: %8.2f ms (median)\n' "$synced_ms"
awk -v a="$synced_ms" -v b="$plain_ms" 'BEGIN { printf "the flush alone:   %8.2f ms\n", a - b }'
printf 'whole replacement: %8.2f ms (median; written, flushed, renamed over the old file, folder synced)\n' "$replaced"
