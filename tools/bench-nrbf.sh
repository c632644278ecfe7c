#!/usr/bin/env bash
# Times our room save encode and decode against Mono's BinaryFormatter on the
# same room (1,000 items, 1,000 structure entries) and prints the ratios.
#   tools/bench-nrbf.sh [BUILD_DIR]     (default: build-nrbf-release, a Release build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-nrbf-release}
iterations=${MONO_ITERATIONS:-2000}

for tool in mono mcs; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool not found; tools/setup.sh test installs mono-mcs and mono-runtime" >&2
    exit 1
  fi
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLAYHOUSE_TESTS=OFF -DPLAYHOUSE_BENCH=ON >/dev/null
fi
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$type" != "Release" ]; then
  echo "warning: $build is a '$type' build; figures are only meaningful for Release" >&2
fi
cmake --build "$build" --target nrbf_bench -j"$(nproc)" >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/nrbf_bench" --write-room "$tmp/room.dat"
"$build/nrbf_bench" --benchmark_format=csv --benchmark_min_time=1 >"$tmp/ours.csv" 2>/dev/null
# The file name sets the assembly name, the one our saves name.
mcs -nologo -optimize -out:"$tmp/Assembly-CSharp.exe" "$root/tests/nrbf/peer/SavePeer.cs"
mono "$tmp/Assembly-CSharp.exe" bench "$tmp/room.dat" "$iterations" >"$tmp/mono.txt"

ours() { awk -F, -v name="\"$1\"" '$1 == name { print $3 }' "$tmp/ours.csv"; }
mono_time() { awk -v key="$1" '$1 == key { print $2 }' "$tmp/mono.txt"; }
encode=$(ours BM_EncodeRoom)
decode=$(ours BM_DecodeRoom)
mono_encode=$(mono_time mono_serialize_us)
mono_decode=$(mono_time mono_deserialize_us)
bytes=$(wc -c <"$tmp/room.dat")

echo "Room save with 1,000 items and 1,000 structure entries ($bytes bytes)"
awk -v e="$encode" -v d="$decode" -v me="$mono_encode" -v md="$mono_decode" 'BEGIN {
  printf "%-8s %12s %12s %8s\n", "", "ours (us)", "Mono (us)", "ratio"
  printf "%-8s %12.2f %12.2f %7.1fx\n", "encode", e, me, me / e
  printf "%-8s %12.2f %12.2f %7.1fx\n", "decode", d, md, md / d
}'
