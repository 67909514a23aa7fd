// Every cell text reaches the spreadsheet as a constant formula of itself, so that no name is
// read as a number, a date or a formula.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/entry_line.h"
#include "engine/sheet.h"
#include "tests/support/fields.h"
#include "tests/support/sheet_cells.h"

namespace vantor {
namespace {

using test::shown;
using test::split;

TEST(CelluleTexte, EveryTextIsAConstantFormulaOfItself) {
    struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"", ""},
        {"film", "=\"film\""},
        {"=1+1", "=\"=1+1\""},
        {"+SUM(1)", "=\"+SUM(1)\""},
        {"-5", "=\"-5\""},
        {"@x", "=\"@x\""},
        {"=", "=\"=\""},
        {"=HYPERLINK(\"http://x\")", "=\"=HYPERLINK(\"\"http://x\"\")\""},
        {"-\"\"", "=\"-\"\"\"\"\""},
        // A paste would take these for numbers, dates, booleans or strip their quotes.
        {"007", "=\"007\""},
        {"1e3", "=\"1e3\""},
        {"12:30", "=\"12:30\""},
        {"VRAI", "=\"VRAI\""},
        {"\"Guillemets\"", "=\"\"\"Guillemets\"\"\""},
        {"\"", "=\"\"\"\""},
        {" =1", "=\" =1\""},
        {"é=1", "=\"é=1\""},
        {".mkv", "=\".mkv\""},
        {"886 Mo", "=\"886 Mo\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellule_texte(c.text), c.cell) << c.text;
        EXPECT_EQ(shown(cellule_texte(c.text)), c.text);
    }
}

// Every column of a risky entry is written safe, its value stays the plain text, the formula
// still rebuilds the path, and the scan list keeps the plain text.
TEST(SheetLine, RiskyColumnsKeepTheirValueAndThePath) {
    struct {
        const char* dir;
        const char* name;
    } cases[] = {
        {"/films", "=1+1.mkv"},
        {"/films", "+SUM(1).mkv"},
        {"/films", "@x.mkv"},
        {"/films", "-5.mkv"},
        {"/films", "=HYPERLINK(\"http:\"\"x\").mkv"},
        {"/-x/=y", "@z"},
        {"/+a/b", "c.mkv"},
        {"/films", "plain.mkv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dir) + " " + c.name);
        const std::string scan =
            ligne_scan(1, 7, false, c.dir, c.name, 0, 12, PathStyle::Posix, ",");
        const Colonnes plain = colonnes(c.dir, c.name, PathStyle::Posix);
        EXPECT_NE(scan.find(std::string(plain.nom) + "\t"), std::string::npos) << scan;

        const auto f = split(ligne_tableur(3, scan, PathStyle::Posix), "\t");
        ASSERT_EQ(f.size(), 8u);
        EXPECT_EQ(f[0], "3");
        EXPECT_EQ(f[6], "=\"0 Ko\"");
        EXPECT_EQ(f[7], formule_lien(3, PathStyle::Posix));
        const std::string_view want[] = {plain.lecteur, plain.chemin, plain.dernier_rep, plain.nom,
                                         plain.extension};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(shown(f[i + 1]), want[i]);
            EXPECT_TRUE(f[i + 1].empty() || f[i + 1].compare(0, 2, "=\"") == 0) << f[i + 1];
        }
        EXPECT_EQ(shown(f[1]) + shown(f[2]) + shown(f[3]) + "/" + shown(f[4]) + shown(f[5]),
                  std::string(c.dir) + "/" + c.name);
    }
}

TEST(SheetLine, ColumnsCutAt255StayEmptyCellsBeforeTheFormula) {
    const std::string formula = formule_lien(1, PathStyle::Posix);
    struct {
        std::string columns;   // the scan-list text after the bar
        std::string expected;  // the spreadsheet line without its formula
    } cases[] = {
        // The cut falls inside the path: the four columns after it come back empty.
        {"/\t" + std::string(300, 'p') + "/\td\tn\t.e\t0 Ko",
         "1\t=\"/\"\t=\"" + std::string(253, 'p') + "\"\t=\"\"\t=\"\"\t=\"\"\t=\"\""},
        // The cut falls inside a name, which is wrapped after the cut.
        {"/\tx/\td\t=" + std::string(300, 'n') + "\t.e\t0 Ko",
         "1\t=\"/\"\t=\"x/\"\t=\"d\"\t=\"=" + std::string(247, 'n') + "\"\t=\"\"\t=\"\""},
        // Exactly 255 characters: nothing is lost.
        {"/\tx/\td\t" + std::string(240, 'n') + "\t.e\t1 Ko",
         "1\t=\"/\"\t=\"x/\"\t=\"d\"\t=\"" + std::string(240, 'n') + "\"\t=\".e\"\t=\"1 Ko\""},
        // Quotes are doubled after the cut, so a cell may hold more bytes but no more text.
        {"/\tx/\td\t" + std::string(250, '"') + "\t.e\t1 Ko",
         "1\t=\"/\"\t=\"x/\"\t=\"d\"\t=\"" + std::string(496, '"') + "\"\t=\"\"\t=\"\""},
    };
    for (const auto& c : cases) {
        const std::string line = ligne_tableur(1, "1-001\t|" + c.columns, PathStyle::Posix);
        EXPECT_EQ(line, c.expected + "\t" + formula);
        EXPECT_EQ(split(line, "\t").size(), 8u);
    }
}

}  // namespace
}  // namespace vantor
