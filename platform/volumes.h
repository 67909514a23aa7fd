#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::platform {

// A volume of the drive list.
struct Volume {
    std::string drive;  // "c" on Windows, the mount point elsewhere
    std::string root;   // the volume's top directory, "/" separated
    std::string name;   // as far as it is known without touching the volume
};

// The volumes of this machine that may hold files, sorted by drive, from the system's own table:
// no volume is touched, so none that hangs can hold this up.
std::vector<Volume> mountedVolumes();

// Touches the volume, which may block for as long as it does not answer: its name on Windows
// (a network drive's asks the server). Nothing when it is no volume to show after all (a file
// mounted over another, as containers do for /etc/hosts).
std::optional<Volume> probeVolume(Volume volume);

// POSIX: the volumes that hold files, from the text of /proc/self/mountinfo: pseudo file systems
// and the kernel's own trees left out, a mount point mounted over keeps only its top mount. A
// volume is named by its device's label in `labels` (device path to label), else by the
// device's last path part, else by the source text (such as "overlay"). Sorted by mount point.
std::vector<Volume> parseMountInfo(std::string_view text,
                                   const std::map<std::string, std::string>& labels = {});

}  // namespace vantor::platform
