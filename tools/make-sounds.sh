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
# A lamp's soft mains hum, 2 s loop: whole cycles of 100 and 200 Hz, so it ends where it starts.
new "$tmp/hum.wav" synth 2 sine 100 synth 2 sine mix 200 synth 2 pinknoise mix lowpass 600
mix "$out/lamp_hum.wav" -24 "$tmp/hum.wav"
# A pinwheel's airy whirr, 1 s loop.
new "$tmp/whirr_raw.wav" synth 1.5 pinknoise bandpass 1400 1.2 tremolo 12 50
seamless_loop "$tmp/whirr_raw.wav" "$tmp/whirr.wav" 1.0 0.3
mix "$out/pinwheel_loop.wav" -18 "$tmp/whirr.wav"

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

# Quiet clicks and ticks at pseudo-random times: the seed keeps every run the same.
# scatter PREFIX COUNT SPAN SEED SYNTH...: writes PREFIX0.wav.. and prints "file@delay" words for mix.
scatter() {
  local prefix="$1" count="$2" span="$3" seed="$4"
  shift 4
  RANDOM="$seed"
  local i r
  for ((i = 0; i < count; i++)); do
    new "$prefix$i.wav" "$@"
    r=$RANDOM # drawn here: a subshell would draw from a fresh seed
    printf '%s@%s ' "$prefix$i.wav" "$(echo "scale=3; $r * $span / 32768" | bc -l)"
  done
}

# Washroom water
new "$tmp/shower_raw.wav" synth 2.5 whitenoise synth 2.5 pinknoise mix highpass 500 lowpass 7000 tremolo 11 12
seamless_loop "$tmp/shower_raw.wav" "$tmp/shower.wav" 2.0 0.5
mix "$out/shower_loop.wav" -12 "$tmp/shower.wav"
new "$tmp/tub_raw.wav" synth 3.5 brownnoise synth 3.5 pinknoise mix lowpass 1400 highpass 120 tremolo 3 30
# a few deep glugs rising in the water
glugs=$(scatter "$tmp/glug" 8 2.8 11 synth 0.08 sine 260:520 gain -12 fade q 0.005 0.08 0.05)
# shellcheck disable=SC2086
mix "$tmp/tub_mix.wav" -3 "$tmp/tub_raw.wav" $glugs
sox "$tmp/tub_mix.wav" "$tmp/tub_long.wav" trim 0 3.5
seamless_loop "$tmp/tub_long.wav" "$tmp/tub.wav" 3.0 0.5
mix "$out/tub_fill.wav" -12 "$tmp/tub.wav"
for i in 0 1 2 3 4 5 6; do
  freqs=(500 760 620 900 540 1040 700)
  new "$tmp/bub$i.wav" synth 0.07 sine "${freqs[$i]}:$((freqs[i] * 2))" fade q 0.004 0.07 0.04
done
mix "$out/bubbles.wav" -9 "$tmp/bub0.wav" "$tmp/bub1.wav@0.13" "$tmp/bub2.wav@0.21" "$tmp/bub3.wav@0.37" \
  "$tmp/bub4.wav@0.46" "$tmp/bub5.wav@0.62" "$tmp/bub6.wav@0.75"
new "$tmp/flush_lever.wav" synth 0.04 sine 900 synth 0.04 brownnoise mix fade q 0.001 0.04 0.03
new "$tmp/flush_rush.wav" synth 1.8 pinknoise synth 1.8 brownnoise mix lowpass 2200 highpass 150 tremolo 5 35 \
  fade h 0.25 1.8 1.1
new "$tmp/flush_swirl.wav" synth 1.2 pinknoise bandpass 420 1.5 tremolo 7 60 fade q 0.3 1.2 0.8
new "$tmp/gurgle.wav" synth 0.12 sine 320:140 fade q 0.005 0.12 0.08
mix "$out/toilet_flush.wav" -7 "$tmp/flush_lever.wav" "$tmp/flush_rush.wav@0.08" "$tmp/flush_swirl.wav@0.9" \
  "$tmp/gurgle.wav@1.75" "$tmp/gurgle.wav@1.95" "$tmp/gurgle.wav@2.1"
new "$tmp/tap_raw.wav" synth 2.5 pinknoise synth 2.5 whitenoise mix bandpass 2200 0.9 tremolo 17 15
seamless_loop "$tmp/tap_raw.wav" "$tmp/tap.wav" 2.0 0.5
mix "$out/tap_loop.wav" -13 "$tmp/tap.wav"
new "$tmp/drain_noise.wav" synth 1.5 brownnoise lowpass 700 tremolo 4 50 fade q 0.1 1.5 0.6
for i in 0 1 2 3 4; do
  freqs=(300 260 340 220 280)
  new "$tmp/dglug$i.wav" synth 0.14 sine "${freqs[$i]}:110" fade q 0.005 0.14 0.1
done
mix "$out/drain.wav" -8 "$tmp/drain_noise.wav" "$tmp/dglug0.wav@0.05" "$tmp/dglug1.wav@0.3" "$tmp/dglug2.wav@0.52" \
  "$tmp/dglug3.wav@0.8" "$tmp/dglug4.wav@1.1"

# Cleaning and tissues
new "$tmp/squelch.wav" synth 0.32 brownnoise synth 0.32 pinknoise mix bandpass 700 1.2 tremolo 28 70 fade q 0.02 0.32 0.2
new "$tmp/squelch_low.wav" synth 0.2 sine 220:110 fade q 0.01 0.2 0.15
mix "$out/mop_squelch.wav" -7 "$tmp/squelch.wav" "$tmp/squelch_low.wav@0.04"
new "$tmp/scrub_raw.wav" synth 1.5 whitenoise bandpass 3200 1 tremolo 9 85
seamless_loop "$tmp/scrub_raw.wav" "$tmp/scrub.wav" 1.0 0.3
mix "$out/brush_scrub.wav" -12 "$tmp/scrub.wav"
new "$tmp/foam_raw.wav" synth 1.5 whitenoise gain -6 highpass 4500 tremolo 23 45
foam=$(scatter "$tmp/fizz" 12 1.4 23 synth 0.03 sine 1800:3400 gain -10 fade q 0.002 0.03 0.02)
# shellcheck disable=SC2086
mix "$tmp/foam_mix.wav" -3 "$tmp/foam_raw.wav" $foam
sox "$tmp/foam_mix.wav" "$tmp/foam_long.wav" trim 0 1.5
seamless_loop "$tmp/foam_long.wav" "$tmp/foam.wav" 1.0 0.3
mix "$out/sponge_foam.wav" -14 "$tmp/foam.wav"
new "$tmp/tissue.wav" synth 0.4 whitenoise gain -6 highpass 2500 lowpass 9000 tremolo 40 40 fade h 0.12 0.4 0.2
mix "$out/tissue_pull.wav" -11 "$tmp/tissue.wav"

# Fire and stove
new "$tmp/fire_base.wav" synth 3.5 brownnoise lowpass 500 tremolo 1.5 30
crackle=$(scatter "$tmp/crack" 36 3.3 5 synth 0.012 whitenoise highpass 1500 fade q 0.001 0.012 0.01)
# shellcheck disable=SC2086
mix "$tmp/fire_mix.wav" -3 "$tmp/fire_base.wav" $crackle
sox "$tmp/fire_mix.wav" "$tmp/fire_long.wav" trim 0 3.5
seamless_loop "$tmp/fire_long.wav" "$tmp/fire.wav" 3.0 0.5
mix "$out/fire_loop.wav" -11 "$tmp/fire.wav"
new "$tmp/flick.wav" synth 0.03 whitenoise synth 0.03 sine mix 3200 highpass 1800 fade q 0.001 0.03 0.025
new "$tmp/whump.wav" synth 0.5 pinknoise bandpass 800 1 fade q 0.06 0.5 0.4
mix "$out/lighter.wav" -8 "$tmp/flick.wav" "$tmp/flick.wav@0.06" "$tmp/whump.wav@0.1"
new "$tmp/steam_raw.wav" synth 2.5 whitenoise gain -6 highpass 3000 lowpass 9000 tremolo 0.5 20
seamless_loop "$tmp/steam_raw.wav" "$tmp/steam.wav" 2.0 0.5
mix "$out/steam_loop.wav" -15 "$tmp/steam.wav"
new "$tmp/tick.wav" synth 0.015 whitenoise gain -6 highpass 2500 fade q 0.001 0.015 0.012
new "$tmp/gas.wav" synth 0.35 pinknoise bandpass 600 1 fade q 0.04 0.35 0.28
mix "$out/stove_click.wav" -8 "$tmp/tick.wav" "$tmp/tick.wav@0.09" "$tmp/tick.wav@0.18" "$tmp/gas.wav@0.2"

# Drums
new "$tmp/kick.wav" synth 0.45 sine 130:42 fade p 0.002 0.45 0.4
new "$tmp/kick_click.wav" synth 0.01 whitenoise lowpass 3000 fade q 0.001 0.01 0.008
mix "$out/drum_bass.wav" -4 "$tmp/kick.wav" "$tmp/kick_click.wav"
new "$tmp/snare_noise.wav" synth 0.25 whitenoise gain -6 highpass 1200 lowpass 8000 fade p 0.001 0.25 0.23
new "$tmp/snare_body.wav" synth 0.12 sine 240:180 fade p 0.001 0.12 0.1
mix "$out/drum_snare.wav" -5 "$tmp/snare_noise.wav" "$tmp/snare_body.wav"
new "$tmp/tom.wav" synth 0.4 sine 230:140 synth 0.4 sine mix 350:210 fade p 0.002 0.4 0.36
mix "$out/drum_tom.wav" -5 "$tmp/tom.wav"
new "$tmp/cym_noise.wav" synth 1.4 whitenoise gain -6 highpass 5500 fade p 0.002 1.4 1.35
new "$tmp/cym_ring.wav" synth 1.0 square 3720 synth 1.0 square mix 5310 gain -14 highpass 3000 fade p 0.002 1.0 0.95
mix "$out/drum_cymbal.wav" -8 "$tmp/cym_noise.wav" "$tmp/cym_ring.wav"

# Clock: tick and tock in one second, loops
new "$tmp/ctick.wav" synth 0.03 sine 2400 synth 0.03 whitenoise mix highpass 1500 fade q 0.001 0.03 0.025
new "$tmp/ctock.wav" synth 0.03 sine 1700 synth 0.03 whitenoise mix highpass 1200 fade q 0.001 0.03 0.025
new "$tmp/second.wav" trim 0 1
mix "$out/clock_tick.wav" -10 "$tmp/second.wav" "$tmp/ctick.wav" "$tmp/ctock.wav@0.5"

# Photo
new "$tmp/shut1.wav" synth 0.04 whitenoise bandpass 4000 1 fade q 0.001 0.04 0.035
new "$tmp/shut2.wav" synth 0.07 whitenoise synth 0.07 sine mix 900 bandpass 2200 1 fade q 0.001 0.07 0.06
mix "$out/camera_shutter.wav" -6 "$tmp/shut1.wav" "$tmp/shut2.wav@0.08"

# Cheers: child-like voices, a sawtooth shaped by vowel formants, the pitch rising and falling
# voice FILE PITCH LENGTH: one "yaaay".
voice() {
  local file="$1" pitch="$2" len="$3"
  local up down
  up=$(echo "$len * 0.3" | bc -l)
  down=$(echo "$len * 0.5" | bc -l)
  # bend starts with a short click: make a little more and cut it off
  new "$tmp/v_src.wav" synth "$(echo "$len + 0.06" | bc -l)" sawtooth "$pitch" gain -9 tremolo 6 12 \
    bend 0.06,300,"$up" 0.05,-450,"$down" trim 0.06
  sox "$tmp/v_src.wav" "$tmp/v_f1.wav" bandpass 950 2.5 gain 4
  sox "$tmp/v_src.wav" "$tmp/v_f2.wav" bandpass 1650 3
  sox "$tmp/v_src.wav" "$tmp/v_f3.wav" bandpass 2900 4 gain -6
  sox "$tmp/v_src.wav" "$tmp/v_y.wav" bandpass 2400 4 fade q 0.01 0.12 0.1
  sox -m "$tmp/v_f1.wav" "$tmp/v_f2.wav" "$tmp/v_f3.wav" "$tmp/v_y.wav" "$file" fade q 0.04 "$len" 0.25
}
voice "$tmp/yay1.wav" 520 0.75
mix "$out/cheer_yay.wav" -5 "$tmp/yay1.wav"
voice "$tmp/yay2.wav" 470 0.8
voice "$tmp/yay3.wav" 580 0.7
voice "$tmp/yay4.wav" 430 0.85
new "$tmp/clap.wav" synth 0.05 whitenoise bandpass 1400 1.2 fade p 0.001 0.05 0.045
mix "$out/cheer_crowd.wav" -5 "$tmp/yay1.wav" "$tmp/yay2.wav@0.05" "$tmp/yay3.wav@0.11" "$tmp/yay4.wav@0.08" \
  "$tmp/clap.wav@0.55" "$tmp/clap.wav@0.72" "$tmp/clap.wav@0.86" "$tmp/clap.wav@1.0" "$tmp/clap.wav@1.16"

# Rewards and unlocks
# horn FILE FREQ LENGTH: a soft brassy note.
horn() {
  new "$1" synth "$3" sawtooth "$2" synth "$3" sine mix "$2" lowpass 2200 fade q 0.02 "$3" "$(echo "$3 * 0.5" | bc -l)"
}
horn "$tmp/h1.wav" 523.25 0.18
horn "$tmp/h2.wav" 659.26 0.18
horn "$tmp/h3.wav" 783.99 0.18
horn "$tmp/h4.wav" 1046.50 0.9
horn "$tmp/h5.wav" 659.26 0.9
bell "$tmp/fan_bell.wav" 2093 1.0
mix "$out/reward_fanfare.wav" -7 "$tmp/h1.wav" "$tmp/h2.wav@0.16" "$tmp/h3.wav@0.32" "$tmp/h4.wav@0.5" \
  "$tmp/h5.wav@0.5" "$tmp/fan_bell.wav@0.5" "$tmp/c6.wav@0.52"
new "$tmp/rustle.wav" synth 0.35 whitenoise gain -6 highpass 2000 tremolo 30 60 fade q 0.02 0.35 0.2
new "$tmp/rise.wav" synth 0.7 sine 500:2000 synth 0.7 sine mix 1000:4000 fade q 0.05 0.7 0.3 gain -4
mix "$out/gift_open.wav" -8 "$tmp/rustle.wav" "$tmp/rise.wav@0.15" "$tmp/twinkle0.wav@0.6" "$tmp/twinkle2.wav@0.68" \
  "$tmp/twinkle1.wav@0.76" "$tmp/twinkle3.wav@0.84"
new "$tmp/clack.wav" synth 0.04 whitenoise synth 0.04 sine mix 1500 bandpass 2500 1 fade q 0.001 0.04 0.035
mix "$out/unlock.wav" -8 "$tmp/clack.wav" "$tmp/clack.wav@0.09" "$tmp/e6.wav@0.18" "$tmp/c7.wav@0.3"
new "$tmp/whoosh.wav" synth 0.5 pinknoise highpass 1500 lowpass 7000 fade h 0.18 0.5 0.3
new "$tmp/whistle.wav" synth 0.5 sine 900:2200 fade h 0.2 0.5 0.3 gain -18
mix "$out/whoosh.wav" -10 "$tmp/whoosh.wav" "$tmp/whistle.wav"
new "$tmp/bpop.wav" synth 0.08 sine 1300:420 fade q 0.002 0.08 0.06
new "$tmp/bpop2.wav" synth 0.06 pluck 1320 fade q 0.001 0.06 0.05
mix "$out/button_pop.wav" -7 "$tmp/bpop.wav" "$tmp/bpop2.wav@0.01"
new "$tmp/swish.wav" synth 0.55 pinknoise bandpass 1500 0.7 tremolo 12 20 fade q 0.2 0.55 0.3
mix "$out/curtain_swish.wav" -10 "$tmp/swish.wav"

# Garden and pond
seeds=$(scatter "$tmp/seed" 9 0.35 3 synth 0.025 pluck 2600 highpass 1500 fade q 0.001 0.025 0.02)
new "$tmp/soil.wav" synth 0.12 brownnoise lowpass 500 fade q 0.005 0.12 0.1
# shellcheck disable=SC2086
mix "$out/seed_drop.wav" -8 $seeds "$tmp/soil.wav@0.32"
new "$tmp/pour_raw.wav" synth 2.5 pinknoise synth 2.5 brownnoise mix bandpass 1100 0.8 tremolo 9 30
pourbub=$(scatter "$tmp/pbub" 10 2.3 17 synth 0.05 sine 700:1400 gain -10 fade q 0.003 0.05 0.03)
# shellcheck disable=SC2086
mix "$tmp/pour_mix.wav" -3 "$tmp/pour_raw.wav" $pourbub
sox "$tmp/pour_mix.wav" "$tmp/pour_long.wav" trim 0 2.5
seamless_loop "$tmp/pour_long.wav" "$tmp/watering.wav" 2.0 0.5
mix "$out/watering_pour.wav" -12 "$tmp/watering.wav"
new "$tmp/root.wav" synth 0.18 brownnoise lowpass 900 fade q 0.005 0.18 0.15
new "$tmp/pluckpop.wav" synth 0.07 sine 380:1200 fade q 0.003 0.07 0.05
mix "$out/veg_pluck.wav" -6 "$tmp/root.wav" "$tmp/pluckpop.wav@0.12"
new "$tmp/cast.wav" synth 0.45 whitenoise bandpass 2500 1.2 fade h 0.25 0.45 0.2
new "$tmp/plip.wav" synth 0.06 sine 1200:500 fade q 0.003 0.06 0.05
mix "$out/fishing_cast.wav" -9 "$tmp/cast.wav" "$tmp/plip.wav@0.55"
# a ratchet: 16 clicks a second, so the second loops
new "$tmp/reel_click.wav" synth 0.012 whitenoise bandpass 3500 2 fade q 0.001 0.012 0.01
clicks=()
for i in $(seq 0 15); do clicks+=("$tmp/reel_click.wav@$(echo "$i * 0.0625" | bc -l)"); done
mix "$out/fishing_reel.wav" -10 "$tmp/second.wav" "${clicks[@]}"
new "$tmp/fsplash.wav" synth 0.4 whitenoise lowpass 3000 highpass 200 fade q 0.003 0.4 0.36
new "$tmp/flop.wav" synth 0.06 sine 260:150 fade q 0.002 0.06 0.05
mix "$out/fish_splash.wav" -7 "$tmp/flop.wav" "$tmp/fsplash.wav@0.02" "$tmp/drop.wav@0.12" "$tmp/drop.wav@0.27"

# Garden creatures and toys
new "$tmp/flutter_raw.wav" synth 1.5 pinknoise bandpass 450 1 tremolo 15 95 gain -2
seamless_loop "$tmp/flutter_raw.wav" "$tmp/flutter.wav" 1.0 0.3
mix "$out/butterfly_flutter.wav" -16 "$tmp/flutter.wav"
new "$tmp/caw.wav" synth 0.28 sawtooth 640 gain -9 bend 0,-300,0.2 bandpass 1300 1.5 overdrive 6 fade q 0.02 0.28 0.15
mix "$out/crow_caw.wav" -8 "$tmp/caw.wav" "$tmp/caw.wav@0.38"
new "$tmp/chirp.wav" synth 0.07 sine 3000:4600 fade q 0.005 0.07 0.04
new "$tmp/chirp_down.wav" synth 0.09 sine 4400:2800 fade q 0.005 0.09 0.05
mix "$out/bird_chirp.wav" -10 "$tmp/chirp.wav" "$tmp/chirp.wav@0.11" "$tmp/chirp_down.wav@0.24" "$tmp/chirp.wav@0.5" \
  "$tmp/chirp.wav@0.57" "$tmp/chirp.wav@0.64"
new "$tmp/plane_raw.wav" synth 2.5 sawtooth 92 synth 2.5 sawtooth mix 138 synth 2.5 brownnoise mix lowpass 900 tremolo 24 40
seamless_loop "$tmp/plane_raw.wav" "$tmp/plane.wav" 2.0 0.5
mix "$out/plane_loop.wav" -13 "$tmp/plane.wav"
new "$tmp/beep.wav" synth 0.16 square 440 synth 0.16 square mix 554 lowpass 2500 fade q 0.01 0.16 0.04
mix "$out/jeep_horn.wav" -9 "$tmp/beep.wav" "$tmp/beep.wav@0.22"
new "$tmp/motor_raw.wav" synth 1.5 sawtooth 58 synth 1.5 brownnoise mix lowpass 600 tremolo 13 80
seamless_loop "$tmp/motor_raw.wav" "$tmp/motor.wav" 1.0 0.3
mix "$out/jeep_engine.wav" -11 "$tmp/motor.wav"
new "$tmp/boing.wav" synth 0.28 sine 260:620 tremolo 22 40 fade q 0.005 0.28 0.18
new "$tmp/paw.wav" synth 0.05 brownnoise lowpass 700 fade q 0.002 0.05 0.04
mix "$out/rabbit_hop.wav" -8 "$tmp/boing.wav" "$tmp/paw.wav@0.24"
new "$tmp/rattle.wav" synth 0.05 whitenoise synth 0.05 sine mix 700 bandpass 1400 1.5 fade q 0.001 0.05 0.04
mix "$out/door_locked.wav" -7 "$tmp/rattle.wav" "$tmp/rattle.wav@0.07" "$tmp/rattle.wav@0.15" "$tmp/knock.wav@0.16" \
  "$tmp/rattle.wav@0.3" "$tmp/rattle.wav@0.36"

# Menu music: a bouncy plucked tune in F (F, Dm, Bb, C, F, Dm, Gm, C), eighths of 0.2 s, 8 bars of 1.6 s.
# Every note ends inside its own eighth, so the 12.8 s loop has no seam.
# plucked FILE FREQ LENGTH: a marimba-like plucked note, or silence for the frequency 0.
plucked() {
  if [ "$2" = 0 ]; then
    new "$1" trim 0 "$3"
  else
    new "$1" synth "$3" pluck "$2" synth "$3" sine mix "$2" fade q 0.003 "$3" "$(echo "$3 * 0.6" | bc -l)"
  fi
}
chord_F=(523.25 698.46 880.00 1046.50)
chord_Dm=(587.33 698.46 880.00 1174.66)
chord_Bb=(587.33 698.46 932.33 1174.66)
chord_C=(523.25 659.26 783.99 1046.50)
chord_Gm=(587.33 783.99 932.33 1174.66)
bars=(F Dm Bb C F Dm Gm C)
bass_F=(87.31 130.81)
bass_Dm=(146.83 110.00)
bass_Bb=(116.54 174.61)
bass_C=(130.81 98.00)
bass_Gm=(98.00 146.83)
up=(0 1 2 3 2 1 2 1)
down=(3 2 1 2 0 1 2 3)
last=(2 1 0 1 3 x x x)
parts=()
bassparts=()
shakeparts=()
n=0
for b in "${!bars[@]}"; do
  declare -n tones="chord_${bars[$b]}" roots="bass_${bars[$b]}"
  if [ "$b" -eq 7 ]; then pattern=("${last[@]}"); elif [ $((b % 2)) -eq 0 ]; then pattern=("${up[@]}"); else pattern=("${down[@]}"); fi
  for k in "${pattern[@]}"; do
    if [ "$k" = x ]; then f=0; else f="${tones[$k]}"; fi
    plucked "$tmp/mm$n.wav" "$f" 0.2
    parts+=("$tmp/mm$n.wav")
    n=$((n + 1))
  done
  for q in 0 1 2 3; do
    plucked "$tmp/mb$b$q.wav" "${roots[$((q % 2))]}" 0.4
    bassparts+=("$tmp/mb$b$q.wav")
  done
  unset -n tones roots
done
sox "${parts[@]}" "$tmp/menu_melody.wav"
sox "${bassparts[@]}" "$tmp/menu_bass.wav" gain -3
new "$tmp/offbeat.wav" synth 0.08 whitenoise gain -8 highpass 5000 fade p 0.005 0.08 0.07 gain -14
for i in $(seq 0 31); do shakeparts+=("$tmp/offbeat.wav@$(echo "$i * 0.4 + 0.2" | bc -l)"); done
new "$tmp/bar_of_silence.wav" trim 0 12.8
mix "$tmp/menu_shake.wav" -20 "$tmp/bar_of_silence.wav" "${shakeparts[@]}"
sox -m "$tmp/menu_melody.wav" "$tmp/menu_bass.wav" "$tmp/menu_shake.wav" "${fmt[@]}" "$out/menu_music.wav" \
  trim 0 12.8 gain -n -14

# Room music: calm and slow in G (Gmaj7, Em7, Cmaj7, D), soft chords of 3 s and a sparse bell tune, 12 s.
chords=("196.00 246.94 293.66 369.99" "164.81 196.00 246.94 293.66" "130.81 164.81 196.00 246.94" "146.83 185.00 220.00 293.66")
parts=()
for c in "${!chords[@]}"; do
  voices=()
  j=0
  for f in ${chords[$c]}; do
    new "$tmp/pad$c$j.wav" synth 3.0 sine "$f" synth 3.0 sine mix "$(echo "$f * 2" | bc -l)" fade h 0.6 3.0 1.2
    voices+=("$tmp/pad$c$j.wav")
    j=$((j + 1))
  done
  sox -m "${voices[@]}" "$tmp/chord$c.wav"
  parts+=("$tmp/chord$c.wav")
done
sox "${parts[@]}" "$tmp/room_pads.wav" gain -n -6
tune=(493.88 587.33 659.26 587.33 783.99 659.26 587.33 493.88)
parts=()
for i in "${!tune[@]}"; do
  new "$tmp/rt$i.wav" synth 1.5 sine "${tune[$i]}" synth 1.5 sine mix "$(echo "${tune[$i]} * 3" | bc -l)" \
    fade l 0.01 1.5 1.4
  parts+=("$tmp/rt$i.wav")
done
sox "${parts[@]}" "$tmp/room_tune.wav" gain -n -9
sox -m "$tmp/room_pads.wav" "$tmp/room_tune.wav" "${fmt[@]}" "$out/room_music.wav" trim 0 12 gain -n -16

# Loading jingle: a quick rising pluck and a bell
arp=(523.25 659.26 783.99 1046.50 1318.51)
args=()
for i in "${!arp[@]}"; do
  plucked "$tmp/ja$i.wav" "${arp[$i]}" 0.3
  args+=("$tmp/ja$i.wav@$(echo "$i * 0.09" | bc -l)")
done
mix "$out/loading_jingle.wav" -9 "${args[@]}" "$tmp/c7.wav@0.45" "$tmp/g6.wav@0.45"

echo "Wrote $(ls "$out"/*.wav | wc -l) sounds to $out"
