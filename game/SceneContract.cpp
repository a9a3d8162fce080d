#include "game/SceneContract.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/tasks/TaskTypes.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <set>

#include <fmt/format.h>

namespace {

// The first component of `type` anywhere in the scene, inactive objects included.
const Component* FindComponent(const Scene& scene, std::string_view type)
{
    const Component* found = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (!found)
            found = ComponentNamed(o, type);
    });
    return found;
}

GameObject* FindNamed(const Scene& scene, std::string_view name)
{
    GameObject* found = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (!found && o.Name() == name)
            found = &o;
    });
    return found;
}

void CheckEventHandling(const Scene& scene, SceneProblems& problems)
{
    GameObject* events = FindNamed(scene, kEventHandling);
    if (!events) {
        problems.Add(fmt::format("there is no object named \"{}\"", kEventHandling));
        return;
    }
    for (const char* type :
         {"GameManager", "TimeSystem", "SoundManager", "VehicleControl", "CameraControl", "SteeringWheel"})
        if (!ComponentNamed(*events, type))
            problems.Add(fmt::format("{} has no {}", events->Path(), type));

    if (const Component* gm = ComponentNamed(*events, "GameManager")) {
        SceneFields f(*gm, problems);
        GameObject* dialogues = f.Object("dialogues");
        f.Children("dialogues", dialogues, 7);
        if (dialogues && dialogues->ChildCount() > 2) {
            GameObject& report = dialogues->Child(2);
            f.Children("dialogues", &report, 2);
            for (size_t i = 0; i < 2 && i < report.ChildCount(); ++i)
                f.Children("dialogues", &report.Child(i), 2);
        }
        f.Children("vehicle_controls", f.Object("vehicle_controls"), 6);
        f.Children("construct_road_controls", f.Object("construct_road_controls"), 2);
        GameObject* excavator = f.Object("excavator_controls");
        f.Children("excavator_controls", excavator, 2);
        for (size_t i = 0; excavator && i < 2 && i < excavator->ChildCount(); ++i)
            if (!excavator->Child(i).GetComponentInChildren<Slider>())
                f.Fail("excavator_controls", fmt::format("{} has no slider", excavator->Child(i).Path()));
        f.Object("task_controls");
        f.Object("task_text");
        f.Object("task");
        f.Object("random_icon");
        f.Objects("levels", kLevelCount);
        f.Objects("pause_btns", 3);
        f.List("pause_btn_pressed", 3);
        f.List("pause_btn_unpressed", 3);
        f.List("task_missing_text", kStepCount);
    }
    if (const Component* ts = ComponentNamed(*events, "TimeSystem")) {
        SceneFields f(*ts, problems);
        f.Object("timer");
        f.Objects("game_over", 2);
        f.List("required_time", kLevelCount);
    }
    if (const Component* sm = ComponentNamed(*events, "SoundManager")) {
        SceneFields f(*sm, problems);
        f.Objects("audio_source", 3);
        f.List("clips", 7);
    }
    if (const Component* cc = ComponentNamed(*events, "CameraControl")) {
        SceneFields f(*cc, problems);
        f.Object("camera_view");
        f.Object("camera");
    }
}

// The clip a step button plays on the vehicle: its AnimationHandling.AnimationPlay argument.
std::string StepClip(const GameObject& button)
{
    const Button* b = button.GetComponent<Button>();
    for (const CallList::Call& call : b ? b->on_click.Calls() : std::vector<CallList::Call>{})
        if (call.method && call.method->FullName() == "AnimationHandling.AnimationPlay")
            if (const auto* clip = std::get_if<std::string>(&call.arg))
                return *clip;
    return {};
}

// The sound manager's clips 0 to 3 are the sounds of steps 0 to 3: each named
// "step_" and the step's clip in lower case ("Scan" sounds "step_scan").
void CheckStepSounds(const GameObject& events, const GameObject& box, SceneProblems& problems)
{
    const Component* sm = ComponentNamed(events, "SoundManager");
    if (!sm)
        return;
    SceneFields f(*sm, problems);
    const FieldList clips = f.List("clips", 4);
    for (size_t step = 0; step < 4 && step < clips.size() && step < box.ChildCount(); ++step) {
        std::string wanted = "step_" + StepClip(box.Child(step));
        std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        const auto* sound = std::get_if<std::shared_ptr<Asset>>(&clips[step].value);
        const std::string name = sound && *sound ? (*sound)->Name() : "nothing";
        if (name != wanted)
            f.Fail("clips", fmt::format("entry {} is {}, but step {} plays {}: it needs {}", step, name, step,
                                        StepClip(box.Child(step)), wanted));
    }
}

void CheckTaskSystem(const Scene& scene, SceneProblems& problems)
{
    GameObject* events = FindNamed(scene, kEventHandling);
    if (!events)
        return;
    for (const char* type : {"TextHandling", "TaskHandling", "AnimationHandling", "WorkerHandling"})
        if (!ComponentNamed(*events, type))
            problems.Add(fmt::format("{} has no {}", events->Path(), type));
    if (const Component* ah = ComponentNamed(*events, "AnimationHandling")) {
        SceneFields f(*ah, problems);
        GameObject* box = f.Object("task_box");
        f.Children("task_box", box, 5);
        for (size_t i = 0; box && i < box->ChildCount(); ++i) {
            GameObject& button = box->Child(i);
            if (!PlaysClip(button, "FadeOut") || !PlaysClip(button, "FadeIn") ||
                !ComponentNamed(button, "PopupButtons"))
                f.Fail("task_box", fmt::format("{} needs the clips FadeOut and FadeIn and a PopupButtons",
                                               button.Path()));
        }
        if (box && (!PlaysClip(*box, "BoxOpen") || !PlaysClip(*box, "BoxClose")))
            f.Fail("task_box", "needs the clips BoxOpen and BoxClose");
        if (GameObject* back = f.Object("player_back_collider");
            back && (!PlaysClip(*back, "Open") || !PlaysClip(*back, "Close")))
            f.Fail("player_back_collider", "needs the clips Open and Close");
        if (GameObject* overlay = f.Object("analyze"); overlay && !overlay->GetComponent<Animation>())
            f.Fail("analyze", "needs an animation to play when shown");
        f.Objects("lights", 1);
        f.Object("select");
        if (box)
            CheckStepSounds(*events, *box, problems);
    }
    if (const Component* th = ComponentNamed(*events, "TextHandling")) {
        SceneFields f(*th, problems);
        GameObject* box = f.Object("task_text");
        if (box && (box->ChildCount() == 0 || !box->Child(0).GetComponent<Text>()))
            f.Fail("task_text", "its child 0 must carry the label");
        f.List("task_objective", kStepCount);
    }
    if (const Component* wh = ComponentNamed(*events, "WorkerHandling")) {
        SceneFields f(*wh, problems);
        if (GameObject* figure = f.Object("worker")) {
            if (!ComponentNamed(*figure, "WalkingController") || !ComponentNamed(*figure, "Animator"))
                f.Fail("worker", "needs a WalkingController and an Animator");
            if (!HasTaggedCollider(*figure, kTagPerson) || !ComponentNamed(*figure, "RigidBody"))
                f.Fail("worker",
                       "needs a body and a collider tagged \"Person\" for the worker triggers to feel");
        }
        for (const auto& [field, name] : {std::pair{"task_target", "Task"}, std::pair{"reset", "Reset"}})
            if (GameObject* point = f.Object(field);
                point && (point->Name() != name || !ComponentNamed(*point, "Worker")))
                f.Fail(field, fmt::format("must be a Worker trigger named \"{}\"", name));
    }
}

// Every level's chain of stations: Task0, Task1, ... with what a road repair
// needs, and parking triggers named after colliders the vehicles have.
void CheckStations(const Scene& scene, SceneProblems& problems)
{
    std::set<std::string> vehicle_parts;
    if (const Component* vm = FindComponent(scene, "VehicleManager"))
        for (GameObject* v : SceneFields(*vm, problems).Objects("vehicles", 0))
            if (v)
                ForEachBelow(*v, [&](const GameObject& o) {
                    if (&o != v && o.GetComponent<Collider>())
                        vehicle_parts.insert(o.Name());
                });
    const Component* gm = FindComponent(scene, "GameManager");
    if (!gm)
        return;
    for (GameObject* layout : SceneFields(*gm, problems).Objects("levels", 0)) {
        if (!layout)
            continue;
        std::vector<const Component*> stations;
        ForEachBelow(*layout, [&](const GameObject& o) {
            if (const Component* task = ComponentNamed(o, "Task"))
                stations.push_back(task);
            if (ComponentNamed(o, "ParkingHandling") && !vehicle_parts.contains(o.Name()))
                problems.Add(fmt::format("{}: a parking trigger must bear the name of a vehicle's collider",
                                         o.Path()));
        });
        for (size_t i = 0; i < stations.size(); ++i) {
            const GameObject& station = stations[i]->Owner();
            SceneFields f(*stations[i], problems);
            bool named = false;
            for (size_t k = 0; k < stations.size(); ++k)
                named = named || station.Name() == "Task" + std::to_string(k);
            if (!named)
                problems.Add(fmt::format("{}: stations are named Task0, Task1, ... in the order of the chain",
                                         station.Path()));
            if (f.Int("task_type") != static_cast<int>(TaskType::RepairRoad))
                continue;
            const GameObject* patches = station.FindChild("Patches");
            if (!patches || patches->ChildCount() < 2 || !PlaysClip(patches->Child(0), "Suck") ||
                !PlaysClip(patches->Child(1), "FillPatch"))
                f.Fail("task_type", "a road repair needs \"Patches\": a damage patch with Suck, a repair "
                                    "patch with FillPatch");
            if (!station.FindChild("Position"))
                f.Fail("task_type", "a road repair needs a child \"Position\" for the truck");
            if (!HasTaggedCollider(station, kTagRepairPatch))
                f.Fail("task_type", "a road repair needs a collider tagged \"RepairPatch\"");
            for (const char* field : {"repair_type", "repair_shape"})
                if (f.Int(field).value_or(-1) < 0)
                    f.Fail(field, "a road repair needs one");
        }
    }
    if (const Component* patches = FindComponent(scene, "PatchesHandling")) {
        const GameObject& holder = patches->Owner();
        SceneFields f(*patches, problems);
        f.Children("damage", &holder, 2);
        for (size_t i = 0; i < 2 && i < holder.ChildCount(); ++i)
            f.Children(i == 0 ? "damage" : "repair", &holder.Child(i), kLevelCount);
    }
}

void CheckVehicleCount(const Scene& scene, SceneProblems& problems)
{
    const Component* vm = FindComponent(scene, "VehicleManager");
    if (!vm) {
        problems.Add("there is no VehicleManager");
        return;
    }
    SceneFields f(*vm, problems);
    const std::vector<GameObject*> vehicles = f.Objects("vehicles", kVehicleCount);
    for (size_t id = 0; id < vehicles.size() && id < kVehicleCount; ++id) {
        GameObject* v = vehicles[id];
        if (!v)
            continue;
        const bool machine = id == kRoadPrintingMachine;
        auto fail = [&](std::string_view what) { f.Fail("vehicles", fmt::format("{} {}", v->Path(), what)); };
        if (v->Tag() != (machine ? kTagRoadPrintingMachine : kTagPlayer))
            fail(fmt::format("is tagged \"{}\", needs \"{}\"", v->Tag(),
                             machine ? kTagRoadPrintingMachine : kTagPlayer));
        if (v->ActiveSelf())
            fail("is switched on in the scene; the level switches on its own vehicle");
        if (!machine && !v->GetComponent<VehicleController>())
            fail("has no VehicleController");
        const GameObject* views = v->FindChild("CameraView");
        if (!views || views->ChildCount() < 2)
            fail("needs a child \"CameraView\" with a follow point and at least one viewpoint");
        if (!v->FindChild(kAudio))
            fail("has no child \"Audio\" with its engine sound");
        if (!HasTaggedCollider(*v, "PlayerBody"))
            fail("has no collider tagged \"PlayerBody\"");
        if (id == kRepairTruck && (!PlaysClip(*v, "Open") || !PlaysClip(*v, "End")))
            fail("needs an animation with the task clips Open and End");
    }
    const FieldList index = f.List("vehicle_index", kLevelCount);
    const FieldList places = f.List("printing_machine_positions", 0);
    for (size_t level = 0; level < index.size(); ++level) {
        const int* id = std::get_if<int>(&index[level].value);
        if (!id || *id < 0 || *id >= kVehicleCount) {
            f.Fail("vehicle_index", fmt::format("entry {} is not a vehicle id 0 to 2", level));
            continue;
        }
        if (level == kRoadPrintingLevel && *id != kRoadPrintingMachine)
            f.Fail("vehicle_index", "level 4 is the road printing machine's level (2)");
        if ((*id == kExcavator || *id == kRoadPrintingMachine) &&
            (level >= places.size() || !SceneFields::ObjectOf(places[level])))
            f.Fail("printing_machine_positions",
                   fmt::format("level {} has no place for the printing machine", level));
    }
    f.Object("map");
    f.Children("SpawnPoints", f.Object("SpawnPoints"), 3);
    if (!FindNamed(scene, "MiniMapCircle"))
        problems.Add("there is no object named \"MiniMapCircle\"");
}

void CheckIcons(const Scene& scene, SceneProblems& problems)
{
    scene.ForEachObject([&](GameObject& o) {
        const Component* icons = ComponentNamed(o, "RandomIconsHandling");
        if (!icons)
            return;
        SceneFields f(*icons, problems);
        const size_t slots = f.Objects("icon_positions", 3).size();
        const std::optional<int> maximum = f.Int("maximum_icons");
        const size_t pictures = f.List("icons", 0).size(), links = f.List("links", 0).size();
        if (!maximum || *maximum < static_cast<int>(slots) ||
            static_cast<size_t>(*maximum) > std::min(pictures, links))
            f.Fail("maximum_icons", fmt::format("must lie between the {} slots and the {} icons and {} links",
                                                slots, pictures, links));
    });
}

// The scene's one component of `type`, or a problem saying it is missing.
const Component* Required(const Scene& scene, std::string_view type, SceneProblems& problems)
{
    const Component* found = FindComponent(scene, type);
    if (!found)
        problems.Add(fmt::format("there is no {}", type));
    return found;
}

void CheckMainMenu(const Scene& scene, SceneProblems& problems)
{
    for (const char* type : {"PluginsInitialization", "UserConsent"})
        Required(scene, type, problems);
    const Component* menu = Required(scene, "MainMenu", problems);
    if (!menu)
        return;
    SceneFields f(*menu, problems);
    for (const char* field : {"random_icons", "music_slider", "sound_slider", "PlayBtn", "PlayBtnRing"})
        f.Object(field);
    if (!std::holds_alternative<std::shared_ptr<Asset>>(f.Value("data_storage").value))
        f.Fail("data_storage", "is not set");
    f.Objects("dialogues", 2);
    f.Objects("audio_source", 2);
    f.Objects("setting_btns", 3);
    f.List("setting_btn_pressed", 3);
    f.List("setting_btn_unpressed", 3);
}

void CheckLevelSelection(const Scene& scene, SceneProblems& problems)
{
    const Component* selection = Required(scene, "LevelSelection", problems);
    if (!selection)
        return;
    SceneFields f(*selection, problems);
    f.Object("panel");
    f.List("pressed_sprites", kLevelCount);
    f.List("unpressed_sprites", kLevelCount);
    f.List("positions", 5);
    f.Objects("audio_source", 2);
    // Start-up only ever shows markers, so each button's own look has both hidden.
    for (const GameObject* button : f.Objects("levels", kLevelCount)) {
        f.Children("levels", button, 2);
        for (size_t marker = 0; button && marker < std::min<size_t>(2, button->ChildCount()); ++marker)
            if (button->Child(marker).ActiveSelf())
                f.Fail("levels", fmt::format("{} is shown in the scene; it must start hidden",
                                             button->Child(marker).Path()));
    }
}

} // namespace

void AddSceneContracts(SceneManager& scenes)
{
    scenes.AddContract(
        "Splash", [](const Scene& scene, SceneProblems& problems) { Required(scene, "Splash", problems); });
    scenes.AddContract("Sample", [](const Scene& scene, SceneProblems& problems) {
        CheckMainMenu(scene, problems);
        CheckIcons(scene, problems);
    });
    scenes.AddContract("LevelSelection", CheckLevelSelection);
    scenes.AddContract("Loading", [](const Scene& scene, SceneProblems& problems) {
        if (const Component* loading = Required(scene, "LoadingScene", problems)) {
            SceneFields f(*loading, problems);
            f.Object("progress");
            f.Object("random_icon");
        }
        CheckIcons(scene, problems);
    });
    scenes.AddContract("Level", [](const Scene& scene, SceneProblems& problems) {
        CheckEventHandling(scene, problems);
        CheckVehicleCount(scene, problems);
        CheckIcons(scene, problems);
        CheckTaskSystem(scene, problems);
        CheckStations(scene, problems);
    });
    scenes.AddContract("Objective", [](const Scene& scene, SceneProblems& problems) {
        const Component* objective = FindComponent(scene, "Objective");
        if (!objective) {
            problems.Add("there is no Objective");
            return;
        }
        SceneFields f(*objective, problems);
        f.Object("objective");
        f.List("objectives_text", kLevelCount);
    });
}
