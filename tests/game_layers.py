#!/usr/bin/env python3
"""The rooms of game/ in layers: each room includes only the shared vocabulary (the
headers at game/'s root) and the rooms below it, and declares ahead no class of a room
above it. Fails naming each include or declaration that runs upward or sideways,
unless the allow-list below holds it.
  tests/game_layers.py SOURCE_DIR"""
import os
import re
import sys

# Lowest first. ads is the ad and consent services the world, the level and the menus
# use; frontend, the menus, stands on top.
ROOMS = ["state", "ads", "world", "tasks", "level", "frontend"]
# The shared vocabulary at game/'s root, which every room may include, includes no room;
# GameComponents.cpp and SceneContract.cpp at the root register and check every room.
TOP = {"GameComponents.cpp", "SceneContract.cpp"}

# Includes that still run upward, each to be replaced by an event the higher room
# subscribes to (engine/core/Event.h, as TaskHandling's are), or by a move of the
# included part down. Keep it shrinking.
ALLOWED = {
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"', re.M)
# A class declared ahead (`class TaskHandling;`), so a handle to it needs no include.
DECLARED = re.compile(r'^class (\w+);', re.M)
DEFINED = re.compile(r'^class (\w+)(?: final)?\s*(?::|$)', re.M)


def room_of(path):
    """The room of a path under game/ ('' for the root)."""
    parts = path.split("/")
    return parts[0] if len(parts) > 1 else ""


def main():
    game = os.path.join(sys.argv[1], "game")
    problems, used = [], set()
    # Where each of the game's classes is defined, so a room that only declares a
    # higher room's class ahead is caught too.
    homes = {}
    for folder, _, files in os.walk(game):
        for name in files:
            if name.endswith(".h"):
                path = os.path.relpath(os.path.join(folder, name), game)
                with open(os.path.join(game, path)) as f:
                    for cls in DEFINED.findall(f.read()):
                        homes[cls] = path
    for folder, _, files in os.walk(game):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), game)
            room = room_of(path)
            if path in TOP:
                continue
            with open(os.path.join(game, path)) as f:
                text = f.read()
            named = [(i, "includes") for i in INCLUDE.findall(text)] + \
                [(homes[c], f"declares {c} of") for c in DECLARED.findall(text) if c in homes]
            for included, how in named:
                target = room_of(included)
                if target == "" or target == room:
                    continue
                if room == "":
                    ok = False  # the vocabulary includes no room
                else:
                    ok = target in ROOMS and room in ROOMS and ROOMS.index(target) < ROOMS.index(room)
                if ok:
                    continue
                if (path, included) in ALLOWED:
                    used.add((path, included))
                    continue
                problems.append(f"game/{path} {how} game/{included}: {room or 'the vocabulary'} "
                                f"may include only {'nothing of a room' if not room else 'the rooms below it'}")
    for stale in sorted(set(ALLOWED) - used):
        problems.append(f"the allow-list holds game/{stale[0]} -> game/{stale[1]}, which no longer runs upward: "
                        "take it out")
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} include(s) against the layers {' < '.join(ROOMS)}", file=sys.stderr)
        return 1
    print(f"game/ in layers: {' < '.join(ROOMS)}; {len(ALLOWED)} upward include(s) allowed for now")
    return 0


if __name__ == "__main__":
    sys.exit(main())
