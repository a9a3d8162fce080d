#!/bin/sh
# The autoplay driver playing the game headless from an empty profile, as a
# player would from the first screen; roadcrew itself fails a run in which a
# level is not completed in its allowed time.
#   autoplay.sh ROADCREW through       all ten levels, stopped after the fourth and started again
#   autoplay.sh ROADCREW determinism   the same seed twice: the same report and the same end state
#   autoplay.sh ROADCREW unlock        level 2 first, opened with the video level selection offers
#   autoplay.sh ROADCREW OPTION VALUE  one level with --steering or --mistake VALUE
#   autoplay.sh ROADCREW input INPUT [OPTION VALUE ...]  all ten levels with the keys or the pad alone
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

case $mode in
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
