#include <windows.h>

#include "platform/volumes.h"
#include "platform/windows/utf16.h"

namespace vantor::platform {

// The drive letters in use, from the system's mask: no drive is asked anything.
std::vector<Volume> mountedVolumes() {
    std::vector<Volume> volumes;
    const DWORD letters = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((letters & (DWORD{1} << i)) == 0)
            continue;
        const char letter = static_cast<char>('a' + i);
        volumes.push_back({std::string(1, letter), std::string(1, char('A' + i)) + ":/", ""});
    }
    return volumes;
}

// A network drive's name comes from its server, a removable drive's from its medium: either
// may take long. A drive without a readable medium is shown without a name.
std::optional<Volume> probeVolume(Volume volume) {
    const std::wstring root = win::widen(volume.root.substr(0, 2)) + L"\\";
    wchar_t name[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                              0)) {
        volume.name = win::narrow(name);
    }
    return volume;
}

}  // namespace vantor::platform
