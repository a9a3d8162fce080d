#!/bin/sh
# Plays a scenario script in a real window, on a private X server, and fails
# on any LeakSanitizer report at exit as well as on the script's own failure:
#   windowed.sh ROADCREW SCRIPT [OPTIONS...]
# Exits 77 (skipped) when no X server can be started here.
roadcrew=$1 script=$2
shift 2
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: no Xvfb"
  exit 77
fi
work=$(mktemp -d)
# -displayfd picks a free display number itself, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  if ! kill -0 $xvfb 2>/dev/null || [ $tries -gt 100 ]; then
    cat "$work/xvfb.log"
    echo "skipped: Xvfb did not start"
    exit 77
  fi
  sleep 0.1
done
DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy "$roadcrew" --windowed --resolution 1280x720 \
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
