#!/bin/sh
# The levels and vehicles are data: a level added to assets/levels.json, and nothing else, is
# written into the scenes by the generators and the game's scene checks pass on the result; a
# record naming a task kind the game does not have is refused.
#   tests/level_records.sh ROADCREW SOURCE_DIR
set -e
roadcrew=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$source/assets" "$work/assets"

# An eleventh level: the repair truck's, a round pothole on South Street.
python3 - "$work/assets/levels.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path) as f:
    data = json.load(f)
data["levels"].append({"vehicle": "RepairTruck", "time": 210, "site": [-50, 0, -77.5], "road": "ew",
                       "repair": "MajorRepair", "shape": "Circle", "asks_rating": True,
                       "objective": "Level 11: South Street has a hole west of the centre.",
                       "job": "Park in the bay and fully repair the hole."})
with open(path, "w") as f:
    json.dump(data, f, indent=1)
PY
python3 "$source/tools/make_level_scene.py" "$work/assets" >/dev/null
python3 "$source/tools/make_front_end_scenes.py" "$work/assets" >/dev/null
"$roadcrew" --check-scenes --assets "$work/assets" --data-dir "$work/data"

# The new level is in the scenes, with its time, its job and its rating prompt.
python3 - "$work/assets" <<'PY'
import json, sys
root = sys.argv[1]
with open(root + "/scenes/level.json") as f:
    scene = json.load(f)
objects = {o["name"]: o for o in scene["objects"]}
levels = [c["name"] for c in objects["Levels"]["children"]]
assert levels[-1] == "Level10" and len(levels) == 11, levels
fields = {c["type"]: c.get("fields", {}) for c in objects["EventHandling"]["components"]}
assert fields["TimeSystem"]["required_time"][10] == 210.0, fields["TimeSystem"]["required_time"]
assert fields["TextHandling"]["level_jobs"][10] == "Park in the bay and fully repair the hole."
assert fields["GameManager"]["rating_levels"] == [2, 6, 10], fields["GameManager"]["rating_levels"]
assert fields["GameManager"]["levels"][10] == "/Levels/Level10"
task = next(c for c in objects["Levels"]["children"][10]["children"] if c["name"] == "Task0")["components"][0]
assert (task["fields"]["task_type"], task["fields"]["repair_type"], task["fields"]["repair_shape"]) == (1, 1, 1), task
with open(root + "/scenes/level_selection.json") as f:
    selection = json.dumps(json.load(f))
assert "/Canvas/Levels/Level10" in selection and "Level 11" in selection
PY

# A vehicle whose task kind the game does not know stops the generator, naming it.
python3 - "$work/assets/levels.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path) as f:
    data = json.load(f)
data["vehicles"][0]["task"] = "Paint"
with open(path, "w") as f:
    json.dump(data, f)
PY
if python3 "$source/tools/make_level_scene.py" "$work/assets" >"$work/out" 2>&1; then
  echo "level_records: the generator took a task kind the game does not have" >&2
  exit 1
fi
grep -q "no task kind 'Paint'" "$work/out" || { cat "$work/out" >&2; exit 1; }
echo "level_records: an eleventh level from data alone; an unknown task kind refused"
