// pthreads rather than std::thread: its stack is the soft RLIMIT_STACK, 8 MiB on most systems,
// reserved whole for each thread, which a process under an address-space limit cannot spare
// for two dozen readers.
#include <limits.h>
#include <pthread.h>
#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <memory>
#include <new>

#include "platform/thread_start.h"

namespace vantor::platform {

namespace {

extern "C" void* runBody(void* arg) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
    try {
        (*body)();
    } catch (...) {  // the thread's caller is gone: nothing to hand it to
    }
    return nullptr;
}

}  // namespace

bool startDetachedThread(std::function<void()> body, std::size_t stackBytes) noexcept {
    std::function<void()>* held = nullptr;
    try {
        held = new std::function<void()>(std::move(body));
    } catch (...) {
        return false;
    }
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        delete held;
        return false;
    }
    if (const auto least = static_cast<std::size_t>(PTHREAD_STACK_MIN); stackBytes < least)
        stackBytes = least;
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attr, runBody, held) == 0;
    pthread_attr_destroy(&attr);
    if (!started)
        delete held;
    return started;
}

std::optional<std::uint64_t> threadWaits() {
#ifdef RUSAGE_THREAD
    rusage use{};
    if (getrusage(RUSAGE_THREAD, &use) == 0)
        return static_cast<std::uint64_t>(use.ru_nvcsw);
#endif
    return std::nullopt;
}

// Under an address-space limit, at most a quarter of it goes to heaps' reservations; without one,
// each reader keeps a heap of its own, so that readers never wait on each other's allocations.
void shareThreadHeaps() {
#ifdef __GLIBC__
    constexpr rlim_t kHeapReservation = rlim_t{64} << 20;
    rlimit rl{};
    if (getrlimit(RLIMIT_AS, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
        return;
    const rlim_t heaps = rl.rlim_cur / 4 / kHeapReservation;
    mallopt(M_ARENA_MAX, heaps < 1 ? 1 : heaps > 64 ? 64 : static_cast<int>(heaps));
#endif
}

}  // namespace vantor::platform
