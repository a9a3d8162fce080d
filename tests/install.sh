#!/bin/sh
# Installs the game from a build tree as a package build does (into a DESTDIR),
# moves the installed tree somewhere else, and plays the moved copy headless from
# another folder: it must find its own assets, never the source tree's.
#   install.sh BUILD_DIR BINDIR DATADIR DATAROOTDIR VERSION   (the build's install dirs, its version)
set -e
build=$1 bindir=$2 datadir=$3 share=$4 version=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
"$(dirname "$0")/validate.sh" tree "$work/root" >/dev/null
mv "$work/root/usr" "$work/moved"
prefix=$work/moved
for file in "$bindir/roadcrew" "$datadir/roadcrew/scenes/build.json" "$datadir/roadcrew/sprites/window_icon.png" \
    "$share/applications/roadcrew.desktop" "$share/metainfo/org.roadcrew.roadcrew.metainfo.xml" \
    "$share/icons/hicolor/48x48/apps/roadcrew.png" "$share/icons/hicolor/64x64/apps/roadcrew.png" \
    "$share/icons/hicolor/128x128/apps/roadcrew.png" "$share/icons/hicolor/256x256/apps/roadcrew.png" \
    "$share/icons/hicolor/scalable/apps/roadcrew.svg"; do
  if [ ! -e "$prefix/$file" ]; then
    echo "not installed: $file" >&2
    exit 1
  fi
done
# What points a build-tree binary at the source tree stays in the build tree.
if [ -n "$(find "$prefix" -name roadcrew-assets.txt)" ]; then
  echo "the build tree's pointer to the source assets was installed" >&2
  exit 1
fi
mkdir "$work/elsewhere"
cd "$work/elsewhere"
# One version, the build's, in what the game and the metainfo say.
shown=$("$prefix/$bindir/roadcrew" --version)
if [ "$shown" != "roadcrew $version" ]; then
  echo "--version says \"$shown\", the build is at $version" >&2
  exit 1
fi
if ! grep -q "<release version=\"$version\"" "$prefix/$share/metainfo/org.roadcrew.roadcrew.metainfo.xml"; then
  echo "the metainfo has no release $version" >&2
  exit 1
fi
"$prefix/$bindir/roadcrew" --check-scenes >out.txt 2>&1
"$prefix/$bindir/roadcrew" --headless --level 0 --quit-after 2 --log-level debug --data-dir "$work/data" >out.txt
grep -q 'Game Manager 0' out.txt
# It read the installed assets, not the source tree's: with its level scene gone it cannot play.
rm "$prefix/$datadir/roadcrew/scenes/level.json"
"$prefix/$bindir/roadcrew" --headless --level 0 --quit-after 2 --log-level debug --data-dir "$work/data" >out.txt 2>&1 || true
if grep -q 'Game Manager 0' out.txt; then
  echo "the installed game played without its own level scene" >&2
  exit 1
fi
echo "installed, moved and played from $prefix"
