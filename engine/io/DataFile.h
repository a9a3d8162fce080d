#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The files the game keeps (the preferences, the key map, the window's state),
// written durably.
//
// Writing goes to a temporary of this process's own beside the file
// (NAME.tmp-PID), which is flushed to disk and renamed over the file, and then
// the folder is flushed: a crash at any moment leaves the old file or the new
// one, complete, and two processes writing one file never write into one
// temporary. A temporary left by a process that is gone is cleared at the next
// write; anything else of that name (a folder, say) is stepped around.
class DataFile
{
public:
    // Empty when the file was written; otherwise what went wrong.
    static std::string Write(const std::filesystem::path& file, std::string_view text);

    // The temporary this process writes `file` through.
    static std::filesystem::path TemporaryOf(const std::filesystem::path& file);
};
