#!/usr/bin/env bash
# Builds ToneWright and starts the player on its defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"
# The build tree holds the Contents folder (its Components: the engines).
exec env LC_ALL=C TONEWRIGHT_CONTENTS_DIR="$PWD/build/Contents" build/src/tonewright "$@"
