#include "app/ScriptRunner.h"

#include "app/Session.h"
#include "engine/core/Controls.h"
#include "engine/core/Guard.h"
#include "engine/core/Input.h"
#include "engine/core/StaticState.h"
#include "engine/io/FieldJson.h"
#include "engine/io/Preferences.h"
#include "engine/io/StateDump.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/services/AdService.h"
#include "engine/services/HostActivity.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using nlohmann::json;

struct ScriptRunner::Line
{
    int number;
    std::string text;                // as written, without the comment
    std::string command;
    std::vector<std::string> args;   // quotes removed
};

namespace {

// Splits on blanks; "double quoted" words keep their blanks.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            word = std::string(text.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            const size_t end = text.find_first_of(" \t", i);
            word = std::string(text.substr(i, end == std::string_view::npos ? end : end - i));
            i = end == std::string_view::npos ? text.size() : end;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::string StripComment(const std::string& line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

std::optional<double> Number(const std::string& text)
{
    double value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool Integral(const std::string& text)
{
    int value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A script's value: an int if integral, a float if a number, true/false, or text.
json Value(const std::string& text, bool quoted)
{
    if (!quoted) {
        if (Integral(text))
            return std::stoi(text);
        if (auto n = Number(text))
            return *n;
        if (text == "true" || text == "false")
            return text == "true";
        if (text == "null")
            return nullptr;
        if (!text.empty() && (text[0] == '[' || text[0] == '{')) {
            try {
                return json::parse(text);
            } catch (const json::parse_error&) {
            }
        }
    }
    return text;
}

bool Same(const json& found, const json& expected)
{
    if (found.is_number() && expected.is_number()) {
        const double a = found.get<double>(), b = expected.get<double>();
        return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b));
    }
    if (found.is_array() && expected.is_array()) {
        if (found.size() != expected.size())
            return false;
        for (size_t i = 0; i < found.size(); ++i)
            if (!Same(found[i], expected[i]))
                return false;
        return true;
    }
    return found == expected;
}

// The first component of class `type`, in look-up order, that is enabled on an
// active object.
Component* FirstActive(Scene& scene, const ClassInfo& type)
{
    Component* found = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (found || !o.ActiveInHierarchy())
            return;
        for (size_t i = 0; i < o.ComponentCount() && !found; ++i)
            if (&o.ComponentAt(i).Class() == &type && o.ComponentAt(i).Enabled())
                found = &o.ComponentAt(i);
    });
    return found;
}

} // namespace

ScriptRunner::ScriptRunner(Session& session, std::string script_name) : session(session), name(std::move(script_name))
{
}

bool ScriptRunner::Fail(const Line& line, const std::string& what)
{
    failure = name + ":" + std::to_string(line.number) + ": " + line.text + ": " + what;
    return false;
}

void ScriptRunner::Frames(long count)
{
    for (long i = 0; i < count && !session.QuitRequested(); ++i)
        session.Frame();
}

bool ScriptRunner::Run(std::istream& script)
{
    std::string text;
    for (int number = 1; std::getline(script, text); ++number) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const std::string command_text = StripComment(text);
        std::vector<std::string> words = Words(command_text);
        if (words.empty())
            continue;
        Line line{number, command_text, words.front(), {words.begin() + 1, words.end()}};
        while (!line.text.empty() && (line.text.back() == ' ' || line.text.back() == '\t'))
            line.text.pop_back();
        if (!Execute(line))
            return false;
        if (quit || session.QuitRequested())
            return true;
    }
    return true;
}

bool ScriptRunner::Execute(const Line& line)
{
    const auto& a = line.args;
    const std::string& c = line.command;
    auto need = [&](size_t count, const char* usage) {
        if (a.size() == count)
            return true;
        Fail(line, std::string("expects ") + usage);
        return false;
    };
    auto number = [&](const std::string& text, double& out) {
        if (auto n = Number(text)) {
            out = *n;
            return true;
        }
        Fail(line, "\"" + text + "\" is not a number");
        return false;
    };
    Scene& scene = session.GetEngine().Scene();
    auto object_at = [&](const std::string& path, GameObject*& out) {
        out = scene.FindPath(path);
        if (!out)
            return Fail(line, "no object at " + path + " in scene \"" + scene.Name() + "\"");
        return true;
    };
    // A control the pointer can reach: active, with the control, interactable.
    auto control_at = [&]<class Control>(const std::string& path, Control*& out) {
        GameObject* o = nullptr;
        if (!object_at(path, o))
            return false;
        if (!o->ActiveInHierarchy())
            return Fail(line, path + " is inactive");
        out = o->GetComponent<Control>();
        if (!out)
            return Fail(line, path + " has no control that takes this input");
        return true;
    };
    // Input reaches the game in the next frame's input phase, as a pointer's would.
    auto post = [&](std::function<void()> event) {
        session.GetEngine().PostInput(std::move(event));
        Frames(1);
        return true;
    };
    auto component_of = [&](const std::string& dotted, Component*& out, std::string& member) {
        const auto dot = dotted.find('.');
        if (dot == std::string::npos)
            return Fail(line, "expects TYPE.NAME, not " + dotted);
        const std::string type_name = dotted.substr(0, dot);
        member = dotted.substr(dot + 1);
        const ClassInfo* type = ClassRegistry::Find(type_name);
        if (!type)
            return Fail(line, "unknown component type \"" + type_name + "\"");
        out = FirstActive(scene, *type);
        if (!out)
            return Fail(line, "no active " + type_name + " in scene \"" + scene.Name() + "\"");
        return true;
    };
    auto expected_value = [&](size_t from) {
        std::string text;
        for (size_t i = from; i < a.size(); ++i)
            text += (i > from ? " " : "") + a[i];
        const bool quoted = line.text.find('"') != std::string::npos;
        return Value(text, quoted);
    };
    const std::vector<std::string>& log = session.GameLines();
    auto window_has = [&](const std::string& text) {
        for (size_t i = log_mark; i < log.size(); ++i)
            if (log[i].find(text) != std::string::npos)
                return true;
        return false;
    };

    if (c == "wait") {
        double seconds;
        if (!need(1, "wait SECONDS") || !number(a[0], seconds))
            return false;
        Frames(std::lround(std::ceil(seconds / session.FrameSeconds() - 1e-6)));
        return true;
    }
    if (c == "frames") {
        double count;
        if (!need(1, "frames COUNT") || !number(a[0], count))
            return false;
        Frames(std::lround(count));
        return true;
    }
    if (c == "click" || c == "hold" || c == "release") {
        // Pressed where a finger would: the centre of the control, through the
        // same hit test, so what is covered or switched off cannot be pressed.
        PointerControl* control = nullptr;
        if (!need(1, "a control's PATH") || !control_at(a[0], control))
            return false;
        if (!control->Interactable())
            return Fail(line, a[0] + " is not interactable");
        GameObject& target = *scene.FindPath(a[0]);
        const glm::vec2 centre = UiRect::Of(target).Centre();
        if (c != "release" && AdService::Instance().IsCovering())
            return Fail(line, a[0] + " is covered by an ad (ads close, or wait for it to end)");
        if (c != "release" && UiPointer::HitTest(centre) != &target) {
            GameObject* front = UiPointer::FrontAt(centre);
            return Fail(line, a[0] + " is covered" + (front ? " by " + front->Path() : std::string()));
        }
        return post([centre, c] {
            if (c != "release")
                UiPointer::Down(centre);
            if (c != "hold")
                UiPointer::Up(centre);
        });
    }
    if (c == "slider") {
        ValueControl* control = nullptr;
        double value;
        if (!need(2, "slider PATH VALUE") || !number(a[1], value) || !control_at(a[0], control))
            return false;
        Handle<Component> target = dynamic_cast<Component*>(control);
        return post([target, control, value] {
            if (target)
                control->SetValueFromInput(static_cast<float>(value));
        });
    }
    if (c == "call") {
        if (a.empty())
            return Fail(line, "expects call TYPE.METHOD [ARGUMENT...]");
        Component* component;
        std::string method_name;
        if (!component_of(a[0], component, method_name))
            return false;
        const MethodInfo* method = component->Class().FindMethod(method_name);
        if (!method)
            return Fail(line, component->Class().Name() + " has no method \"" + method_name + "\"");
        if (method->TakesSeveral() || a.size() > 2) {
            // Each argument a word of its own: a number, true or false, or a string.
            std::vector<MethodArg> args;
            for (size_t i = 1; i < a.size(); ++i)
                args.push_back(ArgFromJson(Value(a[i], false)));
            if (!method->AcceptsAll(args)) {
                std::string given;
                for (const MethodArg& arg : args)
                    given += (given.empty() ? "" : ", ") + std::string(ArgName(arg));
                return Fail(line, method->FullName() + " takes " +
                                      (method->TakesSeveral() ? method->ArgsText() : "one argument at most") +
                                      ", not " + given);
            }
            Handle<Component> target = component;
            return post([target, method, args] {
                if (Component* t = target.Get())
                    RunGuarded(*t, method->name, [&] { method->CallWith(*t, args); });
            });
        }
        MethodArg arg;
        if (a.size() == 2)
            arg = ArgFromJson(Value(a[1], line.text.find('"') != std::string::npos));
        if (!method->Accepts(arg))
            return Fail(line, method->FullName() + " takes " + std::string(ArgKindName(method->arg)) + ", not " +
                                  std::string(ArgName(arg)));
        Handle<Component> target = component;
        return post([target, method, arg] {
            if (Component* t = target.Get())
                t->Call(*method, arg);
        });
    }
    if (c == "set-static") {
        if (!need(2, "set-static NAME VALUE"))
            return false;
        const FieldValue value{[&]() -> FieldValue::Variant {
            const MethodArg arg = ArgFromJson(Value(a[1], line.text.find('"') != std::string::npos));
            return std::visit([](const auto& v) -> FieldValue::Variant { return v; }, arg);
        }()};
        if (!StaticState::Write(a[0], value) || FieldToJson(*StaticState::Read(a[0])) != FieldToJson(value))
            return Fail(line, "no process-wide value named " + a[0] + " takes " + a[1]);
        return true;
    }
    if (c == "expect-speed") {
        // expect-speed PATH > KMH, or < KMH: the vehicle at PATH, by its signed speed.
        GameObject* o = nullptr;
        double limit;
        if (!need(3, "expect-speed PATH >|< KMH") || !object_at(a[0], o) || !number(a[2], limit))
            return false;
        const VehicleController* vehicle = o->GetComponent<VehicleController>();
        if (!vehicle)
            return Fail(line, a[0] + " is not a vehicle");
        if (a[1] != ">" && a[1] != "<")
            return Fail(line, "expects > or <, not " + a[1]);
        const float speed = vehicle->Speed();
        if (a[1] == ">" ? !(speed > limit) : !(speed < limit))
            return Fail(line, "its speed is " + std::to_string(speed) + " km/h");
        return true;
    }
    if (c == "load-scene") {
        // load-scene NAME or BUILD_INDEX: as the game would, at the end of a frame.
        if (!need(1, "load-scene NAME|BUILD_INDEX"))
            return false;
        SceneManager& scenes = session.Scenes();
        const int build_index = Integral(a[0]) ? std::stoi(a[0]) : scenes.IndexOf(a[0]);
        if (build_index < 0 || build_index >= static_cast<int>(scenes.BuildList().size()))
            return Fail(line, "no scene " + a[0] + " in the build list");
        post([build_index] { SceneManager::LoadScene(build_index); });
        log_mark = log.size(); // the load took effect at the end of that frame: what came before was the old scene's
        return true;
    }
    if (c == "place") {
        // place PATH X Y Z [YAW]: puts an object (a vehicle, say) there, turned to YAW degrees.
        if (a.size() != 4 && a.size() != 5)
            return Fail(line, "expects place PATH X Y Z [YAW]");
        GameObject* o = nullptr;
        double x, y, z, yaw = 0;
        if (!object_at(a[0], o) || !number(a[1], x) || !number(a[2], y) || !number(a[3], z) ||
            (a.size() == 5 && !number(a[4], yaw)))
            return false;
        Handle<GameObject> target = o;
        const glm::vec3 at(x, y, z);
        const auto turn = static_cast<float>(yaw);
        const bool turned = a.size() == 5;
        return post([target, at, turn, turned] {
            if (GameObject* t = target.Get()) {
                t->Transform().SetPosition(at);
                if (turned)
                    t->Transform().SetRotation(Transform::FromEuler({0, turn, 0}));
            }
        });
    }
    if (c == "set-pref") {
        if (!need(2, "set-pref KEY VALUE"))
            return false;
        const json value = Value(a[1], line.text.find('"') != std::string::npos);
        if (value.is_number_integer())
            Preferences::SetInt(a[0], value.get<int>());
        else if (value.is_number())
            Preferences::SetFloat(a[0], value.get<float>());
        else
            Preferences::SetString(a[0], a[1]);
        return true;
    }
    if (c == "tilt") {
        double x;
        if (!need(1, "tilt X") || !number(a[0], x))
            return false;
        glm::vec3 g = Input::Acceleration();
        g.x = static_cast<float>(x);
        Input::SetAcceleration(g);
        return true;
    }
    if (c == "wheel") {
        if (!need(1, "wheel VALUE or wheel release"))
            return false;
        if (a[0] == "release") {
            Input::ReleaseWheel();
            return true;
        }
        double v;
        if (!number(a[0], v))
            return false;
        Input::HoldWheel(static_cast<float>(v));
        return true;
    }
    if (c == "key") {
        if (!need(2, "key NAME down|up"))
            return false;
        if (a[1] != "down" && a[1] != "up")
            return Fail(line, "expects down or up, not " + a[1]);
        Input::SetKey(a[0], a[1] == "down");
        return true;
    }
    if (c == "until-log") {
        if (a.empty())
            return Fail(line, "expects until-log TEXT [SECONDS]");
        double limit = 60;
        size_t words = a.size();
        if (a.size() >= 2 && Number(a.back()))
            limit = *Number(a.back()), --words;
        std::string text;
        for (size_t i = 0; i < words; ++i)
            text += (i ? " " : "") + a[i];
        const double until = session.RunTime() + limit;
        for (;;) {
            for (size_t i = log_mark; i < log.size(); ++i) {
                if (log[i].find(text) != std::string::npos) {
                    log_mark = i + 1;
                    return true;
                }
            }
            log_mark = log.size();
            if (session.RunTime() + 1e-9 >= until || session.QuitRequested())
                return Fail(line, fmt::format("no line containing \"{}\" within {:g} s", text, limit));
            session.Frame();
        }
    }
    if (c == "until-active" || c == "until-field") {
        // Frames until the condition holds, failing at the limit: a wait that
        // does not guess. until-active PATH true|false SECONDS;
        // until-field TYPE.FIELD VALUE SECONDS (the scene's first active TYPE).
        const bool active = c == "until-active";
        double limit;
        if (a.size() < 3 || (active && a.size() != 3))
            return Fail(line, active ? "expects until-active PATH true|false SECONDS"
                                     : "expects until-field TYPE.FIELD VALUE SECONDS");
        if (!number(a.back(), limit))
            return false;
        if (active && a[1] != "true" && a[1] != "false")
            return Fail(line, "expects true or false, not " + a[1]);
        const auto dot = a[0].find('.');
        const ClassInfo* type = active || dot == std::string::npos ? nullptr : ClassRegistry::Find(a[0].substr(0, dot));
        const FieldInfo* field = type ? type->FindField(a[0].substr(dot + 1)) : nullptr;
        if (!active && !field)
            return Fail(line, "no field " + a[0]);
        std::string wanted_text;
        for (size_t i = 1; i + 1 < a.size(); ++i)
            wanted_text += (i > 1 ? " " : "") + a[i];
        const json wanted = Value(wanted_text, line.text.find('"') != std::string::npos);
        json last = nullptr;
        auto holds = [&] {
            Scene& now = session.GetEngine().Scene(); // a wait may cross a scene load
            if (active) {
                const GameObject* o = now.FindPath(a[0]);
                return (o && o->ActiveInHierarchy()) == (a[1] == "true");
            }
            const Component* component = FirstActive(now, *type);
            last = component ? FieldToJson(field->get(*component)) : json(nullptr);
            return component && Same(last, wanted);
        };
        const double until = session.RunTime() + limit;
        while (!holds()) {
            if (session.RunTime() + 1e-9 >= until || session.QuitRequested())
                return Fail(line, active ? fmt::format("{} is not {} within {:g} s", a[0],
                                                       a[1] == "true" ? "active" : "inactive", limit)
                                         : fmt::format("{} is {} after {:g} s", a[0], last.dump(), limit));
            session.Frame();
        }
        return true;
    }
    if (c == "expect-log" || c == "expect-no-log") {
        if (a.empty())
            return Fail(line, "expects " + c + " TEXT");
        std::string text;
        for (size_t i = 0; i < a.size(); ++i)
            text += (i ? " " : "") + a[i];
        const bool seen = window_has(text);
        log_mark = log.size();
        if (c == "expect-log" && !seen)
            return Fail(line, "no line containing \"" + text + "\" since the last expectation");
        if (c == "expect-no-log" && seen)
            return Fail(line, "a line contains \"" + text + "\"");
        return true;
    }
    if (c == "expect-ad" || c == "expect-no-ad") {
        // A request to the ad service since the last ad expectation met: its kind
        // ("interstitial", "load video", "banner", "initialise with consent"...)
        // and, when given, its placement.
        if (a.empty())
            return Fail(line, "expects " + c + " REQUEST [PLACEMENT]");
        std::optional<int> placement;
        size_t words = a.size();
        if (a.size() >= 2 && Integral(a.back()))
            placement = std::stoi(a.back()), --words;
        std::string what;
        for (size_t i = 0; i < words; ++i)
            what += (i ? " " : "") + a[i];
        const auto& requests = AdService::Instance().Requests();
        bool seen = false;
        size_t i = std::min(ad_mark, requests.size());
        for (; i < requests.size() && !seen; ++i)
            seen = requests[i].what == what && (!placement || requests[i].placement == placement);
        // Expectations met in turn: the next looks after the request this one found.
        ad_mark = c == "expect-ad" ? i : requests.size();
        const std::string shown = what + (placement ? " " + std::to_string(*placement) : "");
        if (c == "expect-ad" && !seen)
            return Fail(line, "no \"" + shown + "\" request to the ad service since the last ad expectation");
        if (c == "expect-no-ad" && seen)
            return Fail(line, "the ad service was asked for \"" + shown + "\"");
        return true;
    }
    if (c == "expect-scene") {
        if (!need(1, "expect-scene NAME_OR_INDEX"))
            return false;
        const bool holds = Integral(a[0]) ? scene.BuildIndex() == std::stoi(a[0]) : scene.Name() == a[0];
        if (!holds)
            return Fail(line, "the scene is \"" + scene.Name() + "\" (build index " +
                                  std::to_string(scene.BuildIndex()) + ")");
        return true;
    }
    if (c == "expect-active") {
        GameObject* o = nullptr;
        if (!need(2, "expect-active PATH true|false") || !object_at(a[0], o))
            return false;
        if (a[1] != "true" && a[1] != "false")
            return Fail(line, "expects true or false, not " + a[1]);
        if (o->ActiveInHierarchy() != (a[1] == "true"))
            return Fail(line, a[0] + std::string(o->ActiveInHierarchy() ? " is active" : " is inactive"));
        return true;
    }
    if (c == "expect-field") {
        if (a.size() < 2)
            return Fail(line, "expects expect-field TYPE.FIELD VALUE");
        Component* component;
        std::string field_name;
        if (!component_of(a[0], component, field_name))
            return false;
        const FieldInfo* field = component->Class().FindField(field_name);
        if (!field)
            return Fail(line, component->Class().Name() + " has no field \"" + field_name + "\"");
        const json found = FieldToJson(field->get(*component));
        if (!Same(found, expected_value(1)))
            return Fail(line, "it is " + found.dump());
        return true;
    }
    if (c == "expect-static") {
        if (a.size() < 2)
            return Fail(line, "expects expect-static NAME VALUE");
        const std::optional<FieldValue> value = StaticState::Read(a[0]);
        if (!value)
            return Fail(line, "no process-wide value is named " + a[0]);
        const json found = FieldToJson(*value);
        if (!Same(found, expected_value(1)))
            return Fail(line, "it is " + found.dump());
        return true;
    }
    if (c == "expect-pref") {
        if (a.size() < 2)
            return Fail(line, "expects expect-pref KEY VALUE");
        const auto& all = Preferences::All();
        auto it = all.find(a[0]);
        if (it == all.end())
            return Fail(line, "no preference is stored under " + a[0]);
        json found;
        std::visit([&](const auto& v) { found = v; }, it->second);
        if (!Same(found, expected_value(1)))
            return Fail(line, "it is " + found.dump());
        return true;
    }
    if (c == "expect-text") {
        if (a.empty())
            return Fail(line, "expects expect-text TEXT");
        std::string text;
        for (size_t i = 0; i < a.size(); ++i)
            text += (i ? " " : "") + a[i];
        bool seen = false;
        std::vector<std::string> shown;
        scene.ForEachObject([&](GameObject& o) {
            if (!o.ActiveInHierarchy())
                return;
            for (size_t i = 0; i < o.ComponentCount(); ++i)
                if (auto* label = dynamic_cast<const TextDisplay*>(&o.ComponentAt(i)); label && o.ComponentAt(i).Enabled()) {
                    seen = seen || label->DisplayedText() == text;
                    shown.emplace_back(label->DisplayedText());
                }
        });
        if (!seen) {
            std::string list;
            for (const std::string& s : shown)
                list += (list.empty() ? "" : ", ") + ("\"" + s + "\"");
            return Fail(line, "no active label shows it" + (list.empty() ? "" : " (they show " + list + ")"));
        }
        return true;
    }
    if (c == "dump-state") {
        if (!need(1, "dump-state FILE"))
            return false;
        std::ofstream out(a[0]);
        out << StateDump::Take(session.GetEngine()).dump(2) << "\n";
        if (!out)
            return Fail(line, "cannot write " + a[0]);
        return true;
    }
    if (c == "ads") {
        // How the ad stand-ins answer: ads init succeed|never, ads videos complete|at-once|never,
        // ads host present|absent, and ads close for the ad on screen.
        AdService& ads = AdService::Instance();
        const std::string what = a.empty() ? "" : a[0], how = a.size() == 2 ? a[1] : "";
        if (a.size() == 1 && what == "close")
            return post([] { AdService::Instance().Close(); });
        if (what == "init" && (how == "succeed" || how == "never")) {
            ads.SetInitialising(how == "succeed" ? AdService::Initialising::Succeeds : AdService::Initialising::Never);
            return true;
        }
        if (what == "videos" && (how == "complete" || how == "at-once" || how == "never")) {
            ads.SetVideos(how == "complete"  ? AdService::Videos::Complete
                          : how == "at-once" ? AdService::Videos::AtOnce
                                             : AdService::Videos::Never);
            return true;
        }
        if (what == "host" && (how == "present" || how == "absent")) {
            HostActivity::SetPresent(how == "present");
            return true;
        }
        return Fail(line, "expects ads init succeed|never, ads videos complete|at-once|never, "
                          "ads host present|absent or ads close");
    }
    if (c == "quit") {
        quit = true;
        return true;
    }
    return Fail(line, "unknown command \"" + c + "\"");
}
