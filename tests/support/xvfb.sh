# Sourced by the window tests: starts a private X server, sets DISPLAY to it and
# stops it at exit; exits 77 (skipped) when none can be started here. Leaves its
# files in $work, a fresh folder also removed at exit.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: no Xvfb"
  exit 77
fi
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
DISPLAY=:$(cat "$work/display")
export DISPLAY
