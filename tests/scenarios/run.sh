#!/bin/sh
# Plays one scenario script headless in a fresh data folder:
#   run.sh ROADCREW SCRIPT [OPTIONS...]
set -e
roadcrew=$1 script=$2
shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$roadcrew" --headless --seed 7 --data-dir "$data" --script "$script" "$@"
