#pragma once

#include <string>

namespace vantor::platform::posix {

// The user's home folder, from $HOME, else from the user database; the empty text when it is
// not a folder.
std::string homeDirectory();

// The folder of `name` (XDG_DESKTOP_DIR) in $XDG_CONFIG_HOME/user-dirs.dirs, else `fallback`
// under the home folder; the empty text when it is not a folder.
std::string userDirectory(const std::string& name, const std::string& fallback);

}  // namespace vantor::platform::posix
