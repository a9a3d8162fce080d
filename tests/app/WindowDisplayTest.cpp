/*
 * Clicks, keys and pad presses go in as queued SDL events, and the checks look at three places:
 * the live window, the menu's objects, and the files in the test's own folder. MenuInWindow ties a
 * Session to a Window that draws and polls after a frame, so a pushed event acts one frame later
 * and the helpers run frames in pairs. Opening another window on the same folder stands for the
 * next run, though the session and its scene stay. SDL's drivers are picked through environment
 * variables, so these have to be in place before a window is made.
 */
#include "app/Session.h"
#include "app/window/Window.h"
#include "engine/device/Display.h"
#include "engine/io/Preferences.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/VehicleController.h"
#include "engine/services/AdService.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"
#include "game/state/DataStorage.h"
#include "tests/support/SdlKeys.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualPad.h"

#include <SDL.h>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the X server
// starts with our environment.
extern char** environ;

// The menu's display and controls panel in a real window (offscreen, on Mesa's
// software renderer), played with SDL's own mouse, key and pad events.

namespace {

// The value matters less than the moment: the calls run while the program's static variables are
// set up, before main and so before a test can start SDL. The comma operator drops each setenv
// result and leaves true. The third variable is SDL's hint for taking pad input without the window
// having focus.
const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 1), setenv("SDL_AUDIODRIVER", "dummy", 1),
                         setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1), true);

constexpr const char* kPanel = "/Canvas/Dialogues/DisplayPopup";
// Ends in a slash, so a control's name can be put straight after it: kWindow + "Vsync".
constexpr const char* kWindow = "/Canvas/Dialogues/DisplayPopup/Window/";

// The shipped game at the menu, in a window that keeps its state in `data`, as
// the game's own start-up makes it.
struct MenuInWindow
{
    const std::filesystem::path data;
    Options options;
    // Declared before the window, so it is destroyed after it: the window closes while the session
    // is still there.
    std::unique_ptr<Session> session;
    std::unique_ptr<Window> window;

    // Leaves the menu loaded with three frames run, so the tests can look up its objects at once.
    // The consent is stored before the scene loads, and the window is open before the first frame,
    // because the callback after a frame uses it without a null check.
    explicit MenuInWindow(const std::filesystem::path& folder) : data(folder)
    {
        options.assets = ROADCREW_ASSETS_DIR;
        options.folders = AppFolders::One(data);
        session = std::make_unique<Session>(options);
        Preferences::SetInt("UserConsent", 1);
        OpenWindow();
        SceneManager::LoadScene("Sample");
        Run(3);
    }
    // Replaces the window while the session and its scene live on. What the new window knows of
    // earlier choices comes from window.json and the key map in `data`. A Window& taken before
    // this call dangles after it, which is why the tests go back to game.window.
    void OpenWindow()
    {
        window.reset(); // the one before keeps what it holds as it closes
        // The second argument is what applies when the file has nothing to say: in a fresh folder
        // the window opens at 1024 by 600.
        Window::Settings settings =
            Window::Settings::Remembered(data / "window.json", Window::Settings({1024, 600}));
        // The same path that was read above and that Kept() reads, so a choice written by this
        // window is found by the next one.
        settings.remember = data / "window.json";
        settings.keys_folder = data;
        settings.keys = KeyMap::Load(data);
        window = std::make_unique<Window>(settings);
        // Drawing comes first and polling last, so an event pushed before a frame is picked up at
        // that frame's end and acted on in the next. The lambda holds `this` and not the window,
        // so it serves whichever window is open, and the struct must stay at its address.
        session->SetAfterFrame([this] {
            window->Draw(session->GetEngine());
            window->Poll(session->GetEngine());
        });
    }
    // Reads the file anew at each call, so a test sees what was really written and not what the
    // window holds in memory.
    Window::Settings Kept() const
    {
        return Window::Settings::Remembered(data / "window.json", Window::Settings());
    }

    Scene& Level() { return session->GetEngine().Scene(); }
    // The path must exist, for the result of FindPath is used unchecked; a hidden object still has
    // to be in the scene.
    bool Shown(const std::string& path) { return Level().FindPath(path)->ActiveInHierarchy(); }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            session->Frame();
    }
    void Key(SDL_Keycode key, bool down, Uint16 mod = 0)
    {
        PushKey(key, down, mod);
        Run(2); // polled after this frame, pressed in the next
    }
    // Press and release each get their own two frames, so a tap takes four and the game sees the
    // key down before it goes up.
    void Tap(SDL_Keycode key, Uint16 mod = 0)
    {
        Key(key, true, mod);
        Key(key, false, mod);
    }
    void Click(const std::string& path)
    {
        // The centre of the control's rectangle serves as the mouse position with no conversion,
        // only cut to whole numbers.
        const glm::vec2 at = UiRect::Of(*Level().FindPath(path)).Centre();
        // Both events are queued before a frame runs, so one poll takes the press and the release
        // together.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&e);
        }
        Run(2);
    }
    std::string Focused() { return UiFocus::Focused() ? UiFocus::Focused()->Name() : "none"; }
    // Tab until the frame is on the control.
    void TabTo(const std::string& name)
    {
        // Stops after 30 taps, so a control that cannot be reached fails the test and does not
        // hang it. No key is sent if the control already has the focus. The ASSERT leaves only
        // this helper; the calling test goes on.
        for (int i = 0; i < 30 && Focused() != name; ++i)
            Tap(SDLK_TAB);
        ASSERT_EQ(Focused(), name);
    }
    // Gives the keys as the editor words them, several in one string such as "Up, W". The action
    // is an index into Bindings().
    std::string KeysOf(int action) { return window->Bindings().at(static_cast<size_t>(action)).keys; }
    std::string PadOf(int action) { return window->Bindings().at(static_cast<size_t>(action)).pad; }
};

// An X server of our own for a test that needs a display listing a mode (the
// offscreen driver lists none): the window then opens on it, as on a desktop.
struct PrivateXServer
{
    // Stays -1 unless a server was started; the read loop and the destructor both test for it, so
    // that neither waits on nor signals a process that is not there.
    pid_t pid = -1;
    std::string display;

    // Takes the screen as width x height x depth, such as 1600x900x24. No display number is asked
    // for: the server picks a free one and reports it through the pipe. When a step fails,
    // `display` stays empty and the SDL variables are left as they were.
    explicit PrivateXServer(const char* screen)
    {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0)
            return;
        // The server inherits the write end under the same number, so the number can be passed as
        // text. This works because pipe() does not mark its ends close-on-exec.
        std::string fd = std::to_string(pipe_fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd,          "-screen",
                                         "0",    screen,       "-nolisten", "tcp"};
        // The spawn call wants an array of char* closed by a null. The pointers lead into the
        // strings of `args`, which must therefore stay unchanged until the call is done.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&quiet, pipe_fds[0]);
        // The call returns an error number when it fails and may leave anything in pid, hence the
        // reset.
        if (posix_spawnp(&pid, "Xvfb", &quiet, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&quiet);
        // Our copy of the write end has to go before reading: as long as it was open, a server
        // that died would never show as the end of the pipe, and the poll would sit out its whole
        // 20 seconds.
        close(pipe_fds[1]);
        // It writes its display number once it takes connections, then a line end
        // apart: the pipe stays open for that too, or the server dies writing it.
        std::string number;
        pollfd ready{pipe_fds[0], POLLIN, 0};
        char c = 0;
        // Reads a byte at a time until the line end. For "12" and a line end, `number` becomes
        // "12" and c ends as the line end, so display is ":12". A timeout, a closed pipe or eight
        // characters without a line end leave c as something else, and the display stays empty.
        while (pid > 0 && number.size() < 8 && poll(&ready, 1, 20000) == 1 && read(pipe_fds[0], &c, 1) == 1 &&
               c != '\n')
            number += c;
        close(pipe_fds[0]);
        if (c == '\n' && !number.empty())
            display = ":" + number;
        if (display.empty())
            return;
        // Set only once the server is known to take connections, and before the test makes its
        // window, which then opens there.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    // Puts the offscreen driver back for the tests that follow, then stops the server and waits
    // for it, so that no zombie process is left.
    ~PrivateXServer()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Running() const { return !display.empty(); }
};

// Places in Window::Bindings(). The same numbers end the names of the editor's controls (action 7
// is "Bind7") and appear in Capture::taken_from.
constexpr int kAccelerate = 0, kBrake = 1, kReverse = 4, kStart = 7;

} // namespace

// The server is declared before the game, so the window closes while its display still exists.
// Where no server starts, the test is skipped, not failed.
TEST(WindowDisplay, ThePanelSwitchesFullScreenSizesTheWindowAndTurnsVsyncAndAllIsKept)
{
    PrivateXServer x("1600x900x24");
    if (!x.Running())
        GTEST_SKIP() << "no X server starts here";
    TempDir data;
    MenuInWindow game(data.path);
    Window& window = *game.window;
    ASSERT_FALSE(window.Offscreen()) << x.display;
    ASSERT_EQ(Display::Current(), &window);
    game.Click("/Canvas/Setting");
    game.Click("/Canvas/Dialogues/SettingsPopup/Window/Display");
    ASSERT_TRUE(game.Shown(kPanel));

    game.Click(std::string(kWindow) + "Fullscreen");
    EXPECT_TRUE(window.Fullscreen());
    EXPECT_TRUE(game.Kept().fullscreen) << "kept at once";
    game.Click(std::string(kWindow) + "Fullscreen");
    EXPECT_FALSE(window.Fullscreen());
    EXPECT_FALSE(game.Kept().fullscreen);
    EXPECT_EQ(window.WindowSize(), glm::ivec2(1024, 600)) << "back to its size";

    // The display's one mode and the window's own size, smallest first.
    const glm::ivec2 larger{1600, 900};
    EXPECT_EQ(window.Sizes(), (std::vector<glm::ivec2>{{1024, 600}, larger}));
    // WindowSize() is checked right after the click, but Size(), what is drawn, follows only when
    // the server answers. This waits up to 100 frames and returns the size reached, so a resize
    // that never comes shows as a plain mismatch.
    const auto drawn = [&](glm::ivec2 size) {
        for (int i = 0; i < 100 && window.Size() != size; ++i)
            game.Run(1); // the X server says when it has resized the window
        return window.Size();
    };
    game.Click(std::string(kWindow) + "LargerSize");
    EXPECT_EQ(window.WindowSize(), larger);
    EXPECT_EQ(drawn(larger), larger) << "the drawing follows the window";
    EXPECT_EQ(game.Kept().size, larger);
    EXPECT_EQ(game.Level().FindPath(std::string(kWindow) + "SizeValue")->GetComponent<Text>()->text,
              "1600 x 900");
    game.Click(std::string(kWindow) + "LargerSize");
    EXPECT_EQ(window.WindowSize(), larger) << "the largest stays";
    game.Click(std::string(kWindow) + "SmallerSize");
    EXPECT_EQ(window.WindowSize(), glm::ivec2(1024, 600));
    EXPECT_EQ(drawn({1024, 600}), glm::ivec2(1024, 600));

    // In full screen the size is the one the window goes back to.
    game.Click(std::string(kWindow) + "Fullscreen");
    game.Click(std::string(kWindow) + "LargerSize");
    EXPECT_TRUE(window.Fullscreen());
    EXPECT_EQ(game.Kept().size, larger);
    game.Tap(SDLK_F11);
    EXPECT_FALSE(window.Fullscreen());
    EXPECT_EQ(window.WindowSize(), larger);

    ASSERT_TRUE(window.Vsync());
    game.Click(std::string(kWindow) + "Vsync");
    EXPECT_FALSE(window.Vsync());
    // Asks SDL itself, so the choice is shown to have reached the GL context and not just the
    // window's own flag.
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    EXPECT_FALSE(game.Kept().vsync);

    game.OpenWindow();
    EXPECT_FALSE(game.window->Vsync()) << "a new window on the same folder";
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    EXPECT_EQ(game.window->WindowSize(), larger);
    EXPECT_FALSE(game.window->Fullscreen());
}

TEST(WindowDisplay, AnActionReboundWithTheKeysIsPressedByItsNewKeyAndNoLongerByTheOld)
{
    TempDir data;
    MenuInWindow game(data.path);
    // Keys alone: the settings, the panel, the editor.
    game.TabTo("Setting");
    game.Tap(SDLK_RETURN);
    game.TabTo("Display");
    game.Tap(SDLK_RETURN);
    ASSERT_TRUE(game.Shown(kPanel));
    EXPECT_EQ(game.Focused(), "Back");
    game.TabTo("Bind0");
    game.Tap(SDLK_RETURN);
    ASSERT_TRUE(game.window->Waiting());
    // The default "Up, W" gives way to "I" as a whole: both old keys go, which is why Up is tried
    // further down and must do nothing.
    game.Tap(SDLK_i);
    EXPECT_FALSE(game.window->Waiting());
    EXPECT_EQ(game.KeysOf(kAccelerate), "I");
    EXPECT_EQ(game.PadOf(kAccelerate), "right trigger") << "a key replaces only the keyboard's";
    EXPECT_TRUE(game.Shown(kPanel)) << "the key did nothing else";
    EXPECT_EQ(game.Focused(), "Bind0");
    const std::string& how_to =
        game.Level().FindPath("/Canvas/Dialogues/SettingsPopup/Window/HowTo")->GetComponent<Text>()->text;
    EXPECT_NE(how_to.find("I drives"), std::string::npos) << "the help names the new key: " << how_to;

    // Esc goes back; then the level, driven with the new key.
    game.Tap(SDLK_ESCAPE);
    EXPECT_FALSE(game.Shown(kPanel));
    DataStorage::current_level = 0;
    SceneManager::LoadScene("Level");
    game.Run(3);
    AdService::Instance().Close();
    game.Run(1);
    // Belongs to the session's scene, so the reference still holds after OpenWindow() below has
    // replaced the window.
    VehicleController& truck =
        *game.Level().FindPath("/Vehicles/RepairTruck")->GetComponent<VehicleController>();
    // Held down across the frames, not tapped, because the throttle falls back to 0 once the key
    // is up.
    game.Key(SDLK_UP, true);
    game.Run(30);
    EXPECT_EQ(truck.throttle, 0) << "Up no longer accelerates";
    game.Key(SDLK_UP, false);
    game.Key(SDLK_i, true);
    game.Run(60);
    EXPECT_GT(truck.throttle, 0.9f) << "I does";
    EXPECT_GT(truck.Speed(), 3);
    game.Key(SDLK_i, false);
    EXPECT_EQ(truck.throttle, 0);

    // Kept as a change over the defaults, for the next run.
    EXPECT_TRUE(std::filesystem::exists(data.path / KeyMap::kFile));
    game.OpenWindow();
    EXPECT_EQ(game.KeysOf(kAccelerate), "I") << "a new window on the same folder";
    EXPECT_EQ(game.PadOf(kAccelerate), "right trigger");
    game.Key(SDLK_i, true);
    game.Run(30);
    EXPECT_GT(truck.throttle, 0.9f);
    game.Key(SDLK_i, false);
}

TEST(WindowDisplay, WhileTheEditorWaitsTheNextKeyIsItsEscCancelsAndAKeyIsMovedNotDoubled)
{
    TempDir data;
    MenuInWindow game(data.path);
    Window& window = *game.window;
    game.Click("/Canvas/Setting");
    game.Click("/Canvas/Dialogues/SettingsPopup/Window/Display");
    // Starts a capture by clicking the action's control. What is pressed next goes to the editor,
    // so each call is followed by exactly one tap.
    const auto wait_for = [&](int action) {
        game.Click(std::string(kWindow) + "Bind" + std::to_string(action));
        ASSERT_TRUE(window.Waiting());
    };

    wait_for(kBrake);
    game.Tap(SDLK_w); // the accelerator's
    EXPECT_EQ(window.LastCapture().outcome, Display::Capture::Outcome::Bound);
    EXPECT_EQ(window.LastCapture().taken_from, kAccelerate);
    EXPECT_EQ(game.KeysOf(kBrake), "W");
    EXPECT_EQ(game.KeysOf(kAccelerate), "Up") << "moved, not doubled";

    // Enter while waiting binds Enter: it does not press the focused control again.
    game.Tap(SDLK_TAB);
    game.TabTo("Bind7");
    game.Tap(SDLK_RETURN);
    ASSERT_TRUE(window.Waiting());
    game.Tap(SDLK_RETURN);
    // Had the same Enter also pressed the focused control, a new capture would have begun and the
    // window would be waiting again.
    EXPECT_FALSE(window.Waiting());
    EXPECT_EQ(game.KeysOf(kStart), "Enter");

    for (const SDL_Keycode refused : {SDLK_F11, SDLK_ESCAPE}) {
        SCOPED_TRACE(SDL_GetKeyName(refused));
        wait_for(kAccelerate);
        game.Tap(refused);
        EXPECT_FALSE(window.Waiting());
        EXPECT_FALSE(window.Fullscreen()) << "the window's key went to the editor";
        EXPECT_TRUE(game.Shown(kPanel)) << "Esc did not go back";
        EXPECT_EQ(game.KeysOf(kAccelerate), "Up");
    }
    // Esc comes last in the list above, so this is the outcome it left.
    EXPECT_EQ(window.LastCapture().outcome, Display::Capture::Outcome::Cancelled);
    wait_for(kAccelerate);
    // Enter alone was accepted a moment ago; with Alt held it is turned down, and the capture
    // names the whole combination.
    game.Tap(SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(window.LastCapture().outcome, Display::Capture::Outcome::Refused);
    EXPECT_EQ(window.LastCapture().key, "Alt+Enter");
    EXPECT_FALSE(window.Fullscreen());

    // Reset to defaults puts every key back, for this run and the next.
    ASSERT_TRUE(std::filesystem::exists(data.path / KeyMap::kFile));
    game.Click(std::string(kWindow) + "ResetKeys");
    EXPECT_EQ(game.KeysOf(kAccelerate), "Up, W");
    EXPECT_EQ(game.KeysOf(kBrake), "Down, S");
    EXPECT_EQ(game.KeysOf(kStart), "Enter, Space");
    EXPECT_FALSE(std::filesystem::exists(data.path / KeyMap::kFile)) << "no change left to keep";
    // A copy, since the window it comes from is destroyed by the next line.
    const std::vector<Display::Binding> reset = game.window->Bindings();
    game.OpenWindow();
    EXPECT_EQ(game.window->Bindings(), reset) << "a new window on the same folder";
}

TEST(WindowDisplay, APadButtonOrTriggerIsBoundFromThePadAndBCancels)
{
    TempDir data;
    MenuInWindow game(data.path);
    // Made after the window is open; the two frames that follow let it poll the pad's arrival
    // before a button is pressed.
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    game.Run(2);
    const auto press = [&](SDL_GameControllerButton button) { pad.Tap(button, [&] { game.Run(2); }); };
    Window& window = *game.window;
    game.Click("/Canvas/Setting");
    game.Click("/Canvas/Dialogues/SettingsPopup/Window/Display");
    // The right shoulder button moves the focus on as Tab does, with the same limit of 30 steps.
    for (int i = 0; i < 30 && game.Focused() != "Bind0"; ++i)
        press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    ASSERT_EQ(game.Focused(), "Bind0");
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(window.Waiting()) << "A pressed it";
    press(SDL_CONTROLLER_BUTTON_X); // the gear lever's
    EXPECT_EQ(game.PadOf(kAccelerate), "X");
    EXPECT_EQ(game.PadOf(kReverse), "") << "moved";
    EXPECT_EQ(game.KeysOf(kAccelerate), "Up, W") << "a pad button replaces only the pad's";

    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(window.Waiting());
    // Pulled fully and then let go, with frames for each. The left trigger was the brake's, so
    // binding it here leaves the brake with none.
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    game.Run(2);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    game.Run(2);
    EXPECT_EQ(game.PadOf(kAccelerate), "left trigger");
    EXPECT_EQ(game.PadOf(kBrake), "");

    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(window.Waiting());
    EXPECT_EQ(window.LastCapture().outcome, Display::Capture::Outcome::Cancelled);
    EXPECT_TRUE(game.Shown(kPanel)) << "B did not go back";
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(game.Shown(kPanel)) << "B goes back once nothing waits";
}

TEST(WindowDisplay, VsyncIsReadBackOnlyAsTheChoiceItWas)
{
    TempDir dir;
    const auto kept = dir.path / "window.json";
    struct Case
    {
        const char* text;
        bool vsync;
    };
    // Only a real true or false counts: a missing value or the number 0 reads as true, the
    // default. The last case has no size at all, yet its vsync is still taken, so one absent field
    // does not spoil the others.
    for (const Case& c :
         {Case{R"({"width": 800, "height": 600, "fullscreen": false, "vsync": false})", false},
          Case{R"({"width": 800, "height": 600, "fullscreen": false, "vsync": true})", true},
          Case{R"({"width": 800, "height": 600, "fullscreen": false})", true}, // written before it was kept
          Case{R"({"width": 800, "height": 600, "fullscreen": false, "vsync": 0})", true},
          Case{R"({"vsync": false})", false}}) {
        SCOPED_TRACE(c.text);
        dir.Write("window.json", c.text);
        EXPECT_EQ(Window::Settings::Remembered(kept, Window::Settings()).vsync, c.vsync);
    }
    Window::Settings settings({800, 600});
    settings.remember = kept;
    settings.vsync = false;
    ASSERT_TRUE(settings.Keep());
    EXPECT_FALSE(Window::Settings::Remembered(kept, Window::Settings()).vsync) << "written back";
}

// The quality goes round low, medium and high by the mouse, the keys and the
// pad alike; the window draws and keeps each choice, and a new window opens
// with it. A file without one, or with an unknown one, opens at medium.
TEST(WindowDisplay, TheQualityIsChosenWithTheMouseKeysAndPadAndKept)
{
    TempDir data;
    MenuInWindow game(data.path);
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    game.Run(2);
    const std::string control = std::string(kWindow) + "Quality";
    // Looks the label up at each call, so it gives the text now on the panel, to be compared with
    // the window's own answer.
    const auto shown = [&] { return game.Level().FindPath(control + "/Value")->GetComponent<Text>()->text; };
    Window& window = *game.window;
    EXPECT_EQ(window.CurrentQuality(), Display::Quality::Medium) << "the default";
    game.Click("/Canvas/Setting");
    game.Click("/Canvas/Dialogues/SettingsPopup/Window/Display");
    ASSERT_TRUE(game.Shown(kPanel));
    EXPECT_EQ(shown(), "Medium");

    game.Click(control);
    EXPECT_EQ(window.CurrentQuality(), Display::Quality::High);
    EXPECT_EQ(shown(), "High");
    EXPECT_EQ(game.Kept().quality, Display::Quality::High) << "kept at once";

    game.TabTo("Quality");
    game.Tap(SDLK_RETURN);
    EXPECT_EQ(window.CurrentQuality(), Display::Quality::Low) << "round to the first";
    EXPECT_EQ(shown(), "Low");
    EXPECT_EQ(game.Kept().quality, Display::Quality::Low);

    // Moves the focus away first; it is already on Quality, and the loop below would otherwise end
    // without the pad doing anything.
    game.TabTo("Back");
    for (int i = 0; i < 30 && game.Focused() != "Quality"; ++i) {
        pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
        game.Run(2);
        pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
        game.Run(2);
    }
    ASSERT_EQ(game.Focused(), "Quality");
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    game.Run(2);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    game.Run(2);
    EXPECT_EQ(window.CurrentQuality(), Display::Quality::Medium);
    EXPECT_EQ(shown(), "Medium");
    // One more step round, from Medium to High, so that the new window has to open with something
    // other than the default. With Medium, a choice that was never kept would pass unnoticed.
    game.Click(control);
    ASSERT_EQ(window.CurrentQuality(), Display::Quality::High);

    game.OpenWindow();
    EXPECT_EQ(game.window->CurrentQuality(), Display::Quality::High) << "a new window on the same folder";

    const auto kept = data.path / "window.json";
    // No quality, an unknown name, and a number where a name belongs: all three fall back to
    // Medium.
    for (const char* text : {R"({"width": 800, "height": 600, "fullscreen": false})",
                             R"({"width": 800, "height": 600, "fullscreen": false, "quality": "ultra"})",
                             R"({"width": 800, "height": 600, "fullscreen": false, "quality": 2})"}) {
        SCOPED_TRACE(text);
        data.Write("window.json", text);
        EXPECT_EQ(Window::Settings::Remembered(kept, Window::Settings()).quality, Display::Quality::Medium);
    }
}
