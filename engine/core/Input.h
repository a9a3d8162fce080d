#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

// Device input as the game reads it: the accelerometer, the keyboard keys that
// stand in for on-screen controls, and the steering wheel's drag. The window
// front end and the script runner write it; it is process-wide and reset with
// every engine run.
class Input
{
public:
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
