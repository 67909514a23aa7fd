#include <sys/resource.h>

#include "platform/descriptor_budget.h"

namespace vantor::platform {

std::size_t raiseDescriptorLimit() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return 256;
    rlim_t want = rl.rlim_max;
    if (want == RLIM_INFINITY || want > (rlim_t{1} << 20))
        want = rlim_t{1} << 20;
    if (rl.rlim_cur < want) {
        rlimit raised = rl;
        raised.rlim_cur = want;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            rl = raised;
    }
    if (rl.rlim_cur == RLIM_INFINITY)
        return std::size_t{1} << 19;
    // The other half is left to the rest of the program.
    const auto half = static_cast<std::size_t>(rl.rlim_cur / 2);
    return half < 4 ? 4 : half;
}

}  // namespace vantor::platform
