#!/bin/sh
# Installs the game from a build tree into a temporary prefix, checks what a
# desktop needs, and plays the installed copy headless from another folder:
#   install.sh BUILD_DIR
set -e
build=$1
prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/roadcrew share/roadcrew/scenes/build.json share/applications/roadcrew.desktop \
    share/metainfo/org.roadcrew.Roadcrew.metainfo.xml share/icons/hicolor/64x64/apps/roadcrew.png \
    share/icons/hicolor/128x128/apps/roadcrew.png share/icons/hicolor/256x256/apps/roadcrew.png; do
  if [ ! -e "$prefix/$file" ]; then
    echo "not installed: $file" >&2
    exit 1
  fi
done
desktop-file-validate "$prefix/share/applications/roadcrew.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.roadcrew.Roadcrew.metainfo.xml"
cd "$elsewhere"
"$prefix/bin/roadcrew" --version | grep -q '^roadcrew [0-9]'
"$prefix/bin/roadcrew" --headless --level 0 --quit-after 2 --log-level debug --data-dir "$elsewhere/data" >out.txt
grep -q 'Game Manager 0' out.txt
# It read the installed assets, not the source tree's: with its level scene gone it cannot play.
rm "$prefix/share/roadcrew/scenes/level.json"
"$prefix/bin/roadcrew" --headless --level 0 --quit-after 2 --log-level debug --data-dir "$elsewhere/data" >out.txt 2>&1 || true
if grep -q 'Game Manager 0' out.txt; then
  echo "the installed game played without its own level scene" >&2
  exit 1
fi
echo "installed and played from $prefix"
