#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace vantor::test {

#ifdef _WIN32
// Handles open in this process now (Wine always answers 0).
inline int openDescriptors() {
    DWORD n = 0;
    GetProcessHandleCount(GetCurrentProcess(), &n);
    return static_cast<int>(n);
}
#else

// Builds `depth` nested directories named `name` under `root`, with an empty file `leaf` at the
// bottom when given, through descriptors so that the paths may exceed PATH_MAX.
inline void makeChain(const std::string& root, int depth, const std::string& name,
                      const std::string& leaf = {}) {
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        if (mkdirat(fd, name.c_str(), 0755) != 0)
            throw std::runtime_error("mkdirat failed");
        const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = child;
    }
    if (fd < 0)
        throw std::runtime_error("cannot build the chain");
    if (!leaf.empty())
        ::close(openat(fd, leaf.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ::close(fd);
}

// Removes a chain built by makeChain, bottom first, holding one descriptor at a time.
inline void removeChain(const std::string& root, const std::string& name,
                        const std::string& leaf = {}) {
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int depth = 0;
    for (;;) {
        const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0)
            break;
        ::close(fd);
        fd = child;
        ++depth;
    }
    if (!leaf.empty())
        unlinkat(fd, leaf.c_str(), 0);
    for (; depth > 0; --depth) {
        const int parent = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = parent;
        unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
    ::close(fd);
}

// Descriptors open in this process now.
inline int openDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Lowers the soft limit on descriptors for the scope; puts it back afterwards.
class SoftFdLimit {
  public:
    explicit SoftFdLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit rl = saved_;
        rl.rlim_cur = soft;
        ok_ = setrlimit(RLIMIT_NOFILE, &rl) == 0;
    }
    ~SoftFdLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    SoftFdLimit(const SoftFdLimit&) = delete;
    SoftFdLimit& operator=(const SoftFdLimit&) = delete;
    // Whether the lower limit holds.
    bool ok() const { return ok_; }

  private:
    rlimit saved_{};
    bool ok_ = false;
};

#endif

// Descriptors open once they are down to `expected`, or after ten seconds: readers that read
// ahead of a walk close the directories it no longer needs on their own threads, just after it.
inline int descriptorsSettleTo(int expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int n = openDescriptors();
    while (n > expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        n = openDescriptors();
    }
    return n;
}

}  // namespace vantor::test
