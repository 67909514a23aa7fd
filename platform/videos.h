#pragma once

#include <string>

namespace vantor::platform {

// The user's videos folder (UTF-8), as `xdg-user-dir VIDEOS` tells it on POSIX systems:
// XDG_VIDEOS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, else the home folder; on Windows the
// shell's Videos folder, else the profile folder. The empty text when that folder does not exist.
std::string videosDirectory();

}  // namespace vantor::platform
