/*
 * Feeds the engine's state into one running 64-bit hash, in a fixed sequence: clock, scene,
 * exposed statics, then the registered parts. Each byte changes the value the next one is mixed
 * into, so reordering the steps changes the result even for equal state.
 */
#include "engine/io/StateHash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/io/FieldJson.h"

#include <map>

namespace {
std::map<std::string, std::function<void(StateHash::Hasher&)>>& Parts()
{
    static std::map<std::string, std::function<void(StateHash::Hasher&)>> parts;
    return parts;
}
} // namespace

void StateHash::Hasher::Bytes(const void* data, size_t size)
{
    // Unsigned, so a byte of 0x80 or more is not sign-extended: as a signed char, 0x80 would flip
    // the upper 56 bits too.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        value = (value ^ bytes[i]) * 1099511628211ull;
}

void StateHash::AddPart(std::string name, std::function<void(Hasher&)> part)
{
    Parts()[std::move(name)] = std::move(part);
}

uint64_t StateHash::Take(Engine& engine)
{
    Hasher h;
    const FrameClock& clock = engine.Clock();
    h.Add(clock.frame);
    h.Add(clock.game_time);
    h.Add(clock.scale);
    h.Add(engine.Scene().BuildIndex());
    engine.Scene().ForEachObject([&h](GameObject& o) {
        h.Add(o.ActiveSelf());
        const Transform& t = o.Transform();
        h.Add(t.LocalPosition());
        h.Add(t.LocalRotation());
        h.Add(t.LocalScale());
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            h.Add(o.ComponentAt(i).Enabled());
    });
    // Values are hashed as JSON text, so content counts and not memory layout; a name that reads
    // as empty adds nothing.
    for (const std::string& name : StaticState::ExposedNames())
        if (const std::optional<FieldValue> v = StaticState::Read(name))
            h.Add(FieldToJson(*v).dump());
    // Map order makes the result independent of the order of registration.
    for (const auto& [name, part] : Parts())
        part(h);
    return h.Value();
}
