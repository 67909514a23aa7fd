// Directories that a walk cannot read, or not wholly: each is counted once per run, told to the
// window with the system's reason, and named in the summary; the rest of the list is unchanged.
// Permissions bite only for an unprivileged user: the suites named *AsUser skip under root and
// run again through tests/support/as_user.sh.
#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/support/deep_chain.h"
#include "tests/support/fake_window.h"
#include "tests/support/fields.h"
#include "tests/support/hostile_trees.h"
#include "tests/support/temp_dir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::Listing;

// FakeWindow's `notRead` holds each directory with its reason.
using Window = test::FakeWindow;

// Modes put back on every way out, so that a failed test leaves a tree its user can remove.
class Modes {
  public:
    ~Modes() {
        for (auto it = changed_.rbegin(); it != changed_.rend(); ++it) {
            std::error_code ec;
            fs::permissions(it->first, it->second, ec);
        }
    }
    void set(const fs::path& p, fs::perms mode) {
        changed_.emplace_back(p, fs::status(p).permissions());
        fs::permissions(p, mode);
    }

  private:
    std::vector<std::pair<fs::path, fs::perms>> changed_;
};

class Unreadable : public ::testing::Test {
  protected:
    Unreadable() : engine(w, test::posixConfig()) {
        w.logEvents = false;
        w.opts.kind = EntryKind::FilesAndDirectories;  // files and directories
        w.opts.sizeLimitOn = false;
        w.opts.excludedExtensionsOn = false;
    }

    void run(const std::string& masks = "*.*") {
        w.label1 = w.shownDir = tmp.str();
        w.fileEdit = masks;
        test::run(engine, w);
    }

    // The scan list as paths below the root, "/" after a directory, sorted.
    Listing listed() const {
        Listing out;
        const std::string root = tmp.str() + "/";
        for (const std::string& l : w.scan) {
            std::vector<std::string> c = test::split(l.substr(l.find('|') + 1), "\t");
            EXPECT_EQ(c.size(), 6u) << l;
            c.resize(6);
            std::string full = c[0] + c[1] + c[2] + "/" + c[3] + c[4];
            full = full.substr(std::min(root.size(), full.size()));
            out.push_back(l.find("_rep\t|") != std::string::npos ? full + "/" : full);
        }
        return test::sorted(out);
    }

    std::vector<std::string> notReadDirs() const {
        std::vector<std::string> out;
        for (const auto& [dir, reason] : w.notRead) {
            EXPECT_FALSE(reason.empty()) << dir;
            out.push_back(dir == tmp.str() ? "." : dir.substr(tmp.str().size() + 1));
        }
        return out;
    }

    Window w;
    Engine engine;
    test::TempDir tmp;
    Modes modes;
};

class UnreadableAsUser : public Unreadable {
  protected:
    void SetUp() override {
        if (geteuid() == 0)
            GTEST_SKIP() << "root reads every directory: run through tests/support/as_user.sh";
        const fs::path probe = tmp.dir("probe");
        bool enforced = false;
        {
            Modes m;
            m.set(probe, fs::perms::none);
            enforced = ::access(probe.c_str(), R_OK) != 0;
        }
        fs::remove(probe);
        if (!enforced)
            GTEST_SKIP() << "this file system does not enforce permissions";
    }
};

TEST_F(UnreadableAsUser, EachPlaceIsCountedOnceAndTheRestListed) {
    using P = fs::perms;
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, P>> modes;
        Listing listed;
        std::vector<std::string> notRead;  // sorted: the order met is the directories' own
    };
    const Case cases[] = {
        {"a folder closed to all",
         {{"b", P::none}},
         {"a.mkv", "b/", "c/", "c/d.mkv", "c/f/"},
         {"b"}},
        // Listable but not searchable: its subfolders' lines stay, its files are left out, and
        // it counts once rather than once per entry.
        {"a folder that lists but cannot be searched",
         {{"c", P::owner_read | P::group_read | P::others_read}},
         {"a.mkv", "b/", "b/e.mkv", "c/", "c/f/"},
         {"c"}},
        {"a folder that can be searched but not listed",
         {{"c", P::owner_write | P::owner_exec}},
         {"a.mkv", "b/", "b/e.mkv", "c/"},
         {"c"}},
        {"two folders",
         {{"c/f", P::none}, {"b", P::none}},
         {"a.mkv", "b/", "c/", "c/d.mkv", "c/f/"},
         {"b", "c/f"}},
        {"the run's own directory", {{".", P::none}}, {}, {"."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.notRead.clear();
        w.messages.clear();
        engine.SpeedButton_initialisationClick();
        for (const auto& e : fs::directory_iterator(tmp.path()))
            fs::remove_all(e.path());
        tmp.file("a.mkv");
        tmp.file("b/e.mkv");
        tmp.file("c/d.mkv");
        tmp.dir("c/f");
        {
            Modes m;
            for (const auto& [rel, mode] : c.modes)
                m.set(tmp.path() / rel, mode);
            run();
        }
        EXPECT_EQ(listed(), c.listed);
        std::vector<std::string> notRead = notReadDirs();
        std::sort(notRead.begin(), notRead.end());
        EXPECT_EQ(notRead, c.notRead);
        ASSERT_FALSE(w.notRead.empty());
        const std::string first = w.notRead.front().first;
        const std::string end = c.notRead.size() == 1
                                    ? "1 dossier n'a pas pu être lu : " + first + "."
                                    : std::to_string(c.notRead.size()) +
                                          " dossiers n'ont pas pu être lus, dont " + first + ".";
        ASSERT_FALSE(w.messages.empty());
        const std::string& summary = w.messages.back();
        EXPECT_EQ(summary.substr(summary.size() - std::min(summary.size(), end.size())), end);
    }
}

// Each mask is a walk of its own; a folder that none of them can read is still one folder.
TEST_F(UnreadableAsUser, SeveralMasksMeetTheSameFolderOnce) {
    tmp.file("a.mkv");
    tmp.file("b/c.mkv");
    modes.set(tmp.path() / "b", fs::perms::none);
    run("*.mkv;*.avi;*.*");
    EXPECT_EQ(notReadDirs(), std::vector<std::string>{"b"});
    EXPECT_NE(w.messages.back().find("1 dossier n'a pas pu être lu"), std::string::npos);
    // A second run meets it again: the count is the run's own.
    w.label1 = w.shownDir = (tmp.path() / ".").string();
    test::run(engine, w);
    EXPECT_EQ(notReadDirs().size(), 2u);
    EXPECT_NE(w.messages.back().find("1 dossier n'a pas pu être lu"), std::string::npos);
}

// What stays silent: dangling links and links in a loop are no unreadable places.
TEST_F(Unreadable, LinksThatLeadNowhereAreNoFailure) {
    test::makeLinkTree(tmp.path());
    run();
    EXPECT_TRUE(w.notRead.empty());
    EXPECT_EQ(w.messages.back().find("Attention"), std::string::npos) << w.messages.back();
}

// A limit that leaves exactly `spare` descriptors free: the system hands out the lowest free
// number below the limit, and the open ones may leave gaps.
rlim_t limitLeaving(int spare) {
    std::vector<int> listed, open;
    for (const auto& e : fs::directory_iterator("/proc/self/fd"))
        listed.push_back(std::stoi(e.path().filename().string()));
    // The iterator's own descriptor is closed again by now.
    for (const int fd : listed)
        if (fcntl(fd, F_GETFD) != -1)
            open.push_back(fd);
    std::sort(open.begin(), open.end());
    int limit = 0;
    for (int free = 0;; ++limit) {
        if (!std::binary_search(open.begin(), open.end(), limit)) {
            if (free == spare)
                return static_cast<rlim_t>(limit);
            ++free;
        }
    }
}

// A low descriptor limit is no failure: levels give up their descriptors and the list is
// whole, down to a single descriptor left to the walk (parked levels parked again included).
TEST_F(Unreadable, ALowDescriptorLimitStillGivesTheWholeList) {
    if (!fs::exists("/proc/self/fd"))
        GTEST_SKIP() << "no /proc/self/fd to count the open descriptors";
    for (const char* d : {"a", "a/b", "a/b/c", "a/b/c/d", "a/e", "f", "f/g"}) {
        tmp.file(std::string(d) + "/1.mkv");
        tmp.file(std::string(d) + "/2.mkv");
    }
    test::makeLinkTree(tmp.path() / "f" / "g");
    run();
    const Listing whole = listed();
    ASSERT_EQ(whole.size(), 7u * 3 + 5);
    ASSERT_TRUE(w.notRead.empty());

    // After a whole run: UBSan's type checks take descriptors of their own the first time they
    // meet a type. With none to spare at all the lister's test, without sanitizers, takes over.
    engine.SpeedButton_initialisationClick();
    Listing limited;
    {
        // Put back before the fixture goes: UBSan's checks need descriptors of their own.
        test::SoftFdLimit limit(limitLeaving(1));
        ASSERT_TRUE(limit.ok());
        run();
        limited = listed();
    }
    EXPECT_EQ(limited, whole);
    EXPECT_TRUE(w.notRead.empty());
}

}  // namespace
}  // namespace vantor

#endif
