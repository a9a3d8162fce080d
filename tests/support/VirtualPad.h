#pragma once
#include <SDL.h>

// SDL's virtual game controller, plugged in for as long as it lives.
struct VirtualPad
{
    int rumbles = 0;
    Uint16 last_rumble = 0;
    SDL_Joystick* joystick = nullptr;

    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16) {
            ++static_cast<VirtualPad*>(self)->rumbles;
            static_cast<VirtualPad*>(self)->last_rumble = low;
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    ~VirtualPad() { Unplug(); }
    void Unplug()
    {
        if (!joystick)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
    }
    void Button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, button, down);
    }
    // Pressed and let go, `run` playing the frames that take in each.
    template <class Run> void Tap(SDL_GameControllerButton button, Run run)
    {
        Button(button, true);
        run();
        Button(button, false);
        run();
    }
    // A stick -1..+1, a trigger 0..1 (which SDL reads off the whole range of a virtual axis).
    void Axis(SDL_GameControllerAxis axis, float value)
    {
        const bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        SDL_JoystickSetVirtualAxis(joystick, axis,
                                   static_cast<Sint16>(trigger ? value * 65535 - 32768 : value * 32767));
    }
};
