#!/bin/sh
# A driver without OpenGL 3.3 (Mesa told to offer 3.0) is named with what it
# offers, and the game exits 1; the same driver offering 3.3 plays:
#   gl_version.sh ROADCREW
roadcrew=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GL_VERSION_OVERRIDE=$1 "$roadcrew" --level 0 \
    --quit-after 0.2 --data-dir "$work/data" >"$work/out" 2>&1
}
run 3.0
status=$?
cat "$work/out"
if [ $status -ne 1 ]; then
  echo "failed: exit status $status with OpenGL 3.0, not 1"
  exit 1
fi
if ! grep -q "needs OpenGL 3.3.*offers OpenGL 3\.0.*(" "$work/out"; then
  echo "failed: the message names neither what is needed nor what the driver offers"
  exit 1
fi
if ! run 3.3; then
  cat "$work/out"
  echo "failed: OpenGL 3.3 was turned away"
  exit 1
fi
