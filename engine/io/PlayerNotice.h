#pragma once
#include "engine/core/Component.h"

#include <string>

class Scene;

// What the engine tells the player by itself, with no scene file behind it: a
// scene that cannot be loaded (a screen of its own that names the file, asks for
// a reinstall and leads back to the menu or out of the game). Built in code from
// the UI's own parts, so the front end draws it as it draws any canvas, and the
// keys and the pad reach its buttons.
class PlayerNotice final : public Component
{
public:
    static constexpr const char* kCannotLoadScene = "CannotLoad";

    static void Bind(Binder<PlayerNotice>& b);

    // Fills `scene` with the screen for a scene file that cannot be loaded. `home`
    // is the scene Back loads; none: there is no Back, only Quit.
    static void BuildCannotLoad(Scene& scene, const std::string& file, const std::string& home);

    std::string home; // the scene Back loads

    void Back();
    void Quit();
};
