#!/usr/bin/env bash
# Installs what building and playing need, builds the game with its assets (not the tests or
# benchmarks) in build-play/, so that it never reconfigures the tests' build/, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTKELD_TESTS=OFF -DFROSTKELD_BENCH=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target play
exec "$root/build-play/game/frostkeld" "$@"
