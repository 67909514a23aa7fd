// The Windows directory search on real trees of the C: drive.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/dir_search.h"
#include "support/dir_entries.h"
#include "support/temp_dir.h"
#include "support/windows_tree.h"

namespace vantor::platform {
namespace {

// Far more than any of these tests holds: the descriptor limit itself is what they lower.
DescriptorBudget budget(64);

using test::readAll;
using test::Seen;
using test::wide;

TEST(WindowsDirSearch, KindsAndFullSizes) {
    test::TempDir tmp;
    ASSERT_EQ(tmp.str().substr(1, 2), ":\\") << "a folder on a drive: " << tmp.str();
    const std::wstring root = wide(tmp.str());
    // Sizes on either side of the 32-bit boundaries: the search's high half must count.
    test::makeFile(root + L"\\small.bin", 1234);
    test::makeFile(root + L"\\two-gib.bin", 3'000'000'000ull);
    test::makeFile(root + L"\\four-gib.bin", 4'294'967'296ull);
    test::makeFile(root + L"\\big.bin", 5'000'000'000ull);
    test::makeDir(root + L"\\Séries");
    test::makeFile(root + L"\\Séries\\Épisode 1.mkv", 7);

    DirSearch s(budget);
    ASSERT_TRUE(s.open(tmp.str()));
    const std::map<std::string, Seen> want = {
        {".", {true, false, 0}},
        {"..", {true, false, 0}},
        {"small.bin", {false, false, 1234}},
        {"two-gib.bin", {false, false, 3'000'000'000ull}},
        {"four-gib.bin", {false, false, 4'294'967'296ull}},
        {"big.bin", {false, false, 5'000'000'000ull}},
        {"Séries", {true, false, 0}},
    };
    EXPECT_EQ(readAll(s), want);

    // A trailing backslash is the same directory; the child comes with its UTF-8 name.
    DirSearch t(budget);
    ASSERT_TRUE(t.open(tmp.str() + "\\"));
    while (t.next() && t.name() != "Séries") {
    }
    ASSERT_EQ(t.name(), "Séries");
    ASSERT_TRUE(t.openChild());
    EXPECT_EQ(readAll(t).at("Épisode 1.mkv"), (Seen{false, false, 7}));
    t.close();
    EXPECT_EQ(t.depth(), 1u);
    EXPECT_EQ(t.name(), "Séries") << "the parent keeps its current entry";
}

// Deeper than MAX_PATH (260): each level is opened through the \\?\ form.
TEST(WindowsDirSearch, LongPathsBeyondMaxPath) {
    test::TempDir tmp;
    const std::string segment(40, 'd');
    // Removed through the \\?\ form, after every search below has closed its levels.
    const test::OwnFolder chain(wide(tmp.str()) + L"\\" + wide(segment));
    std::wstring path = wide(tmp.str());
    const int depth = 20;
    for (int i = 0; i < depth; ++i) {
        path += L"\\" + wide(segment);
        test::makeDir(path);
    }
    test::makeFile(path + L"\\bottom.mkv", 4096);
    ASSERT_GT(path.size(), 800u);

    DirSearch s(budget);
    ASSERT_TRUE(s.open(tmp.str()));
    for (int level = 0; level < depth; ++level) {
        while (s.next() && s.name() != segment) {
        }
        ASSERT_EQ(s.name(), segment) << "level " << level;
        ASSERT_TRUE(s.openChild()) << "level " << level;
    }
    EXPECT_EQ(readAll(s).at("bottom.mkv"), (Seen{false, false, 4096}));

    // Opened by its full path too, in either separator and through "..": the \\?\ form takes
    // a path as it stands, so it must be made full first.
    for (const char* sep : {"\\", "/"}) {
        std::string full = tmp.str();
        for (int i = 0; i < depth; ++i)
            full += sep + segment;
        for (const std::string& p : {full, full + sep + segment + sep + ".."}) {
            DirSearch direct(budget);
            ASSERT_TRUE(direct.open(p)) << p;
            EXPECT_EQ(readAll(direct).count("bottom.mkv"), 1u) << p;
        }
    }
}

TEST(WindowsDirSearch, ReparsePointsAreMarkedAsLinks) {
    test::TempDir tmp;
    const std::wstring root = wide(tmp.str());
    test::makeDir(root + L"\\target");
    test::makeFile(root + L"\\target\\inside.mkv", 10);
    if (!test::makeDirectoryLink(root + L"\\link", root + L"\\target"))
        GTEST_SKIP() << test::kNoReparsePoints;
    DirSearch s(budget);
    ASSERT_TRUE(s.open(tmp.str()));
    EXPECT_EQ(readAll(s).at("link"), (Seen{true, true, 0}));
}

// The size is the entry's own when asked, not the one that came with its name when the
// directory was read: an entry deleted since then has none.
TEST(WindowsDirSearch, SizeIsLookedUpWhenAsked) {
    test::TempDir tmp;
    // Removed through the \\?\ form: std::filesystem::remove_all never gets rid of "x." and
    // tries again for ever.
    const test::OwnFolder folder(wide(tmp.str()) + L"\\sizes");
    ASSERT_TRUE(folder.made());
    const std::wstring& root = folder.path();
    struct Case {
        const char* name;
        bool remove;  // else grown to 5 GB
        std::optional<std::uint64_t> size;
    };
    const Case cases[] = {
        {"gone.mkv", true, std::nullopt},
        {"grown.mkv", false, 5'000'000'000ull},
        // Names that a path without the \\?\ form would lose their end of.
        {"trailing dot.", false, 5'000'000'000ull},
        {"trailing blank ", false, 5'000'000'000ull},
    };
    for (const Case& c : cases)
        test::makeFile(root + L"\\" + wide(c.name), 10);

    DirSearch s(budget);
    ASSERT_TRUE(s.open(tmp.str() + "\\sizes"));
    std::map<std::string, std::optional<std::uint64_t>> got, want;
    while (s.next()) {
        for (const Case& c : cases) {
            if (s.name() != c.name)
                continue;
            const std::wstring path = test::longForm(root + L"\\" + wide(c.name));
            if (c.remove)
                ASSERT_TRUE(DeleteFileW(path.c_str()));
            else
                test::makeFile(path, 5'000'000'000ull);
            got[c.name] = s.size();
            want[c.name] = c.size;
        }
    }
    EXPECT_EQ(got, want);
}

// A drive's root, from a current folder elsewhere on that drive: the size is the root's entry's.
TEST(WindowsDirSearch, SizeInADrivesRoot) {
    const std::wstring file = L"C:\\vantor-dir-search-root.bin";
    if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "C:\\vantor-dir-search-root.bin already exists";
    test::makeFile(file, 1234);
    test::TempDir tmp;
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryW(wide(tmp.str()).c_str());

    std::optional<std::uint64_t> size;
    DirSearch s(budget);
    const bool opened = s.open("C:\\");
    while (opened && s.next()) {
        if (s.name() == "vantor-dir-search-root.bin")
            size = s.size();
    }
    SetCurrentDirectoryW(before);
    DeleteFileW(file.c_str());
    ASSERT_TRUE(opened);
    EXPECT_EQ(size, 1234u);
}

TEST(WindowsDirSearch, UnsearchablePaths) {
    test::TempDir tmp;
    tmp.file("file");
    DirSearch s(budget);
    for (const std::string& p : {tmp.str() + "\\none", tmp.str() + "\\file", tmp.str() + "\\*"})
        EXPECT_FALSE(s.open(p)) << p;
    EXPECT_EQ(s.depth(), 0u);
}

}  // namespace
}  // namespace vantor::platform
#endif
