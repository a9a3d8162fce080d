#!/bin/sh
# The game's window carries its icon for the desktop (_NET_WM_ICON): opened on a
# private X server, its icon must be the shipped PNG, pixel for pixel.
#   window_icon.sh ROADCREW ICON_PNG
# Exits 77 (skipped) when no X server or X tools are here.
roadcrew=$1 icon=$2
for tool in xwininfo xprop python3; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "skipped: no $tool"
    exit 77
  fi
done
. "$(dirname "$0")/../support/xvfb.sh"
SDL_AUDIODRIVER=dummy "$roadcrew" --windowed --resolution 640x480 --data-dir "$work/data" \
  --quit-after 60 >"$work/out" 2>&1 &
game=$!
id=
tries=0
while [ -z "$id" ] && [ $tries -lt 300 ] && kill -0 $game 2>/dev/null; do
  sleep 0.1
  tries=$((tries + 1))
  id=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Roadcrew".*/\1/p' | head -n 1)
done
# The window may show before its icon is set (a slow sanitizer build): wait for it too.
: >"$work/icon"
while [ -n "$id" ] && [ $tries -lt 300 ] && kill -0 $game 2>/dev/null; do
  xprop -id "$id" -notype 32c _NET_WM_ICON >"$work/icon" 2>&1
  grep -q = "$work/icon" && break
  sleep 0.1
  tries=$((tries + 1))
done
kill $game 2>/dev/null
wait $game
cat "$work/out"
if [ -z "$id" ]; then
  echo "failed: no window named Roadcrew on the X server"
  exit 1
fi
python3 - "$icon" "$work/icon" <<'PY'
import struct, sys, zlib

# The PNG's pixels as (width, height, [ARGB...]): 8-bit RGBA, not interlaced.
def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = head
    assert depth == 8 and colour == 6 and interlace == 0, "not an 8-bit RGBA PNG"
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    pixels = [r[x + 3] << 24 | r[x] << 16 | r[x + 1] << 8 | r[x + 2] for r in rows for x in range(0, stride, 4)]
    return w, h, pixels

w, h, pixels = read_png(sys.argv[1])
text = open(sys.argv[2]).read()
if "=" not in text:
    sys.exit("failed: the window has no icon: " + text.strip())
shown = [int(v) for v in text.split("=", 1)[1].replace("\n", " ").split(",")]
if shown[:2] != [w, h]:
    sys.exit("failed: the window's icon is %sx%s, the PNG %dx%d" % (shown[0], shown[1], w, h))
wrong = sum(1 for a, b in zip(shown[2:2 + w * h], pixels) if a != b)
if len(shown) < 2 + w * h or wrong:
    sys.exit("failed: %d of the icon's %d pixels differ from the PNG's" % (wrong, w * h))
print("the window's icon is the %dx%d PNG" % (w, h))
PY
