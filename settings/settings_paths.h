#pragma once

#include <string>

#include "engine/path_style.h"
#include "settings/settings.h"

namespace vantor {

// settingsPathsFor in the given path syntax: "/" separates on POSIX; "\" and ":" on Windows.
SettingsPaths settingsPathsFor(const std::string& programFile, PathStyle style);

}  // namespace vantor
