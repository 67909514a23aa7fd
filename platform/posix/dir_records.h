#pragma once

// The directory records both POSIX readers take apart: getdents64's on Linux, the same layout
// packed from readdir elsewhere.

#include <dirent.h>
#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantor::platform::posix {

// A directory record as getdents64 lays it out: a fixed head, then the name and its NUL, the
// whole padded to `reclen`.
struct RecordHead {
    std::uint64_t ino;
    std::int64_t off;
    unsigned short reclen;
    unsigned char type;
};
inline constexpr std::size_t kNameAt = offsetof(RecordHead, type) + 1;
// As large as glibc's readdir buffer: as many calls as readdir would make, and no more.
inline constexpr std::size_t kReadBuffer = 32 * 1024;

// Fills `buf` with records of the directory open in `h` (its `fd`, and its `dir` where there is
// no getdents64); the bytes written, 0 at the end, negative on an error.
template <class Handle>
long readRecords(Handle& h, char* buf, std::size_t size) {
#ifdef __linux__
    return syscall(SYS_getdents64, h.fd, buf, size);
#else
    std::size_t used = 0;
    for (;;) {
        const long at = telldir(h.dir);
        const dirent* d = readdir(h.dir);
        if (d == nullptr)
            return static_cast<long>(used);
        const std::size_t len = std::strlen(d->d_name);
        const std::size_t reclen = (kNameAt + len + 1 + 7) & ~std::size_t{7};
        if (used + reclen > size) {
            seekdir(h.dir, at);
            return static_cast<long>(used);
        }
        RecordHead head{static_cast<std::uint64_t>(d->d_ino), 0,
                        static_cast<unsigned short>(reclen), d->d_type};
        std::memcpy(buf + used, &head, sizeof head);
        std::memcpy(buf + used + kNameAt, d->d_name, len + 1);
        used += reclen;
    }
#endif
}

// An error that means the entry went away or never led anywhere, which nothing reports.
inline bool gone(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

}  // namespace vantor::platform::posix
