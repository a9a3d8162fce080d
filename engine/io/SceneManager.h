#pragma once
#include "engine/io/AssetRegistry.h"
#include "engine/io/SceneLoader.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Engine;

// The progress of a scene loading in the background: 0 when asked for, rising
// over the frames that read the file and build its objects, 1 once all is built.
// The new scene replaces the old one once a whole frame has shown 1, and is done.
class SceneLoad
{
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }

private:
    friend class SceneManager;
    float progress = 0;
    bool done = false;
};

// The scenes in build order (assets/scenes/build.json) and their loading. Loads
// take effect at the end of the frame that asks for them; only objects marked to
// survive loads are kept. A scene whose file cannot be read (damaged, cut short,
// missing) is replaced by a screen of the engine's own that names the file and
// leads back to the home scene or out of the game (PlayerNotice), never a frozen
// one. One scene manager at a time, reached through the static calls as game
// code spells them.
class SceneManager
{
public:
    static constexpr size_t kObjectsPerFrame = 64; // background building, per frame
    static constexpr float kReadShare = 0.1f;      // of a background load's progress: reading the file

    struct Entry
    {
        std::string name;
        std::string file;
    };

    // EngineError when the build list cannot be read.
    SceneManager(Engine& engine, std::filesystem::path assets_root);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Current();

    static void LoadScene(int build_index);
    static void LoadScene(std::string_view name);
    static std::shared_ptr<const SceneLoad> LoadSceneAsync(int build_index);
    // The scene that is running now.
    static int ActiveSceneIndex();
    static const std::string& ActiveSceneName();

    const std::vector<Entry>& BuildList() const { return build_list; }
    // A background load reads its file on a thread, so no frame waits for it;
    // the window turns it on. Off, the read takes its own frame, which keeps
    // headless runs repeatable frame for frame.
    void SetReadsOnThread(bool on) { reads_on_thread = on; }
    int IndexOf(std::string_view name) const; // -1 when there is none
    // Where the screen for a scene that cannot be loaded leads back to: the menu.
    // None, or the broken scene itself: it leads only out of the game.
    void SetHomeScene(std::string name) { home = std::move(name); }
    // A load is reading or building its scene, or takes effect at the end of this frame.
    bool LoadInProgress() const;
    AssetRegistry& Assets() { return assets; }
    const std::filesystem::path& AssetsRoot() const { return root; }

    // What a game requires of one of its scenes beyond a clean load (names, child
    // counts, array lengths, tags): it adds a problem for each thing amiss, naming
    // the object and field; the check puts the scene's file in front.
    using Contract = std::function<void(const Scene& scene, SceneProblems& problems)>;
    void AddContract(std::string scene_name, Contract contract);

    // Reads and builds every scene of the build list apart from the running one,
    // checks each against its contracts, and returns every problem found.
    std::vector<std::string> CheckAll();

private:
    struct Background;

    void Load(int build_index);
    std::shared_ptr<const SceneSpec> Plan(int build_index, SceneProblems& problems);
    // Keeps a read that had no problems for the next load of its file.
    std::shared_ptr<const SceneSpec> Keep(const std::string& file, std::optional<SceneSpec> plan, bool clean);
    std::shared_ptr<const SceneLoad> LoadAsync(int build_index);
    void AdvanceBackground();
    void ShowCannotLoad(int build_index);

    static SceneManager* current;

    Engine& engine;
    std::filesystem::path root;
    AssetRegistry assets;
    std::vector<Entry> build_list;
    std::vector<std::pair<std::string, Contract>> contracts;
    std::map<std::string, std::shared_ptr<const SceneSpec>> plans; // read once, by file
    std::unique_ptr<Background> background;
    bool reads_on_thread = false;
    std::string home;
    int frame_task;
};
