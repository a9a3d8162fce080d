#!/bin/sh
# The levels and vehicles are data: a level added to assets/levels.json, and nothing else, is
# written into the scenes by the generators, the game's scene checks pass on the result, and the
# game plays it, its stored progress reaching it; a record naming a task kind the game does not
# have is refused.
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

# The game counts the levels the records hold: the stored progress keeps "Level": 10 (level
# selection shows the eleventh level reached) and autoplay plays the eleventh level to its end.
cat >"$work/selection.rcs" <<'EOF'
wait 12.1
until-log "Plugins Initialized Successfully.....!!!" 2
click /Canvas/Play
frames 1
ads close
EOF
printf 'set-pref UserConsent 1\nset-pref Level 10\nquit\n' >"$work/progress.rcs"
"$roadcrew" --headless --script "$work/progress.rcs" --assets "$work/assets" --data-dir "$work/data"
{ cat "$work/selection.rcs"; printf '%s\n' "expect-active /Canvas/Levels/Level10/Lock false" \
    "expect-active /Canvas/Levels/Level10/Offer false" "expect-pref Level 10" quit; } >"$work/eleven.rcs"
"$roadcrew" --headless --script "$work/eleven.rcs" --assets "$work/assets" --data-dir "$work/data"
"$roadcrew" --headless --autoplay --seed 1 --levels 11 --assets "$work/assets" --data-dir "$work/data" \
  >"$work/table"
grep -Eq '^ +11  complete ' "$work/table" || { cat "$work/table" >&2; exit 1; }
"$roadcrew" --headless --level 10 --quit-after 0 --assets "$work/assets" --data-dir "$work/data"

# With the shipped ten, the same progress lies beyond the last level: it reads as its default
# (level 1 reached, the second offered), and --level 10 and --levels 11 are refused.
cp -R "$work/data" "$work/shipped"
{ cat "$work/selection.rcs"; printf '%s\n' "expect-active /Canvas/Levels/Level1/Offer true" \
    "expect-active /Canvas/Levels/Level2/Lock true" quit; } >"$work/ten.rcs"
"$roadcrew" --headless --script "$work/ten.rcs" --assets "$source/assets" --data-dir "$work/shipped" \
  2>"$work/out"
grep -q '"Level" holds 10, outside what it can mean (0 to 9)' "$work/out" || { cat "$work/out" >&2; exit 1; }
for refused in "--level 10" "--autoplay --levels 11"; do
  # shellcheck disable=SC2086 # the option and its value, two words
  if "$roadcrew" --headless $refused --assets "$source/assets" --data-dir "$work/shipped" 2>"$work/out"; then
    echo "level_records: the shipped ten levels took $refused" >&2
    exit 1
  fi
  grep -Eq "not in range 0 to 9|1 to 10, not 11" "$work/out" || { cat "$work/out" >&2; exit 1; }
done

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
echo "level_records: an eleventh level from data alone, played; an unknown task kind refused"
