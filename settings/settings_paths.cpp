/*
 * Splits the program file's path as text to get the settings file and the program's folder; only
 * the installed variant consults the disk. It starts from the plain result and moves the settings
 * file to the user's folder when none beside the program is writable. The entry point for the
 * running program chooses between the two.
 */
#include "settings/settings_paths.h"

#include "platform/program_path.h"
#include "platform/videos.h"

namespace vantor {

SettingsPaths settingsPathsFor(const std::string& programFile, PathStyle style) {
    const bool windows = style == PathStyle::Windows;
    const char* separators = windows ? "\\:" : "/";
    const std::size_t sep = programFile.find_last_of(separators);
    const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;

    SettingsPaths paths;
    // A dot before the name belongs to a folder: "/opt/v1.2/app" gives "/opt/v1.2/app.ini".
    const std::size_t dot = programFile.rfind('.');
    paths.iniFile =
        (dot != std::string::npos && dot >= nameStart ? programFile.substr(0, dot) : programFile) +
        ".ini";

    if (sep == std::string::npos)
        return paths;
    paths.repExe = programFile.substr(0, sep + 1);
    const char last = programFile[sep];
    if (windows) {
        // A drive's root ("C:\") and a share's start keep the backslash; a folder drops it.
        const bool keep = sep > 0 && (programFile[sep - 1] == ':' || programFile[sep - 1] == '\\');
        // A path split at a colon keeps it: "C:app.exe" gives "C:".
        if (last == '\\' && !keep)
            paths.repExe.pop_back();
    } else {
        // The root keeps its slash, and so does a slash after another one, as on Windows.
        if (sep > 0 && programFile[sep - 1] != '/')
            paths.repExe.pop_back();
    }
    return paths;
}

SettingsPaths settingsPathsFor(const std::string& programFile) {
    return settingsPathsFor(programFile, kNativePathStyle);
}

SettingsPaths installedSettingsPathsFor(const std::string& programFile, PathStyle style,
                                        const std::string& userFolder) {
    SettingsPaths paths = settingsPathsFor(programFile, style);
    if (platform::isWritableFile(paths.iniFile))
        return paths;
    const bool windows = style == PathStyle::Windows;
    // Without a separator, npos + 1 wraps to 0 and the whole text is the name.
    const std::string iniName =
        paths.iniFile.substr(paths.iniFile.find_last_of(windows ? "\\:" : "/") + 1);
    const std::string sep = windows ? "\\" : "/";
    if (userFolder.empty()) {
        paths.noHome = true;
        // Nothing here expands this text, so it goes with noHome and can only name the place.
        paths.iniFile = (windows ? "%APPDATA%\\vantor\\" : "~/.config/vantor/") + iniName;
        return paths;
    }
    paths.userFolder = userFolder;
    paths.iniFile = userFolder + sep + iniName;
    return paths;
}

SettingsPaths currentSettingsPaths() {
    const std::string program = platform::programFilePath();
    if (!platform::runsInstalled(program))
        return settingsPathsFor(program);
    SettingsPaths paths =
        installedSettingsPathsFor(program, kNativePathStyle, platform::userSettingsFolder());
    // Set even when the settings stay beside the program; if empty, firstFolder() falls back to
    // repExe.
    paths.startFolder = platform::videosDirectory();
    return paths;
}

}  // namespace vantor
