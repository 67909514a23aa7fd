/*
 * Lists the mounted volumes by handing the kernel's mountinfo text and a map from device to label
 * to parseMountInfo. The map comes from the links in /dev/disk/by-label, whose escaped names are
 * decoded on the way. probeVolume is a separate step that keeps a volume only if its root is a
 * directory.
 */
#include "platform/volumes.h"

#include <dirent.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/file_checks.h"

namespace vantor::platform {
namespace {

// udev escapes blanks and other bytes in labels as "\x20".
std::string decodeLabel(std::string label) {
    // The search goes on after the byte just decoded, so a backslash that came from "\x5c" does
    // not begin another escape: "\x5cx20" ends as "\x20".
    for (std::size_t at = label.find("\\x"); at != std::string::npos && at + 3 < label.size();
         at = label.find("\\x", at + 1)) {
        const std::string hex = label.substr(at + 2, 2);
        char* end = nullptr;
        const long code = std::strtol(hex.c_str(), &end, 16);
        // strtol stops at the first character it cannot use, so "\x2g" stays as it is.
        if (end == hex.c_str() + 2)
            label.replace(at, 4, 1, static_cast<char>(code));
    }
    return label;
}

// Volume labels by the device path they name. /dev is the kernel's own and answers at once.
std::map<std::string, std::string> labelsByDevice() {
    std::map<std::string, std::string> labels;
    const std::string dir = "/dev/disk/by-label/";
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return labels;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        // realpath allocates its result with malloc, hence free; a link that leads nowhere gives
        // null and is skipped.
        const std::unique_ptr<char, decltype(&::free)> device(
            ::realpath((dir + e->d_name).c_str(), nullptr), &::free);
        if (device)
            labels.emplace(device.get(), decodeLabel(e->d_name));
    }
    ::closedir(d);
    return labels;
}

}  // namespace

std::vector<Volume> mountedVolumes() {
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    if (!in)
        return {{"/", "/", ""}};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseMountInfo(text, labelsByDevice());
}

std::optional<Volume> probeVolume(Volume volume) {
    if (pathKind(volume.root) != PathKind::Directory)
        return std::nullopt;
    return volume;
}

}  // namespace vantor::platform
