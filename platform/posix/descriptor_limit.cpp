/*
 * Raises the soft descriptor limit, counts the descriptors open now, and sizes a budget from the
 * limit and the caller's figures. Nothing is cached: softLimit asks the system at each call, so
 * budgetBeside works from whatever raiseDescriptorLimit achieved.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include "platform/descriptor_budget.h"

namespace vantor::platform {

std::size_t raiseDescriptorLimit() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return 256;
    rlim_t want = rl.rlim_max;
    // An unlimited hard limit asks for 1048576, never for infinity.
    if (want == RLIM_INFINITY || want > (rlim_t{1} << 20))
        want = rlim_t{1} << 20;
    if (rl.rlim_cur < want) {
        rlimit raised = rl;
        raised.rlim_cur = want;
        // A refused raise leaves `rl` as read, so the half comes from the limit in force.
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            rl = raised;
    }
    if (rl.rlim_cur == RLIM_INFINITY)
        return std::size_t{1} << 19;
    // The other half is left to the rest of the program.
    const auto half = static_cast<std::size_t>(rl.rlim_cur / 2);
    return half < 4 ? 4 : half;
}

namespace {

std::size_t softLimit() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return 256;
    return rl.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20
                                        : static_cast<std::size_t>(rl.rlim_cur);
}

}  // namespace

std::size_t openDescriptorCount() {
    if (DIR* d = opendir("/proc/self/fd")) {
        std::size_t n = 0;
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] != '.')
                ++n;
        }
        closedir(d);
        return n > 0 ? n - 1 : 0;  // less the one reading them
    }
    // Without /proc each number is probed; descriptors from 65536 up go uncounted.
    std::size_t n = 0;
    const std::size_t limit = softLimit() < 65536 ? softLimit() : 65536;
    for (std::size_t fd = 0; fd < limit; ++fd) {
        if (fcntl(static_cast<int>(fd), F_GETFD) != -1)
            ++n;
    }
    return n;
}

std::size_t budgetBeside(std::size_t half, std::size_t held, std::size_t margin) {
    const std::size_t limit = softLimit();
    const std::size_t kept = held + margin;
    // Unsigned, so a bare subtraction could wrap: limit 256, held 200, margin 100 leaves 0, and
    // the budget becomes 2.
    const std::size_t left = limit > kept ? limit - kept : 0;
    const std::size_t budget = left < half ? left : half;
    return budget < 2 ? 2 : budget;
}

}  // namespace vantor::platform
