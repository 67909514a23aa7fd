/*
 * Checks how the scan options turn settings text and indexes into values. The setters keep the
 * text exactly as typed, while the getters give its parsed form, so a bad size limit reads as no
 * value instead of being rejected when set. The other tests cover the starting values and the
 * choices made for unexpected indexes.
 */
#include "engine/scan_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The number must fit in 32 signed bits before it is multiplied by 1000: "$1A" is 26, hence 26000,
// and "2147483648" gives nothing. Leading spaces are accepted, trailing ones are not, and a sign
// cannot precede "$".
TEST(ScanOptions, LimitTextAsWholeNumberOfMo) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> ko;
    } cases[] = {
        {"10", 10000},
        {"  10", 10000},
        {"+7", 7000},
        {"-3", -3000},
        {"0", 0},
        {"007", 7000},
        {"$1A", 26000},
        {"x1a", 26000},
        {"X10", 16000},
        {"0x10", 16000},
        {"0X7fffffff", 2147483647000},
        {"2147483647", 2147483647000},
        {"-2147483648", -2147483648000},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"-$10", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"10 ", std::nullopt},
        {"1 0", std::nullopt},
        {"- 1", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"$G", std::nullopt},
    };
    // One object serves all cases, so a value left from the previous text would show up on an
    // invalid one.
    ScanOptions o;
    for (const auto& c : cases) {
        o.setLimitText(c.text);
        EXPECT_EQ(o.limitKo(), c.ko) << "'" << c.text << "'";
        EXPECT_EQ(o.limitText(), c.text);
    }
}

TEST(ScanOptions, DesignValues) {
    ScanOptions o;
    EXPECT_EQ(o.kind, EntryKind::Files);
    EXPECT_EQ(o.subdirs, Subdirs::All);
    EXPECT_TRUE(o.acceptedNamesOn && o.excludedExtensionsOn && o.sizeLimitOn);
    EXPECT_EQ(o.limitKo(), 10000);
    EXPECT_EQ(o.acceptedNames(), std::vector<std::string>{"VTS_01_1.VOB"});
    EXPECT_EQ(o.excludedExtensions().size(), 17u);
    EXPECT_EQ(o.excludedExtensions().back(), ".EXE");
}

// The radio groups' item indexes, as the settings file keeps them; -1 when none is selected,
// and any other number a hand-edited file may hold, list as they always did.
TEST(ScanOptions, RadioGroupIndexes) {
    // Only 0 and 2 select a kind of their own. For subdirectories the sign decides: 0 and below
    // give None, anything above gives All.
    struct Case {
        int index;
        EntryKind kind;
        Subdirs subdirs;
    } cases[] = {
        {0, EntryKind::Files, Subdirs::None},
        {1, EntryKind::FilesAndDirectories, Subdirs::All},
        {2, EntryKind::Directories, Subdirs::All},
        {-1, EntryKind::FilesAndDirectories, Subdirs::None},
        {3, EntryKind::FilesAndDirectories, Subdirs::All},
        {-7, EntryKind::FilesAndDirectories, Subdirs::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entryKindOf(c.index), c.kind) << c.index;
        EXPECT_EQ(subdirsOf(c.index), c.subdirs) << c.index;
    }
}

TEST(ScanOptions, ListsSplitTrimmedAndEmptyFieldsDropped) {
    ScanOptions o;
    o.setExcludedExtensions(" vob , Mkv,,.nfo,");
    // A dot is put before each extension even if it has one, so ".nfo" becomes "..NFO".
    EXPECT_EQ(o.excludedExtensions(), (std::vector<std::string>{".VOB", ".MKV", "..NFO"}));
    EXPECT_EQ(o.excludedExtensionsText(), " vob , Mkv,,.nfo,");
    o.setAcceptedNames("");
    EXPECT_TRUE(o.acceptedNames().empty());
    o.setAcceptedNames(",, a b.txt ,c");
    // Accepted names keep their case and inner spaces, unlike extensions, which are upper-cased.
    EXPECT_EQ(o.acceptedNames(), (std::vector<std::string>{"a b.txt", "c"}));
}

}  // namespace
}  // namespace vantor
