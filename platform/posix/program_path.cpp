/*
 * Finds the running program through /proc/self/exe and compares its folder with the install folder
 * set at build time. The settings folder's path is built from the environment, else from the user
 * database, without creating it; makePrivateFolder makes a folder along with its missing parents.
 */
#include "platform/program_path.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vantor::platform {

namespace {

bool absolute(const char* path) {
    return path && path[0] == '/';
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string joined(const std::string& folder, const char* name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

}  // namespace

std::string programFilePath() {
    std::string buf(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        // readlink neither ends the text with a NUL nor reports a cut, so only a count below the
        // buffer's size proves the path whole: 256 bytes in a buffer of 256 means another try with
        // 512.
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        // Filled the buffer: the path may have been cut.
        buf.resize(buf.size() * 2);
    }
}

std::string installedProgramFolder() {
#ifdef VANTOR_INSTALL_BINDIR
    return withoutTrailingSlashes(VANTOR_INSTALL_BINDIR);
#else
    return {};
#endif
}

bool runsInstalled(const std::string& programFile) {
    const std::string bin = installedProgramFolder();
    const std::size_t slash = programFile.rfind('/');
    if (bin.empty() || slash == std::string::npos)
        return false;
    // The slash stays in the cut so that a program at "/vantor" gives "/" and not the empty text.
    return withoutTrailingSlashes(programFile.substr(0, slash + 1)) == bin;
}

std::string userSettingsFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); absolute(config))
        return joined(withoutTrailingSlashes(config), "vantor");
    std::string home;
    if (const char* h = std::getenv("HOME"); absolute(h)) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && absolute(pw->pw_dir)) {
        home = pw->pw_dir;
    }
    if (home.empty())
        return {};
    return joined(withoutTrailingSlashes(home), ".config/vantor");
}

bool makePrivateFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // For "/a/b/" the last slash left is at 2, so the parent "/a" is made first; a slash at 0 ends
    // the recursion at the root.
    const std::size_t slash = withoutTrailingSlashes(folder).rfind('/');
    if (slash != std::string::npos && slash > 0 && !makePrivateFolder(folder.substr(0, slash)))
        return false;
    // Another process may make the folder between the stat and this call, so EEXIST counts as
    // success.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool isWritableFile(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(file.c_str(), W_OK) == 0;
}

}  // namespace vantor::platform
