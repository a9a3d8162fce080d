#!/usr/bin/env python3
"""Writes the level scene (assets/scenes/level.json) and the three vehicle
prefabs (assets/prefabs/) from one description of the town.

The town is a grid of three streets and three avenues with blocks of buildings,
trees and street lamps; each level has its own work site (a layout under
"Levels"); the work vehicles wait switched off under "Vehicles". The levels and
the vehicles are records in assets/levels.json (ROOT/levels.json); the task kinds,
repair kinds and shapes they name are read from game/TaskTypes.h.
Run `make level-scene` after changing this file or the records and commit what it writes.
"""
import json
import math
import os
import random
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"
HERE = os.path.dirname(os.path.abspath(__file__))


def enum_values(header, name):
    """The values of an enum in the game's C++ header, by name: the scenes name task kinds, repair
    kinds and shapes as the game spells them, and the numbers come from the one list the game has."""
    with open(os.path.join(HERE, "..", header)) as f:
        text = f.read()
    body = re.search(r"enum class " + name + r"\s*\{([^}]*)\}", text)
    assert body, f"no enum class {name} in {header}"
    values = {}
    for entry in re.finditer(r"(\w+)\s*=\s*(-?\d+)", re.sub(r"//[^\n]*", "", body.group(1))):
        values[entry.group(1)] = int(entry.group(2))
    return values


TASK_TYPES = enum_values("game/TaskTypes.h", "TaskType")
REPAIRING_TYPES = enum_values("game/TaskTypes.h", "RepairingType")
REPAIRING_SHAPES = enum_values("game/TaskTypes.h", "RepairingShape")


def load_levels(path):
    """The levels and the work vehicles, one record each (assets/levels.json), checked."""
    with open(path) as f:
        data = json.load(f)
    vehicles, levels = data["vehicles"], data["levels"]
    names = [v["name"] for v in vehicles]
    for v in vehicles:
        assert v["task"] in TASK_TYPES, f"vehicle {v['name']}: no task kind {v['task']!r}"
        assert isinstance(v["driven"], bool) and isinstance(v["places_machine"], bool), \
            f"vehicle {v['name']}: driven and places_machine are true or false"
        assert v["controls"] is None or v["controls"].startswith("/Canvas/"), \
            f"vehicle {v['name']}: controls is a panel under /Canvas, or null"
    for k, level in enumerate(levels):
        assert level["vehicle"] in names, f"level {k}: no vehicle {level['vehicle']!r}"
        assert level["road"] in ("ew", "ns"), f"level {k}: road runs 'ew' or 'ns'"
        if "repair" in level:
            assert level["repair"] in REPAIRING_TYPES and level.get("shape") in REPAIRING_SHAPES, \
                f"level {k}: repair and shape as TaskTypes.h names them"
    return vehicles, levels


VEHICLES, LEVELS = load_levels(os.path.join(ROOT, "levels.json"))
LEVEL_COUNT = len(LEVELS)


def vehicle_of(level):
    return next(v for v in VEHICLES if v["name"] == LEVELS[level]["vehicle"])


def task_of(level):
    """The task kind of the level's vehicle, which picks its site's layout."""
    return vehicle_of(level)["task"]


# Level data: who drives (an index into VEHICLES, as the scene has it), how long the level allows,
# where its site is; the levels of each kind of site.
VEHICLE_INDEX = [[v["name"] for v in VEHICLES].index(level["vehicle"]) for level in LEVELS]
EXCAVATOR_LEVELS = [k for k in range(LEVEL_COUNT) if task_of(k) == "Excavator"]
PRINTING_LEVELS = [k for k in range(LEVEL_COUNT) if task_of(k) == "ConstructRoad"]
REQUIRED_TIME = [level["time"] for level in LEVELS]
ROAD_HALF = 5.0  # roads are 10 m wide
STREETS_Z = [-80.0, 0.0, 80.0]  # east-west: South Street, Main Street, North Street
AVENUES_X = [-100.0, 0.0, 100.0]  # north-south: West Avenue, Centre Avenue, East Avenue
# The roads' names, as the name plates at the crossings spell them (tools/make_sprites.cpp draws a
# plate for each) and as the minimap writes them, shorter.
STREET_NAMES = [("South Street", "South St"), ("Main Street", "Main St"), ("North Street", "North St")]
AVENUE_NAMES = [("West Avenue", "West Ave"), ("Centre Avenue", "Centre Ave"), ("East Avenue", "East Ave")]
ROAD_LENGTH = 300.0
# The work site of each level: a point on a road and which way the road runs.
SITES = [(tuple(level["site"]), level["road"]) for level in LEVELS]
# Where the driven vehicle starts: the right-hand lane of an avenue, heading north.
SPAWN_POINTS = [(2.5, 0.9, -115), (102.5, 0.9, -115), (-97.5, 0.9, -115)]


def obj(name, position=(0, 0, 0), rotation=(0, 0, 0), scale=None, components=None, children=None,
        tag=None, active=True, layer=None):
    # Left out at the origin and unturned: the level scene has thousands of objects, and its first
    # load is mostly reading the file.
    o = {"name": name}
    if any(position):
        o["position"] = list(position)
    if any(rotation):
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def mesh(mesh_name, material):
    return comp("MeshRenderer", mesh=mesh_name, materials=[material])


def box(name, position, size, material, rotation=(0, 0, 0), solid=False):
    comps = [mesh("Box", material)]
    if solid:
        comps.append(comp("BoxCollider", size=[1, 1, 1]))
    return obj(name, position, rotation, size, comps)


def paint(name, position, width, length, material):
    """A flat face looking up, `width` along x and `length` along z: a road marking, a lawn. Four
    corners where a box has 24."""
    return obj(name, position, scale=(width / 10, 1, length / 10), components=[mesh("Plane", material)])


def cylinder(name, position, radius, height, material):
    return obj(name, position, (0, 0, 0), (radius * 2, height / 2, radius * 2), [mesh("Cylinder", material)])


# --- the town -------------------------------------------------------------

def ground():
    tiles = []
    for i, x in enumerate((-100, 100)):
        for j, z in enumerate((-100, 100)):
            tiles.append(obj(f"Grass{i}{j}", (x, -0.05, z), scale=(20, 1, 20), components=[mesh("Plane", "grass")]))
            # Physics ground in tiles: Bullet's rays lose precision on one huge box.
            tiles.append(obj(f"GroundTile{i}{j}", (x, -0.5, z),
                             components=[comp("BoxCollider", size=[200, 1, 200])]))
    return obj("Ground", children=tiles)


def roads():
    parts = []
    for i, z in enumerate(STREETS_Z):
        parts.append(box(f"Street{i}", (0, -0.02, z), (ROAD_LENGTH, 0.04, 2 * ROAD_HALF), "asphalt"))
    for i, x in enumerate(AVENUES_X):
        parts.append(box(f"Avenue{i}", (x, -0.01, 0), (2 * ROAD_HALF, 0.04, ROAD_LENGTH), "asphalt"))
    # Road tops: streets at 0, avenues 0.01, crossings 0.02, so no two surfaces fight;
    # all below 0.025, where the drill's trail lies.
    for i, x in enumerate(AVENUES_X):
        for j, z in enumerate(STREETS_Z):
            parts.append(box(f"Crossing{i}{j}", (x, 0.0, z), (2 * ROAD_HALF, 0.04, 2 * ROAD_HALF), "asphalt"))
    return obj("Roads", children=parts)


TOWN_EDGE = ROAD_LENGTH / 2 + 4  # the wall round the town, beyond the ends of the roads


def town_wall():
    """A wall closes the town: the roads end at it and nothing drives out onto the grass."""
    height, thick, span = 3.0, 1.0, 2 * TOWN_EDGE + 1.0
    sides = [("North", (0, height / 2, TOWN_EDGE), (span, height, thick)),
             ("South", (0, height / 2, -TOWN_EDGE), (span, height, thick)),
             ("East", (TOWN_EDGE, height / 2, 0), (thick, height, span)),
             ("West", (-TOWN_EDGE, height / 2, 0), (thick, height, span))]
    return obj("TownWall", children=[box(name, p, size, "concrete", solid=True) for name, p, size in sides])


def road_paths():
    """The streets and avenues a lost vehicle can be put back on."""
    return [f"/Roads/Street{i}" for i in range(len(STREETS_Z))] + [f"/Roads/Avenue{i}" for i in range(len(AVENUES_X))]


def near_crossing(value, crossings, reach):
    return any(abs(value - c) < reach for c in crossings)


# A crossing's arms, from its middle: the zebra's stripes, then the stop line of the lane coming in.
ZEBRA_NEAR, ZEBRA_FAR = ROAD_HALF + 0.8, ROAD_HALF + 3.3
ZEBRA_STRIPES = [-3.75 + 1.5 * k for k in range(6)]  # across the road, each 0.7 m wide
STOP_LINE = ROAD_HALF + 4.0
DASHES_CLEAR = STOP_LINE + 2.0  # the centre line's dashes (3 m long) start beyond the stop line
MARK = 0.01  # a marking lies this far above its road


def crossing_arms():
    """Each arm of each crossing: (name, its road's top, the crossing's middle (x, z), the way out
    along the arm (x, z), the way across to the right of traffic coming in (x, z))."""
    arms = []
    for i, x in enumerate(AVENUES_X):
        for j, z in enumerate(STREETS_Z):
            # Avenues' tops lie 1 cm above the streets'.
            for k, (out, top) in enumerate((((0, -1), 0.01), ((0, 1), 0.01), ((-1, 0), 0.0), ((1, 0), 0.0))):
                # Coming in along -out; traffic keeps right, so its right-hand side is out turned a quarter.
                right = (-out[1], out[0])
                arms.append((f"{i}{j}{k}", top, (x, z), out, right))
    return arms


def markings():
    """Dashed centre lines every 8 m, and at each crossing a zebra over every arm and a stop line
    across the lane coming in."""
    half = ROAD_LENGTH / 2
    along = [t for t in (-half + 4 + 8 * k for k in range(int(ROAD_LENGTH // 8))) if t < half - 4]
    dashes = []
    for prefix, centres, crossings, top, place, size in (
            ("S", STREETS_Z, AVENUES_X, 0.0, lambda c, t: (t, c), (3, 0.18)),
            ("A", AVENUES_X, STREETS_Z, 0.01, lambda c, t: (c, t), (0.18, 3))):
        for i, centre in enumerate(centres):
            spots = [t for t in along if not near_crossing(t, crossings, DASHES_CLEAR)]
            for n, t in enumerate(spots):
                x, z = place(centre, t)
                dashes.append(paint(f"{prefix}{i}Dash{n}", (x, top + MARK, z), *size, "marking"))
    crossings = []
    for name, top, (cx, cz), (ox, oz), (rx, rz) in crossing_arms():
        middle = (ZEBRA_NEAR + ZEBRA_FAR) / 2
        length = ZEBRA_FAR - ZEBRA_NEAR
        for n, across in enumerate(ZEBRA_STRIPES):
            x, z = cx + ox * middle + rx * across, cz + oz * middle + rz * across
            size = (length, 0.7) if ox else (0.7, length)
            crossings.append(paint(f"Zebra{name}{n}", (x, top + MARK, z), *size, "marking"))
        x, z = cx + ox * STOP_LINE + rx * ROAD_HALF / 2, cz + oz * STOP_LINE + rz * ROAD_HALF / 2
        size = (0.4, ROAD_HALF - 0.5) if ox else (ROAD_HALF - 0.5, 0.4)
        crossings.append(paint(f"StopLine{name}", (x, top + MARK, z), *size, "marking"))
    return obj("Markings", children=dashes + crossings)


# --- the blocks -------------------------------------------------------------

def block_spans(centres):
    """The stretches between the roads across the town, from edge to edge: [(from, to), ...]."""
    edges = [-ROAD_LENGTH / 2] + [v for c in centres for v in (c - ROAD_HALF, c + ROAD_HALF)] + [ROAD_LENGTH / 2]
    return [(edges[k], edges[k + 1]) for k in range(0, len(edges), 2)]


BLOCK_XS, BLOCK_ZS = block_spans(AVENUES_X), block_spans(STREETS_Z)
SETBACK = 3.0      # the pavement between the road's edge and the buildings' fronts
DEEPEST = 15.0     # a building's depth at most, from its front
BAY = 3.0          # a facade's window bay: 3 m wide and a floor high, from the building's foot
SHOP_FLOOR, SHOP_WIDTH = 3.5, 4.0  # a shopfront's ground floor: display window, door and sign
SHOP_PROUD = 0.12  # a shopfront stands out of its facade this far
KERB = (0.7, 0.14)  # a kerb's width from the road's edge over the pavement's rim, and its top
PAVEMENT_TOP = 0.12

# Facades by style, each in a few colours; offices of concrete and glass rise highest.
FACADES = {"brick": "facade_brick", "render": "facade_render", "peach": "facade_render_peach",
           "concrete": "facade_concrete", "glass": "facade_glass"}
# The renderer merges the still scenery by material in squares of this size, a draw each: so each
# square of town keeps to three of the styles, and neighbouring squares to different ones.
STRETCH = 80


def stretch_of(x, z):
    return math.floor(x / STRETCH), math.floor(z / STRETCH)


STRETCH_STYLES = {(i, j): [["brick", "render", "glass"], ["peach", "brick", "concrete"], ["render", "peach", "brick"],
                           ["concrete", "render", "peach"]][(i + 2 * j) % 4]
                  for i in range(-2, 2) for j in range(-2, 2)}


def block_character(bi, bj):
    """What a block is built of: the styles it mixes (a style twice is twice as likely), its range of
    floors, how often its street fronts have shops, and what its courtyard holds. The middle four
    blocks are the town's centre, its shops among them: a shopfront seen in a stretch of town is a
    draw there."""
    central = bi in (1, 2) and bj in (1, 2)
    if central:
        yard = {(1, 1): "car park", (2, 2): "car park"}.get((bi, bj), "garden")
        return {"styles": ["brick", "brick", "render", "render", "peach", "concrete", "glass"], "floors": (2, 6),
                "shops": 0.9, "yard": yard}
    return {"styles": ["brick", "render", "peach", "brick", "concrete"], "floors": (2, 4), "shops": 0.0,
            "yard": "garden"}


def faces_street(front, into):
    """Whether a row's fronts look over a street (the outer rows look at the town's wall)."""
    edge = front - into * SETBACK
    return any(abs(abs(edge - s) - ROAD_HALF) < 0.01 for s in STREETS_Z)


def row_bays(rng, bays, fewest, most):
    """Frontages in whole window bays that fill a row of `bays` exactly, each of `fewest` to `most`
    bays where the row allows."""
    frontages = []
    while bays > 0:
        take = rng.randint(fewest, most)
        if bays - take < fewest:
            take = bays if bays <= most else bays - fewest
        frontages.append(take)
        bays -= take
    return frontages


def building(n, x_span, front, depth, floors, facade, shop):
    """A building from the ground up in whole floors, `front` its street face and `depth` signed into
    its block; a concrete coping round its roof's edge and the roof just above it, so no faces meet in
    one plane; a shopfront standing out of the ground floor. Only the walls are solid."""
    x0, x1 = x_span
    width, height = x1 - x0, floors * BAY
    cx, cz = (x0 + x1) / 2, front + depth / 2
    into = 1 if depth > 0 else -1
    parts = [box(f"Building{n}", (cx, height / 2, cz), (width, height, abs(depth)), facade, solid=True),
             box(f"Building{n}Coping", (cx, height + 0.125, cz), (width + 0.3, 0.45, abs(depth) + 0.3), "concrete"),
             box(f"Building{n}Roof", (cx, height + 0.35, cz), (width - 0.5, 0.1, abs(depth) - 0.5), "asphalt")]
    # Whole shopfronts in the middle of the ground floor; the facade's bays show either side.
    shop_width = SHOP_WIDTH * math.floor((width - 0.4) / SHOP_WIDTH)
    if shop and shop_width > 0:
        parts.append(box(f"Building{n}Shop", (cx, SHOP_FLOOR / 2, front + into * (0.3 - SHOP_PROUD)),
                         (shop_width, SHOP_FLOOR, 0.6), "shopfront"))
    return parts


def building_row(rng, character, x_span, front, into):
    """A terrace along a block's side, its fronts in line: a plan for each building. Neighbours
    differ by a floor or more, so their copings never meet."""
    street = faces_street(front, into)
    fewest, most = (3, 5) if street else (5, 8)
    parts, floors_before = [], None
    x = x_span[0]
    low, high = character["floors"]
    for bays in row_bays(rng, round((x_span[1] - x_span[0]) / BAY), fewest, most):
        width = bays * BAY
        # The styles of the stretch of town it stands in, drawn as often as the block has them.
        here = STRETCH_STYLES[stretch_of(x + width / 2, front)]
        style = rng.choice([s for s in character["styles"] if s in here] or here)
        floors = rng.randint(low + (style == "glass") * 2, high + (style == "glass"))
        if floors == floors_before:
            floors += 1 if floors < high else -1
        shop = street and style in ("brick", "render", "peach") and rng.random() < character["shops"]
        depth = rng.choice((3, 4, 4, 5)) * BAY
        parts.append(((x, x + width), front, into * depth, floors, FACADES[style], shop))
        floors_before = floors
        x += width
    return parts


def kerbs(name, x0, x1, z0, z1):
    """Kerbstones round a block, from the road's edge over the pavement's rim (the pavement is set
    in from the block's edge); the ones along x run the whole length, the others between them."""
    width, top = KERB
    return [box(f"{name}KerbS", ((x0 + x1) / 2, top / 2, z0 + width / 2), (x1 - x0, top, width), "concrete"),
            box(f"{name}KerbN", ((x0 + x1) / 2, top / 2, z1 - width / 2), (x1 - x0, top, width), "concrete"),
            box(f"{name}KerbW", (x0 + width / 2, top / 2, (z0 + z1) / 2), (width, top, z1 - z0 - 2 * width), "concrete"),
            box(f"{name}KerbE", (x1 - width / 2, top / 2, (z0 + z1) / 2), (width, top, z1 - z0 - 2 * width), "concrete")]


def blocks():
    """Pavements with kerbs, and terraces of buildings along each block's two long sides, set back
    behind the pavement; the courtyards between them open onto the avenues."""
    rng = random.Random(33)
    buildings, pavements, count = [], [], 0
    for bi, (x0, x1) in enumerate(BLOCK_XS):
        for bj, (z0, z1) in enumerate(BLOCK_ZS):
            # Solid, so a vehicle off the road rides up its kerb instead of sinking into it.
            pavements.append(box(f"Pavement{bi}{bj}", ((x0 + x1) / 2, PAVEMENT_TOP / 2, (z0 + z1) / 2),
                                 (x1 - x0 - 1, PAVEMENT_TOP, z1 - z0 - 1), "pavement", solid=True))
            pavements += kerbs(f"Block{bi}{bj}", x0, x1, z0, z1)
            character = block_character(bi, bj)
            span = (x0 + SETBACK, x1 - SETBACK)
            for front, into in ((z0 + SETBACK, 1), (z1 - SETBACK, -1)):
                for plan in building_row(rng, character, span, front, into):
                    buildings += building(count, *plan)
                    count += 1
    return obj("Pavements", children=pavements), obj("Buildings", children=buildings)


# --- street furniture, trees and parked cars --------------------------------

# Lamps stand on two opposite corners of each crossing, this far from both roads' centre lines; the
# roads' name plates hang on them.
LAMP_CORNERS = ((1, 1), (-1, -1))
LAMP_CORNER = ROAD_HALF + 1.2
LAMP_KERB = ROAD_HALF + 0.9  # lamps along the roads, just behind the kerb
LAMP_SPACING = 30
LAMPS_CLEAR = 12  # lamps along a road keep this far from a crossing's middle, clear of its signals and plates


def along_road(road, t, across, street):
    """A point `across` from a road's centre line, `t` along it."""
    return (t, road + across) if street else (road + across, t)


def placed(name, position, yaw, parts):
    """Parts laid out round an origin, turned by `yaw` and set at `position` as objects of their own
    (each named after the whole), without an object for the whole: the town has thousands of such
    parts. The parts themselves are unturned."""
    turn = math.radians(yaw)
    c, s = math.cos(turn), math.sin(turn)
    out = []
    for part in parts:
        x, y, z = part.get("position", (0, 0, 0))
        part["name"] = name + part["name"]
        part["position"] = [round(position[0] + x * c + z * s, 3), round(position[1] + y, 3),
                            round(position[2] - x * s + z * c, 3)]
        if yaw % 360:
            part["rotation"] = [0, round(yaw, 2), 0]
        out.append(part)
    return out


def lamp(name, position, yaw):
    """A post with its light on an arm out over the road; local +z points to the road. The street's
    ironwork (lamps, signals, benches' legs, bins, posts) is of the road's dark asphalt: a material
    of its own would be a draw more in every stretch of town."""
    return placed(name, position, yaw, [
        box("Pole", (0, 3.0, 0), (0.14, 6.0, 0.14), "asphalt"),
        box("Arm", (0, 5.9, 0.6), (0.07, 0.07, 1.06), "asphalt"),
        box("Head", (0, 5.86, 1.2), (0.28, 0.16, 0.62), "asphalt"),
    ])


def lamps():
    """The crossings' corner lamps, their arms toward the crossing, and lamps along every road,
    on alternate sides."""
    posts = []
    for i, x in enumerate(AVENUES_X):
        for j, z in enumerate(STREETS_Z):
            for k, (dx, dz) in enumerate(LAMP_CORNERS):
                yaw = math.degrees(math.atan2(-dx, -dz))
                posts += lamp(f"Lamp{i}{j}{k}", (x + dx * LAMP_CORNER, 0, z + dz * LAMP_CORNER), yaw)
    for street, roads, crossings in ((True, STREETS_Z, AVENUES_X), (False, AVENUES_X, STREETS_Z)):
        for r, road in enumerate(roads):
            ts = [t for t in range(-135, 150, LAMP_SPACING) if not near_crossing(t, crossings, LAMPS_CLEAR)]
            for n, t in enumerate(ts):
                side = 1 if n % 2 else -1
                x, z = along_road(road, t, side * LAMP_KERB, street)
                if not clear_of_works(x, z):
                    continue
                yaw = (180 if side > 0 else 0) if street else (270 if side > 0 else 90)
                posts += lamp(f"Lamp{'S' if street else 'A'}{r}_{n}", (x, 0, z), yaw)
    return posts


def traffic_lights():
    """A signal on the near right-hand corner of each crossing's arm, facing the traffic coming in:
    its green lit, the rest of its face dark. Traffic and the crew's vehicles cross without stopping,
    so no arm ever shows red."""
    signals = []
    for name, _, (cx, cz), (ox, oz), (rx, rz) in crossing_arms():
        x, z = cx + ox * (STOP_LINE + 0.3) + rx * (ROAD_HALF + 1.0), cz + oz * (STOP_LINE + 0.3) + rz * (ROAD_HALF + 1.0)
        # Its lenses (local -z) face out along the arm, toward the traffic coming in.
        yaw = math.degrees(math.atan2(-ox, -oz))
        signals += placed(f"Signal{name}", (x, 0, z), yaw, [
            box("Post", (0, 1.45, 0), (0.12, 2.9, 0.12), "asphalt"),
            box("Housing", (0, 2.4, 0), (0.34, 0.95, 0.24), "asphalt"),
            box("Green", (0, 2.1, -0.13), (0.2, 0.2, 0.04), "signal_green"),
        ])
    return signals


LEAVES = ["leaves", "leaves_autumn"]  # the autumn colour in the gardens alone, where it costs few draws


def tree(name, position, rng, leaves):
    """One of three kinds: a round crown, a tall narrow one, or a broad flat one, of a few sizes. The
    trunk alone is solid, as it stands."""
    kind = rng.choice(("round", "round", "tall", "broad"))
    trunk = rng.uniform(2.0, 2.8)
    if kind == "round":
        r = rng.uniform(2.4, 3.4)
        crown = [obj("Crown", (0, trunk + r * 0.35, 0), scale=(r, r * 1.05, r), components=[mesh("Sphere", leaves)])]
    elif kind == "tall":
        h = rng.uniform(5.0, 7.0)
        crown = [obj("Crown", (0, trunk + h * 0.35, 0), scale=(1.7, h, 1.7), components=[mesh("Sphere", leaves)])]
    else:
        r = rng.uniform(3.6, 4.4)
        crown = [obj("Crown", (0, trunk + r * 0.2, 0), scale=(r, r * 0.55, r * 0.9), components=[mesh("Sphere", leaves)])]
    # A square trunk, turned anyhow: a tenth of a round one's triangles, and the crown hides its top.
    thick = rng.uniform(0.26, 0.4)
    trunk_part = box("Trunk", (0, trunk / 2 + 0.2, 0), (thick, trunk + 0.4, thick), "bark", solid=True)
    parts = placed(name, position, 0, [trunk_part, *crown])
    parts[0]["rotation"] = [0, rng.randrange(90), 0]
    return parts


def open_stretches(z0, z1):
    """Along an avenue, the stretch of a block's side between its two terraces, a little clear of them."""
    return z0 + SETBACK + DEEPEST + 2, z1 - SETBACK - DEEPEST - 2


def avenue_trees(rng):
    """Trees along the avenues where the courtyards open onto them, clear of the lamps."""
    trees = []
    for x in AVENUES_X:
        for side in (-1, 1):
            px = x + side * (ROAD_HALF + 2.2)
            for z0, z1 in BLOCK_ZS:
                lo, hi = open_stretches(z0, z1)
                for z in (lo + 4, hi - 4):
                    trees += tree(f"Tree{len(trees)}", (round(px, 2), 0, round(z, 2)), rng, LEAVES[0])
    return trees


PAINTS = ["car_red", "car_white", "bus_blue"]
PARKED_BASE = PAVEMENT_TOP + 0.02  # on a car park's surface
CAR_PITCH = 2.6
PARK_BAYS = 5  # a row, at each end of a car park


def parked_car(name, x, z, facing, paint):
    """A car standing still, its nose toward +z (`facing` 1) or -z: body, cabin glass, roof and a
    pair of wheels at each end, all boxes: under the body only the wheels' lower halves show."""
    base = PARKED_BASE
    cabin = z - facing * 0.25
    return [box(f"{name}Body", (x, base + 0.62, z), (1.76, 0.62, 4.1), paint),
            box(f"{name}Cabin", (x, base + 1.17, cabin), (1.56, 0.48, 2.1), "asphalt"),
            box(f"{name}Roof", (x, base + 1.44, cabin), (1.6, 0.06, 1.9), paint),
            *[box(f"{name}Wheels{end}", (x, base + 0.31, z + dz), (1.86, 0.62, 0.56), "asphalt")
              for end, dz in (("F", 1.3), ("B", -1.3))]]


def car_park(name, rng, x0, x1, z0, z1):
    """An open car park filling a courtyard out to the avenues' pavements: two rows of bays facing
    each other over an aisle, most of them taken. Each row of cars is one solid block, so a vehicle
    that finds its way in stops at them."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    parts = [paint(f"{name}Surface", (cx, PARKED_BASE, cz), x1 - x0 + 2 * SETBACK - 2 * KERB[0], z1 - z0, "asphalt")]
    bays = PARK_BAYS
    for end, middle in (("W", x0 + 6 + bays * CAR_PITCH / 2), ("E", x1 - 6 - bays * CAR_PITCH / 2)):
        first = middle - (bays - 1) / 2 * CAR_PITCH
        for r, (row_z, facing) in enumerate(((cz - 3.7, 1), (cz + 3.7, -1))):
            row = f"{name}{end}{r}"
            for b in range(bays + 1):
                parts.append(paint(f"{row}Line{b}", (first + (b - 0.5) * CAR_PITCH, PARKED_BASE + MARK, row_z),
                                   0.1, 4.6, "marking"))
            for b in range(bays):
                if rng.random() < 0.75:
                    parts += parked_car(f"{row}Car{b}", first + b * CAR_PITCH, row_z, facing, rng.choice(PAINTS))
            parts.append(obj(f"{row}Cars", (middle, PARKED_BASE + 0.75, row_z), components=[
                comp("BoxCollider", size=[bays * CAR_PITCH, 1.5, 4.3])]))
    for end, x in (("W", x0 - SETBACK + 1.2), ("E", x1 + SETBACK - 1.2)):
        parts.append(parking_sign(f"{name}Sign{end}", (x, 0, cz - 8), 90 if end == "W" else 270))
    return parts


def parking_sign(name, position, yaw):
    """A blue plate with a white P on a post, facing the avenue."""
    glyph = [((-0.13, 0), (0.09, 0.5)), ((0.0, 0.2), (0.26, 0.09)), ((0.0, 0.0), (0.26, 0.09)),
             ((0.12, 0.1), (0.09, 0.28))]
    return obj(name, position, (0, yaw, 0), children=[
        box("Post", (0, 1.2, 0), (0.08, 2.4, 0.08), "asphalt"),
        box("Plate", (0, 2.3, -0.06), (0.6, 0.6, 0.03), "bus_blue"),
        *[box(f"P{k}", (gx, 2.3 + gy, -0.08), (w, h, 0.02), "marking") for k, ((gx, gy), (w, h)) in enumerate(glyph)],
    ])


def bench(name, position, yaw):
    """Slatted seat and back on two legs; local -z faces where its sitter looks."""
    return placed(name, position, yaw, [
        box("Seat", (0, 0.55, 0), (1.6, 0.06, 0.45), "bark"),
        box("Back", (0, 0.82, 0.21), (1.6, 0.36, 0.05), "bark"),
        box("LegL", (-0.7, 0.33, 0.02), (0.06, 0.42, 0.5), "asphalt"),
        box("LegR", (0.7, 0.33, 0.02), (0.06, 0.42, 0.5), "asphalt"),
    ])


def litter_bin(name, position):
    x, _, z = position
    return [box(name, (x, PAVEMENT_TOP + 0.42, z), (0.45, 0.84, 0.45), "asphalt")]


def garden(name, rng, x0, x1, z0, z1, central=False):
    """A lawn with trees; in the town's centre, benches by it and perhaps the trees in autumn."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    parts = [paint(f"{name}Lawn", (cx, PAVEMENT_TOP + 0.015, cz), x1 - x0 - 6, z1 - z0 - 6, "grass")]
    count = max(1, int((x1 - x0) // 30))
    leaves = rng.choice(LEAVES) if central else LEAVES[0]
    for k in range(count):
        x = x0 + (k + 0.5) * (x1 - x0) / count + rng.uniform(-2, 2)
        z = cz + rng.uniform(-0.25, 0.25) * (z1 - z0)
        parts += tree(f"{name}Tree{k}", (round(x, 2), PAVEMENT_TOP, round(z, 2)), rng, leaves)
    for k, side in enumerate((-1, 1) if central else ()):
        parts += bench(f"{name}Bench{k}", (cx + side * 6, PAVEMENT_TOP, z0 + 2), 180)
    return parts


def courtyards():
    """What lies between each block's terraces: car parks in two of the middle blocks, gardens in
    the rest."""
    rng = random.Random(34)
    parts = []
    for bi, (x0, x1) in enumerate(BLOCK_XS):
        for bj, (z0, z1) in enumerate(BLOCK_ZS):
            inner = (x0 + SETBACK, x1 - SETBACK, z0 + SETBACK + DEEPEST, z1 - SETBACK - DEEPEST)
            yard = block_character(bi, bj)["yard"]
            if yard == "car park":
                parts += car_park(f"Yard{bi}{bj}", rng, *inner)
            else:
                parts += garden(f"Yard{bi}{bj}", rng, *inner, central=bi in (1, 2) and bj in (1, 2))
    return parts


def pavement_works():
    """Where a level's works stand on a pavement, (x, z, reach): the saw, the old blocks and the
    signs of the excavator's and the printing machine's sites."""
    spots = []
    for level in range(LEVEL_COUNT):
        (x, _, z), _ = SITES[level]
        if LEVELS[level].get("road_saw"):
            street = min(STREETS_Z, key=lambda s: abs(s - z))
            spots.append((x + SAW_AHEAD, street + (1 if z > street else -1) * (ROAD_HALF + 1.6), 6))
        if level in EXCAVATOR_LEVELS:
            g = excavator_site_geometry(level)
            across = ROAD_HALF / 2 - (ROAD_HALF + 1.8)  # from the bay's lane to the pavement, as old_blocks lays them
            spots.append((g["bay"][0] + g["left"][0] * across, g["bay"][1] + g["left"][1] * across, 10))
        if level in EXCAVATOR_LEVELS or level in PRINTING_LEVELS:
            spots += [(sx, sz, 3) for _, (sx, _, sz), _ in site_signs(level)]
    return spots


def clear_of_works(x, z):
    return all(math.hypot(x - sx, z - sz) > reach for sx, sz, reach in pavement_works())


def street_benches():
    """Benches with a bin beside each on the shopping streets' pavements, backs to the shops."""
    parts = []
    across = ROAD_HALF + 2.3
    for s, street in enumerate(STREETS_Z):
        for n, x in enumerate((-88, -62, -36, -16, 16, 36, 62, 88)):
            side = 1 if (n + s) % 2 else -1
            z = street + side * across
            if not clear_of_works(x, z):
                continue
            parts += bench(f"Bench{s}_{n}", (x, PAVEMENT_TOP, z), 0 if side > 0 else 180)
            parts += litter_bin(f"Bin{s}_{n}", (x + 1.4, 0, z))
    return parts


def street_furniture():
    """Lamps, signals, trees, benches and bins, and the courtyards' car parks and gardens. Only the
    trees' trunks and the rows of parked cars are solid: the rest stands where no vehicle goes."""
    rng = random.Random(35)
    return obj("Props", children=[*lamps(), *traffic_lights(), *avenue_trees(rng), *courtyards(),
                                  *street_benches()])


def sign_material(name):
    return "sign_" + name.lower().replace(" ", "_")


PLATE = (5.0, 0.89)  # a name plate, m: big enough to read from the chase camera as the crossing comes up


def name_plate(name, position, yaw, street):
    """A plate along its road, its name on both faces, so drivers on the crossing road read it from
    either side; each face is a quad facing out from the board, turned on its face so that its
    picture stands upright (a picture's top row is a mesh's v = 0)."""
    width, height = PLATE
    faces = [obj(side, (0, 0, dz), (0, turn, 180), scale=(width, height, 1),
                 components=[mesh("Quad", sign_material(street))])
             for side, dz, turn in (("Front", -0.035, 0), ("Back", 0.035, 180))]
    return obj(name, position, (0, yaw, 0), children=[
        box("Board", (0, 0, 0), (width + 0.06, height + 0.06, 0.06), "asphalt"), *faces])


def street_signs():
    """The names of both roads on the lamp posts at each crossing, reaching out over the pavement away
    from the crossing. A driver coming up to a crossing reads the other road's name across it, on the
    plate beyond, which no building on the near corner hides."""
    reach = PLATE[0] / 2 + 0.1  # the plate's inner end at the pole
    signs = []
    for i, (x, (avenue, _)) in enumerate(zip(AVENUES_X, AVENUE_NAMES)):
        for j, (z, (street, _)) in enumerate(zip(STREETS_Z, STREET_NAMES)):
            for k, (dx, dz) in enumerate(LAMP_CORNERS):
                signs.append(obj(f"Sign{i}{j}{k}", (x + dx * LAMP_CORNER, 0, z + dz * LAMP_CORNER), children=[
                    name_plate("Street", (dx * reach, 3.7, 0), 0, street),
                    name_plate("Avenue", (0, 2.7, dz * reach), 90, avenue),
                ]))
    return obj("StreetSigns", children=signs)


def street_names():
    """The roads as the minimap names them: each lies on its road's centre line, its x axis along the
    road, scaled to the road's length and width."""
    size = (ROAD_LENGTH, 1, 2 * ROAD_HALF)
    return obj("StreetNames", children=[
        *(obj(short, (0, 0, z), scale=size) for z, (_, short) in zip(STREETS_Z, STREET_NAMES)),
        *(obj(short, (x, 0, 0), (0, 90, 0), scale=size) for x, (_, short) in zip(AVENUES_X, AVENUE_NAMES)),
    ])


# --- the work sites' dressing ------------------------------------------------------------------

def cone(name, position):
    """A traffic cone that a vehicle knocks over: its body a box 0.36 m across and 0.7 m high, its look
    a wide skirt, a narrow top and a white band, in the cone's own (scaled) space."""
    return obj(name, position, scale=(0.36, 0.35, 0.36), components=[
        comp("BoxCollider", size=[1, 2, 1]), comp("RigidBody", mass=4, friction=2.5),
    ], children=[
        obj("Skirt", (0, -0.5, 0), scale=(1.0, 0.46, 1.0), components=[mesh("Cylinder", "cone")]),
        obj("Top", (0, 0.45, 0), scale=(0.62, 0.5, 0.62), components=[mesh("Cylinder", "cone")]),
        obj("Band", (0, 0.5, 0), scale=(0.66, 0.15, 0.66), components=[mesh("Cylinder", "marking")]),
    ])


def road_works_sign(name, position, yaw):
    """The road-works warning: an orange diamond edged in black on a post, read from both ways."""
    return obj(name, position, (0, yaw, 0), children=[
        box("Post", (0, 1.0, 0), (0.08, 2.0, 0.08), "asphalt"),
        box("Edge", (0, 1.9, 0), (0.92, 0.92, 0.04), "asphalt", rotation=(0, 0, 45)),
        box("Plate", (0, 1.9, 0), (0.8, 0.8, 0.05), "cone", rotation=(0, 0, 45)),
    ])


def site_signs(level):
    """Warning signs on the pavement on the right of the traffic coming up to either end of an
    excavator's or a printing machine's works: (name, position, yaw)."""
    direction, road, lo, hi = work_span(level)
    across = ROAD_HALF + 1.4
    if direction == "ew":
        return [("SignWest", (lo + 2, 0, road - across), 90), ("SignEast", (hi - 2, 0, road + across), 90)]
    return [("SignSouth", (road + across, 0, lo + 2), 0), ("SignNorth", (road - across, 0, hi - 2), 0)]


def site_dressing(level):
    return [road_works_sign(name, position, yaw) for name, position, yaw in site_signs(level)]


# --- the ten levels' work sites --------------------------------------------

def site_layout(level):
    if level in EXCAVATOR_LEVELS:
        return obj(f"Level{level}", active=False, children=[*excavator_site(level), *traffic(level)])
    if level in PRINTING_LEVELS:
        return obj(f"Level{level}", active=False, children=[*printing_site(level), *traffic(level)])
    (x, y, z), direction = SITES[level]
    along = (1, 0) if direction == "ew" else (0, 1)
    # Across the road toward the kerb of the site's lane, so the cones line the kerb, not the centre line.
    offset = z - min(STREETS_Z, key=lambda s: abs(s - z)) if direction == "ew" else \
        x - min(AVENUES_X, key=lambda a: abs(a - x))
    side = -1 if offset < 0 else 1
    across = (0, side) if direction == "ew" else (side, 0)
    children = []
    # Cones round the work area and a barrier across the lane ahead of it.
    for k, t in enumerate((-6, -3, 0, 3, 6)):
        px = x + along[0] * t + across[0] * 2.6
        pz = z + along[1] * t + across[1] * 2.6
        children.append(cone(f"Cone{k}", (px, 0.35, pz)))
    rotation = (0, 90 if direction == "ns" else 0, 0)
    bx, bz = x - along[0] * 9, z - along[1] * 9
    children.append(obj("Barrier", (bx, 0, bz), rotation, components=[
        comp("BoxCollider", size=[2.6, 1.1, 0.2], center=[0, 0.55, 0]), comp("RigidBody", mass=30),
    ], children=[
        # Red and white in bands, on two legs with rubber feet.
        box("Board", (0, 0.9, 0), (2.6, 0.35, 0.08), "marking"),
        *[box(f"Red{k}", (dx, 0.9, 0), (0.65, 0.33, 0.09), "car_red") for k, dx in enumerate((-0.65, 0.65))],
        box("LegL", (-1.1, 0.45, 0), (0.08, 0.9, 0.08), "asphalt"),
        box("LegR", (1.1, 0.45, 0), (0.08, 0.9, 0.08), "asphalt"),
        box("FootL", (-1.1, 0.03, 0), (0.12, 0.06, 0.6), "tyre"),
        box("FootR", (1.1, 0.03, 0), (0.12, 0.06, 0.6), "tyre"),
    ]))
    sx, sz = x + along[0] * 10 + across[0] * 3.5, z + along[1] * 10 + across[1] * 3.5
    children.append(road_works_sign("RoadWorksSign", (sx, 0, sz), rotation[1]))
    children += repair_station(level)
    if LEVELS[level].get("road_saw"):
        children.append(road_saw(level))
    return obj(f"Level{level}", active=False, children=children + traffic(level))


# The truck's levels: how bad each site's damage is (0 minor, 1 major) and its shape (0 square, 1 circle).
REPAIRS = {k: (REPAIRING_TYPES[level["repair"]], REPAIRING_SHAPES[level["shape"]])
           for k, level in enumerate(LEVELS) if "repair" in level}
NO_REPAIR = REPAIRING_TYPES["None"]
TOOL_BEHIND = 2.9     # the tool works this far behind the truck's origin
PARKED_HEIGHT = 0.8   # the truck's origin above the road when it stands on its wheels


def heading(level):
    """Which way a vehicle faces in the site's lane: (unit vector, yaw in degrees)."""
    (x, y, z), direction = SITES[level]
    if direction == "ew":
        road_z = min(STREETS_Z, key=lambda s: abs(s - z))
        return ((-1, 0, 0), 270) if z > road_z else ((1, 0, 0), 90)
    road_x = min(AVENUES_X, key=lambda a: abs(a - x))
    return ((0, 0, 1), 0) if x > road_x else ((0, 0, -1), 180)


def patch_visual(name, shape, material, top, active=True):
    # A flat patch whose top lies at `top` above the road.
    if shape == 1:
        return obj(name, (0, top - 0.01, 0), scale=(1.7, 0.01, 1.7), active=active,
                   components=[mesh("Cylinder", material)])
    return obj(name, (0, top - 0.01, 0), scale=(1.6, 0.02, 1.6), active=active, components=[mesh("Box", material)])


def damage_patch(name, shape, active=True):
    cracks = [box(f"Pothole{k}", (dx, 0.016, dz), (0.35, 0.01, 0.28), "asphalt")
              for k, (dx, dz) in enumerate(((-0.3, 0.2), (0.35, -0.25), (0.05, 0.45)))]
    return obj(name, active=active, components=[comp("Animation", clips=["Suck"])],
               children=[patch_visual("Cracks", shape, "damaged_asphalt", 0.018), *cracks])


def repair_patch(name, shape, flat):
    # Flat, it waits below the road until the filling step raises it.
    return obj(name, (0, -0.005 if flat else 0, 0), scale=(1, 0.02, 1) if flat else None,
               components=[comp("Animation", clips=["FillPatch"])],
               children=[patch_visual("Fresh", shape, "fresh_asphalt", 0.024)])


BAY_WIDTH, BAY_LENGTH = 3.4, 7.6  # the painted parking bay, m


def beacon():
    """A tall marker over the site, seen over the roofs from across the town; its shaft starts above
    the chase camera, so it never stands between the driver and the road."""
    # The mast is for finding the site from afar; close by, where the camera would show only a length of
    # its shaft at the screen's top edge, the bay hides it (ParkingBay.beacon).
    return obj("Beacon", children=[
        obj("Mast", children=[
            cylinder("Shaft", (0, 18.5, 0), 0.3, 19, "parking_mark"),
            obj("Head", (0, 29, 0), scale=(2.6, 2.6, 2.6), components=[mesh("Sphere", "parking_mark")]),
        ]),
        # Above the excavator's cab, which drives in under it.
        obj("Tip", (0, 4.4, 0), scale=(0.8, 0.6, 0.8), components=[mesh("Sphere", "parking_mark")]),
    ])


def repair_station(level):
    """Task0 on the site, its patches and the parking zone the truck stops in."""
    (x, y, z), _ = SITES[level]
    (dx, _, dz), yaw = heading(level)
    kind, shape = REPAIRS[level]
    station = obj("Task0", (x, 0, z), (0, yaw, 0), components=[
        comp("Task", task_type=TASK_TYPES["RepairRoad"], repair_type=kind, repair_shape=shape, next_parking=None),
    ], children=[
        obj("Patches", children=[damage_patch("DamagePatch", shape), repair_patch("RepairPatch", shape, flat=True)]),
        # Deep enough to hold the tool when the drill takes it further down.
        obj("PatchArea", tag="RepairPatch", components=[comp("BoxCollider", is_trigger=True, size=[1.8, 0.8, 1.8],
                                                             center=[0, -0.15, 0])]),
        obj("Position", (0, PARKED_HEIGHT, TOOL_BEHIND)),
    ])
    # The zone is laid where the truck will stand, so its move to the work position is a small one.
    zone = parking_zone("Parking0", (x + dx * TOOL_BEHIND, z + dz * TOOL_BEHIND), yaw, BAY_LENGTH)
    return [station, zone]


# What the bay's outline says, the first time (one end in, both); to a vehicle that stands in it
# facing the wrong way; and to one coming up to its front end, head on.
PARKING_HINTS = [
    "Orange: one end is in. Drive on to turn it green.",
    "Green: both ends are in. Now stop to start the job.",
    "Turn around: park facing the way the arrow points.",
    "The bay is parked in from its other end: go round.",
]


def parking_zone(name, at, yaw, length):
    """A painted bay, wide and long enough to drive into without care; each of its two triggers holds
    one end of the vehicle, from the bay's middle to its end."""
    half_w, half_l = BAY_WIDTH / 2, length / 2
    edges = [box(edge, (ex, 0.03, ez), size, "parking_mark") for edge, (ex, ez), size in (
        ("EdgeL", (-half_w, 0), (0.14, 0.01, length)), ("EdgeR", (half_w, 0), (0.14, 0.01, length)),
        ("EdgeFront", (0, half_l), (BAY_WIDTH, 0.01, 0.14)), ("EdgeBack", (0, -half_l), (BAY_WIDTH, 0.01, 0.14)))]
    # An arrow painted down the bay's middle points the way to stand in it: facing its front edge.
    head_z = half_l * 0.55
    arrow = obj("Arrow", (0, 0.03, 0), children=[
        box("Shaft", (0, 0, -half_l * 0.2), (0.3, 0.01, half_l * 1.1), "parking_mark"),
        box("HeadL", (-0.42, 0, head_z - 0.45), (0.3, 0.01, 1.4), "parking_mark", rotation=(0, 40, 0)),
        box("HeadR", (0.42, 0, head_z - 0.45), (0.3, 0.01, 1.4), "parking_mark", rotation=(0, -40, 0)),
    ])
    marks = [f"{e['name']}" for e in edges] + [f"Arrow/{part}" for part in ("Shaft", "HeadL", "HeadR")]
    trigger_length = half_l
    return obj(name, (at[0], 0, at[1]), (0, yaw, 0), tag="Goal", components=[
        comp("ParkingBay", marks=marks, looks=["parking_mark", "parking_one_end", "parking_both_ends"],
             size=[BAY_WIDTH, length], hint_box="/Canvas/TaskText", hints=PARKING_HINTS, beacon="Beacon/Mast"),
    ], children=[
        *edges, arrow, beacon(),
        obj("FrontParking", (0, 0.8, trigger_length / 2), components=[
            comp("BoxCollider", is_trigger=True, size=[BAY_WIDTH - 0.6, 1.6, trigger_length]),
            comp("ParkingHandling")]),
        obj("BackParking", (0, 0.8, -trigger_length / 2), components=[
            comp("BoxCollider", is_trigger=True, size=[BAY_WIDTH - 0.6, 1.6, trigger_length]),
            comp("ParkingHandling")]),
    ])


# --- the excavator's and the printing machine's sites ---------------------------------------

PRINT_LENGTH = 30    # m of new road from where the machine stands to the finish
EXCAVATOR_BAY = 6.4  # the excavator (4.8 m) stops within 0.7 m of the bay's middle: the pile in reach


def printing_machine_place(level):
    """Where the machine stands on the level and which way it prints: ((x, z), yaw)."""
    if level in PRINTING_LEVELS:
        (x, _, z), _ = SITES[level]
        return (x + ROAD_HALF / 2, z - 22), 0  # the northbound lane of East Avenue, short of the gap
    if level in EXCAVATOR_LEVELS:
        g = excavator_site_geometry(level)
        return g["machine"], g["yaw"]
    (x, _, z), direction = SITES[level]  # not used: the machine stays switched off
    return ((x + 12, z) if direction == "ew" else (x, z + 12)), (90 if direction == "ew" else 0)


def finish_marker(level, active):
    """A chequered gate across the machine's lane where the new road ends; the hopper's trigger meets
    it after PRINT_LENGTH of printing."""
    (mx, mz), yaw = printing_machine_place(level)
    ahead = PRINT_LENGTH + COASTER_FRONT + 0.5
    dx, dz = round(math.sin(math.radians(yaw))), round(math.cos(math.radians(yaw)))
    fx, fz = mx + dx * ahead, mz + dz * ahead
    return obj("Finish", (fx, 0, fz), (0, yaw, 0), tag="Finish", active=active, components=[
        comp("BoxCollider", is_trigger=True, size=[4.0, 3.0, 1.0], center=[0, 1.5, 0]),
    ], children=[
        cylinder("PostL", (-2.2, 1.5, 0), 0.08, 3.0, "steel"),
        cylinder("PostR", (2.2, 1.5, 0), 0.08, 3.0, "steel"),
        box("Banner", (0, 2.75, 0), (4.4, 0.5, 0.04), "finish_flag"),
        box("Line", (0, 0.03, 0), (3.6, 0.01, 0.5), "finish_flag"),
    ])


def kerb_cones(level, offsets, start, count, step=6):
    """Cones along the kerbs of the work, `offsets` across the road from its centre line: clear of
    the vehicles' lanes and of the new road."""
    (x, _, z), direction = SITES[level]
    cones = []
    for side in offsets:
        for k in range(count):
            t = start + k * step
            px, pz = (x + t, z + side) if direction == "ew" else (x + side, z + t)
            cones.append(cone(f"Cone{len(cones)}", (px, 0.35, pz)))
    return cones


# --- breakable props ---------------------------------------------------------------------------

# Truck levels with a road saw on the pavement a little past the site: the crew's saw slices the
# end off a slab of old road, a strip a second, and the strips drop onto a pallet. The slab and its
# strips are tagged "Finish", which is what the saw cuts; the only thing that reacts to the tag, the
# printing machine's hopper, is switched off on a truck's level.
SAW_AHEAD = 28  # m along the road past the site
SAW_STEPS = [1.5, 1.0, 0.5, 0.0]  # where along the slab (4 m, its middle 0) the saw stands each second
SAW_PARKED = -2.4  # then past the slab's far end, so it cuts nothing more (not the strips below it)
SAW_SIGHT = 40  # m: the crew starts sawing once the truck is this near, so its driver sees the cuts


def road_saw(level):
    (x, _, z), direction = SITES[level]
    assert direction == "ew", "the saw stands along a street"
    street = min(STREETS_Z, key=lambda s: abs(s - z))
    side = 1 if z > street else -1
    at = (x + SAW_AHEAD, 0, street + side * (ROAD_HALF + 1.6))
    return obj("RoadSaw", at, children=[
        obj("OldRoad", (0, 0.9, 0), scale=(4, 0.2, 1), tag="Finish", components=[
            mesh("Box", "damaged_asphalt"), comp("BoxCollider", size=[1, 1, 1])]),
        box("Trestle", (-1.2, 0.4, 0), (1.6, 0.8, 0.9), "steel", solid=True),
        box("Pallet", (1.1, 0.06, 0), (2.0, 0.12, 1.2), "brick", solid=True),
        # Its right axis runs along the slab: each cut goes across it.
        dusty(obj("Saw", (SAW_STEPS[0], 1.7, 0), components=[
            comp("ToolUser", capMaterial="concrete", sight_distance=SAW_SIGHT),
            comp("Animation", clips=["SawSteps"], default_clip="SawSteps"),
        ], children=[
            box("Housing", (0, 0.25, 0), (0.3, 0.4, 0.6), "truck_yellow"),
            obj("Blade", (0, -0.2, 0), (0, 0, 90), (0.7, 0.01, 0.7), [mesh("Cylinder", "steel")]),
            saw_sound(),
        ]), "ToolUser", (0, -0.6, 0)),
    ])


def saw_steps_clip():
    keys = []
    for k, step in enumerate(SAW_STEPS):
        if k:
            keys.append((k - 0.1, step, 1.7, 0))  # a quick move just before each second's cut
        keys.append((k + 0.5, step, 1.7, 0))
    keys.insert(0, (0, SAW_STEPS[0], 1.7, 0))
    keys.append((len(SAW_STEPS) - 0.1, SAW_PARKED, 1.7, 0))
    return {"note": "The road saw steps along its slab, a strip a second.", "length": keys[-1][0],
            "curves": [curve("", "position", keys)]}


# Old concrete blocks by an excavator's bay, on the pavement at its right: they break up as the
# excavator comes by or parks beside them, making way for the work. Unscaled boxes, so their shards
# are the blocks' own faces. They stand on an old footing, solid, a little above the pavement, so
# their shards lie in sight on it.
BLOCKS_ALONG = (-3.5, -2.2, 2.5)  # m ahead of the bay's middle
BLOCKS_REACH = 7  # m from the excavator: 4.3 across from its lane, 4.8 to 6 from it parked
FOOTING_TOP = 0.13


def old_blocks(level):
    g = excavator_site_geometry(level)
    (bx, bz), (ax, az), (lx, lz) = g["bay"], g["ahead"], g["left"]
    right = -(ROAD_HALF + 1.8) + ROAD_HALF / 2  # from the bay's lane to the pavement beyond the kerb
    at = lambda forward, across: (bx + ax * forward + lx * across, bz + az * forward + lz * across)
    fx, fz = at(sum(BLOCKS_ALONG) / len(BLOCKS_ALONG), right)
    parts = [box("OldFooting", (fx, FOOTING_TOP / 2, fz), (12, FOOTING_TOP, 3) if ax else (3, FOOTING_TOP, 12),
                 "concrete", solid=True)]
    for k, forward in enumerate(BLOCKS_ALONG):
        px, pz = at(forward, right)
        parts.append(obj(f"OldBlock{k}", (px, FOOTING_TOP + 0.5, pz), (0, 15 * k, 0), components=[
            mesh("Box", "concrete"), comp("BoxCollider", size=[1, 1, 1]),
            comp("DivideCube", reach=BLOCKS_REACH, sound="../Shards", shards="shards")]))
    return parts + [shards_speaker(fx, fz)]


def excavator_site(level):
    """Task0, the excavator's: park in the bay, scoop the pile, swing it into the machine's hopper.
    Task1, the machine's: print up to the finish, whose gate the excavator task shows."""
    g = excavator_site_geometry(level)
    bx, bz = g["bay"]
    hx, hz = g["hopper"]
    layout = f"/Levels/Level{level}"
    excavation = obj("Task0", (bx, 0, bz), components=[
        comp("Task", task_type=TASK_TYPES["Excavator"], repair_type=NO_REPAIR, repair_shape=NO_REPAIR,
             next_parking=f"{layout}/Finish"),
    ], children=[
        # Shown once the bucket is full: where the load goes.
        obj("Parking", children=[obj("DeliverMarker", (hx - bx, 4.2, hz - bz), active=False, children=[
            obj("Head", (0, 0.9, 0), scale=(0.9, 0.9, 0.9), components=[mesh("Sphere", "parking_mark")]),
            cylinder("Shaft", (0, 0, 0), 0.12, 1.4, "parking_mark"),
        ])]),
    ])
    construction = obj("Task1", components=[
        comp("Task", task_type=TASK_TYPES["ConstructRoad"], repair_type=NO_REPAIR, repair_shape=NO_REPAIR,
             next_parking=None)])
    return [excavation, construction, parking_zone("Parking0", g["bay"], g["yaw"], EXCAVATOR_BAY),
            brick_pile(level), finish_marker(level, active=False),
            *kerb_cones(level, (-4.6, 4.6), -10 * g["ahead"][0], 8, 6 * g["ahead"][0]), *old_blocks(level),
            *site_dressing(level)]


def printing_site(level):
    """Task0, the machine's own: start it and print up to the finish gate."""
    return [obj("Task0", components=[comp("Task", task_type=TASK_TYPES["ConstructRoad"],
                                          repair_type=NO_REPAIR, repair_shape=NO_REPAIR, next_parking=None)]),
            finish_marker(level, active=True), *kerb_cones(level, (4.6,), -24, 7), *site_dressing(level)]


# --- traffic --------------------------------------------------------------------------------

# The four blocks between the streets and avenues, by their south-west corner; traffic circles one in
# the lanes next to it, the block on its right.
BLOCKS = [(-100, -80), (0, -80), (-100, 0), (0, 0)]
BLOCK_SIZE = (100, 80)
CORNER_CUT = 6  # m before and after a crossing where a vehicle turns


def work_span(level):
    """The road the level's work occupies: (direction, the road's centre line, from, to)."""
    (x, _, z), direction = SITES[level]
    if level in EXCAVATOR_LEVELS:
        reach = sorted((x - 10 * EXCAVATOR_HEADING[level], x + (PRINT_LENGTH + 8) * EXCAVATOR_HEADING[level]))
        return "ew", z, reach[0], reach[1]
    if level in PRINTING_LEVELS:
        (mx, mz), _ = printing_machine_place(level)
        return "ns", x, mz - 5, mz + PRINT_LENGTH + 8
    road = min(STREETS_Z, key=lambda r: abs(r - z)) if direction == "ew" else min(AVENUES_X, key=lambda r: abs(r - x))
    along = x if direction == "ew" else z
    return direction, road, along - 14, along + 14


def block_touches(block, span):
    x0, z0 = block
    x1, z1 = x0 + BLOCK_SIZE[0], z0 + BLOCK_SIZE[1]
    direction, road, lo, hi = span
    if direction == "ew":
        return road in (z0, z1) and lo < x1 + ROAD_HALF and hi > x0 - ROAD_HALF
    return road in (x0, x1) and lo < z1 + ROAD_HALF and hi > z0 - ROAD_HALF


def block_route(block):
    """Waypoints round the block in its inner lanes, anticlockwise seen from above (east along its
    north side), the corners cut."""
    x0, z0 = block
    x1, z1 = x0 + BLOCK_SIZE[0], z0 + BLOCK_SIZE[1]
    lane = ROAD_HALF / 2
    a, b = x0 + lane, x1 - lane
    c, d = z0 + lane, z1 - lane
    cut = CORNER_CUT
    # South side westward, west side northward, north side eastward, east side southward.
    return [(b - cut, c), (a + cut, c), (a, c + cut), (a, d - cut), (a + cut, d), (b - cut, d), (b, d - cut),
            (b, c + cut)]


# The traffic's shapes: a body's length, width and height, its wheelbase and wheels, where its cabin
# stands (the glass band's centre along the car and its length) and how tall the band is. The
# collider stays the route's box; the body fits inside it give or take a bumper.
CAR_SHAPES = {
    "hatchback": {"length": 3.9, "width": 1.72, "sill": 0.95, "base": 2.45, "wheel": 0.31,
                  "cabin": (-0.3, 2.1), "band": 0.42},
    "saloon": {"length": 4.25, "width": 1.78, "sill": 0.92, "base": 2.65, "wheel": 0.32,
               "cabin": (-0.1, 2.0), "band": 0.4},
    "van": {"length": 4.2, "width": 1.8, "sill": 1.0, "base": 2.7, "wheel": 0.33,
            "cabin": (0.9, 1.0), "band": 0.45, "box": 1.72},
    "bus": {"length": 9.9, "width": 2.48, "sill": 1.45, "base": 5.6, "wheel": 0.5, "rear": -0.8,
            "cabin": (0, 9.7), "band": 0.85, "pillars": 6},
}


def car_body_parts(shape, paint):
    """A traffic car from the road up: the lower body, the glass band of its cabin with pillars and a
    roof over it (or a van's box behind its cab), bumpers, grille, lamps and mirrors. The dark trim is
    drawn in the glass's material: a car is then four draws, as many as its paint, glass and lamps."""
    s = CAR_SHAPES[shape]
    length, width, sill = s["length"], s["width"], s["sill"]
    front, back = length / 2, -length / 2
    centre, cabin = s["cabin"]
    band = s["band"]
    bottom = 0.25
    parts = [slab((0, (bottom + sill) / 2, 0), (width, sill - bottom, length), paint)]
    top = sill + band
    parts += [slab((0, sill + band / 2, centre), (width - 0.12, band, cabin), "glass"),
              slab((0, top + 0.04, centre), (width - 0.14, 0.08, cabin - 0.06), paint)]
    # Pillars at the glass's corners, and across it at even spacing between.
    pillars = s.get("pillars", 2)
    for k in range(pillars + 1):
        z = centre - cabin / 2 + 0.04 + (cabin - 0.08) * k / pillars
        parts.append(slab((0, sill + band / 2, z), (width - 0.1, band, 0.09), paint))
    if "box" in s:  # a van's load box behind the cab, as tall as the cab's roof
        box_length = front - cabin - 0.05 - back
        parts.append(slab((0, (sill + s["box"]) / 2 + 0.02, back + box_length / 2),
                          (width, s["box"] - sill + 0.04, box_length), paint))
    parts += [slab((0, bottom + 0.12, front + 0.04), (width + 0.02, 0.2, 0.1), "glass"),
              slab((0, bottom + 0.12, back - 0.04), (width + 0.02, 0.2, 0.1), "glass"),
              slab((0, sill - 0.2, front + 0.005), (width * 0.4, 0.16, 0.02), "glass"),
              *mirrored([slab((width / 2 - 0.22, sill - 0.14, front + 0.008), (0.3, 0.12, 0.02), "headlamp"),
                         slab((width / 2 - 0.18, sill - 0.1, back - 0.008), (0.26, 0.12, 0.02), "lamp_red"),
                         slab((width / 2 + 0.07, sill + 0.06, centre + cabin / 2 - 0.15), (0.14, 0.1, 0.06),
                              "glass"),
                         slab((width / 2 + 0.003, (bottom + sill) / 2, 0), (0.01, 0.05, length * 0.8), "glass"),
                         ])]
    return parts


def traffic_vehicle(name, route_path, route, start, length, width, height, shape, paint, speed):
    """A car or a bus going round its route; it halts while the player's vehicle is close ahead."""
    n = len(route)
    here, ahead = route[start], route[(start + 1) % n]
    yaw = math.degrees(math.atan2(ahead[0] - here[0], ahead[1] - here[1]))
    waypoints = [f"{route_path}/P{(start + 1 + k) % n}" for k in range(n)]
    s = CAR_SHAPES[shape]
    track, r = s["width"] - 0.3, s["wheel"]
    return obj(name, (here[0], 0, here[1]), (0, round(yaw, 2), 0), tag="Traffic", components=[
        comp("RigidBody", mass=1500, is_kinematic=True),
        comp("BoxCollider", size=[width, height, length], center=[0, height / 2 + 0.2, 0]),
        comp("NavigationAgent", waypoints=waypoints, speed=speed, loop=True),
    ], children=[
        compound("Body", f"traffic_{shape}", car_body_parts(shape, paint)),
        # Traffic turns as its route says, not by steering: its wheels only roll, an axle at a time.
        *wheels(s["base"], track, r, 0.22 if shape != "bus" else 0.3, steers=False,
                rear=s.get("rear", 0) - s["base"] / 2),
        # Ahead of it, in its lane: a body in here makes it wait.
        obj("StopZone", (0, 1.0, length / 2 + 3.5), components=[
            comp("BoxCollider", is_trigger=True, size=[width + 0.6, 2.0, 6.0]), comp("TrafficStop")]),
        *traffic_sounds(name),
    ])


def traffic(level):
    """Two cars round one block and a bus and a car round another, on blocks clear of the level's work;
    the cars' shapes and paints vary with the level."""
    span = work_span(level)
    free = [b for b in BLOCKS if not block_touches(b, span)][:2]
    layout = f"/Levels/Level{level}/Traffic"
    routes, vehicles = [], []
    cars = [("hatchback", "paint_red"), ("saloon", "paint_white"), ("van", "paint_white"),
            ("saloon", "paint_blue"), ("hatchback", "paint_green"), ("saloon", "paint_silver")]
    car = lambda k: cars[(level * 2 + k) % len(cars)]
    kinds = [[("Car", 4.2, 1.8, 1.5, *car(0), 8.0, 0), ("Car", 4.2, 1.8, 1.5, *car(1), 8.0, 4)],
             [("Bus", 10.0, 2.5, 2.8, "bus", "paint_bus_blue", 6.0, 1), ("Car", 4.2, 1.8, 1.5, *car(3), 7.0, 5)]]
    for r, block in enumerate(free):
        route = block_route(block)
        path = f"{layout}/Route{r}"
        routes.append(obj(f"Route{r}", children=[obj(f"P{k}", (x, 0, z)) for k, (x, z) in enumerate(route)]))
        for kind, length, width, height, shape, paint, speed, start in kinds[r]:
            vehicles.append(traffic_vehicle(f"{kind}{len(vehicles)}", path, route, start, length, width, height,
                                            shape, paint, speed))
    return [obj("Traffic", children=routes + vehicles)]


def site_patches():
    """The ten sites' damage and repaired surfaces; the level shows those of the other levels."""
    def at(level, child):
        (x, y, z), _ = SITES[level]
        _, yaw = heading(level)
        child["position"] = [x, 0, z]
        child["rotation"] = [0, yaw, 0]
        return child
    shape = lambda level: REPAIRS.get(level, (0, 0))[1]
    damage = [at(k, damage_patch(f"Damage{k}", shape(k), active=False)) for k in range(LEVEL_COUNT)]
    repair = [at(k, repair_patch(f"Repair{k}", shape(k), flat=False)) for k in range(LEVEL_COUNT)]
    for r in repair:
        r["active"] = False
    return obj("SitePatches", components=[comp("PatchesHandling")],
               children=[obj("Damage", children=damage), obj("Repair", children=repair)])


def printing_machine_positions():
    points = []
    for level in range(LEVEL_COUNT):
        (x, z), yaw = printing_machine_place(level)
        points.append(obj(f"Position{level}", (round(x, 3), 0, round(z, 3)), (0, yaw, 0)))
    return obj("PrintingMachinePositions", children=points)


# --- the vehicles ------------------------------------------------------------

# A driven vehicle's origin rides on its suspension about this far above the
# road (wheel mount 0.1 above it, 0.35 of spring, wheels of 0.5).
RIDE_HEIGHT = 0.75


def model(parts, ride):
    """Visual parts drawn from the road up, hung from an origin `ride` above it."""
    for p in parts:
        p.setdefault("position", [0, 0, 0])[1] -= ride
    return parts





# --- shapes the models are built from ------------------------------------------

# The meshes of primitive parts the models use (assets/meshes/NAME.json), by name: a body of many
# shapes is drawn as one call a material, while what moves (wheels, doors, the arm) stays an object.
MESHES = {}


def part(shape, position, scale, material, rotation=(0, 0, 0), sides=None):
    """One primitive of a mesh; `sides`: the faces round a cylinder or sphere (fewer for small ones, each
    triangle costs a software renderer its setup)."""
    p = {"shape": shape, "position": list(position), "rotation": list(rotation), "scale": list(scale),
         "material": material}
    if sides:
        p["sides"] = sides
    return p


def slab(position, size, material, rotation=(0, 0, 0)):
    return part("Box", position, size, material, rotation)


def along(p, q):
    """The Euler angles that turn a shape's y axis from p towards q (Ry * Rx, as Transform has them)."""
    d = [q[k] - p[k] for k in range(3)]
    length = math.sqrt(sum(v * v for v in d))
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1] / length))))
    yaw = math.degrees(math.atan2(d[0], d[2])) if abs(d[0]) + abs(d[2]) > 1e-9 else 0.0
    return (pitch, yaw, 0), length, [(p[k] + q[k]) / 2 for k in range(3)]


def rod(p, q, radius, material, sides=6):
    """A cylinder from p to q: a ram, a pipe, a post."""
    rotation, length, middle = along(p, q)
    return part("Cylinder", middle, (radius * 2, length / 2, radius * 2), material, rotation, sides)


def bar(p, q, width, depth, material):
    """A box from p to q, `width` across (its x) and `depth` thick: a beam, a strut."""
    rotation, length, middle = along(p, q)
    return part("Box", middle, (width, length, depth), material, rotation)


def drum(position, radius, width, material, axis="x", sides=None):
    """A cylinder lying along x (a wheel's axle) or z (a tank), or standing (y); 12 sides unless told, fewer
    for a small one."""
    rotation = {"x": (0, 0, 90), "z": (90, 0, 0), "y": (0, 0, 0)}[axis]
    sides = sides or (12 if radius > 0.12 else 8)
    return part("Cylinder", position, (radius * 2, width / 2, radius * 2), material, rotation, sides)


def ball(position, size, material, sides=8):
    return part("Sphere", position, size, material, sides=sides)


def shifted(parts, dx=0, dy=0, dz=0):
    for p in parts:
        p["position"] = [p["position"][0] + dx, p["position"][1] + dy, p["position"][2] + dz]
    return parts


def mirrored(parts):
    """The parts and their copies on the other side (x to -x): mirrors, lamps, steps."""
    copies = []
    for p in parts:
        q = dict(p, position=[-p["position"][0], *p["position"][1:]],
                 rotation=[p["rotation"][0], -p["rotation"][1], -p["rotation"][2]])
        copies.append(q)
    return parts + copies


def compound(name, mesh_name, parts, position=(0, 0, 0), rotation=(0, 0, 0), components=(), children=None):
    """An object that draws `parts` as one mesh (meshes/MESH_NAME.json), one sub-mesh a material."""
    materials, written = [], []
    for p in parts:
        if p["material"] not in materials:
            materials.append(p["material"])
        entry = {"shape": p["shape"], "position": [round(v, 4) for v in p["position"]]}
        if any(p["rotation"]):
            entry["rotation"] = [round(v, 3) for v in p["rotation"]]
        entry["scale"] = [round(v, 4) for v in p["scale"]]
        if "sides" in p:
            entry["sides"] = p["sides"]
        entry["slot"] = materials.index(p["material"])
        written.append(entry)
    data = {"parts": written}
    assert MESHES.get(mesh_name, data) == data, f"two different meshes named {mesh_name}"
    MESHES[mesh_name] = data
    return obj(name, position, rotation, components=[comp("MeshRenderer", mesh=mesh_name, materials=materials),
                                                      *components], children=children)


def wheel_parts(radius, width, rim):
    """A tyre on a rim with spokes and a hub on both faces, so a turning wheel reads as turning."""
    face = width / 2 + 0.012
    small = radius < 0.4  # a car's: fewer faces round it
    parts = [drum((0, 0, 0), radius, width, "tyre", sides=12 if small else 16),
             drum((0, 0, 0), radius * 0.66, width + 0.016, rim, sides=10 if small else 12),
             drum((0, 0, 0), radius * 0.2, width + 0.06, rim, sides=6)]
    for turn in ((0, 90) if small else (0, 60, 120)):
        parts.append(slab((0, 0, 0), (width + 0.03, radius * 1.22, radius * 0.13), "tyre", (turn, 0, 0)))
    # A valve and a bolt ring mark on one face: the spokes' star is symmetric, these are not.
    parts.append(slab((face, radius * 0.45, 0), (0.02, radius * 0.1, radius * 0.1), rim))
    return parts


def wheel(name, position, radius, width, steers, rim="wheel_rim"):
    """A wheel that rolls with its vehicle (and steers, in front): its mesh turns on its own object."""
    mesh_name = f"wheel_{int(round(radius * 100))}_{int(round(width * 100))}"
    return compound(name, mesh_name, wheel_parts(radius, width, rim), position,
                    components=[comp("VehicleWheel", radius=radius, steers=steers)])


def axle(name, position, radius, width, track, rim="wheel_rim"):
    """Two wheels that only roll, on one object turning about the line through both hubs: half the draws
    of two wheels."""
    mesh_name = f"axle_{int(round(radius * 100))}_{int(round(width * 100))}_{int(round(track * 100))}"
    parts = [p for side in (-1, 1) for p in shifted(wheel_parts(radius, width, rim), dx=side * track / 2)]
    return compound(name, mesh_name, parts, position, components=[comp("VehicleWheel", radius=radius)])


def wheels(base, track, radius, width=0.3, rim="wheel_rim", steers=True, rear=None):
    """Front wheels that steer, each on its own, or an axle; the rear axle; `rear` puts it elsewhere than
    half the base behind."""
    z = -base / 2 if rear is None else rear
    front = ([wheel(f"Wheel{k}", (sx * track / 2, radius, base / 2), radius, width, True, rim)
              for k, sx in enumerate((-1, 1))] if steers else
             [axle("FrontWheels", (0, radius, base / 2), radius, width, track, rim)])
    return front + [axle("RearWheels", (0, radius, z), radius, width, track, rim)]


def beacon_lamp(position):
    # The flashing lamp on the roof: an object of its own, so its lamp can be lit apart from the body.
    return obj("Beacon", position, scale=(0.28, 0.1, 0.28), components=[mesh("Cylinder", "beacon_amber")])


def camera_view(follow, viewpoints):
    children = [obj("FollowPoint", follow)]
    for k, (position, rotation) in enumerate(viewpoints, start=1):
        children.append(obj(f"View{k}", position, rotation))
    return obj("CameraView", children=children)


# --- sounds ----------------------------------------------------------------------
# Sounds placed in the town are heard from the camera (its AudioListener): full up to
# `near_distance`, fading to nothing at `far_distance`, panned to the side they are on.
# The vehicle in play is never far from the camera, so its sounds carry far.
NEAR_VEHICLE = dict(spatial=True, near_distance=18, far_distance=150)
NEAR_TOWN = dict(spatial=True, near_distance=8, far_distance=90)


def speaker(name, clip=None, loop=False, position=(0, 0, 0), placed=NEAR_VEHICLE, **fields):
    source = comp("AudioSource", clip=clip, loop=loop, **placed)
    return obj(name, position, components=[source, *[comp(kind, **f) for kind, f in fields.items()]])


def engine_audio(clip):
    # Silent until its VehicleSounds gives it the note of the vehicle's speed and throttle.
    return obj("Audio", (0, 0.5, 0), components=[comp("AudioSource", clip=clip, loop=True, play_on_awake=True,
                                                      volume=0, **NEAR_VEHICLE)])


# Per vehicle: the speed its engine's pitch tops out at (its controller's top speed, the
# machine's creep), that pitch, its loudness pulling hard (under the music's, with the
# sound setting at its default), and what else it sounds.
VEHICLE_SOUNDS = {
    "RepairTruck": {"top_speed": 60, "top_pitch": 1.8, "level": 0.25, "hiss": "brake_hiss", "beeper": True,
                    "work": lambda: [speaker("Roller", "roller", True, ClipSound={
                        "animation": "../..", "clip": "Roll", "source": ".", "level": 0.8})]},
    "Excavator": {"top_speed": 35, "top_pitch": 1.6, "level": 0.25, "beeper": True, "work": lambda: [
        # The hydraulics while the boom and the turret follow their sliders.
        speaker(part, "hydraulics", True, MotionSound={"watched": f"../../Turret/SwingPivot/{path}",
                                                      "source": ".", "full_turn": 25, "level": 0.6})
        for part, path in (("Boom", "Swing/Upper/BoomBase/Boom"), ("Swing", "Swing"))]},
    "RoadPrintingMachine": {"top_speed": 8, "top_pitch": 1.3, "level": 0.2, "work": lambda: [
        speaker("Belt", "printer_belt", True, MotionSound={"watched": "../..", "source": ".", "full_move": 1.8,
                                                           "level": 0.35})]},
}


def vehicle_sounds(name):
    """The vehicle's "Sounds": its engine following speed and throttle, the beeper, the hiss and the
    knock's thud, and its work's sounds."""
    tuning = VEHICLE_SOUNDS[name]
    children = [speaker("Knocks")]
    fields = dict(engine="../Audio", effects="Knocks", thud="knock_thud", top_speed=tuning["top_speed"],
                  top_pitch=tuning["top_pitch"], engine_level=tuning["level"])
    if tuning.get("beeper"):
        children.append(speaker("Beeper", "reverse_beeper", True))
        fields["beeper"] = "Beeper"
    if tuning.get("hiss"):
        fields["hiss"] = tuning["hiss"]
    return obj("Sounds", components=[comp("VehicleSounds", **fields)], children=children + tuning["work"]())


def traffic_sounds(name):
    """A traffic vehicle's engine: its own loop, in its place in the town, following the sound setting."""
    bus = name.startswith("Bus")
    return [obj("Audio", (0, 0.6, 0), components=[
        comp("AudioSource", clip="engine_bus" if bus else "engine_car", loop=True, play_on_awake=True,
             volume=0, **NEAR_TOWN)]),
            obj("Sounds", components=[comp("VehicleSounds", engine="../Audio", top_speed=45, top_pitch=1.5,
                                           engine_level=0.5 if bus else 0.35, follows_setting=True)])]


def saw_sound():
    return speaker("SawSound", "road_saw", True, placed=NEAR_TOWN,
                   ClipSound={"animation": "..", "clip": "SawSteps", "source": ".", "level": 0.7})


def shards_speaker(x, z):
    # Beside the blocks and outlasting them: the crack and their shards landing.
    return speaker("Shards", position=(x, 0.5, z), placed=NEAR_TOWN)


def bucket_sound():
    return [comp("AudioSource", **NEAR_VEHICLE),
            comp("ContactSound", tag="Bricks", source=".", sound="bucket_scrape")]


def hopper_sound():
    return [comp("AudioSource", **NEAR_VEHICLE),
            comp("ContactSound", tag="Bricks", source=".", sound="bricks_hopper")]


def ambience():
    # The town under the level's music: distant traffic and birds.
    return obj("Ambience", components=[comp("AudioSource", clip="ambience_town", loop=True, play_on_awake=True,
                                            volume=0),
                                       comp("AmbienceSound", source=".", level=0.7)])


def vehicle_kind(record):
    """What the vehicle is to its level (the game's VehicleKind), from its record."""
    return comp("VehicleKind", task_type=TASK_TYPES[record["task"]], driven=record["driven"],
                camera_height=float(record["camera_height"]), camera_distance=float(record["camera_distance"]),
                controls=record["controls"], places_machine=record["places_machine"])


def vehicle_fittings(name):
    """What the vehicle's record gives its prefab: the camera's follow point and views (the task view
    first), and its engine's sound."""
    record = next(v for v in VEHICLES if v["name"] == name)
    return [camera_view(record["camera_follow"], record["camera_views"]), engine_audio(record["engine_sound"]),
            vehicle_sounds(name)]


def body(size, ride):
    # The collider the world and the work-site triggers see; it rides on the body.
    return obj("PlayerBody", tag="PlayerBody",
               components=[comp("BoxCollider", size=list(size), center=[0, size[1] / 2 + 0.35 - ride, 0])])


def parking_colliders(half_length):
    # One at each end: a parking zone's two triggers each look for one of them by name.
    return [obj(name, (0, 0.2, z), components=[comp("BoxCollider", size=[1.0, 0.5, 0.6])])
            for name, z in (("FrontParking", half_length), ("BackParking", -half_length))]


# --- the vehicles' lamps, exhaust and beacons; the work's dust -------------------------------
# Each vehicle's model calls these where its lamps, pipe and beacon go; what they show is run by
# the engine's VehicleLamps, ExhaustPuffs and Flasher and the tools' own dust.

LENS_DEPTH = 0.02  # m: a lens of ours stands half out of the face it is set in
LIT_PROUD = 0.01   # m: a lit lamp's faces stand this far outside its lens, so the two never fight


def unshadowed(name, position, size, material):
    # Lamps are too small to cast a shadow worth its draw.
    return obj(name, position, scale=size,
               components=[comp("MeshRenderer", mesh="Box", materials=[material], cast_shadows=False)])


def rear_lamps(brake_at, brake_size, reverse_at, reverse_size, model_has_brake_lenses=False):
    """The brake and reversing lamps, each pair given by its right lens's centre (x, height above the
    road, z) and size, the left one mirrored. Dark lenses (but the brake lamps' where the model has its
    own); the lit lamps over them while the vehicle brakes, or while it is in reverse."""
    lit = lambda size: [v + 2 * LIT_PROUD for v in size]
    pairs = (("Brake", brake_at, brake_size, "lamp_brake"), ("Reverse", reverse_at, reverse_size, "lamp_reverse"))
    sides = (("L", -1), ("R", 1))
    lenses = [unshadowed(f"{kind}Lens{side}", (sign * x, y, z), list(size), material)
              for kind, (x, y, z), size, material in pairs
              if not (kind == "Brake" and model_has_brake_lenses) for side, sign in sides]
    groups = [obj(kind, active=False, children=[unshadowed(f"Lamp{side}", (sign * x, y, z), lit(size), material + "_lit")
                                               for side, sign in sides])
              for kind, (x, y, z), size, material in pairs]
    return obj("RearLamps", components=[comp("VehicleLamps", brake="Brake", reverse="Reverse")],
               children=lenses + groups)


def exhaust_smoke(at, rotation=(0, 0, 0)):
    """Smoke out of an exhaust's open end at `at`, blown along the end's up (`rotation` turns it): a
    trickle at idle, more at throttle, a puff on pulling away (ExhaustPuffs)."""
    return obj("Exhaust", at, rotation, components=[
        comp("ParticleSystem", rate=2, lifetime=1.0, speed=0.9, spread=12, size=0.14, growth=3.0,
             gravity=[0, 0.4, 0], color=[0.5, 0.5, 0.52, 1], effect=True),
        comp("ExhaustPuffs", idle_rate=2, full_rate=16, pull_away_puff=12)])


def flash_beacons(part, period=0.8):
    """Every object named Beacon on a vehicle flashes: a lit copy of its own mesh, a little larger so it
    covers it, shown for half of every period (Flasher)."""
    for child in part.get("children", []):
        flash_beacons(child, period)
    if part["name"] != "Beacon":
        return
    beacon = part
    shape = next(c for c in beacon["components"] if c["type"] == "MeshRenderer")["fields"]["mesh"]
    beacon["components"].append(comp("Flasher", lamp="Lit", period=period, lit_fraction=0.5))
    beacon.setdefault("children", []).append(obj("Lit", scale=(1.08, 1.08, 1.08), active=False, components=[
        comp("MeshRenderer", mesh=shape, materials=["beacon_lit"], cast_shadows=False)]))


def dusty(tool, component, at, colour=(0.78, 0.76, 0.72, 1), burst_only=False):
    """Gives a tool the dust its component (the saw's ToolUser, the bucket's BricksHandling) raises, from
    `at` on the tool: blown while it runs, and in bursts."""
    tool["children"] = tool.get("children", []) + [obj("Dust", at, components=[
        comp("ParticleSystem", play_on_awake=False, rate=0 if burst_only else 22, lifetime=1.3, speed=1.4,
             spread=75, size=0.14, growth=2.5, gravity=[0, -0.6, 0], color=list(colour), effect=True)])]
    next(c for c in tool["components"] if c["type"] == component).setdefault("fields", {})["dust"] = "Dust"
    return tool


STEP_CLIPS = ["Scan", "Drill", "Suction", "Fill", "Roll"]
STEP_NAMES = ["Scan", "Drill", "Suck", "Fill", "Roll"]
# The tool arm's height on the truck: stowed; at work, where its trigger is on the
# patch; and drilling, deeper, where the drill's trigger reaches the patch too.
TOOL_UP, TOOL_DOWN, TOOL_DRILLING = 1.4, 0.7, 0.2


def tool_arm():
    effect = lambda name, colour, speed: obj(name, (0, -0.1, 0), active=False, components=[
        comp("ParticleSystem", rate=40, lifetime=1.0, speed=speed, spread=60, size=0.14, looping=False,
             gravity=[0, 0.4, 0], color=colour, growth=1.6, effect=True)])
    return obj("Tool", (0, TOOL_UP, -1.8), children=[
        box("Mast", (0, -0.45, 0), (0.16, 1.1, 0.16), "steel"),
        box("Head", (0, -1.05, 0), (0.55, 0.22, 0.55), "truck_yellow"),
        obj("DrillBit", (0, -1.25, 0), active=False, scale=(0.12, 0.12, 0.12), components=[mesh("Cylinder", "steel")]),
        obj("Scanner", (0, -1.2, 0), active=False, children=[box("Lens", (0, 0, 0), (0.4, 0.06, 0.4), "steel_blue")]),
        obj("Nozzle", (0, -1.25, 0), active=False, scale=(0.2, 0.15, 0.2), components=[mesh("Cylinder", "asphalt")]),
        obj("Spreader", (0, -1.22, 0), active=False, children=[box("Plate", (0, 0, 0), (0.6, 0.08, 0.3), "asphalt")]),
        obj("Roller", (0, -1.2, 0), (0, 0, 90), (0.35, 0.32, 0.35), active=False, components=[mesh("Cylinder", "steel")]),
        obj("ToolTrigger", (0, -1.25, 0), components=[comp("BoxCollider", is_trigger=True, size=[0.6, 0.4, 0.6]),
                                                       comp("TriggerDetection")],
            children=[effect("Dust", [0.75, 0.7, 0.62, 0.85], 1.2), effect("HotAsphalt", [0.35, 0.33, 0.33, 0.8], 0.7)]),
        obj("DrillTrigger", (0, -0.8, 0), components=[comp("BoxCollider", is_trigger=True, size=[0.2, 0.4, 0.2]),
                                                       comp("DrillProcess", skid_template="Skid")]),
    ])


def worker_points():
    # Where the worker steps out by the cab, and the spot beside the tool where it works.
    trigger = comp("BoxCollider", is_trigger=True, size=[1.0, 2.0, 1.0], center=[0, 1.0, 0])
    return [obj("Reset", (1.7, -RIDE_HEIGHT, 1.6), components=[trigger, comp("Worker")]),
            obj("Task", (1.5, -RIDE_HEIGHT, -TOOL_BEHIND), (0, -90, 0), components=[trigger, comp("Worker")])]


def truck_cab():
    """The truck's cab from the road up: a painted box with its windows let in, a grille between
    headlamps, a bumper and mirrors."""
    paint, trim, glass = "paint_yellow", "trim_black", "glass"
    return [
        slab((0, 1.45, 1.8), (2.2, 0.9, 1.6), paint),                  # below the windows
        slab((0, 2.13, 1.78), (2.14, 0.46, 1.52), paint),              # round the windows
        slab((0, 2.4, 1.78), (2.18, 0.1, 1.56), paint),                # the roof
        slab((0, 2.13, 2.545), (1.86, 0.4, 0.02), glass),              # windscreen
        slab((0, 2.15, 1.015), (1.6, 0.34, 0.02), glass),              # back window
        *mirrored([slab((1.075, 2.13, 1.9), (0.02, 0.4, 1.1), glass),  # side windows
                   slab((1.108, 1.5, 1.78), (0.02, 0.05, 1.2), trim),  # door seam and handle
                   slab((1.112, 1.75, 1.45), (0.02, 0.05, 0.22), "chrome"),
                   slab((1.2, 2.0, 2.35), (0.24, 0.04, 0.04), trim),   # mirror arm and mirror
                   slab((1.34, 1.95, 2.35), (0.06, 0.34, 0.18), trim),
                   slab((1.305, 1.95, 2.35), (0.01, 0.28, 0.14), "chrome"),
                   slab((0.82, 1.3, 2.605), (0.44, 0.26, 0.03), trim),  # headlamp housing and lens
                   slab((0.82, 1.3, 2.622), (0.36, 0.18, 0.01), "headlamp"),
                   slab((0.82, 1.12, 2.615), (0.2, 0.06, 0.01), "headlamp"),  # indicator
                   slab((1.0, 1.05, 1.7), (0.32, 0.08, 1.2), trim),    # the front wheel's arch
                   slab((1.12, 0.98, 1.02), (0.12, 0.04, 0.34), "chrome"),  # step
                   ]),
        slab((0, 1.3, 2.608), (1.1, 0.5, 0.03), trim),                 # grille
        *[slab((0, 1.14 + 0.11 * k, 2.625), (1.04, 0.04, 0.02), "chrome") for k in range(4)],
        slab((0, 0.88, 2.68), (2.3, 0.26, 0.18), trim),                # bumper
        slab((0, 0.88, 2.772), (1.0, 0.08, 0.01), "chrome"),
    ]


def truck_bed():
    """The body behind the cab: chassis rails, the open bed, the tank, the rear bumper with the lamps'
    housings (the lamps that light are put on them apart)."""
    paint, trim = "paint_yellow", "trim_black"
    return [
        *mirrored([slab((0.55, 0.8, -0.1), (0.18, 0.28, 5.0), trim),   # chassis rails
                   slab((1.05, 1.5, -0.9), (0.1, 0.9, 3.4), paint),    # the bed's sides
                   slab((1.05, 1.97, -0.9), (0.14, 0.05, 3.44), trim),  # their top rails
                   slab((1.105, 1.35, -0.9), (0.01, 0.06, 3.3), "chrome"),
                   slab((1.0, 1.08, -1.7), (0.34, 0.06, 1.2), trim),   # the rear wheels' guard
                   slab((0.9, 0.8, -2.71), (0.34, 0.16, 0.04), trim),  # rear lamp housing
                   slab((0.9, 0.8, -2.73), (0.28, 0.11, 0.01), "lamp_red"),
                   slab((1.02, 0.55, -1.0), (0.1, 0.32, 0.7), "chrome"),  # side box
                   ]),
        slab((0, 1.0, -0.9), (2.2, 0.12, 3.4), paint),                 # bed floor
        slab((0, 1.5, 0.8), (2.2, 0.9, 0.1), paint),                   # the bed's front wall
        slab((0, 1.98, 0.8), (2.24, 0.06, 0.14), trim),
        drum((0, 1.45, -0.25), 0.52, 1.5, "chrome", "z", sides=16),     # the asphalt tank
        drum((0, 1.45, -0.25), 0.54, 0.08, "trim_black", "z"),
        *[drum((0, 1.45, z), 0.545, 0.06, "chrome", "z") for z in (-0.9, 0.4)],
        drum((0, 2.02, -0.25), 0.12, 0.12, "chrome", "y"),             # its filler
        slab((0, 0.8, -2.66), (2.2, 0.2, 0.08), trim),                 # rear bumper
        rod((0.75, 0.75, 0.6), (0.75, 0.6, 0.2), 0.05, "chrome"),      # exhaust under the cab
    ]


def repair_truck():
    return obj("RepairTruck", tag="Player", components=[
        comp("RigidBody", mass=3000),
        comp("VehicleController"),
        comp("VehicleKeyboardInput"),
        comp("Animation", clips=["Open", "End", *STEP_CLIPS]),
    ], children=[
        body((2.2, 1.8, 5.2), RIDE_HEIGHT),
        *parking_colliders(2.3),
        *model([
            compound("Body", "repair_truck_body", [*truck_cab(), *truck_bed()]),
            obj("Back", (0, 2.05, -2.6), components=[comp("Animation", clips=["BackOpen", "BackClose"])],
                children=[compound("Door", "repair_truck_door", [
                    slab((0, -0.55, 0), (2.1, 1.1, 0.08), "paint_yellow"),
                    slab((0, -1.05, -0.05), (2.0, 0.06, 0.03), "trim_black"),
                    *mirrored([slab((0.7, -0.55, -0.05), (0.04, 1.0, 0.03), "trim_black")])])]),
            obj("Lights", (0, 2.6, 1.0), active=False, children=[
                compound("Lamps", "repair_truck_work_lamps", mirrored([
                    slab((0.6, 0, 0), (0.36, 0.16, 0.2), "trim_black"),
                    slab((0.6, 0, 0.105), (0.3, 0.11, 0.01), "headlamp")])),
            ]),
            beacon_lamp((0, 2.55, 1.6)),
            *wheels(3.4, 2.0, 0.5, 0.36),
        ], RIDE_HEIGHT),
        tool_arm(),
        *model([rear_lamps((0.9, 0.8, -2.73), (0.28, 0.11, 0.01), (0.5, 0.8, -2.7), (0.16, 0.1, LENS_DEPTH), True),
                exhaust_smoke((0.75, 0.6, 0.2), (0, 0, -90))], RIDE_HEIGHT),  # out under the bed's right side
        *worker_points(),
        *vehicle_fittings("RepairTruck"),
    ])


def worker():
    # The worker figure: walks by itself to the work spot and back; tagged for the worker triggers.
    # Its legs hang from the hips and its arms from the shoulders, so the clips swing them whole.
    leg = lambda name, x: compound(name, "worker_leg", [
        slab((0, -0.22, 0), (0.17, 0.44, 0.2), "workwear_navy"),
        slab((0, -0.6, 0), (0.15, 0.4, 0.17), "workwear_navy"),
        slab((0, -0.8, 0.04), (0.17, 0.1, 0.28), "boots")], (x, 0.86, 0))
    arm = lambda name, x: compound(name, "worker_arm", [
        slab((0, -0.17, 0), (0.14, 0.34, 0.15), "hi_vis"),
        slab((0, -0.45, 0), (0.11, 0.26, 0.12), "workwear_navy"),
        ball((0, -0.62, 0.01), (0.11, 0.12, 0.1), "gloves")], (x, 1.42, 0))
    return obj("Worker", active=False, tag="Person", components=[
        comp("RigidBody", is_kinematic=True, use_gravity=False),
        comp("BoxCollider", size=[0.6, 1.8, 0.4], center=[0, 0.9, 0]),
        comp("WalkingController", speed=1.4, stop_distance=0.25),
        comp("Animator", flags=["TaskExecute", "Walking"], flag_clips=["WorkerWork", "WorkerWalk"], idle="WorkerIdle"),
    ], children=[
        leg("LegL", -0.11), leg("LegR", 0.11),
        compound("Body", "worker_body", [
            slab((0, 1.14, 0), (0.44, 0.6, 0.24), "hi_vis"),           # vest
            *[slab((0, y, 0), (0.45, 0.05, 0.25), "reflective") for y in (1.0, 1.2)],
            slab((0, 0.88, 0), (0.42, 0.08, 0.22), "workwear_navy"),   # belt
            slab((0, 1.38, 0), (0.5, 0.1, 0.24), "hi_vis"),            # shoulders
            slab((0, 1.47, 0), (0.1, 0.08, 0.1), "skin"),              # neck
        ]),
        arm("ArmL", -0.3), arm("ArmR", 0.3),
        compound("Head", "worker_head", [
            ball((0, 0, 0), (0.24, 0.27, 0.25), "skin", sides=12),
            *mirrored([ball((0.05, 0.02, 0.115), (0.035, 0.035, 0.02), "trim_black")]),  # eyes
            ball((0, 0.09, 0), (0.29, 0.16, 0.3), "paint_white", sides=12),  # helmet
            slab((0, 0.06, 0.15), (0.24, 0.02, 0.08), "paint_white"),  # its peak
        ], (0, 1.62, 0)),
    ])


SWING_REST, SWING_DELIVERED, SWING_RANGE = 280, 350, (275, 359)
BOOM_START, BOOM_CARRY, BOOM_RANGE = 20, 45, (0, 88)
TURRET_HEIGHT = 1.0                 # above the road
BOOM_PIVOT = (0.6, 1.4, 0.9)        # on the turret
BOOM_LENGTH = 4.0
LOAD_REACH = BOOM_PIVOT[2] + BOOM_LENGTH  # from the turret's axis to the load, the boom level
DELIVERY_BEARING = SWING_DELIVERED - SWING_REST  # degrees to the left of ahead


def excavator_bucket():
    """The bucket's shell, open on top so its load shows: back, floor and sides, teeth on its lip, and
    the link it hangs from (in the bucket's space, the stick's end at its origin)."""
    steel, paint = "trim_black", "paint_yellow"
    return [
        slab((0, -0.3, -0.22), (0.92, 0.56, 0.06), paint),            # back
        slab((0, -0.56, 0.1), (0.92, 0.06, 0.7), steel),              # floor
        *mirrored([slab((0.46, -0.33, 0.1), (0.05, 0.5, 0.7), paint),  # sides
                   bar((0.36, 0.0, -0.1), (0.36, -0.1, -0.3), 0.06, 0.08, "trim_black")]),  # link plates
        slab((0, -0.62, 0.45), (0.92, 0.06, 0.1), steel),             # the lip
        *[slab((x, -0.64, 0.55), (0.09, 0.06, 0.16), "trim_black") for x in (-0.36, -0.18, 0, 0.18, 0.36)],
        drum((0, 0, 0), 0.09, 0.8, steel, "x"),                    # the pin at the stick's end
    ]


def excavator_boom_parts():
    """The boom rising from its pivot to the elbow, the stick coming down from there to the bucket
    (all in the boom's space: z along the line from pivot to bucket, which the slider pitches), and
    the rams and hoses that would work them."""
    elbow, tip = (0, 1.0, 2.3), (0, 0, BOOM_LENGTH)
    paint, trim = "paint_yellow", "trim_black"
    return [
        bar((0, -0.1, -0.15), elbow, 0.42, 0.5, paint),               # boom
        bar(elbow, tip, 0.34, 0.36, paint),                            # stick
        drum(elbow, 0.24, 0.5, paint, "x"),                            # elbow joint
        drum((0, 0, 0), 0.22, 0.6, trim, "x"),                         # boom foot
        # The boom's ram from the upper works' front up to the boom's belly: barrel and rod.
        rod((0, -0.55, 0.1), (0, -0.05, 0.95), 0.11, trim),
        rod((0, -0.05, 0.95), (0, 0.42, 1.65), 0.06, "chrome"),
        # The stick's ram over the boom to the elbow's top, and the bucket's ram down the stick.
        rod((0, 0.5, 1.0), (0, 1.05, 1.9), 0.09, trim),
        rod((0, 1.05, 1.9), (0, 1.32, 2.25), 0.05, "chrome"),
        rod((0, 1.15, 2.6), (0, 0.75, 3.1), 0.08, trim),
        rod((0, 0.75, 3.1), (0, 0.32, 3.6), 0.045, "chrome"),
        *mirrored([rod((0.16, 0.2, 0.3), (0.16, 1.2, 2.2), 0.03, trim),  # hoses along the boom
                   rod((0.12, 1.2, 2.2), (0.12, 0.25, 3.7), 0.025, trim)]),
    ]


def excavator_upper_parts():
    """The upper works on the turret (in the upper's space: z ahead at rest): the engine house and its
    counterweight, the cab on the left with its windows, railings, the exhaust, lamps."""
    paint, trim, glass = "paint_yellow", "trim_black", "glass"
    cab = (-0.55, 1.0, 0.95)  # centre of the cab's box, above the turret
    return [
        slab((0, 0.6, -0.7), (2.3, 1.2, 2.4), paint),                  # engine house
        slab((0, 1.22, -0.9), (2.1, 0.06, 1.8), paint),                # its hood
        *[slab((0.5, 1.26, -1.4 + 0.16 * k), (0.8, 0.03, 0.06), trim) for k in range(5)],  # its louvres
        part("Cylinder", (0, 0.6, -1.85), (2.3, 0.5, 0.9), paint, sides=16),  # counterweight, rounded at the back
        part("Cylinder", (0, 0.12, -1.85), (2.32, 0.06, 0.92), trim, sides=16),
        slab((0, 0.14, 0.35), (2.1, 0.28, 0.9), trim),                 # the front of the deck
        slab((0, 0.0, 0), (2.2, 0.16, 3.0), "chrome"),                  # turntable plate
        drum((0.7, 1.55, -1.5), 0.07, 0.7, "chrome", "y"),             # exhaust stack
        # The cab: a painted frame with glass on every side, a roof, a wiper, a lamp.
        slab((cab[0], cab[1] - 0.55, cab[2]), (1.1, 0.8, 1.3), paint),
        slab((cab[0], cab[1] + 0.4, cab[2]), (1.04, 1.1, 1.24), glass),
        *[slab((cab[0] + sx * 0.525, cab[1] + 0.4, cab[2] + sz * 0.625), (0.08, 1.1, 0.08), paint)
          for sx in (-1, 1) for sz in (-1, 1)],                         # pillars
        slab((cab[0], cab[1] + 0.98, cab[2]), (1.16, 0.08, 1.38), paint),  # roof
        slab((cab[0], cab[1] + 0.1, cab[2] + 0.63), (1.1, 0.08, 0.06), paint),
        slab((cab[0] + 0.1, cab[1] + 0.5, cab[2] + 0.635), (0.02, 0.6, 0.02), trim),  # wiper
        slab((cab[0] - 0.3, cab[1] + 1.05, cab[2] + 0.6), (0.2, 0.1, 0.08), trim),    # work lamp
        slab((cab[0] - 0.3, cab[1] + 1.05, cab[2] + 0.645), (0.15, 0.07, 0.01), "chrome"),
        # A railing round the house on the right.
        *[rod((1.1, 1.2, z), (1.1, 1.55, z), 0.025, trim) for z in (-1.7, -0.7, 0.3)],
        rod((1.1, 1.55, -1.7), (1.1, 1.55, 0.3), 0.025, trim),
        slab((0.6, 1.24, 0.75), (0.6, 0.1, 0.6), trim),                # the boom's mount
    ]


def excavator_undercarriage():
    """The wheeled chassis from the road up: frame, fenders over the wheels, the dozer blade ahead and
    the outriggers behind, steps and lamps."""
    paint, trim = "paint_yellow", "trim_black"
    return [
        slab((0, 0.75, 0), (1.5, 0.42, 4.4), trim),                    # frame
        slab((0, 0.96, 0), (2.0, 0.06, 2.0), "chrome"),                 # deck under the turret
        drum((0, 0.98, 0), 0.8, 0.1, "chrome", "y"),                    # slewing ring
        *mirrored([slab((1.0, 1.06, 1.7), (0.42, 0.07, 1.25), paint),  # fenders
                   slab((1.0, 1.06, -1.7), (0.42, 0.07, 1.25), paint),
                   slab((0.85, 0.8, 0.0), (0.22, 0.2, 0.8), "chrome"),  # step
                   bar((0.6, 0.6, 2.05), (0.9, 0.5, 2.3), 0.16, 0.16, trim),  # blade arms
                   bar((0.8, 0.7, -2.1), (1.05, 0.25, -2.2), 0.18, 0.2, paint),  # outriggers
                   slab((1.05, 0.2, -2.2), (0.4, 0.06, 0.4), "chrome"),
                   slab((0.8, 0.88, -2.28), (0.24, 0.12, 0.03), trim),
                   slab((0.8, 0.88, 2.25), (0.24, 0.12, 0.03), "chrome")]),
        slab((0, 0.55, 2.36), (2.3, 0.5, 0.12), paint),                # dozer blade
        slab((0, 0.3, 2.44), (2.3, 0.06, 0.08), "chrome"),              # its cutting edge
    ]


def excavator_arm():
    """Turret (its fixed yaw puts the rest angle ahead) > pivot on its side, so the swing's x axis
    stands upright > swing > upper works, squared up again > boom base > boom > bucket."""
    bucket = obj("Bucket", (0, 0, BOOM_LENGTH), children=[
        # The load shown once the bricks are scooped: child 0, as the bucket's trigger expects.
        # Heaped over the scoop's rim, so it shows.
        obj("Load", (0, 0.08, 0.1), tag="Bricks", active=False,
            components=[comp("BoxCollider", is_trigger=True, size=[0.8, 0.6, 0.8])],
            children=[box(f"Brick{k}", (dx, dy, 0), (0.36, 0.18, 0.5), "brick") for k, (dx, dy) in
                      enumerate(((-0.2, -0.1), (0.2, -0.1), (0, 0.1)))]),
        dusty(obj("BucketTrigger", (0, -0.35, 0.1), components=[
            comp("BoxCollider", is_trigger=True, size=[1.6, 1.2, 1.8]), comp("BricksHandling"), *bucket_sound()]),
              "BricksHandling", (0, -0.2, 0.2), (0.66, 0.52, 0.44, 1), burst_only=True),
        compound("Scoop", "excavator_bucket", excavator_bucket()),
    ])
    boom = obj("BoomBase", BOOM_PIVOT, (-BOOM_CARRY, 0, 0), children=[
        obj("Boom", (0, 0, 0), (BOOM_START, 0, 0), components=[comp("LoaderBarRotation")], children=[
            compound("Arm", "excavator_boom", excavator_boom_parts()),
            bucket,
        ]),
    ])
    upper = obj("Upper", rotation=(0, 0, 90), children=[
        compound("House", "excavator_upper", excavator_upper_parts()),
        beacon_lamp((-0.7, 2.12, 0.9)),  # on the cab's roof
        exhaust_smoke((0.7, 1.92, -1.5)),  # out of the exhaust stack's top
        boom,
    ])
    swing = obj("Swing", rotation=(SWING_REST, 0, 0), components=[comp("LoaderBarRotation")], children=[upper])
    return obj("Turret", (0, TURRET_HEIGHT - RIDE_HEIGHT, 0), (0, SWING_REST, 0), children=[
        obj("SwingPivot", rotation=(0, 0, -90), children=[swing]),
    ])


def excavator():
    # The excavator's tuning: slower than the truck, with softer brakes and a tighter lock, so it
    # can be crept into its bay; tall, with its arm up, it keeps to a gentler pull in a turn at speed.
    return obj("Excavator", tag="Player", components=[
        comp("RigidBody", mass=3500),
        comp("VehicleController", motor_force=6500, top_speed=35, brake_force=14000, max_steer_angle=42,
             steer_grip=4),
        comp("VehicleKeyboardInput"),
    ], children=[
        body((2.4, 2.2, 4.8), RIDE_HEIGHT),
        *parking_colliders(2.2),
        *model([
            compound("Chassis", "excavator_chassis", excavator_undercarriage()),
            *wheels(3.4, 2.0, 0.5, 0.4),
        ], RIDE_HEIGHT),
        excavator_arm(),
        *model([rear_lamps((0.8, 0.88, -2.295), (0.2, 0.09, LENS_DEPTH), (0.45, 0.8, -2.2), (0.14, 0.09, LENS_DEPTH))],
               RIDE_HEIGHT),
        # The task view, over the road ahead looking back: the bricks in front, the excavator behind
        # them and the printing machine beside it.
        *vehicle_fittings("Excavator"),
    ])


# Where the printing machine takes the bricks in and lays road from, on the machine.
HOPPER = (0, 1.8, 1.2)
TARGET = (0, 0.06, -2.6)
COASTER = (0, 0.95, -1.2)  # on the hopper: the hopper's trigger spans the machine
COASTER_SIZE = (3.4, 1.4, 4.4)
COASTER_FRONT = HOPPER[2] + COASTER[2] + COASTER_SIZE[2] / 2  # ahead of the machine's origin
BRICKS_AHEAD = 3.8  # the pile ahead of the excavator's origin: its lowered bucket reaches it, and its near side stops the excavator where the bay ends


# Which way along its street each excavator level's work faces (+1 east, -1 west): the way most
# spawn points bring the excavator in.
EXCAVATOR_HEADING = {k: {"east": 1, "west": -1}[LEVELS[k]["heading"]] for k in EXCAVATOR_LEVELS}


def excavator_site_geometry(level):
    """An excavator level's work site on a street: the excavator's bay in the lane of its heading,
    the pile ahead of it, the printing machine in the other lane with its hopper where the
    excavator's load swings to. World (x, z) of each, the heading (east or west), and its yaw."""
    (x, _, z), direction = SITES[level]
    assert direction == "ew"
    h = EXCAVATOR_HEADING[level]
    ahead, left = (h, 0), (0, h)  # left of east is north (+z)
    bay = (x, z - h * ROAD_HALF / 2)
    b = math.radians(DELIVERY_BEARING)
    at = lambda base, forward, leftward: (base[0] + ahead[0] * forward + left[0] * leftward,
                                          base[1] + ahead[1] * forward + left[1] * leftward)
    hopper = at(bay, LOAD_REACH * math.cos(b), LOAD_REACH * math.sin(b))
    return {"bay": bay, "hopper": hopper, "machine": at(hopper, -HOPPER[2], 0), "pile": at(bay, BRICKS_AHEAD, 0),
            "ahead": ahead, "left": left, "yaw": 90 if h > 0 else 270}


def brick_pile(level):
    """Packs of bricks stacked loose in the excavator's bay, part of its level's site; the excavator
    task lets them fall (each gets a body)."""
    # Wide across the bay, so a bucket that comes down a little to one side still meets it.
    layers = [[(x, z) for z in (-0.32, 0.32) for x in (-0.9, -0.3, 0.3, 0.9)],
              [(-0.6, 0), (0, 0), (0.6, 0)], [(0, 0.05)]]
    packs = []
    for layer, spots in enumerate(layers):
        for dx, dz in spots:
            k = len(packs)
            packs.append(obj(f"Brick{k}", (dx, 0.16 + layer * 0.31, dz), (0, (17 * k) % 23 - 11, 0), tag="Bricks",
                             components=[comp("BoxCollider", size=[0.55, 0.3, 0.6])],
                             children=[box("Look", (0, 0, 0), (0.55, 0.3, 0.6), "brick")]))
    g = excavator_site_geometry(level)
    return obj("Bricks", (round(g["pile"][0], 3), 0, round(g["pile"][1], 3)), (0, g["yaw"], 0), children=packs)


def printing_machine_body():
    """The machine from the road up, under its hopper: the tractor frame, the engine's hood, the
    conveyor's tunnel under the belt, the operator's platform and console, the exhaust, steps, lamps."""
    paint, trim = "paint_yellow", "trim_black"
    return [
        slab((0, 0.95, 0), (3.0, 0.5, 4.0), trim),                     # frame
        *mirrored([slab((1.35, 1.35, -0.6), (0.3, 0.3, 2.4), paint),   # the tunnel's side walls
                   slab((1.45, 1.0, 0.2), (0.12, 0.46, 3.0), paint),   # side panels
                   slab((1.5, 1.05, 0.2), (0.02, 0.08, 2.9), "chrome"),
                   slab((1.1, 0.75, 1.98), (0.4, 0.14, 0.04), "chrome"),
                   slab((1.1, 0.75, -1.98), (0.4, 0.14, 0.04), "lamp_red"),
                   slab((1.62, 0.55, -1.3), (0.3, 0.05, 0.4), "chrome"),  # step
                   rod((1.3, 1.25, -1.4), (1.3, 2.9, -1.4), 0.05, trim),  # canopy posts
                   rod((1.3, 1.25, 0.2), (1.3, 2.9, 0.2), 0.05, trim)]),
        slab((0, 1.5, -1.5), (2.4, 0.5, 1.0), paint),                  # engine hood behind the belt
        *[slab((0, 1.76, -1.2 - 0.14 * k), (2.0, 0.02, 0.06), trim) for k in range(5)],  # its louvres
        slab((0.8, 1.3, -0.8), (0.9, 0.1, 1.2), "chrome"),              # platform
        slab((0.8, 1.65, -0.3), (0.6, 0.6, 0.12), trim),               # console
        slab((0.8, 1.96, -0.3), (0.5, 0.04, 0.3), trim),
        rod((0.8, 1.95, -0.2), (0.8, 2.2, -0.05), 0.04, trim),         # steering column
        drum((0.8, 2.25, -0.02), 0.18, 0.04, trim, "y"),
        drum((-1.0, 2.1, -1.6), 0.07, 0.9, "chrome", "y"),             # exhaust
        slab((0, 1.22, 1.96), (3.0, 0.12, 0.1), "chrome"),              # push roller bar
        drum((0, 0.75, 2.05), 0.16, 2.2, "chrome", "x"),                # push rollers
    ]


def printing_machine_hopper():
    """The hopper's bin: a floor, wings that flare out at the sides, its front plate (in the hopper's
    space, open on top so the bricks show)."""
    paint = "paint_yellow"
    return [
        slab((0, -0.45, 0), (1.4, 0.1, 1.4), "hopper_dark"),           # floor over the belt's start
        *mirrored([slab((1.05, 0.0, 0), (0.9, 0.08, 1.4), paint, (0, 0, 55)),  # wings
                   slab((1.33, 0.4, 0), (0.1, 0.1, 1.4), "hopper_dark"),  # their rims
                   slab((0.85, -0.25, 0.7), (0.9, 0.5, 0.06), paint)]),   # front corners
        slab((0, -0.2, 0.7), (0.9, 0.5, 0.06), paint),                 # front plate
        slab((0, -0.2, -0.7), (1.4, 0.5, 0.06), "hopper_dark"),        # back wall, towards the belt
    ]


def printing_machine_screed():
    """The screed's works over its plate: the heated box, end plates, the walkway at the back."""
    return [
        slab((0, 0.06, 0.02), (3.5, 0.24, 0.5), "paint_yellow"),
        *mirrored([slab((1.82, 0, 0), (0.04, 0.36, 0.7), "paint_yellow"),  # end plates
                   slab((1.5, 0.22, -0.36), (0.4, 0.12, 0.04), "paint_yellow")]),
        slab((0, 0.18, -0.45), (3.4, 0.04, 0.3), "trim_black"),             # walkway
        rod((-1.6, 0.2, -0.58), (1.6, 0.2, -0.58), 0.025, "trim_black"),  # its handrail
        drum((0, 0.3, 0.3), 0.1, 3.2, "trim_black", "x"),              # auger over the plate's front
    ]


def road_printing_machine():
    # Moved by its own control along the road it lays, so kinematic: it stands on the road.
    machine = "/Vehicles/RoadPrintingMachine"
    return obj("RoadPrintingMachine", tag="RoadPrintingMachine", components=[
        comp("RigidBody", mass=8000, is_kinematic=True),
        comp("EngineSound", audio="Audio"),
        comp("Animation", clips=["PrinterStart"]),
        comp("ConstructRoad", skid_template="RoadTrail", target="target", bricks="Hopper/Load", rend="Belt",
             slide="Screed", mat="printed_road_red", scroll_speed=0.5,
             warm_up="/Canvas/ConstructRoadControls/WarmUp", warm_up_bar="/Canvas/ConstructRoadControls/WarmUp/Track/Bar"),
    ], children=[
        body((3.2, 2.0, 4.0), 0.35),
        compound("Frame", "road_printing_machine_body", [*printing_machine_body(), *shifted([  # the seat
            slab((0, 0, 0), (0.55, 0.14, 0.5), "trim_black"),
            slab((0, 0.3, -0.22), (0.55, 0.5, 0.1), "trim_black"),
            drum((0, -0.25, 0), 0.06, 0.4, "chrome", "y")], 0.8, 1.7, -0.8)]),
        obj("Hopper", HOPPER, children=[
            obj("Load", (0, 0.45, 0), children=[
                box(f"Brick{k}", (dx, 0, dz), (0.55, 0.3, 0.6), "brick")
                for k, (dx, dz) in enumerate(((-0.7, -0.2), (0, 0.15), (0.7, -0.1)))]),
            compound("Bin", "road_printing_machine_hopper", printing_machine_hopper()),
            # Over the whole machine, above its body: the excavator's load comes in from above,
            # wherever along the machine the swing brings it.
            obj("Coaster", (0, COASTER[1], COASTER[2]), components=[
                comp("BoxCollider", is_trigger=True, size=list(COASTER_SIZE)),
                comp("CoasterTrigger", load=f"{machine}/Hopper/Load"), *hopper_sound()]),
        ]),
        box("Belt", (0, 1.28, -0.6), (1.2, 0.06, 2.4), "belt"),
        # The screed (its object moves down onto the road) draws, first, the mix it lays: level 4's is its own.
        compound("Screed", "road_printing_machine_screed_plate", [slab((0, -0.1, 0), (3.6, 0.1, 0.62), "asphalt")],
                 (0, 0.7, -2.2), children=[compound("Works", "road_printing_machine_screed", printing_machine_screed())]),
        compound("Canopy", "road_printing_machine_canopy", [
            slab((0, 0, 0), (2.8, 0.08, 2.2), "paint_yellow"),
            slab((0, -0.07, 0), (2.7, 0.06, 2.1), "paint_yellow"),
            *mirrored([rod((1.3, -0.6, -0.8), (1.3, 0, -0.8), 0.035, "paint_yellow"),  # telescoping posts
                       rod((1.3, -0.6, 0.8), (1.3, 0, 0.8), 0.035, "paint_yellow")])], (0, 2.9, -0.6),
            children=[beacon_lamp((0.9, 0.14, 0.6))]),
        obj("target", TARGET),
        *wheels(2.6, 2.8, 0.45, 0.42, steers=False),
        exhaust_smoke((-1.0, 2.57, -1.6)),  # out of the exhaust's top
        # The task view from behind on its left, the side away from the excavator that loads it.
        *vehicle_fittings("RoadPrintingMachine"),
    ])


def road_trail():
    # The printing machine's new road: points in the world, a strip as wide as the screed.
    return obj("RoadTrail", components=[
        comp("LineRenderer", width=3.2, material="printed_road", use_world_space=True, points=[])])


# --- the clips the level plays -------------------------------------------------------

def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [list(k) for k in keys]}


def step_clip(length, head, sweep, down=TOOL_DOWN):
    """The tool arm comes down onto the patch behind the truck, works it, and goes up."""
    up, z = TOOL_UP, -TOOL_BEHIND
    keys = [(0, 0, up, z), (0.8, 0, down, z)]
    if sweep:  # worked from side to side: the drill's trail runs across the patch
        work = length - 1.6
        keys += [(0.8 + work * 0.25, -0.55, down, z), (0.8 + work * 0.75, 0.55, down, z)]
    keys += [(length - 0.8, 0, down, z), (length, 0, up, z)]
    return {"length": length, "curves": [curve("Tool", "position", keys),
                                         curve(f"Tool/{head}", "active", [(0, 1), (length, 0)])]}


def clips():
    pop = lambda start: [(0, start, start, 1), (0.2, 1.1, 1.1, 1), (0.3, 1, 1, 1)]
    swing = lambda angle, period: [(0, angle, 0, 0), (period / 2, -angle, 0, 0), (period, angle, 0, 0)]
    still = lambda *paths: [curve(path, "rotation", [(0, 0, 0, 0), (1, 0, 0, 0)]) for path in paths]
    return {
        "Open": {"note": "Truck: the tool arm swings out behind the opened back.", "length": 2.5, "curves": [
            curve("Tool", "position", [(0, 0, TOOL_UP, -1.8), (1.2, 0, TOOL_UP, -1.8), (2.5, 0, TOOL_UP, -TOOL_BEHIND)])]},
        "End": {"note": "Truck: the tool arm comes back in.", "length": 2.5, "curves": [
            curve("Tool", "position", [(0, 0, TOOL_UP, -TOOL_BEHIND), (1.3, 0, TOOL_UP, -1.8), (2.5, 0, TOOL_UP, -1.8)])]},
        "BackOpen": {"note": "The truck's back door swings up.", "name": "Open", "length": 1.2,
                     "curves": [curve("", "rotation", [(0, 0, 0, 0), (1.2, 110, 0, 0)])]},
        "BackClose": {"note": "The truck's back door swings shut.", "name": "Close", "length": 1.2,
                      "curves": [curve("", "rotation", [(0, 110, 0, 0), (1.2, 0, 0, 0)])]},
        "Scan": {"note": "Step 0: the scanner looks the damage over.", **step_clip(3, "Scanner", False)},
        "Drill": {"note": "Step 1: the drill breaks the damaged asphalt up.", **step_clip(6, "DrillBit", True, TOOL_DRILLING)},
        "Suction": {"note": "Step 2: the nozzle sucks the rubble away.", **step_clip(5, "Nozzle", True)},
        "Fill": {"note": "Step 3: fresh asphalt is spread into the hole.", **step_clip(5, "Spreader", True)},
        "Roll": {"note": "Step 4: the roller presses the patch flat.", **step_clip(4, "Roller", True)},
        "PrinterStart": {"note": "The printing machine starts: the screed comes down onto the road and the "
                                 "belt's cover lifts.", "name": "Take 001", "length": 3.0, "curves": [
            curve("Screed", "position", [(0, 0, 0.7, -2.2), (2.5, 0, 0.35, -2.2), (3.0, 0, 0.35, -2.2)]),
            curve("Canopy", "position", [(0, 0, 2.9, -0.6), (1.5, 0, 3.2, -0.6), (3.0, 0, 3.2, -0.6)])]},
        "SawSteps": saw_steps_clip(),
        "BoxOpen": {"note": "The task box opens.", "length": 0.3, "curves": [curve("", "scale", pop(0))]},
        "BoxClose": {"note": "The task box closes.", "length": 0.25,
                     "curves": [curve("", "scale", [(0, 1, 1, 1), (0.25, 0, 0, 1)])]},
        "FadeOut": {"note": "A task button comes out of its opening box.", "length": 0.3,
                    "curves": [curve("", "scale", pop(0.4))]},
        "FadeIn": {"note": "A task button goes back into its box.", "length": 0.2,
                   "curves": [curve("", "scale", [(0, 1, 1, 1), (0.2, 0.6, 0.6, 1)])]},
        "IconPop": {"note": "A promotion icon pops in.", "length": 0.3, "curves": [curve("", "scale", pop(0))]},
        "Analyze": {"note": "The analyze overlay: the scan line sweeps across.", "length": 2.2, "curves": [
            curve("Scanline", "scale", [(0, 0, 1, 1), (2.0, 1, 1, 1), (2.2, 1, 1, 1)])]},
        "WorkerIdle": {"note": "The worker stands and waits, arms at its sides.", "length": 2.4, "curves": [
            *still("LegL", "LegR"), curve("ArmL", "rotation", swing(3, 2.4)), curve("ArmR", "rotation", swing(-3, 2.4))]},
        "WorkerWalk": {"note": "The worker walks: legs stride, arms swing against them.", "length": 0.9, "curves": [
            curve("LegL", "rotation", swing(-26, 0.9)), curve("LegR", "rotation", swing(26, 0.9)),
            curve("ArmL", "rotation", swing(22, 0.9)), curve("ArmR", "rotation", swing(-22, 0.9))]},
        "WorkerWork": {"note": "The worker lends a hand: both arms work at the ground before it, feet apart.",
                       "length": 0.8, "curves": [
            curve("LegL", "rotation", [(0, -10, 0, 4), (0.8, -10, 0, 4)]),
            curve("LegR", "rotation", [(0, 12, 0, -4), (0.8, 12, 0, -4)]),
            curve("ArmL", "rotation", [(0, -45, 0, 8), (0.4, -85, 0, 4), (0.8, -45, 0, 8)]),
            curve("ArmR", "rotation", [(0, -55, 0, -8), (0.4, -95, 0, -4), (0.8, -55, 0, -8)])]},
    }


def skid():
    # The drill's trail: its points lie in its own space (see DrillProcess).
    return obj("Skid", components=[comp("LineRenderer", width=0.14, material="skid", use_world_space=False, points=[])])

# --- the canvas ----------------------------------------------------------------

def rect(anchor, pivot, offset, size, anchor_max=None):
    return comp("UiRect", anchor_min=list(anchor), anchor_max=list(anchor_max or anchor), pivot=list(pivot),
                offset=list(offset), size=list(size))


def fill():
    return comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], size=[0, 0], offset=[0, 0])


def text(name, value, offset, size, font=30, color=(1, 1, 1), anchor=(0.5, 0.5), pivot=(0.5, 0.5), active=True):
    return obj(name, active=active, components=[rect(anchor, pivot, offset, size),
                                                comp("Text", text=value, font_size=font, color=list(color),
                                                     raycast_target=False)])


def calls(*entries):
    out = []
    for target, component, method, argument in entries:
        c = {"target": target, "component": component, "method": method}
        if argument is not None:
            c["argument"] = argument
        out.append(c)
    return out


EVENTS = "/EventHandling"
MACHINE = "/Vehicles/RoadPrintingMachine"
HIDE_TASK_TEXT = ((EVENTS, "TextHandling", "TaskTextShow", -1),)


def handler_button(name, sprite, offset, size, anchor=(0.5, 0.5), label=None, font=30):
    """A button of the level panels: the level controller gets its name."""
    children = [text("Label", label, (0, -4), size, font, (1, 1, 1))] if label else []
    return obj(name, components=[
        rect(anchor, (0.5, 0.5), offset, size),
        comp("Image", sprite=f"{sprite}_normal"),
        comp("Button", pressed_sprite=f"{sprite}_pressed", on_click=calls(
            (EVENTS, "SoundManager", "ButtonPress", None),
            (EVENTS, "GameManager", "ControlsHandling", name))),
    ], children=children)


def held_control(name, sprite, offset, size, anchor, down, up, active=True):
    """A control that acts while held: pedals and steering buttons."""
    return obj(name, active=active, components=[
        rect(anchor, (0.5, 0.5), offset, size),
        comp("Image", sprite=f"{sprite}_normal"),
        comp("Button", pressed_sprite=f"{sprite}_pressed"),
        comp("PointerEvents", on_down=calls((EVENTS, "VehicleControl", down[0], down[1])),
             on_up=calls((EVENTS, "VehicleControl", up[0], up[1]))),
    ])


def vehicle_controls():
    """The pedals, gear and speed in the right corner, steering in the left: the road between stays clear."""
    bottom_left, bottom_right = (0, 1), (1, 1)
    drive = obj("Drive", components=[fill()], children=[
        held_control("Accelerator", "accelerator", (-95, -120), (120, 175), bottom_right,
                     ("VelocityInput", 1), ("VelocityInput", 0)),
        held_control("Brake", "brake", (-235, -100), (110, 140), bottom_right,
                     ("BrakeInput", 1), ("BrakeInput", 0)),
        obj("Gear", components=[
            rect(bottom_right, (0.5, 0.5), (-185, -250), (150, 36)),
            comp("Image", sprite="slider_track"),
            comp("Slider", min_value=-1, max_value=1, whole_numbers=True, value=1, knob="slider_knob",
                 on_change=calls((EVENTS, "VehicleControl", "GearUp", None))),
        ], children=[
            # Beyond the knob at either end of its travel (it is 1.4 times as wide as the track is high).
            text("Reverse", "R", (-124, 0), (36, 36), 28, anchor=(0.5, 0.5)),
            text("Forward", "D", (124, 0), (36, 36), 28, anchor=(0.5, 0.5)),
        ]),
        obj("Speed", components=[rect(bottom_right, (0.5, 0.5), (-185, -302), (150, 44)),
                                 comp("Image", color=[0.1, 0.1, 0.12, 0.7], raycast_target=False)], children=[
            obj("Reading", components=[fill(), comp("Text", text="0 km/h", font_size=28, color=[1, 1, 1],
                                                    raycast_target=False), comp("Speedometer")]),
        ]),
    ])
    steer_area = obj("SteerArea", components=[rect(bottom_left, (0, 1), (12, -12), (300, 170)),
                                              comp("Image", color=[0, 0, 0, 0.18], raycast_target=False)])
    left = held_control("SteerLeft", "steer_left", (87, -97), (130, 130), bottom_left,
                        ("SteerInput", -1), ("SteerInput", 0))
    right = held_control("SteerRight", "steer_right", (237, -97), (130, 130), bottom_left,
                         ("SteerInput", 1), ("SteerInput", 0))
    tilt = obj("TiltHint", components=[rect(bottom_left, (0, 1), (30, -30), (300, 110))], children=[
        obj("Icon", components=[rect((0, 0.5), (0, 0.5), (0, 0), (100, 100)),
                                comp("Image", sprite="scheme_tilt_normal", raycast_target=False)]),
        text("Hint", "Tilt to steer", (110, 0), (200, 60), 28, anchor=(0, 0.5), pivot=(0, 0.5)),
    ])
    wheel = obj("SteeringWheel", components=[
        rect(bottom_left, (0.5, 0.5), (170, -140), (230, 230)),
        comp("Image", sprite="steering_wheel"),
        comp("PointerRelay", target=EVENTS),
    ])
    return obj("VehicleControls", components=[fill()], children=[drive, steer_area, left, right, tilt, wheel])


def hint(name, value, offset, size, anchor, active=True, tall=None):
    """A line of advice over the road: light text on a dark backing, readable on any pavement."""
    return obj(name, active=active, components=[
        rect(anchor, (0.5, 0.5), offset, size), *([tall] if tall else []),
        comp("Image", color=[0.1, 0.1, 0.12, 0.72], raycast_target=False),
    ], children=[text("Text", value, (0, 0), size, 28, (1, 0.9, 0.4))])


def tall_rect(anchor, pivot, offset, size):
    """Where a UI object goes instead on a screen taller than wide, clear of the minimap."""
    return comp("TallRect", anchor_min=list(anchor), anchor_max=list(anchor), pivot=list(pivot),
                offset=list(offset), size=list(size))


def title(value, panel_height, color=None, font=48):
    """A panel's title, clear of the striped band along the panel's top."""
    return text("Title", value, (0, -panel_height / 2 + 95), (600, 60), font, color or DARK)


def panel_window(size=(640, 440), offset=(0, 0)):
    return [rect((0.5, 0.5), (0.5, 0.5), offset, size), comp("Image", sprite="panel")]


def focus_panel(first=None):
    """The keys' and the pad's focus goes to `first` (a path from the panel) as the panel opens, and back
    to where it was as it closes; with no `first`, to none of its controls until the player moves."""
    return comp("FocusPanel", first=first) if first else comp("FocusPanel")


def dim(name, children, active=False, ads=(), on_top=False, first=None):
    """A dialogue: the game darkened behind it, which also keeps the pointer off the controls. One
    on top is drawn over, and takes the pointer before, any other dialogue that is open. The focus
    comes to `first`, the control safe to press at once, as it opens."""
    layer = [comp("Canvas", sorting_order=1)] if on_top else []
    focus = [focus_panel(first)] if first else []
    return obj(name, active=active, components=[fill(), comp("Image", color=[0, 0, 0, 0.55]), *layer, *ads, *focus],
               children=children)


def volume_slider(name, caption, sprite, offset, method):
    return obj(name, components=[
        rect((0.5, 0.5), (0.5, 0.5), offset, (200, 32)),
        comp("Image", sprite="slider_track"),
        comp("Slider", min_value=0, max_value=1, value=0.5, knob="slider_knob",
             on_change=calls((EVENTS, "SoundManager", method, None))),
    ], children=[
        obj("Icon", components=[rect((0, 0.5), (1, 0.5), (-10, 0), (56, 56)),
                                comp("Image", sprite=f"{sprite}_normal", raycast_target=False)]),
        text("Caption", caption, (0, -34), (200, 30), 22, (0.2, 0.2, 0.24)),
    ])


DARK = (0.18, 0.18, 0.22)


def dialogues():
    pause = dim("PausePanel", [obj("Window", components=panel_window((700, 500)), children=[
        title("Paused", 500),
        handler_button("Resume", "resume", (-150, -55), (110, 110)),
        handler_button("Retry", "retry", (0, -55), (110, 110)),
        handler_button("Home", "home", (150, -55), (110, 110)),
        text("SteeringCaption", "Steering", (-140, 40), (300, 40), 26, DARK),
        handler_button("0", "scheme_buttons", (-250, 110), (100, 100)),
        handler_button("1", "scheme_tilt", (-140, 110), (100, 100)),
        handler_button("2", "scheme_wheel", (-30, 110), (100, 100)),
        volume_slider("MusicSlider", "Music", "music", (210, 50), "MusicVolume"),
        volume_slider("SoundSlider", "Sound", "sound", (210, 150), "SoundVolume"),
    ])], on_top=True, first="Window/Resume")
    rewarded = dim("RewardedPanel", [obj("Window", components=panel_window(), children=[
        title("Time is up!", 440),
        text("Offer", "Watch a short video for 120 more seconds?", (0, -40), (520, 90), 30, DARK),
        handler_button("Watch", "button_green", (-140, 110), (240, 84), label="Watch", font=32),
        handler_button("VideoCancel", "button_red", (140, 110), (240, 84), label="No thanks", font=30),
    ])], ads=[comp("RewardedVideo", index=2)], first="Window/Watch")

    def report_shape(name, description, picture):
        return obj(name, components=[fill()], children=[
            obj("Picture", components=[rect((0.5, 0.5), (0.5, 0.5), (0, -50), (240, 150)),
                                       comp("Image", sprite=picture, raycast_target=False)]),
            text("Text", description, (0, 70), (520, 80), 28, DARK)])

    report = obj("DamageReport", active=False, components=[*panel_window((640, 520)), focus_panel("ReportCheck")],
                 children=[
        obj("Minor", components=[fill()], children=[
            report_shape("Square", "Minor damage, square patch.\nFill the hole and roll it flat.", "damage_minor_square"),
            report_shape("Circle", "Minor damage, round patch.\nFill the hole and roll it flat.", "damage_minor_circle"),
        ]),
        obj("Major", components=[fill()], children=[
            report_shape("Square", "Major damage, square patch.\nDrill, clean out, fill and roll.", "damage_major_square"),
            report_shape("Circle", "Major damage, round patch.\nDrill, clean out, fill and roll.", "damage_major_circle"),
        ]),
        title("Damage report", 520, font=44),
        handler_button("ReportCheck", "button_green", (0, 180), (220, 80), label="OK", font=34),
    ])
    failed = dim("LevelFailed", [obj("Window", components=panel_window((660, 480)), children=[
        title("Level failed", 480, (0.75, 0.18, 0.14), 50),
        text("Reason", "The time ran out.", (0, -70), (560, 90), 30, DARK),
        text("TimeCaption", "Time", (-70, 10), (140, 50), 30, DARK),
        text("Time", "00:00", (70, 10), (160, 50), 36, DARK),
        handler_button("Retry", "retry", (-90, 130), (120, 120)),
        handler_button("Home", "home", (90, 130), (120, 120)),
    ])], ads=[comp("ShowAds", index=4)], first="Window/Retry")
    complete = dim("LevelComplete", [obj("Window", components=panel_window((660, 480)), children=[
        title("Level complete!", 480, (0.16, 0.5, 0.16), 50),
        obj("Stars", components=[rect((0.5, 0.5), (0.5, 0.5), (0, -62), (300, 80))], children=[
            obj(f"Star{k}", components=[rect((0.5, 0.5), (0.5, 0.5), ((k - 1) * 90, 0), (78, 78)),
                                        comp("Image", sprite="star", raycast_target=False)]) for k in range(3)]),
        text("TimeCaption", "Time", (-70, 20), (140, 50), 30, DARK),
        text("Time", "00:00", (70, 20), (160, 50), 36, DARK),
        handler_button("Retry", "retry", (-150, 130), (120, 120)),
        handler_button("Home", "home", (0, 130), (120, 120)),
        handler_button("Next", "next", (150, 130), (120, 120)),
    ])], ads=[comp("ShowAds", index=3)], first="Window/Next")
    rating = dim("RatingPopup", [obj("Window", components=panel_window((600, 400)), children=[
        title("Enjoying Roadcrew?", 400, font=44),
        text("Ask", "Tell us with a rating: it helps the crew a lot.", (0, -30), (500, 90), 28, DARK),
        handler_button("Like", "button_yellow", (-130, 100), (230, 84), label="Rate us", font=32),
        handler_button("Dismiss", "button_blue", (130, 100), (230, 84), label="Later", font=32),
    ])], first="Window/Dismiss")
    slots = [obj(f"Slot{k}", components=[
        rect((0.5, 0.5), (0.5, 0.5), ((k - 1) * 150, 20), (130, 130)),
        comp("Image", sprite=f"icon_{k}"),
        comp("Animation", clips=["IconPop"], default_clip="IconPop"),
        comp("Button", on_click=calls(("/Canvas/Dialogues/AllLevelsComplete/Window/Icons", "RandomIconsHandling",
                                        "GameLinks", str(k + 1)))),
    ]) for k in range(3)]
    all_done = dim("AllLevelsComplete", [obj("Window", components=panel_window((700, 500)), children=[
        title("All levels complete!", 500, (0.16, 0.5, 0.16)),
        text("Thanks", "The whole town drives smoothly again. More games from us:", (0, -88), (600, 70), 26, DARK),
        obj("Icons", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (460, 170)), {
            "type": "RandomIconsHandling", "enabled": False,
            "fields": {"maximum_icons": 6, "icons": [f"icon_{k}" for k in range(6)],
                       "icon_positions": [f"Slot{k}" for k in range(3)],
                       "links": [f"https://roadcrew.example/games/{k}" for k in range(6)]}}], children=slots),
        handler_button("Home", "home", (0, 160), (120, 120)),
    ])], first="Window/Home")
    return obj("Dialogues", components=[fill()],
               children=[pause, rewarded, report, failed, complete, rating, all_done])


def canvas():
    hud = [
        obj("MiniMapCircle", components=[
            rect((0, 0), (0, 0), (20, 20), (200, 200)),
            comp("Image", sprite="minimap_frame", raycast_target=False),
            comp("GoalMarker", map="/MiniMap", marker="Goal", distance_box="Goal/Distance",
                 distance="Goal/Distance/Label"),
        ], children=[
            text("North", "N", (0, -84), (30, 30), 22, (1, 0.86, 0.3)),
            obj("Goal", active=False, components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (28, 28)),
                                                  comp("Image", sprite="slider_knob", raycast_target=False)],
                children=[obj("Distance", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (76, 26)),
                                                      comp("Image", color=[0.1, 0.1, 0.12, 0.75],
                                                           raycast_target=False)],
                              children=[text("Label", "", (0, 0), (76, 26), 20)])]),
        ]),
        # Top right beside the pause button, clear of the far end of the road, where the site appears.
        obj("TimerBox", components=[rect((1, 0), (0.5, 0), (-250, 14), (200, 66)),
                                    comp("Image", color=[0.1, 0.1, 0.12, 0.7], raycast_target=False)], children=[
            text("Timer", "00:00", (0, 0), (200, 66), 42, (1, 0.86, 0.3)),
        ]),
        # Down the left under the minimap, clear of the road ahead where the site comes into view.
        obj("TaskText", components=[rect((0, 0), (0, 0), (20, 236), (420, 92)),
                                    tall_rect((0.5, 0), (0.5, 0), (0, 236), (680, 56)),
                                    comp("Image", color=[0.1, 0.1, 0.12, 0.72], raycast_target=False)], children=[
            obj("Text", components=[
                comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], size=[-20, -8], offset=[0, 0]),
                comp("Text", text="", font_size=26, color=[1, 1, 1], raycast_target=False)]),
        ]),
        obj("Pause", components=[rect((1, 0), (0.5, 0.5), (-70, 70), (100, 100)),
                                 comp("Image", sprite="pause_normal"),
                                 comp("Button", pressed_sprite="pause_pressed", on_click=calls(
                                     (EVENTS, "SoundManager", "ButtonPress", None),
                                     (EVENTS, "GameManager", "ControlsHandling", "Pause")))]),
        obj("Camera", components=[rect((1, 0), (0.5, 0.5), (-70, 180), (90, 90)),
                                  comp("Image", sprite="camera_normal"),
                                  comp("Button", pressed_sprite="camera_pressed", on_click=calls(
                                      (EVENTS, "CameraControl", "ChangeView", None)))]),
        vehicle_controls(),
        task_controls(),
        obj("ConstructRoadControls", components=[fill()], children=[
            # 0: the machine's start button; 1: the control held to print (ConstructRoad).
            obj("StartControl", active=False, components=[fill()], children=[
                obj("Start", components=[
                    rect((1, 1), (0.5, 0.5), (-150, -140), (240, 150)),
                    comp("Image", sprite="button_green_normal"),
                    comp("Button", pressed_sprite="button_green_pressed", on_click=calls(
                        (EVENTS, "SoundManager", "ButtonPress", None),
                        *HIDE_TASK_TEXT,  # "drive to the work site" is done with
                        (MACHINE, "ConstructRoad", "StartAnim", None)))],
                    children=[text("Label", "Start the machine", (0, -4), (220, 150), 25)]),
            ]),
            obj("MoveControl", active=False, components=[fill()], children=[
                obj("Print", components=[
                    rect((1, 1), (0.5, 0.5), (-150, -140), (240, 150)),
                    comp("Image", sprite="button_green_normal"),
                    comp("Button", pressed_sprite="button_green_pressed"),
                    comp("PointerEvents", on_down=calls((MACHINE, "ConstructRoad", "MoveForward", True)),
                         on_up=calls((MACHINE, "ConstructRoad", "MoveForward", False)))],
                    children=[text("Label", "Hold to print", (0, -4), (240, 150), 30)]),
                # Where the task line is (hidden by the start), clear of the machine.
                hint("FinishHint", "Hold to print the road up to the finish gate.", (230, 282), (420, 92), (0, 0),
                     tall=tall_rect((0.5, 0), (0.5, 0.5), (0, 330), (680, 80))),
            ]),
            # Where the print control comes, while the machine warms up after its start.
            obj("WarmUp", active=False, components=[
                rect((1, 1), (0.5, 0.5), (-150, -140), (240, 150)),
                comp("Image", color=[0.1, 0.1, 0.12, 0.72], raycast_target=False)], children=[
                text("Label", "Warming up", (0, -30), (230, 50), 28),
                obj("Track", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 30), (190, 22)),
                                         comp("Image", color=[0.3, 0.3, 0.34, 1], raycast_target=False)], children=[
                    obj("Bar", components=[rect((0, 0.5), (0, 0.5), (0, 0), (190, 22)),
                                           comp("Image", color=[0.3, 0.85, 0.35, 1], raycast_target=False)]),
                ]),
            ]),
        ]),
        obj("ExcavatorControls", components=[fill()], children=[
            # 0: the boom, from the start (lower it onto the bricks); 1: the swing, once parked.
            # Up on the right, left of the camera button and above the pedals and gear.
            obj(name, active=False, components=[rect((1, 0.5), (1, 0.5), (-130, y), (360, 110)),
                                                comp("Image", color=[0.1, 0.1, 0.12, 0.6], raycast_target=False)],
                children=[
                    text("Caption", caption, (0, -30), (350, 36), 24, anchor=(0.5, 0.5)),
                    obj("Slider", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 20), (300, 36)),
                                              comp("Image", sprite="slider_track"),
                                              comp("Slider", min_value=low, max_value=high, value=start,
                                                   knob="slider_knob", on_change=calls(*changes))]),
                ]) for name, caption, y, (low, high), start, changes in (
                # Once the arm is at work, the sliders' captions say what to do.
                ("LoadArm", "Boom: lower it onto the bricks", -30, BOOM_RANGE, BOOM_START, HIDE_TASK_TEXT),
                ("DeliverArm", "Swing: load to the hopper", -150, SWING_RANGE, SWING_REST, HIDE_TASK_TEXT))
        ]),
        analyze_overlay(),
        dialogues(),
    ]
    return obj("Canvas", components=[comp("Canvas")], children=hud)


def task_controls():
    steps = []
    for k, (clip, label) in enumerate(zip(STEP_CLIPS, STEP_NAMES)):
        steps.append(obj(f"Step{k}", components=[
            # Spaced so the one that pulses (up to 1.15 times, about the box's middle) stays in the box.
            rect((0.5, 0.5), (0.5, 0.5), ((k - 2) * 128, 0), (112, 112)),
            comp("Image", sprite="task_button"),
            comp("Button", on_click=calls(
                (EVENTS, "SoundManager", "ButtonPress", None),
                (EVENTS, "AnimationHandling", "TaskExecuteSequence", k),
                (EVENTS, "AnimationHandling", "AnimationPlay", clip))),
            comp("Animation", clips=["FadeOut", "FadeIn"]),
            {"type": "PopupButtons", "enabled": False},
        ], children=[text("Label", label, (0, -2), (112, 112), 28, DARK)]))
    box_ = obj("TaskBox", scale=(0, 0, 1), components=[
        rect((0.5, 1), (0.5, 1), (0, -16), (780, 180)),
        comp("Image", sprite="panel"),
        comp("Animation", clips=["BoxOpen", "BoxClose"]),
    ], children=steps)
    toggle = obj("Select", components=[
        rect((1, 1), (0.5, 0.5), (-120, -250), (190, 76)),
        comp("Image", sprite="button_yellow_normal"),
        comp("Button", pressed_sprite="button_yellow_pressed", on_click=calls(
            (EVENTS, "SoundManager", "ButtonPress", None), (EVENTS, "AnimationHandling", "Select", None))),
    ], children=[text("Label", "Tools", (0, -3), (190, 76), 32)])
    select_hint = hint("SelectHint", "Open the tool box", (-385, -250), (280, 50), (1, 1))
    scan = obj("AnalyzeButton", components=[
        rect((1, 1), (0.5, 0.5), (-120, -340), (190, 76)),
        comp("Image", sprite="button_blue_normal"),
        comp("Button", pressed_sprite="button_blue_pressed", on_click=calls(
            (EVENTS, "SoundManager", "ButtonPress", None), (EVENTS, "AnimationHandling", "Analyze", None))),
    ], children=[text("Label", "Analyze", (0, -3), (190, 76), 30)])
    # Any press in the box is a step of the job: no tool has the focus until the player moves it.
    return obj("TaskControls", active=False, components=[fill(), focus_panel()],
               children=[box_, toggle, select_hint, scan])


def analyze_overlay():
    return obj("AnalyzeOverlay", active=False, components=[
        rect((0.5, 0.5), (0.5, 0.5), (0, -40), (560, 200)),
        comp("Image", color=[0.05, 0.15, 0.25, 0.75], raycast_target=False),
        comp("Animation", clips=["Analyze"], default_clip="Analyze", play_automatically=True),
    ], children=[
        text("Caption", "Analyzing the road surface...", (0, -40), (520, 60), 32, (0.6, 0.9, 1)),
        obj("Track", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 40), (480, 16)),
                                 comp("Image", color=[1, 1, 1, 0.2], raycast_target=False)]),
        obj("Scanline", components=[rect((0, 0.5), (0, 0.5), (40, 40), (480, 16)),
                                    comp("Image", color=[0.3, 0.85, 1, 0.9], raycast_target=False)]),
    ])


def objective_scene():
    objectives = [level["objective"] for level in LEVELS]
    return {
        "note": "The objective screen: what the chosen level asks for. Written by tools/make_level_scene.py.",
        "objects": [
            obj("Camera", (0, 6, -14), (18, 0, 0), components=[comp("Camera", field_of_view=55)]),
            obj("Grass", (0, -0.05, 0), scale=(4, 1, 4), components=[mesh("Plane", "grass")]),
            box("Road", (0, -0.02, 0), (10, 0.04, 80), "asphalt"),
            obj("Objective", components=[comp("Objective", objective="/Canvas/Window/Objective",
                                               objectives_text=objectives)]),
            obj("Canvas", components=[comp("Canvas")], children=[
                dim("Shade", [], active=True),
                obj("Window", components=panel_window((700, 460)), children=[
                    text("Title", "Your job", (0, -150), (600, 60), 48, DARK),
                    text("Objective", "", (0, -20), (640, 170), 32, DARK),
                    obj("Ok", components=[
                        rect((0.5, 0.5), (0.5, 0.5), (0, 150), (240, 84)),
                        comp("Image", sprite="button_green_normal"),
                        comp("Button", pressed_sprite="button_green_pressed", on_click=calls(
                            ("/Objective", "Objective", "Ok", None))),
                    ], children=[text("Label", "Ok", (0, -4), (240, 84), 36)]),
                ]),
            ]),
        ],
    }


# --- the controller object ---------------------------------------------------------------

# What each level asks for, said in the task text box as the level starts: the objective screen's
# text in a line, for a level reached with "Next" too.
LEVEL_JOBS = [level["job"] for level in LEVELS]


def event_handling():
    dlg = "/Canvas/Dialogues"
    return obj("EventHandling", components=[
        comp("GameManager",
             random_icon=f"{dlg}/AllLevelsComplete/Window/Icons",
             vehicle_controls="/Canvas/VehicleControls",
             task_controls="/Canvas/TaskControls",
             dialogues=dlg,
             construct_road_controls="/Canvas/ConstructRoadControls",
             excavator_controls="/Canvas/ExcavatorControls",
             task_text="/Canvas/TaskText",
             levels=[f"/Levels/Level{k}" for k in range(LEVEL_COUNT)],
             pause_btns=[f"{dlg}/PausePanel/Window/{k}" for k in range(3)],
             pause_btn_pressed=["scheme_buttons_pressed", "scheme_tilt_pressed", "scheme_wheel_pressed"],
             pause_btn_unpressed=["scheme_buttons_normal", "scheme_tilt_normal", "scheme_wheel_normal"],
             task=f"{dlg}/LevelFailed/Window/Reason",
             task_missing_text=[
                 "The damage had to be inspected first: scan the road.",
                 "The broken asphalt had to be drilled out next.",
                 "The loose rubble had to be sucked away next.",
                 "The hole had to be filled with fresh asphalt next.",
                 "The new patch had to be rolled flat to finish.",
             ],
             next_button=f"{dlg}/LevelComplete/Window/Next",
             rating_levels=[k for k, level in enumerate(LEVELS) if level.get("asks_rating")]),
        comp("TimeSystem", timer="/Canvas/TimerBox/Timer",
             game_over=[f"{dlg}/LevelFailed/Window/Time", f"{dlg}/LevelComplete/Window/Time"],
             required_time=[float(t) for t in REQUIRED_TIME]),
        comp("SoundManager", audio_source=["Music", "Effects", "TaskSound"],
             # Entries 0 to 3 sound the steps of the same index (scan, drill, suck, fill); rolling has none.
             clips=["step_scan", "step_drill", "step_suction", "step_fill", "click", "level_failed", "level_complete"],
             music_slider=f"{dlg}/PausePanel/Window/MusicSlider",
             sound_slider=f"{dlg}/PausePanel/Window/SoundSlider"),
        comp("TextHandling", task_text="/Canvas/TaskText", level_jobs=LEVEL_JOBS, task_objective=[
            "Open the tool box and scan the damaged road.",
            "Drill the broken asphalt out.",
            "Suck the loose rubble away.",
            "Fill the hole with fresh asphalt.",
            "Roll the new patch flat.",
        ]),
        comp("TaskHandling", bricks=[f"/Levels/Level{k}/Bricks" if k in EXCAVATOR_LEVELS else None for k in range(LEVEL_COUNT)]),
        comp("AnimationHandling", task_box="/Canvas/TaskControls/TaskBox",
             player_back_collider="/Vehicles/RepairTruck/Back", analyze="/Canvas/AnalyzeOverlay",
             lights=["/Vehicles/RepairTruck/Lights"], select="/Canvas/TaskControls/SelectHint"),
        comp("WorkerHandling", worker="/Worker", task_target="/Vehicles/RepairTruck/Task",
             reset="/Vehicles/RepairTruck/Reset"),
        comp("VehicleControl", gear_input="/Canvas/VehicleControls/Drive/Gear"),
        comp("CameraControl", camera_view="/Camera", camera="/Camera"),
        comp("VehicleRecovery", roads=road_paths()),
        comp("SteeringWheel", max_angle=180, dial="/Canvas/VehicleControls/SteeringWheel"),
    ], children=[
        # Silent until the sound manager gives it the stored music volume, as the level starts.
        obj("Music", components=[comp("AudioSource", clip="music_level", loop=True, play_on_awake=True, volume=0)]),
        obj("Effects", components=[comp("AudioSource")]),
        obj("TaskSound", components=[comp("AudioSource")]),
        ambience(),
    ])


def vehicle_manager():
    return obj("VehicleManager", components=[comp("VehicleManager",
        vehicles=[f"/Vehicles/{v['name']}" for v in VEHICLES],
        vehicle_index=VEHICLE_INDEX,
        printing_machine_positions=[f"/PrintingMachinePositions/Position{k}" for k in range(LEVEL_COUNT)],
        map="/MiniMap", SpawnPoints="/SpawnPoints")])


# Where each vehicle waits before the level places it, and what the level scene sets on its prefab.
VEHICLE_STARTS = {"RepairTruck": SPAWN_POINTS[0], "Excavator": SPAWN_POINTS[1]}
VEHICLE_OVERRIDES = {
    "Excavator": {
        # The arm follows the excavator controls' sliders: 0 the boom, 1 the swing.
        "Turret/SwingPivot/Swing": {"components": {"LoaderBarRotation": {
            "loader_truck_bar_slider": "/Canvas/ExcavatorControls/DeliverArm/Slider"}}},
        "Turret/SwingPivot/Swing/Upper/BoomBase/Boom": {"components": {"LoaderBarRotation": {
            "loader_truck_bar_slider": "/Canvas/ExcavatorControls/LoadArm/Slider"}}}},
    "RoadPrintingMachine": {"": {"components": {"ConstructRoad": {"anim": MACHINE}}}},
}


def vehicle_entry(name):
    entry = {"prefab": name, "name": name, "position": list(VEHICLE_STARTS.get(name, (0, 0, 0))), "active": False}
    if name in VEHICLE_OVERRIDES:
        entry["overrides"] = VEHICLE_OVERRIDES[name]
    return entry


def scene():
    pavements, buildings = blocks()
    vehicles = obj("Vehicles", children=[vehicle_entry(v["name"]) for v in VEHICLES])
    return {
        "note": "The level scene: the town with the ten levels' work sites, the three work vehicles, the level "
                "controller and its canvas. Written by tools/make_level_scene.py; edit that and run make level-scene.",
        "objects": [
            # The stored settings, for a level started straight from the command line; a
            # store object that came along from the menus is kept and this one removes itself.
            obj("Settings", components=[comp("DataStorage")]),
            # It picks and places the vehicle as the scene is made, before anything starts.
            vehicle_manager(),
            obj("Camera", (2.5, 8, -130), (20, 0, 0), components=[
                comp("Camera", field_of_view=60, far_clip=300),
                comp("CameraRig", height=7, distance=12),
                comp("AudioListener"),
            ]),
            obj("MiniMap", components=[comp("Minimap", height=80, view_size=90, marker="minimap_player",
                                            marker_size=16, street_names="/StreetNames", label_size=6)]),
            ground(), roads(), markings(), pavements, buildings, street_furniture(), street_signs(),
            street_names(),
            town_wall(),
            obj("Levels", children=[site_layout(k) for k in range(LEVEL_COUNT)]),
            site_patches(),
            worker(),
            obj("SpawnPoints", children=[obj(f"Spawn{k}", p) for k, p in enumerate(SPAWN_POINTS)]),
            printing_machine_positions(),
            vehicles,
            event_handling(),
            canvas(),
        ],
    }


def road_graph():
    """The town's roads as a driver plans on them: straight two-lane roads across the town, traffic on
    the right, crossing where they meet."""
    return {"note": "The level scene's roads, for planning a drive (the autoplay driver). Written by "
                    "tools/make_level_scene.py.",
            "half_width": ROAD_HALF, "lane_offset": ROAD_HALF / 2, "length": ROAD_LENGTH,
            "streets_z": STREETS_Z, "avenues_x": AVENUES_X}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write(os.path.join(ROOT, "scenes", "level.json"), scene())
    write(os.path.join(ROOT, "scenes", "level_roads.json"), road_graph())
    write(os.path.join(ROOT, "scenes", "objective.json"), objective_scene())
    for name, clip in clips().items():
        write(os.path.join(ROOT, "animations", name + ".json"), clip)
    models = {"RepairTruck": repair_truck, "Excavator": excavator, "RoadPrintingMachine": road_printing_machine}
    for record in VEHICLES:
        prefab = models[record["name"]]()
        flash_beacons(prefab)
        prefab["components"].append(vehicle_kind(record))
        write(os.path.join(ROOT, "prefabs", prefab["name"] + ".json"), prefab)
    for make in (skid, road_trail):
        prefab = make()
        write(os.path.join(ROOT, "prefabs", prefab["name"] + ".json"), prefab)
    for name, data in sorted(MESHES.items()):  # last: the scene and the prefabs above name them
        write(os.path.join(ROOT, "meshes", name + ".json"), data)
    print("level scene, vehicle prefabs and their meshes written under", ROOT)


if __name__ == "__main__":
    main()
