#pragma once
#include <filesystem>

// Where an autoplay run without --data-dir keeps what it writes: a folder made
// fresh for the run, so a bot never plays in a player's profile (it would answer
// their consent and store its progress as theirs). Only its pictures stay.
namespace AutoplayFolder {

// A new folder, made by mkdtemp (a name no other run has, open to its owner
// only): under $XDG_CACHE_HOME/roadcrew (~/.cache/roadcrew), else in the temp
// folder. std::runtime_error, naming why, when neither can be made.
std::filesystem::path MakeFresh();

// What a run wrote in `folder` goes, but for the folder named `pictures` inside
// it; with no picture kept there, `folder` goes too. True when pictures stay.
// Only for a folder MakeFresh made: everything in it is the run's.
bool KeepOnlyPictures(const std::filesystem::path& folder, const std::filesystem::path& pictures);

} // namespace AutoplayFolder
