/*
 * Leaves finding the desktop folder to userDirectory, keyed by XDG_DESKTOP_DIR.
 */
#include "platform/desktop.h"
#include "platform/posix/user_dirs.h"

namespace vantor::platform {

std::string desktopDirectory() {
    return posix::userDirectory("XDG_DESKTOP_DIR", "Desktop");
}

}  // namespace vantor::platform
