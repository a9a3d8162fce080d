#pragma once
#include <filesystem>

// One game per data folder: two games saving into one folder would each write
// their whole store over the other's, and progress would be lost. The lock is
// an flock on roadcrew.lock in the folder, held while this object lives (the
// game's whole run); the system lets go of it when the process ends, however it
// ends, so a crash leaves no stale lock behind. The lock file holds the number
// of the process that holds it, for the message of the one turned away.
class DataFolderLock
{
public:
    static constexpr const char* kFileName = "roadcrew.lock";

    // Takes the lock, making the folder if need be. A folder where no lock file
    // can be made takes none: nothing can be saved there either, and the store
    // says so.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Another process holds the folder.
    bool Refused() const { return holder != 0; }
    // That process's number, as its lock file gives it; -1 if it cannot be read.
    long Holder() const { return holder; }

private:
    int fd = -1;
    long holder = 0;
};
