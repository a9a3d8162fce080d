// The files the window's front end reads from outside: the window's kept size
// (window.json in the data folder) and the pads described in the file that
// SDL_GAMECONTROLLERCONFIG_FILE names. Each is read only as a plain file within
// its cap, and anything else is refused with one warning, at once; the window's
// size is written durably.
#include "app/window/Gamepads.h"
#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing::HasSubstr;

namespace {
struct Odd
{
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* why;
};

const std::vector<Odd>& OddFiles()
{
    static const std::vector<Odd> odd = {
        {"a FIFO", [](const auto& file) { mkfifo(file.c_str(), 0644); }, "not a plain file"},
        {"/dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "not a plain file"},
        {"a folder", [](const auto& file) { std::filesystem::create_directories(file); }, "it is a folder"},
        {"too big", [](const auto& file) { std::ofstream(file) << std::string(4 << 20, ' '); },
         "more than the"},
    };
    return odd;
}
} // namespace

TEST(WindowState, AKeptSizeThatIsNoPlainFileGivesTheDefaultsAndOneWarning)
{
    const Window::Settings fallback({1280, 720}, false);
    for (const Odd& c : OddFiles()) {
        SCOPED_TRACE(c.what);
        TempDir data;
        c.make(data.path / "window.json");
        LogCapture log;
        const Window::Settings read = Window::Settings::Remembered(data.path / "window.json", fallback);
        EXPECT_EQ(read.size, fallback.size);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("window.json: the window's size is not read ("));
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.why));
    }
    TempDir data;
    data.Write("window.json", R"({"width": 1600, "height": 900, "fullscreen": true, "max_fps": 30})");
    LogCapture log;
    const Window::Settings read = Window::Settings::Remembered(data.path / "window.json", fallback);
    EXPECT_EQ(read.size, glm::ivec2(1600, 900));
    EXPECT_TRUE(read.fullscreen);
    EXPECT_EQ(read.max_fps, 30);
    EXPECT_EQ(Window::Settings::Remembered(data.path / "none.json", fallback).size, fallback.size);
    EXPECT_TRUE(log.Errors().empty()) << "a file not there yet is no fault";

    // Numbers it does not write: a width past any int, a part of a pixel.
    for (const char* odd : {R"({"width": 1.2e81, "height": 900, "fullscreen": true, "max_fps": 1e300})",
                            R"({"width": 1600.5, "height": 900, "fullscreen": true, "max_fps": 30.5})",
                            R"({"width": 18446744073709551615, "height": 900, "fullscreen": true})"}) {
        SCOPED_TRACE(odd);
        data.Write("window.json", odd);
        const Window::Settings kept = Window::Settings::Remembered(data.path / "window.json", fallback);
        EXPECT_EQ(kept.size, fallback.size);
        EXPECT_EQ(kept.max_fps, fallback.max_fps);
        EXPECT_TRUE(kept.fullscreen) << "what it can use, it takes";
    }
}

// SDL would read the file itself, whatever it is: a FIFO held start-up and a
// folder reached its parser. The game reads it and hands SDL the text.
TEST(Gamepads, ThePadDescriptionsFileIsReadOnlyAsAPlainFileWithinItsCap)
{
    for (const Odd& c : OddFiles()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir.path / "pads.txt";
        c.make(file);
        setenv("SDL_GAMECONTROLLERCONFIG_FILE", file.c_str(), 1);
        LogCapture log;
        {
            const Gamepads pads;
        }
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0],
                    HasSubstr(file.string() + " (SDL_GAMECONTROLLERCONFIG_FILE): the pads it "
                                              "describes are not read: "));
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.why));
    }
    TempDir dir;
    const std::string guid = "03000000aabbccdd0000000000000000";
    dir.Write("pads.txt", "# a pad of our own\n" + guid + ",Roadcrew Test Pad,a:b0,b:b1,platform:Linux,\n");
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", (dir.path / "pads.txt").c_str(), 1);
    LogCapture log;
    {
        const Gamepads pads;
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
        ASSERT_NE(mapping, nullptr) << "the file's pads reach SDL";
        EXPECT_THAT(mapping, HasSubstr("Roadcrew Test Pad"));
        SDL_free(mapping);
    }
    EXPECT_TRUE(log.Errors().empty());
    unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
}

// The window's size is written durably: a full disk leaves the last one whole.
TEST(WindowState, TheKeptSizeIsWrittenWholeOrNotAtAll)
{
    TempDir data;
    Window::Settings settings({1600, 900}, true);
    settings.remember = data.path / "window.json";
    ASSERT_TRUE(settings.Keep());
    settings.size = {1024, 768};
    EXPECT_EQ(OnAFullDisk([&] {
                  LogCapture log;
                  return !settings.Keep() && log.Errors().size() == 1 ? 0 : 1;
              }),
              0);
    LogCapture log;
    const Window::Settings read = Window::Settings::Remembered(settings.remember, Window::Settings());
    EXPECT_EQ(read.size, glm::ivec2(1600, 900)) << "the last size kept, whole";
    EXPECT_TRUE(read.fullscreen);
    EXPECT_TRUE(log.Errors().empty());
}
