#pragma once

#include <string>

namespace vantor::platform {

// The user's desktop folder (UTF-8), or the empty text when the system gives none or it does not
// exist. On POSIX systems this is the XDG desktop directory: XDG_DESKTOP_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop.
std::string desktopDirectory();

}  // namespace vantor::platform
