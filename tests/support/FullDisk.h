#pragma once
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a child process whose writes cannot take a file past `bytes`,
// as on a disk that is full (even for root, whom permissions do not stop), and
// returns what `body` returned, or -1 if the child did not end by itself.
inline int OnAFullDisk(const std::function<int()>& body, rlim_t bytes = 16)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails (EFBIG) instead of killing the process
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
