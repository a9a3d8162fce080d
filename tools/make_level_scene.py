#!/usr/bin/env python3
"""Writes the level scene (assets/scenes/level.json) and the three vehicle
prefabs (assets/prefabs/) from one description of the town.

The town is a grid of three streets and three avenues with blocks of buildings,
trees and street lamps; each of the ten levels has its own work site (a layout
under "Levels"); the three work vehicles wait switched off under "Vehicles".
Run `make level-scene` after changing this file and commit what it writes.
"""
import json
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"

# Level data: who drives, how long the level allows, where its site is.
VEHICLE_INDEX = [0, 0, 0, 1, 2, 0, 0, 1, 0, 0]  # 0 repair truck, 1 excavator, 2 road printing machine
REQUIRED_TIME = [180, 200, 220, 300, 150, 240, 260, 320, 280, 300]
ROAD_HALF = 5.0  # roads are 10 m wide
STREETS_Z = [-80.0, 0.0, 80.0]  # east-west
AVENUES_X = [-100.0, 0.0, 100.0]  # north-south
ROAD_LENGTH = 300.0
# The work site of each level: a point on a road and which way the road runs.
SITES = [
    ((-50, 0, 2.5), "ew"), ((50, 0, -2.5), "ew"), ((2.5, 0, 40), "ns"), ((-60, 0, 80), "ew"),
    ((100, 0, -40), "ns"), ((-100, 0, -40), "ns"), ((40, 0, 82.5), "ew"), ((60, 0, -80), "ew"),
    ((-2.5, 0, -40), "ns"), ((97.5, 0, 40), "ns"),
]
# Where the driven vehicle starts: the right-hand lane of an avenue, heading north.
SPAWN_POINTS = [(2.5, 0.9, -115), (102.5, 0.9, -115), (-97.5, 0.9, -115)]


def obj(name, position=(0, 0, 0), rotation=(0, 0, 0), scale=None, components=None, children=None,
        tag=None, active=True, layer=None):
    o = {"name": name, "position": list(position), "rotation": list(rotation)}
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


def cylinder(name, position, radius, height, material):
    return obj(name, position, (0, 0, 0), (radius * 2, height / 2, radius * 2), [mesh("Cylinder", material)])


# --- the town -------------------------------------------------------------

def ground():
    tiles = []
    for i, x in enumerate((-100, 100)):
        for j, z in enumerate((-100, 100)):
            tiles.append(obj(f"Grass{i}{j}", (x, 0, z), scale=(20, 1, 20), components=[mesh("Plane", "grass")]))
            # Physics ground in tiles: Bullet's rays lose precision on one huge box.
            tiles.append(obj(f"GroundTile{i}{j}", (x, -0.5, z),
                             components=[comp("BoxCollider", size=[200, 1, 200])]))
    return obj("Ground", children=tiles)


def roads():
    parts = []
    for i, z in enumerate(STREETS_Z):
        parts.append(box(f"Street{i}", (0, 0.0, z), (ROAD_LENGTH, 0.04, 2 * ROAD_HALF), "asphalt"))
    for i, x in enumerate(AVENUES_X):
        parts.append(box(f"Avenue{i}", (x, 0.01, 0), (2 * ROAD_HALF, 0.04, ROAD_LENGTH), "asphalt"))
    # Crossings sit a little higher again, so that the two road surfaces never fight.
    for i, x in enumerate(AVENUES_X):
        for j, z in enumerate(STREETS_Z):
            parts.append(box(f"Crossing{i}{j}", (x, 0.02, z), (2 * ROAD_HALF, 0.04, 2 * ROAD_HALF), "asphalt"))
    return obj("Roads", children=parts)


def near_crossing(value, crossings):
    return any(abs(value - c) < ROAD_HALF + 2 for c in crossings)


def markings():
    dashes = []
    half = ROAD_LENGTH / 2
    for i, z in enumerate(STREETS_Z):
        x = -half + 4
        n = 0
        while x < half - 4:
            if not near_crossing(x, AVENUES_X):
                dashes.append(box(f"S{i}Dash{n}", (x, 0.035, z), (3, 0.02, 0.18), "marking"))
                n += 1
            x += 8
    for i, x in enumerate(AVENUES_X):
        z = -half + 4
        n = 0
        while z < half - 4:
            if not near_crossing(z, STREETS_Z):
                dashes.append(box(f"A{i}Dash{n}", (x, 0.045, z), (0.18, 0.02, 3), "marking"))
                n += 1
            z += 8
    return obj("Markings", children=dashes)


def blocks():
    """Buildings in the blocks between the roads, set back behind a pavement."""
    edges = [-150.0] + [v for a in AVENUES_X for v in (a - ROAD_HALF, a + ROAD_HALF)] + [150.0]
    xs = [(edges[k], edges[k + 1]) for k in range(0, len(edges), 2)]
    edges = [-150.0] + [v for s in STREETS_Z for v in (s - ROAD_HALF, s + ROAD_HALF)] + [150.0]
    zs = [(edges[k], edges[k + 1]) for k in range(0, len(edges), 2)]
    materials = ["brick", "concrete", "brick", "concrete", "truck_yellow"]
    buildings, pavements = [], []
    n = 0
    for bi, (x0, x1) in enumerate(xs):
        for bj, (z0, z1) in enumerate(zs):
            pavements.append(box(f"Pavement{bi}{bj}", ((x0 + x1) / 2, 0.06, (z0 + z1) / 2),
                                 (x1 - x0 - 1, 0.12, z1 - z0 - 1), "concrete"))
            # Two rows of buildings along the block's long sides.
            width = x1 - x0
            count = max(1, int(width // 22))
            for k in range(count):
                cx = x0 + (k + 0.5) * width / count
                for side, z in (("S", z0 + 9), ("N", z1 - 9)):
                    if z1 - z0 < 30 and side == "N":
                        continue
                    seed = (bi * 7 + bj * 13 + k * 5 + (side == "N")) % 5
                    height = 6 + seed * 3
                    size = (min(16, width / count - 4), height, 12)
                    buildings.append(box(f"Building{n}", (cx, height / 2, z), size,
                                         materials[seed % len(materials) if seed != 4 else 1], solid=True))
                    n += 1
    return obj("Pavements", children=pavements), obj("Buildings", children=buildings)


def trees_and_lamps():
    props = []
    n = 0
    for x in AVENUES_X:
        for z in range(-135, 150, 30):
            if near_crossing(z, STREETS_Z):
                continue
            for side in (-1, 1):
                px = x + side * (ROAD_HALF + 2.5)
                props.append(obj(f"Tree{n}", (px, 0, z), children=[
                    cylinder("Trunk", (0, 1.2, 0), 0.18, 2.4, "brick"),
                    obj("Crown", (0, 3.4, 0), scale=(2.6, 2.8, 2.6), components=[mesh("Sphere", "grass")]),
                ], components=[comp("BoxCollider", size=[0.5, 2.4, 0.5], center=[0, 1.2, 0])]))
                n += 1
    for i, x in enumerate(AVENUES_X):
        for j, z in enumerate(STREETS_Z):
            for k, (dx, dz) in enumerate(((1, 1), (-1, -1))):
                props.append(obj(f"Lamp{i}{j}{k}", (x + dx * (ROAD_HALF + 1.2), 0, z + dz * (ROAD_HALF + 1.2)), children=[
                    cylinder("Pole", (0, 2.5, 0), 0.08, 5, "asphalt"),
                    box("Head", (0, 5.05, 0), (0.7, 0.2, 0.4), "marking"),
                ]))
    return obj("Props", children=props)


# --- the ten levels' work sites --------------------------------------------

def site_layout(level):
    (x, y, z), direction = SITES[level]
    along = (1, 0) if direction == "ew" else (0, 1)
    across = (0, 1) if direction == "ew" else (1, 0)
    children = []
    # Cones round the work area and a barrier across the lane ahead of it.
    for k, t in enumerate((-6, -3, 0, 3, 6)):
        px = x + along[0] * t + across[0] * 2.6
        pz = z + along[1] * t + across[1] * 2.6
        children.append(cylinder(f"Cone{k}", (px, 0.35, pz), 0.18, 0.7, "cone"))
    rotation = (0, 90 if direction == "ns" else 0, 0)
    bx, bz = x - along[0] * 9, z - along[1] * 9
    children.append(obj("Barrier", (bx, 0, bz), rotation, children=[
        box("Board", (0, 0.9, 0), (2.6, 0.35, 0.08), "cone"),
        box("LegL", (-1.1, 0.45, 0), (0.08, 0.9, 0.08), "concrete"),
        box("LegR", (1.1, 0.45, 0), (0.08, 0.9, 0.08), "concrete"),
    ]))
    sx, sz = x + along[0] * 10 + across[0] * 3.5, z + along[1] * 10 + across[1] * 3.5
    children.append(obj("RoadWorksSign", (sx, 0, sz), rotation, children=[
        cylinder("Post", (0, 0.9, 0), 0.05, 1.8, "concrete"),
        box("Plate", (0, 1.9, 0), (0.9, 0.9, 0.05), "truck_yellow"),
    ]))
    # The marked spot the vehicle parks at (the task stations come with the repairs).
    children.append(box("WorkSiteMark", (x, 0.05, z), (3.2 if direction == "ew" else 6, 0.01, 6 if direction == "ew" else 3.2),
                        "skid"))
    return obj(f"Level{level}", active=False, children=children)


def printing_machine_positions():
    points = []
    for level, ((x, y, z), direction) in enumerate(SITES):
        heading = 90 if direction == "ew" else 0
        points.append(obj(f"Position{level}", (x + (12 if direction == "ew" else 0), 0, z + (0 if direction == "ew" else 12)),
                          (0, heading, 0)))
    return obj("PrintingMachinePositions", children=points)


# --- the vehicles ------------------------------------------------------------

# A driven vehicle's origin rides on its suspension about this far above the
# road (wheel mount 0.1 above it, 0.35 of spring, wheels of 0.5).
RIDE_HEIGHT = 0.75


def model(parts, ride):
    """Visual parts drawn from the road up, hung from an origin `ride` above it."""
    for p in parts:
        p["position"][1] -= ride
    return parts


def wheels(base, track, radius):
    return [obj(f"Wheel{k}", (sx * track / 2, radius, sz * base / 2), (0, 0, 90), (radius * 2, 0.25, radius * 2),
                [mesh("Cylinder", "asphalt")])
            for k, (sx, sz) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1)))]


def camera_view(follow, viewpoints):
    children = [obj("FollowPoint", follow)]
    for k, (position, rotation) in enumerate(viewpoints, start=1):
        children.append(obj(f"View{k}", position, rotation))
    return obj("CameraView", children=children)


def engine_audio(clip):
    return obj("Audio", (0, 0.5, 0), components=[comp("AudioSource", clip=clip, loop=True, play_on_awake=True)])


def body(size, ride):
    # The collider the world and the work-site triggers see; it rides on the body.
    return obj("PlayerBody", tag="PlayerBody",
               components=[comp("BoxCollider", size=list(size), center=[0, size[1] / 2 + 0.35 - ride, 0])])


def parking_colliders(half_length):
    # One at each end: a parking zone's two triggers each look for one of them by name.
    return [obj(name, (0, 0.2, z), components=[comp("BoxCollider", size=[1.0, 0.5, 0.6])])
            for name, z in (("FrontParking", half_length), ("BackParking", -half_length))]


def repair_truck():
    return obj("RepairTruck", tag="Player", components=[
        comp("RigidBody", mass=3000),
        comp("VehicleController"),
        comp("VehicleKeyboardInput"),
    ], children=[
        body((2.2, 1.8, 5.2), RIDE_HEIGHT),
        *parking_colliders(2.3),
        *model([
            box("Chassis", (0, 0.75, 0), (2.1, 0.3, 5.2), "asphalt"),
            box("Cab", (0, 1.65, 1.75), (2.2, 1.6, 1.5), "truck_yellow"),
            box("Windscreen", (0, 1.95, 2.51), (1.9, 0.7, 0.03), "asphalt"),
            box("Bed", (0, 1.45, -0.9), (2.2, 1.1, 3.4), "truck_yellow"),
            obj("Box", (0.9, 1.1, -0.6), children=[
                box("Case", (0, 0, 0), (0.5, 0.5, 1.4), "concrete"),
                obj("Lid", (0.25, 0.25, 0), children=[box("Plate", (-0.25, 0.02, 0), (0.52, 0.05, 1.42), "truck_yellow")]),
            ]),
            obj("Back", (0, 2.0, -2.6), children=[box("Door", (0, -0.55, 0), (2.1, 1.1, 0.08), "truck_yellow")]),
            obj("Lights", (0, 2.5, 1.0), active=False, children=[
                box("LampL", (-0.6, 0, 0), (0.35, 0.15, 0.2), "cone"),
                box("LampR", (0.6, 0, 0), (0.35, 0.15, 0.2), "cone"),
            ]),
            box("Beacon", (0, 2.55, 1.6), (0.3, 0.2, 0.3), "cone"),
            *wheels(3.4, 2.0, 0.5),
        ], RIDE_HEIGHT),
        camera_view((0, 1.2, 0), [((6, 3.5, -7), (22, -40, 0)), ((0, 9, -1), (80, 0, 0)), ((0, 2.0, 2.2), (8, 0, 0))]),
        engine_audio("engine_truck"),
    ])


def excavator():
    # The excavator's tuning: slower and gentler than the truck.
    return obj("Excavator", tag="Player", components=[
        comp("RigidBody", mass=3500),
        comp("VehicleController", motor_force=5000, top_speed=35),
        comp("VehicleKeyboardInput"),
    ], children=[
        body((2.4, 2.2, 4.8), RIDE_HEIGHT),
        *parking_colliders(2.2),
        *model([
            box("Chassis", (0, 0.8, 0), (2.3, 0.4, 4.6), "asphalt"),
            box("House", (0, 1.6, -0.6), (2.3, 1.2, 2.6), "truck_yellow"),
            box("Cab", (-0.5, 2.2, 0.9), (1.2, 1.6, 1.3), "truck_yellow"),
            box("CabGlass", (-0.5, 2.4, 1.56), (1.0, 0.8, 0.03), "asphalt"),
            obj("Arm", (0.6, 1.9, 1.0), (-20, 0, 0), children=[
                box("Boom", (0, 0, 1.5), (0.35, 0.4, 3.0), "truck_yellow"),
                obj("Bucket", (0, -0.2, 3.0), children=[box("Scoop", (0, -0.3, 0.2), (0.9, 0.6, 0.6), "asphalt")]),
            ]),
            *wheels(3.4, 2.0, 0.5),
        ], RIDE_HEIGHT),
        camera_view((0, 1.2, 0), [((5, 3.5, 6), (25, -140, 0)), ((0, 8, -2), (70, 0, 0))]),
        engine_audio("engine_excavator"),
    ])


def road_printing_machine():
    # Moved by its own control along the road it lays, so kinematic: it stands on the road.
    return obj("RoadPrintingMachine", tag="RoadPrintingMachine", components=[
        comp("RigidBody", mass=8000, is_kinematic=True),
    ], children=[
        body((3.2, 2.0, 4.0), 0.35),
        box("Frame", (0, 1.0, 0), (3.2, 0.5, 4.0), "truck_yellow"),
        box("Hopper", (0, 1.8, 1.2), (3.0, 1.0, 1.4), "concrete"),
        box("Screed", (0, 0.35, -2.2), (3.6, 0.3, 0.6), "asphalt"),
        box("Seat", (0.8, 1.7, -0.8), (0.6, 0.6, 0.6), "asphalt"),
        box("Canopy", (0, 2.9, -0.6), (2.6, 0.08, 2.0), "truck_yellow"),
        obj("target", (0, 0.06, -2.6)),
        *wheels(2.6, 2.8, 0.45),
        camera_view((0, 1.5, 0), [((7, 5, -6), (30, -50, 0)), ((0, 10, -4), (75, 0, 0))]),
        engine_audio("engine_printer"),
    ])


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
    bottom_left, bottom_right = (0, 1), (1, 1)
    drive = obj("Drive", components=[fill()], children=[
        held_control("Accelerator", "accelerator", (-110, -150), (130, 190), bottom_right,
                     ("VelocityInput", 1), ("VelocityInput", 0)),
        held_control("Brake", "brake", (-270, -130), (120, 150), bottom_right,
                     ("BrakeInput", 1), ("BrakeInput", 0)),
        obj("Gear", components=[
            rect(bottom_right, (0.5, 0.5), (-420, -110), (150, 40)),
            comp("Image", sprite="slider_track"),
            comp("Slider", min_value=-1, max_value=1, whole_numbers=True, value=1, knob="slider_knob",
                 on_change=calls((EVENTS, "VehicleControl", "GearUp", None))),
        ], children=[
            text("Reverse", "R", (-95, 0), (40, 40), 28, anchor=(0.5, 0.5)),
            text("Forward", "D", (95, 0), (40, 40), 28, anchor=(0.5, 0.5)),
        ]),
    ])
    steer_area = obj("SteerArea", components=[rect(bottom_left, (0, 1), (20, -20), (400, 260)),
                                              comp("Image", color=[0, 0, 0, 0.18], raycast_target=False)])
    left = held_control("SteerLeft", "steer_left", (110, -130), (150, 150), bottom_left,
                        ("SteerInput", -1), ("SteerInput", 0))
    right = held_control("SteerRight", "steer_right", (290, -130), (150, 150), bottom_left,
                         ("SteerInput", 1), ("SteerInput", 0))
    tilt = obj("TiltHint", components=[rect(bottom_left, (0, 1), (30, -30), (300, 110))], children=[
        obj("Icon", components=[rect((0, 0.5), (0, 0.5), (0, 0), (100, 100)),
                                comp("Image", sprite="scheme_tilt_normal", raycast_target=False)]),
        text("Hint", "Tilt to steer", (110, 0), (200, 60), 28, anchor=(0, 0.5), pivot=(0, 0.5)),
    ])
    wheel = obj("SteeringWheel", components=[
        rect(bottom_left, (0.5, 0.5), (210, -150), (250, 250)),
        comp("Image", sprite="steering_wheel"),
        comp("PointerRelay", target=EVENTS),
    ])
    return obj("VehicleControls", components=[fill()], children=[drive, steer_area, left, right, tilt, wheel])


def panel_window(size=(640, 440), offset=(0, 0)):
    return [rect((0.5, 0.5), (0.5, 0.5), offset, size), comp("Image", sprite="panel")]


def dim(name, children, active=False):
    """A dialogue: the game darkened behind it, which also keeps the pointer off the controls."""
    return obj(name, active=active, components=[fill(), comp("Image", color=[0, 0, 0, 0.55])], children=children)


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
    pause = dim("PausePanel", [obj("Window", components=panel_window((760, 500)), children=[
        text("Title", "Paused", (0, -170), (600, 60), 48, DARK),
        handler_button("Resume", "resume", (-150, -70), (110, 110)),
        handler_button("Retry", "retry", (0, -70), (110, 110)),
        handler_button("Home", "home", (150, -70), (110, 110)),
        text("SteeringCaption", "Steering", (-140, 40), (300, 40), 26, DARK),
        handler_button("0", "scheme_buttons", (-250, 110), (100, 100)),
        handler_button("1", "scheme_tilt", (-140, 110), (100, 100)),
        handler_button("2", "scheme_wheel", (-30, 110), (100, 100)),
        volume_slider("MusicSlider", "Music", "music", (230, 50), "MusicVolume"),
        volume_slider("SoundSlider", "Sound", "sound", (230, 150), "SoundVolume"),
    ])])
    rewarded = dim("RewardedPanel", [obj("Window", components=panel_window(), children=[
        text("Title", "Time is up!", (0, -130), (560, 60), 48, DARK),
        text("Offer", "Watch a short video for 120 more seconds?", (0, -40), (520, 90), 30, DARK),
        handler_button("Watch", "button_green", (-140, 110), (240, 84), label="Watch", font=32),
        handler_button("VideoCancel", "button_red", (140, 110), (240, 84), label="No thanks", font=30),
    ])])

    def report_shape(name, description):
        return obj(name, components=[fill()], children=[
            text("Text", description, (0, 30), (520, 120), 28, DARK)])

    report = obj("DamageReport", active=False, components=panel_window((640, 460)), children=[
        obj("Minor", components=[fill()], children=[
            report_shape("Square", "Minor damage, square patch.\nFill the hole and roll it flat."),
            report_shape("Circle", "Minor damage, round patch.\nFill the hole and roll it flat."),
        ]),
        obj("Major", components=[fill()], children=[
            report_shape("Square", "Major damage, square patch.\nDrill, clean out, fill and roll."),
            report_shape("Circle", "Major damage, round patch.\nDrill, clean out, fill and roll."),
        ]),
        text("Title", "Damage report", (0, -160), (560, 60), 44, DARK),
        handler_button("ReportCheck", "button_green", (0, 150), (220, 80), label="OK", font=34),
    ])
    failed = dim("LevelFailed", [obj("Window", components=panel_window((660, 480)), children=[
        text("Title", "Level failed", (0, -160), (560, 60), 50, (0.75, 0.18, 0.14)),
        text("Reason", "The time ran out.", (0, -70), (560, 90), 30, DARK),
        text("TimeCaption", "Time", (-70, 10), (140, 50), 30, DARK),
        text("Time", "00:00", (70, 10), (160, 50), 36, DARK),
        handler_button("Retry", "retry", (-90, 130), (120, 120)),
        handler_button("Home", "home", (90, 130), (120, 120)),
    ])])
    complete = dim("LevelComplete", [obj("Window", components=panel_window((660, 480)), children=[
        text("Title", "Level complete!", (0, -160), (560, 60), 50, (0.16, 0.5, 0.16)),
        obj("Stars", components=[rect((0.5, 0.5), (0.5, 0.5), (0, -80), (300, 90))], children=[
            obj(f"Star{k}", components=[rect((0.5, 0.5), (0.5, 0.5), ((k - 1) * 95, 0), (86, 86)),
                                        comp("Image", sprite="star", raycast_target=False)]) for k in range(3)]),
        text("TimeCaption", "Time", (-70, 10), (140, 50), 30, DARK),
        text("Time", "00:00", (70, 10), (160, 50), 36, DARK),
        handler_button("Retry", "retry", (-150, 130), (120, 120)),
        handler_button("Home", "home", (0, 130), (120, 120)),
        handler_button("Next", "next", (150, 130), (120, 120)),
    ])])
    rating = dim("RatingPopup", [obj("Window", components=panel_window((600, 400)), children=[
        text("Title", "Enjoying Roadcrew?", (0, -120), (540, 60), 44, DARK),
        text("Ask", "Tell us with a rating: it helps the crew a lot.", (0, -30), (500, 90), 28, DARK),
        handler_button("Like", "button_yellow", (-130, 100), (230, 84), label="Rate us", font=32),
        handler_button("Dismiss", "button_blue", (130, 100), (230, 84), label="Later", font=32),
    ])])
    slots = [obj(f"Slot{k}", components=[
        rect((0.5, 0.5), (0.5, 0.5), ((k - 1) * 150, 20), (130, 130)),
        comp("Image", sprite=f"icon_{k}"),
        comp("Animation", clips=["FadeIn"], default_clip="FadeIn"),
        comp("Button", on_click=calls(("/Canvas/Dialogues/AllLevelsComplete/Window/Icons", "RandomIconsHandling",
                                        "GameLinks", str(k + 1)))),
    ]) for k in range(3)]
    all_done = dim("AllLevelsComplete", [obj("Window", components=panel_window((700, 500)), children=[
        text("Title", "All levels complete!", (0, -180), (620, 60), 48, (0.16, 0.5, 0.16)),
        text("Thanks", "The whole town drives smoothly again. More games from us:", (0, -100), (600, 80), 26, DARK),
        obj("Icons", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (460, 170)), {
            "type": "RandomIconsHandling", "enabled": False,
            "fields": {"maximum_icons": 6, "icons": [f"icon_{k}" for k in range(6)],
                       "icon_positions": [f"Slot{k}" for k in range(3)],
                       "links": [f"https://roadcrew.example/games/{k}" for k in range(6)]}}], children=slots),
        handler_button("Home", "home", (0, 160), (120, 120)),
    ])])
    return obj("Dialogues", components=[fill()],
               children=[pause, rewarded, report, failed, complete, rating, all_done])


def canvas():
    hud = [
        obj("MiniMapCircle", components=[rect((0, 0), (0, 0), (20, 20), (200, 200)),
                                         comp("Image", sprite="minimap_frame", raycast_target=False)]),
        obj("TimerBox", components=[rect((0.5, 0), (0.5, 0), (0, 14), (220, 70)),
                                    comp("Image", color=[0.1, 0.1, 0.12, 0.7], raycast_target=False)], children=[
            text("Timer", "00:00", (0, 0), (220, 70), 44, (1, 0.86, 0.3)),
        ]),
        obj("TaskText", components=[rect((0.5, 0), (0.5, 0), (0, 96), (700, 56)),
                                    comp("Image", color=[0.1, 0.1, 0.12, 0.55], raycast_target=False)], children=[
            text("Text", "Drive to the work site marked with cones.", (0, 0), (680, 56), 28),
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
        obj("TaskControls", active=False, components=[fill()]),
        obj("ConstructRoadControls", components=[fill()], children=[
            obj("MoveControl", active=False, components=[rect((1, 1), (0.5, 0.5), (-150, -140), (240, 150)),
                                                         comp("Image", sprite="button_green_normal"),
                                                         comp("Button", pressed_sprite="button_green_pressed")],
                children=[text("Label", "Hold to print", (0, -4), (240, 150), 30)]),
            text("FinishHint", "Print the road up to the finish flag.", (0, 160), (600, 50), 28, active=False,
                 anchor=(0.5, 0)),
        ]),
        obj("ExcavatorControls", components=[fill()], children=[
            obj(name, active=False, components=[rect((1, 0.5), (1, 0.5), (-40, 0), (320, 110))], children=[
                text("Caption", caption, (0, -30), (320, 36), 24, anchor=(0.5, 0.5)),
                obj("Slider", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 20), (300, 36)),
                                          comp("Image", sprite="slider_track"),
                                          comp("Slider", min_value=0, max_value=360, value=0, knob="slider_knob")]),
            ]) for name, caption in (("LoadArm", "Scoop the bricks"), ("DeliverArm", "Swing to the truck"))
        ]),
        dialogues(),
    ]
    return obj("Canvas", components=[comp("Canvas")], children=hud)


# --- the controller object ---------------------------------------------------------------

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
             levels=[f"/Levels/Level{k}" for k in range(10)],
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
             next_button=f"{dlg}/LevelComplete/Window/Next"),
        comp("TimeSystem", timer="/Canvas/TimerBox/Timer",
             game_over=[f"{dlg}/LevelFailed/Window/Time", f"{dlg}/LevelComplete/Window/Time"],
             required_time=[float(t) for t in REQUIRED_TIME]),
        comp("SoundManager", audio_source=["Music", "Effects", "TaskSound"],
             clips=["step_drill", "step_suction", "step_fill", "step_roll", "click", "level_failed", "level_complete"],
             music_slider=f"{dlg}/PausePanel/Window/MusicSlider",
             sound_slider=f"{dlg}/PausePanel/Window/SoundSlider"),
        comp("VehicleControl", gear_input="/Canvas/VehicleControls/Drive/Gear"),
        comp("CameraControl", camera_view="/Camera", camera="/Camera"),
        comp("SteeringWheel", max_angle=180, dial="/Canvas/VehicleControls/SteeringWheel"),
    ], children=[
        obj("Music", components=[comp("AudioSource", clip="music_level", loop=True, play_on_awake=True)]),
        obj("Effects", components=[comp("AudioSource")]),
        obj("TaskSound", components=[comp("AudioSource")]),
    ])


def vehicle_manager():
    return obj("VehicleManager", components=[comp("VehicleManager",
        vehicles=["/Vehicles/RepairTruck", "/Vehicles/Excavator", "/Vehicles/RoadPrintingMachine"],
        vehicle_index=VEHICLE_INDEX,
        printing_machine_positions=[f"/PrintingMachinePositions/Position{k}" for k in range(10)],
        map="/MiniMap", SpawnPoints="/SpawnPoints")])


def scene():
    pavements, buildings = blocks()
    vehicles = obj("Vehicles", children=[
        {"prefab": "RepairTruck", "name": "RepairTruck", "position": list(SPAWN_POINTS[0]), "active": False},
        {"prefab": "Excavator", "name": "Excavator", "position": list(SPAWN_POINTS[1]), "active": False},
        {"prefab": "RoadPrintingMachine", "name": "RoadPrintingMachine", "position": [0, 0, 0], "active": False},
    ])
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
            ]),
            obj("MiniMap", components=[comp("Minimap", height=80, view_size=90)]),
            ground(), roads(), markings(), pavements, buildings, trees_and_lamps(),
            obj("Levels", children=[site_layout(k) for k in range(10)]),
            obj("SpawnPoints", children=[obj(f"Spawn{k}", p) for k, p in enumerate(SPAWN_POINTS)]),
            printing_machine_positions(),
            vehicles,
            event_handling(),
            canvas(),
        ],
    }


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write(os.path.join(ROOT, "scenes", "level.json"), scene())
    for make in (repair_truck, excavator, road_printing_machine):
        prefab = make()
        write(os.path.join(ROOT, "prefabs", prefab["name"] + ".json"), prefab)
    print("level scene and vehicle prefabs written under", ROOT)


if __name__ == "__main__":
    main()
