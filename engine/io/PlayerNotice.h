#pragma once
#include "engine/core/Component.h"

#include <string>

class Scene;

// What the engine tells the player by itself, with no scene file behind it: a
// scene that cannot be loaded (a screen of its own that names the file, asks for
// a reinstall and leads back to the menu or out of the game), and a store that
// cannot be saved (a note over whatever is on screen until it is dismissed).
// Both are built in code from the UI's own parts, so the front end draws them as
// it draws any canvas, and the keys and the pad reach their buttons.
class PlayerNotice final : public Component
{
public:
    static constexpr const char* kCannotLoadScene = "CannotLoad";
    static constexpr const char* kSaveNote = "SaveNote";
    static constexpr float kSaveNoteSeconds = 12; // of game time, unless dismissed first

    static void Bind(Binder<PlayerNotice>& b);

    // Fills `scene` with the screen for a scene file that cannot be loaded. `home`
    // is the scene Back loads; none: there is no Back, only Quit.
    static void BuildCannotLoad(Scene& scene, const std::string& file, const std::string& home);
    // Puts the note on the store that cannot be saved over the running scene; it
    // stays through scene loads until dismissed or its time is up.
    static void ShowSaveNote(Scene& scene, const std::string& why);

    std::string home; // the scene Back loads

    void Back();
    void Quit();
    void Dismiss();
};
