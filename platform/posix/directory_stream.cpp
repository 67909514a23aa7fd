// A directory read by a read-ahead reader: getdents64 records with their d_type, sizes looked up
// relative to the directory.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/directory_stream.h"
#include "platform/posix/dir_records.h"

namespace vantor::platform {

struct DirectoryHandle {
    int fd = -1;
    std::atomic<std::size_t>* count = nullptr;
#ifndef __linux__
    DIR* dir = nullptr;
#endif
    ~DirectoryHandle() {
#ifndef __linux__
        if (dir != nullptr) {
            closedir(dir);
            fd = -1;
        }
#endif
        if (fd >= 0)
            ::close(fd);
        if (count != nullptr)
            count->fetch_sub(1, std::memory_order_relaxed);
    }
};

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
using posix::classifyRecord;
using posix::gone;
using posix::kNameAt;
using posix::kReadBuffer;
using posix::readRecords;
using posix::RecordHead;
using posix::RecordKind;
using posix::sizeAt;

// A path longer than the system takes in one call is opened a piece at a time.
int openPath(const std::string& path) {
    if (path.size() < PATH_MAX - 1)
        return ::open(path.c_str(), kDirFlags);
    std::size_t at = 0;
    int fd = AT_FDCWD;
    while (at < path.size()) {
        std::size_t end = std::min(path.size(), at + PATH_MAX / 2);
        if (end < path.size()) {
            const std::size_t slash = path.rfind('/', end);
            // No place to cut: giving back the folder reached so far would list the wrong one.
            if (slash == std::string::npos || slash <= at) {
                if (fd != AT_FDCWD)
                    ::close(fd);
                errno = ENAMETOOLONG;
                return -1;
            }
            end = slash;
        }
        const std::string piece = path.substr(at, end - at);
        const int next = openat(fd, piece.c_str(), kDirFlags);
        if (fd != AT_FDCWD)
            ::close(fd);
        if (next < 0)
            return -1;
        fd = next;
        at = end;
        while (at < path.size() && path[at] == '/')
            ++at;
    }
    return fd == AT_FDCWD ? -1 : fd;
}

// False when the entry is to be passed over: a dangling link, gone already, or out of reach
// (then `failure` says why, the first such reason kept).
bool classify(int dirfd, const char* name, unsigned char type, StreamEntry& e, int& failure) {
    RecordKind k;
    int error = 0;
    if (!classifyRecord(dirfd, name, type, k, error)) {
        if (failure == 0)
            failure = error;
        return false;
    }
    e.isDir = k.isDir;
    e.isLink = k.isLink;
    if (k.sized) {
        e.sizeState = StreamEntry::Size::Known;
        e.size = k.size;
    }
    return true;
}

}  // namespace

bool DirectoryStream::open(const std::string& path, const std::shared_ptr<DirectoryHandle>& parent,
                           std::string_view name, std::atomic<std::size_t>& openHandles) {
    int fd = -1;
    if (parent != nullptr && parent->fd >= 0) {
        const std::string child(name);
        fd = openat(parent->fd, child.c_str(), kDirFlags | O_NOFOLLOW);
    } else {
        fd = openPath(path);
    }
    if (fd < 0) {
        const int error = errno;
        outOfHandles_ = error == EMFILE || error == ENFILE;
        // A subdirectory gone since its parent was read is no failure; the root was asked for,
        // and is named with the system's reason.
        openError_ = gone(error) && !name.empty() ? 0 : error;
        if (error == EACCES && !name.empty()) {
            // A parent that can be listed but not searched refuses every entry: it is the parent
            // that is not read, once, and not each of its subdirectories.
            struct stat st;
            const std::string child(name);
            const bool refused =
                parent != nullptr && parent->fd >= 0
                    ? fstatat(parent->fd, child.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
                    : ::lstat(path.c_str(), &st) != 0;
            if (refused && errno == EACCES) {
                parentUnsearchable_ = true;
                openError_ = 0;
            }
        }
        return false;
    }
    auto h = std::make_shared<DirectoryHandle>();
    h->fd = fd;
#ifndef __linux__
    h->dir = fdopendir(fd);
    if (h->dir == nullptr) {
        openError_ = errno;
        ::close(fd);
        h->fd = -1;
        return false;
    }
#endif
    h->count = &openHandles;
    openHandles.fetch_add(1, std::memory_order_relaxed);
    handle_ = std::move(h);
    return true;
}

bool DirectoryStream::read(StreamBatch& out,
                           const std::function<std::uint8_t(std::string_view)>& marks) {
    if (buffer_.empty())
        buffer_.resize(kReadBuffer);
    DirectoryHandle& h = *handle_;
    const long n = readRecords(h, buffer_.data(), buffer_.size());
    if (n <= 0) {
        if (n < 0 && failure_ == 0)
            failure_ = errno;
        return false;
    }
    // The records themselves hold the names: one copy of them all rather than one per name.
    const std::size_t base = out.names.size();
    out.names.append(buffer_.data(), static_cast<std::size_t>(n));
    // A record is 24 bytes at least.
    out.entries.reserve(out.entries.size() + static_cast<std::size_t>(n) / 24);
    for (long pos = 0; pos < n;) {
        RecordHead head;
        std::memcpy(&head, buffer_.data() + pos, sizeof head);
        const char* name = buffer_.data() + pos + kNameAt;
        pos += head.reclen;
        StreamEntry e;
        if (!classify(h.fd, name, head.type, e, failure_))
            continue;
        const std::size_t len = std::strlen(name);
        e.nameAt =
            static_cast<std::uint32_t>(base + static_cast<std::size_t>(name - buffer_.data()));
        e.nameLen = static_cast<std::uint32_t>(len);
        if (marks)
            e.marks = marks(std::string_view(name, len));
        if (!e.isDir && e.sizeState == StreamEntry::Size::NotLookedUp && (!marks || e.marks != 0)) {
            if (const int error = sizeAt(h.fd, name, e.size); error == 0) {
                e.sizeState = StreamEntry::Size::Known;
            } else {
                e.sizeState = StreamEntry::Size::Gone;
                e.error = gone(error) ? 0 : error;
            }
        }
        out.entries.push_back(e);
    }
    return true;
}

std::optional<std::uint64_t> sizeOfPath(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
}

}  // namespace vantor::platform
