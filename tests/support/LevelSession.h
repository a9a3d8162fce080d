#pragma once
#include "app/Session.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/SceneManager.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The shipped level scene, headless, playing one level from a fresh data folder,
// as `roadcrew --headless --level N` starts it; or any shipped scene by name.
// `before` runs once the store is open and before the scene starts (to put
// stored preferences in place).
struct LevelSession
{
    static constexpr float kFrame = 1.0f / 60.0f;

    TempDir data;
    Options options;
    std::unique_ptr<Session> session;

    explicit LevelSession(int level, const std::function<void()>& before = {})
        : LevelSession(level, ROADCREW_ASSETS_DIR, before)
    {
    }

    // The same from another assets folder (a copy with its scenes edited).
    LevelSession(int level, const std::filesystem::path& assets, const std::function<void()>& before = {})
    {
        options.level = level;
        Open(before, assets);
        session->Begin(options); // the level scene is made at the end of this frame
        session->Frame();        // and starts in this one
    }

    explicit LevelSession(const std::string& scene, const std::function<void()>& before = {})
    {
        Open(before);
        Enter(scene);
    }

    // The scene is made at the end of one frame and starts in the next.
    void Enter(const std::string& scene)
    {
        SceneManager::LoadScene(scene);
        Frame();
        Frame();
    }

    ::Scene& Scene() { return session->GetEngine().Scene(); }
    const std::vector<std::string>& Lines() const { return session->GameLines(); }

    GameObject& At(const std::string& path)
    {
        GameObject* o = Scene().FindPath(path);
        if (!o)
            throw EngineError("the level has no object " + path);
        return *o;
    }
    bool Active(const std::string& path) { return At(path).ActiveInHierarchy(); }

    template <class T> T& Get(const std::string& path)
    {
        T* c = At(path).GetComponent<T>();
        if (!c)
            throw EngineError(path + " has no such component");
        return *c;
    }

    void Frame(float seconds = kFrame) { session->Frame(seconds); }
    void Run(float seconds)
    {
        for (long i = std::lround(seconds / kFrame); i > 0; --i)
            session->Frame(kFrame);
    }

private:
    void Open(const std::function<void()>& before, const std::filesystem::path& assets = ROADCREW_ASSETS_DIR)
    {
        options.headless = true;
        options.assets = assets;
        options.folders = AppFolders::One(data.path);
        options.seed = 1;
        session = std::make_unique<Session>(options);
        if (before)
            before();
    }
};
