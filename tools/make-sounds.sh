#!/usr/bin/env bash
# Writes the game's sounds to assets/sounds/ (or the folder given) with sox: short, soft, mono 22050 Hz 16-bit.
# The results are committed, so the game never needs this script; run it again after changing a sound.
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")/.." && pwd)/assets/sounds}"
command -v sox >/dev/null || { echo "make-sounds.sh needs sox (apt-get install sox)" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fmt=(-r 22050 -c 1 -b 16)
# Repeatable noise: the same script writes the same files.
sox() { command sox -R "$@"; }
# new FILE SYNTH-AND-EFFECTS...: a sound made from nothing.
new() {
  local file="$1"
  shift
  sox -n "${fmt[@]}" "$file" "$@"
}
# mix OUT GAIN IN[@DELAY]...: inputs started after their delays, mixed, peak normalised to GAIN dB.
mix() {
  local file="$1" gain="$2"
  shift 2
  local inputs=() i=0
  for arg in "$@"; do
    local in="${arg%@*}" delay=0
    [[ "$arg" == *@* ]] && delay="${arg#*@}"
    sox "$in" "$tmp/mix$i.wav" pad "$delay"
    inputs+=("$tmp/mix$i.wav")
    i=$((i + 1))
  done
  if [ ${#inputs[@]} -eq 1 ]; then
    sox "${inputs[0]}" "${fmt[@]}" "$file" gain -n "$gain"
  else
    sox -m "${inputs[@]}" "${fmt[@]}" "$file" gain -n "$gain"
  fi
}
# bell FILE FREQ LENGTH: a soft struck tone with a quiet octave, dying away.
bell() { new "$1" synth "$3" sine "$2" synth "$3" sine mix "$(echo "$2 * 2" | bc -l)" fade l 0.003 "$3" "$3"; }
# seamless_loop IN OUT LENGTH OVERLAP: the first LENGTH seconds of IN, with what follows cross-faded into
# the start, so the end runs on into the start without a seam.
seamless_loop() {
  local in="$1" file="$2" len="$3" overlap="$4"
  sox "$in" "$tmp/tail.wav" trim "$len" "$overlap" fade q 0 "$overlap" "$overlap"
  sox "$in" "$tmp/head.wav" trim 0 "$overlap" fade q "$overlap"
  sox "$in" "$tmp/body.wav" trim "$overlap" "$(echo "$len - $overlap" | bc -l)"
  sox -m -v 1 "$tmp/head.wav" -v 1 "$tmp/tail.wav" "$tmp/seam.wav"
  sox "$tmp/seam.wav" "$tmp/body.wav" "${fmt[@]}" "$file"
}

# Taps and clicks
new "$tmp/click.wav" synth 0.035 sine 2000 synth 0.035 sine mix 3100 fade q 0.001 0.035 0.03
mix "$out/click.wav" -9 "$tmp/click.wav"
new "$tmp/tap.wav" synth 0.12 pluck 880 fade q 0.002 0.12 0.1
mix "$out/tap.wav" -8 "$tmp/tap.wav"
new "$tmp/pop.wav" synth 0.09 sine 350:1100 fade q 0.003 0.09 0.06
mix "$out/pop.wav" -6 "$tmp/pop.wav"

# Putting things down
new "$tmp/place.wav" synth 0.16 sine 140:60 synth 0.16 brownnoise mix lowpass 400 fade q 0.002 0.16 0.14
mix "$out/place.wav" -5 "$tmp/place.wav"
new "$tmp/place2.wav" synth 0.14 sine 200:95 synth 0.14 pinknoise mix lowpass 900 fade q 0.002 0.14 0.12
new "$tmp/knock.wav" synth 0.05 pluck 420 fade q 0.001 0.05 0.04
mix "$out/place2.wav" -5 "$tmp/place2.wav" "$tmp/knock.wav"
new "$tmp/bin.wav" synth 0.45 pinknoise bandpass 900 0.8 fade h 0.2 0.45 0.25
mix "$out/bin.wav" -8 "$tmp/bin.wav"

# Loops
new "$tmp/shake.wav" synth 0.25 whitenoise gain -8 highpass 3500 fade p 0.03 0.25 0.21 gain -3
new "$tmp/shake_soft.wav" synth 0.25 whitenoise gain -8 highpass 4500 fade p 0.05 0.25 0.19 gain -9
sox "$tmp/shake.wav" "$tmp/shake_soft.wav" "$tmp/shake.wav" "$tmp/shake_soft.wav" "$tmp/pour.wav"
mix "$out/pour.wav" -12 "$tmp/pour.wav"
new "$tmp/water_raw.wav" synth 2.5 pinknoise synth 2.5 brownnoise mix highpass 250 lowpass 3200 tremolo 6 25
seamless_loop "$tmp/water_raw.wav" "$tmp/water.wav" 2.0 0.5
mix "$out/water.wav" -12 "$tmp/water.wav"

# Toys and rewards
new "$tmp/squeak.wav" synth 0.18 sine 1500:2300 tremolo 40 60 fade q 0.01 0.18 0.08
mix "$out/squeak.wav" -10 "$tmp/squeak.wav"
bell "$tmp/ding.wav" 1568 1.2
mix "$out/ding.wav" -8 "$tmp/ding.wav"
bell "$tmp/c6.wav" 1046.5 0.9
bell "$tmp/e6.wav" 1318.5 0.9
bell "$tmp/g6.wav" 1568 0.9
bell "$tmp/c7.wav" 2093 1.1
mix "$out/chime.wav" -8 "$tmp/c6.wav" "$tmp/e6.wav@0.1" "$tmp/g6.wav@0.2" "$tmp/c7.wav@0.3"
for i in 0 1 2 3; do
  freqs=(2637 3136 3520 4186)
  new "$tmp/twinkle$i.wav" synth 0.12 sine "${freqs[$i]}" fade l 0.002 0.12 0.11
done
mix "$out/sparkle.wav" -12 "$tmp/twinkle0.wav" "$tmp/twinkle2.wav@0.07" "$tmp/twinkle1.wav@0.15" \
  "$tmp/twinkle3.wav@0.22" "$tmp/twinkle2.wav@0.31" "$tmp/twinkle3.wav@0.38"
new "$tmp/splash.wav" synth 0.6 whitenoise lowpass 2500 fade q 0.005 0.6 0.55
new "$tmp/drop.wav" synth 0.05 sine 900:1800 fade q 0.002 0.05 0.04
mix "$out/splash.wav" -7 "$tmp/splash.wav" "$tmp/drop.wav@0.08" "$tmp/drop.wav@0.2" "$tmp/drop.wav@0.33"

# Doors and switches
new "$tmp/latch.wav" synth 0.02 sine 1200 fade q 0.001 0.02 0.015
new "$tmp/swing.wav" synth 0.5 pinknoise bandpass 600 1 fade q 0.25 0.5 0.25
mix "$out/door_open.wav" -8 "$tmp/latch.wav" "$tmp/swing.wav@0.03"
new "$tmp/shut.wav" synth 0.3 pinknoise bandpass 500 1 fade q 0.2 0.3 0.1
new "$tmp/thud.wav" synth 0.18 sine 110:55 synth 0.18 brownnoise mix lowpass 350 fade q 0.002 0.18 0.16
mix "$out/door_close.wav" -6 "$tmp/shut.wav" "$tmp/thud.wav@0.25"
new "$tmp/low.wav" synth 0.03 sine 700 fade q 0.002 0.03 0.02
new "$tmp/high.wav" synth 0.05 sine 1100 fade q 0.002 0.05 0.04
mix "$out/switch_on.wav" -9 "$tmp/low.wav" "$tmp/high.wav@0.07"
mix "$out/switch_off.wav" -9 "$tmp/high.wav" "$tmp/low.wav@0.09"

# Background music: C, A minor, F, G at two beats a second, 8 seconds; every note ends before the loop
# point, so it loops without a seam.
note() { new "$1" synth "$3" sine "$2" synth "$3" sine mix "$(echo "$2 * 2" | bc -l)" fade q 0.01 "$3" "$(echo "$3 * 0.9" | bc -l)"; }
melody=(659.26 783.99 1046.50 783.99 880.00 783.99 659.26 523.25 698.46 880.00 1046.50 880.00 783.99 587.33 493.88 587.33)
bass=(130.81 196.00 110.00 164.81 87.31 130.81 98.00 146.83)
parts=()
for i in "${!melody[@]}"; do
  note "$tmp/m$i.wav" "${melody[$i]}" 0.5
  parts+=("$tmp/m$i.wav")
done
sox "${parts[@]}" "$tmp/melody.wav"
parts=()
for i in "${!bass[@]}"; do
  note "$tmp/b$i.wav" "${bass[$i]}" 1.0
  parts+=("$tmp/b$i.wav")
done
sox "${parts[@]}" "$tmp/bass.wav" gain -4
sox -m "$tmp/melody.wav" "$tmp/bass.wav" "${fmt[@]}" "$out/music_loop.wav" trim 0 8 gain -n -14

# The music box: a high, bell-like lullaby in C pentatonic, so it sits over the background tune, two notes a
# second for 4 seconds; each note has died away by the next, so it loops without a seam.
box=(1046.50 1318.51 1567.98 1318.51 1760.00 1567.98 1318.51 1174.66)
parts=()
for i in "${!box[@]}"; do
  bell "$tmp/box$i.wav" "${box[$i]}" 0.5
  parts+=("$tmp/box$i.wav")
done
sox "${parts[@]}" "$tmp/music_box.wav"
mix "$out/music_box.wav" -16 "$tmp/music_box.wav"

echo "Wrote $(ls "$out"/*.wav | wc -l) sounds to $out"
