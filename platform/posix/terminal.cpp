#include "platform/terminal.h"

#include <unistd.h>

namespace vantor::platform {

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void setBinaryStdout() {}

}  // namespace vantor::platform
