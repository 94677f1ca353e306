#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables: the real game as a player sees it under
# Xvfb (first frame, main menu, processor time, idle share, peak memory), before and after and
# beside two desktop games from Debian; then headless: processor time per frame by screen,
# start-up by stage on one and two processors, the floors under them (single operations on the
# shipped assets) and the block codec.
# Usage: scripts/bench.sh [BUILD_DIR]   (default build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
mkdir -p "$build"
build=$(cd "$build" && pwd)
runs=${FROSTKELD_BENCH_RUNS:-3}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
# The commit measured as "before" in the player's table, built in a folder of its own.
before_rev=${FROSTKELD_BENCH_BEFORE:-42aa1d5}
# Two cores for the program measured; the X server and the poller run beside them.
cpus=${FROSTKELD_BENCH_CPUS:-2,3}
idle=${FROSTKELD_BENCH_IDLE:-10}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# With prebuilt assets (FROSTKELD_ASSET_DIR) the pack is copied next to the program, not generated.
assets=$(sed -n 's/^FROSTKELD_ASSET_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
targets=(frostkeld bench_frames bench_startup bench_floors bench_codec bench_layout)
[ -n "$assets" ] || targets+=(assets)
cmake --build "$build" -j"$jobs" --target "${targets[@]}" >/dev/null
if [ -n "$assets" ]; then cp -r "$assets"/* "$build/game/"; fi

player() {
  echo "## As a player sees it: the real programs under Xvfb with openbox, pinned to cores $cpus"
  echo
  if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v openbox >/dev/null; then
    echo "(skipped: Xvfb, xdotool or openbox missing)"
    return
  fi
  # The peers come from Debian, for this table only; the game never needs them. Debian puts
  # games in /usr/games.
  export PATH="$PATH:/usr/games"
  if ! command -v gnome-taquin >/dev/null || ! command -v gnome-mines >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends gnome-taquin gnome-mines \
      dbus >/dev/null 2>&1 || true
  fi
  local before="$build/before"
  if [ ! -x "$before/build/game/frostkeld" ]; then
    rm -rf "$before/src" && mkdir -p "$before/src"
    git -C "$root" archive "$before_rev" | tar -x -C "$before/src"
    cmake -S "$before/src" -B "$before/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTKELD_ASSETS=OFF \
      -DFROSTKELD_ASSET_DIR="$build/game" >/dev/null
    cmake --build "$before/build" -j"$jobs" --target frostkeld >/dev/null
  fi
  # Both builds read the same pack.
  for f in Frostkeld.data Frostkeld.pointer Frostkeld.languages; do
    rm -rf "$before/build/game/$f" && cp -r "$build/game/$f" "$before/build/game/"
  done
  local results="$build/player.txt"
  : >"$results"
  echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
  for ((i = 0; i < runs; ++i)); do
    for setting in 3 8; do
      local points size
      points=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/bench/bench_layout" "$setting")
      size=$(tr ' ' '\n' <<<"$points" | sed -n 's/^size=//p')
      local at=()
      for p in start slot1 continue cell0 cell1; do at+=("$(tr ' ' '\n' <<<"$points" | sed -n "s/^$p=//p")"); done
      for who in before after gnome-taquin gnome-mines; do
        local line
        case $who in
          before) line=$(python3 "$root/bench/player_xvfb.py" "$size" "$cpus" "$idle" game "$before/build/game/frostkeld" "${at[@]}" 2>&1 || true) ;;
          after) line=$(python3 "$root/bench/player_xvfb.py" "$size" "$cpus" "$idle" game "$build/game/frostkeld" "${at[@]}" 2>&1 || true) ;;
          *) command -v "$who" >/dev/null || continue
             line=$(python3 "$root/bench/player_xvfb.py" "$size" "$cpus" "$idle" peer "$who" 2>&1 || true) ;;
        esac
        echo "$who $size $line" >>"$results"
      done
    done
  done
  echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  python3 "$root/bench/player_table.py" "$results" "$before_rev"
}

cd "$build"
echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores (wall times suffer when the machine is busy)"
echo
player
echo
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "## Processor time per frame (ms of every thread; headless, software rendering; step = the game's own, flip = render + present)"
echo
echo "| size | screen | frames | median | p99 | step median | step p99 | flip median | flip p99 | flip wall median |"
echo "|---|---|---|---|---|---|---|---|---|---|"
bench/bench_frames 3 300
bench/bench_frames 8 300

# One figure from "key=value" output.
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

echo
echo "## Start-up headless, paced at 60 frames a second (ms of wall time from exec, median of $runs runs by menu) and peak memory (MiB)"
echo
echo "| size | cpus | first frame (splash) | loading done | main menu | longest gap between frames | cpu to menu | peak RSS |"
echo "|---|---|---|---|---|---|---|---|"
for resolution in 3 8; do
  for cpus_headless in 0 0,1; do
    lines=()
    for ((i = 0; i < runs; ++i)); do lines+=("$(taskset -c "$cpus_headless" bench/bench_startup "$resolution")"); done
    line=$(printf '%s\n' "${lines[@]}" | awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^menu=/) { split($i, t, "="); print t[2], $0 } }' |
      sort -n | awk -v m=$(( (runs + 1) / 2 )) 'NR == m { $1 = ""; print substr($0, 2) }')
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$(field "$line" size)" "$cpus_headless" \
      "$(field "$line" first_frame)" "$(field "$line" loaded)" "$(field "$line" menu)" \
      "$(field "$line" worst_gap)" "$(field "$line" cpu_menu)" "$(field "$line" peak_rss)"
  done
done
echo
echo "(the splash's 101 frames and the intro's 24 take 2.08 s at 60 a second; the gap is the longest between two flips from the first splash frame to the menu)"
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
