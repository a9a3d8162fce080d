#!/bin/sh
# ARCHITECTURE.md tells a newcomer which files to touch: every file or folder it
# names in backquotes must be in the tree, or the note has fallen behind the code.
#   architecture_paths.sh SOURCE_DIR
set -e
exec python3 - "$1" <<'PY'
import os, re, sys
root = sys.argv[1]
with open(os.path.join(root, "ARCHITECTURE.md")) as f:
    text = f.read()
named = set()
for quoted in re.findall(r"`([^`\n]+)`", text):
    # A path: a top-level folder of the tree and what follows it, or a root file.
    for word in re.findall(r"[\w./-]+", quoted):
        top = word.split("/")[0]
        if "/" in word and os.path.isdir(os.path.join(root, top)) and not word.startswith("/"):
            named.add(word.rstrip("/."))
        elif re.fullmatch(r"[A-Z]+\.md", word):
            named.add(word)
# A class the glossary places in a room, "`CoasterTrigger` (`game/world`)", is defined there.
for name, room in re.findall(r"`(\w+)` \(`(game/\w+)`\)", text):
    named.add(f"{room}/{name}.h")
missing = sorted(p for p in named if "NAME" not in p and not os.path.exists(os.path.join(root, p)))
for p in missing:
    print("ARCHITECTURE.md names", p, "which is not in the tree", file=sys.stderr)
if missing:
    sys.exit(1)
if len(named) < 40:
    sys.exit(f"only {len(named)} paths found in ARCHITECTURE.md: the reader has lost them")
if os.environ.get("LIST"): print("\n".join(sorted(named)))
print(len(named), "paths named in ARCHITECTURE.md, all in the tree")
PY
