#pragma once

#ifndef _WIN32
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vantor::test {

// Runs `body` in a child process and gives its exit status, or 128 + the signal that ended it.
// Limits and identities changed in the child stay there: the test program keeps its own.
inline int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file-size limit of `bytes` for the calling process only.
inline bool limitFileSize(rlim_t bytes) {
    struct rlimit r {};
    if (::getrlimit(RLIMIT_FSIZE, &r) != 0)
        return false;
    r.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &r) == 0;
}

// The user and group "nobody" that a test running as root becomes to be refused like a user.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// Becomes nobody when the process is root; false when that fails.
inline bool dropRoot() {
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0;
}

// `arg` as one word of a shell command line, whatever it holds.
inline std::string shellQuoted(const std::string& arg) {
    std::string q = "'";
    for (const char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace vantor::test
#endif
