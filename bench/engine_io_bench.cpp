// Scene loading and preference saving. Goals: a scene load (for now a generated
// 300-object scene) <= 25 ms p99; one durable preference write <= 2 ms p99.
// Each repetition is one load or one write, so the p99 row is over single runs.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetRegistry.h"
#include "engine/io/Preferences.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The component the generated scene is full of. Its fields are a number, a string, a reference and
// a list, so a load has to convert each of these kinds.
class Marker final : public Component
{
public:
    static void Bind(Binder<Marker>& b)
    {
        // These names must match the keys WriteScene puts under "fields".
        b.Field("speed", &Marker::speed).Field("label", &Marker::label).Field("next", &Marker::next);
        b.Field("times", &Marker::times);
    }
    float speed = 0;
    std::string label;
    Handle<GameObject> next;
    std::vector<float> times;
};

// Sorts a copy and picks by rank: for 200 runs the index is 198, the second slowest. It needs at
// least one run, as an empty list has no last index.
double P99(const std::vector<double>& runs)
{
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1,
                           static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
}

fs::path Folder(const char* name)
{
    const fs::path folder = fs::temp_directory_path() / name;
    fs::create_directories(folder / "scenes");
    return folder;
}

// 30 roots of 10 objects each, every object with a component, fields and a reference.
void WriteScene(const fs::path& assets)
{
    // The stream closes when this function returns, so the text is complete on disk before
    // LoadScene reads it.
    std::ofstream out(assets / "scenes" / "town.json");
    out << R"({"objects": [)";
    for (int r = 0; r < 30; ++r) {
        // The comma goes before every block but the first, as JSON allows none at the end. For r =
        // 2 this writes "Block2" at position [2, 0, 0].
        out << (r ? "," : "") << R"({"name": "Block)" << r << R"(", "position": [)" << r
            << R"(, 0, 0], "children": [)";
        for (int c = 0; c < 9; ++c)
            out << (c ? "," : "") << R"({"name": "House)" << c
                << R"(", "components": [{"type": "Marker", "fields": {"speed": 2.5, "label": "house", "next": "../House0", "times": [1, 2, 3]}}]})";
        out << R"(], "components": [{"type": "Marker", "fields": {"next": "House0"}}]})";
    }
    out << "]}";
}

// Times reading the file and building the scene from it. Marker's class is asked for beforehand,
// because the file names the type only by its string. The loop's locals are destroyed inside the
// timed part, so tearing them down counts too.
void LoadScene(benchmark::State& state)
{
    LogCapture quiet;
    Engine engine;
    (void)ClassOf<Marker>();
    const fs::path assets = Folder("roadcrew-bench-scene");
    WriteScene(assets);
    AssetRegistry registry(assets);
    for (auto _ : state) {
        SceneProblems problems;
        auto plan = SceneReader(assets, problems).ReadScene("town.json");
        auto scene = Scene::Dormant("town");
        SceneBuild(std::move(*plan), *scene, registry, problems).Finish();
        benchmark::DoNotOptimize(scene->RootCount());
    }
    fs::remove_all(assets);
}
// The whole function runs again for each repetition, so each load starts with a new engine,
// registry and scene file.
BENCHMARK(LoadScene)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", P99)
    ->Unit(benchmark::kMillisecond);

void SavePreference(benchmark::State& state)
{
    LogCapture quiet;
    const fs::path folder = Folder("roadcrew-bench-prefs");
    Preferences::Open(folder);
    // Six keys are stored before the timing starts, so the measured write is not made to an empty
    // store.
    for (const char* key : {"Sound", "Music", "Level", "Rate_Us", "SteeringInput", "UserConsent"})
        Preferences::SetInt(key, 1);
    int level = 0;
    for (auto _ : state)
        Preferences::SetInt("Level", ++level);
    // Closed before its folder is removed.
    Preferences::Close();
    fs::remove_all(folder);
}
BENCHMARK(SavePreference)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", P99)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
