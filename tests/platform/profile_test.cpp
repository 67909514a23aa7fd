#include "platform/profile.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/profile_shape.h"
#include "support/temp_dir.h"

namespace vantor::platform {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

// The same tables run against our reader and writer on POSIX and against the system's profile
// functions on Windows. Where the rules of the settings file leave a point open and the system
// settles it otherwise, the case says what the system gives.
struct ReadCase {
    const char* what;
    const char* content;  // nullptr: no file
    const char* section;
    const char* key;
    const char* expected;             // with "def" as the default
    const char* onWindows = nullptr;  // the system's answer, where it differs
};

const ReadCase kReadCases[] = {
    {"no file", nullptr, "S", "k", "def"},
    {"empty file", "", "S", "k", "def"},
    {"no section", "[T]\nk=v\n", "S", "k", "def"},
    {"no key", "[S]\nother=v\n", "S", "k", "def"},
    {"key in a later section", "[S]\n[T]\nk=v\n", "S", "k", "def"},
    {"key before any section", "k=v\n[S]\n", "S", "k", "def"},
    {"present and empty", "[S]\nk=\n", "S", "k", ""},
    {"blanks only", "[S]\nk= \t \n", "S", "k", ""},
    {"plain", "[S]\nk=v\n", "S", "k", "v"},
    {"no final line end", "[S]\nk=v", "S", "k", "v"},
    {"blanks at both ends", "[S]\n  k \t=  a b  \t\n", "S", "k", "a b"},
    {"double quotes", "[S]\nk= \" a,b \" \n", "S", "k", " a,b "},
    {"single quotes", "[S]\nk='x'\n", "S", "k", "x"},
    {"one pair only", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
    {"quotes that differ", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
    {"a lone quote", "[S]\nk=\"\n", "S", "k", "\""},
    {"an empty pair", "[S]\nk=''\n", "S", "k", ""},
    {"equals sign in the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"names in other case", "[general]\nKEY=v\n", "GENERAL", "key", "v"},
    {"blanks around the section name", "  [ S ]  \nk=v\n", "S", "k", "v"},
    {"non-ASCII letters match exactly", "[É]\nk=v\n", "é", "k", "def"},
    {"first key counts", "[S]\nk=1\nk=2\n", "S", "k", "1"},
    {"first section counts", "[S]\na=1\n[S]\nk=2\n", "S", "k", "def"},
    {"comment line", "[S]\n;k=v\n", "S", "k", "def"},
    {"CR LF", "[S]\r\nk=v\r\n", "S", "k", "v"},
    {"byte-order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
    // Without a mark, Windows reads the file in the ANSI code page (Windows-1252 here).
    {"UTF-8 value", "[S]\nk=/home/zoé/vidéos\n", "S", "k", "/home/zoé/vidéos",
     "/home/zoÃ©/vidÃ©os"},
    {"UTF-8 value after a byte-order mark", "\xEF\xBB\xBF[S]\nk=zoé\n", "S", "k", "zoé"},
};

TEST(ProfileRead, Cases) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::path file = dir.path() / "p.ini";
        if (c.content)
            dir.write("p.ini", c.content);
#ifdef _WIN32
        const char* expected = c.onWindows ? c.onWindows : c.expected;
#else
        const char* expected = c.expected;
#endif
        EXPECT_EQ(readProfileString(c.section, c.key, "def", file.string()), expected);
    }
}

TEST(ProfileRead, NoRegularFileGivesDefault) {
    TempDir dir;
    dir.dir("d.ini");
#ifdef _WIN32
    for (const char* name : {"d.ini"})
#else
    ASSERT_EQ(mkfifo((dir.path() / "f.ini").c_str(), 0600), 0);
    for (const char* name : {"d.ini", "f.ini"})
#endif
        EXPECT_EQ(readProfileString("S", "k", "def", (dir.path() / name).string()), "def") << name;
}

// Ours counts the 2047 in UTF-8 bytes, the system in UTF-16 units: é is two of the one and one of
// the other.
TEST(ProfileRead, LongValuesAreCutOnACharacterBoundary) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    struct {
        std::string stored;
        std::string expected;
        std::string onWindows;  // empty: as expected
    } cases[] = {
        {std::string(2047, 'a'), std::string(2047, 'a'), {}},
        {std::string(3000, 'a'), std::string(2047, 'a'), {}},
        // The system cuts the quoted text to its buffer before dropping the quotes, and then
        // drops a last character as if it were the closing quote.
        {"\"" + std::string(2047, 'a') + "\"", std::string(2047, 'a'), std::string(2046, 'a')},
        {std::string(2046, 'a') + e, std::string(2046, 'a'), std::string(2046, 'a') + e},
        {std::string(2045, 'a') + e + "b", std::string(2045, 'a') + e,
         std::string(2045, 'a') + e + "b"},
    };
    for (const auto& c : cases) {
        TempDir dir;
#ifdef _WIN32
        // The mark makes the system read UTF-8 rather than the ANSI code page.
        fs::path file = dir.write("p.ini", "\xEF\xBB\xBF[S]\nk=" + c.stored + "\n");
        const std::string& expected = c.onWindows.empty() ? c.expected : c.onWindows;
#else
        fs::path file = dir.write("p.ini", "[S]\nk=" + c.stored + "\n");
        const std::string& expected = c.expected;
#endif
        EXPECT_EQ(readProfileString("S", "k", "", file.string()), expected);
    }
}

struct WriteCase {
    const char* what;
    const char* before;  // nullptr: no file
    const char* key;
    const char* value;
    const char* after;
};

// Every write is of section "S". `after` is our writer's text, byte for byte; the system's writer
// settles line ends, blank lines, blanks around names and where a new key goes among comments its
// own way, so on Windows only the shape of the text must agree.
const WriteCase kWriteCases[] = {
    {"new file", nullptr, "k", "v", "[S]\nk=v\n"},
    {"empty file", "", "k", "v", "[S]\nk=v\n"},
    {"new section after the others", "; top\n[T]\na=1\n", "k", "v", "; top\n[T]\na=1\n[S]\nk=v\n"},
    {"new section, no final line end", "[T]\r\na=1", "k", "v", "[T]\r\na=1\r\n[S]\r\nk=v\r\n"},
    {"replaced where it stands", "[S]\na=1\nk=old\nb=2\n", "k", "new", "[S]\na=1\nk=new\nb=2\n"},
    {"spacing before the value kept", "[S]\n  K = old  \n", "k", "new", "[S]\n  K = new\n"},
    {"empty value replaced", "[S]\nk=\n", "k", "v", "[S]\nk=v\n"},
    {"value emptied", "[S]\nk=v\n", "k", "", "[S]\nk=\n"},
    {"replaced on the last line", "[S]\nk=old", "k", "v", "[S]\nk=v"},
    {"CR LF kept", "[S]\r\nk=old\r\n[T]\r\nk=x\r\n", "k", "v", "[S]\r\nk=v\r\n[T]\r\nk=x\r\n"},
    {"new key after the last key line", "[S]\na=1\n\n; next\n[T]\n", "k", "v",
     "[S]\na=1\nk=v\n\n; next\n[T]\n"},
    {"new key in a section without keys", "[S]\n; c\n[T]\n", "k", "v", "[S]\nk=v\n; c\n[T]\n"},
    {"new key, header is the last line", "[S]", "k", "v", "[S]\nk=v\n"},
    {"new key, last key line has no line end", "[S]\r\na=1", "k", "v", "[S]\r\na=1\r\nk=v\r\n"},
    {"first of two keys", "[S]\nk=1\nk=2\n", "k", "v", "[S]\nk=v\nk=2\n"},
    {"first of two sections", "[s]\na=1\n[S]\nk=2\n", "k", "v", "[s]\na=1\nk=v\n[S]\nk=2\n"},
    {"comment that looks like the key", "[S]\n;k=c\n", "k", "v", "[S]\nk=v\n;k=c\n"},
    {"byte-order mark kept", "\xEF\xBB\xBF[S]\nk=1\n", "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
    {"byte-order mark alone", "\xEF\xBB\xBF", "k", "v", "\xEF\xBB\xBF[S]\nk=v\n"},
};

TEST(ProfileWrite, Cases) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::path file = dir.path() / "p.ini";
        if (c.before)
            dir.write("p.ini", c.before);
        ASSERT_TRUE(writeProfileString("S", c.key, c.value, file.string()));
        EXPECT_EQ(test::writtenForm(readFile(file)), test::writtenForm(c.after));
        EXPECT_EQ(readProfileString("S", c.key, "def", file.string()), c.value);
        // Nothing but the file itself is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

#ifndef _WIN32
// POSIX file modes and links, and a file-size limit to make a write fail half-way.
TEST(ProfileWrite, KeepsPermissions) {
    TempDir dir;
    fs::path file = dir.write("p.ini", "[S]\nk=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeProfileString("S", "k", "2", file.string()));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ProfileWrite, ThroughASymbolicLinkRewritesItsTarget) {
    TempDir dir;
    fs::path real = dir.write("real.ini", "[S]\nk=1\n");
    fs::path link = dir.path() / "link.ini";
    fs::create_symlink(real, link);
    ASSERT_TRUE(writeProfileString("S", "k", "2", link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), "[S]\nk=2\n");
}

#endif

TEST(ProfileWrite, FailsWhenTheFolderIsMissing) {
    TempDir dir;
    fs::path file = dir.path() / "missing" / "p.ini";
    EXPECT_FALSE(writeProfileString("S", "k", "v", file.string()));
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST(ProfileWrite, FailsWhenADirectoryStandsInPlaceOfTheFile) {
    TempDir dir;
    dir.write("p.ini/inside", "kept");
    EXPECT_FALSE(writeProfileString("S", "k", "v", (dir.path() / "p.ini").string()));
    EXPECT_EQ(readFile(dir.path() / "p.ini" / "inside"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

#ifndef _WIN32
// Root writes through permission bits, so a file-size limit makes the new text fail half-way.
TEST(ProfileWrite, FailureHalfWayLeavesTheFormerFileWhole) {
    TempDir dir;
    const std::string former = "; settings\n[S]\nk=1\n";
    fs::path file = dir.write("p.ini", former);

    // The limit holds in a child only: the test program keeps its own.
    const int status = test::inChild([&] {
        if (!test::limitFileSize(32))
            return 2;
        return writeProfileString("S", "k", std::string(100, 'x'), file.string()) ? 0 : 1;
    });
    const bool written = status != 1;
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(file), former);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
#endif

}  // namespace
}  // namespace vantor::platform
