#!/usr/bin/env python3
"""Writes the front end's scenes: the splash screen, the main menu ("Sample"),
level selection and the loading screen (assets/scenes/), and the settings
object's template (assets/prefabs/Settings.json).

Each screen stands in front of the same small work site: a street with the
crew's truck, cones and dust. The UI keeps to a column about 700 reference
pixels wide, so a phone held upright shows it as well as a wide window.
Run `make level-scene` after changing this file and commit what it writes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_level_scene import (DARK, LEVEL_COUNT, LEVELS, REQUIRED_TIME, VEHICLES, box, calls, comp, cylinder, dim,
                              fill, focus_panel, mesh, obj, panel_window, rect, tall_rect, text, write)

ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"
TOP, BOTTOM, CENTRE = (0.5, 0), (0.5, 1), (0.5, 0.5)
VEHICLE_NAMES = {v["name"]: v["label"] for v in VEHICLES}
ICON_LINKS = [f"https://roadcrew.example/games/{k}" for k in range(6)]


# --- the work site behind every screen ------------------------------------------

def backdrop(camera_position, camera_rotation):
    markings = [box(f"Marking{k}", (0, 0.03, -60 + 5 * k), (0.18, 0.02, 2.2), "marking") for k in range(25)]
    buildings = [box(f"Building{k}", (x, h / 2, z), (w, h, d), material) for k, (x, z, w, h, d, material) in enumerate((
        (-11, 6, 6, 7, 8, "brick"), (-11, 18, 6, 10, 7, "concrete"), (-12, -8, 7, 5, 9, "concrete"),
        (11, 10, 6, 9, 10, "brick"), (12, -6, 7, 6, 8, "concrete"), (11, 24, 6, 12, 8, "brick")))]
    truck = obj("Truck", (1.6, 0, 2), (0, -8, 0), children=[
        box("Body", (0, 1.2, -0.6), (2.2, 1.6, 3.6), "truck_yellow"),
        box("Cab", (0, 1.5, 1.9), (2.2, 2.2, 1.4), "truck_yellow"),
        box("Window", (0, 1.9, 2.61), (1.9, 0.8, 0.02), "asphalt"),
        *[obj(f"Wheel{k}", (x, 0.5, z), (0, 0, 90), (1, 0.25, 1), [mesh("Cylinder", "asphalt")])
          for k, (x, z) in enumerate(((-1.15, 1.8), (1.15, 1.8), (-1.15, -1.4), (1.15, -1.4)))],
    ])
    cones = [cylinder(f"Cone{k}", (-0.8, 0.35, -5 + 1.5 * k), 0.175, 0.7, "cone") for k in range(4)]
    return [
        obj("Camera", camera_position, camera_rotation, components=[comp("Camera", field_of_view=55)]),
        obj("Grass", (0, -0.02, 0), scale=(12, 1, 12), components=[mesh("Plane", "grass")]),
        box("Road", (0, 0, 0), (8, 0.04, 120), "asphalt"),
        *markings, *buildings, truck, *cones,
        obj("Dust", (-0.9, 0.1, -2.5), components=[comp("ParticleSystem", rate=18, lifetime=1.6, speed=0.9, spread=35,
                                                        size=0.28, gravity=[0, 0.15, 0],
                                                        color=[0.86, 0.8, 0.68, 0.85], effect=True)]),
        obj("Skid", components=[comp("LineRenderer", width=0.35, material="skid",
                                     points=[[0.9, 0.05, -9], [1.2, 0.05, -5], [1.5, 0.05, -1]])]),
    ]


# --- UI pieces -------------------------------------------------------------------------

def button(name, sprite, offset, size, on_click, anchor=CENTRE, label=None, font=30, pressed=True):
    children = [text("Label", label, (0, -4), size, font)] if label else []
    components = [rect(anchor, (0.5, 0.5), offset, size), comp("Image", sprite=f"{sprite}_normal")]
    if pressed:
        components.append(comp("Button", pressed_sprite=f"{sprite}_pressed", on_click=on_click))
    else:
        components.append(comp("Button", on_click=on_click))
    return obj(name, components=components, children=children)


def caption(name, value, offset, width=200, font=24, color=(1, 1, 1), anchor=CENTRE):
    return text(name, value, offset, (width, 36), font, color, anchor=anchor)


def title(value, offset=(0, 70), tall=None):
    return obj("Title", components=[rect(TOP, (0.5, 0.5), offset, (640, 110)), *([tall] if tall else []),
                                    comp("Image", sprite="panel")],
               children=[text("Name", value, (0, 4), (600, 100), 56, DARK)])


def music_and_effects():
    # Silent until the screen gives it the stored music volume, as it starts.
    return [obj("Music", components=[comp("AudioSource", clip="music_menu", loop=True, play_on_awake=True,
                                          volume=0)]),
            obj("Effects", components=[comp("AudioSource")])]


def volume(name, label, sprite, offset, target, method):
    return obj(name, components=[
        rect(CENTRE, (0.5, 0.5), offset, (240, 32)),
        comp("Image", sprite="slider_track"),
        comp("Slider", min_value=0, max_value=1, value=0.5, knob="slider_knob",
             on_change=calls((target, "MainMenu", method, None))),
    ], children=[
        obj("Icon", components=[rect((0, 0.5), (1, 0.5), (-14, 0), (56, 56)),
                                comp("Image", sprite=f"{sprite}_normal", raycast_target=False)]),
        text("Caption", label, (0, -34), (240, 30), 22, DARK),
    ])


def icon_strip(path, offset):
    """Three slots of promoted games that change every five seconds."""
    slots = [obj(f"Slot{k}", components=[
        rect(CENTRE, (0.5, 0.5), ((k - 1) * 150, 0), (130, 130)),
        comp("Image", sprite=f"icon_{k}"),
        comp("Animation", clips=["IconPop"], default_clip="IconPop"),
        comp("Button", on_click=calls((path, "RandomIconsHandling", "GameLinks", str(k + 1)))),
    ]) for k in range(3)]
    return obj(path.rsplit("/", 1)[1], components=[
        rect(CENTRE, (0.5, 0.5), offset, (460, 140)),
        comp("RandomIconsHandling", maximum_icons=6, icons=[f"icon_{k}" for k in range(6)],
             icon_positions=[f"Slot{k}" for k in range(3)], links=ICON_LINKS),
    ], children=slots)


# --- the splash screen ---------------------------------------------------------------

def splash_scene():
    return {
        "note": "The splash screen: the crew's truck at a work site under the title; after twelve seconds the main "
                "menu. Written by tools/make_front_end_scenes.py.",
        "objects": [
            *backdrop((7, 5, -12), (16, -28, 0)),
            obj("Splash", components=[comp("Splash")]),
            obj("Canvas", components=[comp("Canvas")], children=[
                obj("Title", components=[rect(TOP, (0.5, 0), (0, 40), (700, 170)), comp("Image", sprite="panel")],
                    children=[obj("Name", components=[fill(), comp("Text", text="ROADCREW", font_size=84,
                                                                   color=list(DARK), raycast_target=False)])]),
                text("Tagline", "Road works ahead", (0, -40), (900, 60), 40, anchor=BOTTOM, pivot=(0.5, 1)),
            ]),
        ],
    }


# --- the main menu -------------------------------------------------------------------

MENU = "/Menu"


def menu_button(name, sprite, offset, label, *extra):
    """A menu button: the menu's handler gets its name; some do one more thing."""
    return obj(name, components=[
        rect(BOTTOM, (0.5, 0.5), offset, (110, 110)),
        comp("Image", sprite=f"{sprite}_normal"),
        comp("Button", pressed_sprite=f"{sprite}_pressed",
             on_click=calls((MENU, "MainMenu", "ControlsHandling", name), *extra)),
    ], children=[text("Caption", label, (0, 76), (170, 36), 24)])


def handled(name, sprite, offset, size, label=None, font=30, pressed=True):
    return button(name, sprite, offset, size, calls((MENU, "MainMenu", "ControlsHandling", name)), label=label,
                  font=font, pressed=pressed)


def exit_popup():
    path = "/Canvas/Dialogues/ExitPopup/Window/Icons"
    return dim("ExitPopup", [obj("Window", components=panel_window((680, 520)), children=[
        text("Title", "Leave the crew?", (0, -164), (600, 60), 46, DARK),
        text("More", "More games from us:", (0, -105), (600, 40), 26, DARK),
        icon_strip(path, (0, -10)),
        handled("Quit", "button_red", (-150, 150), (240, 84), label="Quit", font=32),
        handled("Cancel", "button_green", (150, 150), (240, 84), label="Stay", font=32),
    ])], first="Window/Cancel")


# The help's how-to, for what the player plays with: the screen, the keys, a gamepad. "{Action|default}" names
# what does the action now, as the display and controls panel has bound it; the default stands headless.
CONTROLS_HELP = [
    "Drive to the cones and park in the bay facing its arrow, then do the job before the time runs out. "
    "The green pedal drives, the red one brakes; steer with the arrows, the wheel or tilt (below); the D-R "
    "lever reverses. Yellow pauses, blue turns the camera. Pick the repair steps in the right order.",
    "Drive to the cones and park in the bay facing its arrow, then do the job in time. {Accelerate|Up or W} drives, "
    "{Brake|Down or S} brakes, {Steer left|Left or A} and {Steer right|Right or D} steer, {Reverse|R} reverses, "
    "{Pause|Esc} pauses, {Camera|C} turns the camera. {Start or print|Enter or Space} starts the printing machine, "
    "hold {Accelerate|Up or W} to print. Tab or the arrows move between buttons, Enter presses.",
    "Drive to the cones and park in the bay facing its arrow, then do the job in time. The pad's "
    "{Accelerate|right trigger} drives, {Brake|left trigger} brakes, the left stick steers, {Reverse|X} reverses, "
    "{Pause|Start} pauses, {Camera|Y} turns the camera. {Start or print|A} starts the printing machine, hold "
    "{Accelerate|right trigger} to print. The d-pad moves between buttons, A presses.",
]


def settings_popup():
    schemes = [("0", "scheme_buttons", "Buttons"), ("1", "scheme_tilt", "Tilt"), ("2", "scheme_wheel", "Wheel")]
    how_to = obj("HowTo", components=[
        rect(CENTRE, (0.5, 0.5), (0, -140), (640, 118)),
        comp("Text", text=CONTROLS_HELP[0], font_size=21, color=list(DARK), raycast_target=False),
        comp("ControlsHelp", label="/Canvas/Dialogues/SettingsPopup/Window/HowTo", controls=CONTROLS_HELP)])
    return dim("SettingsPopup", [obj("Window", components=panel_window((700, 680)), children=[
        text("Title", "Help and settings", (0, -236), (600, 60), 44, DARK),
        how_to,
        text("SteeringCaption", "Steering", (0, -65), (300, 40), 28, DARK),
        *[obj(name, components=[
            rect(CENTRE, (0.5, 0.5), ((k - 1) * 150, 10), (110, 110)),
            comp("Image", sprite=f"{sprite}_normal"),
            comp("Button", on_click=calls((MENU, "MainMenu", "ControlsHandling", name))),
        ], children=[text("Caption", label, (0, 72), (150, 34), 22, DARK)]) for k, (name, sprite, label) in
          enumerate(schemes)],
        volume("MusicSlider", "Music", "music", (-125, 150), MENU, "MusicVolume"),
        volume("SoundSlider", "Sound", "sound", (200, 150), MENU, "SoundVolume"),
        handled("RateUs", "button_blue", (-225, 240), (200, 76), label="Rate us", font=28),
        # Over the button for a moment when no rating page opens.
        obj("RatingThanks", active=False, components=[
            rect(CENTRE, (0.5, 0.5), (-225, 240), (200, 76)),
            comp("Image", sprite="button_yellow_normal", raycast_target=False)],
            children=[text("Label", "Thanks!", (0, -4), (200, 76), 30, DARK)]),
        # The menu hears of it as of every button (the table ad, the click); the panel opens itself.
        obj("Display", components=[
            rect(CENTRE, (0.5, 0.5), (0, 240), (210, 76)), comp("Image", sprite="button_blue_normal"),
            comp("Button", pressed_sprite="button_blue_pressed",
                 on_click=calls((MENU, "MainMenu", "ControlsHandling", "Display"),
                                (DISPLAY, "DisplaySettings", "Open", None)))],
            children=[text("Label", "Display and controls", (0, -3), (170, 70), 23)]),
        handled("Cancel", "button_green", (225, 240), (200, 76), label="Done", font=30),
    ])], first="Window/Cancel")


# --- the display and controls panel -------------------------------------------------------

DISPLAY = "/DisplaySettings"
DISPLAY_WINDOW = "/Canvas/Dialogues/DisplayPopup/Window"
# The key map's actions in the window's order; the window names them itself, these stand headless.
KEY_ACTIONS = ["Accelerate", "Brake", "Steer left", "Steer right", "Reverse", "Pause", "Camera", "Start or print",
               "Tilt left", "Tilt right", "Screenshot"]
MIDDLE_LEFT, MIDDLE_RIGHT = 3, 5  # the text's alignment


def display_call(method, argument=None):
    return calls((DISPLAY, "DisplaySettings", method, argument))


def setting_label(name, value, offset, width=170):
    return obj(name, components=[rect(CENTRE, (0.5, 0.5), offset, (width, 40)),
                                 comp("Text", text=value, font_size=23, color=list(DARK), alignment=MIDDLE_RIGHT,
                                      raycast_target=False)])


def toggle(name, offset, method):
    """A button that shows its setting's value and switches it."""
    return obj(name, components=[rect(CENTRE, (0.5, 0.5), offset, (110, 46)), comp("Image", sprite="button_blue_normal"),
                                 comp("Button", pressed_sprite="button_blue_pressed", on_click=display_call(method))],
               children=[text("Value", "Off", (0, -3), (110, 46), 23)])


def grid_cell(slot):
    """The key map's grid: two columns of six, down the left one first."""
    column, row = divmod(slot, 6)
    return (column * 2 - 1) * 157, -64 + row * 52


def binding_button(slot):
    return obj(f"Bind{slot}", components=[
        rect(CENTRE, (0.5, 0.5), grid_cell(slot), (300, 44)),
        comp("Image", color=[1, 1, 1, 0.6]),
        comp("Button", on_click=display_call("Rebind", slot)),
    ], children=[
        obj("Action", components=[rect(CENTRE, (0.5, 0.5), (0, -10), (280, 24)),
                                  comp("Text", text=KEY_ACTIONS[slot], font_size=19, color=list(DARK),
                                       alignment=MIDDLE_LEFT, wrap=False, raycast_target=False)]),
        obj("Keys", components=[rect(CENTRE, (0.5, 0.5), (0, 11), (280, 20)),
                                comp("Text", text="no window", font_size=15, color=[0.2, 0.3, 0.55],
                                     alignment=MIDDLE_LEFT, wrap=False, raycast_target=False)]),
    ])


def display_popup():
    """Over the settings, which it returns to: full screen, the window's size, vsync and the drawing's quality
    in two columns, then the key map editor: an action's button waits for its new key or pad button. Reset to
    the defaults and Back close it."""
    return dim("DisplayPopup", [obj("Window", components=panel_window((700, 700)), children=[
        text("Title", "Display and controls", (0, -254), (600, 44), 36, DARK),
        setting_label("FullscreenCaption", "Full screen", (-245, -205)),
        toggle("Fullscreen", (-95, -205), "Fullscreen"),
        setting_label("VsyncCaption", "Vsync", (85, -205)),
        toggle("Vsync", (235, -205), "Vsync"),
        setting_label("SizeCaption", "Window size", (-245, -150)),
        button("SmallerSize", "page_left", (-136, -150), (44, 44), display_call("PreviousSize")),
        text("SizeValue", "no window", (-50, -150), (124, 40), 21, DARK),
        button("LargerSize", "page_right", (36, -150), (44, 44), display_call("NextSize")),
        setting_label("QualityCaption", "Quality", (85, -150)),
        toggle("Quality", (235, -150), "Quality"),
        text("KeysCaption", "Keys and pad buttons", (0, -103), (600, 32), 24, DARK),
        *[binding_button(k) for k in range(len(KEY_ACTIONS))],
        text("Note", "", (0, 240), (640, 26), 18, DARK),
        # Under the columns, so that Up from either goes up its column.
        button("ResetKeys", "button_red", (-157, 285), (260, 46), display_call("ResetKeys"),
               label="Reset to defaults", font=22),
        button("Back", "button_green", (157, 285), (260, 46), display_call("Close"), label="Back", font=26),
    ])], on_top=True, first="Window/Back")


def display_settings():
    return obj("DisplaySettings", components=[comp("DisplaySettings",
        popup="/Canvas/Dialogues/DisplayPopup",
        fullscreen_value=f"{DISPLAY_WINDOW}/Fullscreen/Value",
        size_value=f"{DISPLAY_WINDOW}/SizeValue",
        vsync_value=f"{DISPLAY_WINDOW}/Vsync/Value",
        quality_value=f"{DISPLAY_WINDOW}/Quality/Value",
        bindings=[f"{DISPLAY_WINDOW}/Bind{k}" for k in range(len(KEY_ACTIONS))],
        note=f"{DISPLAY_WINDOW}/Note",
        audio_source="/Menu/Effects",
        button_press_clip="click")])


def consent_popup():
    ask = ("Roadcrew is free and shows ads now and then. Tap Ok to agree that the ad service may show them. "
           "The game keeps only your settings and progress, on this device.")
    # Active in the scene: it hides itself at once when the player has agreed before.
    return obj("ConsentPopup", components=[fill(), comp("Image", color=[0, 0, 0, 0.55]), comp("UserConsent"),
                                           focus_panel("Window/Ok")],
               children=[obj("Window", components=panel_window((700, 520)), children=[
        text("Title", "Before you start", (0, -164), (600, 60), 46, DARK),
        text("Ask", ask, (0, -35), (620, 170), 28, DARK),
        button("PrivacyPolicy", "button_blue", (-150, 150), (250, 84),
               calls(("/Canvas/ConsentPopup", "UserConsent", "PrivacyPolicy", None)), label="Privacy", font=30),
        button("Ok", "button_green", (150, 150), (250, 84),
               calls(("/Canvas/ConsentPopup", "UserConsent", "Ok", None)), label="Ok", font=34),
    ])])


def main_menu_scene():
    dialogues = "/Canvas/Dialogues"
    play = [
        obj("PlayBtnRing", components=[rect(CENTRE, (0.5, 0.5), (0, -30), (250, 250)),
                                       comp("Image", sprite="play_ring", raycast_target=False)]),
        obj("Play", components=[
            rect(CENTRE, (0.5, 0.5), (0, -30), (180, 180)),
            comp("Image", sprite="play_normal"),
            comp("Button", pressed_sprite="play_pressed",
                 on_click=calls((MENU, "MainMenu", "ControlsHandling", "Play"))),
        ]),
        obj("PlayCaption", components=[rect(CENTRE, (0.5, 0.5), (0, 120), (220, 60)),
                                       comp("Image", color=[0.1, 0.1, 0.12, 0.6], raycast_target=False)],
            children=[text("Label", "PLAY", (0, 0), (220, 60), 44)]),
    ]
    buttons = [
        menu_button("Setting", "settings", (-255, -150), "Settings"),
        menu_button("Help", "help", (-85, -150), "Help"),
        menu_button("Moreapp", "more_games", (85, -150), "More games", (MENU, "MainMenu", "MoreGame", None)),
        menu_button("Exit", "exit", (255, -150), "Exit", (MENU, "MainMenu", "Exit", None)),
    ]
    return {
        "note": "The main menu (\"Sample\"): play, help and settings, more games, exit, and the consent popup of the "
                "first launch. Written by tools/make_front_end_scenes.py.",
        "objects": [
            *backdrop((-6, 4, -10), (12, 32, 0)),
            obj("AdStartUp", components=[comp("PluginsInitialization")]),
            display_settings(),
            obj("Menu", components=[comp("MainMenu",
                random_icons=f"{dialogues}/ExitPopup/Window/Icons",
                data_storage="Settings",
                dialogues=[f"{dialogues}/ExitPopup", f"{dialogues}/SettingsPopup"],
                audio_source=["/Menu/Music", "/Menu/Effects"],
                button_press_clip="click",
                music_slider=f"{dialogues}/SettingsPopup/Window/MusicSlider",
                sound_slider=f"{dialogues}/SettingsPopup/Window/SoundSlider",
                setting_btns=[f"{dialogues}/SettingsPopup/Window/{k}" for k in range(3)],
                setting_btn_pressed=["scheme_buttons_pressed", "scheme_tilt_pressed", "scheme_wheel_pressed"],
                setting_btn_unpressed=["scheme_buttons_normal", "scheme_tilt_normal", "scheme_wheel_normal"],
                PlayBtn="/Canvas/Play", PlayBtnRing="/Canvas/PlayBtnRing",
                rating_thanks=f"{dialogues}/SettingsPopup/Window/RatingThanks")],
                children=music_and_effects()),
            obj("Canvas", components=[comp("Canvas"), comp("Banner", isBanner=True), focus_panel("Play")], children=[
                title("ROADCREW"),
                *play,
                *buttons,
                obj("Dialogues", components=[fill()], children=[exit_popup(), settings_popup(), display_popup()]),
                consent_popup(),
            ]),
        ],
    }


# --- level selection ------------------------------------------------------------------

SELECTION = "/LevelSelection"
PAGE_WIDTH = 1400  # pages lie this far apart: a page beside the one in view is off even a wide screen


def level_button(level):
    page, side = divmod(level, 2)
    job = VEHICLE_NAMES[LEVELS[level]["vehicle"]]
    minutes, seconds = divmod(REQUIRED_TIME[level], 60)
    return obj(f"Level{level}", components=[
        rect(CENTRE, (0.5, 0.5), (page * PAGE_WIDTH + (side * 2 - 1) * 150, -20), (220, 220)),
        comp("Image", sprite="level_normal"),
        comp("Button", on_click=calls((SELECTION, "LevelSelection", "LevelSelect", level))),
    ], children=[
        # Child 0, the unlock offer, and child 1, the lock: both hidden in the button's own look.
        obj("Offer", active=False, components=[rect(CENTRE, (0.5, 0.5), (0, 0), (220, 220))], children=[
            obj("Shade", components=[fill(), comp("Image", color=[0.1, 0.1, 0.12, 0.45], raycast_target=False)]),
            obj("Badge", components=[rect(CENTRE, (0.5, 0.5), (0, 28), (80, 80)),
                                     comp("Image", sprite="video_badge", raycast_target=False)]),
            # The video is a short cut: finishing the level before unlocks it too.
            text("Hint", f"Finish level {level}, or watch to unlock", (0, 88), (210, 44), 19),
        ]),
        obj("Lock", active=False, components=[fill()], children=[
            obj("Shade", components=[fill(), comp("Image", color=[0.1, 0.1, 0.12, 0.55], raycast_target=False)]),
            obj("Badge", components=[rect(CENTRE, (0.5, 0.5), (0, 45), (100, 100)),
                                     comp("Image", sprite="level_locked", raycast_target=False)]),
        ]),
        text("Number", str(level + 1), (0, -50), (200, 90), 64, DARK),
        text("Name", f"Level {level + 1}", (0, 150), (300, 40), 30),
        text("Job", f"{job}, {minutes}:{seconds:02d}", (0, 188), (320, 34), 22, (1, 0.9, 0.6)),
    ])


def selection_button(name, sprite, offset, size, anchor, label=None, font=30):
    return button(name, sprite, offset, size, calls((SELECTION, "LevelSelection", "ControlsHandling", name)),
                  anchor=anchor, label=label, font=font)


def level_selection_scene():
    strip = "/Canvas/Levels"
    pages = [-page * PAGE_WIDTH for page in range((LEVEL_COUNT + 1) // 2)]
    pager = lambda name, sprite, offset, method: button(name, sprite, offset, (90, 90),
                                                        calls((strip, "Pager", method, None)))
    return {
        "note": "Level selection: ten levels, two to a page; the unlocked, the one a video unlocks, the locked. "
                "Written by tools/make_front_end_scenes.py.",
        "objects": [
            *backdrop((8, 3.5, -9), (10, -35, 0)),
            obj("LevelSelection", components=[comp("LevelSelection",
                levels=[f"{strip}/Level{k}" for k in range(LEVEL_COUNT)],
                pressed_sprites=["level_selected"] * LEVEL_COUNT,
                unpressed_sprites=["level_normal"] * LEVEL_COUNT,
                panel=strip,
                positions=[float(p) for p in pages],
                audio_source=["/LevelSelection/Music", "/LevelSelection/Effects"],
                button_press_clip="click",
                ok_label="/Canvas/Ok/Label")],
                children=music_and_effects()),
            # The first key shows the frame on the selected level's Play, not on Home in the corner.
            obj("Canvas", components=[comp("Canvas"), comp("Banner", isBanner=True), focus_panel("Select")],
                children=[
                # On an upright screen, narrower and right of the Home button in the corner.
                title("Choose a level", tall=tall_rect(TOP, (0.5, 0.5), (55, 70), (470, 110))),
                obj("Levels", components=[rect(CENTRE, (0.5, 0.5), (0, 0), (0, 0)),
                                          comp("Pager", pages=[float(p) for p in pages],
                                               previous="/Canvas/PagePrevious", next="/Canvas/PageNext")],
                    children=[level_button(k) for k in range(LEVEL_COUNT)]),
                pager("PagePrevious", "page_left", (-305, -20), "Previous"),
                pager("PageNext", "page_right", (305, -20), "Next"),
                selection_button("Back", "home", (70, 70), (100, 100), (0, 0)),
                # "Ok" plays the level last played (level 1 at start-up), whatever is selected: its label,
                # set at start-up, names that level, and it keeps to the corner, under no card.
                selection_button("Ok", "button_blue", (-140, 175), (240, 76), (1, 0), label="Play level 1", font=26),
                # The selected level's: centred under the page's pair of cards, from the centre so that an
                # upright screen's banner does not cover it.
                selection_button("Select", "button_green", (0, 250), (300, 90), CENTRE, label="Play", font=38),
            ]),
        ],
    }


# --- the loading screen ----------------------------------------------------------------

def loading_scene():
    icons = "/Canvas/Window/Icons"
    return {
        "note": "The loading screen: the level builds in the background while the label counts the percent. "
                "Written by tools/make_front_end_scenes.py.",
        "objects": [
            *backdrop((4, 6, -16), (18, -12, 0)),
            obj("Loading", components=[comp("LoadingScene", random_icon=icons, progress="/Canvas/Window/Progress")]),
            obj("Canvas", components=[comp("Canvas")], children=[
                dim("Shade", [], active=True),
                obj("Window", components=panel_window((680, 520)), children=[
                    text("Title", "Loading the town", (0, -164), (600, 60), 46, DARK),
                    text("Progress", "0", (-30, -80), (160, 90), 80, DARK),
                    text("Percent", "%", (70, -76), (60, 80), 56, DARK),
                    text("Tip", "Park slowly: the job starts once the truck stands still in the zone.",
                         (0, 0), (600, 70), 24, DARK),
                    text("More", "More games from us:", (0, 65), (600, 40), 24, DARK),
                    icon_strip(icons, (0, 160)),
                ]),
            ]),
        ],
    }


def settings_template():
    # The one object that outlives scene loads; the main menu makes it on the first visit of a run.
    return obj("Settings", components=[comp("DataStorage")])


def main():
    write(os.path.join(ROOT, "scenes", "splash.json"), splash_scene())
    write(os.path.join(ROOT, "scenes", "main_menu.json"), main_menu_scene())
    write(os.path.join(ROOT, "scenes", "level_selection.json"), level_selection_scene())
    write(os.path.join(ROOT, "scenes", "loading.json"), loading_scene())
    write(os.path.join(ROOT, "prefabs", "Settings.json"), settings_template())
    print("front-end scenes written under", ROOT)


if __name__ == "__main__":
    main()
