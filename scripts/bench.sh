#!/usr/bin/env bash
# Builds the optimised tree (build-bench, gcc, as scripts/run.sh builds the
# player) and runs every benchmark program named in bench/targets.txt, then
# prints one table: each figure of ours, its baseline measured in the same
# run of the same program, their ratio, the target and whether it is met.
#   scripts/bench.sh                    every program
#   scripts/bench.sh draw_port_bench    one program (several may be named)
# Each case runs three times; the table takes the medians. A program's own
# output goes to build-bench/bench-results/<program>.log beside its JSON.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export LC_ALL=C
targets=bench/targets.txt
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_BENCH=ON -DTW_BUILD_TESTS=OFF >/dev/null
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  mapfile -t programs < <(awk '!/^#/ && NF { print $1 }' "$targets" | awk '!seen[$0]++')
fi
for program in "${programs[@]}"; do
  if ! grep -q "^$program " "$targets"; then
    echo "bench.sh: $program has no row in $targets" >&2
    exit 2
  fi
done
cmake --build build-bench -j "$(nproc)" --target "${programs[@]}"
results=build-bench/bench-results
mkdir -p "$results"
failed=0
for program in "${programs[@]}"; do
  echo "running $program ..." >&2
  if ! build-bench/bench/"$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
       --benchmark_out="$results/$program.json" --benchmark_out_format=json >"$results/$program.log" 2>&1; then
    echo "bench.sh: $program failed; its output is in $results/$program.log" >&2
    failed=1
  fi
done
awk -f scripts/bench-table.awk -v results="$results" -v only="${programs[*]}" "$targets"
exit $failed
