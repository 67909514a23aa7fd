#pragma once

#include <string>

namespace vantor::platform {

// The full path of the running program file, as the system reports it (UTF-8); empty when the
// system cannot tell.
std::string programFilePath();

// Whether the program file at `programFile` is an installed one: on POSIX it lies in the bin
// folder of the prefix it was built for (the build says which; installedProgramFolder); on
// Windows it lies under a Program Files folder.
bool runsInstalled(const std::string& programFile);

// The folder an installed program is built to run from; empty where the build does not say.
std::string installedProgramFolder();

// The folder of this user's settings for an installed program: $XDG_CONFIG_HOME/vantor, or
// ~/.config/vantor where that variable is unset or not an absolute path (the home folder from
// $HOME, else from the user database), on Windows %APPDATA%\vantor. Empty when no home folder
// can be found.
std::string userSettingsFolder();

// Makes `folder` with its missing parents, each new one readable by its owner only. True when
// `folder` is a folder afterwards.
bool makePrivateFolder(const std::string& folder);

// Whether `file` exists as a regular file that this process may write.
bool isWritableFile(const std::string& file);

}  // namespace vantor::platform
