/*
 * Returns the first of the user's video and profile folders that exists as a directory, in UTF-8,
 * or an empty string when neither can be found.
 */
#include "platform/videos.h"
#include "platform/windows/utf16.h"

#include <shlobj.h>
#include <windows.h>

#include <string>

namespace vantor::platform {

std::string videosDirectory() {
    wchar_t path[MAX_PATH] = {};
    for (const int folder : {CSIDL_MYVIDEO, CSIDL_PROFILE}) {
        if (!SHGetSpecialFolderPathW(nullptr, path, folder, FALSE))
            continue;
        const DWORD attributes = GetFileAttributesW(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return win::narrow(path);
    }
    return {};
}

}  // namespace vantor::platform
