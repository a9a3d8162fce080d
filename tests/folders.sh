#!/bin/sh
# The game's files where the desktop expects them, played in an offscreen
# window with the XDG folders in a temporary folder:
#   folders.sh ROADCREW
# An earlier version's key map and window state move out of the data folder
# once and are never overwritten; progress goes to the data folder; a relative
# XDG path is ignored; --data-dir keeps every file in one folder.
set -e
roadcrew=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cwd"
cd "$work/cwd" # where a relative path would land
export HOME="$work/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
fail() {
  echo "$*" >&2
  find "$work" -type f | sort >&2
  exit 1
}
play() {
  printf 'set-pref Level 3\nwait 0.5\nquit\n' >"$work/script"
  "$roadcrew" --seed 7 --script "$work/script" "$@" >"$work/out" 2>&1 || { cat "$work/out"; fail "the game failed"; }
}

# An earlier version kept everything in the data folder.
mkdir -p "$work/data/roadcrew"
echo '{"changes_only": true, "tilt_left": "z"}' >"$work/data/roadcrew/keys.json"
echo '{"width": 800, "height": 600, "fullscreen": false, "max_fps": 30}' >"$work/data/roadcrew/window.json"
play
grep -q '"tilt_left": "z"' "$work/config/roadcrew/keys.json" || fail "the key map did not move to the config folder"
grep -q '"max_fps": 30' "$work/state/roadcrew/window.json" || fail "the window state did not move to the state folder"
[ ! -e "$work/data/roadcrew/keys.json" ] && [ ! -e "$work/data/roadcrew/window.json" ] || fail "moved files stayed"
grep -q '"Level"' "$work/data/roadcrew/preferences.json" || fail "progress is not in the data folder"
[ -e "$work/data/roadcrew/roadcrew.lock" ] || fail "the lock is not with the data"
ls "$work/data/roadcrew/screenshots/"*.png >/dev/null 2>&1 || fail "no screenshots in the data folder"

# An old file turning up again is left alone beside the one in use.
echo '{"changes_only": true, "tilt_left": "x"}' >"$work/data/roadcrew/keys.json"
play
grep -q '"tilt_left": "z"' "$work/config/roadcrew/keys.json" || fail "the key map in use was overwritten"
grep -q '"tilt_left": "x"' "$work/data/roadcrew/keys.json" || fail "the old key map was lost"
grep -q 'keys.json: left where an earlier version kept it' "$work/out" || fail "no warning of the file left"

# A relative XDG path is no base folder: the default under HOME.
XDG_CONFIG_HOME=config XDG_STATE_HOME=state XDG_DATA_HOME=data play
[ -e "$HOME/.local/share/roadcrew/preferences.json" ] || fail "a relative XDG_DATA_HOME was used"
[ -e "$HOME/.local/state/roadcrew/window.json" ] || fail "a relative XDG_STATE_HOME was used"
[ -z "$(ls -A "$work/cwd")" ] || fail "a relative XDG path was used"

# --data-dir: every file in the one folder, and nothing anywhere else.
rm -rf "$work/config" "$work/state" "$work/data" "$HOME"
mkdir -p "$work/one"
echo '{"changes_only": true, "tilt_left": "z"}' >"$work/one/keys.json"
play --data-dir "$work/one"
[ -e "$work/one/keys.json" ] && [ -e "$work/one/window.json" ] && [ -e "$work/one/preferences.json" ] ||
  fail "--data-dir did not keep every file"
[ ! -e "$work/config" ] && [ ! -e "$work/state" ] && [ ! -e "$work/data" ] && [ ! -e "$HOME" ] ||
  fail "--data-dir wrote elsewhere"
echo "files where the desktop expects them"
