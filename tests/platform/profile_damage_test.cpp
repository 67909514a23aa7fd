// The profile reader and writer over files that other programs, disks or users have damaged.
// The POSIX reader and writer; on Windows the system's own profile functions read the file.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/profile.h"
#include "support/temp_dir.h"

namespace vantor::platform {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

using namespace std::string_literals;  // texts with NUL bytes

// On Windows these run against the system's reader, which settles damage its own way where the
// case says so, and rewrites a damaged file in its own way: there only what it reads back counts.
TEST(ProfileDamage, ReadCases) {
    struct {
        const char* what;
        std::string content;
        std::string expected;        // with "def" as the default
        std::string onWindows = {};  // the system's answer, where it differs
    } cases[] = {
        {"NUL ends the value", "[S]\nk=ab\0cd\n"s, "ab"},
        {"NUL on a line of its own", "[S]\n\0\nk=v\n"s, "v"},
        {"NUL in the section name", "[S\0]\nk=v\n"s, "def", "v"},
        {"NUL right after the equals sign", "[S]\nk=\0v\n"s, ""},
        {"lone CR line ends", "[S]\rk=v\r", "v"},
        {"mixed line ends", "[S]\r\na=1\rb=2\nk=v", "v"},
        {"lone CR inside a value ends its line", "[S]\nk=a\rb\n", "a"},
        // The system takes the bare line as the key, present without a value.
        {"line without equals sign passed over", "[S]\nk\nk=v\n", "v", "def"},
        {"only a line without equals sign", "[S]\nk\n", "def"},
        {"header without its bracket", "[S\nk=v\n", "def"},
        // Without a mark the system reads the ANSI code page (Windows-1252 here).
        {"invalid UTF-8 kept as it is", "[S]\nk=\xFF\xFE\x80\n", "\xFF\xFE\x80", "ÿþ€"},
        {"garbage before the section", "\x01\x02\xFF]]==\n[S]\nk=v\n", "v"},
        {"second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=v\n", "def"},
        {"overlong value of continuation bytes", "[S]\nk=" + std::string(3000, '\x80'),
         std::string(kProfileValueMax, '\x80'),
         [] {
             std::string euros;  // 2047 code-page characters, each three bytes in UTF-8
             for (std::size_t i = 0; i < kProfileValueMax; ++i)
                 euros += "€";
             return euros;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::path file = dir.write("p.ini", c.content);
#ifdef _WIN32
        const std::string& expected = c.onWindows.empty() ? c.expected : c.onWindows;
#else
        const std::string& expected = c.expected;
#endif
        EXPECT_EQ(readProfileString("S", "k", "def", file.string()), expected);
    }
}

TEST(ProfileDamage, WriteCases) {
    struct {
        const char* what;
        std::string before;
        std::string value;
        std::string after;
        std::string readBack;
    } cases[] = {
        {"lone CR kept, key replaced", "[S]\rk=old\rb=2\r", "v", "[S]\rk=v\rb=2\r", "v"},
        {"lone CR kept, key added", "[S]\ra=1\r", "v", "[S]\ra=1\rk=v\r", "v"},
        {"lone CR kept, section added", "[T]\ra=1\r", "v", "[T]\ra=1\r[S]\rk=v\r", "v"},
        {"NUL bytes around kept", "\0\xFF\n[S]\nk=1\n\0tail"s, "2", "\0\xFF\n[S]\nk=2\n\0tail"s,
         "2"},
        {"value cut at a line feed", "[S]\nk=1\n", "a\nb=c", "[S]\nk=a\n", "a"},
        {"value cut at a carriage return", "[S]\nk=1\n", "a\r[T]", "[S]\nk=a\n", "a"},
        {"value cut at a NUL", "[S]\nk=1\n", "a\0b"s, "[S]\nk=a\n", "a"},
        {"value of 5000 characters stored whole", "[S]\nk=1\n", std::string(5000, 'v'),
         "[S]\nk=" + std::string(5000, 'v') + "\n", std::string(kProfileValueMax, 'v')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::path file = dir.write("p.ini", c.before);
        ASSERT_TRUE(writeProfileString("S", "k", c.value, file.string()));
#ifndef _WIN32
        EXPECT_EQ(readFile(file), c.after);
#endif
        EXPECT_EQ(readProfileString("S", "k", "def", file.string()), c.readBack);
    }
}

// Bytes that mean something to the format come often, so that the garbage forms sections, keys,
// comments and line ends of every kind.
std::string garbage(std::mt19937& rng, std::size_t size) {
    static const char meaningful[] = {'[', ']',  '=', ';', '\r', '\n', ' ', '\t',
                                      '"', '\'', 'S', 's', 'k',  'K',  '\0'};
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        const int b = byte(rng);
        text += b < 128 ? meaningful[static_cast<std::size_t>(b) % sizeof meaningful]
                        : static_cast<char>(byte(rng));
    }
    return text;
}

TEST(ProfileDamage, GarbageReadsAndTakesAWrite) {
    std::mt19937 rng(20240611);
    TempDir dir;
    const fs::path file = dir.path() / "p.ini";
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const std::string before =
            garbage(rng, std::uniform_int_distribution<std::size_t>(0, 400)(rng));
        dir.write("p.ini", before);
        const std::string read = readProfileString("S", "k", "def", file.string());
        EXPECT_LE(read.size(), std::max<std::size_t>(before.size(), 3));

        // A written value reads back, and a second write changes that value and nothing else.
        ASSERT_TRUE(writeProfileString("S", "k", "v1", file.string()));
        EXPECT_EQ(readProfileString("S", "k", "def", file.string()), "v1");
        const std::string once = readFile(file);
        ASSERT_TRUE(writeProfileString("S", "k", "value2", file.string()));
        EXPECT_EQ(readProfileString("S", "k", "def", file.string()), "value2");
#ifndef _WIN32
        const std::string twice = readFile(file);
        ASSERT_EQ(twice.size(), once.size() + 4);
        const std::size_t at = twice.find("value2");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(twice.substr(0, at) + "v1" + twice.substr(at + 6), once);
#endif
    }
}

TEST(ProfileDamage, TenMegabyteFile) {
    TempDir dir;
    std::string filler = "[AUTRE]\n";
    while (filler.size() < 10'000'000)
        filler += "cle" + std::to_string(filler.size()) + "=" + std::string(60, 'x') + "\r\n";
    const std::string tail = "; fin\n";
    struct {
        const char* what;
        std::string before;
        std::string readBefore;
        std::string after;
    } cases[] = {
        {"key after ten megabytes", filler + "[S]\nk=old\n" + tail, "old",
         filler + "[S]\nk=new\n" + tail},
        {"one line of ten megabytes", std::string(10'000'000, 'z'), "def",
         std::string(10'000'000, 'z') + "\n[S]\nk=new\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = dir.write("p.ini", c.before);
        EXPECT_EQ(readProfileString("S", "k", "def", file.string()), c.readBefore);
        ASSERT_TRUE(writeProfileString("S", "k", "new", file.string()));
#ifndef _WIN32
        EXPECT_TRUE(readFile(file) == c.after);
#endif
        EXPECT_EQ(readProfileString("S", "k", "def", file.string()), "new");
    }
}

}  // namespace
}  // namespace vantor::platform

#endif
