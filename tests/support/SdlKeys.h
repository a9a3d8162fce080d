#pragma once
#include <SDL.h>

// A key event as SDL gives it on a US layout, or at `place` when one is given.
inline void PushKey(SDL_Keycode key, bool down, Uint16 mod = 0, bool repeat = false,
                    SDL_Scancode place = SDL_SCANCODE_UNKNOWN)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = place != SDL_SCANCODE_UNKNOWN ? place : SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}
