#!/usr/bin/env bash
# A soak: a random input script from tools/touch-script (taps, drags, stray fingers, the mouse, at places
# on and far off the screen) played into the bedroom by the real executable, headless, under ASan and UBSan.
#   tools/soak.sh [LINES] [SEED]      defaults: 20000 lines (about 90,000 input events), seed 1
# Any crash, leak or undefined behaviour ends it with status 1; it prints the run's figures.
set -euo pipefail

lines=${1:-20000}
seed=${2:-1}
if ! [[ $lines =~ ^[0-9]+$ ]] || ! [[ $seed =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [LINES] [SEED]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/soak"
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
         -DPLAYHOUSE_TESTS=OFF -DPLAYHOUSE_BENCH=OFF &&
       cmake --build "$build" --target playhouse touch-script -j"$(($(nproc) < 6 ? $(nproc) : 6))"; } >"$work/build.log" 2>&1; then
  tail -30 "$work/build.log" >&2
  echo "$0: the sanitizer build failed" >&2
  exit 1
fi
"$build/touch-script" "$seed" "$lines" >"$work/soak.script" 2>"$work/size"
echo "Soak: seed $seed, $(cat "$work/size")"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
python3 - "$work/figures" "$build/playhouse" --headless --scene "3. Bedroom Scene" --script "$work/soak.script" \
  --data-dir "$work/data" >"$work/log" 2>&1 <<'PY' || status=$?
import resource, subprocess, sys, time
start = time.monotonic()
code = subprocess.run(sys.argv[2:], stdin=subprocess.DEVNULL).returncode
seconds = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
with open(sys.argv[1], "w") as f:
    f.write(f"{seconds:.0f} s, peak memory {peak} MiB")
sys.exit(code)
PY
echo "Run: $(cat "$work/figures" 2>/dev/null || echo "no figures"), exit status $status"
echo "Log: $(grep -c '^\[warning\]' "$work/log" || true) warnings, $(grep -c '^\[error\]' "$work/log" || true) errors"
if [ "$status" -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/log"; then
  grep -E -A30 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/log" | head -60 >&2 || tail -30 "$work/log" >&2
  echo "the soak found problems" >&2
  exit 1
fi
echo "no crash, no leak, no undefined behaviour"
