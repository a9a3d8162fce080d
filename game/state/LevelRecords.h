#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The levels the game has are the records of ASSETS/levels.json; nothing in the
// code counts them. Read once at start-up, as any file from outside is: bounded in
// size and nesting. Nothing, and why in words after the file's name, when the
// file is missing or damaged or holds no level, or more than kMaxLevelCount.
std::optional<int> CountLevelRecords(const std::filesystem::path& assets, std::string& why);
