#include "engine/io/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerNotice.h"

#include <chrono>
#include <fstream>
#include <future>

using nlohmann::json;

SceneManager* SceneManager::current = nullptr;

struct SceneManager::Background
{
    struct Read
    {
        std::optional<SceneSpec> plan;
        SceneProblems problems;
    };

    int index;
    std::future<Read> reading; // the file, read on a thread of its own
    std::shared_ptr<SceneLoad> status = std::make_shared<SceneLoad>();
    int frames_complete = 0; // frames begun with the whole scene built
    std::shared_ptr<Scene> staging;
    std::unique_ptr<SceneBuild> build;
    SceneProblems problems;
};

namespace {

void Report(const SceneProblems& problems)
{
    for (const std::string& p : problems.List())
        Log::Error("{}", p);
}

} // namespace

SceneManager::SceneManager(Engine& engine, std::filesystem::path assets_root)
    : engine(engine), root(std::move(assets_root)), assets(root)
{
    if (current)
        throw EngineError("a scene manager is already running");
    const std::filesystem::path list = root / "scenes" / "build.json";
    std::ifstream in(list);
    if (!in)
        throw EngineError(list.string() + ": the build list cannot be read");
    try {
        const json j = json::parse(in);
        for (const json& entry : j.at("scenes")) {
            Entry e{entry.at("name").get<std::string>(), entry.at("file").get<std::string>()};
            if (IndexOf(e.name) >= 0)
                throw EngineError("two scenes are named \"" + e.name + "\"");
            build_list.push_back(std::move(e));
        }
    } catch (const std::exception& e) {
        throw EngineError(list.string() +
                          ": expects {\"scenes\": [{\"name\": ..., \"file\": ...}]}: " + e.what());
    }
    frame_task = engine.AddFrameTask([this] { AdvanceBackground(); });
    current = this;
}

SceneManager::~SceneManager()
{
    engine.RemoveFrameTask(frame_task);
    current = nullptr;
}

SceneManager& SceneManager::Current()
{
    if (!current)
        throw EngineError("no scene manager is running");
    return *current;
}

int SceneManager::IndexOf(std::string_view name) const
{
    for (size_t i = 0; i < build_list.size(); ++i)
        if (build_list[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int build_index)
{
    Current().Load(build_index);
}

void SceneManager::LoadScene(std::string_view name)
{
    SceneManager& m = Current();
    const int index = m.IndexOf(name);
    if (index < 0) {
        Log::Error("no scene named \"{}\" in the build list", name);
        return;
    }
    m.Load(index);
}

std::shared_ptr<const SceneLoad> SceneManager::LoadSceneAsync(int build_index)
{
    return Current().LoadAsync(build_index);
}

int SceneManager::ActiveSceneIndex()
{
    return Current().engine.Scene().BuildIndex();
}

const std::string& SceneManager::ActiveSceneName()
{
    return Current().engine.Scene().Name();
}

void SceneManager::Load(int build_index)
{
    if (build_index < 0 || build_index >= static_cast<int>(build_list.size())) {
        Log::Error("no scene with build index {} (the build list has {})", build_index, build_list.size());
        return;
    }
    // Read now: a scene that cannot be read is never half built.
    SceneProblems problems;
    std::shared_ptr<const SceneSpec> read = Plan(build_index, problems);
    Report(problems);
    if (!read) {
        ShowCannotLoad(build_index);
        return;
    }
    background.reset(); // a direct load wins over one in the background
    engine.LoadScene(build_list[build_index].name, build_index, [this, read](Scene& scene) {
        SceneProblems built;
        SceneBuild(read, scene, assets, built).Finish();
        Report(built);
    });
}

std::shared_ptr<const SceneLoad> SceneManager::LoadAsync(int build_index)
{
    auto status = std::make_shared<SceneLoad>();
    if (build_index < 0 || build_index >= static_cast<int>(build_list.size())) {
        Log::Error("no scene with build index {} (the build list has {})", build_index, build_list.size());
        return status; // never completes
    }
    background = std::make_unique<Background>();
    background->index = build_index;
    background->status = status;
    return status;
}

// One step a frame: first read the file, then build objects in slices into a
// dormant scene; once all is built the load shows 1 for a whole frame (a loading
// screen shows it complete, and the window draws that), and the frame after
// hands it over as the scene.
void SceneManager::AdvanceBackground()
{
    if (!background)
        return;
    Background& b = *background;
    const Entry& entry = build_list[b.index];
    if (!b.build) {
        std::shared_ptr<const SceneSpec> plan;
        if (!reads_on_thread || plans.contains(entry.file)) {
            plan = Plan(b.index, b.problems);
        } else if (!b.reading.valid()) {
            // Parsing a big scene takes longer than a frame: a thread reads it
            // while the frames go on.
            b.reading = std::async(std::launch::async, [root = root, file = entry.file] {
                Background::Read read;
                read.plan = SceneReader(root, read.problems).ReadScene(file);
                return read;
            });
            return;
        } else if (b.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return;
        } else {
            Background::Read read = b.reading.get();
            for (const std::string& p : read.problems.List())
                b.problems.Add(p);
            plan = Keep(entry.file, std::move(read.plan), read.problems.Empty());
        }
        if (!plan) {
            Report(b.problems);
            ShowCannotLoad(b.index); // its progress stays where it got to, for good
            return;
        }
        b.staging = Scene::Dormant(entry.name);
        b.build = std::make_unique<SceneBuild>(plan, *b.staging, assets, b.problems);
        b.status->progress = kReadShare;
        return;
    }
    if (b.status->progress < 1) {
        const bool built = b.build->Step(kObjectsPerFrame);
        b.status->progress = built ? 1 : kReadShare + (1 - kReadShare) * b.build->Progress();
        return;
    }
    if (++b.frames_complete < 2) // the frame that shows 1 runs, and is drawn, first
        return;
    Report(b.problems);
    engine.LoadScene(entry.name, b.index, [staging = b.staging, status = b.status](Scene& scene) {
        scene.Adopt(*staging);
        status->done = true;
    });
    background.reset();
}

// No frozen screen: the player is told which file is broken, and led back or out.
void SceneManager::ShowCannotLoad(int build_index)
{
    const Entry& broken = build_list[static_cast<size_t>(build_index)];
    const std::string file = (root / "scenes" / broken.file).string();
    const std::string back = IndexOf(home) >= 0 && home != broken.name ? home : std::string();
    background.reset();
    engine.LoadScene(PlayerNotice::kCannotLoadScene, -1,
                     [file, back](Scene& scene) { PlayerNotice::BuildCannotLoad(scene, file, back); });
}

// A scene is read once a run: retry and the next level load the level scene
// again and again, and reading half a megabyte of JSON each time is most of a
// load. A file with problems is read afresh each time, so its messages repeat.
std::shared_ptr<const SceneSpec> SceneManager::Plan(int build_index, SceneProblems& problems)
{
    const std::string& file = build_list[static_cast<size_t>(build_index)].file;
    if (auto it = plans.find(file); it != plans.end())
        return it->second;
    const size_t known = problems.List().size();
    std::optional<SceneSpec> plan = SceneReader(root, problems).ReadScene(file);
    return Keep(file, std::move(plan), problems.List().size() == known);
}

std::shared_ptr<const SceneSpec> SceneManager::Keep(const std::string& file, std::optional<SceneSpec> plan,
                                                    bool clean)
{
    if (!plan)
        return nullptr;
    auto read = std::make_shared<const SceneSpec>(std::move(*plan));
    if (clean)
        plans.emplace(file, read);
    return read;
}

void SceneManager::AddContract(std::string scene_name, Contract contract)
{
    contracts.emplace_back(std::move(scene_name), std::move(contract));
}

bool SceneManager::LoadInProgress() const
{
    return background || engine.SceneLoadPending();
}

std::vector<std::string> SceneManager::CheckAll()
{
    SceneProblems problems;
    for (const Entry& entry : build_list) {
        SceneProblems found;
        if (std::optional<SceneSpec> plan = SceneReader(root, found).ReadScene(entry.file)) {
            auto scene = Scene::Dormant(entry.name);
            SceneBuild(std::move(*plan), *scene, assets, found).Finish();
            if (found.Empty()) {
                SceneProblems broken;
                for (const auto& [name, contract] : contracts)
                    if (name == entry.name)
                        contract(*scene, broken);
                for (const std::string& p : broken.List())
                    found.Add(entry.file + ": " + p);
            }
        }
        for (const std::string& p : found.List())
            problems.Add(p);
    }
    return problems.List();
}
