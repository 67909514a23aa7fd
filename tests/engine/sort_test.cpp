#include "engine/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

std::vector<std::string> shuffledSort(std::vector<std::string> lines) {
    std::mt19937 rng(42);
    std::shuffle(lines.begin(), lines.end(), rng);
    platform::Collator collator("fr_FR");
    trie_memo(lines, collator);
    return lines;
}

TEST(TrieMemo, ScanLinePrefixesComeInTheirListingOrder) {
    std::vector<std::string> expected;
    for (int level = 1; level <= 9; ++level) {
        for (const char* n : {"001", "002", "009", "010", "099", "100"}) {
            expected.push_back(std::to_string(level) + "-" + n + "\t|C\t:\\\tx\ty\t.mkv\t1 Ko");
        }
    }
    EXPECT_EQ(shuffledSort(expected), expected);
}

TEST(TrieMemo, NumbersFrom1000OnCompareAsText) {
    std::vector<std::string> lines = {"1-100\t|a", "1-1000\t|b", "1-101\t|c", "1-099\t|d"};
    EXPECT_EQ(shuffledSort(lines),
              (std::vector<std::string>{"1-099\t|d", "1-100\t|a", "1-1000\t|b", "1-101\t|c"}));
}

TEST(TrieMemo, HyphenIsPassedOverSoTwoDigitLevelsRunIntoTheNumber) {
    std::vector<std::string> lines = {"1-004\t|a", "10-005\t|b"};
    EXPECT_EQ(shuffledSort(lines), (std::vector<std::string>{"10-005\t|b", "1-004\t|a"}));
}

TEST(Collator, WordSortRules) {
    platform::Collator c("fr_FR");
    struct Case {
        const char* a;
        const char* b;
        int sign;
        // Which of two otherwise equal texts the hyphen or apostrophe puts first is left to the
        // locale: the system's word sort on Windows puts the text holding it after.
        bool reversedOnWindows = false;
    } cases[] = {
        {"abc", "ABC", 0},              // case never decides
        {"Éte", "éte", 0},              // nor for accented letters
        {"co-op", "coop", -1, true},    // the hyphen decides only between otherwise equal texts
        {"coop", "co-op", 1, true},     //
        {"co-op", "coopa", -1},         // and otherwise is passed over
        {"l'eau", "leau", -1, true},    // the apostrophe too
        {"l'eau", "leaux", -1},         //
        {"-'l'e-a'-u'-", "leauz", -1},  // however many, wherever they are
        {"-'l'e-a'-uz'-", "leau", 1},   // and only they
        {" a", "0", -1},                // blanks before digits
        {"!", "0", -1},                 // punctuation before digits
        {"\t", "0", -1},                // the tab too
        {"9", "a", -1},                 // digits before letters
        {"e", "é", -1},                 // accents count after the letters
        {"é", "f", -1},                 //
        {"_rep", "a", -1},              // symbols before letters
    };
    for (const auto& cs : cases) {
        int r = c.compare(cs.a, cs.b);
        int sign = (r > 0) - (r < 0);
#ifdef _WIN32
        const int expected = cs.reversedOnWindows ? -cs.sign : cs.sign;
#else
        const int expected = cs.sign;
#endif
        EXPECT_EQ(sign, expected) << cs.a << " vs " << cs.b;
    }
}

#ifndef _WIN32
// Where ICU is not installed the lister sorts by the ASCII rules (ListerLimits.WithoutIcu...).
TEST(Collator, TheAsciiFallbackKeepsTheWordSortRules) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},       {"co-op", "coop", -1},   {"coop", "co-op", 1},
        {"co-op", "coopa", -1},  {"l'eau", "leaux", -1},  {"-'l'e-a'-u'-", "leauz", -1},
        {" a", "0", -1},         {"!", "0", -1},          {"\t", "0", -1},
        {"9", "a", -1},          {"_rep", "a", -1},       {"Z", "a", 1},
        {"10-005", "1-004", -1}, {"1-100", "1-1000", -1}, {"1-1000", "1-101", -1},
        {"z", "é", -1},          {"", "a", -1},
    };
    for (const auto& c : cases) {
        const int r = platform::compareAsciiWordSort(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(Collator, ALocaleWithoutALanguageSortsInFrench) {
    struct {
        const char* lcAll;
        const char* lcCollate;
        const char* lang;
        const char* locale;
    } cases[] = {
        {nullptr, nullptr, nullptr, "fr_FR"},
        {"", "", "", "fr_FR"},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", "fr_FR"},  // the first one set decides
        {nullptr, "C.UTF-8", "de_DE", "fr_FR"},
        {nullptr, nullptr, "POSIX", "fr_FR"},
        {"", "sv_SE.UTF-8", "C", "sv_SE"},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "de_DE"},
        {"en_GB", nullptr, nullptr, "en_GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::collationLocaleOf(c.lcAll, c.lcCollate, c.lang), c.locale)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCollate ? c.lcCollate : "-") << " "
            << (c.lang ? c.lang : "-");
}
#endif

// The suites run under C.UTF-8: the user's own sort is still the word sort.
TEST(Collator, TheUsersOwnSortIsAWordSort) {
    std::vector<std::string> lines = {"b", "_rep", "A", "é", "2", "a-c", "ab"};
    platform::Collator().sort(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"_rep", "2", "A", "ab", "a-c", "b", "é"}));
}

TEST(Collator, CaseInsensitiveEquality) {
    EXPECT_TRUE(platform::equalIgnoringCase("/Films/Été", "/films/ÉTÉ"));
    EXPECT_FALSE(platform::equalIgnoringCase("/Films", "/Films2"));
    EXPECT_FALSE(platform::equalIgnoringCase("e", "é"));
    EXPECT_TRUE(platform::equalIgnoringCase("/Films/K2", "/films/k2"));
    EXPECT_FALSE(platform::equalIgnoringCase("/Films/K2", "/Films/K2/"));
    EXPECT_FALSE(platform::equalIgnoringCase("/a[", "/A{"));
#ifndef _WIN32
    // ICU's case folding takes the Kelvin sign to k: ASCII on one side only is no shortcut.
    EXPECT_TRUE(platform::equalIgnoringCase("/Films/\u212A2", "/films/k2"));
#endif
}

// The sort keeps each text without its hyphens and apostrophes in the text's own storage while
// it sorts: every text comes back whole, in the order of compare(), with texts of no, one or
// many of them anywhere.
TEST(Collator, SortGivesBackEveryTextWholeInTheOrderOfCompare) {
    const std::vector<std::string> pieces = {"a", "A", "b", "é", "É", "-",
                                             "'", "-", "'", " ", "1", "z"};
    std::mt19937 rng(27);
    std::vector<std::string> texts = {"",   "-",     "''",        "--a--",    "a-",
                                      "-a", "'a'b'", "1-001|x-y", "10-005|b", "1-004|a"};
    for (int i = 0; i < 500; ++i) {
        std::string t;
        for (unsigned n = rng() % 14; n > 0; --n)
            t += pieces[rng() % pieces.size()];
        texts.push_back(t);
    }
    platform::Collator collator("fr_FR");
    std::vector<std::string> sorted = texts;
    collator.sort(sorted);
    std::vector<std::string> a = texts, b = sorted;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(b, a);
    for (std::size_t k = 0; k + 1 < sorted.size(); ++k)
        EXPECT_LE(collator.compare(sorted[k], sorted[k + 1]), 0)
            << sorted[k] << " | " << sorted[k + 1];
}

#ifndef _WIN32
// `tableSort` takes `texts` in `locale` and gives them in the order that ICU's `collator` does.
void expectOrderOfIcu(const std::vector<std::string>& texts, const platform::Collator& collator,
                      const char* locale,
                      bool (*tableSort)(std::vector<std::string>&, const std::string&)) {
    std::vector<std::string> byIcu = texts, byTable = texts;
    collator.sort(byIcu);
    ASSERT_TRUE(tableSort(byTable, locale)) << locale;
    EXPECT_EQ(byTable, byIcu) << locale;
}

// ASCII lists in French or English are sorted without ICU, by a table of ICU's own order: both
// sorts give the same list, for every ASCII character (controls, tabs, both cases, hyphens and
// apostrophes included) and for long lines that differ far in. Windows' collation costs nothing
// to load and has no such shortcut.
TEST(CollatorAscii, TheTableOrdersAsIcuDoes) {
    for (const char* locale : {"fr_FR", "en_US"}) {
        platform::Collator collator(locale);
        if (!platform::collationFallback().empty())
            GTEST_SKIP() << "no ICU to hold the table to";
        std::vector<std::string> texts;
        for (int a = 0; a < 128; ++a) {
            texts.push_back(std::string(1, static_cast<char>(a)));
            for (const char b : {'\0', '\t', '-', 'a', 'A', '0', '_'})
                texts.push_back(std::string(1, static_cast<char>(a)) + b);
        }
        const std::string common = "1-001\t|/\tfilms/" + std::string(3000, 'd') + "/";
        std::mt19937 rng(16);
        const std::string often = "-'\t\x01 aAzZ09_.~";
        for (int i = 0; i < 600; ++i) {
            std::string t = i % 3 == 0 ? common : std::string();
            for (unsigned n = rng() % 12; n > 0; --n)
                t += rng() % 2 ? often[rng() % often.size()] : static_cast<char>(rng() % 128);
            texts.push_back(t);
        }
        std::shuffle(texts.begin(), texts.end(), rng);
        expectOrderOfIcu(texts, collator, locale, platform::Collator::sortAscii);
    }
}

// Accented Latin letters too: every letter of the table, each beside its bare letter, its
// other accents and the ligatures' two letters, in texts that differ only by their accents, far
// in or at several places.
TEST(CollatorAccents, TheTableOrdersAsIcuDoes) {
    std::vector<std::string> letters = {"a",  "A",  "c", "e", "i", "n", "o", "u", "y",
                                        "ae", "oe", "Œ", "œ", "-", "'", " ", "_", "1"};
    for (unsigned c = 0xC0; c <= 0xFF; ++c) {
        std::string u8 = {static_cast<char>(0xC3), static_cast<char>(0x80 + c - 0xC0)};
        if (platform::Collator::accentsKnown(u8))
            letters.push_back(u8);
    }
    ASSERT_EQ(letters.size(), 18u + 55u);
    for (const char* locale : {"fr_FR", "en_US"}) {
        platform::Collator collator(locale);
        if (!platform::collationFallback().empty())
            GTEST_SKIP() << "no ICU to hold the table to";
        std::vector<std::string> texts;
        for (const std::string& a : letters)
            for (const std::string& b : letters)
                texts.push_back(a + b);
        const std::string common = "1-001\t|/\tfilms/" + std::string(2000, 'e') + "/";
        std::mt19937 rng(27);
        for (int i = 0; i < 1500; ++i) {
            std::string t = i % 3 == 0 ? common : std::string();
            for (unsigned n = rng() % 8; n > 0; --n)
                t += letters[rng() % letters.size()];
            texts.push_back(t);
        }
        std::shuffle(texts.begin(), texts.end(), rng);
        expectOrderOfIcu(texts, collator, locale, platform::Collator::sortAccented);
    }
}

TEST(CollatorAccents, OnlyTheLettersOfTheTableInLanguagesThatReadAccentsForwards) {
    const struct {
        const char* text;
        bool known;
    } cases[] = {{"côté", true},  {"Œuvre", true},  {"ÿ", true},  {"straße", false},
                 {"Øre", false},  {"Þing", false},  {"×", false}, {"cote\xcc\x81", false},
                 {"\xc3", false}, {"\xc3(", false}, {"ł", false}, {"日本", false}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::Collator::accentsKnown(c.text), c.known) << c.text;
    EXPECT_TRUE(platform::Collator::ordersAccentsAlone("fr_FR"));
    EXPECT_TRUE(platform::Collator::ordersAccentsAlone("en_GB"));
    EXPECT_FALSE(platform::Collator::ordersAccentsAlone("fr_CA"));
    EXPECT_FALSE(platform::Collator::ordersAccentsAlone("de_DE"));
    std::vector<std::string> texts = {"b", "straße", "a"};
    EXPECT_FALSE(platform::Collator::sortAccented(texts, "fr_FR"));
    EXPECT_EQ(texts, (std::vector<std::string>{"b", "straße", "a"}));
    texts = {"côte", "coté"};
    EXPECT_FALSE(platform::Collator::sortAccented(texts, "fr_CA"));
    ASSERT_TRUE(platform::Collator::sortAccented(texts, "fr_FR"));
    EXPECT_EQ(texts, (std::vector<std::string>{"coté", "côte"}));
}

TEST(CollatorAscii, OnlyAsciiTextsOfLanguagesThatTailorNoneOfIt) {
    const struct {
        const char* locale;
        bool alone;
    } cases[] = {{"fr_FR", true},  {"fr_CA", true},  {"fr", true},
                 {"en_US", true},  {"en-GB", true},  {"cs_CZ", false},
                 {"da_DK", false}, {"de_DE", false}, {"fr_FR@collation=search", false}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::Collator::ordersAsciiAlone(c.locale), c.alone) << c.locale;
    std::vector<std::string> texts = {"b", "côté", "a"};
    EXPECT_FALSE(platform::Collator::sortAscii(texts, "fr_FR"));
    EXPECT_EQ(texts, (std::vector<std::string>{"b", "côté", "a"}));
    texts = {"b", "a"};
    EXPECT_FALSE(platform::Collator::sortAscii(texts, "cs_CZ"));
    EXPECT_EQ(texts, (std::vector<std::string>{"b", "a"}));
}
#endif

}  // namespace
}  // namespace vantor
