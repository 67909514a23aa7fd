/*
 * Finds where the program and its settings live, and checks or prepares those places.
 * specialFolder() asks the shell for a known folder and gives an empty string on failure, which
 * inside() takes as no match and userSettingsFolder() passes on as empty. makePrivateFolder()
 * creates a folder together with its missing parents.
 */
#include "platform/program_path.h"
#include "platform/windows/utf16.h"

#include <shlobj.h>
#include <windows.h>

#include <string>

namespace vantor::platform {

using win::narrow;
using win::widen;

namespace {

std::wstring specialFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

// Whether `path` lies in `folder`, letter case aside as the file system has it.
bool inside(const std::wstring& path, std::wstring folder) {
    if (folder.empty())
        return false;
    // The closing backslash makes the match end at a folder boundary: "C:\Program Files" does not
    // hold "C:\Program Files2\a.exe".
    if (folder.back() != L'\\')
        folder += L'\\';
    return path.size() > folder.size() &&
           CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::string programFilePath() {
    // Long paths may exceed MAX_PATH; a result that fills the buffer may have been cut.
    std::wstring buf(MAX_PATH, L'\0');
    while (buf.size() <= 32768) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return {};
        if (n < buf.size())
            return narrow(buf.data(), static_cast<int>(n));
        buf.resize(buf.size() * 2);
    }
    return {};
}

std::string installedProgramFolder() {
    return {};
}

bool runsInstalled(const std::string& programFile) {
    const std::wstring path = widen(programFile);
    return inside(path, specialFolder(CSIDL_PROGRAM_FILES)) ||
           inside(path, specialFolder(CSIDL_PROGRAM_FILESX86));
}

std::string userSettingsFolder() {
    const std::wstring appData = specialFolder(CSIDL_APPDATA);
    return appData.empty() ? std::string()
                           : narrow(appData.c_str(), static_cast<int>(appData.size())) + "\\vantor";
}

bool makePrivateFolder(const std::string& folder) {
    // Under %APPDATA% the folder inherits the profile's access list, which is the user's own.
    const std::wstring w = widen(folder);
    DWORD attributes = GetFileAttributesW(w.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // CreateDirectoryW makes only the last level, so parents come first. For "C:\a\b" the
    // separator at 4 leads to a call for "C:\a", whose separator at 2 stops the recursion before
    // the drive itself.
    const std::size_t sep = folder.find_last_of("\\/");
    if (sep != std::string::npos && sep > 2 && !makePrivateFolder(folder.substr(0, sep)))
        return false;
    // Another process may have made the folder since its attributes were read, so finding it there
    // counts as success.
    return CreateDirectoryW(w.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool isWritableFile(const std::string& file) {
    // OPEN_EXISTING creates nothing, and as nothing is written the file keeps its content. A
    // read-only file fails here.
    HANDLE h = CreateFileW(widen(file).c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // A device such as NUL also opens for writing, but its type is not FILE_TYPE_DISK.
    const bool regular = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return regular;
}

}  // namespace vantor::platform
