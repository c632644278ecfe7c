#!/usr/bin/env bash
# Builds a libFuzzer target (clang, ASan, UBSan) and runs it.
#   tools/fuzz.sh TARGET SECONDS [JOBS]
#   nrbf    the room save reader, on the bytes of a save
#   scene   the scene loader, on the bytes as a scene file, then two frames stepped
# Work files go to tests/fuzz/work/ (git-ignored). Inputs that make a target fail are copied into its
# regressions folder, which the tests replay with the seeds.
set -euo pipefail

usage() {
  echo "usage: $0 nrbf|scene SECONDS [JOBS]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
target=$1
seconds=$2
jobs=${3:-1}
[[ $seconds =~ ^[0-9]+$ ]] && [[ $jobs =~ ^[1-9][0-9]*$ ]] || usage
root=$(cd "$(dirname "$0")/.." && pwd)
fuzz="$root/tests/fuzz"
case "$target" in
  nrbf)
    seeds=("$fuzz/corpus")
    regressions="$fuzz/regressions"
    dict="$fuzz/nrbf.dict"
    ;;
  scene)
    seeds=("$fuzz/scene-corpus" "$root/assets/scenes")
    regressions="$fuzz/scene-regressions"
    dict="$fuzz/scene.dict"
    ;;
  *) usage ;;
esac

cc=${CC:-$(command -v clang || command -v clang-14 || true)}
cxx=${CXX:-$(command -v clang++ || command -v clang++-14 || true)}
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "$0: clang not found (install clang and libclang-rt-14-dev)" >&2
  exit 1
fi

build="$fuzz/work/build"
work="$fuzz/work/$target"
mkdir -p "$work/corpus" "$work/artifacts" "$regressions"
rm -f "$work"/artifacts/*  # earlier findings are in the regressions folder already
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
CC="$cc" CXX="$cxx" cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_CXX_FLAGS="$flags" -DPLAYHOUSE_FUZZ=ON -DPLAYHOUSE_TESTS=OFF -DPLAYHOUSE_BENCH=OFF >/dev/null
cmake --build "$build" --target "${target}_fuzz" -j"$(($(nproc) < 6 ? $(nproc) : 6))" >/dev/null

args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
      -dict="$dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
  args+=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
fi

echo "Fuzzing $target for ${seconds}s with $jobs job(s)"
status=0
(cd "$work" && "$build/${target}_fuzz" "${args[@]}" "$work/corpus" "${seeds[@]}" "$regressions" </dev/null) ||
  status=$?

found=0
for artifact in "$work"/artifacts/crash-* "$work"/artifacts/leak-* "$work"/artifacts/timeout-* "$work"/artifacts/oom-*; do
  [ -e "$artifact" ] || continue
  cp "$artifact" "$regressions/"
  echo "finding: $artifact (copied to ${regressions#"$root"/}/)"
  found=1
done
if [ "$found" -ne 0 ] || [ "$status" -ne 0 ]; then
  echo "fuzzing found problems (exit status $status)" >&2
  exit 1
fi
echo "no findings in ${seconds}s"
