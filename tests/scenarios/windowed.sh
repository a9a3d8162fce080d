#!/bin/sh
# Plays a scenario script in a real window, on a private X server, and fails
# on any LeakSanitizer report at exit as well as on the script's own failure:
#   windowed.sh ROADCREW SCRIPT [OPTIONS...]
# Exits 77 (skipped) when no X server can be started here.
roadcrew=$1 script=$2
shift 2
. "$(dirname "$0")/../support/xvfb.sh"
SDL_AUDIODRIVER=dummy "$roadcrew" --windowed --resolution 1280x720 \
  --seed 7 --data-dir "$work/data" --script "$script" "$@" >"$work/out" 2>&1
status=$?
cat "$work/out"
# The game falls back to drawing offscreen when it cannot open the window,
# which would miss the point of the run.
if grep -q "drawing offscreen" "$work/out"; then
  echo "failed: no window on the X server"
  exit 1
fi
if grep -q LeakSanitizer "$work/out"; then
  echo "failed: LeakSanitizer reported a leak"
  exit 1
fi
if [ $status -ne 0 ]; then
  echo "failed: exit status $status"
  exit 1
fi
