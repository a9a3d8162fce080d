#!/bin/sh
# Contact sheets of the game's looks: the autoplay plays all ten levels offscreen at
# each quality, landscape and portrait, and its pictures (the menus, each level as it
# starts and with its work under way) go on one sheet per quality and size,
# docs/playtest/looks-QUALITY-WxH.jpg.
# Usage: tools/contact_sheets.sh [ROADCREW] [OUT_DIR]
set -eu
game=${1:-build/release/app/roadcrew}
out=${2:-docs/playtest}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
for quality in low medium high; do
    for size in 1280x720 720x1280; do
        dir="$work/$quality-$size"
        mkdir -p "$dir"
        width=${size%x*}
        height=${size#*x}
        printf '{"width": %s, "height": %s, "fullscreen": false, "vsync": false, "quality": "%s", "max_fps": 60}\n' \
            "$width" "$height" "$quality" >"$dir/window.json"
        env -u DISPLAY -u WAYLAND_DISPLAY "$game" --autoplay --seed 1 --data-dir "$dir" >"$dir/autoplay.txt" 2>&1 ||
            { cat "$dir/autoplay.txt" >&2; exit 1; }
        shots="$dir/screenshots"
        # The first round of screens: the consent, the level selection, the objective,
        # then the ten levels as each starts and at work.
        set -- "$shots"/01-*.png "$shots"/03-*.png "$shots"/04-*.png
        for level in $(ls "$shots" | grep -E -- '-Level(-work)?\.png$' | head -20); do
            set -- "$@" "$shots/$level"
        done
        if [ "$width" -gt "$height" ]; then tile=400x225 columns=5; else tile=180x320 columns=8; fi
        montage "$@" -tile "${columns}x" -geometry "$tile+4+4" -background '#202020' \
            -title "$quality, $size" -fill white -pointsize 20 -quality 82 "$out/looks-$quality-$size.jpg"
        echo "$out/looks-$quality-$size.jpg"
    done
done
