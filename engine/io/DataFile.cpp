/*
 * Reads files under a size cap and replaces or moves them so that a crash leaves whole files.
 * Write and the cross-device half of Move share one path: WriteTemporary puts flushed bytes beside
 * the target, a rename gives them their name, and SyncFolder makes that name durable. The order
 * matters, since a rename before the flush could expose an incomplete file after a crash. Failures
 * travel as errno values inside the helpers and leave as sentences, with an empty string for
 * success.
 */
#include "engine/io/DataFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Because(const std::string& what, int error)
{
    return what + " (" + std::strerror(error) + ")";
}

DataFile::Contents Refused(std::string why)
{
    return {DataFile::Contents::Status::Refused, {}, std::move(why)};
}

// A single write may take only part of the bytes, so this goes on from `written` until all are
// out. On false, errno holds the reason.
bool WriteAll(int fd, std::string_view bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder)
{
    // A bare file name has an empty parent path, which means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // close may change errno, and callers build their message from the fsync's error.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool Running(pid_t pid)
{
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it
    // does, but belongs to another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Temporaries of processes that are gone: killed in the middle of a write. Only
// plain files are removed; a folder of that name is nobody's temporary.
void ClearStaleTemporaries(const fs::path& file)
{
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // One to nine digits must follow the prefix. The longest, 999999999, fits a 32-bit pid_t,
        // so the conversion below can neither throw nor wrap.
        if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 9 ||
            !std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name.substr(prefix.size())));
        std::error_code ignored;
        // is_regular_file follows links, hence the separate symlink test. This process's own
        // temporary is skipped, as opening it truncates it anyway.
        if (pid != ::getpid() && !Running(pid) && entry.is_regular_file(ignored) &&
            !entry.is_symlink(ignored))
            fs::remove(entry.path(), ignored);
    }
}

// `text` into `file`'s temporary, flushed to disk; empty when done.
std::string WriteTemporary(const fs::path& file, std::string_view text)
{
    ClearStaleTemporaries(file);
    const fs::path temporary = DataFile::TemporaryOf(file);
    // O_NOFOLLOW makes the open fail when the temporary's name is a symbolic link, instead of
    // writing to the link's target.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return Because("its temporary file " + temporary.filename().string() + " cannot be made", errno);
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    // An error from close counts only when the write and flush went well; otherwise the earlier
    // error is the one to report.
    if (written && !closed)
        error = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return Because("it cannot be written", error);
    }
    return {};
}

// 0, or why `from` could not become `to`; never over a file already there.
int RenameNoReplace(const fs::path& from, const fs::path& to)
{
    // The kernel checks for the target and renames in one step, so no other process can create the
    // file in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean that the flag or the call is not supported. Others, EEXIST and
    // EXDEV among them, go back for Move to tell apart.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename without replacing: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

DataFile::Contents DataFile::Read(const fs::path& file, std::uintmax_t max_bytes)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? Contents{} : Refused(Because("it cannot be opened", errno));
    struct stat info = {};
    Contents contents{Contents::Status::Read, {}, {}};
    // Looks at the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        contents = Refused(Because("it cannot be looked at", errno));
    } else if (S_ISDIR(info.st_mode)) {
        contents = Refused("it is a folder, not a file");
    } else if (!S_ISREG(info.st_mode)) {
        contents = Refused("it is not a plain file (a device, a pipe or a socket)");
    } else if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        contents = Refused("it is " + std::to_string(info.st_size) + " bytes, more than the " +
                           std::to_string(max_bytes) + " it may have");
    } else {
        // One byte past the cap tells a file that grew while it was read.
        std::string& text = contents.text;
        // The spare byte lets an unchanged file finish without growing the buffer: 10 bytes get
        // room for 11, and the next read returns 0.
        text.resize(static_cast<size_t>(info.st_size) + 1);
        size_t got = 0;
        for (;;) {
            if (got == text.size()) {
                if (got > max_bytes)
                    break;
                // Growth stops at one byte past the cap. A full 11-byte buffer becomes 4118 bytes
                // (11 * 2 + 4096), or max_bytes + 1 if that is less.
                text.resize(std::min<std::uintmax_t>(text.size() * 2 + 4096, max_bytes + 1));
            }
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                contents = Refused(Because("it cannot be read", errno));
                break;
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        if (contents.status == Contents::Status::Read && got > max_bytes)
            contents = Refused("it grew past the " + std::to_string(max_bytes) +
                               " bytes it may have as it was read");
        else
            text.resize(got);
    }
    ::close(fd);
    return contents;
}

fs::path DataFile::TemporaryOf(const fs::path& file)
{
    return file.string() + ".tmp-" + std::to_string(::getpid());
}

// Temporary file, flush, rename over the file, flush the folder.
std::string DataFile::Write(const fs::path& file, std::string_view text)
{
    if (std::string failure = WriteTemporary(file, text); !failure.empty())
        return failure;
    const fs::path temporary = TemporaryOf(file);
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Because("it cannot be put in place", error);
    }
    // The new text is already under the file's name here, so this failure means only that the
    // rename may not survive a crash.
    if (!SyncFolder(file.parent_path()))
        return Because("its folder cannot be flushed to disk", errno);
    return {};
}

std::string DataFile::Move(const fs::path& from, const fs::path& to, std::uintmax_t max_bytes)
{
    int error = RenameNoReplace(from, to);
    if (error == 0) {
        SyncFolder(to.parent_path()); // moved either way: the rename is whole or not done
        SyncFolder(from.parent_path());
        return {};
    }
    if (error == EEXIST)
        return "a file of that name is already there";
    // Only EXDEV, a rename across file systems, goes on to the copy.
    if (error != EXDEV)
        return Because("it cannot be moved", error);
    // Another file system: the copy is whole on disk before the old file goes.
    const Contents contents = Read(from, max_bytes);
    if (contents.status != Contents::Status::Read)
        return contents.status == Contents::Status::Missing ? "it is gone" : contents.why;
    if (std::string failure = WriteTemporary(to, contents.text); !failure.empty())
        return failure;
    const fs::path temporary = TemporaryOf(to);
    // The temporary lies in the target's own folder, so this rename stays on one file system. It
    // still refuses a file that appeared there during the copy.
    if ((error = RenameNoReplace(temporary, to)) != 0) {
        ::unlink(temporary.c_str());
        return error == EEXIST ? "a file of that name is already there"
                               : Because("it cannot be put in place", error);
    }
    // Returns before the old file is removed, so both copies stay when the new name may not be
    // durable.
    if (!SyncFolder(to.parent_path()))
        return Because("its new folder cannot be flushed to disk", errno);
    if (::unlink(from.c_str()) != 0)
        return Because("it was copied, but the old one cannot be removed", errno);
    SyncFolder(from.parent_path());
    return {};
}
