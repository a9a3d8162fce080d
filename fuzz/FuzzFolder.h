#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

// A folder of this process's own, emptied for each input and removed when the
// process ends. In memory (/dev/shm) where there is one: a target that saves
// files, the preferences say, flushes them to disk at every save, and on a disk
// that takes most of the run.
class FuzzFolder
{
public:
    explicit FuzzFolder(std::string_view name)
        : path(InMemory() / ("roadcrew-fuzz-" + std::string(name) + "-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    void Clear() const
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

    void Write(const std::string& relative, std::string_view text) const
    {
        const std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a reader opens the file.
        std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }

    const std::filesystem::path path;

private:
    static std::filesystem::path InMemory()
    {
        std::error_code error;
        return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                : std::filesystem::temp_directory_path();
    }
};
