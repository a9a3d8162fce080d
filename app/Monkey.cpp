/*
 * Plays the game with random but repeatable input until a check fails or the events run out. Run
 * draws an event by weight, Play carries it out, and Frames lets the game run on, with Check after
 * each completed frame. Fingers and keys held down are remembered between events so that later
 * ones can let them go. Every choice comes from one generator, so adding, dropping or reordering a
 * draw changes the rest of the run for a given seed. A finding is kept as text in the failure
 * string, and the loops end once that is set.
 */
#include "app/Monkey.h"

#include "app/Session.h"
#include "app/window/KeyControls.h"
#include "engine/core/Controls.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/io/SceneManager.h"
#include "engine/services/AdService.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"
#include "game/state/DataStorage.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace {

// Indexed by the value of Kind, so the order must follow the enum; a new kind without a name here
// would leave a null pointer at the end.
constexpr std::array<const char*, static_cast<size_t>(Monkey::Kind::Count)> kKindNames = {
    "tap",    "hold", "drag",  "lift",       "poke",     "key down",
    "key up", "tilt", "wheel", "lose focus", "close ad", "load scene"};
constexpr std::array<int, 3> kFingers = {1, 2, 3}; // holding; the mouse (0) taps and pokes
// Apart from the holding fingers, so a drag can run while all three of them are down.
constexpr int kDragFinger = 4;
constexpr size_t kHeldKeys = 3;
constexpr size_t kTrail = 12;
// Keys of no control, which must do nothing.
const std::vector<std::string> kStrayKeys = {"x", "f1", "left shift"};

const char* NameOf(Monkey::Kind kind)
{
    return kKindNames[static_cast<size_t>(kind)];
}

// The controls a finger could press now: shown, on the screen, interactable, not covered.
std::vector<GameObject*> Pressable(const Scene& scene)
{
    std::vector<GameObject*> found;
    scene.ForEachObject([&found](GameObject& o) {
        if (o.ActiveInHierarchy() && o.GetComponent<PointerControl>() && UiPointer::CanPress(o))
            found.push_back(&o);
    });
    return found;
}

} // namespace

// The listener only notes an error, and Check turns it into a failure after the frame. Launch
// waits for the body, when every member it touches has been constructed.
Monkey::Monkey(const Options& given, uint32_t seed)
    : options(given), random(seed),
      errors_listener(Log::AddListener([this](LogLevel level, std::string_view text) {
          if (level == LogLevel::Error)
              errors.emplace_back(text);
      }))
{
    Launch();
}

// The listener goes last, so errors logged while the session shuts down still have a live list to
// land in. It captures this, so it must not outlast the object.
Monkey::~Monkey()
{
    keys.reset();
    session.reset();
    Log::RemoveListener(errors_listener);
}

// A new run of the game on the same stored data, from its first screen; the
// first may start in a level (--level).
void Monkey::Launch()
{
    // Both are let go before their successors are made: plain assignment would build the new
    // session while the old one still lived.
    keys.reset();
    session.reset();
    Options o = options;
    // Each launch gets its own seed, drawn from the monkey's generator, so launches differ yet
    // repeat from run to run.
    o.seed = static_cast<uint32_t>(random());
    if (launches > 0)
        o.level.reset();
    session = std::make_unique<Session>(o);
    keys = std::make_unique<KeyControls>(KeyMap::Load(o.folders.config));
    held_fingers.clear();
    held_keys.clear();
    checked_load = false;
    ++launches;
    session->Begin(o);
}

bool Monkey::Run(long count)
{
    for (event = 1; event <= count; ++event) {
        // While an ad covers the game no control is offered, which leaves pokes, keys and closing
        // the ad among the choices. The list is gathered anew for each event, since the frames
        // between may destroy objects.
        const bool covered = AdService::Instance().IsCovering();
        const std::vector<GameObject*> controls =
            covered ? std::vector<GameObject*>() : Pressable(session->GetEngine().Scene());
        const bool can_press = !controls.empty();
        // A kind of weight 0 is never drawn, and Play relies on it: there is a control to press, a
        // finger free or a key held whenever its kind needs one. With controls shown, nothing
        // held, no ad and no load the weights add up to 72, so a tap comes 30 times in 72. Poke
        // never falls to 0, so neither does the sum.
        const auto weight = [&](Kind kind) {
            switch (kind) {
            case Kind::Tap:
                return can_press ? 30 : 0;
            case Kind::Hold:
                return can_press && held_fingers.size() < kFingers.size() ? 8 : 0;
            case Kind::Drag:
                return can_press ? 10 : 0;
            case Kind::Lift:
                return held_fingers.empty() ? 0 : 8;
            case Kind::Poke:
                return covered ? 10 : 4;
            case Kind::KeyDown:
                return held_keys.size() < kHeldKeys ? 12 : 0;
            case Kind::KeyUp:
                return held_keys.empty() ? 0 : 10;
            case Kind::Tilt:
            case Kind::Wheel:
                return 3;
            case Kind::LoseFocus:
                return 1;
            case Kind::CloseAd:
                return covered ? 4 : 0;
            case Kind::LoadScene:
                return session->Scenes().LoadInProgress() ? 0 : 1;
            case Kind::Count:
                break;
            }
            return 0;
        };
        std::array<int, static_cast<size_t>(Kind::Count)> weights{};
        for (size_t k = 0; k < weights.size(); ++k)
            weights[k] = weight(static_cast<Kind>(k));
        const auto kind =
            static_cast<Kind>(std::discrete_distribution<int>(weights.begin(), weights.end())(random));
        ++played[static_cast<size_t>(kind)];
        Play(kind, controls);
        if (!failure.empty())
            return false;
        // Mostly quick hands; now and then a pause long enough for timers and ads to run out.
        const int pick = Uniform(0, 99);
        // Of 100 picks, 70 give 1 to 3 frames, 25 give 4 to 60 and 5 give 61 to 600.
        Frames(pick < 70 ? Uniform(1, 3) : pick < 95 ? Uniform(4, 60) : Uniform(61, 600));
        if (!failure.empty())
            return false;
    }
    // The loop leaves the counter one past the end; Summary reports it as the number of events
    // played.
    event = count;
    return true;
}

void Monkey::Play(Kind kind, const std::vector<GameObject*>& controls)
{
    Engine& engine = session->GetEngine();
    std::string what = NameOf(kind);
    // Needs a list that is not empty, and adds the control's path to the trail text before any
    // frame can destroy it.
    const auto pick_control = [&]() -> GameObject& {
        GameObject& control =
            *controls[static_cast<size_t>(Uniform(0, static_cast<int>(controls.size()) - 1))];
        what.append(" ").append(control.Path());
        return control;
    };
    switch (kind) {
    case Kind::Tap: {
        const glm::vec2 at = UiRect::Of(pick_control()).Centre();
        // The position is captured by value, as the closure may run after this block has ended.
        engine.PostInput([at] {
            UiPointer::Down(at);
            UiPointer::Up(at);
        });
        break;
    }
    case Kind::Hold: {
        // The lowest finger not in use: with 1 and 3 down it is 2. The weight of Hold rules out
        // all three being down, so the search always finds one.
        const int finger = *std::find_if(kFingers.begin(), kFingers.end(), [&](int f) {
            return std::find(held_fingers.begin(), held_fingers.end(), f) == held_fingers.end();
        });
        const glm::vec2 at = UiRect::Of(pick_control()).Centre();
        held_fingers.push_back(finger);
        what += fmt::format(" (finger {})", finger);
        engine.PostInput([at, finger] { UiPointer::Down(at, finger); });
        break;
    }
    case Kind::Drag:
        // Drag plays frames of its own and may relaunch the game, so the engine reference taken
        // above must not be used after it.
        Drag(UiRect::Of(pick_control()));
        break;
    case Kind::Lift:
        what += Lift();
        break;
    case Kind::Poke: {
        const glm::vec2 at = Anywhere();
        what += fmt::format(" at {:.0f},{:.0f}", at.x, at.y);
        engine.PostInput([at] {
            UiPointer::Down(at);
            UiPointer::Up(at);
        });
        break;
    }
    case Kind::KeyDown:
        what.append(" ").append(KeyDown());
        break;
    case Kind::KeyUp: {
        const size_t index = static_cast<size_t>(Uniform(0, static_cast<int>(held_keys.size()) - 1));
        // Copied, because the erase below destroys the string in the list.
        const std::string key = held_keys[index];
        held_keys.erase(held_keys.begin() + static_cast<long>(index));
        what.append(" ").append(key);
        keys->Key(engine, key, false);
        break;
    }
    case Kind::Tilt: {
        // Starts from the present reading so that only x changes.
        glm::vec3 g = Input::Acceleration();
        g.x = UniformReal(-1.2f, 1.2f);
        what += fmt::format(" {:.2f}", g.x);
        Input::SetAcceleration(g);
        break;
    }
    case Kind::Wheel:
        if (Uniform(0, 1) == 0) {
            const float target = UniformReal(-1, 1);
            what += fmt::format(" {:.2f}", target);
            Input::HoldWheel(target);
        } else {
            what += " release";
            Input::ReleaseWheel();
        }
        break;
    case Kind::LoseFocus:
        keys->LoseFocus(engine);
        break;
    case Kind::CloseAd:
        AdService::Instance().Close();
        break;
    case Kind::LoadScene: {
        const int index = Uniform(0, static_cast<int>(session->Scenes().BuildList().size()) - 1);
        what.append(" ").append(session->Scenes().BuildList()[static_cast<size_t>(index)].name);
        SceneManager::LoadScene(index);
        break;
    }
    case Kind::Count:
        break;
    }
    trail.push_back(fmt::format("{}: {}", event, what));
    // Once a thirteenth line is added the oldest is dropped.
    if (trail.size() > kTrail)
        trail.erase(trail.begin());
}

glm::vec2 Monkey::Anywhere()
{
    const glm::vec2 screen = Screen::Size();
    return glm::vec2(UniformReal(0, screen.x), UniformReal(0, screen.y));
}

void Monkey::Drag(const Rect& r)
{
    // Down on a control, a few moves about it (off it too), and up where it ends.
    Engine& engine = session->GetEngine();
    glm::vec2 at = r.Centre();
    engine.PostInput([at] { UiPointer::Down(at, kDragFinger); });
    // The frames between may end in a relaunch: the engine is asked for afresh each time.
    for (int step = Uniform(1, 4); step > 0 && failure.empty(); --step) {
        Frames(1);
        // From half a size before the control to half a size past it: for one 100 wide starting at
        // 200, x falls between 150 and 350.
        at = r.min + glm::vec2(UniformReal(-0.5f, 1.5f), UniformReal(-0.5f, 1.5f)) * r.size;
        session->GetEngine().PostInput([at] { UiPointer::Move(at, kDragFinger); });
    }
    Frames(1);
    session->GetEngine().PostInput([at] { UiPointer::Up(at, kDragFinger); });
}

std::string Monkey::Lift()
{
    const size_t index = static_cast<size_t>(Uniform(0, static_cast<int>(held_fingers.size()) - 1));
    const int finger = held_fingers[index];
    // Off the list at once, which frees this finger for a later Hold.
    held_fingers.erase(held_fingers.begin() + static_cast<long>(index));
    // Over what it pressed (a click), or slid off somewhere else first.
    const bool slid = Uniform(0, 1) == 1;
    const glm::vec2 at = Anywhere();
    session->GetEngine().PostInput([finger, slid, at] {
        if (slid) {
            UiPointer::Move(at, finger);
            UiPointer::Up(at, finger);
        } else {
            UiPointer::Release(finger);
        }
    });
    return fmt::format(" (finger {}{})", finger, slid ? ", slid off" : "");
}

std::string Monkey::KeyDown()
{
    // Any key of the map, or a stray one, not held already.
    std::vector<std::string> names = kStrayKeys;
    for (const auto& [key, controls] : keys->Map().press)
        names.push_back(key);
    for (const auto& [key, slider] : keys->Map().flip)
        names.push_back(key);
    for (const auto& [key, way] : keys->Map().navigate)
        names.push_back(key);
    names.insert(names.end(), keys->Map().accept.begin(), keys->Map().accept.end());
    names.push_back(keys->Map().tilt_left);
    names.push_back(keys->Map().tilt_right);
    // At most two keys are held on entry, and there are three stray keys, so at least one name is
    // left to pick. A key listed in several maps stands here several times and is likelier to be
    // drawn; all its copies go when it is held.
    std::erase_if(names, [&](const std::string& n) {
        return std::find(held_keys.begin(), held_keys.end(), n) != held_keys.end();
    });
    const std::string key = names[static_cast<size_t>(Uniform(0, static_cast<int>(names.size()) - 1))];
    held_keys.push_back(key);
    keys->Key(session->GetEngine(), key, true);
    return key;
}

void Monkey::Frames(long count)
{
    for (long i = 0; i < count && failure.empty(); ++i) {
        // Kept only to compare addresses after the frame, never to be read through, as the frame
        // may have destroyed that scene.
        const Scene* before = &session->GetEngine().Scene();
        try {
            session->Frame();
        } catch (const std::exception& e) {
            Fail(std::string("a frame threw: ") + e.what());
            return;
        }
        ++frames;
        keys->Frame(session->GetEngine(), session->FrameSeconds());
        if (&session->GetEngine().Scene() != before)
            checked_load = false;
        if (!Check())
            return;
        // Comes after Check, so the frame that asks to quit is checked before its session is
        // replaced.
        if (session->QuitRequested()) {
            trail.push_back(fmt::format("{}: the game quits; launched again", event));
            Launch();
        }
    }
}

bool Monkey::Check()
{
    // The list needs no clearing, since the first error in it ends the run.
    if (!errors.empty())
        return Fail("the engine reported: " + errors.front());
    if (const std::vector<std::string> wrong = DataStorage::OutOfRange(); !wrong.empty())
        return Fail(wrong.front());
    // The rest runs once per load, and waits while one is in progress, when the counts need not
    // add up yet.
    if (checked_load || session->Scenes().LoadInProgress())
        return true;
    checked_load = true;
    const Scene& scene = session->GetEngine().Scene();
    if (std::find(scenes_reached.begin(), scenes_reached.end(), scene.BuildIndex()) == scenes_reached.end())
        scenes_reached.push_back(scene.BuildIndex());
    const size_t in_scene = scene.ObjectCount();
    const size_t prefabs = session->Scenes().Assets().TemplateObjectCount();
    // With 120 objects in the scene and 30 in prefabs exactly 150 must be alive; 151 means one is
    // held somewhere outside both.
    if (const size_t alive = GameObject::LiveCount(); alive != in_scene + prefabs)
        return Fail(
            fmt::format("after loading {}: {} objects alive, {} of them in the scene and {} in prefabs",
                        scene.Name(), alive, in_scene, prefabs));
    std::set<std::string> kept;
    // Insert reports false for a name already in the set, which is how a second kept root of the
    // same name shows up.
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (const GameObject& root = scene.Root(i);
            root.KeptAcrossLoads() && !kept.insert(root.Name()).second)
            return Fail(fmt::format("after loading {}: two {} kept across loads", scene.Name(), root.Name()));
    return true;
}

// Returns false every time, so that Check can report and leave in one statement.
bool Monkey::Fail(const std::string& what)
{
    failure = fmt::format("monkey: event {}: {}\nthe last events:", event, what);
    for (const std::string& line : trail)
        failure += "\n  " + line;
    return false;
}

std::string Monkey::Summary() const
{
    // Frames add up over all launches; 1800 of them at 60 a second make 30 s.
    std::string text = fmt::format(
        "monkey: {} events, {} frames ({:.0f} s of game time), {} launch{}; events:", event, frames,
        static_cast<double>(frames) / options.fixed_fps, launches, launches == 1 ? "" : "es");
    for (size_t k = 0; k < played.size(); ++k)
        text += fmt::format(" {} {}{}", kKindNames[k], played[k], k + 1 < played.size() ? "," : "");
    // Sorted in a copy, as this method is const.
    std::vector<int> scenes = scenes_reached;
    std::sort(scenes.begin(), scenes.end());
    text += "; scenes reached:";
    // An index outside the build list is printed as a number. The test for a negative one comes
    // before the cast, which would turn it into a huge size.
    for (int index : scenes)
        text +=
            " " + (session && index >= 0 && static_cast<size_t>(index) < session->Scenes().BuildList().size()
                       ? session->Scenes().BuildList()[static_cast<size_t>(index)].name
                       : std::to_string(index));
    return text;
}
