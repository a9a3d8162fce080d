#!/bin/sh
# Plays scenario scripts headless in one fresh data folder, one run each, in
# turn (a later run sees what an earlier one stored):
#   run.sh ROADCREW SCRIPT[:SCRIPT...] [OPTIONS...]
set -e
roadcrew=$1 scripts=$2
shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for script in $(echo "$scripts" | tr ':' ' '); do
  "$roadcrew" --headless --seed 7 --data-dir "$data" --script "$script" "$@"
done
