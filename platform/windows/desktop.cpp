/*
 * Asks the shell for the desktop folder's path; the empty text when that fails.
 */
#include "platform/desktop.h"
#include "platform/windows/utf16.h"

#include <shlobj.h>
#include <windows.h>

#include <string>

namespace vantor::platform {

std::string desktopDirectory() {
    wchar_t path[MAX_PATH] = {};
    // FALSE: a missing folder is not created.
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOP, FALSE))
        return {};
    return win::narrow(path);
}

}  // namespace vantor::platform
