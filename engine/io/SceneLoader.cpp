/*
 * Turns scene files into live objects in two stages. SceneReader parses JSON into a SceneSpec
 * tree, expanding prefabs and merging their overrides as it meets them, and shares a prefab cache
 * and an object count across its recursive calls. SceneBuild then flattens that tree so that
 * parents come first, creates the objects with their components, and sets fields only once all
 * objects have been handled, because a field may refer to an object by path. Step spreads this
 * work over calls with a budget, while Finish does what remains in one go. Bad data is added to
 * SceneProblems, and the work goes on with whatever can still be used.
 */
#include "engine/io/SceneLoader.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/AssetRegistry.h"
#include "engine/io/FieldJson.h"

#include <algorithm>
#include <fstream>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Used for the paths in messages, so a missing name, or one that is not a string, is no error
// here; ReadObjectKeys reports a bad one later.
std::string NameOf(const json& j, const std::string& otherwise)
{
    const auto name = j.find("name"); // end() when `j` is no object
    return name != j.end() && name->is_string() ? name->get<std::string>() : otherwise;
}

// The member `key`, or `otherwise` when absent, moved out of a read document:
// it is dropped once read, and a scene file is too big to copy from.
json Take(json& object, const char* key, json otherwise)
{
    const auto it = object.find(key);
    if (it == object.end())
        return otherwise;
    // The key stays in the object with a null value, so a second Take of the same key would give
    // null, not `otherwise`. Checks that need the member's content must come first.
    return std::move(*it);
}
} // namespace

// One problem per line, with a line break between entries but none after the last; no problems
// give an empty string.
std::string SceneProblems::Joined() const
{
    std::string text;
    for (const std::string& p : list)
        text += (text.empty() ? "" : "\n") + p;
    return text;
}

// The root is expected to hold the subfolders "scenes" and "prefabs", from which ReadScene and
// ReadPrefab build their paths.
SceneReader::SceneReader(fs::path assets_root, SceneProblems& problems)
    : root(std::move(assets_root)), problems(problems)
{
}

// With an empty path its part and separator are left out: "scenes/a.json: what" for a whole file,
// "scenes/a.json: /Car/Wheel: what" for one object.
void SceneReader::Problem(const std::string& file, const std::string& path, const std::string& what)
{
    problems.Add(file + ": " + (path.empty() ? "" : path + ": ") + what);
}

// Gives nothing after reporting exactly one problem, so callers can return at once without adding
// another message about the file. `shown` is the name used in messages, not the path that is
// opened.
std::optional<json> SceneReader::ReadJson(const fs::path& path, const std::string& shown)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        Problem(shown, "", "cannot be read (" + error.message() + ")");
        return std::nullopt;
    }
    // Checked before the buffer is allocated, since the buffer takes its size from the file.
    if (size > LoadLimits::kMaxFileBytes) {
        Problem(shown, "",
                "is " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(LoadLimits::kMaxFileBytes) + " a scene file may have");
        return std::nullopt;
    }
    // In one piece, at its size: a growing stream and its copy fault in a scene file
    // several times over.
    std::ifstream in(path, std::ios::binary);
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // If fewer bytes arrive than the size promised, the zero bytes left at the end are cut off and
    // the parser judges only what was read.
    text.resize(static_cast<size_t>(in.gcount()));
    try {
        return ParseJsonText(text, LoadLimits::kMaxJsonDepth);
    } catch (const EngineError& e) {
        Problem(shown, "", e.what());
    }
    return std::nullopt;
}

// Returns nothing only if the file as a whole is unusable. A bad object is reported and left out
// while its siblings are still read, so a caller must look at the problems as well as the result.
std::optional<SceneSpec> SceneReader::ReadScene(const std::string& file)
{
    const std::string shown = "scenes/" + file;
    std::optional<json> j = ReadJson(root / "scenes" / file, shown);
    if (!j)
        return std::nullopt;
    if (!j->is_object()) {
        Problem(shown, "", "expects {\"objects\": [...]}");
        return std::nullopt;
    }
    // An unknown key is reported but does not stop the read. "note" is accepted and otherwise
    // ignored, which leaves room for remarks in the data.
    for (const auto& [key, value] : j->items())
        if (key != "objects" && key != "note")
            Problem(shown, "", "unknown key \"" + key + "\"");
    SceneSpec scene;
    scene.file = shown;
    json objects = Take(*j, "objects", json::array());
    if (!objects.is_array()) {
        Problem(shown, "", "\"objects\" expects a list");
        return std::nullopt;
    }
    // The object limit applies to each scene separately, so the count and its flag start afresh
    // here; the prefab cache is kept for the next scene.
    object_count = 0;
    limit_reported = false;
    for (json& o : objects) {
        std::string path(1, '/'); // not "/" + name: g++ 12 warns falsely about that concatenation here
        path += NameOf(o, "?");
        if (auto plan = ParseObject(o, shown, path, 1))
            scene.roots.push_back(std::move(*plan));
    }
    scene.object_count = object_count;
    return scene;
}

std::optional<ObjectSpec> SceneReader::ReadPrefab(const std::string& name)
{
    // The cached tree is returned as a copy, which ParseObject then moves from and patches. One
    // instance's overrides therefore never reach the cache or another instance.
    if (auto cached = prefabs.find(name); cached != prefabs.end())
        return cached->second;
    const std::string shown = "prefabs/" + name + ".json";
    // `expanding` lists the prefabs being parsed right now, outermost first. If A places B and B
    // places A, the second request for A finds it there and reports "A -> B -> A". The cache
    // cannot answer first, because a prefab enters it only after its parse has ended.
    if (std::find(expanding.begin(), expanding.end(), name) != expanding.end()) {
        std::string chain;
        for (const std::string& p : expanding)
            chain += p + " -> ";
        Problem(shown, "", "prefab cycle: " + chain + name);
        return std::nullopt;
    }
    // The name becomes part of a file path, so it is checked before that path is used.
    if (!AssetRegistry::IsAssetName(name)) {
        Problem(shown, "", "not a prefab name");
        return std::nullopt;
    }
    std::optional<ObjectSpec> plan;
    if (std::optional<json> j = ReadJson(root / "prefabs" / (name + ".json"), shown)) {
        expanding.push_back(name);
        const size_t counted = object_count;
        plan = ParseObject(*j, shown, "/" + NameOf(*j, name), 1);
        // Objects parsed for the prefab itself are taken off again; ParseObject adds the whole
        // tree for each placement. A prefab of 5 objects placed 3 times thus counts 15, although
        // its file is read once.
        object_count = counted; // an instance counts where it is placed
        expanding.pop_back();
    }
    // A failure is cached too. Later placements of a broken prefab do not read the file or repeat
    // its own problems, though each still reports that its prefab could not be read.
    prefabs[name] = plan;
    return plan;
}

namespace {

// Includes the object itself, so the result is at least 1.
size_t CountObjects(const ObjectSpec& o)
{
    size_t n = 1;
    for (const ObjectSpec& c : o.children)
        n += CountObjects(c);
    return n;
}

// Applies the placement and identity keys present in `j` to `o`; false on a bad one.
void ReadObjectKeys(const json& j, ObjectSpec& o, const std::function<void(const std::string&)>& problem)
{
    // An absent key leaves `out` alone, and so does a bad one, because the assignment happens only
    // after `convert` has returned. The field then keeps the prefab's value or the default, which
    // lets instances and overrides state just what differs.
    auto read = [&](const char* key, auto& out, auto&& convert) {
        const auto value = j.find(key);
        if (value == j.end())
            return;
        try {
            out = convert(*value);
        } catch (const EngineError& e) {
            problem(std::string(key) + ": " + e.what());
        }
    };
    // These keys are plain strings, numbers, flags and vectors, so the resolver needs no object or
    // asset lookup.
    const FieldResolver none;
    read("name", o.name, [&](const json& v) {
        return std::get<std::string>(FieldFromJson(v, {FieldKind::String}, none).value);
    });
    read("tag", o.tag, [&](const json& v) {
        return std::get<std::string>(FieldFromJson(v, {FieldKind::String}, none).value);
    });
    read("layer", o.layer,
         [&](const json& v) { return std::get<int>(FieldFromJson(v, {FieldKind::Int}, none).value); });
    read("active", o.active,
         [&](const json& v) { return std::get<bool>(FieldFromJson(v, {FieldKind::Bool}, none).value); });
    auto vec3 = [&](const json& v) {
        return std::get<glm::vec3>(FieldFromJson(v, {FieldKind::Vec3}, none).value);
    };
    read("position", o.position, vec3);
    read("rotation", o.rotation, vec3);
    read("scale", o.scale, vec3);
}

} // namespace

// The order of steps matters: the prefab gives the base, the keys of `j` go over it, overrides
// patch the prefab's tree, and only then are the components and children of `j` appended.
// Overrides therefore cannot address what the instance itself adds. Parts of `j` are moved out on
// the way, so it cannot be parsed twice.
std::optional<ObjectSpec> SceneReader::ParseObject(json& j, const std::string& file, const std::string& path,
                                                   int depth)
{
    // Checked on entry, before anything recurses further, which bounds the recursion over
    // "children" within a file.
    if (depth > LoadLimits::kMaxDepth) {
        Problem(file, path,
                "objects nested deeper than " + std::to_string(LoadLimits::kMaxDepth) + " levels");
        return std::nullopt;
    }
    if (!j.is_object()) {
        Problem(file, path, "expects an object {\"name\": ...}");
        return std::nullopt;
    }
    static constexpr std::string_view kKeys[] = {"name",     "tag",      "layer",     "active",
                                                 "position", "rotation", "scale",     "components",
                                                 "children", "prefab",   "overrides", "note"};
    for (const auto& [key, value] : j.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            Problem(file, path, "unknown key \"" + key + "\"");

    ObjectSpec o;
    if (const auto prefab = j.find("prefab"); prefab != j.end()) {
        if (!prefab->is_string()) {
            Problem(file, path, "prefab: expects a prefab name");
            return std::nullopt;
        }
        const std::string& name = prefab->get_ref<const std::string&>();
        std::optional<ObjectSpec> base = ReadPrefab(name);
        if (!base) {
            Problem(file, path, "prefab \"" + name + "\" could not be read");
            return std::nullopt;
        }
        o = std::move(*base);
    }
    // An object that comes from a prefab keeps the prefab's file name, which SceneBuild puts in
    // its messages; others take the file being read.
    o.file = o.file.empty() ? file : o.file;
    ReadObjectKeys(j, o, [&](const std::string& what) { Problem(file, path, what); });

    // Without a prefab this is 1, since the children in `j` are not parsed yet and count
    // themselves when they are.
    const size_t adding = CountObjects(o); // a prefab instance brings its whole tree
    if (object_count + adding > LoadLimits::kMaxObjects) {
        // Reported once per scene, not for every refused object. Each object is tested by itself:
        // with room for 2 more, a prefab of 5 is refused, yet a single object after it still fits.
        if (!limit_reported)
            Problem(file, path, "more than " + std::to_string(LoadLimits::kMaxObjects) + " objects");
        limit_reported = true;
        return std::nullopt;
    }
    object_count += adding;

    if (const auto overrides = j.find("overrides");
        overrides != j.end() && !ApplyOverrides(o, *overrides, file, path))
        return std::nullopt;

    json components = Take(j, "components", json::array());
    if (!components.is_array())
        Problem(file, path, "components: expects a list");
    else
        for (size_t i = 0; i < components.size(); ++i) {
            // The index in the message below counts from 0. A component without a usable type is
            // skipped, while bad "enabled" or "fields" entries are reported and the component is
            // kept without them.
            json& c = components[i];
            const auto type = c.find("type");
            if (type == c.end() || !type->is_string()) {
                Problem(file, path,
                        "component " + std::to_string(i) + " expects {\"type\": ..., \"fields\": {...}}");
                continue;
            }
            ComponentSpec plan;
            plan.type = type->get<std::string>();
            for (const auto& [key, value] : c.items())
                if (key != "type" && key != "enabled" && key != "fields")
                    Problem(file, path, plan.type + ": unknown key \"" + key + "\"");
            if (const auto enabled = c.find("enabled"); enabled != c.end()) {
                if (enabled->is_boolean())
                    plan.enabled = enabled->get<bool>();
                else
                    Problem(file, path, plan.type + ": enabled: expects true or false");
            }
            if (const auto fields = c.find("fields"); fields != c.end()) {
                if (fields->is_object())
                    plan.fields = std::move(*fields);
                else
                    Problem(file, path, plan.type + ": fields: expects {\"name\": value, ...}");
            }
            o.components.push_back(std::move(plan));
        }

    json children = Take(j, "children", json::array());
    if (!children.is_array()) {
        Problem(file, path, "children: expects a list");
    } else {
        // Children are appended after those the prefab brought. One that fails is left out with
        // its subtree, and its siblings stay.
        for (json& c : children) {
            if (auto child = ParseObject(c, file, path + "/" + NameOf(c, "?"), depth + 1))
                o.children.push_back(std::move(*child));
        }
    }
    return o;
}

// Returns false only when the overrides as a whole are not an object, which makes ParseObject drop
// the instance. A single bad entry is reported and skipped.
bool SceneReader::ApplyOverrides(ObjectSpec& root, json& overrides, const std::string& file,
                                 const std::string& path)
{
    if (!overrides.is_object()) {
        Problem(file, path, "overrides: expects {\"Child/Path\": {...}}");
        return false;
    }
    // Each entry works on the tree as earlier ones left it: if one renames "Body" to "Hull", a
    // later entry must use "Hull" in its path.
    for (auto& [relative, patch] : overrides.items()) {
        const std::string where = path + (relative.empty() ? "" : "/" + relative);
        ObjectSpec* at = &root;
        std::stringstream parts(relative);
        // Walks down one name at a time and takes the first child that matches. Empty parts are
        // skipped, so "" means the instance's root and "Wheels//Left" equals "Wheels/Left".
        for (std::string part; at && std::getline(parts, part, '/');) {
            if (part.empty())
                continue;
            auto it = std::find_if(at->children.begin(), at->children.end(),
                                   [&](const ObjectSpec& c) { return c.name == part; });
            at = it == at->children.end() ? nullptr : &*it;
        }
        if (!at) {
            Problem(file, path, "overrides: the prefab has no object \"" + relative + "\"");
            continue;
        }
        if (!patch.is_object()) {
            Problem(file, where, "overrides: expects {\"active\": ..., \"components\": {...}}");
            continue;
        }
        for (const auto& [key, value] : patch.items())
            if (key != "name" && key != "tag" && key != "layer" && key != "active" && key != "position" &&
                key != "rotation" && key != "scale" && key != "components")
                Problem(file, where, "overrides: unknown key \"" + key + "\"");
        ReadObjectKeys(patch, *at,
                       [&](const std::string& what) { Problem(file, where, "overrides: " + what); });
        json components = Take(patch, "components", json::object());
        if (!components.is_object()) {
            Problem(file, where, "overrides: components: expects {\"Type\": {fields}}");
            continue;
        }
        for (auto& entry : components.items()) {
            const std::string& type = entry.key(); // a name the lambda below can capture
            json& fields = entry.value();
            auto c = std::find_if(at->components.begin(), at->components.end(),
                                  [&](const ComponentSpec& s) { return s.type == type; });
            if (c == at->components.end()) {
                Problem(file, where, "overrides: the prefab's object has no " + type);
            } else if (!fields.is_object()) {
                Problem(file, where, "overrides: " + type + ": expects {\"field\": value}");
            } else {
                // Merged field by field, not replaced: {"speed": 3, "mass": 1} patched with
                // {"speed": 5} gives {"speed": 5, "mass": 1}.
                for (auto& [field, value] : fields.items())
                    c->fields[field] = std::move(value);
            }
        }
    }
    return true;
}

// A component that was created and still waits for its fields. `plan` points into the SceneSpec
// that SceneBuild holds, and `object` is an index into both `placed` and `made`.
struct SceneBuild::Pending
{
    Handle<Component> component;
    const ComponentSpec* plan;
    size_t object;
};

SceneBuild::SceneBuild(SceneSpec read, Scene& target, AssetRegistry& assets, SceneProblems& problems)
    : SceneBuild(std::make_shared<const SceneSpec>(std::move(read)), target, assets, problems)
{
}

// The spec is shared and const because `placed` and `pending` keep raw pointers into it: it must
// outlive them and its vectors must not change.
SceneBuild::SceneBuild(std::shared_ptr<const SceneSpec> read, Scene& target, AssetRegistry& assets,
                       SceneProblems& problems)
    : plan(std::move(read)), target(target), assets(assets), problems(problems)
{
    // Pre-order, so every parent is made before its children.
    std::vector<Placed> stack;
    // Pushed in reverse so that they come off the stack in file order. For roots A (children B, C)
    // and D, `placed` becomes A, B, C, D with parents -1, 0, 0, -1.
    for (auto it = plan->roots.rbegin(); it != plan->roots.rend(); ++it)
        stack.push_back({&*it, -1});
    while (!stack.empty()) {
        const Placed p = stack.back();
        stack.pop_back();
        placed.push_back(p);
        component_count += p.plan->components.size();
        const int index = static_cast<int>(placed.size()) - 1;
        for (auto it = p.plan->children.rbegin(); it != p.plan->children.rend(); ++it)
            stack.push_back({&*it, index});
    }
}

// Defined here, where Pending is a complete type, as destroying a unique_ptr to it requires.
SceneBuild::~SceneBuild() = default;

// Must run in the order of `placed` and add exactly one entry to `made`, so that the same index
// means the same object in both. A parent of -1, or a parent handle that gives null, puts the
// object directly in the scene.
void SceneBuild::Create(const Placed& p)
{
    GameObject* parent = p.parent >= 0 ? made[p.parent].Get() : nullptr;
    GameObject& o = parent ? parent->CreateChild(p.plan->name) : target.CreateObject(p.plan->name);
    made.emplace_back(&o);
    o.SetTag(p.plan->tag);
    o.SetLayer(p.plan->layer);
    o.Transform().SetLocalPosition(p.plan->position);
    o.Transform().SetLocalEulerAngles(p.plan->rotation);
    o.Transform().SetLocalScale(p.plan->scale);
    o.SetActive(p.plan->active);
    for (const ComponentSpec& c : p.plan->components) {
        const ClassInfo* type = ClassRegistry::Find(c.type);
        if (!type) {
            problems.Add(p.plan->file + ": " + o.Path() + ": unknown component type \"" + c.type + "\"");
            continue;
        }
        try {
            Component& added = o.AddComponent(*type);
            added.SetEnabled(c.enabled);
            // The object's handle was added above, so the last index of `made` is its own.
            // Components that are unknown or fail to be added never get here and have no fields
            // set.
            pending.push_back(std::make_unique<Pending>(Pending{added, &c, made.size() - 1}));
        } catch (const EngineError& e) {
            problems.Add(p.plan->file + ": " + o.Path() + ": " + c.type + ": " + e.what());
        }
    }
}

namespace {

// "/A/B" from the scene's roots; "B/C", ".", ".." and "../D" from `from`.
GameObject* ResolvePath(Scene& scene, GameObject& from, std::string_view path)
{
    // A path from the roots ignores `from`. Otherwise each part moves one step: "../D" goes to the
    // parent, then to its child D. A step that finds nothing ends the walk with null, and an empty
    // path gives `from` itself.
    if (path.starts_with('/'))
        return scene.FindPath(path);
    GameObject* at = &from;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        at = part == ".." ? at->Parent() : at->FindChild(part);
    }
    return at;
}

} // namespace

void SceneBuild::SetFields(size_t index)
{
    const Pending& p = *pending[index];
    Component* component = p.component.Get();
    GameObject* object = made[p.object].Get();
    // Either handle may have become empty since an earlier Step; the fields are then skipped and
    // the entry still counts as done.
    if (!component || !object)
        return;
    // Made only for a problem: a scene has thousands of components and few problems.
    const auto where = [&](const std::string& key) {
        return placed[p.object].plan->file + ": " + object->Path() + ": " + p.plan->type + "." + key + ": ";
    };
    // The resolver captures locals by reference, so it is good only during this call. Object paths
    // start at the component's own object.
    FieldResolver resolve;
    resolve.object = [&](std::string_view path) { return ResolvePath(target, *object, path); };
    resolve.asset = [&](const std::string& type, const std::string& name) { return assets.Find(type, name); };
    for (const auto& [key, value] : p.plan->fields.items()) {
        const FieldInfo* field = component->Class().FindField(key);
        if (!field) {
            problems.Add(where(key) + p.plan->type + " has no field \"" + key + "\"");
            continue;
        }
        if (field->IsState()) {
            problems.Add(where(key) + "run-time state, which scene data cannot set");
            continue;
        }
        // The value is converted before `set` is called, so one that cannot be converted leaves
        // the field as it was, and the remaining fields are still set.
        try {
            field->set(*component, FieldFromJson(value, field->type, resolve));
        } catch (const EngineError& e) {
            problems.Add(where(key) + e.what());
        }
    }
}

// The budget counts objects created, each with all its components, plus components whose fields
// are set. With 3 objects of 2 components each and a budget of 4, the first call creates 3 objects
// and fills 1 component, the second fills 4, and the third fills the last and returns true.
bool SceneBuild::Step(size_t budget)
{
    Engine::HookHold hold; // in a live scene, nothing wakes before its fields are set
    size_t done = 0;
    while (next_object < placed.size() && done < budget) {
        Create(placed[next_object++]);
        ++done;
    }
    // Waits until all objects have been handled, even across calls, so a path can name an object
    // that comes later in the file.
    while (next_object == placed.size() && next_fields < pending.size() && done < budget) {
        SetFields(next_fields++);
        ++done;
    }
    return next_object == placed.size() && next_fields == pending.size();
}

void SceneBuild::Finish()
{
    Engine::HookHold hold;
    while (!Step(SIZE_MAX)) {
    }
}

float SceneBuild::Progress() const
{
    // Objects and components weigh one each; the components' share fills as
    // their fields are set (unknown types, dropped while building, count as set).
    const size_t total = placed.size() + component_count;
    if (total == 0)
        return 1;
    // Scaled by the pending components, not all of them, so that the end is exactly 1. With 10
    // objects and 20 components, 2 of them unknown, 6 of the 18 pending ones set give a third of
    // 20: (10 + 6.67) / 30, about 0.56.
    double fields = 0;
    if (next_object == placed.size())
        fields =
            pending.empty() ? 1.0 : static_cast<double>(next_fields) / static_cast<double>(pending.size());
    return static_cast<float>(
        (static_cast<double>(next_object) + fields * static_cast<double>(component_count)) /
        static_cast<double>(total));
}
