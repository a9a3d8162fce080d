#!/bin/sh
# The autoplay driver playing the game headless from an empty profile, as a
# player would from the first screen; roadcrew itself fails a run in which a
# level is not completed in its allowed time.
#   autoplay.sh ROADCREW through       all ten levels, stopped after the fourth and started again
#   autoplay.sh ROADCREW determinism   the same seed twice: the same report and the same end state
#   autoplay.sh ROADCREW unlock        level 2 first, opened with the video level selection offers
#   autoplay.sh ROADCREW OPTION VALUE  one level with --steering or --mistake VALUE
#   autoplay.sh ROADCREW input INPUT [OPTION VALUE ...]  all ten levels with the keys or the pad alone
#   autoplay.sh ROADCREW fresh         no display and no --data-dir: a folder of its own, the
#                                      player's folders untouched, only the pictures kept
#   autoplay.sh ROADCREW given         no display, --data-dir: progress and pictures there
set -e
roadcrew=$1 mode=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stored_level() {
  sed -n 's/^ *"Level": \([0-9]*\).*/\1/p' "$1/preferences.json"
}
expect_level() {
  if [ "$(stored_level "$1")" != "$2" ]; then
    echo "stored Level is $(stored_level "$1"), expected $2" >&2
    exit 1
  fi
}
# Its table, without the game's own lines; its status kept.
play() {
  status=0
  "$roadcrew" --headless --autoplay --seed 7 "$@" >"$work/out" || status=$?
  grep -v '^\[' "$work/out"
  return $status
}

# The player's folders, HOME and XDG's, with a profile in them; a run with no display.
player() {
  home=$work/home
  mkdir -p "$home/data/roadcrew" "$home/config/roadcrew" "$home/state/roadcrew"
  printf '{\n  "Level": 3\n}\n' >"$home/data/roadcrew/preferences.json"
  echo '{}' >"$home/config/roadcrew/keys.json"
  echo '{}' >"$home/state/roadcrew/window.json"
}
snapshot() {
  (cd "$home" && find . -path ./cache -prune -o -print | sort && find . -path ./cache -prune -o -type f -print |
    sort | xargs md5sum)
}
undisplayed() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" SDL_AUDIODRIVER=dummy \
    "$roadcrew" --autoplay --seed 7 --levels 1 --resolution 640x360 "$@" >"$work/out" 2>"$work/err"
}
fail() {
  cat "$work/err" >&2
  echo "$1" >&2
  exit 1
}

case $mode in
fresh)
  player
  snapshot >"$work/before"
  undisplayed || fail "the run failed"
  folder=$(sed -n '1s/^roadcrew: autoplay plays in a fresh folder of its own, \(.*\) (no player.*/\1/p' "$work/err")
  case $folder in
  "$home/cache/roadcrew/autoplay-"*) ;;
  *) fail "the first line names no fresh folder under XDG_CACHE_HOME" ;;
  esac
  tail -n 1 "$work/err" | grep -qF "are in $folder/screenshots" || fail "the last line does not say where the pictures are"
  [ "$(ls "$folder")" = screenshots ] || fail "left in $folder: $(ls "$folder" | tr '\n' ' ')"
  ls "$folder/screenshots" | grep -q -- '-Level\.png$' || fail "no picture of the level"
  [ "$(ls "$folder/screenshots" | wc -l)" -ge 6 ] || fail "too few pictures"
  snapshot | cmp -s - "$work/before" || fail "the player's folders changed"
  # Headless there are no pictures: its folder goes as well.
  undisplayed --headless || fail "the headless run failed"
  [ "$(ls "$home/cache/roadcrew" | wc -l)" -eq 1 ] || fail "the headless run left its folder"
  snapshot | cmp -s - "$work/before" || fail "the player's folders changed"
  echo "played in $folder; the player's folders untouched"
  ;;
given)
  player
  snapshot >"$work/before"
  undisplayed --data-dir "$work/data" || fail "the run failed"
  expect_level "$work/data" 1
  ls "$work/data/screenshots" | grep -q -- '-Level\.png$' || fail "no picture of the level"
  ls "$work/data/screenshots" | grep -q -- '-Level-work\.png$' || fail "no picture of the level's work"
  tail -n 1 "$work/err" | grep -qF "are in $work/data/screenshots" || fail "the last line does not say where the pictures are"
  [ ! -e "$home/cache/roadcrew" ] || fail "a folder was made in the cache"
  snapshot | cmp -s - "$work/before" || fail "the player's folders changed"
  echo "played in $work/data"
  ;;
through)
  play --data-dir "$work/data" --levels 1-4 --report "$work/first.json"
  expect_level "$work/data" 4
  # A new process goes on from the stored progress.
  play --data-dir "$work/data" --levels 5-10 --report "$work/rest.json"
  expect_level "$work/data" 9
  grep -c '"result": "complete"' "$work/first.json" "$work/rest.json"
  ;;
determinism)
  for run in a b; do
    play --data-dir "$work/$run" --report "$work/$run.json" --dump-state "$work/$run.state" >/dev/null
  done
  cmp "$work/a.json" "$work/b.json"
  cmp "$work/a.state" "$work/b.state"
  echo "two runs alike"
  ;;
unlock)
  play --data-dir "$work/data" --levels 2
  expect_level "$work/data" 2
  ;;
--steering | --mistake)
  play --data-dir "$work/data" --levels 1 "$mode" "$3"
  ;;
input)
  shift 2
  play --data-dir "$work/data" --input "$@"
  expect_level "$work/data" 9
  ;;
*)
  echo "autoplay.sh: unknown mode $mode" >&2
  exit 2
  ;;
esac
