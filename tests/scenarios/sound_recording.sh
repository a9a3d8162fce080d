#!/bin/sh
# Plays the level in a real window with SDL's disk audio driver, so the mix the
# sound device would play lands in a file, and measures it with sox: it never
# reaches full scale, it is heard while the truck drives (music, engine,
# ambience), and after the end's jingle it is silent, as the level's end wants.
#   sound_recording.sh ROADCREW SCRIPT
# Exits 77 (skipped) without an X server or sox.
roadcrew=$1 script=$2
. "$(dirname "$0")/../support/xvfb.sh"
if ! command -v sox >/dev/null 2>&1; then
  echo "skipped: no sox"
  exit 77
fi
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" "$roadcrew" --windowed --resolution 640x360 \
  --seed 7 --level 0 --data-dir "$work/data" --script "$script" >"$work/out" 2>&1 || {
  cat "$work/out"
  echo "failed: the script"
  exit 1
}
raw="-t raw -r 44100 -e signed -b 16 -c 2 $work/mix.raw"
# stats SECONDS... : the peak and the RMS, in dB of full scale, of the stretch given to trim.
stats() { sox $raw -n trim "$@" stats 2>&1 | awk '/Pk lev dB/ {pk = $4} /RMS lev dB/ {rms = $4} END {print pk, rms}'; }
length=$(soxi -D $raw 2>/dev/null || sox $raw -n stat 2>&1 | awk '/Length/ {print $3}')
set -- $(stats 0)
peak=$1
set -- $(stats 1 1.5)
playing=$2
set -- $(stats "$(echo "$length - 0.7" | bc -l)" 0.6)
after=$2
echo "peak $peak dB, driving $playing dB RMS, after the end $after dB RMS ($length s recorded)"
awk -v peak="$peak" -v playing="$playing" -v after="$after" 'BEGIN {
  if (peak == "" || peak >= -0.5) { print "failed: the mix reaches full scale"; exit 1 }
  if (playing < -35) { print "failed: the level is not heard while the truck drives"; exit 1 }
  if (after != "-inf" && after > -70) { print "failed: sound goes on after the level ended"; exit 1 }
}'
