/*
 * Looks up the user's home folder and the folders named in user-dirs.dirs. userDirectory takes the
 * file's last usable assignment, puts the home folder in place of $HOME, and turns to a folder
 * under home when there is no such assignment. Both lookups strip trailing slashes and give the
 * empty text unless the result is a folder at that moment.
 */
#include "platform/posix/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace vantor::platform::posix {
namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of `name` (XDG_DESKTOP_DIR) in a user-dirs.dirs file: a double-quoted path that is
// absolute or starts with $HOME, with backslash escapes.
std::optional<std::string> fromUserDirs(const std::string& file, const std::string& home,
                                        const std::string& name) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    const std::string key = name + "=";
    std::string line;
    std::optional<std::string> found;
    while (std::getline(in, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        // The key includes its "=" and must stand right after the leading blanks, so comment lines
        // and longer names do not match.
        if (i == std::string::npos || line.compare(i, key.size(), key) != 0)
            continue;
        i += key.size();
        if (i >= line.size() || line[i] != '"')
            continue;
        std::string value;
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            // Stepping over the backslash here keeps an escaped quote from ending the loop, so the
            // quote becomes part of the value.
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            value += line[i];
        }
        // With home "/home/ann", "$HOME/Films" gives "/home/ann/Films"; "$HOMES/x" is not expanded
        // and, lacking a leading slash, is skipped below.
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

std::string homeDirectory() {
    std::string home = homeFolder();
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return isFolder(home) ? home : std::string();
}

std::string userDirectory(const std::string& name, const std::string& fallback) {
    const std::string home = homeFolder();
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/') {
        config = c;
    } else {
        config = home + "/.config";
    }
    // An empty fallback means the home folder itself: "/home/ann/" loses its slash below. A folder
    // that is named but gone does not lead to the fallback.
    std::string folder =
        fromUserDirs(config + "/user-dirs.dirs", home, name).value_or(home + "/" + fallback);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return isFolder(folder) ? folder : std::string();
}

}  // namespace vantor::platform::posix
