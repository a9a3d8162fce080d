#!/bin/sh
# A seeded monkey in a fresh data folder: monkey.sh ROADCREW SEED EVENTS
set -e
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$1" --monkey "$2" --events "$3" --data-dir "$data" --log-level error
