#!/bin/sh
# The checked-in assets must be what their generators write: the scenes, prefabs and
# clips of the two scene descriptions, the sprites and icons, the textures, the sounds. Each runs
# over a copy of the tree (the scene generators may read data beside what they
# write), and any file that differs, or that only one side has, is named.
#   generated_assets.sh SOURCE_DIR MAKE_SPRITES MAKE_SOUNDS MAKE_TEXTURES
set -e
source=$1
make_sprites=$2
make_sounds=$3
make_textures=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -R "$source/assets" "$work/assets"
cp -R "$source/packaging/icons" "$work/icons"
# The sprites, icons, textures and sounds folders hold nothing else: a file left over there is stale.
rm -rf "$work/assets/sprites" "$work/icons" "$work/assets/audio" "$work/assets/textures"
mkdir -p "$work/assets/sprites" "$work/icons" "$work/assets/audio" "$work/assets/textures"

run() {
  "$@" >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; echo "failed: $*" >&2; exit 1; }
}
run python3 "$source/tools/make_level_scene.py" "$work/assets"
run python3 "$source/tools/make_front_end_scenes.py" "$work/assets"
run "$make_sprites" "$work/assets/sprites" "$work/icons" "$work/assets/textures"
run "$make_textures" "$work/assets/textures"
run "$make_sounds" "$work/assets/audio"

status=0
compare() { # what the generators wrote, what is checked in, how to regenerate it
  if ! diff -rq "$1" "$2" >"$work/diff.txt"; then
    sed -e "s|$work/assets|generated assets|g" -e "s|$work/icons|generated icons|g" \
        -e "s|$source/||g" "$work/diff.txt" >&2
    echo "the checked-in files above are not what the generators write: run $3 and commit the result" >&2
    status=1
  fi
}
compare "$work/assets" "$source/assets" "make level-scene, make sprites, make textures and make sounds"
compare "$work/icons" "$source/packaging/icons" "make sprites"
[ $status -eq 0 ] && echo "assets and icons are what their generators write"
exit $status
