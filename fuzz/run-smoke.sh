#!/usr/bin/env bash
# Runs one fuzz target from a fresh, temporary corpus, seeded from the given
# folders that exist: every seed once, then mutations for TW_FUZZ_SECONDS (2 by
# default). libFuzzer runs the whole seed corpus before it looks at the clock,
# so a slow machine still loads every seed; long fuzzing belongs to a tree of
# its own (fuzz/CMakeLists.txt). A crash, a leak, an allocation above 512 MiB
# or an input that takes over 20 s fails the run; the input that did it is kept
# beside the target under artifacts/ for reproducing.
#   fuzz/run-smoke.sh build-test/fuzz/fuzz_xml_parser tests/data
set -euo pipefail
target=$1
shift
seconds=${TW_FUZZ_SECONDS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus="$work/corpus"
log="$work/log"
mkdir "$corpus"
seeds=()
for folder in "$@"; do
  if [ -d "$folder" ]; then seeds+=("$folder"); fi
done
artifacts="$(dirname "$target")/artifacts"
mkdir -p "$artifacts"
name=$(basename "$target")
if "$target" -max_total_time="$seconds" -malloc_limit_mb=512 -timeout=20 \
     -artifact_prefix="$artifacts/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
  echo "$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" || echo 'done'), no failure"
else
  status=$?
  cat "$log"
  echo "$name: FAILED (exit $status); inputs kept in $artifacts"
  exit 1
fi
