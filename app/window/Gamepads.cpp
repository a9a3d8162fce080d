#include "app/window/Gamepads.h"

#include "app/window/KeyControls.h"
#include "app/window/KeyMap.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/io/DataFile.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <utility>
#include <vector>

namespace {

constexpr float kPressed = 0.5f;   // of the way: a trigger or a stick's half presses
constexpr float kReleased = 0.33f; // and lets go below this

// SDL's own database of pads with every platform's lines is about half of this;
// SDL takes a mapping in a time that grows with those it has, so no more.
constexpr std::uintmax_t kMaxMappingBytes = 1 << 20;
constexpr const char* kMappingFile = "SDL_GAMECONTROLLERCONFIG_FILE";

// SDL reads the file SDL_GAMECONTROLLERCONFIG_FILE names as the pads start,
// whatever it is: a FIFO would hold start-up, a folder reaches SDL's parser. It is
// read here instead, bounded, and SDL is told to read no file of its own.
std::string PadDescriptions()
{
    const char* file = SDL_getenv(kMappingFile);
    if (!file || !*file)
        return {};
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
    DataFile::Contents contents = DataFile::Read(file, kMaxMappingBytes);
    if (contents.status != DataFile::Contents::Status::Read) {
        Log::Warning("{} ({}): the pads it describes are not read: {}", file, kMappingFile,
                     contents.status == DataFile::Contents::Status::Missing ? "there is no such file"
                                                                            : contents.why);
        return {};
    }
    return std::move(contents.text);
}

// What a player is told of a pad SDL has no mapping for: its name and GUID, and
// how to describe it, in the line format of SDL's mapping files.
std::string UnknownPadAdvice(const char* name, const std::string& guid)
{
    const char* file = SDL_getenv(kMappingFile);
    return fmt::format(
        "gamepad \"{}\" (GUID {}) is not one SDL knows, and is not used. To use it, add to {} a line "
        "such as \"{},{},a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,leftx:a0,"
        "lefty:a1,lefttrigger:a2,righttrigger:a5,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
        "platform:Linux,\" (after each of the game's inputs, the pad's own button bN, axis aN or hat hN.M)",
        name, guid,
        file && *file ? fmt::format("{} (named by {})", file, kMappingFile)
                      : fmt::format("a file named by the environment variable {}", kMappingFile),
        guid, name);
}

} // namespace

Gamepads::Gamepads()
{
    const std::string descriptions = PadDescriptions();
    // The pads there already arrive as events, as new ones do.
    ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready)
        Log::Warning("no gamepads: {}", SDL_GetError());
    else if (!descriptions.empty() &&
             SDL_GameControllerAddMappingsFromRW(
                 SDL_RWFromConstMem(descriptions.data(), static_cast<int>(descriptions.size())), 1) < 0)
        Log::Warning("{} ({}): its pads cannot be read: {}", SDL_getenv(kMappingFile), kMappingFile,
                     SDL_GetError());
}

Gamepads::~Gamepads()
{
    for (auto& [id, pad] : pads)
        SDL_GameControllerClose(pad.controller);
    if (ready)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Handle(const SDL_Event& e, Engine& engine, KeyControls& keys)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which)) {
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (pads.contains(id)) {
                SDL_GameControllerClose(controller); // opened twice: SDL counts it
            } else {
                pads[id].controller = controller;
                const char* name = SDL_GameControllerName(controller);
                Log::Info("gamepad connected: {}", name ? name : "unnamed");
            }
        }
        return true;
    case SDL_JOYDEVICEADDED:
        // A game controller comes as SDL_CONTROLLERDEVICEADDED too; anything else is
        // a pad SDL cannot map, said once a run for each kind of pad.
        if (!SDL_IsGameController(e.jdevice.which)) {
            char guid[33] = {};
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(e.jdevice.which), guid, sizeof guid);
            const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
            if (unknown.insert(guid).second)
                Log::Warning("{}", UnknownPadAdvice(name ? name : "unnamed", guid));
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
            for (const auto& [name, down] : std::map(it->second.held)) // Hold writes to it
                if (down)
                    Hold(engine, keys, it->second, name, false);
            if (pads.size() == 1)
                keys.Steer(0);
            SDL_GameControllerClose(it->second.controller);
            pads.erase(it);
            Log::Info("gamepad disconnected");
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
            Input::Use(InputKind::Pad);
        if (auto it = pads.find(e.cbutton.which); it != pads.end())
            Hold(engine, keys, it->second, KeyMap::PadButtonName(e.cbutton.button),
                 e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (std::abs(e.caxis.value) > 16000) // pushed well past the stick's slack
            Input::Use(InputKind::Pad);
        if (auto it = pads.find(e.caxis.which); it != pads.end())
            Axis(engine, keys, it->second, e.caxis.axis, std::max(-1.0f, e.caxis.value / 32767.0f));
        return true;
    default:
        return false;
    }
}

void Gamepads::Hold(Engine& engine, KeyControls& keys, Pad& pad, const std::string& name, bool down)
{
    if (pad.held[name] == down)
        return;
    pad.held[name] = down;
    // Two pads holding one input are one key: down with the first, up with the last.
    int& count = holding[name];
    count += down ? 1 : -1;
    if ((down && count == 1) || (!down && count == 0))
        keys.Key(engine, name, down);
}

void Gamepads::Axis(Engine& engine, KeyControls& keys, Pad& pad, int axis, float value)
{
    // A trigger has one input; a stick's axis one each way, the one let go first
    // (thrown from one side to the other, it lets go of that side's button before
    // it presses the other's, as a thumb would).
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    std::vector<std::pair<std::string, float>> inputs;
    if (trigger)
        inputs = {{KeyMap::PadAxisName(axis), value}};
    else
        inputs = {{KeyMap::PadAxisName(axis, -1), -value}, {KeyMap::PadAxisName(axis, 1), value}};
    for (const bool releasing : {true, false})
        for (const auto& [name, pushed] : inputs)
            if (const bool held = pad.held[name];
                held == releasing && (held ? pushed < kReleased : pushed >= kPressed))
                Hold(engine, keys, pad, name, !held);
    if (!trigger && KeyMap::PadAxisName(axis) == keys.Map().steer_axis)
        keys.Steer(value);
}

void Gamepads::Rumble(float strength, float seconds)
{
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
    const auto ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000);
    for (auto& [id, pad] : pads)
        if (SDL_GameControllerHasRumble(pad.controller))
            SDL_GameControllerRumble(pad.controller, level, level, ms);
}
