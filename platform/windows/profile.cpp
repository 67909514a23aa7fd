#include "platform/profile.h"
#include "platform/windows/utf16.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace vantor::platform {

using win::narrow;
using win::widen;

namespace {

// The profile writer keeps a file in UTF-16 only when it already is; a new file would be written
// in the ANSI code page and lose every name outside it. Returns true when it made the file.
bool createUnicodeFile(const std::wstring& file) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    static const unsigned char bom[] = {0xFF, 0xFE};
    DWORD written = 0;
    BOOL ok = WriteFile(h, bom, sizeof bom, &written, nullptr);
    CloseHandle(h);
    if (!ok || written != sizeof bom) {
        DeleteFileW(file.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string readProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, const std::string& file) {
    std::wstring buf(kProfileValueMax + 1, L'\0');
    DWORD n = GetPrivateProfileStringW(widen(section).c_str(), widen(key).c_str(),
                                       widen(defaultValue).c_str(), buf.data(),
                                       static_cast<DWORD>(buf.size()), widen(file).c_str());
    // A value cut at the buffer's end must not keep half of a surrogate pair.
    if (n == kProfileValueMax && IS_HIGH_SURROGATE(buf[n - 1]))
        --n;
    return narrow(buf.data(), static_cast<int>(n));
}

bool writeProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& file,
                        const ProfileWriteOptions& /*options*/) {
    std::wstring wfile = widen(file);
    // A line break would split the key's line.
    const std::string_view stored =
        std::string_view(value).substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    bool created = createUnicodeFile(wfile);
    BOOL ok = WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(),
                                         widen(stored).c_str(), wfile.c_str());
    if (!ok && created)
        DeleteFileW(wfile.c_str());
    return ok != FALSE;
}

std::optional<std::uint64_t> profileFileSize(const std::string& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(widen(file).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

}  // namespace vantor::platform
