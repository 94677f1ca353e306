#!/usr/bin/env bash
# Resource hygiene of one whole scripted game (start, settings with a reopen, a solved picture,
# quit): once built with the address and undefined-behaviour sanitizers and leak checking, once
# under valgrind's memcheck. Prints the errors of each and exits non-zero when either has any.
# Usage: hygiene.sh [WORK_DIR]   (builds in WORK_DIR/san and WORK_DIR/plain; default build-hygiene)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mkdir -p "${1:-$root/build-hygiene}" && cd "${1:-$root/build-hygiene}" && pwd)
jobs=$(nproc)
test_filter='ScriptedGame.*'
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$root/scripts/setup.sh" play test

build() {  # folder, targets (comma-separated), extra cmake options...
  local dir=$1 targets=$2
  shift 2
  cmake -S "$root" -B "$dir" -DFROSTKELD_WERROR=ON -DFROSTKELD_BENCH=OFF "$@" >"$dir.configure.log" 2>&1 &&
    cmake --build "$dir" -j"$jobs" --target ${targets//,/ } >"$dir.build.log" 2>&1
}

status=0
echo "== plain build (assets)"
if ! build "$work/plain" hardening_tests,assets -DCMAKE_BUILD_TYPE=Debug; then
  tail -n 30 "$work/plain.build.log"
  exit 1
fi
# The sanitizer build takes the assets the plain one generated.
echo "== sanitizer build"
if ! build "$work/san" hardening_tests -DCMAKE_BUILD_TYPE=Debug -DFROSTKELD_SANITIZE=ON -DFROSTKELD_ASSETS=OFF \
    -DFROSTKELD_ASSET_DIR="$work/plain/game"; then
  tail -n 30 "$work/san.build.log"
  exit 1
fi

echo "== address sanitizer with leak checking"
start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1:halt_on_error=0:log_path="$work/asan" \
  UBSAN_OPTIONS=print_stacktrace=1:log_path="$work/ubsan" \
  "$work/san/tests/hardening/hardening_tests" --gtest_filter="$test_filter" >"$work/san.log" 2>&1
san_rc=$?
reports=$(cat "$work"/asan.* "$work"/ubsan.* 2>/dev/null)
errors=$(printf '%s' "$reports" | grep -c -E '^(==[0-9]+==ERROR|.*runtime error:)' || true)
leaks=$(printf '%s' "$reports" | grep -E '^SUMMARY: AddressSanitizer: [0-9]+ byte\(s\) leaked' || true)
echo "time $(( $(date +%s) - start ))s, test exit $san_rc, sanitizer errors $errors"
[ -n "$leaks" ] && echo "$leaks"
if [ "$san_rc" != 0 ] || [ "$errors" != 0 ] || [ -n "$leaks" ]; then
  status=1
  printf '%s\n' "$reports" | head -n 60
  tail -n 20 "$work/san.log"
fi
rm -f "$work"/asan.* "$work"/ubsan.*

echo "== valgrind memcheck"
start=$(date +%s)
valgrind --tool=memcheck --error-exitcode=42 --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --track-origins=yes --num-callers=30 --log-file="$work/valgrind.log" \
  "$work/plain/tests/hardening/hardening_tests" --gtest_filter="$test_filter" >"$work/valgrind.out" 2>&1
vg_rc=$?
summary=$(grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|Invalid (read|write)' "$work/valgrind.log" | sed 's/^==[0-9]*== //' | sort | uniq -c)
echo "time $(( $(date +%s) - start ))s, exit $vg_rc"
echo "$summary"
if [ "$vg_rc" != 0 ]; then
  status=1
  grep -A 25 -E 'Invalid (read|write)|uninitialised|definitely lost in' "$work/valgrind.log" | head -n 120
  tail -n 20 "$work/valgrind.out"
fi
[ "$status" = 0 ] && echo "== hygiene: clean" || echo "== hygiene: ERRORS (logs in $work)"
exit $status
