#include "platform/windows/long_path.h"

#include <windows.h>

namespace vantor::platform::win {

// The extended-length form takes a path as it stands, with no "/" turned into "\\" and no "." or
// ".." resolved, so the path is made full first.
std::wstring longForm(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD n =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return path;
    full.resize(n);
    if (full.size() >= 2 && full[1] == L':')
        return L"\\\\?\\" + full;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return full;
}

// Paths beyond MAX_PATH need the extended-length form.
std::wstring extended(const std::wstring& path) {
    return path.size() < 240 ? path : longForm(path);
}

bool gone(unsigned long error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME;
}

// A reparse point is reported as its target; false when the target is gone.
bool resolveTarget(const std::wstring& full, bool& isDir, std::uint64_t& size) {
    HANDLE h = CreateFileW(extended(full).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return false;
    isDir = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size = isDir ? 0 : (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

}  // namespace vantor::platform::win
