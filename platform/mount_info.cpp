// The reading of /proc/self/mountinfo's text, kept out of posix/ so that any build can test it.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/volumes.h"

namespace vantor::platform {
namespace {

// Undoes the kernel's octal escapes ("\040" for a blank) in a mountinfo field.
std::string decodeOctal(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [](char c) { return c >= '0' && c <= '7'; };
        // The bound i + 3 < size() means a backslash with fewer than three characters after it is
        // copied as it stands, as is one not followed by three octal digits.
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, the blank.
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            // Three here and one from the loop's own step pass over the four characters of the
            // escape.
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// The separator after `top` must match too, so "/dev/shm" is under "/dev" but "/devices" is not.
// `top` comes without a trailing slash.
bool isUnder(std::string_view path, std::string_view top) {
    return path == top || (path.size() > top.size() && path.substr(0, top.size()) == top &&
                           path[top.size()] == '/');
}

bool holdsFiles(std::string_view fsType, std::string_view mountPoint) {
    static constexpr std::array<std::string_view, 22> pseudo = {
        "proc",       "sysfs",    "cgroup",     "cgroup2",     "devpts", "devtmpfs",
        "debugfs",    "tracefs",  "securityfs", "pstore",      "bpf",    "mqueue",
        "hugetlbfs",  "configfs", "fusectl",    "binfmt_misc", "autofs", "efivarfs",
        "rpc_pipefs", "nsfs",     "selinuxfs",  "ramfs",
    };
    if (std::find(pseudo.begin(), pseudo.end(), fsType) != pseudo.end())
        return false;
    if (isUnder(mountPoint, "/proc") || isUnder(mountPoint, "/sys") || isUnder(mountPoint, "/dev"))
        return false;
    // A tmpfs is left out only at or below /run; one mounted on /tmp, say, still counts.
    return !(fsType == "tmpfs" && isUnder(mountPoint, "/run"));
}

// A label wins, looked up by the whole decoded source. Otherwise "/dev/mapper/home" becomes
// "home", while a source outside /dev/, such as "host:/share", stays whole.
std::string volumeName(const std::string& source,
                       const std::map<std::string, std::string>& labels) {
    if (const auto label = labels.find(source); label != labels.end())
        return label->second;
    return source.rfind("/dev/", 0) == 0 ? source.substr(source.rfind('/') + 1) : source;
}

// The fields are views into `line` and last only as long as its text. Runs of blanks count as one,
// so no field is empty.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

}  // namespace

std::vector<Volume> parseMountInfo(std::string_view text,
                                   const std::map<std::string, std::string>& labels) {
    std::vector<Volume> volumes;
    while (!text.empty()) {
        // Without a final newline find() gives npos, which min() turns into the rest of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        // Split before decoding: a blank decoded from "\040" would otherwise cut a mount point in
        // two.
        const std::vector<std::string_view> fields = splitFields(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // id parent major:minor root mountpoint options [optional...] - type source superoptions
        const auto dash = std::find(fields.begin() + std::min<std::size_t>(6, fields.size()),
                                    fields.end(), std::string_view("-"));
        // The separator is sought from the seventh field on, since the number of optional fields
        // varies; finding it proves that fields[4] exists. Type and source must follow it.
        if (dash == fields.end() || fields.end() - dash < 3)
            continue;
        std::string mountPoint = decodeOctal(fields[4]);
        if (!holdsFiles(dash[1], mountPoint))
            continue;
        // A later mount on the same point hides the earlier one, so the last line kept for a mount
        // point wins.
        std::erase_if(volumes, [&](const Volume& v) { return v.root == mountPoint; });
        std::string name = volumeName(decodeOctal(dash[2]), labels);
        volumes.push_back({mountPoint, mountPoint, std::move(name)});
    }
    // Mount points are unique by now, so the order is fully determined.
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.drive < b.drive; });
    return volumes;
}

}  // namespace vantor::platform
