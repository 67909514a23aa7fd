#include "platform/program_path.h"

#include <unistd.h>

#include <string>

namespace vantor::platform {

std::string programFilePath() {
    std::string buf(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        // Filled the buffer: the path may have been cut.
        buf.resize(buf.size() * 2);
    }
}

}  // namespace vantor::platform
