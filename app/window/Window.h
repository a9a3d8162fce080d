#pragma once
#include "app/window/Gamepads.h"
#include "app/window/KeyControls.h"
#include "engine/device/Display.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Engine;
class Renderer;
struct SDL_Window;
union SDL_Event;

// The game's window: SDL2 with an OpenGL 3.3 core context, and sound through
// SDL2_mixer. Mouse presses go through the engine's one pointer dispatch, keys and
// gamepads to Input and to the on-screen controls their key map names (or the
// focus, which it frames); the device's vibration rumbles the pads; closing quits. Losing
// focus or being minimised presses the game's pause control and pauses the sound
// (the game stays paused until the player resumes). F11 and Alt+Enter switch
// full screen; the window's size and that choice are kept for the next run. With no display it opens
// offscreen (SDL's offscreen driver) and says so.
//
// It is the game's Display while it is open: the settings' panel switches full
// screen and vsync, sizes the window and edits the key map through it. While the
// key map editor waits for a key, the next key or pad button pressed binds it and
// reaches nothing else (Esc or the pad's B cancels; the window's own keys are
// refused).
class Window final : public Display::Host
{
public:
    struct Settings
    {
        static constexpr std::string_view kFile = "window.json"; // in the state folder
        explicit Settings(glm::ivec2 size = {1280, 720}, bool fullscreen = false)
            : size(size), fullscreen(fullscreen)
        {
        }
        glm::ivec2 size;
        bool fullscreen;
        bool vsync = true;     // frames wait for the display; kept in `remember`
        bool no_vsync = false; // this run never waits (--no-vsync), whatever is kept
        // Kept in `remember`. Medium by default, the game's finished look (textures,
        // shadows, haze): on a software renderer (llvmpipe) with its raster threads
        // its 99th percentile frame is about 10 to 11 ms, inside 60 frames a second.
        // Low is for a machine of one or two cores: it holds 60 on one raster thread.
        Display::Quality quality = Display::Quality::Medium;
        // Frames a second the game draws at most, 0 for no limit, as kept in `remember`:
        // the steering eases once a frame, so a fixed rate feels the same on any display.
        int max_fps = 60;
        KeyMap keys = KeyMap::Defaults();
        std::filesystem::path screenshots; // where the screenshot key saves; none: the key does nothing
        std::filesystem::path remember;    // where the size and full-screen choice are kept; none: not kept
        std::filesystem::path icon;        // a PNG the desktop shows for the window; none: no icon
        std::filesystem::path keys_folder; // where the key map editor keeps `keys`' changes; none: not kept

        // The size, choices and frame rate kept in `file` last time, or `fallback`'s where
        // there are none (or they are out of range).
        static Settings Remembered(const std::filesystem::path& file, Settings fallback);
        // Writes the size, choices and frame rate to `remember`, durably; false, with
        // a warning, when they cannot be kept.
        bool Keep() const;
    };

    // std::runtime_error when no window can be opened at all.
    explicit Window(const Settings& settings);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the pending events; input reaches the game in the next frame's input phase.
    void Poll(Engine& engine);
    void Draw(Engine& engine);
    // A frame's work of the window's controls without drawing it: for a frame no
    // one will see, offscreen.
    void StepControls(Engine& engine);
    // Draws the current frame again and saves it as a PNG.
    bool SaveScreenshot(Engine& engine, const std::filesystem::path& file);
    bool Offscreen() const { return offscreen; }
    // F11 and Alt+Enter: full screen, or back to the window's size; the choice is kept.
    void ToggleFullscreen();
    glm::ivec2 Size() const; // drawn, in pixels

    // Display: what the settings' panel changes, each kept at once.
    bool Fullscreen() const override { return settings.fullscreen; }
    void SetFullscreen(bool on) override;
    std::vector<glm::ivec2> Sizes() const override;
    glm::ivec2 WindowSize() const override;
    void SetWindowSize(glm::ivec2 size) override;
    bool Vsync() const override;
    void SetVsync(bool on) override;
    Display::Quality CurrentQuality() const override { return settings.quality; }
    void SetQuality(Display::Quality quality) override;
    // Draws the game's first look instead (or the quality's again): to measure against.
    void DrawFirstLook(bool first);
    std::vector<Display::Binding> Bindings() const override;
    void CaptureKey(int action) override;
    void CancelCapture() override;
    bool Waiting() const override { return capturing >= 0; }
    Display::Capture LastCapture() const override { return captured; }
    void ResetBindings() override;
    int DrawCalls() const; // in the last frame drawn

    // The keys this window passes on; a monkey at the keyboard uses them too.
    KeyControls& Keys() { return keys; }
    const Gamepads& Pads() const { return pads; }

private:
    void Remember();
    // While the key map editor waits: true when the event went to it.
    bool Capture(const SDL_Event& e);
    void Captured(Display::Capture::Outcome outcome, const std::string& key);
    void UseKeys(const KeyMap& map);

    Settings settings;
    SDL_Window* window = nullptr;
    KeyControls keys;
    Gamepads pads;
    void* context = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool offscreen = false;
    glm::ivec2 windowed_size; // to go back to from full screen
    glm::ivec2 opened_size;   // out of full screen, as this run opened it
    int capturing = -1;       // the action the editor waits for a key for; -1 for none
    Display::Capture captured;
    std::set<std::string> swallowed; // captured keys and pad inputs, until they are let go
};
