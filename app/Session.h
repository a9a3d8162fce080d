#pragma once
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One run of the game without a window: the preferences, the engine, the scenes
// and a fixed frame. It holds its data folder for as long as it lives: one game
// per folder.
class Session
{
public:
    // EngineError when the assets cannot be used (the build list is unreadable),
    // or when another game holds the data folder.
    explicit Session(const Options& options);
    ~Session();

    Engine& GetEngine() { return engine; }
    // The run's recent game lines, oldest first: at least the last kKeptLines of
    // them, the older let go as new ones come (20,000 scene loads kept 20 MB of
    // lines). A script's expectations look at the lines since their last one,
    // which the window keeps. Lines are numbered from the run's first.
    static constexpr size_t kKeptLines = 10'000;
    const std::vector<std::string>& GameLines() const { return game_lines; }
    size_t GameLineCount() const { return lines_let_go + game_lines.size(); } // every line of the run so far
    // The number of the first kept line from number `from` on that contains `text`.
    std::optional<size_t> FindGameLine(size_t from, std::string_view text) const;
    SceneManager& Scenes() { return *scenes; }
    float FrameSeconds() const { return frame; }
    double RunTime() const { return run_time; }

    // Enters the first scene: the splash screen, or the level scene for --level.
    void Begin(const Options& options);
    void Frame() { Frame(frame); }
    void Frame(float seconds);
    // Runs after every frame: the window draws there.
    void SetAfterFrame(std::function<void()> hook) { after_frame = std::move(hook); }
    // --quit-after has run out, or the game asked to quit.
    bool QuitRequested() const;
    bool GameQuit() const; // the game itself asked to quit

private:
    std::unique_ptr<DataFolderLock> data_lock; // first: taken before anything else is built
    std::vector<std::string> game_lines;
    size_t lines_let_go = 0;
    int listener = -1;
    Engine engine;
    PhysicsWorld physics{engine};
    std::unique_ptr<SceneManager> scenes;
    float frame;
    double run_time = 0;
    std::optional<double> quit_after;
    std::function<void()> after_frame;
    std::unique_ptr<std::ofstream> frame_hashes;
};
