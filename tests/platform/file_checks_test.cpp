// What the navigator asks of the file system, on real temporary trees.
#include "platform/file_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

using vantor::platform::PathKind;
using vantor::test::TempDir;

// Paths are built by appending the case to the tree's root, so each one is absolute and
// independent of the working directory.
TEST(FileChecks, KindOfPaths) {
    TempDir tree;
    tree.file("a.mkv");
    tree.dir("sous");
    struct Case {
        const char* path;
        PathKind kind;
    };
    // `a.mkv/x` looks for a child of a plain file, and `sous/../a.mkv` must be resolved before its
    // kind is known; the first counts as missing and the second as a file.
    std::vector<Case> cases = {
        {"a.mkv", PathKind::File},         {"sous", PathKind::Directory},
        {"absent", PathKind::Missing},     {"a.mkv/x", PathKind::Missing},
        {"sous/../a.mkv", PathKind::File},
    };
#ifndef _WIN32
    std::filesystem::create_directory_symlink(tree.path() / "sous", tree.path() / "vers_sous");
    // The target is never created. Links are followed, so a dangling one is Missing although the
    // link itself exists.
    std::filesystem::create_symlink(tree.path() / "absent", tree.path() / "pendant");
    ASSERT_EQ(::mkfifo((tree.str() + "/tube").c_str(), 0600), 0);
    cases.push_back({"vers_sous", PathKind::Directory});
    cases.push_back({"pendant", PathKind::Missing});
    // A fifo exists but is neither file nor directory, hence Other and not Missing.
    cases.push_back({"tube", PathKind::Other});
#endif
    for (const Case& c : cases)
        EXPECT_EQ(vantor::platform::pathKind(tree.str() + "/" + c.path), c.kind) << c.path;
    EXPECT_EQ(vantor::platform::pathKind(""), PathKind::Missing);
}

// A leading dot hides a name on POSIX systems, its attribute on Windows.
TEST(FileChecks, ListsDirectoriesAndFilesNotHidden) {
    TempDir tree;
    tree.file("b.avi");
    tree.dir("sous");
    std::vector<std::pair<std::string, bool>> expected = {{"b.avi", false}, {"sous", true}};
#ifndef _WIN32
    tree.file(".cache");
    tree.dir(".cachee");
    std::filesystem::create_directory_symlink(tree.path() / "sous", tree.path() / "lien");
    std::filesystem::create_symlink(tree.path() / "absent", tree.path() / "pendant");
    ASSERT_EQ(::mkfifo((tree.str() + "/tube").c_str(), 0600), 0);
    expected.push_back({"lien", true});  // what it points to; the dangling link and fifo go
#else
    // The first letter picks the attribute: `cache` becomes hidden, `systeme` a system file.
    // Neither is added to `expected`, so both must be left out of the listing.
    for (const char* name : {"cache", "systeme"}) {
        tree.file(name);
        const std::wstring path = (tree.path() / name).wstring();
        ASSERT_TRUE(SetFileAttributesW(
            path.c_str(), name[0] == 'c' ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_SYSTEM));
    }
#endif
    std::vector<std::pair<std::string, bool>> seen;
    vantor::platform::listDirectory(tree.str(), [&](std::string_view name, bool directory) {
        seen.emplace_back(std::string(name), directory);
    });
    // A directory gives its entries in no fixed order, so both lists are sorted, by name first,
    // before they are compared.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);

    seen.clear();
    // A folder that cannot be listed yields no entry: the callback must not run, and `seen`,
    // cleared just before, stays empty.
    vantor::platform::listDirectory(
        tree.str() + "/absent", [&](std::string_view name, bool d) { seen.emplace_back(name, d); });
    EXPECT_TRUE(seen.empty());
}

TEST(FileChecks, CurrentDirectoryIsADirectory) {
    const std::string cwd = vantor::platform::currentDirectory();
    ASSERT_FALSE(cwd.empty());
    EXPECT_EQ(vantor::platform::pathKind(cwd), PathKind::Directory);
}
