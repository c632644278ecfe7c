#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPLAYHOUSE_TESTS=OFF -DPLAYHOUSE_BENCH=OFF >/dev/null
cmake --build build/release --target playhouse -j"$(nproc)"
exec ./build/release/playhouse "$@"
