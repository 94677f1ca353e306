#!/usr/bin/env bash
# The long fuzz run: every fuzz target of a fuzz build for SECONDS each (default 600), PARALLEL
# targets at a time (default 1), seeded from fuzz/corpus/NAME and fuzz/regressions/NAME. Prints one
# line per target with the time fuzzed, the executions, the new inputs and the findings; findings
# are kept under OUT/NAME/ (default fuzz-findings/ in the current folder) to be fixed and then
# moved to fuzz/regressions/NAME/. Exits non-zero when any target found something.
# Usage: fuzz-long.sh BUILD_DIR [SECONDS] [PARALLEL] [OUT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build dir (configured with -DFROSTKELD_FUZZ=ON)}
seconds=${2:-600}
parallel=${3:-1}
out=$(mkdir -p "${4:-fuzz-findings}" && cd "${4:-fuzz-findings}" && pwd)
shopt -s nullglob

run_one() {
  local target=$1 name work start end
  name=$(basename "$target")
  name=${name#fuzz_}
  work="$out/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  local seeds=()
  for d in "$root/fuzz/corpus/$name" "$root/fuzz/regressions/$name"; do [ -d "$d" ] && seeds+=("$d"); done
  start=$(date +%s)
  # A finding stops libFuzzer; keep going until the time is used up so one crash does not hide
  # the rest, each finding saved apart.
  local rc=0 left=$seconds
  : >"$work/log"
  while [ "$left" -gt 0 ]; do
    "$target" -max_total_time="$left" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" "${seeds[@]}" >>"$work/log" 2>&1 || rc=1
    end=$(date +%s)
    left=$((seconds - (end - start)))
    [ "$rc" = 0 ] && break
    rc=0
  done
  end=$(date +%s)
  local execs units findings
  execs=$(grep -h 'stat::number_of_executed_units' "$work/log" | awk '{s += $2} END {print s + 0}')
  units=$(grep -h 'stat::new_units_added' "$work/log" | awk '{s += $2} END {print s + 0}')
  findings=$(find "$work/artifacts" -type f | wc -l)
  printf 'fuzz %-10s time %5ss  executions %10s  new inputs %6s  findings %s\n' \
    "$name" "$((end - start))" "$execs" "$units" "$findings" >"$work/summary"
  [ "$findings" = 0 ] || find "$work/artifacts" -type f -printf '    %p\n' >>"$work/summary"
}

targets=()
for target in "$build"/fuzz/fuzz_*; do [ -x "$target" ] && targets+=("$target"); done
[ "${#targets[@]}" -gt 0 ] || { echo "no fuzz targets in $build/fuzz"; exit 1; }

running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  name=${name#fuzz_}
  cat "$out/$name/summary"
  grep -q 'findings 0$' "$out/$name/summary" || status=1
done
exit $status
