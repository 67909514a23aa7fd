#include "platform/videos.h"
#include "platform/posix/user_dirs.h"

namespace vantor::platform {

std::string videosDirectory() {
    // A videos folder named but gone: the home folder, as where none is named.
    const std::string videos = posix::userDirectory("XDG_VIDEOS_DIR", "");
    return videos.empty() ? posix::homeDirectory() : videos;
}

}  // namespace vantor::platform
