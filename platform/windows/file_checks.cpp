/*
 * Tells what a path names, where the process stands and what a folder holds. Paths come in as
 * UTF-8 and pass through native(), which widens them and turns "/" into "\", before
 * win::extended() readies long ones for the wide functions. currentDirectory() goes the other way
 * and gives "/" back.
 */
#include <windows.h>

#include <algorithm>

#include "platform/file_checks.h"
#include "platform/windows/long_path.h"
#include "platform/windows/utf16.h"

namespace vantor::platform {
namespace {

std::wstring native(const std::string& path) {
    std::wstring w = win::widen(path);
    std::replace(w.begin(), w.end(), L'/', L'\\');
    return w;
}

}  // namespace

PathKind pathKind(const std::string& path) {
    if (path.empty())
        return PathKind::Missing;
    const DWORD attributes = GetFileAttributesW(win::extended(native(path)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Directory;
    return attributes & FILE_ATTRIBUTE_DEVICE ? PathKind::Other : PathKind::File;
}

std::string currentDirectory() {
    // This call counts the terminating zero, the next one does not: for "C:\tmp" they give 7 and
    // 6. An n that reaches buf.size() means the current folder changed to a longer one in between.
    std::wstring buf(GetCurrentDirectoryW(0, nullptr), L'\0');
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
    if (n == 0 || n >= buf.size())
        return "C:/";
    buf.resize(n);
    std::replace(buf.begin(), buf.end(), L'\\', L'/');
    return win::narrow(buf.c_str(), int(buf.size()));
}

void listDirectory(const std::string& dir,
                   const std::function<void(std::string_view name, bool directory)>& take) {
    std::wstring base = native(dir);
    // "C:" has to become "C:\", or the search would list the drive's current folder instead of its
    // root.
    if (!base.empty() && base.back() != L'\\')
        base += L'\\';
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileExW(win::extended(base + L"*").c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::string name;
    do {
        const std::wstring_view w = data.cFileName;
        if (w == L"." || w == L"..")
            continue;
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            continue;
        bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A link's own record does not describe what it leads to, so directory is taken from the
        // target. The size is only there for the call.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            std::uint64_t size = 0;
            if (!win::resolveTarget(base + data.cFileName, directory, size))
                continue;  // leads nowhere
        }
        win::narrowInto(data.cFileName, int(w.size()), name);
        take(name, directory);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

}  // namespace vantor::platform
