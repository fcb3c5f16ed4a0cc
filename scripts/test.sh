#!/usr/bin/env bash
# Builds ToneWright with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, among them a few seconds of each fuzz target
# (FuzzSmoke.*). Extra arguments go to ctest (e.g. -R CmTArray).
#
# One clang tree (build-test) serves the tests, the fuzz targets and the
# benchmarks' build check: the framework is compiled once, sanitized and with
# the fuzzer's coverage hooks, in batches per folder, and linked with lld at a
# fixed address. The fuzz targets share one program, and so do the benchmarks
# (TW_BENCH_LINK_ONCE), so the sanitized framework is linked once for each
# group rather than once per target. Line tables are all the
# sanitizers need for their reports; configure a tree of your own for a
# debugger. scripts/run.sh builds with gcc, unit by unit, so both compilers
# keep the code free of warnings and every unit compiles alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export LC_ALL=C
jobs=$(nproc)

# Each phase's time and the compiler cache's hit rate close the output, so a
# slow phase shows in CI's own log.
phases=()
phase_start=$SECONDS
end_phase() {
  phases+=("$(printf '%-10s %4d s' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}
summary() {
  echo "== time by phase"
  printf '%s\n' "${phases[@]}"
  if command -v ccache >/dev/null && [ -f "${CCACHE_STATSLOG:-}" ]; then
    awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits++ }
         $1 == "cache_miss" { misses++ }
         END { total = hits + misses
               if (total == 0) print "== compiler cache: nothing compiled"
               else printf "== compiler cache: %d of %d compiles were hits (%d%%)\n", hits, total, 100 * hits / total }' \
        "$CCACHE_STATSLOG"
  fi
}
trap summary EXIT

# A tree configured for another compiler, or by the former two-tree script,
# is made afresh.
if [ -f build-test/CMakeCache.txt ] &&
   { ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build-test/CMakeCache.txt ||
     grep -q '^TW_FUZZ_TESTS:' build-test/CMakeCache.txt; }; then
  rm -rf build-test
fi
# This run's compiles are counted from a statistics log of its own, so other
# builds sharing the cache do not blur the figure.
mkdir -p build-test
export CCACHE_STATSLOG="$PWD/build-test/ccache-stats.log"
: >"$CCACHE_STATSLOG"
linker=()
if command -v ld.lld >/dev/null; then linker=(-DTW_LINKER=lld); fi
cmake -S . -B build-test -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DTW_SANITIZE=ON -DTW_WERROR=ON -DTW_UNITY_BUILD=ON "${linker[@]}" \
      -DTW_BUILD_TESTS=ON -DTW_BUILD_FUZZ=ON -DTW_BUILD_BENCH=ON -DTW_BENCH_LINK_ONCE=ON
end_phase configure
cmake --build build-test -j "$jobs"
end_phase build
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir build-test --output-on-failure -j "$jobs" "$@" || status=$?
end_phase tests
exit $status
