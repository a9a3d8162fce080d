/*
 * Keeps the latest device input in one shared InputState that writers overwrite and the game
 * polls. Nothing is queued, so a read gives whatever was set last.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <set>

namespace {
struct InputState
{
    glm::vec3 acceleration{0, 0, -1}; // lying flat
    // The transparent comparison lets lookups take a string_view without building a string.
    std::set<std::string, std::less<>> keys;
    bool wheel_held = false;
    float wheel_target = 0;
    InputKind last_used = InputKind::Touch;
};

InputState& State()
{
    static InputState state;
    return state;
}
} // namespace

InputKind Input::LastUsed()
{
    return State().last_used;
}

void Input::Use(InputKind kind)
{
    State().last_used = kind;
}

glm::vec3 Input::Acceleration()
{
    return State().acceleration;
}
void Input::SetAcceleration(glm::vec3 value)
{
    State().acceleration = value;
}

bool Input::KeyDown(std::string_view key)
{
    return State().keys.contains(key);
}

void Input::SetKey(std::string_view key, bool down)
{
    // Pressing a held key again or releasing one that is not down changes nothing.
    if (down)
        State().keys.emplace(key);
    else if (auto it = State().keys.find(key); it != State().keys.end())
        State().keys.erase(it);
}

bool Input::WheelHeld()
{
    return State().wheel_held;
}
float Input::WheelTarget()
{
    return State().wheel_target;
}

void Input::HoldWheel(float target)
{
    State().wheel_held = true;
    // A drag to 1.7 is kept as 1.
    State().wheel_target = std::clamp(target, -1.0f, 1.0f);
}

void Input::ReleaseWheel()
{
    State().wheel_held = false;
    State().wheel_target = 0;
}

void Input::Reset()
{
    // Drops held keys and the wheel, and makes Touch the last used again.
    State() = InputState{};
}
