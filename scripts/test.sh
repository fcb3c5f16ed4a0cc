#!/usr/bin/env bash
# Builds ToneWright with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, among them a few seconds of each fuzz target
# (FuzzSmoke.*). Extra arguments go to ctest (e.g. -R CmTArray).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export LC_ALL=C
jobs=$(nproc)

# libFuzzer needs clang, so the fuzz targets get a tree of their own, built
# first: their smoke runs are registered with build-test below, so a crash
# fails the run and ctest's one summary still closes the output.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DTW_WERROR=ON -DTW_BUILD_TESTS=OFF -DTW_BUILD_FUZZ=ON
cmake --build build-fuzz -j "$jobs" --target fuzzers

# Line tables are all the sanitizers need for their reports, and they build
# markedly faster than full debug information; configure a tree of your own
# for a debugger. clang builds this sanitized tree in about half gcc's time,
# and its bounds checks see more; scripts/run.sh builds with gcc, so both
# compilers keep the code free of warnings. A tree configured for another
# compiler is made afresh.
if [ -f build-test/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build-test/CMakeCache.txt; then
  rm -rf build-test
fi
cmake -S . -B build-test -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTW_SANITIZE=ON -DTW_WERROR=ON \
      -DTW_BUILD_TESTS=ON -DTW_BUILD_BENCH=ON -DTW_FUZZ_TESTS="$PWD/build-fuzz/fuzz/CTestTestfile.cmake"
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j "$jobs" "$@"
