#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioSource;
class SceneProblems;
class Text;

// The menu's "Display and controls" panel, opened from the settings: full
// screen, the window's size, vsync, the drawing's quality, and the key map editor (choose an action,
// then press its new key or pad button; reset to the defaults). What it changes
// it hands to the window through Display, which applies and keeps it. Headless
// there is no window: the panel opens and says so, and changes nothing.
class DisplaySettings final : public Component
{
public:
    static void Bind(Binder<DisplaySettings>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const DisplaySettings& self, SceneProblems& problems);

    static constexpr int kBindingSlots = 11; // one button per action of the key map

    void Open();
    void Close();
    void Fullscreen(); // on or off, by turns
    void PreviousSize();
    void NextSize();
    void Vsync();   // on or off, by turns
    void Quality(); // low, medium, high, by turns
    void Rebind(int slot);
    void ResetKeys();

    // The line under the rows: what the last press did, or what the panel waits for.
    const std::string& Note() const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Click();
    void StopWaiting();
    void StepSize(int step);
    void Show(); // the rows as the window has them now
    void Tell(std::string note);
    void Told(); // the key wait ended: what came of it
    std::string ActionName(int action) const;

    // Scene data.
    Handle<GameObject> popup;
    Handle<Text> fullscreen_value;
    Handle<Text> size_value;
    Handle<Text> vsync_value;
    Handle<Text> quality_value;
    std::vector<Handle<GameObject>> bindings; // buttons, each with an "Action" and a "Keys" label
    Handle<Text> note;
    Handle<AudioSource> audio_source;
    std::shared_ptr<AudioClip> button_press_clip;
    Color waiting_color{1, 0.85f, 0.4f, 1}; // the row of the action that waits for its key

    // Play state.
    int waiting_for = -1;           // the action whose key the window waits for, -1 for none
    std::vector<Color> row_colours; // the rows' own, as the scene has them
};
