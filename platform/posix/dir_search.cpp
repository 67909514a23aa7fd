// Directory search on POSIX: raw directory records with their d_type, levels opened relative to
// their parent.
//
// A walk costs little more than the system calls that read its directories, so each level makes
// no call beyond open, read and close: no fdopendir (two more calls per directory), no stat of
// the directory unless it is parked. All levels read into one shared buffer; the innermost level
// owns it, and a level that gets a child first copies the records it has not handed out yet, so
// that a deep chain costs a few bytes per level rather than a buffer each.
//
// Each open level holds one descriptor. A deep walk would run out of them, so beyond its budget the
// shallowest open level of the walk is parked: its remaining entries are read into memory and
// its descriptor closed. It gets a descriptor back, through openat(child, ".."), once its child
// level ends; the device and inode tell whether that is still the same directory. With a single
// descriptor left to the walk, every level is parked and levels are opened by their full path.
#include "platform/dir_search.h"
#include "platform/error_text.h"
#include "platform/posix/dir_records.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

namespace vantor::platform {

namespace {

using posix::classifyRecord;
using posix::gone;
using posix::kNameAt;
using posix::kReadBuffer;
using posix::readRecords;
using posix::RecordHead;
using posix::RecordKind;

struct Entry {
    std::string name;
    bool isDir = false;
    bool isLink = false;
    bool sizeKnown = false;
    std::uint64_t size = 0;
};

struct Level {
    int fd = -1;        // -1 while parked
    bool eof = false;   // the system has no records left for it
    bool lost = false;  // parked and could not be found again
    // What it was opened with: a path for open(), a name in its parent for openChild().
    std::string opened;
    bool fromPath = false;
    int failure = 0;  // why some of its entries could not be read, until told
    bool told = false;
    dev_t dev = 0;
    ino_t ino = 0;
#ifndef __linux__
    DIR* dir = nullptr;
#endif
    // Records read but not handed out: [pos, end) of `saved` when `ownsRecords`, else of the
    // search's shared buffer.
    bool ownsRecords = false;
    std::vector<char> saved;
    std::size_t pos = 0, end = 0;
    std::vector<Entry> rest;  // entries read ahead while parked
    std::size_t restPos = 0;
    Entry cur;
};

// Classifies a directory record into `e`; false when the entry is to be passed over (a
// dangling link, gone already, or out of reach: then `failure` says why).
bool classify(int dirfd, const char* name, unsigned char type, Entry& e, int& failure) {
    RecordKind k;
    if (!classifyRecord(dirfd, name, type, k, failure))
        return false;
    e.name.assign(name);
    e.isDir = k.isDir;
    e.isLink = k.isLink;
    e.sizeKnown = k.sized;
    e.size = k.size;
    return true;
}

}  // namespace

struct DirSearch::Impl {
    explicit Impl(DescriptorBudget& b) : budget(b) {}
    std::vector<Level> levels;
    DescriptorBudget& budget;
    std::vector<char> shared;

    ~Impl() {
        while (!levels.empty())
            pop();
    }

    void closeLevel(Level& l) {
        if (l.fd >= 0) {
#ifdef __linux__
            ::close(l.fd);
#else
            if (l.dir != nullptr)
                closedir(l.dir);  // and its descriptor
            else
                ::close(l.fd);  // found again after parking: its entries are in `rest`
            l.dir = nullptr;
#endif
            budget.give();
        }
        l.fd = -1;
    }

    void pop() {
        closeLevel(levels.back());
        levels.pop_back();
    }

    // The next entry of `l` from its records, reading more into `buf` when they run out.
    static bool readRecord(Level& l, std::vector<char>& buf, Entry& out) {
        for (;;) {
            if (l.pos >= l.end) {
                if (l.ownsRecords) {
                    l.ownsRecords = false;
                    l.saved = {};
                }
                if (l.eof || l.fd < 0)
                    return false;
                if (buf.empty())
                    buf.resize(kReadBuffer);
                const long n = readRecords(l, buf.data(), buf.size());
                if (n <= 0) {
                    if (n < 0 && l.failure == 0)
                        l.failure = errno;
                    l.eof = true;
                    return false;
                }
                l.pos = 0;
                l.end = static_cast<std::size_t>(n);
            }
            const char* base = l.ownsRecords ? l.saved.data() : buf.data();
            RecordHead h;
            std::memcpy(&h, base + l.pos, sizeof h);
            const char* name = base + l.pos + kNameAt;
            l.pos += h.reclen;
            if (classify(l.fd, name, h.type, out, l.failure))
                return true;
        }
    }

    bool readOne(Level& l, Entry& out) {
        if (!l.rest.empty()) {
            if (l.restPos >= l.rest.size())
                return false;
            out = std::move(l.rest[l.restPos++]);
            if (l.restPos == l.rest.size()) {
                l.rest = {};
                l.restPos = 0;
            }
            return true;
        }
        if (l.fd < 0)
            return false;
        return readRecord(l, shared, out);
    }

    // Keeps the records that the innermost level has not handed out, before a child level
    // reads into the shared buffer.
    void saveInnermost() {
        Level& l = levels.back();
        if (l.ownsRecords || l.pos >= l.end)
            return;
        l.saved.assign(shared.begin() + static_cast<std::ptrdiff_t>(l.pos),
                       shared.begin() + static_cast<std::ptrdiff_t>(l.end));
        l.end -= l.pos;
        l.pos = 0;
        l.ownsRecords = true;
    }

    // Reads the remaining entries of `l` into memory and closes its descriptor.
    void park(Level& l) {
        struct stat st {};
        if (fstat(l.fd, &st) == 0) {
            l.dev = st.st_dev;
            l.ino = st.st_ino;
        } else {
            l.lost = true;
        }
        // A level parked before keeps what it had read ahead then, in front.
        std::vector<Entry> rest;
        if (l.restPos < l.rest.size())
            rest.assign(std::make_move_iterator(l.rest.begin() + std::ptrdiff_t(l.restPos)),
                        std::make_move_iterator(l.rest.end()));
        // Not the shared buffer: the innermost level may hold records there.
        std::vector<char> buf;
        Entry e;
        while (readRecord(l, buf, e))
            rest.push_back(std::move(e));
        l.rest = std::move(rest);
        l.restPos = 0;
        closeLevel(l);
    }

    // Parks the shallowest level that holds a descriptor, the innermost apart.
    bool parkOne() {
        for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
            if (levels[i].fd >= 0) {
                park(levels[i]);
                return true;
            }
        }
        return false;
    }

    static bool outOfDescriptors() {
        return errno == EMFILE || errno == ENFILE;
    }

    // Runs `openIt`, parking levels while the process is out of descriptors.
    template <typename F>
    int openWithRoom(F openIt) {
        if (budget.exhausted())
            parkOne();
        for (;;) {
            const int fd = openIt();
            if (fd >= 0 || !outOfDescriptors() || !parkOne())
                return fd;
        }
    }

    // The full path of level `i`, for when no descriptor is left to open it relative to another.
    std::string pathOf(std::size_t i) const {
        std::size_t from = i;
        while (!levels[from].fromPath && from > 0)
            --from;
        std::string p = levels[from].opened;
        for (std::size_t j = from + 1; j <= i; ++j) {
            if (p.empty() || p.back() != '/')
                p += '/';
            p += levels[j].opened;
        }
        return p;
    }

    // Opens a directory by its path, checked against the device and inode it had.
    static int reopen(const std::string& path, const Level& l) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_dev != l.dev || st.st_ino != l.ino)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    bool push(int fd, std::string opened, bool fromPath) {
        if (fd < 0) {
            openError = errno;
            return false;
        }
        Level l;
        l.fd = fd;
        l.opened = std::move(opened);
        l.fromPath = fromPath;
#ifndef __linux__
        l.dir = fdopendir(fd);
        if (l.dir == nullptr) {
            openError = errno;
            ::close(fd);
            return false;
        }
#endif
        budget.take();
        levels.push_back(std::move(l));
        return true;
    }

    // Gives the parent of the innermost level its descriptor back before the innermost goes.
    void unparkParent() {
        if (levels.size() < 2)
            return;
        Level& child = levels.back();
        Level& parent = levels[levels.size() - 2];
        if (parent.fd >= 0 || parent.lost)
            return;
        const int childFd = child.fd;
        int fd = -1;
        if (childFd >= 0) {
            fd = openWithRoom(
                [&] { return openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        }
        // parkOne never touches the innermost two here: the child is innermost, and the parent
        // holds no descriptor.
        struct stat st {};
        if (fd >= 0 &&
            (fstat(fd, &st) != 0 || st.st_dev != parent.dev || st.st_ino != parent.ino)) {
            ::close(fd);
            fd = -1;
        } else if (fd < 0 && (childFd < 0 || outOfDescriptors())) {
            // The child's own descriptor is the last one: it goes first.
            closeLevel(child);
            fd = reopen(pathOf(levels.size() - 2), parent);
        }
        if (fd < 0) {
            parent.lost = true;
            return;
        }
        parent.fd = fd;
        budget.take();
    }

    int openError = 0;
};

DirSearch::DirSearch(DescriptorBudget& budget) : impl_(std::make_unique<Impl>(budget)) {}

DirSearch::~DirSearch() = default;

bool DirSearch::open(const std::string& dir) {
    impl_->openError = 0;
    if (!impl_->levels.empty())
        impl_->saveInnermost();
    const int fd = impl_->openWithRoom(
        [&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    return impl_->push(fd, dir, true);
}

bool DirSearch::openChild() {
    Impl& im = *impl_;
    im.openError = 0;
    if (im.levels.empty())
        return false;
    Level& parent = im.levels.back();
    if (parent.fd < 0)
        return false;
    im.saveInnermost();
    const int parentFd = parent.fd;
    std::string name = parent.cur.name;
    int fd = im.openWithRoom([&] {
        return openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (fd < 0 && Impl::outOfDescriptors()) {
        // Every other level is parked already: the parent's descriptor is the last one.
        im.park(parent);
        std::string path = im.pathOf(im.levels.size() - 1);
        path += '/';
        path += name;
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } else if (fd < 0 && errno == EACCES) {
        // A parent that can be listed but not searched refuses every entry: it is the parent
        // that is not read, once, and not each of its subdirectories.
        struct stat st;
        if (fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == EACCES) {
            if (parent.failure == 0)
                parent.failure = EACCES;
            im.openError = 0;
            return false;
        }
        errno = EACCES;
    }
    if (fd < 0 && gone(errno)) {
        im.openError = 0;
        return false;
    }
    return im.push(fd, std::move(name), false);
}

std::string DirSearch::openFailure() const {
    return impl_->openError == 0 ? std::string() : systemErrorText(impl_->openError);
}

std::string DirSearch::takeLevelFailure() {
    if (impl_->levels.empty())
        return {};
    Level& l = impl_->levels.back();
    if (l.failure == 0 || l.told)
        return {};
    l.told = true;
    return systemErrorText(l.failure);
}

void DirSearch::close() {
    if (impl_->levels.empty())
        return;
    impl_->unparkParent();
    impl_->pop();
}

std::size_t DirSearch::depth() const {
    return impl_->levels.size();
}

bool DirSearch::next() {
    Level& l = impl_->levels.back();
    return impl_->readOne(l, l.cur);
}

std::string_view DirSearch::name() const {
    return impl_->levels.back().cur.name;
}
bool DirSearch::isDirectory() const {
    return impl_->levels.back().cur.isDir;
}
bool DirSearch::isLink() const {
    return impl_->levels.back().cur.isLink;
}

std::optional<std::uint64_t> DirSearch::size() {
    Level& l = impl_->levels.back();
    Entry& e = l.cur;
    if (e.isDir)
        return 0;
    if (!e.sizeKnown) {
        if (l.fd < 0)
            return std::nullopt;
        if (const int error = posix::sizeAt(l.fd, e.name.c_str(), e.size); error != 0) {
            if (!gone(error) && l.failure == 0)
                l.failure = error;
            return std::nullopt;
        }
        e.sizeKnown = true;
    }
    return e.size;
}

}  // namespace vantor::platform
