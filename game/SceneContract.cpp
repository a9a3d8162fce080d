/*
 * Registers, under a string key for each kind of scene, a contract that walks the loaded scene and
 * adds every shortfall to a shared SceneProblems list. The helpers find components or named
 * objects and return null when there is none, and the Required forms also report that. The group
 * checks build on them: they confirm that parts exist, hand each part to its own CheckScene, then
 * compare data held by different parts, such as brick piles against level layouts. A check that
 * lacks what it needs returns early, while the contract's other checks still run.
 */
#include "game/SceneContract.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/ads/RandomIconsHandling.h"
#include "game/frontend/ControlsHelp.h"
#include "game/frontend/DisplaySettings.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/level/GameManager.h"
#include "game/level/Objective.h"
#include "game/level/TextHandling.h"
#include "game/level/TimeSystem.h"
#include "game/state/DataStorage.h"
#include "game/state/SoundManager.h"
#include "game/tasks/AnimationHandling.h"
#include "game/tasks/BricksHandling.h"
#include "game/tasks/PatchesHandling.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskHandling.h"
#include "game/tasks/WorkerHandling.h"
#include "game/world/CameraControl.h"
#include "game/world/CoasterTrigger.h"
#include "game/world/ConstructRoad.h"
#include "game/world/DivideCube.h"
#include "game/world/LoaderBarRotation.h"
#include "game/world/TriangleExplosion.h"
#include "game/world/VehicleManager.h"

#include <set>
#include <string>

#include <fmt/format.h>

// Each component states what it reads of its scene in its own CheckScene; here
// is only what a scene must hold as a whole: which components, on which named
// objects, and the names that tie one part to another.

namespace {

// The first component of `type` anywhere in the scene, inactive objects included.
const Component* FindComponent(const Scene& scene, std::string_view type)
{
    // ForEachObject is given no way to stop early, so the walk goes on after a match and the test
    // on found keeps the first one.
    const Component* found = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (!found)
            found = ComponentNamed(o, type);
    });
    return found;
}

// The lookup goes by the name ClassOf<T> reports, and that match is what makes the downcast valid.
// A null result stays null through the cast.
template <class T> const T* FindComponent(const Scene& scene)
{
    return static_cast<const T*>(FindComponent(scene, ClassOf<T>().Name()));
}

// The match is exact, and when several objects share the name the first one visited wins.
GameObject* FindNamed(const Scene& scene, std::string_view name)
{
    GameObject* found = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (!found && o.Name() == name)
            found = &o;
    });
    return found;
}

// The scene's one component of `type`, or a problem saying it is missing.
const Component* Required(const Scene& scene, std::string_view type, SceneProblems& problems)
{
    const Component* found = FindComponent(scene, type);
    if (!found)
        problems.Add(fmt::format("there is no {}", type));
    return found;
}

// Typed form for callers that go on to use T's own members. The string form above serves classes
// whose presence is all that matters, and needs no header for them.
template <class T> const T* Required(const Scene& scene, SceneProblems& problems)
{
    return static_cast<const T*>(Required(scene, ClassOf<T>().Name(), problems));
}

// Without the object there is nothing to look into, so one problem is reported and the rest is
// skipped.
void CheckEventHandling(const Scene& scene, SceneProblems& problems)
{
    GameObject* events = FindNamed(scene, kEventHandling);
    if (!events) {
        problems.Add(fmt::format("there is no object named \"{}\"", kEventHandling));
        return;
    }
    // These are looked up by name, and an absent one does not end the check: the components that
    // are present still get their own checks below.
    for (const char* type :
         {"GameManager", "TimeSystem", "SoundManager", "VehicleControl", "CameraControl", "SteeringWheel"})
        if (!ComponentNamed(*events, type))
            problems.Add(fmt::format("{} has no {}", events->Path(), type));
    if (const auto* gm = events->GetComponent<GameManager>())
        GameManager::CheckScene(*gm, problems);
    if (const auto* ts = events->GetComponent<TimeSystem>())
        TimeSystem::CheckScene(*ts, problems);
    if (const auto* sm = events->GetComponent<SoundManager>())
        SoundManager::CheckScene(*sm, problems);
    if (const auto* cc = events->GetComponent<CameraControl>())
        CameraControl::CheckScene(*cc, problems);
}

// Stays silent when the object is absent, because the Level contract runs CheckEventHandling first
// and that has already reported it.
void CheckTaskSystem(const Scene& scene, SceneProblems& problems)
{
    GameObject* events = FindNamed(scene, kEventHandling);
    if (!events)
        return;
    for (const char* type : {"TextHandling", "TaskHandling", "AnimationHandling", "WorkerHandling"})
        if (!ComponentNamed(*events, type))
            problems.Add(fmt::format("{} has no {}", events->Path(), type));
    if (const auto* ah = events->GetComponent<AnimationHandling>()) {
        AnimationHandling::CheckScene(*ah, problems);
        // The step sounds follow the clips the step buttons play.
        const auto* sm = events->GetComponent<SoundManager>();
        // This compares two components, so it needs both: with no SoundManager or an unset
        // task_box the step sounds are not checked.
        if (GameObject* box = SceneFields::ObjectOf(SceneFields(*ah, problems).Value("task_box")); sm && box)
            SoundManager::CheckStepSounds(*sm, *box, problems);
    }
    if (const auto* th = events->GetComponent<TextHandling>())
        TextHandling::CheckScene(*th, problems);
    if (const auto* wh = events->GetComponent<WorkerHandling>())
        WorkerHandling::CheckScene(*wh, problems);
}

// Every level's chain of stations: Task0, Task1, ..., and parking triggers
// named after colliders the vehicles have.
void CheckStations(const Scene& scene, SceneProblems& problems)
{
    // Collects the names of colliders below each vehicle, leaving out the vehicle's root object. A
    // child "Body" with a collider counts, while a collider on the root itself does not. With no
    // VehicleManager the set stays empty and every parking trigger below is reported.
    std::set<std::string> vehicle_parts;
    // A count of 0 asks for no minimum length. Unset entries come back as nullptr, hence the test
    // on v.
    if (const auto* vm = FindComponent<VehicleManager>(scene))
        for (GameObject* v : SceneFields(*vm, problems).Objects("vehicles", 0))
            if (v)
                ForEachBelow(*v, [&](const GameObject& o) {
                    if (&o != v && o.GetComponent<Collider>())
                        vehicle_parts.insert(o.Name());
                });
    // Levels are reached only through the GameManager, so without one this returns, and the
    // patches check at the end is skipped too.
    const auto* gm = FindComponent<GameManager>(scene);
    if (!gm)
        return;
    for (GameObject* layout : SceneFields(*gm, problems).Objects("levels", 0)) {
        if (!layout)
            continue;
        // Gathered afresh for each layout, so the numbering of stations starts again at Task0 in
        // every level.
        std::vector<const Task*> stations;
        ForEachBelow(*layout, [&](const GameObject& o) {
            if (const auto* task = o.GetComponent<Task>())
                stations.push_back(task);
            if (ComponentNamed(o, "ParkingHandling") && !vehicle_parts.contains(o.Name()))
                problems.Add(fmt::format("{}: a parking trigger must bear the name of a vehicle's collider",
                                         o.Path()));
        });
        // A road printed to its end needs the end marked.
        const bool prints = std::any_of(stations.begin(), stations.end(),
                                        [](const Task* t) { return t->Type() == TaskType::ConstructRoad; });
        // One tagged object anywhere in the layout is enough; it need not sit under the station
        // that prints.
        bool finish = false;
        ForEachBelow(*layout, [&](const GameObject& o) { finish = finish || o.Tag() == kTagFinish; });
        if (prints && !finish)
            problems.Add(fmt::format("{}: a construct-road station needs an object tagged \"Finish\"",
                                     layout->Path()));
        for (const Task* station : stations) {
            bool named = false;
            // The number of stations bounds the accepted names: with two stations Task0 and Task1
            // pass, and a station called Task2 is reported.
            for (size_t k = 0; k < stations.size(); ++k)
                named = named || station->Owner().Name() == "Task" + std::to_string(k);
            if (!named)
                problems.Add(fmt::format("{}: stations are named Task0, Task1, ... in the order of the chain",
                                         station->Owner().Path()));
            Task::CheckScene(*station, problems);
        }
    }
    if (const auto* patches = FindComponent<PatchesHandling>(scene))
        PatchesHandling::CheckScene(*patches, problems);
}

// An absent VehicleManager ends the check here, so the minimap object is looked for only once
// there is a manager.
void CheckVehicles(const Scene& scene, SceneProblems& problems)
{
    const auto* vm = FindComponent<VehicleManager>(scene);
    if (!vm) {
        problems.Add("there is no VehicleManager");
        return;
    }
    VehicleManager::CheckScene(*vm, problems);
    if (!FindNamed(scene, "MiniMapCircle"))
        problems.Add("there is no object named \"MiniMapCircle\"");
}

// The printing machine, the hopper's trigger, the excavator's bucket and arm,
// and the loose bricks its task lets fall: a pile in each excavator level's
// site, and nowhere else (the machine drives on through levels that have none).
void CheckWorkMachines(const Scene& scene, SceneProblems& problems)
{
    // Only the first ConstructRoad found is examined, together with everything below its owner.
    if (const auto* road = Required<ConstructRoad>(scene, problems)) {
        ConstructRoad::CheckScene(*road, problems);
        ForEachBelow(road->Owner(), [&](const GameObject& o) {
            if (o.Tag() == kTagBricks)
                problems.Add(fmt::format("{}: the printing machine carries loose bricks; they belong to the "
                                         "site of an excavator level",
                                         o.Path()));
        });
    }
    if (const auto* hopper = Required<CoasterTrigger>(scene, problems))
        SceneFields(*hopper, problems).Object("load");
    // Used purely as a presence test: with no bucket in the scene, the arms and the piles go
    // unchecked as well.
    if (!Required<BricksHandling>(scene, problems))
        return;
    // Visits every object, since several may carry a bucket or an arm. An arm is checked where it
    // exists, but its absence is not reported.
    scene.ForEachObject([&](GameObject& o) {
        if (const auto* bucket = o.GetComponent<BricksHandling>())
            BricksHandling::CheckScene(*bucket, problems);
        if (const auto* arm = o.GetComponent<LoaderBarRotation>())
            LoaderBarRotation::CheckScene(*arm, problems);
    });
    // No report here: CheckEventHandling and CheckTaskSystem already demand both components on the
    // event object.
    const auto* sequencer = FindComponent<TaskHandling>(scene);
    const auto* gm = FindComponent<GameManager>(scene);
    if (!sequencer || !gm)
        return;
    const SceneFields f(*sequencer, problems);
    const FieldList piles = f.List("bricks", DataStorage::LevelListSize());
    const std::vector<GameObject*> layouts = SceneFields(*gm, problems).Objects("levels", 0);
    // Both lists are indexed by level, and the shorter one ends the loop: with 10 piles and 8
    // layouts, levels 0 to 7 are compared.
    for (size_t level = 0; level < piles.size() && level < layouts.size(); ++level) {
        const GameObject* layout = layouts[level];
        const GameObject* pile = SceneFields::ObjectOf(piles[level]);
        // True once any station in the layout is of the Excavator type; an unset layout leaves it
        // false, so a pile set for that level is reported.
        bool digs = false;
        if (layout)
            ForEachBelow(*layout, [&](const GameObject& o) {
                const auto* task = o.GetComponent<Task>();
                digs = digs || (task && task->Type() == TaskType::Excavator);
            });
        if (digs && !pile)
            f.Fail("bricks",
                   fmt::format("entry {0} is not set: level {0}'s excavator task needs its pile", level));
        if (!digs && pile)
            f.Fail("bricks", fmt::format("entry {0}: level {0} has no excavator task to let it fall", level));
        // Only a level with both a task and a pile goes on to the placement checks; a level with
        // neither is in order.
        if (!digs || !pile)
            continue;
        bool inside = false;
        // Climbs from the pile's parent to the root, so the pile may lie at any depth below the
        // layout but may not be the layout itself.
        for (const GameObject* o = pile->Parent(); o; o = o->Parent())
            inside = inside || o == layout;
        if (!inside)
            f.Fail("bricks",
                   fmt::format("entry {}: {} is not in level {}'s layout", level, pile->Path(), level));
        // An empty pile starts out false and is reported. Otherwise a single direct child lacking
        // the tag or the collider turns it false; deeper descendants are not looked at.
        bool loose = pile->ChildCount() > 0;
        for (size_t i = 0; i < pile->ChildCount(); ++i)
            loose = loose && pile->Child(i).Tag() == kTagBricks && pile->Child(i).GetComponent<Collider>();
        if (!loose)
            problems.Add(fmt::format("{}: the loose bricks are children tagged \"Bricks\" with colliders",
                                     pile->Path()));
    }
}

// Hands over the object rather than a component, so one that carries both classes is checked once.
void CheckBreakables(const Scene& scene, SceneProblems& problems)
{
    scene.ForEachObject([&](GameObject& o) {
        if (o.GetComponent<DivideCube>() || o.GetComponent<TriangleExplosion>())
            TriangleExplosion::CheckScene(o, problems);
    });
}

// Icon strips are optional: a scene without one passes, and each one present is checked.
void CheckIcons(const Scene& scene, SceneProblems& problems)
{
    scene.ForEachObject([&](GameObject& o) {
        if (const auto* icons = o.GetComponent<RandomIconsHandling>())
            RandomIconsHandling::CheckScene(*icons, problems);
    });
}

} // namespace

// The lambdas capture nothing and work only on the scene and problem list they are handed, so they
// can outlive this call.
void AddSceneContracts(SceneManager& scenes)
{
    scenes.AddContract(
        "Splash", [](const Scene& scene, SceneProblems& problems) { Required(scene, "Splash", problems); });
    scenes.AddContract("Sample", [](const Scene& scene, SceneProblems& problems) {
        for (const char* type : {"PluginsInitialization", "UserConsent"})
            Required(scene, type, problems);
        if (const auto* menu = Required<MainMenu>(scene, problems))
            MainMenu::CheckScene(*menu, problems);
        if (const auto* help = Required<ControlsHelp>(scene, problems))
            ControlsHelp::CheckScene(*help, problems);
        if (const auto* display = Required<DisplaySettings>(scene, problems))
            DisplaySettings::CheckScene(*display, problems);
        CheckIcons(scene, problems);
    });
    scenes.AddContract("LevelSelection", [](const Scene& scene, SceneProblems& problems) {
        if (const auto* selection = Required<LevelSelection>(scene, problems))
            LevelSelection::CheckScene(*selection, problems);
    });
    scenes.AddContract("Loading", [](const Scene& scene, SceneProblems& problems) {
        if (const auto* loading = Required<LoadingScene>(scene, problems))
            LoadingScene::CheckScene(*loading, problems);
        CheckIcons(scene, problems);
    });
    // CheckEventHandling comes before CheckTaskSystem and CheckWorkMachines, which return quietly
    // when parts it reports are absent. None of these calls stops the next, so one pass lists the
    // problems of all of them.
    scenes.AddContract("Level", [](const Scene& scene, SceneProblems& problems) {
        CheckEventHandling(scene, problems);
        CheckVehicles(scene, problems);
        CheckIcons(scene, problems);
        CheckTaskSystem(scene, problems);
        CheckStations(scene, problems);
        CheckWorkMachines(scene, problems);
        CheckBreakables(scene, problems);
    });
    scenes.AddContract("Objective", [](const Scene& scene, SceneProblems& problems) {
        if (const auto* objective = Required<Objective>(scene, problems))
            Objective::CheckScene(*objective, problems);
    });
}
