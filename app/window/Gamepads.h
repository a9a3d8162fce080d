#pragma once
#include <map>
#include <set>
#include <string>

class Engine;
class KeyControls;
union SDL_Event;
struct _SDL_GameController;

// The gamepads plugged in, through SDL's game controller API and its own
// mapping database: opened as they arrive, closed as they go. Their buttons and
// axes reach the key controls as keys of the names KeyMap gives them; the
// triggers and the stick's halves press past half way and let go below a
// third. A pad that goes lets go of all it held. Rumbles where it can. A pad SDL
// has no mapping for is not used, and the player is told once (a warning) how
// to describe it.
class Gamepads
{
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when the event was a pad's.
    bool Handle(const SDL_Event& e, Engine& engine, KeyControls& keys);
    // Every pad that can shakes, strength 0..1.
    void Rumble(float strength, float seconds);
    int Count() const { return static_cast<int>(pads.size()); }

private:
    struct Pad
    {
        _SDL_GameController* controller = nullptr;
        std::map<std::string, bool> held; // its inputs down now, by name
    };
    void Hold(Engine& engine, KeyControls& keys, Pad& pad, const std::string& name, bool down);
    void Axis(Engine& engine, KeyControls& keys, Pad& pad, int axis, float value);

    bool ready = false;
    std::map<int, Pad> pads;            // by SDL's instance id
    std::map<std::string, int> holding; // how many pads hold each input
    std::set<std::string> unknown;      // the GUIDs of pads SDL could not map, told of already
};
