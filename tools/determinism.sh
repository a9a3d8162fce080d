#!/bin/sh
# Plays the seeded drive (level 0, the repair truck through the town's traffic)
# RUNS times with each build given, writing the state's hash after every frame,
# and fails at the first frame where any run parts from the first:
#   tools/determinism.sh RUNS ROADCREW [ROADCREW...]
set -e
runs=$1
shift
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for roadcrew in "$@"; do
  i=0
  while [ "$i" -lt "$runs" ]; do
    n=$((n + 1))
    mkdir "$work/data$n"
    "$roadcrew" --headless --seed 7 --level 0 --data-dir "$work/data$n" --assets "$here/assets" \
      --script "$here/tests/scenarios/drive_truck.txt" --frame-hashes "$work/hashes$n" --log-level error
    if ! cmp -s "$work/hashes1" "$work/hashes$n"; then
      echo "determinism: run $n ($roadcrew) parts from run 1 at frame" \
        "$(diff "$work/hashes1" "$work/hashes$n" | sed -n 's/^< \([0-9]*\) .*/\1/p' | head -1)" >&2
      exit 1
    fi
    i=$((i + 1))
  done
done
echo "determinism: $n runs ($runs each of $# build(s)), $(wc -l < "$work/hashes1") frames hashed, all alike"
