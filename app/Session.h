#pragma once
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

#include <fstream>
#include <functional>
#include <memory>
#include <string>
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
    // Every game line of the run so far, from its very first frame.
    const std::vector<std::string>& GameLines() const { return game_lines; }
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
