#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests, Release builds with GCC and
# clang that must compile without a warning, the sanitizer builds' tests (address and undefined
# behaviour; threads), short fuzz runs and the end-to-end tests. Exits non-zero on the first failure.
# Usage: test.sh [quick]   (quick: the build and the unit tests not labelled slow, for the edit loop)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
# Many unit tests wait on the real program (frames paced to the display, sleeps between kills),
# so twice as many run side by side as there are cores.
test_jobs=$((jobs * 2))
# stage NAME: heads the next stage, after the time the one before took.
stage() {
  [ -z "${stage_name:-}" ] || echo "   ($stage_name: $((SECONDS - stage_began)) s)"
  stage_name=$1
  stage_began=$SECONDS
  [ -z "$1" ] || echo "== $1"
}

"$root/scripts/setup.sh" play test

stage "build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTKELD_WERROR=ON -DFROSTKELD_TESTS=ON \
  -DFROSTKELD_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
if [ "${1:-}" = quick ]; then
  stage "fast unit tests"
  ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600 -L fast
  stage ""
  exit 0
fi
stage "unit tests"
ctest --test-dir build --output-on-failure -j"$test_jobs" --timeout 600

# Release builds only compile: their warnings (-O3 finds more) are what they check.
stage "release build, gcc, warnings as errors"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DFROSTKELD_WERROR=ON \
  -DFROSTKELD_ASSETS=OFF -DFROSTKELD_ASSET_DIR="$root/build/game" >/dev/null
cmake --build build-release -j"$jobs"
stage "release build, clang, warnings as errors"
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DFROSTKELD_WERROR=ON \
  -DFROSTKELD_ASSETS=OFF -DFROSTKELD_ASSET_DIR="$root/build/game" >/dev/null
cmake --build build-clang -j"$jobs"

stage "sanitizer build (address, undefined)"
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTKELD_WERROR=ON -DFROSTKELD_SANITIZE=ON \
  -DFROSTKELD_ASSETS=OFF -DFROSTKELD_ASSET_DIR="$root/build/game" -DFROSTKELD_BENCH=OFF >/dev/null
cmake --build build-san -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-san --output-on-failure -j"$jobs" --timeout 900

# The tests whose code runs threads: image prefetch, banded compositing, split sound decoding,
# the mixer, and the whole game in the hardening tests.
stage "thread sanitizer build (media and hardening tests)"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTKELD_WERROR=ON -DFROSTKELD_SANITIZE=thread \
  -DFROSTKELD_ASSETS=OFF -DFROSTKELD_ASSET_DIR="$root/build/game" -DFROSTKELD_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target media_tests hardening_tests
for suite in media hardening; do
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "build-tsan/tests/$suite" --output-on-failure -j"$jobs" --timeout 900
done

stage "fuzz smoke runs"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROSTKELD_FUZZ=ON \
  -DFROSTKELD_TESTS=OFF -DFROSTKELD_BENCH=OFF -DFROSTKELD_ASSETS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzzers
"$root/scripts/fuzz.sh" build-fuzz "${FROSTKELD_FUZZ_SECONDS:-20}"

if [ -x "$root/tests/e2e/run.sh" ]; then
  stage "end-to-end tests"
  "$root/tests/e2e/run.sh" "$root/build/game"
fi
stage ""
echo "== all tests passed in $SECONDS s"
