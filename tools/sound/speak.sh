#!/bin/sh
# Speaks one voice line with espeak-ng, trims the silence around it, evens out its loudness
# and encodes it as mono MP3.
# Usage: speak.sh <espeak-ng> <sox> <lame> <voice> <pitch 0-99> <words per minute> <text> <work.wav> <out.mp3>
set -eu
if [ "$#" -ne 9 ]; then
    echo "usage: speak.sh espeak sox lame voice pitch speed text work.wav out.mp3" >&2
    exit 2
fi
espeak=$1 sox=$2 lame=$3 voice=$4 pitch=$5 speed=$6 text=$7 wav=$8 out=$9
raw="$wav.raw.wav"
shaped="$wav.shaped.wav"
"$espeak" -v "$voice" -p "$pitch" -s "$speed" -w "$raw" "$text"
# -R keeps sox repeatable (its dither is seeded). The gentle compander lifts quiet syllables.
"$sox" -R "$raw" "$shaped" silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse \
    highpass 70 compand 0.01,0.15 -60,-60,-30,-18,0,-6 -3 -90 0.02 pad 0.02 0.06 norm -1
# Then every line is brought to the same average loudness, -16 dB RMS, with sox's limiter
# catching the peaks of lines that need lifting, so that no line stands out from the others.
rms=$("$sox" "$shaped" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')
gain=$(awk -v r="$rms" 'BEGIN { printf "%.2f", -16.0 - r }')
"$sox" -R "$shaped" "$wav" gain -l "$gain"
"$lame" --quiet --noreplaygain -m m -V 4 "$wav" "$out"
rm -f "$raw" "$shaped"
