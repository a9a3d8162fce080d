#pragma once
#include "app/CommandLine.h"

#include <filesystem>
#include <string>

// The shipped level scene headless, level 0 on a fixed seed, as the game's own
// `--headless --level 0 --seed 1` starts it, storing into a folder of the
// benchmark's own under the temporary directory.
inline Options LevelOptions(const std::string& folder)
{
    Options options;
    options.headless = true;
    options.assets = ROADCREW_ASSETS_DIR;
    options.folders = AppFolders::One(std::filesystem::temp_directory_path() / folder);
    options.level = 0;
    options.seed = 1;
    return options;
}
