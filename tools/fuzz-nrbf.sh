#!/usr/bin/env bash
# Builds the room save reader's libFuzzer target (clang, ASan, UBSan) and runs it.
#   tools/fuzz-nrbf.sh SECONDS [JOBS]
# Work files go to tests/fuzz/work/ (git-ignored). Inputs that make it fail are
# copied into tests/fuzz/regressions/, which nrbf_tests replays.
set -euo pipefail

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [JOBS]" >&2
  exit 2
fi
seconds=$1
jobs=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/tests/fuzz/work"
mkdir -p "$work/corpus" "$work/artifacts"

cxx=${CXX:-}
if [ -z "$cxx" ]; then
  cxx=$(command -v clang++ || command -v clang++-14 || true)
fi
if [ -z "$cxx" ]; then
  echo "$0: clang++ not found (install clang and libclang-rt-14-dev)" >&2
  exit 1
fi

"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$root"/platform/nrbf/*.cpp "$root"/roomstate/MyLevelData.cpp "$root"/tests/fuzz/nrbf_fuzz.cpp \
  -o "$work/nrbf_fuzz"

args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
      -dict="$root/tests/fuzz/nrbf.dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
  args+=(-fork="$jobs" -ignore_crashes=1)
fi

echo "Fuzzing for ${seconds}s with $jobs job(s)"
status=0
(cd "$work" && "$work/nrbf_fuzz" "${args[@]}" "$work/corpus" "$root/tests/fuzz/corpus" "$root/tests/fuzz/regressions") ||
  status=$?

found=0
for artifact in "$work"/artifacts/crash-* "$work"/artifacts/leak-* "$work"/artifacts/timeout-* "$work"/artifacts/oom-*; do
  [ -e "$artifact" ] || continue
  cp "$artifact" "$root/tests/fuzz/regressions/"
  echo "finding: $artifact (copied to tests/fuzz/regressions/)"
  found=1
done
if [ "$found" -ne 0 ] || [ "$status" -ne 0 ]; then
  echo "fuzzing found problems (exit status $status)" >&2
  exit 1
fi
echo "no findings in ${seconds}s"
