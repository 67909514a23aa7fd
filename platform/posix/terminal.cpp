#include "platform/terminal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/error_text.h"

namespace vantor::platform {

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

bool stdoutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

void setBinaryStdout() {}

void setUtf8Stdout() {}  // the bytes are passed on as they are

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// Straight to the descriptor: stdio would keep an error to itself until a flush.
WriteStatus writeOut(std::string_view utf8, std::string& reason) {
    while (!utf8.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, utf8.data(), utf8.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EPIPE)
            return WriteStatus::BrokenPipe;
        if (n <= 0) {
            reason = systemErrorText(n < 0 ? errno : EIO);
            return WriteStatus::Failed;
        }
        utf8.remove_prefix(static_cast<std::size_t>(n));
    }
    return WriteStatus::Written;
}

void writeErr(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace vantor::platform
