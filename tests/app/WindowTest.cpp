/*
 * Exercises the game's window end to end: SDL events go in through SDL's own queue, and the
 * results are read back from screenshots, components, the log or the settings file. Small tests
 * build a scene by hand around one button and a click counter, while larger ones run the shipped
 * game through its session and reach objects by their scene path. A press is picked up by polling
 * in one frame and acted on in the next, so input here is usually followed by two frames before
 * anything is checked. The ad service, the time scale, the input state and the environment are
 * shared by the whole process, so tests put back what they change there or start from a known
 * value. Frame pacing is checked apart from any window, with times made up by the test.
 */
#include "app/window/Window.h"
#include "app/Session.h"
#include "app/window/FramePacer.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/io/Preferences.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Minimap.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"
#include "game/ads/UserConsent.h"
#include "game/level/GameManager.h"
#include "game/level/TimeSystem.h"
#include "game/state/DataStorage.h"
#include "game/world/CameraControl.h"
#include "game/world/VehicleControl.h"
#include "tests/support/SdlKeys.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"
#include "tests/support/VirtualPad.h"

#include <SDL.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <stb_image.h>

// These run offscreen, on Mesa's software renderer, with no display or sound card.

namespace {

// An offscreen window never has the keyboard's focus, and SDL holds back a pad's
// events from a window without it unless told otherwise.
const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 1), setenv("SDL_AUDIODRIVER", "dummy", 1),
                         setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1), true);

// Stands in for game logic behind a button: the tests read how often its handler ran, so a count
// of 1 means one complete click and 0 means the press was not, or not yet, a click.
class Counter final : public Component
{
public:
    // The string is the key that WindowFixture gives to FindMethod when it wires the button, so
    // the two have to be changed together.
    static void Bind(Binder<Counter>& b) { b.Method("Count", &Counter::Count); }
    int count = 0;
    void Count() { ++count; }
};

// A screenshot decoded back into memory, four bytes a pixel, rows from the top, which matches the
// window coordinates used for mouse events. If the file cannot be decoded, rgba stays empty and
// DistinctColours gives 0.
struct Pixels
{
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    explicit Pixels(const std::filesystem::path& png)
    {
        int n = 0;
        // The final 4 asks for RGBA whatever the file holds, so the index arithmetic in At can
        // count on four bytes a pixel; n receives the file's own channel count and is not used.
        unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
        if (data) {
            // The pixels are copied so that the decoder's buffer can be freed at once and the
            // vector owns the data.
            rgba.assign(data, data + static_cast<size_t>(w * h * 4));
            stbi_image_free(data);
        }
    }
    // Needs a loaded image and a point inside it, since nothing is checked here. In a 1280 wide
    // shot, (640, 360) is pixel 360 * 1280 + 640 = 461440, so its red is at byte 1845760. Alpha is
    // dropped.
    glm::ivec3 At(int x, int y) const
    {
        const size_t i = static_cast<size_t>((y * w + x) * 4);
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // A lower bound on the number of colours, from a sample of the pixels: enough to tell a drawn
    // picture from a blank one.
    int DistinctColours() const
    {
        std::set<uint32_t> seen;
        // Steps 97 pixels at a time, about 9500 samples of a 1280 x 720 shot. As 97 does not
        // divide the width, the samples shift sideways from row to row instead of falling in the
        // same columns.
        for (size_t i = 0; i < rgba.size(); i += 4 * 97)
            seen.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        return static_cast<int>(seen.size());
    }
};

// A left mouse button event at a point of the window, onto SDL's queue.
void PushMouse(Uint32 type, int x, int y)
{
    // Zeroed first, so the fields not set below have a definite value. SDL copies the event as it
    // is pushed, so a local one will do.
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// A 1280 x 720 window with a canvas and a red button in its middle.
struct WindowFixture
{
    TempDir dir;
    TestScene t;
    // Declared after the scene, so it is made after it and destroyed before it.
    Window window;
    // These references point into the scene held by t and are set up from it, so they have to stay
    // below it in the declaration order.
    Counter& counter = t.Add<Counter>("Logic");
    GameObject& canvas = t.Object("Canvas");
    GameObject& button = canvas.CreateChild("Play");

    explicit WindowFixture(const Window::Settings& settings = Window::Settings({1280, 720}))
        : window(settings)
    {
        canvas.AddComponent<Canvas>();
        UiRect& rect = button.AddComponent<UiRect>();
        // Centred in a 1280 x 720 window this covers x from 490 to 790 and y from 300 to 420; the
        // points the tests probe and click are chosen from those edges.
        rect.size = {300, 120};
        button.AddComponent<Image>().color = {1, 0, 0, 1};
        // The handler is given as a target object and a method looked up by name in its class, so
        // it runs through the reflection that Counter::Bind feeds and not through a direct call.
        button.AddComponent<Button>().on_click.Add(
            {&counter, counter.Class().FindMethod("Count"), {}, false});
    }
    // Polls before stepping, and what is polled is posted to the following step's input phase. A
    // pushed press therefore reaches a button on the second call, while state the window sets
    // during the poll itself, such as the kind of input last used, can be read after one.
    void Frame()
    {
        window.Poll(t.engine);
        t.Step();
        window.Draw(t.engine);
    }
};

} // namespace

TEST(Window, AScreenshotShowsTheUiWhereItIsLaidOut)
{
    WindowFixture f;
    f.Frame();
    const auto file = f.dir.path / "shot.png";
    ASSERT_TRUE(f.window.SaveScreenshot(f.t.engine, file));
    Pixels shot(file);
    ASSERT_EQ(shot.w, 1280);
    ASSERT_EQ(shot.h, 720);
    EXPECT_EQ(shot.At(640, 360), glm::ivec3(255, 0, 0)) << "the button's colour inside its rect";
    // Well clear of the button, whose left edge is at x = 490 and top edge at y = 300.
    const glm::ivec3 outside = shot.At(100, 100);
    EXPECT_NE(outside, glm::ivec3(255, 0, 0));
    EXPECT_GT(outside.z, outside.x) << "the sky around it";
    EXPECT_GE(shot.DistinctColours(), 2) << "not blank";
}

TEST(Window, AFullScreenAdHidesEverythingBehindIt)
{
    WindowFixture f; // a red button in the middle
    AdService::Instance().ShowInterstitial(0);
    f.Frame();
    const auto file = f.dir.path / "ad.png";
    ASSERT_TRUE(f.window.SaveScreenshot(f.t.engine, file));
    // The service is one instance for the whole process, so an ad left open here would still be
    // covering the screen in the next test.
    AdService::Instance().Close();
    Pixels shot(file);
    // One point lies inside the button and the other far outside it. Equal colours mean the cover
    // is opaque, and the low red value below rules out a screen that is red all over.
    EXPECT_EQ(shot.At(640, 360), shot.At(100, 600)) << "the button shows through nowhere";
    EXPECT_LT(shot.At(640, 360).x, 40);
}

TEST(Window, ANestedCanvasOfAHigherOrderIsDrawnOverWhatComesLater)
{
    WindowFixture f; // a red button in the middle
    // The cover is a later sibling and would be painted over the button by hierarchy order alone;
    // the nested canvas's higher order is what brings the button forward.
    f.button.AddComponent<Canvas>().sorting_order = 1;
    GameObject& cover = f.canvas.CreateChild("Cover"); // later in the hierarchy, over it
    cover.AddComponent<UiRect>().size = {600, 300};
    cover.AddComponent<Image>().color = {0, 0, 1, 1};
    f.Frame();
    const auto file = f.dir.path / "order.png";
    ASSERT_TRUE(f.window.SaveScreenshot(f.t.engine, file));
    Pixels shot(file);
    EXPECT_GT(shot.At(640, 360).x, 200) << "the button, in front";
    // The cover is 600 wide, so it spans x from 340 to 940. x = 390 is inside it and 100 pixels
    // left of the button, so only the cover's blue can be there.
    EXPECT_GT(shot.At(640 - 250, 360).z, 200) << "the cover, beside it";
}

TEST(Window, AClickThroughSdlsEventQueueReachesTheButtonsHandler)
{
    WindowFixture f;
    f.Frame();
    // Press and release are queued together and taken by the same poll, yet they still have to
    // make exactly one click.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        PushMouse(type, 640, 360);
    f.Frame(); // polled: posted to the next frame's input phase
    f.Frame();
    EXPECT_EQ(f.counter.count, 1);

    // One event object serves for both halves of the click, because each push copies it; only the
    // type changes between them.
    SDL_Event miss{};
    miss.type = SDL_MOUSEBUTTONDOWN;
    miss.button.button = SDL_BUTTON_LEFT;
    miss.button.x = 20;
    miss.button.y = 20;
    SDL_PushEvent(&miss);
    miss.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&miss);
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.counter.count, 1) << "beside the button: nothing";
}

namespace {
// The shipped game in a window, from a fresh data folder; each frame is drawn
// and then the window's events are taken, as the game's loop does.
struct ShippedGame
{
    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes before the session it draws, and the session before the folder its data are in.
    TempDir data;
    Options options;
    std::unique_ptr<Session> session;
    std::unique_ptr<Window> window;

    explicit ShippedGame(glm::ivec2 size)
    {
        options.assets = ROADCREW_ASSETS_DIR;
        options.folders = AppFolders::One(data.path);
        session = std::make_unique<Session>(options);
        window = std::make_unique<Window>(Window::Settings(size));
        // The callback keeps a pointer to this object, so the object has to stay where it was
        // built. It runs at the end of each session frame: events polled there can act in the
        // following frame at the earliest, which is why the tests run two frames after a key or a
        // click.
        session->SetAfterFrame([this] {
            window->Draw(session->GetEngine());
            window->Poll(session->GetEngine());
        });
    }
};
} // namespace

TEST(Window, EveryShippedSceneRenders)
{
    ShippedGame game({640, 360});
    TempDir& data = game.data;
    Session& session = *game.session;
    Window& window = *game.window;
    // Goes by the build list itself, so a scene added to the game is covered without a change
    // here.
    for (size_t i = 0; i < session.Scenes().BuildList().size(); ++i) {
        SCOPED_TRACE(session.Scenes().BuildList()[i].name);
        SceneManager::LoadScene(static_cast<int>(i));
        session.Frame();
        session.Frame();
        // Confirms that the asked for scene is the one running after the two frames. Without it a
        // load that failed, or a scene that moved on by itself, would have its neighbour's picture
        // checked instead.
        ASSERT_EQ(session.GetEngine().Scene().BuildIndex(), static_cast<int>(i));
        const auto file = data.path / ("scene" + std::to_string(i) + ".png");
        ASSERT_TRUE(window.SaveScreenshot(session.GetEngine(), file));
        // A width above zero shows that the file was written and decodes as an image; what it
        // shows is not judged for each scene.
        EXPECT_GT(Pixels(file).w, 0);
    }
    // The splash screen is drawn for real: sky, road, grass, the truck, the title.
    SceneManager::LoadScene(0);
    session.Frame();
    window.SaveScreenshot(session.GetEngine(), data.path / "splash.png");
    EXPECT_GE(Pixels(data.path / "splash.png").DistinctColours(), 8);
}

namespace {
// An event of `type`: a key's (see PushKey), a window's, or one with nothing more.
void Push(Uint32 type, SDL_Keycode key = 0, Uint8 window_event = 0, Uint16 mod = 0,
          SDL_Scancode place = SDL_SCANCODE_UNKNOWN)
{
    // Key events go through the shared helper, which takes its arguments in another order and gets
    // false for the repeat flag. For other types key, mod and place are ignored, and window_event
    // counts only with SDL_WINDOWEVENT.
    if (type == SDL_KEYDOWN || type == SDL_KEYUP)
        return PushKey(key, type == SDL_KEYDOWN, mod, false, place);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT)
        e.window.event = window_event;
    SDL_PushEvent(&e);
}
} // namespace

TEST(Window, KeysPressTheControlsTheirMapNames)
{
    WindowFixture f;
    f.button.SetName("Pause"); // Esc presses the control named Pause
    f.Frame();
    Push(SDL_KEYDOWN, SDLK_ESCAPE);
    f.Frame();
    f.Frame();
    EXPECT_TRUE(f.button.GetComponent<Button>()->IsPressed()) << "held while the key is down";
    // Going down only holds the button. The handler runs on the release, so the count moves from 0
    // to 1 after the key comes up.
    EXPECT_EQ(f.counter.count, 0);
    Push(SDL_KEYUP, SDLK_ESCAPE);
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.counter.count, 1);
    EXPECT_FALSE(f.button.GetComponent<Button>()->IsPressed());
}

// On AZERTY the key above S types "z": it drives, as W does on a US layout; the
// key that types "w" there is where Z is, and drives nothing.
TEST(Window, TheDrivingKeysGoByTheirPlaceOnTheKeyboardWhateverItsLayout)
{
    // place is the physical key, named by its US position, and key is the character it types;
    // drives says whether the pair should work the accelerator.
    struct Case
    {
        SDL_Scancode place;
        SDL_Keycode key;
        bool drives;
    };
    // The third case has the W position typing a comma, as on a Dvorak layout: the character is no
    // letter at all, and the key still drives.
    for (const Case c : {Case{SDL_SCANCODE_W, SDLK_z, true}, Case{SDL_SCANCODE_Z, SDLK_w, false},
                         Case{SDL_SCANCODE_W, SDLK_COMMA, true}}) {
        SCOPED_TRACE(testing::Message()
                     << SDL_GetScancodeName(c.place) << " typing " << SDL_GetKeyName(c.key));
        // A new fixture for each case, so a button held in one cannot make the next one pass.
        WindowFixture f;
        f.button.SetName("Accelerator");
        f.Frame();
        Push(SDL_KEYDOWN, c.key, 0, 0, c.place);
        f.Frame();
        f.Frame();
        EXPECT_EQ(f.button.GetComponent<Button>()->IsPressed(), c.drives);
        // The name "w" follows the place too: it reads as down for the key that types z, and as up
        // for the key that really types w.
        EXPECT_EQ(Input::KeyDown("w"), c.drives);
        Push(SDL_KEYUP, c.key, 0, 0, c.place);
        f.Frame();
        f.Frame();
        EXPECT_FALSE(f.button.GetComponent<Button>()->IsPressed());
    }
}

TEST(Window, WhatThePlayerPressedLastIsTheKeysThePadOrTheScreen)
{
    WindowFixture f;
    f.Frame();
    // With nothing pressed yet the answer is Touch, so hints start out in their touch form.
    EXPECT_EQ(Input::LastUsed(), InputKind::Touch);
    Push(SDL_KEYDOWN, SDLK_TAB);
    Push(SDL_KEYUP, SDLK_TAB);
    f.Frame();
    EXPECT_EQ(Input::LastUsed(), InputKind::Keys);
    // No pad is plugged in here. The event alone has to be enough to change the kind, so this does
    // not depend on the window's list of pads.
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&pad);
    f.Frame();
    EXPECT_EQ(Input::LastUsed(), InputKind::Pad);
    // A mouse press counts as touching the screen, so it takes over from the pad. One frame is
    // enough, because the kind is read after the poll and waits for no button to react.
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    f.Frame();
    EXPECT_EQ(Input::LastUsed(), InputKind::Touch);
}

TEST(Window, WithNoSteerButtonsOnScreenTheSteerKeysTurnTheWheelAndLeanThePhone)
{
    WindowFixture f; // its scene has no "SteerLeft" or "SteerRight"
    f.Frame();
    Push(SDL_KEYDOWN, SDLK_LEFT);
    f.Frame();
    EXPECT_TRUE(Input::WheelHeld());
    // The wheel's target jumps straight to full left, at -1, on the frame that polls the key. The
    // lean below follows gradually, which is why it is given thirty more frames before it is
    // compared.
    EXPECT_FLOAT_EQ(Input::WheelTarget(), -1);
    for (int i = 0; i < 30; ++i)
        f.Frame();
    EXPECT_LT(Input::Acceleration().x, -0.9f);
    Push(SDL_KEYUP, SDLK_LEFT);
    f.Frame();
    EXPECT_FALSE(Input::WheelHeld());
    for (int i = 0; i < 30; ++i)
        f.Frame();
    // Only the left side is bounded: the lean was below -0.9 and has to have come back to nearly
    // level.
    EXPECT_GT(Input::Acceleration().x, -0.1f) << "it rights itself";
}

TEST(Window, LosingFocusOrBeingMinimisedPressesTheGamesPauseButton)
{
    // Each event gets its own fixture, so a count of 1 shows that this event pressed the button
    // once, and not that both shared a press.
    for (const Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(static_cast<int>(event));
        WindowFixture f;
        f.button.SetName("Pause");
        f.Frame();
        Push(SDL_WINDOWEVENT, 0, event);
        f.Frame();
        f.Frame();
        EXPECT_EQ(f.counter.count, 1) << "the game's own pause button";
    }
}

TEST(Window, F11AndAltEnterSwitchFullScreenAndTheChoiceIsKept)
{
    TempDir dir;
    const auto kept = dir.path / "window.json";
    {
        Window::Settings settings({1024, 600});
        // Names the file the window writes its settings to; the checks below read the same file
        // back.
        settings.remember = kept;
        WindowFixture f(settings);
        Window& window = f.window;
        f.button.SetName("return"); // a control the Enter key would press
        const auto frame = [&] { f.Frame(); };
        // Press and release arrive in one poll. The switch has to happen on the press alone, since
        // a second switch on the release would leave the window as it was.
        Push(SDL_KEYDOWN, SDLK_F11);
        Push(SDL_KEYUP, SDLK_F11);
        frame();
        EXPECT_TRUE(window.Fullscreen());
        // Read while the window is still open, so a choice that was only written on closing would
        // not pass.
        EXPECT_TRUE(Window::Settings::Remembered(kept, Window::Settings()).fullscreen) << "kept at once";
        Push(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT);
        frame();
        EXPECT_FALSE(f.button.GetComponent<Button>()->IsPressed()) << "the window's key, not the game's";
        Push(SDL_KEYUP, SDLK_RETURN, 0, KMOD_LALT);
        frame();
        // Checked after the release as well, so Alt+Enter has switched once and not twice.
        EXPECT_FALSE(window.Fullscreen());
        EXPECT_EQ(f.counter.count, 0);
    }
    // Read after the block has ended and the window is gone. The fallback differs from what is
    // expected in both size and full screen, so a value that came from it and not from the file
    // would show up.
    const Window::Settings next = Window::Settings::Remembered(kept, Window::Settings({1280, 720}, true));
    EXPECT_FALSE(next.fullscreen);
    // The window was full screen for a while in between; the size kept is its windowed one, not
    // the screen's.
    EXPECT_EQ(next.size, glm::ivec2(1024, 600)) << "the size it had, for the next run";

    struct Case
    {
        const char* text;
        glm::ivec2 size;
        bool fullscreen;
    };
    // The fields are judged one by one. Text that is not JSON gives the whole fallback; a size of
    // 9 x 9 is refused while the false beside it is still taken; and a missing full screen entry
    // keeps the fallback's true.
    for (const Case& c : {Case{"not json", {1280, 720}, true},
                          Case{R"({"width": 9, "height": 9, "fullscreen": false})", {1280, 720}, false},
                          Case{R"({"width": 800, "height": 600})", {800, 600}, true}}) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read on the next one.
        std::ofstream(kept) << c.text;
        const Window::Settings read = Window::Settings::Remembered(kept, Window::Settings({1280, 720}, true));
        EXPECT_EQ(read.size, c.size);
        EXPECT_EQ(read.fullscreen, c.fullscreen);
    }
}

TEST(Window, TheFrameRateItKeepsToIsReadFromItsFileAndWrittenBack)
{
    TempDir dir;
    const auto kept = dir.path / "window.json";
    // The folder is new, so there is no file at this path yet.
    EXPECT_EQ(Window::Settings::Remembered(kept, Window::Settings()).max_fps, 60) << "60 with no file";
    struct Case
    {
        const char* text;
        int max_fps;
    };
    // A rate of 0 is a valid choice and is kept as it stands; for the pacer it means no limit. A
    // missing entry, a negative number and a string all fall back to 60.
    for (const Case& c :
         {Case{R"({"width": 800, "height": 600, "fullscreen": false, "max_fps": 144})", 144},
          Case{R"({"width": 800, "height": 600, "fullscreen": false, "max_fps": 0})", 0},
          Case{R"({"width": 800, "height": 600, "fullscreen": false})", 60},
          Case{R"({"width": 800, "height": 600, "fullscreen": false, "max_fps": -5})", 60},
          Case{R"({"width": 800, "height": 600, "fullscreen": false, "max_fps": "fast"})", 60}}) {
        SCOPED_TRACE(c.text);
        std::ofstream(kept) << c.text;
        EXPECT_EQ(Window::Settings::Remembered(kept, Window::Settings()).max_fps, c.max_fps);
    }
    std::ofstream(kept) << R"({"width": 800, "height": 600, "fullscreen": false, "max_fps": 120})";
    {
        // Opens and closes a window on the remembered settings, so whatever it writes to the file
        // on the way has to carry the frame rate along with the size and mode.
        Window::Settings settings = Window::Settings::Remembered(kept, Window::Settings());
        settings.remember = kept;
        WindowFixture f(settings);
        f.Frame();
    }
    EXPECT_EQ(Window::Settings::Remembered(kept, Window::Settings()).max_fps, 120)
        << "kept as the player set it";
}

TEST(Window, ItsFramesAreDueASixtiethOfASecondApartAndALateOneIsNotCaughtUpWith)
{
    using namespace std::chrono_literals;
    // An invented moment: the pacer is handed the time and returns when the frame is due, so
    // nothing here sleeps or reads a clock.
    const FramePacer::Clock::time_point start{100s};
    // A sixtieth is no whole number of ticks, so the expected period is rounded to the nearest
    // one. With nanosecond ticks that is 16666667.
    const auto period = std::chrono::round<FramePacer::Clock::duration>(1.0s / 60);
    FramePacer pacer(60);
    EXPECT_EQ(pacer.Next(start), start) << "the first frame goes at once";
    EXPECT_EQ(pacer.Next(start + 4ms), start + period) << "a quick frame waits out the rest of its sixtieth";
    // Frames are counted from when the last one was due and not from when it woke. It was due at
    // one period and came 1 ms late, and the next is still due at exactly two.
    EXPECT_EQ(pacer.Next(start + period + 1ms), start + 2 * period)
        << "a wake-up a little late takes nothing off the next";
    // A display at 144 Hz hands back every swap after 7 ms: still 60 frames in a second.
    FramePacer fast(60);
    int frames = 0;
    // Due times run from start in steps of one period, so frames 0 to 59 fall inside the second.
    // With nanosecond ticks the next is due at 60 * 16666667 = 1000000020, just past the end. A
    // period rounded down would let a 61st frame in.
    for (auto at = fast.Next(start); at < start + 1s; at = fast.Next(at + 7ms))
        ++frames;
    EXPECT_EQ(frames, 60);
    // A stall: the next frame goes at once, then the count runs on from there.
    const auto late = start + 2 * period + 50ms;
    EXPECT_EQ(pacer.Next(late), late);
    // The schedule restarts from the late frame. Keeping to the old one would release several
    // frames in a burst to make up for the stall.
    EXPECT_EQ(pacer.Next(late + 2ms), late + period);

    FramePacer unlimited(0);
    EXPECT_EQ(unlimited.Next(start), start);
    EXPECT_EQ(unlimited.Next(start + 1ms), start + 1ms) << "no limit: never waits";
}

TEST(Window, LineRenderersDrawAsFlatStripsOnTheGround)
{
    WindowFixture f;
    // The button lies over the middle of the window, just where the strip is probed.
    f.canvas.SetActive(false); // just the world
    GameObject& eye = f.t.Object("Camera");
    eye.AddComponent<Camera>();
    eye.Transform().SetPosition({0, 10, 0});
    eye.Transform().SetEulerAngles({90, 0, 0}); // straight down, +z up the screen
    LineRenderer& line = f.t.Add<LineRenderer>("Skid");
    line.width = 2;
    // Runs along x at ground height through the point below the camera, so it crosses the middle
    // of the picture from side to side.
    line.points = {{-20, 0, 0}, {20, 0, 0}};
    line.material = std::make_shared<Material>("red");
    line.material->color = {1, 0, 0, 1};
    f.Frame();
    const auto file = f.dir.path / "line.png";
    ASSERT_TRUE(f.window.SaveScreenshot(f.t.engine, file));
    Pixels shot(file);
    const glm::ivec3 middle = shot.At(640, 360), above = shot.At(640, 120);
    // The limits are loose because the strip is lit: light changes how bright the red is, but
    // green stays low.
    EXPECT_GT(middle.x, 150);
    EXPECT_LT(middle.y, 60) << "the strip, lit red, across the middle";
    EXPECT_GT(above.z, above.x) << "sky beyond it";
}

TEST(Window, TheMinimapShowsTheTownFromAboveInsideItsCircle)
{
    WindowFixture f;
    f.button.SetActive(false);
    GameObject& circle = f.canvas.CreateChild("MiniMapCircle");
    UiRect& rect = circle.AddComponent<UiRect>();
    // Anchor and pivot are the parent's top right corner, with y running down. With the offset and
    // size below, the map covers x from 1060 to 1260 and y from 20 to 220, so its centre is at
    // (1160, 120).
    rect.anchor_min = rect.anchor_max = rect.pivot = {1, 0};
    rect.size = {200, 200};
    rect.offset = {-20, 20};
    GameObject& truck = f.t.Object("Truck");
    // Placed away from the origin, so the truck lands in the middle of the map only if the map
    // follows its target.
    truck.Transform().SetPosition({50, 0, 50});
    MeshRenderer& body = truck.AddComponent<MeshRenderer>();
    body.mesh = Mesh::Primitive("Box");
    body.materials = {std::make_shared<Material>("red")};
    body.materials[0]->color = {1, 0, 0, 1};
    truck.Transform().SetLocalScale({6, 2, 6});
    Minimap& map = f.t.Add<Minimap>("Map");
    map.target = truck;
    f.Frame();
    const auto file = f.dir.path / "map.png";
    ASSERT_TRUE(f.window.SaveScreenshot(f.t.engine, file));
    Pixels shot(file);
    // The second point is inside the map's square but outside its circle: it is 97 pixels from the
    // centre both ways, about 137 in a straight line, against a radius of 100.
    const glm::ivec3 centre = shot.At(1280 - 20 - 100, 20 + 100), corner = shot.At(1280 - 20 - 3, 20 + 3);
    EXPECT_GT(centre.x, 150);
    EXPECT_LT(centre.z, 80) << "the truck from above, in the middle of the map";
    EXPECT_GT(corner.z, corner.x) << "outside the circle, the sky behind";
    f.Frame();
    circle.SetActive(false);
    f.Frame();
    ASSERT_TRUE(f.window.SaveScreenshot(f.t.engine, file));
    // The very point that showed the red truck before, now expected to be sky blue.
    EXPECT_GT(Pixels(file).At(1280 - 120, 120).z, 150) << "no map while its circle is hidden";
}

TEST(Window, AFirstLaunchIsPlayedWithTheMouseFromTheConsentPopupToLevelSelection)
{
    ShippedGame game({1280, 720});
    Session& session = *game.session;
    SceneManager::LoadScene("Sample");
    session.Frame();
    session.Frame();
    // This reference is used only while the menu is running. After the click that leaves it, the
    // scene is asked for afresh from the engine.
    Scene& menu = session.GetEngine().Scene();
    ASSERT_TRUE(menu.FindPath("/Canvas/ConsentPopup")->ActiveSelf());
    auto click = [&](int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        session.Frame(); // polled after this frame, pressed in the next
        session.Frame();
    };
    // The same point is clicked again once the popup has gone, and works then. That shows it was
    // the popup that stopped this click, not a wrong position.
    click(640, 330); // the play button, under the popup: nothing
    EXPECT_EQ(session.GetEngine().Scene().Name(), "Sample");
    click(790, 510); // "Ok"
    EXPECT_FALSE(menu.FindPath("/Canvas/ConsentPopup")->ActiveSelf());
    click(640, 330);
    EXPECT_EQ(session.GetEngine().Scene().Name(), "LevelSelection");
}

namespace {
// The shipped game in a window, played with SDL's own key and mouse events.
struct PlayedGame : ShippedGame
{
    PlayedGame() : ShippedGame({1280, 720}) {}
    // Whichever scene is running at the moment of the call, menus included. Tests call it anew
    // after a scene change and do not hold on to what it returned.
    Scene& Level() { return session->GetEngine().Scene(); }
    // The path has to exist in the running scene, since the result is used without a check. An
    // object that is itself active but sits under a hidden parent counts as not shown.
    bool Shown(const std::string& path) { return Level().FindPath(path)->ActiveInHierarchy(); }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            session->Frame();
    }
    void Key(SDL_Keycode key, bool down, bool repeat = false, Uint16 mod = 0)
    {
        PushKey(key, down, mod, repeat);
        Run(2); // polled after this frame, pressed in the next
    }
    // Four frames in all, two for the press and two for the release, so a timed check after a tap
    // has to allow for them.
    void Tap(SDL_Keycode key)
    {
        Key(key, true);
        Key(key, false);
    }
    std::string Focused() { return UiFocus::Focused() ? UiFocus::Focused()->Name() : "none"; }
    // Aims at the centre of the control as it is laid out now, so it follows changes of layout.
    // The click goes through the window like a player's, and a control lying on top would take it.
    void Click(const std::string& path)
    {
        const glm::vec2 at = UiRect::Of(*Level().FindPath(path)).Centre();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            PushMouse(type, static_cast<int>(at.x), static_cast<int>(at.y));
        Run(2);
    }
};

// The shipped level in a window.
struct LevelInWindow : PlayedGame
{
    explicit LevelInWindow(int level = 0)
    {
        // Set before the load, so the level finds its number when it starts. It is a static that
        // outlives the test, so each construction sets it, also for level 0.
        DataStorage::current_level = level;
        SceneManager::LoadScene("Level");
        Run(3);
        AdService::Instance().Close(); // the level's interstitial
        Run(1);
    }
    VehicleController& Truck()
    {
        return *Level().FindPath("/Vehicles/RepairTruck")->GetComponent<VehicleController>();
    }
    // Esc opens the pause panel, the button named after the scheme's number is clicked, and Esc
    // closes the panel again, so the game has to be running when this is called. A failed
    // assertion here ends only this helper and not the test that called it.
    void ChooseScheme(int scheme)
    {
        Tap(SDLK_ESCAPE);
        Click("/Canvas/Dialogues/PausePanel/Window/" + std::to_string(scheme));
        Tap(SDLK_ESCAPE);
        ASSERT_FALSE(Shown("/Canvas/Dialogues/PausePanel"));
    }
};
} // namespace

TEST(Window, ThePrintingMachineStartsWithSpaceAndPrintsWhileUpIsHeld)
{
    LevelInWindow game(4);
    const GameObject& machine = *game.Level().FindPath("/Vehicles/RoadPrintingMachine");
    game.Tap(SDLK_SPACE);
    EXPECT_FALSE(game.Shown("/Canvas/ConstructRoadControls/StartControl"));
    game.Run(215); // 3.5 s
    ASSERT_TRUE(game.Shown("/Canvas/ConstructRoadControls/MoveControl"));
    // Taken before the key goes down, because the frames that Key runs already move the machine.
    const glm::vec3 from = machine.Transform().Position();
    game.Key(SDLK_UP, true);
    game.Run(60);
    game.Key(SDLK_UP, false);
    const glm::vec3 stopped = machine.Transform().Position();
    // The press acts in the second of its two frames and the release likewise, so the machine
    // moves for 1 + 60 + 1 = 62 frames. At 60 frames a second and 2 m/s that is about 2.07 m.
    EXPECT_NEAR(glm::length(stopped - from), 2.1f, 0.1f) << "about a second held, at 2 m/s";
    game.Run(30);
    // Compared exactly: thirty frames later it must not have rolled on at all.
    EXPECT_EQ(machine.Transform().Position(), stopped) << "let go, it stands";
}

TEST(Window, UpHeldThroughTheWarmUpPrintsOnceThePrintControlComes)
{
    LevelInWindow game(4);
    const GameObject& machine = *game.Level().FindPath("/Vehicles/RoadPrintingMachine");
    game.Tap(SDLK_SPACE);
    game.Key(SDLK_UP, true); // held before there is anything to hold
    // With the frames of the tap and the key this makes 206, short of the end of the warm-up. The
    // test above finds the control after 219.
    game.Run(200);
    ASSERT_FALSE(game.Shown("/Canvas/ConstructRoadControls/MoveControl"));
    const glm::vec3 from = machine.Transform().Position();
    game.Run(75); // the control comes, the key still held
    ASSERT_TRUE(game.Shown("/Canvas/ConstructRoadControls/MoveControl"));
    // Of the 281 frames run by now, some 62 come after the point where the control is known to be
    // there, worth about 2 m of printing. Half of that is asked for.
    EXPECT_GT(glm::length(machine.Transform().Position() - from), 1.0f) << "printing without a second press";
    game.Key(SDLK_UP, false);
    const glm::vec3 stopped = machine.Transform().Position();
    game.Run(30);
    EXPECT_EQ(machine.Transform().Position(), stopped) << "let go, it stands";
}

TEST(Window, TheLevelIsDrivenWithTheKeys)
{
    LevelInWindow game;
    game.Key(SDLK_UP, true);
    game.Run(180);
    EXPECT_GT(game.Truck().throttle, 0.9f);
    EXPECT_GT(game.Truck().Speed(), 15) << "Up drives forward";
    game.Key(SDLK_UP, true, true); // a key repeat changes nothing
    game.Key(SDLK_UP, false);
    // Two downs, the second a repeat, are undone by one up. If repeats counted as presses of their
    // own, the throttle would still be held.
    EXPECT_EQ(game.Truck().throttle, 0) << "the repeat left nothing held";
    game.Key(SDLK_DOWN, true);
    EXPECT_EQ(game.Truck().brake, 1);
    game.Run(180);
    EXPECT_LT(std::abs(game.Truck().Speed()), 1) << "Down brakes to a stop";
    game.Key(SDLK_DOWN, false);
    EXPECT_EQ(game.Truck().brake, 0);
    game.Tap(SDLK_r); // the gear lever to reverse
    game.Key(SDLK_UP, true);
    game.Run(120);
    EXPECT_LT(game.Truck().Speed(), -5) << "R, then Up, backs up";
    game.Key(SDLK_UP, false);
    // The same key moves the lever back, which the slider shows as 1 for forward. The steering
    // checks that follow start from there.
    game.Tap(SDLK_r);
    EXPECT_EQ(game.Level().FindPath("/Canvas/VehicleControls/Drive/Gear")->GetComponent<Slider>()->Value(),
              1);

    // Each steering scheme, from the pause panel's scheme buttons.
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE("scheme " + std::to_string(scheme));
        game.ChooseScheme(scheme);
        game.Key(SDLK_RIGHT, true);
        game.Run(90);
        EXPECT_GT(game.Truck().steer, 0.5f);
        game.Key(SDLK_RIGHT, false);
        game.Key(SDLK_a, true);
        game.Run(90);
        EXPECT_LT(game.Truck().steer, -0.5f);
        game.Key(SDLK_a, false);
        game.Run(90);
        // It was below -0.5 a moment ago, so passing -0.2 shows it coming back; it need not have
        // reached the centre.
        EXPECT_GT(game.Truck().steer, -0.2f) << "let go, it straightens";
    }

    EXPECT_EQ(game.Level().FindPath("/EventHandling")->GetComponent<CameraControl>()->View(), 0);
    game.Tap(SDLK_c);
    EXPECT_EQ(game.Level().FindPath("/EventHandling")->GetComponent<CameraControl>()->View(), 1)
        << "C: the next view";

    game.Tap(SDLK_ESCAPE);
    EXPECT_TRUE(game.Shown("/Canvas/Dialogues/PausePanel"));
    EXPECT_EQ(Time::TimeScale(), 0);
    game.Tap(SDLK_ESCAPE);
    EXPECT_FALSE(game.Shown("/Canvas/Dialogues/PausePanel")) << "a second Esc resumes";
    EXPECT_EQ(Time::TimeScale(), 1);
    game.Level().FindPath("/Canvas/Dialogues/DamageReport")->SetActive(true); // a dialogue of the task
    // The first Esc opens the pause panel over the dialogue and the second closes it. A time scale
    // still at 0 afterwards would mean the dialogue had kept the game frozen.
    game.Tap(SDLK_ESCAPE);
    game.Tap(SDLK_ESCAPE);
    EXPECT_EQ(Time::TimeScale(), 1) << "the pause panel opens over it, and Esc resumes there too";
    game.Level().FindPath("/Canvas/Dialogues/DamageReport")->SetActive(false);

    // Ends the level directly, without playing it through, to reach the state in which pausing is
    // no longer offered.
    game.Level().FindPath("/EventHandling")->GetComponent<GameManager>()->GameEnd(4);
    game.Run(2);
    ASSERT_TRUE(game.Shown("/Canvas/Dialogues/LevelComplete"));
    game.Tap(SDLK_ESCAPE);
    EXPECT_FALSE(game.Shown("/Canvas/Dialogues/PausePanel")) << "the level has ended: Esc does nothing";
    EXPECT_EQ(Time::TimeScale(), 1);
}

// Tab shows the focus, the arrows move it, Enter presses it; a frame shows where it is.
TEST(Window, EveryScreenFromTheConsentPopupToTheLevelIsPlayedWithTheKeysAlone)
{
    PlayedGame game;
    SceneManager::LoadScene("Sample");
    game.Run(2);
    ASSERT_TRUE(game.Shown("/Canvas/ConsentPopup"));
    game.Tap(SDLK_TAB);
    EXPECT_TRUE(UiFocus::Shown());
    EXPECT_EQ(game.Focused(), "Ok") << "the popup's own choice";
    game.Tap(SDLK_LEFT);
    EXPECT_EQ(game.Focused(), "PrivacyPolicy");
    game.Tap(SDLK_RIGHT);
    EXPECT_EQ(game.Focused(), "Ok");
    game.Tap(SDLK_RETURN);
    EXPECT_FALSE(game.Shown("/Canvas/ConsentPopup"));
    ASSERT_EQ(game.Focused(), "Play") << "the menu's first control, which the popup took it from";

    const TempDir shots;
    ASSERT_TRUE(game.window->SaveScreenshot(game.session->GetEngine(), shots.path / "menu.png"));
    const Rect play = UiRect::Of(*game.Level().FindPath("/Canvas/Play"));
    const float scale = UiRect::ScaleOf(*game.Level().FindPath("/Canvas/Play"));
    // The frame is drawn outside the control, so the probe sits three layout units left of the
    // button's edge, at half its height. Those units are scaled to window pixels, so the point
    // stays right at other sizes.
    const glm::ivec3 frame =
        Pixels(shots.path / "menu.png")
            .At(static_cast<int>(play.min.x - 3 * scale), static_cast<int>(play.Centre().y));
    EXPECT_GT(frame.x, 200);
    EXPECT_GT(frame.y, 170);
    EXPECT_LT(frame.z, 120) << "a yellow frame left of the Play button";

    game.Tap(SDLK_RETURN);
    ASSERT_EQ(game.Level().Name(), "LevelSelection");
    EXPECT_FALSE(UiFocus::Shown());
    EXPECT_EQ(game.Focused(), "Select") << "a new screen starts at its safe control, hidden";
    // Ok keeps to the top right corner, under no card.
    for (const auto& [key, to] :
         {std::pair(SDLK_RIGHT, "Select"), std::pair(SDLK_RIGHT, "PageNext"), std::pair(SDLK_RIGHT, "Ok")}) {
        // The first press only brings the hidden focus into view, so it stays on Select; the
        // second and third move it, to PageNext and then to Ok.
        game.Tap(key);
        EXPECT_EQ(game.Focused(), to);
    }
    game.Tap(SDLK_RETURN);
    // Waits for the scene for at most 600 frames, so a load that never ends fails at the assertion
    // below instead of hanging the run.
    for (int i = 0; i < 600 && game.Level().Name() != "Objective"; ++i)
        game.Run(1);
    ASSERT_EQ(game.Level().Name(), "Objective");
    EXPECT_EQ(game.Focused(), "Ok");
    game.Tap(SDLK_RETURN);
    EXPECT_EQ(game.Level().Name(), "Objective") << "the first key shows the focus";
    game.Tap(SDLK_RETURN);
    for (int i = 0; i < 600 && game.Level().Name() != "Level"; ++i)
        game.Run(1);
    ASSERT_EQ(game.Level().Name(), "Level");
    game.Run(10);

    // In the level the arrows drive; Tab reaches the controls, and a focused slider is slid.
    game.Key(SDLK_UP, true);
    // Until Tab is pressed the arrows belong to the truck: Up speeds it up and leaves the focus
    // hidden, as the check after it confirms.
    game.Run(60);
    EXPECT_GT(game.Level().FindPath("/Vehicles/RepairTruck")->GetComponent<VehicleController>()->Speed(), 5);
    game.Key(SDLK_UP, false);
    EXPECT_FALSE(UiFocus::Shown());
    game.Tap(SDLK_TAB);
    EXPECT_EQ(game.Focused(), "Pause");
    game.Tap(SDLK_RETURN);
    ASSERT_TRUE(game.Shown("/Canvas/Dialogues/PausePanel"));
    EXPECT_EQ(game.Focused(), "Resume") << "the pause panel's own choice";
    for (const SDL_Keycode key : {SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN})
        game.Tap(key);
    ASSERT_EQ(game.Focused(), "MusicSlider");
    const Slider& music =
        *game.Level().FindPath("/Canvas/Dialogues/PausePanel/Window/MusicSlider")->GetComponent<Slider>();
    const float before = music.Value();
    // On a focused slider Left and Right change the value instead of moving the focus.
    game.Tap(SDLK_LEFT);
    EXPECT_NEAR(music.Value(), before - 0.05f, 1e-4f) << "a twentieth a press";
    game.Key(SDLK_LEFT, true);
    game.Run(20);
    // Only one step in 22 frames, so a press held a little long does not run away. The total is
    // 0.1 because the tap before it had already taken 0.05.
    EXPECT_NEAR(music.Value(), before - 0.1f, 1e-4f) << "held, a step at once";
    // Ten steps of 0.05 take off half the slider's range in a second. The game's time scale is 0
    // while this panel is open, so the repeat cannot run on scaled time.
    game.Run(90);
    game.Key(SDLK_LEFT, false);
    // Compared exactly: the slider stops at the end of its range and does not pass it.
    EXPECT_EQ(music.Value(), 0) << "and ten a second after a moment";
    game.Tap(SDLK_ESCAPE);
    EXPECT_FALSE(game.Shown("/Canvas/Dialogues/PausePanel"));
    EXPECT_EQ(game.Focused(), "Pause") << "back where it was before the panel opened";
}

// The first site's repair with the keys alone: no key lands on a tool the player did not move to.
TEST(Window, InARepairPausingLeavesTheFrameWhereItWasAndNoToolIsFocusedUnasked)
{
    LevelInWindow game;
    // Set down in the lane short of the zone, facing the way the truck parks, and crept in.
    game.Truck().Owner().Transform().SetPosition({-44, 0.8f, 2.5f});
    game.Truck().Owner().Transform().SetRotation(Transform::FromEuler({0, 270, 0}));
    game.Run(60);
    game.Key(SDLK_UP, true);
    game.Run(90);
    game.Key(SDLK_UP, false);
    // Up has been let go and the truck rolls on into the zone by itself; 900 frames is the limit
    // for that.
    for (int i = 0; i < 900 && !game.Shown("/Canvas/TaskControls"); ++i)
        game.Run(1);
    ASSERT_TRUE(game.Shown("/Canvas/TaskControls"));
    EXPECT_EQ(game.Focused(), "none") << "the tool box holds the focus back";
    game.Tap(SDLK_TAB);
    EXPECT_EQ(game.Focused(), "AnalyzeButton") << "its first control: the tools are shut in";
    game.Tap(SDLK_DOWN);
    ASSERT_EQ(game.Focused(), "Select");
    game.Tap(SDLK_RETURN);
    game.Run(30); // the box pops open

    const CameraControl& camera = *game.Level().FindPath("/EventHandling")->GetComponent<CameraControl>();
    // Tabs until the control turns up, ten times at most, so the test does not depend on how many
    // controls lie in between.
    for (int i = 0; i < 10 && game.Focused() != "Camera"; ++i)
        game.Tap(SDLK_TAB);
    ASSERT_EQ(game.Focused(), "Camera");
    game.Tap(SDLK_ESCAPE);
    ASSERT_TRUE(game.Shown("/Canvas/Dialogues/PausePanel"));
    EXPECT_EQ(game.Focused(), "Resume");
    game.Tap(SDLK_ESCAPE);
    ASSERT_FALSE(game.Shown("/Canvas/Dialogues/PausePanel"));
    EXPECT_EQ(game.Focused(), "Camera") << "where it was before the pause";
    const int view = camera.View();
    game.Tap(SDLK_RETURN);
    // Any change will do: the button moves on to another view, and which one it is does not matter
    // here.
    EXPECT_NE(camera.View(), view) << "Enter pressed the camera button";
    EXPECT_TRUE(game.Shown("/Canvas/TaskControls")) << "and no tool";

    // Scan, the first step; the damage report follows it.
    for (int i = 0; i < 10 && game.Focused() != "Step0"; ++i)
        game.Tap(SDLK_TAB);
    ASSERT_EQ(game.Focused(), "Step0");
    game.Tap(SDLK_RETURN);
    for (int i = 0; i < 600 && !game.Shown("/Canvas/Dialogues/DamageReport"); ++i)
        game.Run(1);
    ASSERT_TRUE(game.Shown("/Canvas/Dialogues/DamageReport"));
    EXPECT_EQ(game.Focused(), "ReportCheck") << "the report's Ok, not the pause button behind it";
    EXPECT_TRUE(UiFocus::Shown());
    game.Tap(SDLK_RETURN);
    EXPECT_FALSE(game.Shown("/Canvas/Dialogues/DamageReport"));
    ASSERT_TRUE(game.Shown("/Canvas/TaskControls"));
    EXPECT_EQ(game.Focused(), "none") << "no tool until the player moves";
    // Enter is sent twice because elsewhere the first key may only show the focus and the second
    // press it. Neither may reach a tool while nothing is focused.
    game.Tap(SDLK_RETURN);
    game.Tap(SDLK_RETURN);
    EXPECT_TRUE(game.Shown("/Canvas/TaskControls")) << "Enter pressed no tool";
    EXPECT_FALSE(game.Shown("/Canvas/Dialogues/LevelFailed"));
    game.Tap(SDLK_TAB);
    EXPECT_EQ(game.Focused(), "AnalyzeButton") << "a move shows it, on the panel's first control";
}

TEST(Window, TheTimeOutOfferOpensWithTheFrameOnWatch)
{
    LevelInWindow game;
    game.Tap(SDLK_TAB); // the frame shown, as the clock runs out
    ASSERT_EQ(game.Focused(), "Pause");
    // At 60 frames a second 0.05 s is three frames, so the ten below are enough for the clock to
    // run out and the offer to open.
    game.Level().FindPath("/EventHandling")->GetComponent<TimeSystem>()->ResetTime(0.05f);
    game.Run(10);
    ASSERT_TRUE(game.Shown("/Canvas/Dialogues/RewardedPanel"));
    EXPECT_EQ(game.Focused(), "Watch");
    EXPECT_TRUE(UiFocus::Shown());
    game.Tap(SDLK_RETURN);
    game.Run(10);
    EXPECT_FALSE(game.Shown("/Canvas/Dialogues/LevelFailed")) << "a key pressed as the time ran out watches";
}

TEST(Window, TheMenuStartsOnPlayAndLevelSelectionsLastPageKeepsTheFrameOnTheArrows)
{
    PlayedGame game;
    // Stored before the scene loads, so the menu already finds the consent when it decides whether
    // to open the popup.
    Preferences::SetInt(UserConsent::kKey, 1); // agreed before: no popup
    SceneManager::LoadScene("Sample");
    game.Run(2);
    ASSERT_FALSE(game.Shown("/Canvas/ConsentPopup"));
    EXPECT_EQ(game.Focused(), "Play");
    EXPECT_FALSE(UiFocus::Shown());
    // The focus is on Play but hidden, so the first Enter shows it and the second presses it.
    game.Tap(SDLK_RETURN);
    game.Tap(SDLK_RETURN);
    ASSERT_EQ(game.Level().Name(), "LevelSelection");
    EXPECT_EQ(game.Focused(), "Select") << "the selected level's Play, not Home";

    for (int i = 0; i < 2; ++i) // the first shows the frame
        game.Tap(SDLK_RIGHT);
    ASSERT_EQ(game.Focused(), "PageNext");
    const Pager& pager = *game.Level().FindPath("/Canvas/Levels")->GetComponent<Pager>();
    // The focus stays on the arrow from page to page, so four presses go from page 0 to page 4
    // with no move in between.
    for (int page = 1; page <= 4; ++page)
        game.Tap(SDLK_RETURN);
    ASSERT_EQ(pager.Page(), 4) << "the last page";
    EXPECT_FALSE(game.Shown("/Canvas/PageNext"));
    // The next arrow hides itself on the last page while it has the focus. The focus has to go to
    // the other arrow, because on Play the next Enter would start a level.
    EXPECT_EQ(game.Focused(), "PagePrevious") << "the arrow that is left, not Play";
    game.Tap(SDLK_RETURN);
    EXPECT_EQ(game.Level().Name(), "LevelSelection");
    EXPECT_EQ(pager.Page(), 3) << "Enter pages back";
}

namespace {
// A joystick SDL has no mapping for: a virtual one that is no game controller.
struct UnknownPad
{
    SDL_Joystick* joystick = nullptr;
    // The product number sets one kind of pad apart from another, as it goes into the GUID. Two of
    // these with the same name and number count as the same pad plugged in twice.
    explicit UnknownPad(const char* name, Uint16 product)
    {
        SDL_VirtualJoystickDesc desc{};
        // SDL checks the version of the description, so this has to be set for the device to be
        // accepted.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 6;
        desc.nbuttons = 8;
        desc.nhats = 1;
        desc.vendor_id = 0x1234;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // Stays null if SDL would not attach the device, so tests check it before they go on.
        joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    ~UnknownPad()
    {
        // The id is read before closing, as the handle is no use afterwards. Detaching wants a
        // device index, and indices shift as devices come and go, so the device is looked up again
        // by its id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
    }
    std::string Guid() const
    {
        // A GUID is written as 32 hex digits, and one more byte ends the string.
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
        return guid;
    }
};

// Keeps the order of the log, so an earlier message has a lower index; the test below relies on
// that to tell the first run's message from the second's.
std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}
} // namespace

// SDL leaves a pad it cannot map unused without a word; the player is told once
// a run for each kind of pad, with its GUID and a line that describes it, and
// that line, put in the file SDL_GAMECONTROLLERCONFIG_FILE names, makes it a pad.
TEST(Window, APadSdlCannotMapIsToldOfOnceAndTheLineItGivesMakesItAPad)
{
    // Outlives both windows, so the counts further down cover the two runs together.
    LogCapture log;
    std::string line;
    {
        WindowFixture f;
        {
            // The control case: a pad SDL can map is counted and brings no message. It is
            // unplugged at the end of this block, before the unknown ones arrive.
            VirtualPad known;
            f.Frame();
            f.Frame();
            EXPECT_EQ(f.window.Pads().Count(), 1);
        }
        std::string guid;
        for (int plugged = 0; plugged < 2; ++plugged) {
            // Destroyed at the end of each pass, so the same kind of pad is really unplugged and
            // plugged in again.
            UnknownPad odd("Roadcrew Odd Stick", 0x0001);
            ASSERT_NE(odd.joystick, nullptr) << SDL_GetError();
            guid = odd.Guid();
            f.Frame();
            f.Frame();
            EXPECT_EQ(f.window.Pads().Count(), 0) << "not used";
        }
        const std::vector<std::string> told = Containing(log.Errors(), "Roadcrew Odd Stick");
        ASSERT_EQ(told.size(), 1u) << "once, however often it is plugged in";
        EXPECT_THAT(told[0], testing::HasSubstr("(GUID " + guid + ")"));
        EXPECT_THAT(told[0], testing::HasSubstr("SDL_GAMECONTROLLERCONFIG_FILE"));
        EXPECT_EQ(Containing(log.Errors(), "is not one SDL knows").size(), 1u)
            << "a known pad is not told of";
        {
            UnknownPad other("Roadcrew Other Stick", 0x0002);
            f.Frame();
            f.Frame();
        }
        EXPECT_EQ(Containing(log.Errors(), "Roadcrew Other Stick").size(), 1u) << "another kind of pad";
        // The text searched for is 16 characters long, its opening quote included, so from points
        // at the first character of the mapping. It runs to the next quote, which works as long as
        // the pad's name has none.
        const size_t from = told[0].find("a line such as \"") + 16;
        line = told[0].substr(from, told[0].find('"', from) - from);
        EXPECT_THAT(line, testing::StartsWith(guid + ",Roadcrew Odd Stick,a:b0,"));
    }
    TempDir dir;
    dir.Write("pads.txt", line + "\n");
    // Set between the two windows, so the second one starts with the file in place while the first
    // ran without it.
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", (dir.path / "pads.txt").c_str(), 1);
    {
        WindowFixture f;
        UnknownPad odd("Roadcrew Odd Stick", 0x0001);
        f.Frame();
        f.Frame();
        EXPECT_EQ(f.window.Pads().Count(), 1) << "described, it is a pad";
        UnknownPad other("Roadcrew Other Stick", 0x0002);
        f.Frame();
        f.Frame();
    }
    const std::vector<std::string> other = Containing(log.Errors(), "Roadcrew Other Stick");
    ASSERT_EQ(other.size(), 2u) << "told again in another run";
    // With the variable set, the advice names the very file to add to, where the first message had
    // only the variable to offer.
    EXPECT_THAT(other[1], testing::HasSubstr("add to " + (dir.path / "pads.txt").string() +
                                             " (named by SDL_GAMECONTROLLERCONFIG_FILE) a line"));
    // The environment belongs to the whole process, and later tests would otherwise start with
    // this file's mapping.
    unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
    // Still only the message from the first run: in the second the pad was mapped and there was
    // nothing to tell.
    EXPECT_EQ(Containing(log.Errors(), "Roadcrew Odd Stick").size(), 1u);
}

TEST(Window, AGamepadDrivesSteersInEachSchemePausesAndWorksThePausePanel)
{
    LevelInWindow game;
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    game.Run(2);
    ASSERT_EQ(game.window->Pads().Count(), 1) << "it arrives as an event";
    // Hands the pad two frames to run as it taps, so the game gets to see the button go down and
    // come up.
    const auto press = [&](SDL_GameControllerButton button) { pad.Tap(button, [&] { game.Run(2); }); };

    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    game.Run(120);
    EXPECT_GT(game.Truck().Speed(), 10) << "the right trigger accelerates";
    // The trigger works as a button with two thresholds and not as an analogue pedal. At 0.4 it is
    // still held from before, so the throttle stays full and does not drop to 0.4.
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
    game.Run(2);
    EXPECT_GT(game.Truck().throttle, 0.9f) << "let go only below a third";
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    game.Run(2);
    EXPECT_EQ(game.Truck().throttle, 0);
    EXPECT_EQ(game.Truck().brake, 1) << "the left trigger brakes";
    game.Run(180);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    game.Run(2);
    EXPECT_EQ(game.Truck().brake, 0);
    press(SDL_CONTROLLER_BUTTON_X);
    const Slider& gear = *game.Level().FindPath("/Canvas/VehicleControls/Drive/Gear")->GetComponent<Slider>();
    EXPECT_EQ(gear.Value(), -1) << "X: reverse";
    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(gear.Value(), 1);

    // Start pauses; on the pause panel the d-pad and A choose each steering scheme; Start resumes.
    const VehicleControl& control = *game.Level().FindPath("/EventHandling")->GetComponent<VehicleControl>();
    for (const int scheme : {1, 2, 0}) {
        SCOPED_TRACE("scheme " + std::to_string(scheme));
        press(SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(game.Shown("/Canvas/Dialogues/PausePanel"));
        EXPECT_EQ(Time::TimeScale(), 0);
        // The right shoulder button steps the focus through the panel until it is on the button
        // named after the scheme, with at most eight steps.
        for (int i = 0; i < 8 && game.Focused() != std::to_string(scheme); ++i)
            press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        ASSERT_EQ(game.Focused(), std::to_string(scheme));
        press(SDL_CONTROLLER_BUTTON_A);
        press(SDL_CONTROLLER_BUTTON_START);
        ASSERT_FALSE(game.Shown("/Canvas/Dialogues/PausePanel"));
        EXPECT_EQ(control.input_choice, scheme);

        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
        game.Run(90);
        EXPECT_GT(game.Truck().steer, 0.5f) << "the stick steers";
        // Scheme 0 has buttons to hold, so the stick works as a switch: at -0.6 the steering goes
        // past -0.5. The other two follow the stick's travel, so -0.45 has to end between -0.2 and
        // -0.5.
        if (scheme == 0) {
            pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f);
            game.Run(90);
            EXPECT_LT(game.Truck().steer, -0.5f) << "past half way it holds the left button";
        } else {
            pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.45f);
            game.Run(90);
            EXPECT_LT(game.Truck().steer, -0.2f) << "as far as it is pushed";
            EXPECT_GT(game.Truck().steer, -0.5f);
        }
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        game.Run(120);
        EXPECT_GT(game.Truck().steer, -0.2f) << "let go, it straightens";
    }

    Device::Vibrate(0.5f, 0.2f);
    EXPECT_EQ(pad.rumbles, 1) << "the device's shake rumbles the pad";
    // Half strength on SDL's 16-bit scale is 0.5 * 65535 = 32767, or 0x7fff; the margin of 2
    // allows for rounding.
    EXPECT_NEAR(pad.last_rumble, 0x7fff, 2);

    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    game.Run(30);
    ASSERT_GT(game.Truck().throttle, 0.9f);
    // Pulled out with the trigger still down, so no release ever comes from the pad. The window
    // has to let go of the throttle itself when the pad disappears.
    pad.Unplug();
    game.Run(3);
    EXPECT_EQ(game.window->Pads().Count(), 0);
    EXPECT_EQ(game.Truck().throttle, 0) << "a pad pulled out lets go of what it held";
}

TEST(Window, EnterOrEscOnAnAdClosesIt)
{
    for (const SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        LevelInWindow game;
        // The level's own interstitial was closed by the constructor, so this is a new one, shown
        // over a running level where Esc would normally pause.
        AdService::Instance().ShowInterstitial(0);
        game.Run(2);
        ASSERT_TRUE(AdService::Instance().IsCovering());
        game.Tap(key);
        EXPECT_FALSE(AdService::Instance().IsCovering());
        // The key is used up by the ad. If it went on to the game, Esc would open the pause panel
        // in the same press.
        EXPECT_FALSE(game.Shown("/Canvas/Dialogues/PausePanel")) << "the key did nothing else";
    }
}

TEST(Window, AGamepadWorksTheFrontEndFromTheConsentPopupToTheLevel)
{
    PlayedGame game;
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    SceneManager::LoadScene("Sample");
    game.Run(2);
    const auto press = [&](SDL_GameControllerButton button) { pad.Tap(button, [&] { game.Run(2); }); };
    ASSERT_TRUE(game.Shown("/Canvas/ConsentPopup"));
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); // shows the focus
    // The focus starts on Ok, the rightmost choice, so moving right again leaves it there.
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(game.Focused(), "Ok");
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(game.Shown("/Canvas/ConsentPopup"));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -1); // the stick up
    game.Run(2);
    // The stick has to come back to the centre, or it would still count as held in a direction.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    game.Run(2);
    ASSERT_EQ(game.Focused(), "Play");
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(game.Level().Name(), "LevelSelection");
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(game.Level().Name(), "Sample") << "B goes back";
    press(SDL_CONTROLLER_BUTTON_A); // shows the focus on the new screen
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(game.Level().Name(), "LevelSelection");
    // Tries the d-pad first and then the shoulder button, up to ten presses each. The inner loop
    // stops as soon as Ok has the focus, so the second button is not pressed if the first one got
    // there.
    for (const SDL_GameControllerButton b :
         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER})
        for (int i = 0; i < 10 && game.Focused() != "Ok"; ++i)
            press(b);
    ASSERT_EQ(game.Focused(), "Ok");
    press(SDL_CONTROLLER_BUTTON_A);
    for (int i = 0; i < 600 && game.Level().Name() != "Objective"; ++i)
        game.Run(1);
    // On the new screen the first A shows the focus, which starts hidden, and the second presses
    // what it is on.
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_A);
    for (int i = 0; i < 600 && game.Level().Name() != "Level"; ++i)
        game.Run(1);
    EXPECT_EQ(game.Level().Name(), "Level");
}
