#pragma once
#include "app/CommandLine.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

class GameObject;
class KeyControls;
class Session;
struct Rect;

// A seeded monkey: plays the game at random, as a careless player with a few
// fingers and a keyboard would, on the controls that are shown, across every
// scene; quitting is a relaunch on the same stored data. After every event it
// checks what must always hold:
// - no frame throws, and the engine reports no error;
// - the stored settings and progress, and the play state, stay in their ranges;
// - once a scene load is over, every object alive is in the running scene or a
//   prefab (none outlives its scene), and the objects kept across loads are each
//   one of a kind.
// Headless, the same seed plays the same game event for event.
class Monkey
{
public:
    Monkey(const Options& options, uint32_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays `events` events, or up to the first finding; false then.
    bool Run(long events);
    // What was found, after which event, and the last events before it.
    const std::string& Failure() const { return failure; }
    // The figures of the run: events by kind, frames, launches, scenes reached.
    std::string Summary() const;
    // The run of the game now playing (a quit starts another).
    Session& CurrentSession() { return *session; }

    enum class Kind
    {
        Tap,
        Hold,
        Drag,
        Lift,
        Poke,
        KeyDown,
        KeyUp,
        Tilt,
        Wheel,
        LoseFocus,
        CloseAd,
        LoadScene,
        Count
    };

private:
    void Launch();
    // `controls`: what a finger could press now, for the kinds that press one.
    void Play(Kind kind, const std::vector<GameObject*>& controls);
    // The kinds with more to them; each returns what the trail says of it.
    void Drag(const Rect& control);
    std::string Lift();    // a held finger
    std::string KeyDown(); // the key
    glm::vec2 Anywhere();  // a place on the screen
    void Frames(long count);
    bool Check();
    bool Fail(const std::string& what);
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    float UniformReal(float low, float high)
    {
        return std::uniform_real_distribution<float>(low, high)(random);
    }

    Options options;
    std::mt19937 random;
    std::unique_ptr<Session> session;
    std::unique_ptr<KeyControls> keys;
    int errors_listener;
    std::vector<std::string> errors; // engine errors since the last check
    std::vector<int> held_fingers;
    std::vector<std::string> held_keys;
    std::vector<std::string> trail; // the last events, for the failure
    bool checked_load = true;       // the last scene load has been checked
    long event = 0;
    std::string failure;

    // Figures.
    std::array<long, static_cast<size_t>(Kind::Count)> played{};
    long frames = 0;
    int launches = 0;
    std::vector<int> scenes_reached;
};
