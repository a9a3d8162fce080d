/*
 * Builds one JSON object from the running engine, reading the scene, clock, statics and
 * preferences in turn. Subsystems register callbacks beforehand in a map shared across the
 * process, and these run last, each filling the top-level key it was registered under. Nothing is
 * cached, so each call to Take walks the whole scene again.
 */
#include "engine/io/StateDump.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/io/FieldJson.h"
#include "engine/io/Preferences.h"

#include <map>

using nlohmann::json;

namespace {
// A function-local static is built on first use, so a section can be registered even from another
// file's static initializer.
std::map<std::string, std::function<json()>>& Sections()
{
    static std::map<std::string, std::function<json()>> sections;
    return sections;
}
} // namespace

// A second registration under the same name replaces the first.
void StateDump::AddSection(std::string name, std::function<json()> section)
{
    Sections()[std::move(name)] = std::move(section);
}

json StateDump::Take(Engine& engine)
{
    json dump;
    dump["scene"] = {{"name", engine.Scene().Name()}, {"build_index", engine.Scene().BuildIndex()}};
    dump["time"] = {{"game_time", engine.Clock().game_time},
                    {"unscaled_time", engine.Clock().unscaled_time},
                    {"time_scale", engine.Clock().scale},
                    {"frame", engine.Clock().frame}};

    auto vec = [](glm::vec3 v) { return json::array({v.x, v.y, v.z}); };
    // Starts as an object, so a scene with no objects dumps {} and not null.
    json objects = json::object();
    engine.Scene().ForEachObject([&](GameObject& o) {
        json components = json::array();
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            const Component& c = o.ComponentAt(i);
            json fields = json::object(), state = json::object();
            // Each bound field lands in one of two objects: IsState() picks "state", everything
            // else goes to "fields".
            for (const FieldInfo& f : c.Class().Fields())
                (f.IsState() ? state : fields)[f.name] = FieldToJson(f.get(c));
            json entry = {{"type", c.Class().Name()}, {"enabled", c.Enabled()}, {"fields", fields}};
            // "state" appears only when the component has such a field, while "fields" is there
            // even when empty.
            if (!state.empty())
                entry["state"] = std::move(state);
            components.push_back(std::move(entry));
        }
        const Transform& t = o.Transform();
        // Keyed by path: if two objects share one, the later visited replaces the earlier.
        objects[o.Path()] = {{"active", o.ActiveSelf()},
                             {"active_in_hierarchy", o.ActiveInHierarchy()},
                             {"tag", o.Tag()},
                             {"transform",
                              {{"local_position", vec(t.LocalPosition())},
                               {"position", vec(t.Position())},
                               {"local_rotation", vec(t.LocalEulerAngles())},
                               {"rotation", vec(t.EulerAngles())},
                               {"local_scale", vec(t.LocalScale())}}},
                             {"components", components}};
    });
    dump["objects"] = std::move(objects);

    json statics = json::object();
    for (const std::string& name : StaticState::ExposedNames())
        statics[name] = FieldToJson(*StaticState::Read(name));
    dump["statics"] = std::move(statics);

    json preferences = json::object();
    for (const auto& [key, value] : Preferences::All()) {
        const std::string& name = key; // a structured binding cannot be captured everywhere
        // The visit stores the alternative the variant holds, so a number stays a JSON number and
        // a string a string.
        std::visit([&](const auto& v) { preferences[name] = v; }, value);
    }
    dump["preferences"] = std::move(preferences);

    // Runs after the built-in keys are set, so a section named "time" would replace the clock's
    // entry.
    for (const auto& [name, section] : Sections())
        dump[name] = section();
    return dump;
}
