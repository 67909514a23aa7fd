#include "platform/ending_signals.h"

namespace vantor::platform {

// A window program on Windows is asked to end by its window's messages, which Qt turns into
// the close of the window: no signal to catch.
int catchEndingSignals() {
    return -1;
}

}  // namespace vantor::platform
