#!/bin/sh
# A packager's configuration, configured only (building it would take minutes):
# BUILD_TESTING=OFF and Debian's games layout. The game must look for its assets
# along those dirs, the desktop files must go where desktops look, and nothing
# of the tests may be configured. The install test plays an installed tree.
#   games_layout.sh SOURCE_DIR
set -e
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$source" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
fail() {
  echo "$1" >&2
  exit 1
}
grep -q 'ROADCREW_ASSETS_FROM_BIN=\\\\\\"../share/games/roadcrew\\\\\\"' "$work/compile_commands.json" ||
  fail "games/roadcrew does not look for its assets in ../share/games/roadcrew"
installs=$(cat "$work"/*/cmake_install.cmake)
for destination in games share/games/roadcrew share/applications share/metainfo \
    share/icons/hicolor/48x48/apps share/icons/hicolor/scalable/apps; do
  echo "$installs" | grep -q "DESTINATION \"\${CMAKE_INSTALL_PREFIX}/$destination\"" ||
    fail "nothing is installed in $destination"
done
if echo "$installs" | grep -q 'share/games/\(applications\|metainfo\|icons\)'; then
  fail "desktop files are installed under the data dir, where desktops do not look"
fi
if grep -q -e '^GTest_DIR' -e '^benchmark_DIR' "$work/CMakeCache.txt"; then
  fail "BUILD_TESTING=OFF still looks for GTest or Google Benchmark"
fi
targets=$(ninja -C "$work" -t targets all)
for target in engine_core_tests level_bench make_sprites make_sounds; do
  if echo "$targets" | grep -q "^$target:"; then
    fail "BUILD_TESTING=OFF still builds $target"
  fi
done
echo "$targets" | grep -q '^app/roadcrew:' || fail "the game itself is not built"
echo "games layout: assets from ../share/games/roadcrew, desktop files under share/, no tests"
