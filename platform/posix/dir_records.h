#pragma once

// The directory records both POSIX readers take apart: getdents64's on Linux, the same layout
// packed from readdir elsewhere.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
// no getdents64); the bytes written, 0 at the end, negative on an error. A directory removed
// since it was opened is at its end: Linux answers ENOENT for it, which is no failure.
template <class Handle>
long readRecords(Handle& h, char* buf, std::size_t size) {
#ifdef __linux__
    const long n = syscall(SYS_getdents64, h.fd, buf, size);
    if (n < 0 && (errno == ENOENT || errno == ENOTDIR))
        return 0;
    return n;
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

// The size of the file `name` in the directory open as `dirfd`, links followed: 0, or the
// system's error. On Linux the size comes as the file system last knew it: the name was just
// looked up to reach it, so that is the size of that look-up, and a share that keeps no
// attributes (FUSE with no cache) is not asked them a second time, a third of a size's requests.
inline int sizeAt(int dirfd, const char* name, std::uint64_t& size) {
#if defined(__linux__) && defined(STATX_SIZE)
    struct statx stx;
    if (statx(dirfd, name, AT_STATX_DONT_SYNC, STATX_SIZE, &stx) == 0) {
        size = stx.stx_size;
        return 0;
    }
    // A kernel or a sandbox without statx: the plain look-up.
    if (errno != ENOSYS && errno != EINVAL && errno != EPERM)
        return errno;
#endif
    struct stat st;
    if (fstatat(dirfd, name, &st, 0) != 0)
        return errno;
    size = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

// What a directory record stands for, links resolved; `sized` when a stat call gave the size
// on the way.
struct RecordKind {
    bool isDir = false;
    bool isLink = false;
    bool sized = false;
    std::uint64_t size = 0;
};

// Classifies the record `name` of type `type` in the directory open as `dirfd`; false when the
// entry is to be passed over: a dangling link, gone already, or out of reach (then `error` says
// why; it is left alone otherwise).
inline bool classifyRecord(int dirfd, const char* name, unsigned char type, RecordKind& k,
                           int& error) {
    k = RecordKind{};
    // Not zeroed: this runs for every entry, and only a stat call ever fills it.
    struct stat st;
    const auto sized = [&] {
        k.isDir = S_ISDIR(st.st_mode);
        k.sized = true;
        k.size = k.isDir ? 0 : static_cast<std::uint64_t>(st.st_size);
    };
    switch (type) {
        case DT_DIR:
            k.isDir = true;
            return true;
        case DT_REG:
        case DT_FIFO:
        case DT_CHR:
        case DT_BLK:
        case DT_SOCK:
            return true;
        case DT_LNK:
            break;
        default:
            if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (!gone(errno))
                    error = errno;
                return false;
            }
            if (!S_ISLNK(st.st_mode)) {
                sized();
                return true;
            }
            break;
    }
    // A symbolic link: what it points to. A target out of reach is as good as none.
    if (fstatat(dirfd, name, &st, 0) != 0)
        return false;
    sized();
    k.isLink = true;
    return true;
}

}  // namespace vantor::platform::posix
