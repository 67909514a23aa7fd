#include "platform/profile.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace vantor::platform {

namespace {

std::wstring widen(std::string_view s) {
    if (s.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string narrow(const wchar_t* w, int len) {
    if (len <= 0)
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w, len, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, len, s.data(), n, nullptr, nullptr);
    return s;
}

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
                        const std::string& value, const std::string& file) {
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

}  // namespace vantor::platform
