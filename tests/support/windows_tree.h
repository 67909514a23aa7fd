#pragma once

// Real trees on a Windows drive for the tests of the Windows search and walk: wide paths, the
// \\?\ form for long ones, sparse files of any size, and reparse points where the system can make
// them.
#ifdef _WIN32

#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::test {

inline std::wstring wide(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// The extended-length form, which lifts MAX_PATH; `path` is absolute with backslashes.
inline std::wstring longForm(const std::wstring& path) {
    return path.rfind(L"\\\\?\\", 0) == 0 ? path : L"\\\\?\\" + path;
}

inline void makeDir(const std::wstring& path) {
    if (!CreateDirectoryW(longForm(path).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("CreateDirectoryW failed: " + std::to_string(GetLastError()));
}

// A sparse file of `size` bytes, so that gigabytes cost no disk.
inline void makeFile(const std::wstring& path, std::uint64_t size = 0) {
    HANDLE h = CreateFileW(longForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("CreateFileW failed: " + std::to_string(GetLastError()));
    DWORD returned = 0;
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool ok = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    if (!ok)
        throw std::runtime_error("cannot size the file");
}

inline bool isReparsePoint(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(longForm(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Makes `link` a junction to the directory `target` (absolute), else a directory symbolic link;
// true only when a reparse point really stands there afterwards.
inline bool makeDirectoryLink(const std::wstring& link, const std::wstring& target) {
    makeDir(link);
    HANDLE h = CreateFileW(longForm(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        // The mount-point reparse data: tag, lengths, then the NT and the printed target.
        const std::wstring nt = L"\\??\\" + target;
        const WORD ntBytes = static_cast<WORD>(nt.size() * sizeof(wchar_t));
        const WORD printBytes = static_cast<WORD>(target.size() * sizeof(wchar_t));
        const WORD pathBytes = static_cast<WORD>(ntBytes + printBytes + 2 * sizeof(wchar_t));
        std::vector<unsigned char> buf(8 + 8 + pathBytes);
        auto put16 = [&](std::size_t at, WORD v) { std::memcpy(&buf[at], &v, sizeof v); };
        const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
        std::memcpy(&buf[0], &tag, sizeof tag);
        put16(4, static_cast<WORD>(8 + pathBytes));
        put16(8, 0);
        put16(10, ntBytes);
        put16(12, static_cast<WORD>(ntBytes + sizeof(wchar_t)));
        put16(14, printBytes);
        std::memcpy(&buf[16], nt.c_str(), ntBytes + sizeof(wchar_t));
        std::memcpy(&buf[16 + ntBytes + sizeof(wchar_t)], target.c_str(),
                    printBytes + sizeof(wchar_t));
        DWORD returned = 0;
        DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buf.data(), static_cast<DWORD>(buf.size()),
                        nullptr, 0, &returned, nullptr);
        CloseHandle(h);
    }
    if (isReparsePoint(link))
        return true;
    RemoveDirectoryW(longForm(link).c_str());
    CreateSymbolicLinkW(
        longForm(link).c_str(), target.c_str(),
        SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    return isReparsePoint(link);
}

inline constexpr const char* kNoReparsePoints =
    "this system makes neither a junction nor a symbolic link (Wine: FSCTL_SET_REPARSE_POINT is "
    "not supported and CreateSymbolicLinkW creates nothing)";

// Removes `path` and all below it, however long the paths; reparse points are removed, never
// entered.
inline void removeTree(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(longForm(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return;
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW(longForm(path + L"\\*").c_str(), &d);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = d.cFileName;
                if (name != L"." && name != L"..")
                    removeTree(path + L"\\" + name);
            } while (FindNextFileW(h, &d));
            FindClose(h);
        }
    }
    if (a & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(longForm(path).c_str());
    else
        DeleteFileW(longForm(path).c_str());
}

// A folder made for one test and removed with everything in it: `path` must not exist yet, so
// that a test never touches a folder of the user's (exists() tells whether it could be made).
class OwnFolder {
  public:
    explicit OwnFolder(std::wstring path) : path_(std::move(path)) {
        made_ = GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES &&
                CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~OwnFolder() {
        if (made_)
            removeTree(path_);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    bool made() const { return made_; }
    const std::wstring& path() const { return path_; }

  private:
    std::wstring path_;
    bool made_ = false;
};

}  // namespace vantor::test

#endif
