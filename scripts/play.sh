#!/usr/bin/env bash
# Installs what building and playing need, builds the game with its assets (not the tests or
# benchmarks) in build-play/, so that it never reconfigures the tests' build/, and starts it.
# Release: debug information is of no use to a player and costs a third of the compile time;
# the generated assets are the same in every build type.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DFROSTKELD_TESTS=OFF -DFROSTKELD_BENCH=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target play
exec "$root/build-play/game/frostkeld" "$@"
