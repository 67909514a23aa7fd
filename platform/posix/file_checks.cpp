/*
 * Asks the system what a path leads to, where the process stands and which visible files and
 * folders a directory holds, following symbolic links and turning failed system calls into plain
 * results.
 */
#include "platform/file_checks.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vantor::platform {

PathKind pathKind(const std::string& path) {
    struct stat st {};
    // A dangling link is Missing, and so is a path that stat may not reach for lack of permission.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return PathKind::Missing;
    if (S_ISDIR(st.st_mode))
        return PathKind::Directory;
    return S_ISREG(st.st_mode) ? PathKind::File : PathKind::Other;
}

std::string currentDirectory() {
    std::string buf(4096, '\0');
    // ERANGE means the path did not fit: 4096 bytes become 8192, and so on.
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

void listDirectory(const std::string& dir,
                   const std::function<void(std::string_view name, bool directory)>& take) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return;
    std::string base = dir;
    if (base.empty() || base.back() != '/')
        base += '/';
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.front() == '.')
            continue;  // hidden, and the system's "." and ".."
        bool directory = e->d_type == DT_DIR;
        bool wanted = directory || e->d_type == DT_REG;  // no look-up for most records
        // A link's record does not tell its target's type, and some file systems give none; if
        // stat fails, the entry is dropped.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            wanted = ::stat((base + e->d_name).c_str(), &st) == 0 &&
                     (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
            directory = wanted && S_ISDIR(st.st_mode);
        }
        // The name points into readdir's record, which the next call may overwrite: a callback
        // that keeps it must copy it.
        if (wanted)
            take(name, directory);
    }
    ::closedir(d);
}

}  // namespace vantor::platform
