#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each, seeded from fuzz/corpus/NAME
# and keeping fuzz/regressions/NAME as fixed inputs. Usage: fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build dir}
seconds=${2:-20}
shopt -s nullglob
found=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  found=1
  name=$(basename "$target")
  name=${name#fuzz_}
  work=$(mktemp -d)
  seeds=()
  for d in "$root/fuzz/corpus/$name" "$root/fuzz/regressions/$name"; do [ -d "$d" ] && seeds+=("$d"); done
  if [ -d "$root/fuzz/regressions/$name" ]; then
    "$target" -runs=0 "$root/fuzz/regressions/$name" >/dev/null 2>&1 || { echo "fuzz $name: a regression input fails"; "$target" -runs=0 "$root/fuzz/regressions/$name"; exit 1; }
  fi
  echo "fuzz $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/" "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    tail -n 40 "$work/log"
    echo "fuzz $name: FOUND A FAILURE (inputs in $work)"
    exit 1
  fi
  grep -E 'stat::number_of_executed_units' "$work/log" || true
  rm -rf "$work"
done
[ "$found" = 1 ] || echo "no fuzz targets built"
