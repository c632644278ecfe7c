#!/usr/bin/env bash
# A soak of every shipped scene: the game built with ASan and UBSan plays a random input script from
# tools/touch-script (taps, drags, several fingers, the mouse, the back key, at places on and far off the
# screen) headless, starting once in each scene of assets/scenes; doors, buttons and the back key take it
# wherever they lead.
#   tools/soak.sh [LINES] [SEED]      defaults: 5000 lines a scene (about 22,000 input events), seed 1
# It reports, per scene and in all, the events played, crashes, sanitizer reports, error lines and resident
# memory at the start (after two seconds) and at the end. Any crash, leak, undefined behaviour, error line or
# memory that grows by more than a quarter ends it with status 1.
set -euo pipefail

lines=${1:-5000}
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

# A small quarantine keeps the sanitizer's own memory from hiding (or faking) growth.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
total=0
n=0
for file in "$root"/assets/scenes/*.json; do
  scene=$(basename "$file" .json)
  n=$((n + 1))
  # The back key now and then (one in 200 of the waiting lines), so the soak stays a while in each scene.
  "$build/touch-script" $((seed * 100 + n)) "$lines" 200 >"$work/soak.script" 2>"$work/size"
  events=$(sed -E 's/.* ([0-9]+) input events.*/\1/' "$work/size")
  total=$((total + events))
  status=0
  python3 - "$work/figures" "$build/playhouse" --headless --scene "$scene" --script "$work/soak.script" \
    --data-dir "$work/data" --seed "$seed" >"$work/log" 2>&1 <<'PY' || status=$?
import subprocess, sys, time

def rss(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) // 1024
    except OSError:
        pass
    return None

start = time.monotonic()
child = subprocess.Popen(sys.argv[2:], stdin=subprocess.DEVNULL)
first = last = None
while child.poll() is None:
    now = rss(child.pid)
    if now is not None:
        last = now
        if first is None and time.monotonic() - start >= 2:
            first = now
    time.sleep(0.1)
seconds = time.monotonic() - start
with open(sys.argv[1], "w") as f:
    f.write(f"{seconds:.0f} s {first or last or 0} {last or 0}")
sys.exit(child.returncode)
PY
  read -r secs _ rss_start rss_end <"$work/figures" || true
  errors=$(grep -c '^\[error\]' "$work/log" || true)
  sanitizer=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/log" || true)
  printf '%-22s %7s events  %5s s  exit %3s  %s sanitizer reports  %s error lines  memory %s -> %s MiB\n' \
    "$scene" "$events" "$secs" "$status" "$sanitizer" "$errors" "$rss_start" "$rss_end"
  grown=$(( rss_end > rss_start + rss_start / 4 ))
  if [ "$status" -ne 0 ] || [ "$sanitizer" -ne 0 ] || [ "$errors" -ne 0 ] || [ "$grown" -ne 0 ]; then
    failed=1
    grep -E -A30 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/log" | head -60 >&2 ||
      true
    grep '^\[error\]' "$work/log" | head -10 >&2 || true
    [ "$sanitizer" -ne 0 ] || [ "$errors" -ne 0 ] || tail -20 "$work/log" >&2
    cp "$work/soak.script" "$root/build/soak/failed-$n.script"
    echo "  the script is kept as build/soak/failed-$n.script" >&2
  fi
done
echo "Soak: seed $seed, $n scenes, $total input events in all"
if [ "$failed" -ne 0 ]; then
  echo "the soak found problems" >&2
  exit 1
fi
echo "no crash, no leak, no undefined behaviour, no error line, memory flat"
