#!/usr/bin/env bash
# Measures the whole program beside the bare stack it is built on, Dear
# ImGui's own SDL3 + SDL_Renderer example ("the anchor"), under Xvfb, and
# writes the results into docs/performance.md (between its measure.sh markers).
#
#   tools/measure.sh            # RUNS=7 runs of everything
#   RUNS=5 tools/measure.sh
#
# Both programs come from one build (MEASURE_BUILD, default build-measure) with
# the same compiler, flags, SDL3 and Dear ImGui library. Every figure is the
# median of RUNS runs; Lithona and the anchor run alternately, so load from
# other processes on the machine falls on both alike. For each renderer path
# (SDL's default, OpenGL, which Xvfb runs on Mesa's llvmpipe; and SDL's
# software renderer without GL) one run measures:
#   - first frame: from exec to the return of the first SDL_RenderPresent,
#     noted by a probe preloaded into the program (tools/measure/present_probe.c);
#   - idle: CPU time and frames presented over IDLE_SECONDS, after SETTLE_SECONDS,
#     with nothing happening (Lithona shows its idle panel);
#   - frames per second and CPU while something moves (Lithona with the scan
#     value 9150 typed, its result showing and its rock turning; the anchor
#     always redraws);
#   - peak memory: VmHWM of the process at the end;
#   - CPU time and page faults (minor: pages touched for the first time) to
#     the first frame, noted by the probe, and page faults over the whole run
#     (/proc/PID/stat): load from other work hardly moves either, and a page
#     fault costs several times more on some virtual machines than on others.
# Then Lithona starts with a sample file of 100,000 lines, all ids distinct and
# with only 1,000 distinct ids, against an empty store: first frame, its CPU
# time and page faults, and peak memory. Last, the store benchmarks of bench/
# that bear on the goals.
#
# Needs what tools/deps.sh installs (Xvfb, xdotool, xdpyinfo); bash and awk do
# the rest. It takes several minutes; other work on the machine makes figures
# noisy, so the load average is recorded with them.
set -euo pipefail
export LC_ALL=C

top=$(cd "$(dirname "$0")/.." && pwd)
build=${MEASURE_BUILD:-$top/build-measure}
runs=${RUNS:-7}
settle_seconds=${SETTLE_SECONDS:-2}
idle_seconds=${IDLE_SECONDS:-5}
fps_seconds=${FPS_SECONDS:-3}
out=${OUT:-$top/docs/performance.md}
# The configuration the program is built in by default (make, make install).
build_type=${BUILD_TYPE:-RelWithDebInfo}
lines=100000
repeated_ids=1000

say() { printf 'measure: %s\n' "$*" >&2; }
die() { printf 'measure: error: %s\n' "$*" >&2; exit 1; }

# shellcheck source=x11_session.sh
source "$top/tools/x11_session.sh"

# ---------------------------------------------------------------- building --

build_all() {
  say "building in $build"
  make -C "$top" --no-print-directory configure BUILD="$build" \
    CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=$build_type -DLITHONA_ANCHOR=ON -DLITHONA_BENCHMARKS=ON -DLITHONA_TESTS=OFF"
  cmake --build "$build" --target lithona lithona_anchor lithona_present_probe lithona_benchmarks >/dev/null
  lithona=$build/run/lithona
  anchor=$build/tools/measure/lithona_anchor
  probe=$build/tools/measure/lithona_present_probe.so
  compiler=$("$(awk -F= '/^CMAKE_CXX_COMPILER:/ {print $2}' "$build/CMakeCache.txt")" --version | head -n 1)
}

# ---------------------------------------------------------------- display --

# A sleep that starts no process (a read with a timeout on a pipe that no one
# writes): starting the sleep and awk programs every few milliseconds would load the
# machine while a start-up is being timed.
exec {nap_fd}<> <(:)
nap() { read -rt "$1" -u "$nap_fd" || true; }

# The session's polls pause this way too, without a sleep process.
pause_briefly() { nap 0.005; }

# ------------------------------------------------------------ sample files --

# `lines` records over 50 materials, each a whole number of rocks of its
# material's per-rock value; ids cycle through `distinct` values.
write_sample_file() {
  local file=$1 distinct=$2
  awk -v n="$lines" -v distinct="$distinct" 'BEGIN {
    split("Gold Iron Quantanium Laranite Agricium Bexalite Taranite Hadanite Aphorite Copper", base, " ")
    for (i = 0; i < n; i++) {
      m = i % 50; k = i % distinct
      rocks = 1 + i % 7
      printf "%08x%08x %d %d %s %d\n", 1721868995 + k, k * 7919 + 1, (3000 + 37 * m) * rocks + i % 3, rocks,
             base[m % 10 + 1], int(m / 10)
    }
  }' >"$file"
}

# ---------------------------------------------------------------- one run --

# Starts `program` (lithona or anchor) on renderer `path` (gl or software)
# with the sample file `store` (a path, or "none"). Sets `pid` and `run_dir`.
launch() {
  local program=$1 path=$2 store=$3
  run_dir=$(mktemp -d "$work/run-XXXXXX")
  mkdir -p "$run_dir/cwd" "$(dirname "$run_dir/data/$sample_file_path")"
  [ "$program" = lithona ] && cp "$build/run/rocks.png" "$build/run/Orbitron-Bold.ttf" "$build/run/DejaVuSans-Bold.ttf" "$run_dir/cwd/"
  [ "$store" != none ] && cp "$store" "$run_dir/data/$sample_file_path"
  local exe=$lithona
  [ "$program" = anchor ] && exe=$anchor
  (
    cd "$run_dir/cwd"
    export XDG_DATA_HOME=$run_dir/data LITHONA_PROBE_FILE=$run_dir/probe LD_PRELOAD=$probe
    if [ "$path" = software ]; then
      export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
    else
      unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
    fi
    printf '%s\n' "$EPOCHREALTIME" >"$run_dir/start"
    exec "$exe"
  ) >"$run_dir/stdout" 2>"$run_dir/stderr" &
  pid=$!
  track "$pid"
}

# Sets `count` to the number of frames presented so far (bash builtins only).
read_presents() {
  local first=""
  count=0
  [ -s "$run_dir/probe" ] && read -r first count _ <"$run_dir/probe"
  count=${count:-0}
}
presented() {
  read_presents
  [ "$count" -ge 1 ]
}

# Milliseconds from exec to the first presented frame.
first_frame_ms() {
  awk 'NR == FNR {start = $1; next} FNR == 1 {printf "%.1f\n", ($1 - start) * 1000; exit}' "$run_dir/start" "$run_dir/probe"
}

# "CPU_MS FAULTS": the CPU time and the page faults of the process by the end
# of its first present, as the probe noted them.
first_frame_costs() {
  local first cpu faults
  read -r first _ cpu faults <"$run_dir/probe"
  echo "${cpu:-0} ${faults:-0}"
}

# Page faults (minor) of the process so far: field 10 of /proc/PID/stat,
# counted after the command's name, which is in parentheses.
run_faults() {
  local stat
  read -r stat <"/proc/$pid/stat"
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo "$8"
}

# CPU time of every thread of the process in nanoseconds (the scheduler's
# own account; /proc/PID/stat's ticks of 10 ms are too coarse for 1 %).
cpu_ns() {
  cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f\n", sum}'
}

peak_kb() { awk '/^VmHWM:/ {print $2}' /proc/"$pid"/status; }

gone() { ! kill -0 "$pid" 2>/dev/null; }

stop() {
  kill -TERM "$pid" 2>/dev/null || true
  if ! wait_for 10 gone; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  rm -rf "$run_dir"
}

# Makes Lithona show its result panel, whose rock turns on every frame.
start_animation() {
  local window
  window=$(xdotool search --onlyvisible --name '^Lithona$' 2>/dev/null | head -n 1)
  [ -n "$window" ] || die "no Lithona window"
  xdotool windowfocus --sync "$window" 2>/dev/null || die "cannot focus the Lithona window"
  xdotool key --delay 30 9 1 5 0
}

# Sets `window_cpu` (CPU of the running program, % of a core) and
# `window_fps` (frames it presented a second) over the next `seconds` seconds.
measure_window() {
  local seconds=$1 t0 c0 p0 t1 c1 p1 figures
  read_presents
  t0=$EPOCHREALTIME c0=$(cpu_ns) p0=$count
  sleep "$seconds"
  read_presents
  t1=$EPOCHREALTIME c1=$(cpu_ns) p1=$count
  figures=$(awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v p0="$p0" -v p1="$p1" \
    'BEGIN {printf "%.2f %.1f\n", (c1 - c0) / 1e9 / (t1 - t0) * 100, (p1 - p0) / (t1 - t0)}')
  window_cpu=${figures% *}
  window_fps=${figures#* }
}

# One whole run; sets `result` to "first_ms first_cpu_ms first_faults
# idle_cpu_percent idle_fps fps moving_cpu_percent peak_kb run_faults".
full_run() {
  local program=$1 path=$2
  launch "$program" "$path" none
  wait_for 30 presented || die "$program ($path) presented no frame: $(tail -n 3 "$run_dir/stderr")"
  local first
  first="$(first_frame_ms) $(first_frame_costs)"
  sleep "$settle_seconds"

  measure_window "$idle_seconds"
  local idle="$window_cpu $window_fps"

  [ "$program" = lithona ] && start_animation
  sleep 1
  measure_window "$fps_seconds"
  local moving="$window_fps $window_cpu"

  local peak faults
  peak=$(peak_kb)
  faults=$(run_faults)
  stop
  result="$first $idle $moving $peak $faults"
}

# A start of Lithona with sample file `store`; sets `result` to
# "first_ms first_cpu_ms first_faults peak_kb".
start_run() {
  local path=$1 store=$2
  launch lithona "$path" "$store"
  wait_for 30 presented || die "lithona ($path) presented no frame: $(tail -n 3 "$run_dir/stderr")"
  local first
  first="$(first_frame_ms) $(first_frame_costs)"
  sleep 0.5
  local peak
  peak=$(peak_kb)
  stop
  result="$first $peak"
}

# ---------------------------------------------------------------- figures --

results=$work/results
mkdir -p "$results"

# Appends the fields of `values` to results/KEY.FIELD-NAME, one file a field.
record() {
  local key=$1 values=$2
  shift 2
  local name value
  for name in "$@"; do
    value=${values%% *}
    values=${values#* }
    echo "$value" >>"$results/$key.$name"
  done
}

median() {
  sort -g "$results/$1" | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f\n", a / b}'; }
mb() { awk -v kb="$1" 'BEGIN {printf "%.1f\n", kb / 1024}'; }
difference() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%+.1f\n", a - b}'; }
# "met" or "MISSED": is `value` `op` `limit`?
verdict() { awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN {ok = op == "<=" ? v <= l : v >= l; print ok ? "met" : "MISSED"}'; }

measure_programs() {
  local round path order program
  for round in $(seq 1 "$runs"); do
    # Who goes first alternates from round to round.
    order="lithona anchor"
    [ $((round % 2)) -eq 0 ] && order="anchor lithona"
    for path in gl software; do
      for program in $order; do
        say "round $round/$runs: $program, $path"
        full_run "$program" "$path"
        record "$program.$path" "$result" first first_cpu first_faults idle_cpu idle_fps fps moving_cpu peak run_faults
      done
    done
  done
}

measure_starts() {
  local round path store
  write_sample_file "$work/distinct.txt" "$lines"
  write_sample_file "$work/repeated.txt" "$repeated_ids"
  for round in $(seq 1 "$runs"); do
    for path in gl software; do
      for store in none distinct repeated; do
        say "round $round/$runs: start with store $store, $path"
        local file=none
        [ "$store" != none ] && file=$work/$store.txt
        start_run "$path" "$file"
        record "start.$store.$path" "$result" first first_cpu first_faults peak
      done
    done
  done
}

# Medians of the store benchmarks that decide goals (Google Benchmark's own
# repetitions), as "name milliseconds cpu_milliseconds" lines: the time on
# the clock, which the goals use (a save waits for the disk), and the CPU
# time of the benchmark's thread.
measure_benchmarks() {
  say "store benchmarks"
  "$build/bench/lithona_benchmarks" --benchmark_filter='Record|Load|Save|Parse|Format' \
    --benchmark_repetitions="$((runs > 1 ? runs : 2))" --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ {name = $1; gsub(/"/, "", name); sub(/_median$/, "", name);
                               factor = $5 == "ns" ? 1e-6 : $5 == "us" ? 1e-3 : $5 == "s" ? 1e3 : 1
                               printf "%s %.2f %.2f\n", name, $3 * factor, $4 * factor}' >"$results/benchmarks"
}

load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# ----------------------------------------------------------------- report --

path_name() { [ "$1" = gl ] && echo "OpenGL (llvmpipe)" || echo "software, no GL"; }

report() {
  local path program m limit store name
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores ($(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)),"
  echo "Xvfb 1024x768x24, medians of $runs runs, Lithona and the anchor alternating."
  echo "Build: $build_type, $compiler. Load average (1, 5, 15 min): $load_before at the start, $(load_average) at the end."
  echo
  echo "### Lithona beside the anchor"
  echo
  echo "| renderer | program | first frame (ms) | CPU to the first frame (ms) | page faults to the first frame | idle CPU (% of a core) | idle frames/s | frames/s while moving | CPU while moving (% of a core) | peak memory (MB) | page faults over the run |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  for path in gl software; do
    for program in lithona anchor; do
      m="$program.$path"
      echo "| $(path_name $path) | $program | $(median $m.first) | $(median $m.first_cpu) | $(median $m.first_faults) | $(median $m.idle_cpu) | $(median $m.idle_fps) | $(median $m.fps) | $(median $m.moving_cpu) | $(mb "$(median $m.peak)") | $(median $m.run_faults) |"
    done
  done
  echo
  echo "### Goals, measured"
  echo
  echo "| goal | renderer | measured | limit | |"
  echo "|---|---|---:|---:|---|"
  local value
  for path in gl software; do
    value=$(ratio "$(median lithona.$path.first)" "$(median anchor.$path.first)")
    echo "| first frame, empty store, Lithona / anchor | $(path_name $path) | ${value}x | 1.05x | $(verdict "$value" "<=" 1.05) |"
  done
  for path in gl software; do
    value=$(median lithona.$path.idle_cpu)
    echo "| idle CPU | $(path_name $path) | ${value} % | 1 % | $(verdict "$value" "<=" 1) |"
  done
  # While it drew at every display refresh, Lithona's result cost 34.6 % of
  # a core on the OpenGL path and 16.2 % on the software path here (medians
  # of 7, before and after alternating); the goal is a quarter of that.
  local before
  for path in gl software; do
    before=16.2
    [ "$path" = gl ] && before=34.6
    value=$(median lithona.$path.moving_cpu)
    limit=$(awk -v b="$before" 'BEGIN {printf "%.1f\n", b / 4}')
    echo "| CPU while the result shows (a quarter of $before %) | $(path_name $path) | ${value} % | ${limit} % | $(verdict "$value" "<=" "$limit") |"
  done
  for path in gl software; do
    value=$(ratio "$(median lithona.$path.peak)" "$(median anchor.$path.peak)")
    echo "| peak memory, Lithona / anchor | $(path_name $path) | ${value}x | 1.2x | $(verdict "$value" "<=" 1.20) |"
  done
  for path in gl software; do
    for store in distinct repeated; do
      value=$(difference "$(median start.$store.$path.first)" "$(median start.none.$path.first)")
      echo "| first frame with 100,000 lines ($store ids) minus empty store | $(path_name $path) | ${value} ms | +40 ms | $(verdict "$value" "<=" 40) |"
    done
  done
  value=$(awk '$1 == "BM_RecordOneSampleWith100kStored" {print $2}' "$results/benchmarks")
  echo "| recording one sample with 100,000 stored (store update + appended line) | - | ${value} ms | 16 ms | $(verdict "${value:-999}" "<=" 16) |"
  value=$(awk '$1 == "BM_RecordAndSaveWholeFileWith100kStored" {print $2}' "$results/benchmarks")
  echo "| recording one sample with 100,000 stored and saving the whole file | - | ${value} ms | 8 ms | $(verdict "${value:-999}" "<=" 8) |"
  value=$(awk '$1 == "BM_MergingSaveWith100kStored" {print $2}' "$results/benchmarks")
  echo "| saving with 100,000 stored after another window saved (merge) | - | ${value} ms | 25 ms | $(verdict "${value:-999}" "<=" 25) |"
  echo
  echo "### Start-up with a large sample file (Lithona)"
  echo
  echo "| renderer | sample file | first frame (ms) | CPU to the first frame (ms) | page faults to the first frame | peak memory (MB) |"
  echo "|---|---|---:|---:|---:|---:|"
  for path in gl software; do
    for store in none distinct repeated; do
      case $store in
        none) name="none (empty store)" ;;
        distinct) name="$lines lines, distinct ids" ;;
        repeated) name="$lines lines, $repeated_ids distinct ids" ;;
      esac
      m="start.$store.$path"
      echo "| $(path_name $path) | $name | $(median $m.first) | $(median $m.first_cpu) | $(median $m.first_faults) | $(mb "$(median $m.peak)") |"
    done
  done
  echo
  echo "### Store benchmarks (bench/, same build; median of $runs repetitions)"
  echo
  echo "| benchmark | ms | CPU ms |"
  echo "|---|---:|---:|"
  awk '{printf "| %s | %s | %s |\n", $1, $2, $3}' "$results/benchmarks"
  echo
  echo "Reproduce: \`RUNS=$runs tools/measure.sh\` (this table), \`make bench\` (all micro-benchmarks)."
}

# Replaces what lies between the markers in $out, or appends the section.
write_report() {
  local begin='<!-- measure.sh: begin -->' end='<!-- measure.sh: end -->'
  report >"$work/report.md"
  mkdir -p "$(dirname "$out")"
  [ -f "$out" ] || printf '# Performance\n\n' >"$out"
  if grep -qF "$begin" "$out"; then
    awk -v begin="$begin" -v end="$end" -v report="$work/report.md" '
      $0 == begin {print; while ((getline line < report) > 0) print line; skipping = 1; next}
      $0 == end {skipping = 0}
      !skipping {print}' "$out" >"$work/out.md"
    cp "$work/out.md" "$out"
  else
    {
      echo "$begin"
      cat "$work/report.md"
      echo "$end"
    } >>"$out"
  fi
  say "wrote $out"
}

build_all
start_display 1024x768 || die "Xvfb did not start"
load_before=$(load_average)
say "load average $load_before; $runs runs"
measure_programs
measure_starts
measure_benchmarks
write_report
cat "$work/report.md"
