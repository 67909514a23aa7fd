#pragma once

#include <string>

#include "engine/path_style.h"
#include "settings/settings.h"

namespace vantor {

// settingsPathsFor in the given path syntax: "/" separates on POSIX; "\" and ":" on Windows.
SettingsPaths settingsPathsFor(const std::string& programFile, PathStyle style);

// Where an installed program at `programFile` keeps its settings: beside it when a writable
// settings file is there, else in `userFolder` (empty: no home folder) under the same file name.
SettingsPaths installedSettingsPathsFor(const std::string& programFile, PathStyle style,
                                        const std::string& userFolder);

}  // namespace vantor
