#include "platform/dir_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/directory_stream.h"
#include "platform/error_text.h"
#include "platform/read_ahead.h"
#include "tests/support/deep_chain.h"
#include "tests/support/dir_entries.h"
#include "tests/support/temp_dir.h"

namespace vantor::platform {
namespace {

// Far more than any of these tests holds: the descriptor limit itself is what they lower.
DescriptorBudget budget(64);

namespace fs = std::filesystem;

#ifndef _WIN32
// Symbolic links, a child found through its parent's descriptor, and a size looked up on demand
// are POSIX matters: the Windows search is tested in windows_dir_search_test.cpp.
using test::readAll;
using test::Seen;

TEST(DirSearch, KindsSizesAndLinks) {
    test::TempDir tmp;
    tmp.file("f.bin", 1234);
    tmp.file("big.bin", 5000000000ull);
    tmp.dir("sub");
    fs::create_symlink("f.bin", tmp.path() / "to-file");
    fs::create_directory_symlink("sub", tmp.path() / "to-dir");
    fs::create_symlink("missing", tmp.path() / "dangling");
    fs::create_directory_symlink(".", tmp.path() / "self");

    DirSearch s(budget);
    ASSERT_TRUE(s.open(tmp.str()));
    const std::map<std::string, Seen> want = {
        {".", {true, false, 0}},         {"..", {true, false, 0}},
        {"f.bin", {false, false, 1234}}, {"big.bin", {false, false, 5000000000ull}},
        {"sub", {true, false, 0}},       {"to-file", {false, true, 1234}},
        {"to-dir", {true, true, 0}},     {"self", {true, true, 0}},
    };
    EXPECT_EQ(readAll(s), want);
    EXPECT_EQ(s.depth(), 1u);
}

TEST(DirSearch, ChildOpenedRelativeToItsParent) {
    test::TempDir tmp;
    tmp.file("a/inner.txt", 7);
    DirSearch s(budget);
    ASSERT_TRUE(s.open(tmp.str()));
    while (s.next() && s.name() != "a") {
    }
    ASSERT_EQ(s.name(), "a");
    fs::rename(tmp.path(), tmp.path().string() + "-moved");
    const bool opened = s.openChild();
    fs::rename(tmp.path().string() + "-moved", tmp.path());
    ASSERT_TRUE(opened) << "the child is found through its parent, not by its path";
    const auto inner = readAll(s);
    EXPECT_EQ(inner.at("inner.txt"), (Seen{false, false, 7}));
    s.close();
    EXPECT_EQ(s.depth(), 1u);
    EXPECT_EQ(s.name(), "a") << "the parent keeps its current entry";
}

TEST(DirSearch, VanishedEntryHasNoSize) {
    test::TempDir tmp;
    tmp.file("gone");
    DirSearch s(budget);
    ASSERT_TRUE(s.open(tmp.str()));
    while (s.next() && s.name() != "gone") {
    }
    ASSERT_EQ(s.name(), "gone");
    fs::remove(tmp.path() / "gone");
    EXPECT_EQ(s.size(), std::nullopt);
}

// A directory removed between its opening and its first read gone, as one removed just before
// its opening: Linux answers the read with ENOENT, which is no failure to tell. Both readers,
// the one-at-a-time search and the read-ahead's stream, are held between the two steps here.
TEST(DirSearch, RemovedBetweenItsOpeningAndItsFirstReadIsGoneInSilence) {
    test::TempDir tmp;
    tmp.dir("gone");
    DirSearch s(budget);
    ASSERT_TRUE(s.open(tmp.str() + "/gone"));
    fs::remove(tmp.path() / "gone");
    EXPECT_FALSE(s.next());
    EXPECT_EQ(s.takeLevelFailure(), "");
    s.close();

    // Met as a child, opened relative to its parent.
    tmp.dir("parent/child");
    ASSERT_TRUE(s.open(tmp.str() + "/parent"));
    while (s.next() && s.name() != "child") {
    }
    ASSERT_EQ(s.name(), "child");
    ASSERT_TRUE(s.openChild());
    fs::remove(tmp.path() / "parent" / "child");
    EXPECT_FALSE(s.next());
    EXPECT_EQ(s.takeLevelFailure(), "");
    s.close();
    EXPECT_EQ(s.takeLevelFailure(), "");
}

TEST(DirectoryStream, RemovedBetweenItsOpeningAndItsFirstReadIsGoneInSilence) {
    test::TempDir tmp;
    tmp.dir("gone");
    std::atomic<std::size_t> handles{0};
    DirectoryStream stream;
    ASSERT_TRUE(stream.open(tmp.str() + "/gone", nullptr, {}, handles));
    fs::remove(tmp.path() / "gone");
    StreamBatch batch;
    EXPECT_FALSE(stream.read(batch, {}));
    EXPECT_TRUE(batch.entries.empty());
    EXPECT_EQ(stream.failure(), 0);

    // Opened relative to its parent, as the readers open every directory below the root.
    tmp.dir("parent/child");
    DirectoryStream parent;
    ASSERT_TRUE(parent.open(tmp.str() + "/parent", nullptr, {}, handles));
    DirectoryStream child;
    ASSERT_TRUE(child.open({}, parent.handle(), "child", handles));
    fs::remove(tmp.path() / "parent" / "child");
    EXPECT_FALSE(child.read(batch, {}));
    EXPECT_EQ(child.failure(), 0);
}

// The stream looks up the sizes of the files it is told to, links followed, and of no other:
// a size past 4 GiB whole, an empty file's 0.
TEST(DirectoryStream, LooksUpTheSizesOfTheFilesItIsToldToOnly) {
    test::TempDir tmp;
    tmp.file("a.avi", 1234);
    tmp.file("big.mkv", 5000000000ull);
    tmp.file("empty.mp4");
    tmp.file("other.txt", 99);
    tmp.dir("sub.avi");
    fs::create_symlink("big.mkv", tmp.path() / "link.mkv");
    std::atomic<std::size_t> handles{0};
    DirectoryStream stream;
    ASSERT_TRUE(stream.open(tmp.str(), nullptr, {}, handles));
    StreamBatch batch;
    const auto wanted = [](std::string_view name) {
        return name.find('.') != 0 && name != "other.txt";
    };
    while (stream.read(batch, wanted)) {
    }
    EXPECT_EQ(stream.failure(), 0);
    std::map<std::string, std::optional<std::uint64_t>> sizes;
    for (const StreamEntry& e : batch.entries) {
        if (e.isDir)
            continue;
        sizes[std::string(batch.name(e))] =
            e.sizeState == StreamEntry::Size::Known ? std::optional(e.size) : std::nullopt;
    }
    const std::map<std::string, std::optional<std::uint64_t>> want = {
        {"a.avi", 1234},
        {"big.mkv", 5000000000ull},
        {"empty.mp4", 0},
        {"other.txt", std::nullopt},
        {"link.mkv", 5000000000ull},
    };
    EXPECT_EQ(sizes, want);
}

// A subdirectory gone since its parent was read is no failure; the walk's root was asked for
// by name, and one that cannot be opened is told with the system's reason, by either reader.
TEST(DirSearch, ARootThatCannotBeOpenedIsToldWithItsReason) {
    test::TempDir tmp;
    const std::string none = tmp.str() + "/none";
    const std::string enoent = systemErrorText(ENOENT);
    DirSearch s(budget);
    EXPECT_FALSE(s.open(none));
    EXPECT_EQ(s.openFailure(), enoent);

    ReadAheadPool pool(ReadAheadOptions{});
    ReadAheadSearch ahead(pool, ReadAheadHints{});
    EXPECT_FALSE(ahead.open(none));
    EXPECT_EQ(ahead.openFailure(), enoent);

    std::atomic<std::size_t> handles{0};
    DirectoryStream root;
    EXPECT_FALSE(root.open(none, nullptr, {}, handles));
    EXPECT_EQ(root.openError(), ENOENT);
    DirectoryStream parent, child;
    ASSERT_TRUE(parent.open(tmp.str(), nullptr, {}, handles));
    EXPECT_FALSE(child.open({}, parent.handle(), "none", handles));
    EXPECT_EQ(child.openError(), 0);
}

#endif

TEST(DirSearch, UnsearchableDirectories) {
    test::TempDir tmp;
    tmp.file("file");
    DirSearch s(budget);
    EXPECT_FALSE(s.open(tmp.str() + "/none"));
    EXPECT_FALSE(s.open(tmp.str() + "/file"));
    EXPECT_EQ(s.depth(), 0u);
}

#ifndef _WIN32
// Levels beyond the descriptors allowed, by the search's budget or by the system's limit, are
// parked and found again on the way up: every level still gives all its entries, and no
// descriptor is left behind.
TEST(DirSearch, DeeperThanTheDescriptorLimit) {
    test::TempDir tmp;
    const int depth = 300;
    test::makeChain(tmp.str(), depth, "d");
    const int fds = test::openDescriptors();
    struct Case {
        const char* what;
        std::size_t budget;
        int spare;  // descriptors the system allows beyond those open; 0 for no lower limit
    } cases[] = {{"the system's limit", 64, 12}, {"the budget", 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<test::SoftFdLimit> limit;
        if (c.spare > 0)
            limit.emplace(static_cast<rlim_t>(fds + c.spare));
        DescriptorBudget few(c.budget);
        std::size_t most = 0;
        DirSearch s(few);
        ASSERT_TRUE(s.open(tmp.str()));
        // Down: each level is left at its child entry, with its other entries unread.
        int levels = 1;
        int seen = 0;
        for (;;) {
            while (s.next() && (++seen, s.name() != "d")) {
            }
            most = std::max(most, few.inUse());
            if (s.name() != "d" || !s.openChild())
                break;
            ++levels;
        }
        EXPECT_EQ(levels, depth + 1);
        EXPECT_LE(most, c.budget);
        // Up: every level still gives the entries after its child.
        while (s.depth() > 0) {
            while (s.next())
                ++seen;
            s.close();
        }
        EXPECT_EQ(seen, 3 * depth + 2) << "each entry read once: \".\", \"..\" and the child";
        EXPECT_EQ(few.inUse(), 0u);
    }
    EXPECT_EQ(test::openDescriptors(), fds);
    test::removeChain(tmp.str(), "d");
}

TEST(DirSearch, ClosesEverythingOnDestruction) {
    test::TempDir tmp;
    tmp.dir("a/b/c");
    const int fds = test::openDescriptors();
    {
        DirSearch s(budget);
        ASSERT_TRUE(s.open(tmp.str()));
        for (const char* n : {"a", "b", "c"}) {
            while (s.next() && s.name() != n) {
            }
            ASSERT_TRUE(s.openChild());
        }
        EXPECT_EQ(s.depth(), 4u);
        EXPECT_GE(test::openDescriptors(), fds + 4);
    }
    EXPECT_EQ(test::openDescriptors(), fds);
}

#endif

}  // namespace
}  // namespace vantor::platform
