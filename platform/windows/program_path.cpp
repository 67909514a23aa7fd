#include "platform/program_path.h"

#include <windows.h>

#include <string>

namespace vantor::platform {

namespace {

std::string narrow(const wchar_t* w, int len) {
    if (len <= 0)
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w, len, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, len, s.data(), n, nullptr, nullptr);
    return s;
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

}  // namespace vantor::platform
