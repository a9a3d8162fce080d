#include "engine/io/DataFolderLock.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
{
    if (folder.empty())
        return; // in memory only
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / kFileName;
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
        (void)noted; // the number is for the other's message only: the lock holds without it
        return;
    }
    if (errno == EWOULDBLOCK) {
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        long pid = -1;
        if (n > 0)
            std::from_chars(text, text + n, pid);
        holder = pid > 0 ? pid : -1;
    } // else a file system without locks: the game plays unguarded, as it did before
    ::close(fd);
    fd = -1;
}

DataFolderLock::~DataFolderLock()
{
    if (fd >= 0)
        ::close(fd); // and the lock goes with it
}
