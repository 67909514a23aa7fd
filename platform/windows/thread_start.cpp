// The stack a thread reserves on Windows is the program's own setting (1 MiB), small enough.
#include <system_error>
#include <thread>

#include "platform/thread_start.h"

namespace vantor::platform {

bool startDetachedThread(std::function<void()> body, std::size_t /*stackBytes*/) noexcept {
    try {
        std::thread([body = std::move(body)] {
            try {
                body();
            } catch (...) {  // the thread's caller is gone: nothing to hand it to
            }
        }).detach();
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<std::uint64_t> threadWaits() {
    return std::nullopt;
}

// The system's heap is one for the whole process.
void shareThreadHeaps() {}

}  // namespace vantor::platform
