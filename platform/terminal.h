#pragma once

namespace vantor::platform {

// Whether standard error is a terminal, where a progress line makes sense.
bool stderrIsTerminal();
// Standard output passes bytes through untouched (no CR added before LF).
void setBinaryStdout();

}  // namespace vantor::platform
