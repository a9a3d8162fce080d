#pragma once
#include <filesystem>
#include <string>

// Where the game keeps its files, as the desktop's base folders have them:
// configuration (the key map) in $XDG_CONFIG_HOME/roadcrew (~/.config), state
// (the window's size and full-screen choice) in $XDG_STATE_HOME/roadcrew
// (~/.local/state), data (progress and settings, screenshots, and the lock
// that keeps a second game off them) in $XDG_DATA_HOME/roadcrew (~/.local/share).
// A relative XDG path is no base folder and is ignored, as the desktop's rules
// say. `--data-dir` keeps all three in the one folder it names.
struct AppFolders
{
    std::filesystem::path config, state, data;

    bool operator==(const AppFolders&) const = default;

    // The desktop's folders, from the environment. With no HOME and no XDG path,
    // ./.roadcrew.
    static AppFolders Desktop();
    // Everything in one folder.
    static AppFolders One(const std::filesystem::path& folder);
    bool Single() const { return config == data && state == data; }

    // An earlier version kept every file in the data folder: moves `name` from there
    // to `folder` (config or state) once. A file already in `folder` is kept, and
    // the old one left where it is with a warning; nothing is ever overwritten.
    // False when the old file stays.
    bool MoveFromData(const std::string& name, const std::filesystem::path& folder) const;
};
