// share_fs: a read-only FUSE view of a tree that answers like a network share. Every directory
// listing waits --dir-ms milliseconds and every look-up of an entry's attributes --stat-ms; the
// directories named by --hang wait --hang-ms more on their listing (a server that stops
// answering), a bounded time. Requests are served on several threads, as a share serves several
// clients, and the kernel caches nothing, so every request pays its wait. A hang ends early when
// its caller is interrupted, as on a share mounted with "intr". With --log=FILE each
// hanging listing writes "hang PATH" when it starts and "answer PATH" when it ends.
//
//   share_fs TREE MOUNTPOINT -f [--dir-ms=5] [--stat-ms=1] [--hang=NAME] [--hang-ms=10000]
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Settings {
    char* tree = nullptr;
    int dirMs = 5;
    int statMs = 1;
    char* hang = nullptr;
    int hangMs = 10000;
    char* log = nullptr;
};
Settings settings;
std::string tree;
std::mutex logMutex;

void wait(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void note(const char* what, const char* path) {
    if (settings.log == nullptr)
        return;
    std::lock_guard<std::mutex> lock(logMutex);
    if (FILE* f = std::fopen(settings.log, "a")) {
        std::fprintf(f, "%s %s\n", what, path);
        std::fclose(f);
    }
}

std::string real(const char* path) {
    return tree + path;
}

bool hangs(const char* path) {
    if (settings.hang == nullptr)
        return false;
    const char* base = std::strrchr(path, '/');
    return std::strcmp(base == nullptr ? path : base + 1, settings.hang) == 0;
}

void* init(fuse_conn_info*, fuse_config* cfg) {
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->kernel_cache = 0;
    cfg->intr = 1;
    return nullptr;
}

int getattr(const char* path, struct stat* st, fuse_file_info*) {
    wait(settings.statMs);
    return lstat(real(path).c_str(), st) == 0 ? 0 : -errno;
}

int readlink(const char* path, char* buf, std::size_t size) {
    wait(settings.statMs);
    const ssize_t n = ::readlink(real(path).c_str(), buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = '\0';
    return 0;
}

int opendir(const char* path, fuse_file_info*) {
    DIR* d = ::opendir(real(path).c_str());
    if (d == nullptr)
        return -errno;
    closedir(d);
    return 0;
}

int readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    wait(settings.dirMs);
    if (hangs(path)) {
        note("hang", path);
        // A request the kernel gives up on (its caller ended) is answered at once: otherwise the
        // caller could not end until the hang is over.
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.hangMs);
        while (std::chrono::steady_clock::now() < end) {
            if (fuse_interrupted()) {
                note("interrupted", path);
                return -EINTR;
            }
            wait(10);
        }
        note("answer", path);
    }
    DIR* d = ::opendir(real(path).c_str());
    if (d == nullptr)
        return -errno;
    while (const dirent* e = ::readdir(d)) {
        struct stat st {};
        st.st_ino = e->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(e->d_type));
        if (fill(buf, e->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    closedir(d);
    return 0;
}

int open(const char* path, fuse_file_info* fi) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const int fd = ::open(real(path).c_str(), O_RDONLY);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int read(const char*, char* buf, std::size_t size, off_t off, fuse_file_info* fi) {
    const ssize_t n = pread(static_cast<int>(fi->fh), buf, size, off);
    return n < 0 ? -errno : static_cast<int>(n);
}

int release(const char*, fuse_file_info* fi) {
    ::close(static_cast<int>(fi->fh));
    return 0;
}

#define OPTION(t, p) \
    { t, offsetof(Settings, p), 1 }
const fuse_opt kOptions[] = {OPTION("--dir-ms=%d", dirMs), OPTION("--stat-ms=%d", statMs),
                             OPTION("--hang=%s", hang),    OPTION("--hang-ms=%d", hangMs),
                             OPTION("--log=%s", log),      FUSE_OPT_END};

// The first argument that is no option is the tree; the mount point goes on to FUSE.
int takeTree(void*, const char* arg, int key, fuse_args*) {
    if (key == FUSE_OPT_KEY_NONOPT && settings.tree == nullptr) {
        settings.tree = strdup(arg);
        return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fuse_args args = FUSE_ARGS_INIT(argc, argv);
    if (fuse_opt_parse(&args, &settings, kOptions, takeTree) != 0 || settings.tree == nullptr) {
        std::fprintf(stderr,
                     "usage: share_fs TREE MOUNTPOINT -f [--dir-ms=N] [--stat-ms=N] "
                     "[--hang=NAME] [--hang-ms=N] [--log=FILE]\n");
        return 2;
    }
    char* abs = realpath(settings.tree, nullptr);
    if (abs == nullptr) {
        std::perror(settings.tree);
        return 2;
    }
    tree = abs;
    std::free(abs);
    fuse_operations ops{};
    ops.init = init;
    ops.getattr = getattr;
    ops.readlink = readlink;
    ops.opendir = opendir;
    ops.readdir = readdir;
    ops.open = open;
    ops.read = read;
    ops.release = release;
    // libfuse interrupts a request's thread with SIGUSR1 but, with intr set from init(), installs
    // no handler for it: the signal would end the file system as soon as a caller gave up.
    struct sigaction ignore {};
    ignore.sa_handler = [](int) {};
    sigaction(SIGUSR1, &ignore, nullptr);
    fuse_opt_add_arg(&args, "-oro,default_permissions");
    const int status = fuse_main(args.argc, args.argv, &ops, nullptr);
    fuse_opt_free_args(&args);
    return status;
}
