#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

// What the window offers the game's display and controls settings: full screen,
// the sizes it can take, vsync, the drawing's quality, and the key map with its
// editor. The window
// puts itself here while it is open (Use); headless there is none, and the
// settings say so instead of offering anything.
//
// The editor's wait for a key: CaptureKey asks for the next key or pad button
// the player presses, which then binds the action instead of reaching the
// game's controls. The game watches Waiting() and reads how the wait ended
// from LastCapture().
class Display
{
public:
    // One thing the player can bind, as the player reads it.
    struct Binding
    {
        std::string action; // "Accelerate"
        std::string keys;   // the keyboard's keys that do it now, "Up, W"; empty for none
        std::string pad;    // the pad's buttons, "right trigger"; empty for none
        bool operator==(const Binding&) const = default;
    };

    // How much the drawing spends: low has no shadows (and none of what costs
    // as much); high has the finest.
    enum class Quality
    {
        Low,
        Medium,
        High
    };
    static constexpr Quality kQualities[] = {Quality::Low, Quality::Medium, Quality::High};
    static const char* QualityName(Quality quality); // "Medium", as the player reads it

    struct Capture
    {
        enum class Outcome
        {
            None,      // nothing asked yet
            Bound,     // `key` now does `action`
            Cancelled, // Esc, or the panel went
            Refused    // `key` is the window's own (Esc, F11): nothing changed
        };
        Outcome outcome = Outcome::None;
        int action = -1;     // index in Bindings()
        std::string key;     // as the player reads it, "W", "pad A"
        int taken_from = -1; // the action the key was moved from; -1 when it did nothing else
    };

    class Host
    {
    public:
        virtual ~Host() = default;

        virtual bool Fullscreen() const = 0;
        virtual void SetFullscreen(bool on) = 0;
        // The display's modes and the window's own sizes (as it opened, and now), each
        // once, smallest first.
        virtual std::vector<glm::ivec2> Sizes() const = 0;
        // The window's size out of full screen: now when windowed, the one it goes
        // back to in full screen.
        virtual glm::ivec2 WindowSize() const = 0;
        // Applied at once when windowed, on leaving full screen otherwise; kept either way.
        virtual void SetWindowSize(glm::ivec2 size) = 0;
        virtual bool Vsync() const = 0;
        virtual void SetVsync(bool on) = 0;
        virtual Quality CurrentQuality() const = 0;
        virtual void SetQuality(Quality quality) = 0; // drawn so from the next frame, kept

        virtual std::vector<Binding> Bindings() const = 0;
        virtual void CaptureKey(int action) = 0;
        virtual void CancelCapture() = 0;
        virtual bool Waiting() const = 0;
        virtual Capture LastCapture() const = 0;
        virtual void ResetBindings() = 0; // back to the defaults, kept
    };

    // Kept, not owned; null when the window goes.
    static void Use(Host* host);
    static Host* Current();

    // The size `step` places on from `now` along `sizes` (smallest first), held at
    // either end; from a size not among them, the step starts at the nearest one
    // that way. `now` itself when there are none.
    static glm::ivec2 StepSize(const std::vector<glm::ivec2>& sizes, glm::ivec2 now, int step);
};
