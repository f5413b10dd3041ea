#!/usr/bin/env bash
# Runs each fuzz target for SECONDS, starting from the seed corpus committed in
# fuzz/corpus/TARGET. Inputs that reach new code are kept in BUILD/corpus/TARGET
# (so a later run goes on from there), and an input that breaks a property is
# saved in BUILD/artifacts/ and stops the run with a non-zero status.
#
#   tools/fuzz.sh BUILD SECONDS
set -euo pipefail
build=${1:?usage: tools/fuzz.sh BUILD SECONDS}
seconds=${2:?usage: tools/fuzz.sh BUILD SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)

for target in sample_record sample_file sample_merge; do
  work=$build/corpus/$target
  mkdir -p "$work" "$build/artifacts"
  echo "fuzz: $target for ${seconds}s"
  # -timeout: an input that takes this long counts as a hang. The output
  # keeps the start, any failure and the final statistics; progress lines
  # (thousands) and the suggested dictionary are left out.
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -dict="$root/fuzz/records.dict" -artifact_prefix="$build/artifacts/$target-" \
    -print_final_stats=1 "$work" "$root/fuzz/corpus/$target" 2>&1 |
    { grep -Ev '^#[0-9]+\s+(NEW|REDUCE|pulse)|^\s+NEW_FUNC|^"|^###### ' || true; }
done
