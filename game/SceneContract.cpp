#include "game/SceneContract.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/ui/Slider.h"
#include "game/Names.h"

#include <fmt/format.h>

namespace {

constexpr int kLevels = 10;
constexpr int kSteps = 5;
constexpr int kVehicles = 3;
constexpr int kRoadPrintingLevel = 4;

// One component's scene data, read by field name, with every shortfall
// reported as "PATH Class.field: what is wrong".
class Fields
{
public:
    Fields(const Component& component, SceneProblems& problems) : component(component), problems(problems) {}

    void Fail(std::string_view field, std::string_view what) const
    {
        problems.Add(fmt::format("{} {}.{}: {}", component.Owner().Path(), component.Class().Name(), field, what));
    }

    FieldValue Value(std::string_view field) const
    {
        const FieldInfo* info = component.Class().FindField(field);
        return info ? info->get(component) : FieldValue{};
    }

    // The list, after checking it has at least `count` entries.
    FieldList List(std::string_view field, size_t count) const
    {
        FieldValue v = Value(field);
        FieldList list = std::holds_alternative<FieldList>(v.value) ? std::get<FieldList>(v.value) : FieldList{};
        if (list.size() < count)
            Fail(field, fmt::format("has {} entries, needs {}", list.size(), count));
        return list;
    }

    static GameObject* ObjectOf(const FieldValue& v)
    {
        if (const auto* o = std::get_if<ObjectRef>(&v.value))
            return o->object;
        if (const auto* c = std::get_if<ComponentRef>(&v.value))
            return c->component ? &c->component->Owner() : nullptr;
        return nullptr;
    }

    GameObject* Object(std::string_view field) const
    {
        GameObject* o = ObjectOf(Value(field));
        if (!o)
            Fail(field, "is not set");
        return o;
    }

    // Every entry set; returns the objects (nullptr where unset).
    std::vector<GameObject*> Objects(std::string_view field, size_t count) const
    {
        std::vector<GameObject*> objects;
        const FieldList list = List(field, count);
        for (size_t i = 0; i < list.size(); ++i) {
            objects.push_back(ObjectOf(list[i]));
            if (!objects.back() && !std::holds_alternative<std::shared_ptr<Asset>>(list[i].value))
                Fail(field, fmt::format("entry {} is not set", i));
        }
        return objects;
    }

    void Children(std::string_view field, GameObject* holder, size_t count) const
    {
        if (holder && holder->ChildCount() < count)
            Fail(field, fmt::format("{} has {} children, needs {}", holder->Path(), holder->ChildCount(), count));
    }

private:
    const Component& component;
    SceneProblems& problems;
};

const Component* ComponentNamed(const GameObject& object, std::string_view type)
{
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (object.ComponentAt(i).Class().Name() == type)
            return &object.ComponentAt(i);
    return nullptr;
}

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

bool HasTaggedCollider(const GameObject& object, std::string_view tag)
{
    if (object.Tag() == tag && object.GetComponent<Collider>())
        return true;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (HasTaggedCollider(object.Child(i), tag))
            return true;
    return false;
}

void CheckEventHandling(const Scene& scene, SceneProblems& problems)
{
    GameObject* events = FindNamed(scene, kEventHandling);
    if (!events) {
        problems.Add(fmt::format("there is no object named \"{}\"", kEventHandling));
        return;
    }
    for (const char* type : {"GameManager", "TimeSystem", "SoundManager", "VehicleControl", "CameraControl", "SteeringWheel"})
        if (!ComponentNamed(*events, type))
            problems.Add(fmt::format("{} has no {}", events->Path(), type));

    if (const Component* gm = ComponentNamed(*events, "GameManager")) {
        Fields f(*gm, problems);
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
        f.Objects("levels", kLevels);
        f.Objects("pause_btns", 3);
        f.List("pause_btn_pressed", 3);
        f.List("pause_btn_unpressed", 3);
        f.List("task_missing_text", kSteps);
    }
    if (const Component* ts = ComponentNamed(*events, "TimeSystem")) {
        Fields f(*ts, problems);
        f.Object("timer");
        f.Objects("game_over", 2);
        f.List("required_time", kLevels);
    }
    if (const Component* sm = ComponentNamed(*events, "SoundManager")) {
        Fields f(*sm, problems);
        f.Objects("audio_source", 3);
        f.List("clips", 7);
    }
    if (const Component* cc = ComponentNamed(*events, "CameraControl")) {
        Fields f(*cc, problems);
        f.Object("camera_view");
        f.Object("camera");
    }
}

void CheckVehicles(const Scene& scene, SceneProblems& problems)
{
    const Component* vm = FindComponent(scene, "VehicleManager");
    if (!vm) {
        problems.Add("there is no VehicleManager");
        return;
    }
    Fields f(*vm, problems);
    const std::vector<GameObject*> vehicles = f.Objects("vehicles", kVehicles);
    for (size_t id = 0; id < vehicles.size() && id < kVehicles; ++id) {
        GameObject* v = vehicles[id];
        if (!v)
            continue;
        const bool machine = id == 2;
        auto fail = [&](std::string_view what) { f.Fail("vehicles", fmt::format("{} {}", v->Path(), what)); };
        if (v->Tag() != (machine ? kTagRoadPrintingMachine : kTagPlayer))
            fail(fmt::format("is tagged \"{}\", needs \"{}\"", v->Tag(), machine ? kTagRoadPrintingMachine : kTagPlayer));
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
    }
    const FieldList index = f.List("vehicle_index", kLevels);
    const FieldList places = f.List("printing_machine_positions", 0);
    for (size_t level = 0; level < index.size(); ++level) {
        const int* id = std::get_if<int>(&index[level].value);
        if (!id || *id < 0 || *id >= kVehicles) {
            f.Fail("vehicle_index", fmt::format("entry {} is not a vehicle id 0 to 2", level));
            continue;
        }
        if (level == kRoadPrintingLevel && *id != 2)
            f.Fail("vehicle_index", "level 4 is the road printing machine's level (2)");
        if ((*id == 1 || *id == 2) && (level >= places.size() || !Fields::ObjectOf(places[level])))
            f.Fail("printing_machine_positions", fmt::format("level {} has no place for the printing machine", level));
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
        Fields f(*icons, problems);
        const size_t slots = f.Objects("icon_positions", 3).size();
        const FieldValue maximum_field = f.Value("maximum_icons");
        const int* maximum = std::get_if<int>(&maximum_field.value);
        const size_t pictures = f.List("icons", 0).size(), links = f.List("links", 0).size();
        if (!maximum || *maximum < static_cast<int>(slots) || static_cast<size_t>(*maximum) > std::min(pictures, links))
            f.Fail("maximum_icons", fmt::format("must lie between the {} slots and the {} icons and {} links", slots,
                                                pictures, links));
    });
}

} // namespace

void AddSceneContracts(SceneManager& scenes)
{
    scenes.AddContract("Level", [](const Scene& scene, SceneProblems& problems) {
        CheckEventHandling(scene, problems);
        CheckVehicles(scene, problems);
        CheckIcons(scene, problems);
    });
}
