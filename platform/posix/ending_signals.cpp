#include "platform/ending_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace vantor::platform {

namespace {

int writeEnd = -1;
volatile std::sig_atomic_t caught = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onEndingSignal(int signal) {
    if (caught) {
        // Asked twice: the program ends now, of that signal.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        ::raise(signal);
        return;
    }
    caught = 1;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(writeEnd, &number, 1);
}

}  // namespace

int catchEndingSignals() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    writeEnd = fds[1];
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // Each handler runs with the others held back, so that two signals at once count as two.
    for (const int s : kSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
    return fds[0];
}

}  // namespace vantor::platform
