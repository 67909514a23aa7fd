#include "platform/desktop.h"

#include <shlobj.h>
#include <windows.h>

#include <string>

namespace vantor::platform {

std::string desktopDirectory() {
    wchar_t path[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOP, FALSE))
        return {};
    const int wide = static_cast<int>(wcslen(path));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, path, wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, wide, out.data(), bytes, nullptr, nullptr);
    return out;
}

}  // namespace vantor::platform
