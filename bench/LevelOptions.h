#pragma once
#include "app/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The shipped level scene headless, level 0 on a fixed seed, as the game's own
// `--headless --level 0 --seed 1` starts it, storing into a folder of the
// benchmark's own under the temporary directory. ROADCREW_BENCH_ASSETS, when
// set, names the assets folder instead of the source tree's.
inline Options LevelOptions(const std::string& folder)
{
    Options options;
    options.headless = true;
    // Another assets folder, so that two builds can be measured on one scene.
    const char* assets = std::getenv("ROADCREW_BENCH_ASSETS");
    options.assets = assets ? assets : ROADCREW_ASSETS_DIR;
    options.folders = AppFolders::One(std::filesystem::temp_directory_path() / folder);
    options.level = 0;
    options.seed = 1;
    return options;
}
