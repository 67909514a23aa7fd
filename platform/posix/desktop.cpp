#include "platform/desktop.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace vantor::platform {
namespace {

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file: a double-quoted path that is absolute
// or starts with $HOME, with backslash escapes.
std::optional<std::string> desktopFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    const std::string key = "XDG_DESKTOP_DIR=";
    std::string line;
    std::optional<std::string> found;
    while (std::getline(in, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, key.size(), key) != 0)
            continue;
        i += key.size();
        if (i >= line.size() || line[i] != '"')
            continue;
        std::string value;
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            value += line[i];
        }
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            value = home + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            continue;
        }
        found = value;  // the last assignment wins, as in a shell
    }
    return found;
}

}  // namespace

std::string desktopDirectory() {
    const std::string home = homeDirectory();
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/') {
        config = c;
    } else {
        config = home + "/.config";
    }
    std::string desktop =
        desktopFromUserDirs(config + "/user-dirs.dirs", home).value_or(home + "/Desktop");
    while (desktop.size() > 1 && desktop.back() == '/')
        desktop.pop_back();
    return isDirectory(desktop) ? desktop : std::string();
}

}  // namespace vantor::platform
