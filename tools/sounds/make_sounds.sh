#!/usr/bin/env bash
# Regenerates every sound in assets/sounds/ from scratch with SoX.
# Deterministic: all tones use fixed parameters and every sox call runs with -R
# (fixed random seed), so the noise based sounds come out the same on each run.
#
#   usage: tools/sounds/make_sounds.sh          (needs sox with ogg/vorbis support)
#
# Every file ends up 44.1 kHz OGG Vorbis, peak-normalised to -3 dBFS, with
# short fades at both ends. The music loop is rendered with a tail that is
# folded back onto its start, so it repeats seamlessly.
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
OUT="$HERE/../../assets/sounds"
mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

RATE=44100
SOX=(sox -R -V1)
# float intermediates keep headroom while mixing
F32=(-b 32 -e floating-point)

calc() { awk "BEGIN { printf \"%.4f\", $* }"; }
hz()   { calc "440 * 2 ^ (($1 - 69) / 12)"; }     # MIDI note number -> Hz

# ---------------------------------------------------------------- voices
# Each voice prints a "|sox ..." pipe that sox -m can read as an input.
# pluck MIDI START VOL [DECAY]: soft harp / music-box tone (3 harmonics,
# exponential decay over DECAY seconds).
pluck() {
  local f d; f=$(hz "$1"); d=${4:-3}
  echo "|sox -R -r $RATE -c 3 -n -p synth $d sine $f sine $(calc "$f*2") sine $(calc "$f*3") \
remix 1v0.7,2v0.2,3v0.06 fade h 0.006 fade l 0 $d $d vol $3 pad $2"
}
# bell MIDI START VOL [DECAY]: chime with slightly inharmonic partials.
bell() {
  local f d; f=$(hz "$1"); d=${4:-3}
  echo "|sox -R -r $RATE -c 3 -n -p synth $d sine $f sine $(calc "$f*2.76") sine $(calc "$f*5.4") \
remix 1v0.7,2v0.18,3v0.05 fade h 0.003 fade l 0 $d $d vol $3 pad $2"
}
# pad START LEN VOL MIDI...: warm sustained chord of detuned triangles.
pad() {
  local start=$1 len=$2 vol=$3; shift 3
  local tones="" n=0 m f
  for m in "$@"; do
    f=$(hz "$m")
    tones+=" triangle $f triangle $(calc "$f*1.0035")"
    n=$((n + 2))
  done
  echo "|sox -R -r $RATE -c $n -n -p synth $len$tones remix - lowpass 900 \
fade h 2.5 $len 2.5 vol $vol pad $start"
}

# mix OUT INPUT...: sums inputs (each at full volume) into a float wav.
mix() {
  local out=$1; shift
  local args=() i
  for i in "$@"; do args+=(-v 1 "$i"); done
  [ $# -gt 1 ] && args=(-m "${args[@]}")
  "${SOX[@]}" "${args[@]}" "${F32[@]}" "$out"
}

# finish IN NAME LEN: trim, fade the tail, normalise to -3 dBFS, encode.
finish() {
  "${SOX[@]}" "$1" -C 4 "$OUT/$2" trim 0 "$3" fade t 0.002 "$3" "${4:-0.03}" gain -n -3
}

# =============================================================== music loop
# A minor, 60 bpm: Am - F - C - E, two bars (8 s) each, 32 s in total.
# Arpeggiated plucks + soft pads + a few bell notes, then reverb.
LOOP=32
chords=(
  "45 57 64 69 72 76"   # Am : A2 | A3 E4 A4 C5 E5
  "41 53 60 65 69 72"   # F  : F2 | F3 C4 F4 A4 C5
  "48 55 60 64 67 72"   # C  : C3 | G3 C4 E4 G4 C5
  "40 52 59 64 68 71"   # E  : E2 | E3 B3 E4 G#4 B4
)
bells=("76 72" "77 72" "79 76" "80 76")   # one bell pair per chord
pattern1=(0 1 2 3 4 3 2 1)
pattern2=(0 2 1 3 2 4 3 -1)               # -1 = rest
arp_tracks=() pad_tracks=()
for k in 0 1 2 3; do
  read -r -a c <<< "${chords[$k]}"
  bass=${c[0]}; arp=("${c[@]:1}")
  t0=$((k * 8))
  notes=()
  for bar in 0 1; do
    if [ $bar -eq 0 ]; then pat=("${pattern1[@]}"); else pat=("${pattern2[@]}"); fi
    for s in 0 1 2 3 4 5 6 7; do
      p=${pat[$s]}
      [ "$p" -lt 0 ] && continue
      v=0.5; [ "$s" -eq 0 ] && v=0.65
      notes+=("$(pluck "${arp[$p]}" "$(calc "$bar*4 + $s*0.5")" $v 2.6)")
    done
    notes+=("$(pluck $((bass + 12)) "$(calc "$bar*4")" 0.45 4)")
  done
  read -r -a bp <<< "${bells[$k]}"
  notes+=("$(bell "${bp[0]}" 1.0 0.22 4)" "$(bell "${bp[1]}" 5.0 0.18 4)")
  mix "$TMP/arp$k.wav" "${notes[@]}"
  pad_in=("$(pad 0 10.5 0.7 "$bass" $((bass + 12)) "${arp[1]}" "${arp[2]}" "${arp[3]}")")
  mix "$TMP/pad$k.wav" "${pad_in[@]}"
  arp_tracks+=("|sox $TMP/arp$k.wav -p pad $t0")
  pad_tracks+=("|sox $TMP/pad$k.wav -p pad $t0")
done
mix "$TMP/arp.wav" "${arp_tracks[@]}"
mix "$TMP/pads.wav" "${pad_tracks[@]}"
# gentle stereo placement: plucks a little left, pads a little right
"${SOX[@]}" -m -v 1.0 "|sox $TMP/arp.wav -p remix 1v1 1v0.72" \
               -v 0.55 "|sox $TMP/pads.wav -p remix 1v0.72 1v1" \
               "${F32[@]}" "$TMP/dry.wav" gain -n -8
"${SOX[@]}" "$TMP/dry.wav" "${F32[@]}" "$TMP/wet.wav" pad 0 6 reverb 60 45 90 100 20 -2 gain -n -8
# fold everything after 32 s back onto the start -> sample-exact seamless loop
"${SOX[@]}" "$TMP/wet.wav" "${F32[@]}" "$TMP/head.wav" trim 0 $LOOP
"${SOX[@]}" "$TMP/wet.wav" "${F32[@]}" "$TMP/tail.wav" trim $LOOP
mix "$TMP/loop.wav" "$TMP/head.wav" "$TMP/tail.wav"
"${SOX[@]}" "$TMP/loop.wav" -C 3 "$OUT/music_loop.ogg" gain -n -3

# ================================================================ get_item
# bright rising two-note chime: C6 then G6
mix "$TMP/get.wav" "$(bell 84 0 0.8 1.2)" "$(bell 91 0.085 0.9 1.2)" \
    "$(pluck 96 0.085 0.18 0.6)"
"${SOX[@]}" "$TMP/get.wav" "${F32[@]}" "$TMP/get2.wav" pad 0 0.2 reverb 25 50 25
finish "$TMP/get2.wav" get_item.ogg 0.35 0.06

# =============================================================== door_open
# low creak (stick-slip pulses through a wooden resonance) + air whoosh +
# a soft thud as the door settles
mix "$TMP/door.wav" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.62 square 34/58 gain -6 bandpass 620 1.4q tremolo 7 55 \
fade h 0.1 0.62 0.3 vol 0.9" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.62 sawtooth 68/116 gain -6 bandpass 1250 3q tremolo 11 40 \
fade h 0.12 0.62 0.3 vol 0.35" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.8 brownnoise gain -6 lowpass 420 fade h 0.3 0.8 0.45 vol 0.7" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.28 sine 72/42 fade h 0.003 fade l 0 0.28 0.28 vol 0.9 pad 0.6" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.12 brownnoise gain -6 lowpass 240 fade h 0.002 fade l 0 0.12 0.12 vol 0.8 pad 0.6"
"${SOX[@]}" "$TMP/door.wav" "${F32[@]}" "$TMP/door2.wav" reverb 20 60 30
finish "$TMP/door2.wav" door_open.ogg 0.9 0.06

# ============================================================ button_press
# crisp mechanical dial tick: filtered noise snap + short metallic ping + body
mix "$TMP/tick.wav" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.06 whitenoise gain -6 highpass 2400 fade h 0.0005 fade l 0 0.035 0.035 vol 0.8 pad 0 0.025" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.06 sine 3300 fade h 0.0005 fade l 0 0.05 0.05 vol 0.35" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.06 sine 760 fade h 0.001 fade l 0 0.06 0.06 vol 0.5"
finish "$TMP/tick.wav" button_press.ogg 0.06 0.01

# ============================================================== open_stuff
# wooden slide (rough band-passed noise), a little stop knock, then a soft ding
mix "$TMP/open.wav" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.32 pinknoise gain -6 bandpass 850 1.1q tremolo 23 45 \
fade h 0.06 0.32 0.1 vol 0.9" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.32 brownnoise gain -6 bandpass 260 1q fade h 0.06 0.32 0.12 vol 0.7" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.06 sine 190/130 fade h 0.001 fade l 0 0.06 0.06 vol 0.7 pad 0.29" \
  "$(bell 88 0.27 0.55 1.4)" "$(pluck 95 0.27 0.12 0.8)"
"${SOX[@]}" "$TMP/open.wav" "${F32[@]}" "$TMP/open2.wav" pad 0 0.3 reverb 30 50 30
finish "$TMP/open2.wav" open_stuff.ogg 0.6 0.1

# =============================================================== level_end
# cheerful arpeggio C5-E5-G5-C6 over a warm C major chord, with a sparkle
brass() {  # brass MIDI START VOL LEN : bright brassy tone that rings out
  local f; f=$(hz "$1")
  echo "|sox -R -r $RATE -c 3 -n -p synth $4 sawtooth $f sine $f sine $(calc "$f*2") \
remix 1v0.22,2v0.6,3v0.15 lowpass 2800 fade q 0.012 $4 $(calc "$4*0.8") vol $3 pad $2"
}
mix "$TMP/end.wav" \
  "$(brass 72 0.00 0.55 0.5)" "$(brass 76 0.12 0.55 0.5)" "$(brass 79 0.24 0.55 0.5)" \
  "$(brass 84 0.36 0.7 1.2)" \
  "$(pluck 72 0.00 0.35 2)" "$(pluck 76 0.12 0.35 2)" "$(pluck 79 0.24 0.35 2)" "$(pluck 84 0.36 0.45 2.4)" \
  "|sox -R -r $RATE -c 6 -n -p synth 1.24 triangle $(hz 60) triangle $(hz 64) triangle $(hz 67) \
triangle $(calc "$(hz 60)*1.004") triangle $(calc "$(hz 64)*1.004") triangle $(calc "$(hz 67)*1.004") \
remix - lowpass 1500 fade q 0.05 1.24 0.9 vol 0.5 pad 0.36" \
  "$(bell 96 0.36 0.25 1.2)" "$(bell 103 0.5 0.12 1.0)"
"${SOX[@]}" "$TMP/end.wav" "${F32[@]}" "$TMP/end2.wav" pad 0 0.5 reverb 35 50 50
finish "$TMP/end2.wav" level_end.ogg 1.6 0.3

# ============================================================= menu_button
# soft short wooden "tock"
mix "$TMP/tock.wav" \
  "|sox -R -r $RATE -c 2 -n -p synth 0.25 sine 640/560 sine 1290/1130 remix 1v0.8,2v0.25 \
fade h 0.002 fade l 0 0.25 0.25 vol 0.9" \
  "|sox -R -r $RATE -c 1 -n -p synth 0.01 whitenoise gain -6 lowpass 3000 fade h 0.0005 fade l 0 0.01 0.01 vol 0.2"
finish "$TMP/tock.wav" menu_button.ogg 0.12 0.04

# ========================================================== level5_opening
# mysterious rising, shimmering swell that resolves into a chime
mix "$TMP/swell.wav" \
  "|sox -R -r $RATE -c 4 -n -p synth 1.55 sine 220/440 sine 330/660 sine 443/886 sine 662/1324 \
remix - tremolo 9 45 fade q 1.3 1.55 0.25 vol 0.8" \
  "|sox -R -r $RATE -c 2 -n -p synth 1.55 triangle 110/220 triangle 111/222 remix - lowpass 700 \
fade q 1.3 1.55 0.25 vol 0.5" \
  "|sox -R -r $RATE -c 1 -n -p synth 1.55 pinknoise gain -6 highpass 6000 tremolo 13 60 fade q 1.4 1.55 0.15 vol 0.25" \
  "$(bell 88 1.4 0.85 2.5)" "$(bell 95 1.43 0.4 2.2)" "$(pluck 76 1.4 0.4 2.5)"
"${SOX[@]}" "$TMP/swell.wav" "${F32[@]}" "$TMP/swell2.wav" pad 0 0.6 reverb 55 50 70
finish "$TMP/swell2.wav" level5_opening.ogg 2.1 0.45

ls -l "$OUT"
