#pragma once

// Named trees of the kind that external drives, shares and downloads folders hold, built by code
// under a root directory. Each maker returns what a walk of every entry must list: the paths
// below the root, a directory with a trailing "/", sorted.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace vantor::test {

namespace fs = std::filesystem;

using Listing = std::vector<std::string>;

inline void touch(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + p.string());
    ::close(fd);
}

inline Listing sorted(Listing l) {
    std::sort(l.begin(), l.end());
    return l;
}

// A loop back to the parent, a link to the file system's root, a link to a file, and links
// that lead nowhere: to themselves, in a cycle of two, to a missing name. A walk lists the
// links to directories without entering them and never sees the ones that lead nowhere.
inline Listing makeLinkTree(const fs::path& root) {
    fs::create_directory(root / "a");
    touch(root / "a" / "f.mkv");
    fs::create_directory_symlink("..", root / "a" / "loop");
    fs::create_directory_symlink("/", root / "racine");
    fs::create_symlink("a/f.mkv", root / "lien.mkv");
    fs::create_symlink("soi", root / "soi");
    fs::create_symlink("cycle2", root / "cycle1");
    fs::create_symlink("cycle1", root / "cycle2");
    fs::create_symlink("absent", root / "mort.mkv");
    return {"a/", "a/f.mkv", "a/loop/", "lien.mkv", "racine/"};
}

// A temporary directory in memory where the system has one (/dev/shm), for trees whose making
// would otherwise be dominated by the disk; removed with everything in it.
class ScratchDir {
  public:
    ScratchDir() {
        const bool ram = ::access("/dev/shm", W_OK) == 0;
        std::string templ = (ram ? std::string("/dev/shm") : fs::temp_directory_path().string()) +
                            "/vantor-test-XXXXXX";
        if (::mkdtemp(templ.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch directory");
        path_ = templ;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    fs::path path_;
};

// `count` empty files in `dir`, one open and close each: the quickest way to a huge directory.
inline Listing makeWideDirectory(const fs::path& dir, int count) {
    fs::create_directories(dir);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        throw std::runtime_error("cannot open " + dir.string());
    Listing names;
    names.reserve(static_cast<std::size_t>(count));
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "f%07d.mkv", i);
        const int fd = ::openat(dfd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            ::close(dfd);
            throw std::runtime_error("cannot create a file of the wide directory");
        }
        ::close(fd);
        names.emplace_back(name);
    }
    ::close(dfd);
    return sorted(names);
}

// Names a POSIX file system takes and a spreadsheet or a line-based list may choke on.
inline std::vector<std::string> hostileNames() {
    std::string accents255;
    for (int i = 0; i < 125; ++i)
        accents255 += "é";
    accents255 += "x.mkv";
    return {
        "Épisode d'été 1.mkv",    // accents, apostrophe
        "\xFF\xFE invalide.mkv",  // not UTF-8
        "coupé\xC3.mkv",          // a character cut in two
        "a\tb.mkv",               // tab
        "a\rb.mkv",               // carriage return
        "a\nb.mkv",               // line feed
        "a\x01\x1F\x7F b.mkv",    // other controls and DEL
        "a\u2028b\u2029c.mkv",    // line and paragraph separators
        "a\u0085b.mkv",           // next line
        "a|b.mkv",                // the scan list's own bar
        "=1+1.mkv",               // spreadsheet formulas
        "+SUM(1).mkv",
        "@x.mkv",
        "-5.mkv",
        "=HYPERLINK(\"http:\"\"x\").mkv",
        "\"guillemets\".mkv",
        ".cache.mkv",  // leading dot
        ".mkv",
        "film.",  // trailing dot
        "...",
        std::string(251, 'n') + ".mkv",  // 255 bytes
        accents255,                      // 255 bytes, most in two-byte characters
    };
}

// Every hostile name as a file at the root, and some as directories holding one file.
inline Listing makeNameTree(const fs::path& root) {
    Listing listing;
    for (const std::string& n : hostileNames()) {
        touch(root / n);
        listing.push_back(n);
    }
    for (const std::string& d : std::vector<std::string>{"dir\nwith|odd\tname", "=dir", "\xE9t\xE9",
                                                         std::string(255, 'd')}) {
        fs::create_directory(root / d);
        touch(root / d / "inner.mkv");
        listing.push_back(d + "/");
        listing.push_back(d + "/inner.mkv");
    }
    return sorted(listing);
}

}  // namespace vantor::test
