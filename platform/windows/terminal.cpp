#include "platform/terminal.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace vantor::platform {

bool stderrIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

void setBinaryStdout() {
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace vantor::platform
