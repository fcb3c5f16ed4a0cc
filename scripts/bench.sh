#!/usr/bin/env bash
# Builds the container benchmark in an optimised tree (build-bench) and runs
# it. Arguments go to the benchmark program, e.g. --benchmark_filter=BTree.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export LC_ALL=C
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON -DTW_BUILD_TESTS=OFF
cmake --build build-bench -j "$(nproc)" --target containers_bench
exec build-bench/bench/containers_bench "$@"
