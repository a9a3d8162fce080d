#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The files the game keeps (the preferences, the key map, the window's state) and
// the ones it is pointed at from outside, read with bounds and written durably.
//
// Reading opens without blocking (a FIFO would hold start-up for ever), takes
// only a regular file (not /dev/zero, a folder or a socket), and reads at most
// the cap and one byte more, so a file that grows while it is read is refused
// too. The cap is the caller's: what the file holds sets it.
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
    struct Contents
    {
        enum class Status
        {
            Missing, // no such file: nothing to warn of
            Refused, // `why` says why, in words for a warning after the file's name
            Read
        };
        Status status = Status::Missing;
        std::string text;
        std::string why;
    };

    static Contents Read(const std::filesystem::path& file, std::uintmax_t max_bytes);

    // Empty when the file was written; otherwise what went wrong.
    static std::string Write(const std::filesystem::path& file, std::string_view text);

    // Moves `from` to `to` (a path in another folder), never over a file there:
    // renamed on one file system; on another, copied (at most `max_bytes`) and
    // flushed to disk before the old one is removed, so a crash at any moment
    // leaves one whole copy or two. Empty when moved; otherwise why not.
    static std::string Move(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::uintmax_t max_bytes);

    // The temporary this process writes `file` through.
    static std::filesystem::path TemporaryOf(const std::filesystem::path& file);
};
