#include "platform/terminal.h"

#include <unistd.h>

#include <cstdio>

namespace vantor::platform {

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void setBinaryStdout() {}

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void writeOut(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void writeErr(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace vantor::platform
