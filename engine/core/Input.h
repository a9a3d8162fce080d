#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

// What the player plays with: the screen (a finger or the mouse), the keys, or a gamepad.
enum class InputKind
{
    Touch,
    Keys,
    Pad,
};

// Device input as the game reads it: the accelerometer, the keyboard keys that
// stand in for on-screen controls, the steering wheel's drag, and what the
// player pressed last. The window front end and the script runner write it; it
// is process-wide and reset with every engine run.
class Input
{
public:
    // What the player pressed last (a press, not a move of the mouse), so help
    // can speak of the controls in use.
    static InputKind LastUsed();
    static void Use(InputKind kind);

    static glm::vec3 Acceleration();
    static void SetAcceleration(glm::vec3 value);

    static bool KeyDown(std::string_view key);
    static void SetKey(std::string_view key, bool down);

    // Where the player drags the steering wheel to, -1..+1; none while not held.
    static bool WheelHeld();
    static float WheelTarget();
    static void HoldWheel(float target);
    static void ReleaseWheel();

    static void Reset();
};
