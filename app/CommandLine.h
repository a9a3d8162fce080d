#pragma once
#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The options of `roadcrew`, as the command line sets them.
struct Options
{
    bool headless = false;
    std::string script; // a file, or "-" for standard input
    std::optional<uint32_t> seed;
    AppFolders folders;          // the desktop's, or all in --data-dir
    bool data_dir_given = false; // --data-dir: else the player's own folders, which autoplay leaves alone
    std::filesystem::path assets;
    int fixed_fps = 60;
    std::optional<double> quit_after; // seconds of the run's (unscaled) time
    std::optional<int> level;
    bool check_scenes = false;
    std::string dump_state;
    std::string frame_hashes; // a file: the state's hash after every frame, one line each
    LogLevel log_level = LogLevel::Warning;
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool window_chosen = false; // --windowed, --fullscreen or --resolution: not what was kept last time
    bool vsync = true;
    std::optional<int> max_fps;     // --max-fps: frames a second the window draws at most, 0 for no limit
    std::string screenshot;         // saved at the end of the run
    bool host_activity = true;      // false: every call to the host activity fails, as on a desktop
    std::optional<uint32_t> monkey; // the seed of a monkey run, which plays headless
    long events = 10000;            // that the monkey plays
    bool autoplay = false;
    int level_count = 0; // the records in assets/levels.json, as the command line read them
    std::vector<int> autoplay_levels{1, 1}; // first and last, counted from 1: all the levels unless given
    std::string autoplay_report;            // a JSON file
    std::string autoplay_steering;          // buttons, tilt or wheel: chosen in the menu first
    std::string autoplay_mistake;           // wrong-step, time-out-watch or time-out-decline
    std::string autoplay_input = "pointer"; // pointer, keys or pad: what autoplay plays with
};

// Frames a second the window draws at most this run, 0 for no limit: --max-fps,
// else none with --no-vsync (a benchmark's), else `kept`, the state folder's choice.
int FrameCap(const Options& options, int kept);

// Fills `options`; returns an exit status when the program should stop here: 0
// after --help or --version, 2 for an unknown option or a bad value (the message
// is on standard error).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options);
