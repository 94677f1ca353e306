#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables: processor time per frame by screen,
# start-up by stage on one and two processors, peak memory, idle processor use under Xvfb, the
# floors under them (single operations on the shipped assets) and the block codec.
# Usage: scripts/bench.sh [BUILD_DIR]   (default build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
mkdir -p "$build"
build=$(cd "$build" && pwd)
runs=${FROSTKELD_BENCH_RUNS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target frostkeld assets bench_frames bench_startup bench_floors bench_codec >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"
echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores (wall times suffer when the machine is busy)"
echo

echo "## Processor time per frame (ms of every thread; headless, software rendering; step = the game's own, flip = render + present)"
echo
echo "| size | screen | frames | median | p99 | step median | step p99 | flip median | flip p99 | flip wall median |"
echo "|---|---|---|---|---|---|---|---|---|---|"
bench/bench_frames 3 300
bench/bench_frames 8 300

# One figure from "key=value" output.
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

echo
echo "## Start-up to the first frame (ms of wall time, median of $runs runs by total) and peak memory (MiB)"
echo
echo "| size | cpus | font+sounds | screen | artwork | pictures (decode, prepare) | text sprites | rest | total | cpu total | peak RSS |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
where=""
for resolution in 3 8; do
  for cpus in 0 0,1; do
    lines=()
    for ((i = 0; i < runs; ++i)); do lines+=("$(taskset -c "$cpus" bench/bench_startup "$resolution")"); done
    line=$(printf '%s\n' "${lines[@]}" | awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^total=/) { split($i, t, "="); print t[2], $0 } }' |
      sort -n | awk -v m=$(( (runs + 1) / 2 )) 'NR == m { $1 = ""; print substr($0, 2) }')
    rest=$(awk -v p="$(field "$line" premain)" -v s="$(field "$line" setup)" -v f="$(field "$line" firstframe)" \
      'BEGIN { printf "%.1f", p + s + f }')
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$(field "$line" size)" "$cpus" \
      "$(field "$line" fontsounds)" "$(field "$line" screen)" "$(field "$line" artwork)" \
      "$(field "$line" pictures) ($(field "$line" pictures_decode), $(field "$line" pictures_prepare))" \
      "$(field "$line" text)" "$rest" "$(field "$line" total)" "$(field "$line" cpu_total)" "$(field "$line" peak_rss)"
    [ "$resolution" = 3 ] && where="$(field "$line" start) $(field "$line" slot1)"
  done
done
echo
echo "(rest: process start to main, folders, settings, languages and subsystems, then the first two frames)"

echo
echo "## Idle processor use under Xvfb, 1920x1080, the game's default borderless window (share of one core)"
echo
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v openbox >/dev/null; then
  unset SDL_VIDEODRIVER
  idle=$(python3 "$root/bench/idle_xvfb.py" "$build/game" $where 10)
  echo "| main menu | board | peak RSS (MiB) |"
  echo "|---|---|---|"
  echo "| $(field "$idle" main_menu) | $(field "$idle" board) | $(field "$idle" peak_rss) |"
else
  echo "(skipped: Xvfb, xdotool or openbox missing)"
fi

echo
echo "## Floors: single operations on the shipped assets"
echo
bench/bench_floors --benchmark_min_time=0.2 2>/dev/null

echo
echo "## Block codec"
echo
bench/bench_codec --benchmark_min_time=0.2 2>/dev/null
echo
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
