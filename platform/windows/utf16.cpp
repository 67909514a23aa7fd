/*
 * Converts between UTF-8 and UTF-16 with two calls each way: the first measures, the second fills
 * a buffer of that size.
 */
#include "platform/windows/utf16.h"

#include <windows.h>

#include <cwchar>

namespace vantor::platform::win {

std::wstring widen(std::string_view utf8) {
    // The system's conversion refuses a length of 0, so empty text returns before it.
    if (utf8.empty())
        return {};
    const int len = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), len, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), len, w.data(), n);
    return w;
}

void narrowInto(const wchar_t* w, int len, std::string& out) {
    if (len < 0)
        len = static_cast<int>(wcslen(w));
    // out may still hold the previous name, so an empty one has to clear it.
    if (len == 0) {
        out.clear();
        return;
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, len, nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, w, len, out.data(), n, nullptr, nullptr);
}

std::string narrow(const wchar_t* w, int len) {
    std::string out;
    narrowInto(w, len, out);
    return out;
}

}  // namespace vantor::platform::win
