/*
 * Checks how a scanned entry becomes text: its size, the pieces of its path, and the tab-separated
 * line that joins them. Nearly every test walks a table of inputs with exact expected strings, so
 * a change of layout or rounding shows up as a differing row. The size helpers come first because
 * ligne_scan takes the ko count and the byte count side by side; later tests send awkward bytes
 * through appendColumn and rejoin what colonnes splits.
 */
#include "engine/entry_line.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

TEST(TexteTaille, RangesBoundariesAndHalves) {
    struct Case {
        std::uint64_t bytes;
        // Whole units of 1024 bytes with the remainder dropped: 907000000 / 1024 is 885742.19, so
        // 885742.
        std::int64_t ko;
        // The ko count picks the unit: Ko below 1000, Mo below 1000000, then Go. Ko shows bytes /
        // 1000 cut down, so 1023999 bytes give 1023. Mo and Go divide ko by 1000 or 1000000 and
        // round: 1500 gives 2 Mo, and 999999 gives 1000 Mo without moving up to Go.
        std::string text;
    } cases[] = {
        {0, 0, "0 Ko"},
        {999, 0, "0 Ko"},
        {1000, 0, "1 Ko"},
        {1023999, 999, "1023 Ko"},
        {1024000, 1000, "1 Mo"},
        {1023999999, 999999, "1000 Mo"},
        {1024000000, 1000000, "1,0 Go"},
        {1500 * 1024, 1500, "2 Mo"},
        {2500 * 1024, 2500, "3 Mo"},
        {1250000ull * 1024, 1250000, "1,3 Go"},
        {1228800000, 1200000, "1,2 Go"},
        {907000000, 885742, "886 Mo"},
        {3000000000ull, 2929687, "2,9 Go"},
        {4294967295ull, 4194303, "4,2 Go"},
        {5000000000ull, 4882812, "4,9 Go"},
        {1099511627776ull, 1073741824, "1073,7 Go"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(taille_ko(c.bytes), c.ko) << c.bytes;
        EXPECT_EQ(texte_taille(taille_ko(c.bytes), c.bytes, ","), c.text) << c.bytes;
    }
    EXPECT_EQ(texte_taille(1200000, 1228800000, "."), "1.2 Go");
}

// Rounding can carry into the whole part: 99999 / 1000 at one decimal gives 100,0. A negative
// value that rounds to zero loses its sign, so -4 / 10 is "0" while -15 / 10 is "-2".
TEST(TexteFixe, RoundsHalvesAwayFromZero) {
    struct Case {
        std::int64_t value, divisor;
        // With 0 decimals no separator is written; otherwise zeros pad the fraction, so 5 / 1000
        // at two decimals is 0.005, rounded to 0,01.
        int decimals;
        std::string text;
    } cases[] = {
        {115, 100, 1, "1,2"}, {15, 10, 0, "2"},          {25, 10, 0, "3"},
        {14, 10, 0, "1"},     {0, 1000000, 1, "0,0"},    {-15, 10, 0, "-2"},
        {-4, 10, 0, "0"},     {99999, 1000, 1, "100,0"}, {1234567, 1000, 3, "1234,567"},
        {5, 1000, 2, "0,01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texte_fixe(c.value, c.divisor, c.decimals, ","), c.text) << c.value;
}

// The number is padded to three digits but not cut (2 gives 002, 1000 stays whole), and a
// directory adds _rep. Six columns follow the bar even when some are empty, as with "C:", which
// has no last directory. The extension starts at the last dot of the name, so "a.b.mkv" splits
// into a.b and .mkv, and the dot in the folder Saison.1 plays no part.
TEST(LigneScan, WindowsExamples) {
    struct Case {
        std::uint8_t level;
        std::int32_t number;
        bool dir;
        std::string d, n;
        std::uint64_t bytes;
        std::string line;
    } cases[] = {
        {1, 1, false, "C:\\Videos\\Films", "movie.mkv", 907000000,
         "1-001\t|C\t:\\Videos\\\tFilms\tmovie\t.mkv\t886 Mo"},
        {1, 2, false, "C:", "film.avi", 2048, "1-002\t|C\t:\t\tfilm\t.avi\t2 Ko"},
        {2, 12, true, "C:\\Séries", "Saison 1", 0, "2-012_rep\t|C\t:\\\tSéries\tSaison 1\t\t0 Ko"},
        {0, 100, false, "D:\\a", "README", 0, "0-100\t|D\t:\\\ta\tREADME\t\t0 Ko"},
        {255, 1000, false, "C:\\x", ".nfo", 0, "255-1000\t|C\t:\\\tx\t\t.nfo\t0 Ko"},
        {1, 9, false, "C:\\x", "a.b.mkv", 0, "1-009\t|C\t:\\\tx\ta.b\t.mkv\t0 Ko"},
        {1, 10, false, "C:\\Films\\Saison.1", "README", 0,
         "1-010\t|C\t:\\Films\\\tSaison.1\tREADME\t\t0 Ko"},
        {1, 99, false, "C:\\x", "noext", 0, "1-099\t|C\t:\\\tx\tnoext\t\t0 Ko"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ligne_scan(c.level, c.number, c.dir, c.d, c.n, taille_ko(c.bytes), c.bytes,
                             PathStyle::Windows, ","),
                  c.line);
}

// Each column is one line of valid UTF-8, whatever the name holds.
TEST(AjouteColonne, BreaksBecomeQuestionMarksAndBadBytesReplacementCharacters) {
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        std::string text, column;
        // What appendColumn returns: false when the text is not valid UTF-8, each byte of a
        // malformed sequence giving its own U+FFFD. A control character turned into a question
        // mark leaves it true.
        bool valid;
    } cases[] = {
        {"Épisode d'été ½ 😀", "Épisode d'été ½ 😀", true},
        {"a\tb\rc\nd", "a?b?c?d", true},
        {std::string("a\x01\x1B\x1F\x7F", 5) + "b", "a????b", true},
        {"a\u0085b\u2028c\u2029d", "a?b?c?d", true},
        {"a\uFDD0b\uFDD1c", "a?b?c", true},  // a text widget's frame marks
        {"\uFDCF\uFDD2", "\uFDCF\uFDD2", true},
        {"\u2027\u202A\u0084\u00A0", "\u2027\u202A\u0084\u00A0", true},  // their neighbours stay
        {"\xE9t\xE9", bad + "t" + bad, false},                           // Latin-1
        {"coup\xC3", "coup" + bad, false},                               // cut at the end
        {"\xC3\xA9\xA9", "é" + bad, false},                              // a stray continuation
        {"\xC0\xAF", bad + bad, false},                                  // overlong "/"
        {"\xE0\x80\xAF", bad + bad + bad, false},                        // overlong too
        {"\xED\xA0\x80", bad + bad + bad, false},                        // a surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad, false},              // past U+10FFFF
        {"\xE2\x80", bad + bad, false},                                  // a separator cut short
        {"\xFF\xFE", bad + bad, false},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        EXPECT_EQ(appendColumn(out, c.text), c.valid) << c.text;
        EXPECT_EQ(out, "x" + c.column) << c.text;
    }
}

// Long runs go in eight bytes at a time: a single byte that is not printable ASCII, at any place
// of a long text, still comes out as it would alone.
TEST(AjouteColonne, EveryByteAnywhereInALongRun) {
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<char>(b);
        const bool printable = b >= 0x20 && b < 0x7F;
        const std::string alone = b < 0x20 || b == 0x7F ? "?"
                                  : b < 0x80            ? std::string(1, c)
                                                        : "\xEF\xBF\xBD";
        // Seventeen bytes make two blocks of eight and one left over, so the odd byte lands at
        // every place of both blocks and in the tail.
        for (std::size_t at = 0; at < 17; ++at) {
            std::string text(17, 'a');
            text[at] = c;
            std::string out;
            EXPECT_EQ(appendColumn(out, text), b < 0x80) << b << " at " << at;
            EXPECT_EQ(out, std::string(at, 'a') + (printable ? std::string(1, c) : alone) +
                               std::string(16 - at, 'a'))
                << b << " at " << at;
        }
    }
}

// The columns put back together give the entry's full path.
TEST(Colonnes, RebuildTheFullPath) {
    struct Case {
        PathStyle style;
        std::string d, n, full;
    } cases[] = {
        {PathStyle::Windows, "C:", "film.avi", "C:\\film.avi"},
        {PathStyle::Windows, "C:\\Videos\\Films", "movie.mkv", "C:\\Videos\\Films\\movie.mkv"},
        {PathStyle::Posix, "", "film.avi", "/film.avi"},
        {PathStyle::Posix, "/tmp", "a", "/tmp/a"},
        {PathStyle::Posix, "/home/u/Films", "m.mkv", "/home/u/Films/m.mkv"},
    };
    for (const auto& c : cases) {
        const Colonnes col = colonnes(c.d, c.n, c.style);
        const char sep = c.style == PathStyle::Windows ? '\\' : '/';
        // The separator before the name belongs to no column and is put back here. With an empty
        // Posix directory the first three pieces add up to nothing, leaving "/film.avi".
        std::string full = std::string(col.lecteur) + std::string(col.chemin) +
                           std::string(col.dernier_rep) + sep + std::string(col.nom) +
                           std::string(col.extension);
        EXPECT_EQ(full, c.full);
    }
    // Joining alone would pass wherever the cuts fell, so one path has its cuts pinned.
    const Colonnes p = colonnes("/home/u/Films", "m.mkv", PathStyle::Posix);
    EXPECT_EQ(p.lecteur, "/");
    EXPECT_EQ(p.chemin, "home/u/");
    EXPECT_EQ(p.dernier_rep, "Films");
}

TEST(LigneScan, ControlCharactersBecomeQuestionMarks) {
    EXPECT_EQ(ligne_scan(1, 1, false, "/a\tb/c\nd", "x\ry.m\tkv", 0, 0, PathStyle::Posix, ","),
              "1-001\t|/\ta?b/\tc?d\tx?y\t.m?kv\t0 Ko");
}

// The size is in ko, and the total stays in Go however small: 49999 / 1000000 rounds to 0,0 and
// 50000 to 0,1.
TEST(TexteTotal, CountAndGigabytes) {
    EXPECT_EQ(texte_total(0, 0, ","), "0 fichiers  0,0 Go");
    EXPECT_EQ(texte_total(12, 1250000, ","), "12 fichiers  1,3 Go");
    EXPECT_EQ(texte_total(3, 49999, ","), "3 fichiers  0,0 Go");
    EXPECT_EQ(texte_total(3, 50000, ","), "3 fichiers  0,1 Go");
}

}  // namespace
}  // namespace vantor
