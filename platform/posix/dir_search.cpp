// Directory search on POSIX: readdir with d_type, levels opened relative to their parent.
//
// Each open level holds one descriptor. A deep walk would run out of them, so beyond a budget the
// shallowest open level of the walk is parked: its remaining entries are read into memory and
// its descriptor closed. It gets a descriptor back, through openat(child, ".."), once its child
// level ends; the device and inode tell whether that is still the same directory.
#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace vantor::platform {

namespace {

// Descriptors held by all the walks of the process.
std::size_t gOpenLevels = 0;

void raiseDescriptorLimitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        rlimit rl{};
        if (getrlimit(RLIMIT_NOFILE, &rl) != 0)
            return;
        rlim_t want = rl.rlim_max;
        if (want == RLIM_INFINITY || want > (rlim_t{1} << 20))
            want = rlim_t{1} << 20;
        if (rl.rlim_cur < want) {
            rl.rlim_cur = want;
            setrlimit(RLIMIT_NOFILE, &rl);
        }
    });
}

// Half the soft limit is left to the rest of the program.
std::size_t levelBudget() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
        return 512;
    const std::size_t half = static_cast<std::size_t>(rl.rlim_cur / 2);
    return half < 4 ? 4 : half;
}

struct Entry {
    std::string name;
    bool isDir = false;
    bool isLink = false;
    bool sizeKnown = false;
    std::uint64_t size = 0;
};

struct Level {
    int fd = -1;         // -1 while parked
    DIR* dir = nullptr;  // null once its entries are all read
    bool lost = false;   // parked and could not be found again
    dev_t dev = 0;
    ino_t ino = 0;
    std::vector<Entry> rest;  // entries read ahead while parked
    std::size_t restPos = 0;
    Entry cur;
};

// Classifies a directory-read result into `e`; false when the entry is to be passed over (a
// dangling link, or gone already).
bool classify(int dirfd, const char* name, unsigned char type, Entry& e) {
    e.name.assign(name);
    e.isLink = false;
    e.sizeKnown = false;
    e.size = 0;
    struct stat st {};
    switch (type) {
        case DT_DIR:
            e.isDir = true;
            return true;
        case DT_REG:
        case DT_FIFO:
        case DT_CHR:
        case DT_BLK:
        case DT_SOCK:
            e.isDir = false;
            return true;
        case DT_LNK:
            break;
        default:
            if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return false;
            if (!S_ISLNK(st.st_mode)) {
                e.isDir = S_ISDIR(st.st_mode);
                e.sizeKnown = true;
                e.size = e.isDir ? 0 : static_cast<std::uint64_t>(st.st_size);
                return true;
            }
            break;
    }
    // A symbolic link: what it points to.
    if (fstatat(dirfd, name, &st, 0) != 0)
        return false;
    e.isLink = true;
    e.isDir = S_ISDIR(st.st_mode);
    e.sizeKnown = true;
    e.size = e.isDir ? 0 : static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool readOne(Level& l, Entry& out) {
    if (l.dir == nullptr) {
        if (l.restPos >= l.rest.size())
            return false;
        out = std::move(l.rest[l.restPos++]);
        if (l.restPos == l.rest.size()) {
            l.rest = {};
            l.restPos = 0;
        }
        return true;
    }
    for (;;) {
        errno = 0;
        const dirent* d = readdir(l.dir);
        if (d == nullptr)
            return false;
        if (classify(l.fd, d->d_name, d->d_type, out))
            return true;
    }
}

}  // namespace

struct DirSearch::Impl {
    std::vector<Level> levels;
    std::size_t budget = 0;

    ~Impl() {
        while (!levels.empty())
            pop();
    }

    static void closeLevel(Level& l) {
        if (l.dir != nullptr) {
            closedir(l.dir);
            --gOpenLevels;
        } else if (l.fd >= 0) {
            ::close(l.fd);
            --gOpenLevels;
        }
        l.dir = nullptr;
        l.fd = -1;
    }

    void pop() {
        closeLevel(levels.back());
        levels.pop_back();
    }

    // Parks the shallowest level that holds a descriptor, the innermost apart.
    bool parkOne() {
        for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
            Level& l = levels[i];
            if (l.fd < 0)
                continue;
            if (l.dir != nullptr) {
                std::vector<Entry> rest;
                Entry e;
                while (readOne(l, e))
                    rest.push_back(std::move(e));
                l.rest = std::move(rest);
                l.restPos = 0;
            }
            closeLevel(l);
            return true;
        }
        return false;
    }

    // Runs `openIt`, parking levels while the process is out of descriptors.
    template <typename F>
    int openWithRoom(F openIt) {
        if (gOpenLevels >= budget)
            parkOne();
        for (;;) {
            const int fd = openIt();
            if (fd >= 0 || (errno != EMFILE && errno != ENFILE) || !parkOne())
                return fd;
        }
    }

    bool push(int fd) {
        struct stat st {};
        if (fstat(fd, &st) != 0) {
            ::close(fd);
            return false;
        }
        DIR* d = fdopendir(fd);
        if (d == nullptr) {
            ::close(fd);
            return false;
        }
        ++gOpenLevels;
        Level l;
        l.fd = fd;
        l.dir = d;
        l.dev = st.st_dev;
        l.ino = st.st_ino;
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
        const int fd =
            openWithRoom([&] { return openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        // parkOne never touches the innermost two here: the child is innermost, and the parent
        // holds no descriptor.
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_dev != parent.dev || st.st_ino != parent.ino) {
            if (fd >= 0)
                ::close(fd);
            parent.lost = true;
            return;
        }
        parent.fd = fd;
        ++gOpenLevels;
    }
};

DirSearch::DirSearch() : impl_(std::make_unique<Impl>()) {
    raiseDescriptorLimitOnce();
}

DirSearch::~DirSearch() = default;

bool DirSearch::open(const std::string& dir) {
    impl_->budget = levelBudget();
    const int fd = impl_->openWithRoom(
        [&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    return fd >= 0 && impl_->push(fd);
}

bool DirSearch::openChild() {
    if (impl_->levels.empty())
        return false;
    const Level& parent = impl_->levels.back();
    if (parent.fd < 0)
        return false;
    const int parentFd = parent.fd;
    const char* name = parent.cur.name.c_str();
    const int fd = impl_->openWithRoom(
        [&] { return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    return fd >= 0 && impl_->push(fd);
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
    return readOne(l, l.cur);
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
        struct stat st {};
        if (l.fd < 0 || fstatat(l.fd, e.name.c_str(), &st, 0) != 0)
            return std::nullopt;
        e.size = static_cast<std::uint64_t>(st.st_size);
        e.sizeKnown = true;
    }
    return e.size;
}

}  // namespace vantor::platform
