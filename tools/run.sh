#!/usr/bin/env bash
# Installs what the game needs if it is missing, builds the game (Release, in build/release) and starts it.
# Extra arguments go to the game. Tests and benchmarks are built elsewhere (tools/test.sh, README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh game
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPLAYHOUSE_TESTS=OFF -DPLAYHOUSE_BENCH=OFF >/dev/null
cmake --build build/release --target playhouse -j"$(nproc)"
exec ./build/release/playhouse "$@"
