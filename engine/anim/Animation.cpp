/*
 * Moves objects by keyed curves. AnimationClip::Read parses a clip and enforces what playing it
 * relies on: a length above 0 and, in each curve, at least one key, in time order. Animation plays
 * one clip through and leaves its last pose standing, while Animator loops the clip its flags
 * choose. Both keep their own time and pose the object through AnimationClip::Apply, which writes
 * absolute local values, so where two clips drive the same property the later call wins.
 */
#include "engine/anim/Animation.h"

#include "engine/core/EngineError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AssetRegistry.h"
#include "engine/io/FieldJson.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

glm::vec3 Sample(const std::vector<AnimationClip::Key>& keys, float t, bool step)
{
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The first key later than t. The two returns above rule out both ends, so there is a key on
    // each side. With x = 0, 10 and 20 at times 0, 1 and 3, t = 2 falls between the last two and
    // gives 15, or 10 when stepping.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const AnimationClip::Key& k) { return time < k.time; });
    const auto& b = *next;
    const auto& a = *(next - 1);
    if (step || b.time <= a.time)
        return a.value;
    return a.value + (b.value - a.value) * ((t - a.time) / (b.time - a.time));
}

} // namespace

void AnimationClip::Apply(GameObject& root, float t) const
{
    for (const Curve& c : curves) {
        GameObject* target = c.path.empty() ? &root : root.FindChild(c.path);
        // A path that finds no child is skipped, and the other curves still apply.
        if (!target || c.keys.empty())
            continue;
        // Active is stepped, holding each key until the next. Rotation is blended angle by angle,
        // so from 350 to 10 degrees it turns back through 180 and not the short way.
        const glm::vec3 v = Sample(c.keys, t, c.property == Property::Active);
        switch (c.property) {
        case Property::Position:
            target->Transform().SetLocalPosition(v);
            break;
        case Property::Rotation:
            target->Transform().SetLocalEulerAngles(v);
            break;
        case Property::Scale:
            target->Transform().SetLocalScale(v);
            break;
        case Property::Active:
            target->SetActive(v.x >= 0.5f);
            break;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Read(const std::string& name, const std::string& text,
                                                   const std::string& shown)
{
    using nlohmann::json;
    const json j = ParseAssetJson(text, shown);
    auto fail = [&](const std::string& what) { return EngineError(shown + ": " + what); };
    if (!j.is_object() || !j.contains("length") || !j["length"].is_number() || !j.contains("curves") ||
        !j["curves"].is_array())
        throw fail("expects {\"length\": seconds, \"curves\": [...]}");
    const float length = j["length"].get<float>();
    // Written this way round so that a NaN is refused too. Animator divides by the length to loop.
    if (!(length > 0))
        throw fail("length: expects a time above 0");
    std::vector<Curve> curves;
    for (size_t i = 0; i < j["curves"].size(); ++i) {
        const json& c = j["curves"][i];
        const std::string where = "curve " + std::to_string(i) + ": ";
        if (!c.is_object() || !c.contains("property") || !c["property"].is_string() || !c.contains("keys") ||
            !c["keys"].is_array())
            throw fail(where + "expects {\"path\", \"property\", \"keys\"}");
        Curve curve;
        curve.path = c.value("path", std::string());
        const std::string property = c["property"].get<std::string>();
        // The numbers in a key: time and one value for active, time and three for the rest.
        const int width = property == "active" ? 2 : 4;
        if (property == "position")
            curve.property = Property::Position;
        else if (property == "rotation")
            curve.property = Property::Rotation;
        else if (property == "scale")
            curve.property = Property::Scale;
        else if (property == "active")
            curve.property = Property::Active;
        else
            throw fail(where + "unknown property \"" + property + "\" (position, rotation, scale or active)");
        float last = -1;
        for (const json& k : c["keys"]) {
            if (!k.is_array() || static_cast<int>(k.size()) != width ||
                !std::all_of(k.begin(), k.end(), [](const json& n) { return n.is_number(); }))
                throw fail(where + (width == 2 ? "a key is [time, 0 or 1]" : "a key is [time, x, y, z]"));
            Key key{k[0].get<float>(),
                    {k[1].get<float>(), width == 4 ? k[2].get<float>() : 0.0f,
                     width == 4 ? k[3].get<float>() : 0.0f}};
            // Equal times are allowed: between the first and last key, two keys at one time make a
            // jump, the later one counting from that moment.
            if (key.time < last)
                throw fail(where + "keys must come in time order");
            last = key.time;
            curve.keys.push_back(key);
        }
        // Sample reads the first and last key without checking that there are any.
        if (curve.keys.empty())
            throw fail(where + "has no keys");
        curves.push_back(std::move(curve));
    }
    std::string play_name;
    if (j.contains("name")) {
        if (!j["name"].is_string() || j["name"].get<std::string>().empty())
            throw fail("name: expects the name the clip is played by");
        play_name = j["name"].get<std::string>();
    }
    return std::make_shared<AnimationClip>(name, length, std::move(curves), std::move(play_name));
}

void Animation::Bind(Binder<Animation>& b)
{
    b.Field("clips", &Animation::clips).Field("default_clip", &Animation::default_clip);
    b.Field("play_automatically", &Animation::play_automatically);
    // Play is overloaded; the cast picks the form without arguments.
    b.Method("Play", static_cast<void (Animation::*)()>(&Animation::Play)).Method("Stop", &Animation::Stop);
}

// Whenever its object comes on: an overlay plays its clip each time it is shown.
void Animation::OnEnable()
{
    if (play_automatically)
        Play();
}

void Animation::Play(std::string_view name)
{
    // The list is searched before the default clip. A name that matches neither does nothing, and
    // a clip already playing carries on.
    for (const auto& clip : clips)
        if (clip && clip->PlayName() == name) {
            PlayClip(clip);
            return;
        }
    if (default_clip && default_clip->PlayName() == name)
        PlayClip(default_clip);
}

void Animation::PlayClip(const std::shared_ptr<AnimationClip>& clip)
{
    if (!clip)
        return;
    playing = clip;
    time = 0;
    // Poses the object at once instead of at the next Update, so its old pose is not left showing.
    // Playing the current clip again restarts it.
    playing->Apply(Owner(), 0);
}

void Animation::Stop()
{
    // The object keeps the pose it had at that moment.
    playing.reset();
}

bool Animation::IsPlaying(std::string_view name) const
{
    return playing && playing->PlayName() == name;
}

std::string_view Animation::Current() const
{
    return playing ? std::string_view(playing->PlayName()) : std::string_view();
}

void Animation::Update()
{
    if (!playing)
        return;
    time += Time::DeltaTime();
    const std::shared_ptr<AnimationClip> clip = playing; // applying may stop or restart it
    // Time is held at the clip's length, so the last pose is met exactly: for a length of 1, a
    // frame that reaches 1.03 applies 1.
    clip->Apply(Owner(), std::min(time, clip->Length()));
    // If applying started another clip, that one must not be cleared; if it restarted this one,
    // time is back at 0 and it plays on.
    if (playing == clip && time >= clip->Length())
        playing.reset(); // ends on its last pose
}

void Animator::Bind(Binder<Animator>& b)
{
    b.Field("flags", &Animator::flags)
        .Field("flag_clips", &Animator::flag_clips)
        .Field("idle", &Animator::idle);
}

void Animator::SetBool(std::string_view flag, bool value)
{
    // A flag is in the list at most once, so one erase is enough to clear it.
    auto it = std::find(set.begin(), set.end(), flag);
    if (value && it == set.end())
        set.emplace_back(flag);
    else if (!value && it != set.end())
        set.erase(it);
}

bool Animator::GetBool(std::string_view flag) const
{
    return std::find(set.begin(), set.end(), flag) != set.end();
}

void Animator::Update()
{
    std::shared_ptr<AnimationClip> wanted = idle;
    // The first flag in list order that is set wins, however many are set. Flags beyond the end of
    // the clip list are ignored.
    for (size_t i = 0; i < flags.size() && i < flag_clips.size(); ++i)
        if (GetBool(flags[i])) {
            wanted = flag_clips[i];
            break;
        }
    // Compares the clips and not the flags, so passing between two flags that share a clip does
    // not restart it.
    if (wanted != current) {
        current = wanted;
        time = 0;
    } else {
        time += Time::DeltaTime();
    }
    // For a clip of length 2, a time of 5.5 shows the pose at 1.5.
    if (current)
        current->Apply(Owner(), std::fmod(time, current->Length())); // loops
}
