// The floor: the least work that walks a tree and lists its *.mkv files, on one thread.
//
//     floor DIR...
//
// Reads each directory with getdents64 and its d_type, opens subdirectories relative to their
// parent, looks up the size of matching names only, and prints "SIZE PATH" per match, like
// find -iname '*.mkv' -printf '%s %p\n'. Nothing that walks and filters the same tree on one
// thread can be much faster; the other tools are measured against it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The fixed head of a record of getdents64; the NUL-terminated name follows d_type.
struct DirentHead {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
};
constexpr std::size_t kNameOffset = offsetof(DirentHead, d_type) + 1;

// The same size as glibc's readdir buffer, so that the floor makes as many calls as a
// readdir walker would.
constexpr std::size_t kDirBuffer = 32 * 1024;
constexpr std::size_t kOutBuffer = 1 << 16;

class Output {
  public:
    ~Output() { flush(); }
    void put(std::string_view s) {
        if (buf_.size() + s.size() > kOutBuffer)
            flush();
        buf_.append(s);
    }
    void flush() {
        std::size_t done = 0;
        while (done < buf_.size()) {
            const ssize_t n = ::write(1, buf_.data() + done, buf_.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        buf_.clear();
    }

  private:
    std::string buf_;
};

bool isMkv(const char* name, std::size_t len) {
    if (len < 4)
        return false;
    const char* e = name + len - 4;
    return e[0] == '.' && (e[1] | 0x20) == 'm' && (e[2] | 0x20) == 'k' && (e[3] | 0x20) == 'v';
}

class Walker {
  public:
    explicit Walker(Output& out) : out_(out), buf_(kDirBuffer) {}

    // `path` holds the directory's path; `fd` is open on it and is closed here.
    void walk(int fd, std::string& path) {
        const std::size_t base = path.size();
        // Subdirectory names of this level, NUL-separated, walked once the level is read so that
        // one read buffer serves every level.
        std::string subdirs;
        for (;;) {
            const long n = syscall(SYS_getdents64, fd, buf_.data(), buf_.size());
            if (n <= 0)
                break;
            for (long off = 0; off < n;) {
                DirentHead d;
                std::memcpy(&d, buf_.data() + off, sizeof d);
                const char* name = buf_.data() + off + kNameOffset;
                off += d.d_reclen;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                const std::size_t len = std::strlen(name);
                unsigned char type = d.d_type;
                struct stat st;
                if (type == DT_UNKNOWN) {
                    if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
                }
                if (isMkv(name, len) && fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                    print(st.st_size, path, name, len);
                if (type == DT_DIR)
                    subdirs.append(name, len + 1);
            }
        }
        for (std::size_t i = 0; i < subdirs.size();) {
            const char* name = subdirs.data() + i;
            const std::size_t len = std::strlen(name);
            i += len + 1;
            const int child = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                continue;
            path.push_back('/');
            path.append(name, len);
            walk(child, path);
            path.resize(base);
        }
        ::close(fd);
    }

  private:
    void print(off_t size, const std::string& dir, const char* name, std::size_t len) {
        char num[24];
        const int k = std::snprintf(num, sizeof num, "%lld ", static_cast<long long>(size));
        out_.put(std::string_view(num, static_cast<std::size_t>(k)));
        out_.put(dir);
        out_.put("/");
        out_.put(std::string_view(name, len));
        out_.put("\n");
    }

    Output& out_;
    std::vector<char> buf_;
};

}  // namespace

int main(int argc, char** argv) {
    // One descriptor per level of the deepest branch.
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
        rl.rlim_cur = rl.rlim_max;
        setrlimit(RLIMIT_NOFILE, &rl);
    }
    if (argc < 2) {
        std::fputs("usage: floor DIR...\n", stderr);
        return 2;
    }
    Output out;
    Walker walker(out);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            std::fprintf(stderr, "floor: %s: %s\n", argv[i], std::strerror(errno));
            status = 1;
            continue;
        }
        std::string path = argv[i];
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        walker.walk(fd, path);
    }
    return status;
}
