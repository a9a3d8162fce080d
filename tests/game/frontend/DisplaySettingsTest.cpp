/*
 * Plays the display panel and the help text with and without a window behind them. RecordedWindow
 * puts itself in as the Display host, keeps what the panel asks of it as text, and answers from
 * plain fields that a test can change. Menu opens the scene with the settings and works it by taps
 * or by the focus. A test presses a control, lets a frame pass, then compares the recorded calls
 * with the labels and the note, so the order of the calls matters as much as their content.
 */
#include "game/frontend/DisplaySettings.h"

#include "engine/core/Input.h"
#include "game/frontend/ControlsHelp.h"

#include "engine/device/Display.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"
#include "tests/support/LevelSession.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>

// The panel headless, as the game runs it with no window, and with a window
// side that records what the panel asks of it (the window's own handling of it,
// fed real SDL events, is in the window's tests).

namespace {

constexpr const char* kSettings = "/Canvas/Dialogues/SettingsPopup";
constexpr const char* kPanel = "/Canvas/Dialogues/DisplayPopup";
constexpr const char* kWindow = "/Canvas/Dialogues/DisplayPopup/Window";

// What the window side was asked, and what it answers.
struct RecordedWindow final : Display::Host
{
    // Only the changing calls are added, in the order they come; reads such as WindowSize and
    // Bindings leave no trace, so the panel may read as often as it likes.
    std::vector<std::string> calls;
    bool fullscreen = false;
    bool vsync = true;
    Display::Quality quality = Display::Quality::Medium;
    glm::ivec2 size{1280, 720};
    std::vector<glm::ivec2> sizes{{800, 600}, {1280, 720}, {1920, 1080}};
    std::vector<Display::Binding> bindings{{"Accelerate", "Up, W", "right trigger"},
                                           {"Brake", "Down, S", ""}};
    int waiting = -1;
    Display::Capture last;

    // The object is the host for as long as it lives: before its declaration and after its scope
    // the game is headless.
    RecordedWindow() { Display::Use(this); }
    ~RecordedWindow() override { Display::Use(nullptr); }

    bool Fullscreen() const override { return fullscreen; }
    void SetFullscreen(bool on) override
    {
        calls.push_back(fmt::format("fullscreen {}", on));
        fullscreen = on;
    }
    std::vector<glm::ivec2> Sizes() const override { return sizes; }
    glm::ivec2 WindowSize() const override { return size; }
    void SetWindowSize(glm::ivec2 s) override
    {
        calls.push_back(fmt::format("size {}x{}", s.x, s.y));
        size = s;
    }
    bool Vsync() const override { return vsync; }
    void SetVsync(bool on) override
    {
        calls.push_back(fmt::format("vsync {}", on));
        vsync = on;
    }
    Display::Quality CurrentQuality() const override { return quality; }
    void SetQuality(Display::Quality q) override
    {
        calls.push_back(fmt::format("quality {}", Display::QualityName(q)));
        quality = q;
    }
    std::vector<Display::Binding> Bindings() const override { return bindings; }
    void CaptureKey(int action) override
    {
        calls.push_back(fmt::format("capture {}", action));
        waiting = action;
    }
    void CancelCapture() override
    {
        calls.push_back("cancel");
        waiting = -1;
        last = {Display::Capture::Outcome::Cancelled, waiting, "", -1};
    }
    bool Waiting() const override { return waiting >= 0; }
    Display::Capture LastCapture() const override { return last; }
    void ResetBindings() override { calls.push_back("reset"); }

    // The player pressed a key while the editor waited.
    void Press(Display::Capture::Outcome outcome, const std::string& key, int taken_from = -1)
    {
        // The result takes the action from waiting, so it is built before waiting is cleared:
        // after capture 0, a press of "I" gives action 0 and not -1.
        last = {outcome, waiting, key, taken_from};
        waiting = -1;
    }
};

struct Menu : LevelSession
{
    // Consent is stored before the scene starts, so its popup does not cover the controls to be
    // tapped.
    Menu() : LevelSession("Sample", [] { Preferences::SetInt("UserConsent", 1); }) {}

    std::string Label(const std::string& path) { return Get<Text>(path).text; }
    std::string Value(const char* control) { return Label(fmt::format("{}/{}/Value", kWindow, control)); }
    std::string Note() { return Get<DisplaySettings>("/DisplaySettings").Note(); }
    std::string Focused()
    {
        const GameObject* focused = UiFocus::Focused();
        return focused ? focused->Name() : "";
    }
    // A finger's tap on the control, as the player makes it.
    void Tap(const std::string& path)
    {
        // A control that is hidden or covered fails here rather than at some later check. The
        // ASSERT leaves only this helper; the test that called it goes on.
        const glm::vec2 at = UiRect::Of(At(path)).Centre();
        ASSERT_EQ(UiPointer::HitTest(at), &At(path)) << path << " cannot be tapped";
        UiPointer::Down(at);
        UiPointer::Up(at);
        Frame();
    }
    void Control(const char* name) { Tap(fmt::format("{}/{}", kWindow, name)); }
    // The settings open and the panel opened from them, by taps or by the focus.
    void OpenPanel(bool with_focus = false)
    {
        Tap("/Canvas/Setting");
        if (!with_focus) {
            Tap(fmt::format("{}/Window/Display", kSettings));
            return;
        }
        // At most 20 moves, so a control that cannot be reached ends in the failed check below and
        // not in an endless loop.
        for (int i = 0; i < 20 && Focused() != "Display"; ++i)
            UiFocus::Move(UiFocus::Way::Next);
        ASSERT_EQ(Focused(), "Display");
        UiFocus::Press(1);
        UiPointer::Release(1);
        Frame();
    }
};

} // namespace

TEST(DisplaySettings, HeadlessItOpensOverTheSettingsSaysThereIsNoWindowAndChangesNothing)
{
    Menu f;
    ASSERT_EQ(Display::Current(), nullptr);
    // Opened with the focus, so that the frame is showing and its place can be checked on opening
    // and after Back.
    f.OpenPanel(true);
    ASSERT_TRUE(f.Active(kPanel));
    EXPECT_TRUE(f.Active(kSettings)) << "it goes back to them";
    EXPECT_EQ(f.Focused(), "Back") << "it takes the frame";
    EXPECT_EQ(f.Note(), "No window: there is nothing to change here.");
    for (const char* value :
         {"Fullscreen/Value", "Vsync/Value", "Quality/Value", "SizeValue", "Bind0/Keys", "Bind10/Keys"})
        EXPECT_EQ(f.Label(fmt::format("{}/{}", kWindow, value)), "no window") << value;
    EXPECT_EQ(f.Label(fmt::format("{}/Bind0/Action", kWindow)), "Accelerate");
    // ResetKeys is tapped last, so the note read next is the one about the keys and no longer the
    // general one from the opening.
    for (const char* control :
         {"Fullscreen", "Vsync", "Quality", "SmallerSize", "LargerSize", "Bind3", "ResetKeys"})
        f.Control(control);
    EXPECT_EQ(f.Note(), "No window: the keys cannot be changed here.");
    EXPECT_TRUE(f.Active(kPanel));
    f.Control("Back");
    EXPECT_FALSE(f.Active(kPanel));
    EXPECT_TRUE(f.Active(kSettings));
    EXPECT_EQ(f.Focused(), "Display") << "the frame goes back where it was";
}

TEST(DisplaySettings, EachControlHandsItsChangeToTheWindowAndShowsWhatItHolds)
{
    Menu f;
    RecordedWindow window;
    f.OpenPanel();
    EXPECT_EQ(f.Value("Fullscreen"), "Off");
    EXPECT_EQ(f.Value("Vsync"), "On");
    EXPECT_EQ(f.Value("Quality"), "Medium");
    EXPECT_EQ(f.Label(fmt::format("{}/SizeValue", kWindow)), "1280 x 720");
    EXPECT_EQ(f.Label(fmt::format("{}/Bind0/Keys", kWindow)), "Up, W; pad: right trigger");
    EXPECT_EQ(f.Label(fmt::format("{}/Bind1/Keys", kWindow)), "Down, S");
    EXPECT_FALSE(f.Active(fmt::format("{}/Bind2", kWindow))) << "a key map of two actions shows two";

    f.Control("Fullscreen");
    f.Control("Vsync");
    // From 1280 x 720 the sizes go up to 1920 x 1080, stay there on the second press though the
    // window is asked again, then go down to 800 x 600. Sizes stop at the end; Quality wraps, from
    // Medium to High to Low.
    f.Control("LargerSize");
    f.Control("LargerSize"); // the largest already
    f.Control("SmallerSize");
    f.Control("SmallerSize");
    f.Control("Quality");
    EXPECT_EQ(f.Value("Quality"), "High");
    f.Control("Quality"); // round to the first
    EXPECT_EQ(f.Value("Quality"), "Low");
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"fullscreen true", "vsync false", "size 1920x1080", "size 1920x1080",
                                        "size 1280x720", "size 800x600", "quality High", "quality Low"}));
    EXPECT_EQ(f.Value("Fullscreen"), "On");
    EXPECT_EQ(f.Value("Vsync"), "Off");
    EXPECT_EQ(f.Label(fmt::format("{}/SizeValue", kWindow)), "800 x 600");
    // Full screen was turned on first, so the new size has to wait. The note outlasts the two
    // Quality taps that followed.
    EXPECT_EQ(f.Note(), "The window takes this size when it leaves full screen.");
    // Changed behind the panel's back, without a tap: the label can only follow if the panel asks
    // the host again on a frame.
    window.fullscreen = false; // F11 while the panel is open
    f.Frame();
    EXPECT_EQ(f.Value("Fullscreen"), "Off") << "it shows what the window holds";

    // The editor: an action's button waits for a key; how it ended is told.
    struct Case
    {
        Display::Capture::Outcome outcome;
        const char* key;
        int taken_from;
        const char* note;
    };
    using Outcome = Display::Capture::Outcome;
    for (const Case& c : {Case{Outcome::Bound, "I", -1, "I now does Accelerate."},
                          Case{Outcome::Bound, "S", 1, "S moved from Brake to Accelerate."},
                          Case{Outcome::Refused, "F11", -1, "F11 is kept for the window; choose another."},
                          Case{Outcome::Cancelled, "", -1, "Nothing changed."}}) {
        SCOPED_TRACE(c.note);
        window.calls.clear();
        f.Control("Bind0");
        EXPECT_EQ(window.calls, (std::vector<std::string>{"capture 0"}));
        EXPECT_EQ(f.Note(), "Press a key or pad button for Accelerate (Esc or B cancels).");
        EXPECT_EQ(f.Label(fmt::format("{}/Bind0/Keys", kWindow)), "press a key...");
        EXPECT_NE(f.Get<Image>(fmt::format("{}/Bind0", kWindow)).color,
                  f.Get<Image>(fmt::format("{}/Bind1", kWindow)).color)
            << "its row stands out";
        // A frame with no key pressed. From the second case on, LastCapture still holds the
        // outcome of the case before, so the panel must not report it while Waiting is true.
        f.Frame();
        EXPECT_EQ(f.Note(), "Press a key or pad button for Accelerate (Esc or B cancels).")
            << "still waiting";
        window.Press(c.outcome, c.key, c.taken_from);
        f.Frame();
        EXPECT_EQ(f.Note(), c.note);
        EXPECT_EQ(f.Label(fmt::format("{}/Bind0/Keys", kWindow)), "Up, W; pad: right trigger");
        EXPECT_EQ(f.Get<Image>(fmt::format("{}/Bind0", kWindow)).color,
                  f.Get<Image>(fmt::format("{}/Bind1", kWindow)).color);
    }
    // The recorder does not move keys itself, so the test empties Brake's row to stand for a host
    // that took its last key. In the S case above Brake still had keys, and the second sentence
    // was missing.
    window.bindings[1] = {"Brake", "", ""};
    f.Control("Bind0");
    window.Press(Outcome::Bound, "Pad B", 1);
    f.Frame();
    EXPECT_EQ(f.Note(), "Pad B moved from Brake to Accelerate. Brake has no key now.");
    EXPECT_EQ(f.Label(fmt::format("{}/Bind1/Keys", kWindow)), "no key");

    // Another action's button while one waits waits for that one; reset and Back end the wait.
    window.calls.clear();
    f.Control("Bind0");
    f.Control("Bind1");
    f.Control("ResetKeys");
    f.Control("Bind1");
    f.Control("Back");
    // A button pressed during a wait cancels it before making its own request, and Back cancels
    // the last one. The second press of Bind1 has nothing to cancel, as ResetKeys had ended the
    // wait.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"capture 0", "cancel", "capture 1", "cancel", "reset",
                                                      "capture 1", "cancel"}));
    EXPECT_FALSE(f.Active(kPanel));

    // Gone some other way while it waits, it waits no longer: a later key binds nothing.
    for (const auto& away : std::vector<std::function<void()>>{
             [&] { f.At(kPanel).SetActive(false); }, [&] { SceneManager::LoadScene("LevelSelection"); }}) {
        // The settings stay open after Back and after the panel is switched off, so the panel can
        // be opened again from them. Loading another scene has to come second, as it takes the
        // settings with it.
        f.Tap(std::string(kSettings) + "/Window/Display");
        f.Control("Bind1");
        ASSERT_TRUE(window.Waiting());
        away();
        f.Frame();
        f.Frame();
        EXPECT_FALSE(window.Waiting());
    }
}

TEST(DisplaySettings, EveryControlIsReachedWithTheArrowsAndTabAndPressedWithTheFocus)
{
    Menu f;
    RecordedWindow window;
    // Keeps the first two bindings and adds nine copies, so all eleven rows show: with the seven
    // other controls, 18 in all.
    window.bindings.resize(11, {"Camera", "C", "Y"});
    f.OpenPanel();
    f.Frame();
    const std::set<std::string> controls = {"Fullscreen", "Vsync", "Quality", "SmallerSize", "LargerSize",
                                            "ResetKeys",  "Back",  "Bind0",   "Bind1",       "Bind2",
                                            "Bind3",      "Bind4", "Bind5",   "Bind6",       "Bind7",
                                            "Bind8",      "Bind9", "Bind10"};
    UiFocus::Move(UiFocus::Way::Next); // shows it, on Back
    ASSERT_EQ(f.Focused(), "Back");
    std::set<std::string> tabbed;
    // Eighteen moves for eighteen names: the sets match only if each move lands on a new control
    // of the panel.
    for (size_t i = 0; i < controls.size(); ++i) {
        UiFocus::Move(UiFocus::Way::Next);
        tabbed.insert(f.Focused());
    }
    EXPECT_EQ(tabbed, controls) << "Tab goes round the panel's controls alone";

    // Every control is reached by the arrows alone, from the frame's first place.
    std::set<std::string> reached;
    std::vector<std::string> path;
    // Searches depth first. Each call expects the focus on at and puts it back there after each of
    // the four ways, so the next way starts from the right place; a control seen before returns at
    // once.
    const auto walk = [&](const auto& self, const std::string& at) -> void {
        if (!reached.insert(at).second)
            return;
        for (const UiFocus::Way way :
             {UiFocus::Way::Up, UiFocus::Way::Down, UiFocus::Way::Left, UiFocus::Way::Right}) {
            UiFocus::Move(way);
            const std::string to = f.Focused();
            // The call leaves the focus on to. The return goes by Tab, since the opposite arrow
            // need not lead back; 40 moves cover two rounds of 18.
            self(self, to);
            // Back to where it was, by the way it came.
            for (int i = 0; i < 40 && f.Focused() != at; ++i)
                UiFocus::Move(UiFocus::Way::Next);
        }
    };
    while (f.Focused() != "Back")
        UiFocus::Move(UiFocus::Way::Next);
    walk(walk, "Back");
    EXPECT_EQ(reached, controls);

    while (f.Focused() != "Fullscreen")
        UiFocus::Move(UiFocus::Way::Next);
    UiFocus::Press(1);
    UiPointer::Release(1);
    f.Frame();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"fullscreen true"})) << "Enter on it presses it";
}

TEST(ControlsHelp, TheHelpNamesTheKeysTheActionsHaveNowAndItsOwnWordsWithNoWindow)
{
    const std::string keys = "{Accelerate|Up or W} drives, {Brake|Down or S} brakes, {Camera|C} turns";
    EXPECT_EQ(ControlsHelp::Filled(keys, false), "Up or W drives, Down or S brakes, C turns") << "no window";
    RecordedWindow window;
    window.bindings = {{"Accelerate", "I, Up, K", "X"}, {"Brake", "", ""}};
    EXPECT_EQ(ControlsHelp::Filled(keys, false), "I or Up or K drives, no key brakes, C turns")
        << "an action the window does not list keeps its words";
    // The second argument chooses pad buttons over keys. Brake has neither and reads "no key" both
    // ways; Camera is not listed and keeps C.
    EXPECT_EQ(ControlsHelp::Filled(keys, true), "X drives, no key brakes, C turns");
    // Text that is not a whole piece with name and bar comes back unchanged, the empty text too.
    for (const char* odd : {"no braces", "{unclosed|a", "{no bar} here", ""})
        EXPECT_EQ(ControlsHelp::Filled(odd, false), odd);

    // The menu's help, as the keys have it now.
    Menu f;
    window.bindings = {{"Accelerate", "I", "right trigger"}};
    f.Tap("/Canvas/Setting");
    Input::Use(InputKind::Keys);
    f.Frame();
    // Label returns a copy, so how_to keeps the old text, and the label is read again after the
    // change to J.
    const std::string& how_to = f.Label("/Canvas/Dialogues/SettingsPopup/Window/HowTo");
    EXPECT_NE(how_to.find("I drives"), std::string::npos) << how_to;
    EXPECT_NE(how_to.find("hold I to print"), std::string::npos) << how_to;
    window.bindings[0].keys = "J";
    f.Frame();
    EXPECT_NE(f.Label("/Canvas/Dialogues/SettingsPopup/Window/HowTo").find("J drives"), std::string::npos)
        << "bound anew while it shows";
}
