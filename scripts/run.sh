#!/usr/bin/env bash
# Builds ToneWright and starts the player inside its bundle,
# build/ToneWright.app; the arguments go to the player.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)" --target tonewright
exec env LC_ALL=C build/ToneWright.app/Contents/x86_64-linux/tonewright "$@"
