#include "engine/sheet.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(Formula, RebuildsThePathOfItsOwnRow) {
    EXPECT_EQ(formule_lien(7, PathStyle::Windows), "=LIEN_HYPERTEXTE(B7&C7&D7&\"\\\"&E7&F7)");
    EXPECT_EQ(formule_lien(7, PathStyle::Posix), "=LIEN.HYPERTEXTE(B7&C7&D7&\"/\"&E7&F7)");
    EXPECT_EQ(formule_lien(1050, PathStyle::Windows),
              "=LIEN_HYPERTEXTE(B1050&C1050&D1050&\"\\\"&E1050&F1050)");
}

TEST(Formula, TheSpreadsheetChangesTheFunctionNeverTheSeparator) {
    struct {
        PathStyle style;
        Spreadsheet spreadsheet;
        const char* formula;
    } cases[] = {
        {PathStyle::Posix, Spreadsheet::FrenchExcel, "=LIEN_HYPERTEXTE(B2&C2&D2&\"/\"&E2&F2)"},
        {PathStyle::Posix, Spreadsheet::FrenchLibreOffice,
         "=LIEN.HYPERTEXTE(B2&C2&D2&\"/\"&E2&F2)"},
        {PathStyle::Posix, Spreadsheet::English, "=HYPERLINK(B2&C2&D2&\"/\"&E2&F2)"},
        {PathStyle::Windows, Spreadsheet::FrenchLibreOffice,
         "=LIEN.HYPERTEXTE(B2&C2&D2&\"\\\"&E2&F2)"},
        {PathStyle::Windows, Spreadsheet::English, "=HYPERLINK(B2&C2&D2&\"\\\"&E2&F2)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formule_lien(2, c.style, c.spreadsheet), c.formula);
        SheetFormat f;
        f.style = c.style;
        f.spreadsheet = c.spreadsheet;
        EXPECT_EQ(ligne_tableur(2, "1-001\t|a", f), std::string("2\t=\"a\"\t") + c.formula);
    }
}

// Calc reads a link's target as a URI reference: "%41" is an escape and "#" starts a fragment,
// so a row whose path holds either gets a target with them escaped, built from its own cells.
TEST(Formula, APathWithPercentOrHashIsEscapedForLibreOfficeOnly) {
    const std::string fr = "SUBSTITUE(SUBSTITUE(B3&C3&D3&\"/\"&E3&F3;\"%\";\"%25\");\"#\";\"%23\")";
    const std::string en =
        "SUBSTITUTE(SUBSTITUTE(B3&C3&D3&\"/\"&E3&F3;\"%\";\"%25\");\"#\";\"%23\")";
    const std::string path = "B3&C3&D3&\"/\"&E3&F3";
    struct {
        std::string columns;  // after the bar
        Spreadsheet spreadsheet;
        std::string formula;
    } cases[] = {
        {"/\tfilms/\ta\t100%25\t.mkv\t0 Ko", Spreadsheet::FrenchLibreOffice,
         "=LIEN.HYPERTEXTE(" + fr + ";" + path + ")"},
        {"/\tfilms/\ta\t#1\t.mkv\t0 Ko", Spreadsheet::English,
         "=HYPERLINK(" + en + ";" + path + ")"},
        // In any column of the path: the drive, the folders, the extension.
        {"/\t%41/\ta\tb\t.mkv\t0 Ko", Spreadsheet::FrenchLibreOffice,
         "=LIEN.HYPERTEXTE(" + fr + ";" + path + ")"},
        {"/\tx/\t#1\tb\t.mkv\t0 Ko", Spreadsheet::FrenchLibreOffice,
         "=LIEN.HYPERTEXTE(" + fr + ";" + path + ")"},
        {"/\tx/\ty\tb\t.m#v\t0 Ko", Spreadsheet::English, "=HYPERLINK(" + en + ";" + path + ")"},
        // The size is no part of the path; a path without either keeps the plain formula.
        {"/\tx/\ty\tb\t.mkv\t50%", Spreadsheet::FrenchLibreOffice,
         "=LIEN.HYPERTEXTE(" + path + ")"},
        {"/\tx/\ty\t50 & ? ; \\ é\t.mkv\t0 Ko", Spreadsheet::FrenchLibreOffice,
         "=LIEN.HYPERTEXTE(" + path + ")"},
        // A lone "%" is escaped too: "%25" is the same path in any case.
        {"/\tx/\ty\t50 %\t.mkv\t0 Ko", Spreadsheet::FrenchLibreOffice,
         "=LIEN.HYPERTEXTE(" + fr + ";" + path + ")"},
        // French Excel: no escape that its documented rules make right, the plain formula.
        {"/\tx/\ty\t#1%41\t.mkv\t0 Ko", Spreadsheet::FrenchExcel, "=LIEN_HYPERTEXTE(" + path + ")"},
    };
    for (const auto& c : cases) {
        SheetFormat f;
        f.style = PathStyle::Posix;
        f.spreadsheet = c.spreadsheet;
        const std::string line = ligne_tableur(3, "1-001\t|" + c.columns, f);
        EXPECT_EQ(line.substr(line.rfind('\t') + 1), c.formula) << c.columns;
        // Plain cells for scripts get the same link.
        f.plainCells = true;
        const std::string plain = ligne_tableur(3, "1-001\t|" + c.columns, f);
        EXPECT_EQ(plain.substr(plain.rfind('\t') + 1), c.formula) << c.columns;
    }
    EXPECT_EQ(formule_lien(9, PathStyle::Windows, Spreadsheet::FrenchLibreOffice, true),
              "=LIEN.HYPERTEXTE(SUBSTITUE(SUBSTITUE(B9&C9&D9&\"\\\"&E9&F9;\"%\";\"%25\");\"#\";"
              "\"%23\");B9&C9&D9&\"\\\"&E9&F9)");
    EXPECT_EQ(formule_lien(9, PathStyle::Windows, Spreadsheet::FrenchExcel, true),
              formule_lien(9, PathStyle::Windows, Spreadsheet::FrenchExcel));
}

// Calc's paste skips empty cells by default: an empty field written as is would leave the cell
// of an earlier list under it.
TEST(SheetLine, EveryEmptyFieldIsTheEmptyTextFormula) {
    SheetFormat f;
    f.style = PathStyle::Posix;
    const std::string formula = "\t" + formule_lien(1, PathStyle::Posix);
    struct {
        std::string columns;
        std::string cells;
    } cases[] = {
        // A file in "/": drive, path and last directory all empty.
        {"\t\t\tfilm\t.mkv\t1 Ko", "1\t=\"\"\t=\"\"\t=\"\"\t=\"film\"\t=\".mkv\"\t=\"1 Ko\""},
        // Only an extension; no extension.
        {"/\tx/\ty\t\t.mkv\t1 Ko", "1\t=\"/\"\t=\"x/\"\t=\"y\"\t=\"\"\t=\".mkv\"\t=\"1 Ko\""},
        {"/\tx/\ty\tfilm\t\t1 Ko", "1\t=\"/\"\t=\"x/\"\t=\"y\"\t=\"film\"\t=\"\"\t=\"1 Ko\""},
        {"/\tx/\ty\tfilm\t.mkv\t", "1\t=\"/\"\t=\"x/\"\t=\"y\"\t=\"film\"\t=\".mkv\"\t=\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ligne_tableur(1, "1-001\t|" + c.columns, f), c.cells + formula) << c.columns;
        // Plain cells for scripts stay plain, empty ones included.
        SheetFormat plain = f;
        plain.plainCells = true;
        EXPECT_EQ(ligne_tableur(1, "1-001\t|" + c.columns, plain), "1\t" + c.columns + formula);
    }
}

TEST(SheetLine, DropsThePrefixAndAppendsTheFormula) {
    struct Case {
        std::string scanLine;
        std::int64_t n;
        std::string expected;
    } cases[] = {
        {"1-001\t|C\t:\\Videos\\\tFilms\tmovie\t.mkv\t886 Mo", 7,
         "7\t=\"C\"\t=\":\\Videos\\\"\t=\"Films\"\t=\"movie\"\t=\".mkv\"\t=\"886 Mo\"\t"
         "=LIEN_HYPERTEXTE(B7&C7&D7&\"\\\"&E7&F7)"},
        // A root's empty last directory is the empty text, so that a paste over an old list
        // clears the cell there.
        {"1-002\t|C\t:\t\tfilm\t.avi\t1 Ko", 2,
         "2\t=\"C\"\t=\":\"\t=\"\"\t=\"film\"\t=\".avi\"\t=\"1 Ko\"\t"
         "=LIEN_HYPERTEXTE(B2&C2&D2&\"\\\"&E2&F2)"},
        // Only the first bar ends the prefix.
        {"2-012_rep\t|a|b", 1, "1\t=\"a|b\"\t=LIEN_HYPERTEXTE(B1&C1&D1&\"\\\"&E1&F1)"},
        // A line without a bar, as the user may type into the scan list, is kept whole.
        {"no bar", 2, "2\t=\"no bar\"\t=LIEN_HYPERTEXTE(B2&C2&D2&\"\\\"&E2&F2)"},
        {"", 3, "3\t=\"\"\t=LIEN_HYPERTEXTE(B3&C3&D3&\"\\\"&E3&F3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ligne_tableur(c.n, c.scanLine, PathStyle::Windows), c.expected) << c.scanLine;
    }
}

TEST(SheetLine, PlainCellsKeepTheTextAndTheFormula) {
    SheetFormat plain;
    plain.style = PathStyle::Posix;
    plain.plainCells = true;
    EXPECT_EQ(ligne_tableur(4, "1-001\t|/\tfilms/\t2024\t\"=1\"\t.mkv\t1 Ko", plain),
              "4\t/\tfilms/\t2024\t\"=1\"\t.mkv\t1 Ko\t=LIEN.HYPERTEXTE(B4&C4&D4&\"/\"&E4&F4)");
}

TEST(SheetLine, CutsTheColumnsAt255CharactersOnACharacterBoundary) {
    std::string columns(254, 'a');
    columns += "éé";  // the 255th character is two bytes long
    std::string line = ligne_tableur(1, "1-001\t|" + columns, PathStyle::Posix);
    EXPECT_EQ(line,
              "1\t=\"" + std::string(254, 'a') + "é\"\t=LIEN.HYPERTEXTE(B1&C1&D1&\"/\"&E1&F1)");

    EXPECT_EQ(utf8Prefix("abc", 0), "");
    EXPECT_EQ(utf8Prefix("aé€😀z", 4), "aé€😀");
    EXPECT_EQ(utf8Prefix("ab", 10), "ab");
}

// A byte that continues no character counts with the one before it, ASCII or not: the cut
// never leaves it at the start of what is dropped.
TEST(SheetLine, TheCutKeepsAStrayContinuationByteWithItsCharacter) {
    EXPECT_EQ(utf8Prefix("ab\x80\x80z", 2), "ab\x80\x80");
    EXPECT_EQ(utf8Prefix("ab\x80", 2), "ab\x80");
    EXPECT_EQ(utf8Prefix("ab\x80z", 3), "ab\x80z");
    EXPECT_EQ(utf8Prefix("abz\x80", 2), "ab");
}

// A deep folder's line: its cells cut after 255 characters of plain ASCII, the columns past the
// cut kept as empty cells, and the double quotes of the cells before it doubled.
TEST(SheetLine, ALongAsciiLineKeepsItsColumnsAndQuotes) {
    const std::string path = "a\"b/" + std::string(300, 'd') + "/";
    const std::string line =
        ligne_tableur(3, "1-001\t|/\t" + path + "\td\t\"x\"\t.mkv\t12 Mo", PathStyle::Posix);
    EXPECT_EQ(line, "3\t=\"/\"\t=\"a\"\"b/" + std::string(249, 'd') +
                        "\"\t=\"\"\t=\"\"\t=\"\"\t=\"\"\t=LIEN.HYPERTEXTE(B3&C3&D3&\"/\"&E3&F3)");
}

TEST(Clipboard, EveryLineEndsWithCrLf) {
    EXPECT_EQ(texte_presse_papier({}), "");
    EXPECT_EQ(texte_presse_papier({"a", "b"}), "a\r\nb\r\n");
    EXPECT_EQ(texte_presse_papier({""}), "\r\n");
}

TEST(Summary, SingularPluralAndCap) {
    struct Case {
        Resume r;
        std::string expected;
    } cases[] = {
        {{12, 0, 0, "10", false, 1050},
         "   Les 12 résultats sont copiés dans le presse-papier\n\n"},
        {{12, 3, 4567, "10", false, 1050},
         "   Les 12 résultats sont copiés dans le presse-papier\n\n\n"
         "   3 fichiers exclus car inférieurs en taille à 10 Mo     \n\n"
         "     ce qui représente 4 Mo exclus"},
        {{0, 1, 999, " 10", false, 1050},
         "   Les 0 résultats sont copiés dans le presse-papier\n\n\n"
         "   1 fichier exclu car inférieur en taille à  10 Mo     \n\n"
         "     ce qui représente 0 Mo exclus"},
        {{1050, 0, 0, "10", true, 1050},
         "   Les 1050 résultats sont copiés dans le presse-papier\n\n"
         "   Attention : la liste est limitée à 1050 lignes, des entrées n'ont pas été listées."},
        {{5, 2, 2000, "abc", true, 5},
         "   Les 5 résultats sont copiés dans le presse-papier\n\n\n"
         "   2 fichiers exclus car inférieurs en taille à abc Mo     \n\n"
         "     ce qui représente 2 Mo exclus\n\n"
         "   Attention : la liste est limitée à 5 lignes, des entrées n'ont pas été listées."},
        // Directories not read come last, after the cap.
        {{3, 0, 0, "10", false, 1050, 1, "/media/x/privé"},
         "   Les 3 résultats sont copiés dans le presse-papier\n\n"
         "   Attention : 1 dossier n'a pas pu être lu : /media/x/privé."},
        {{5, 1, 20000, "10", true, 5, 4, "/media/x/privé"},
         "   Les 5 résultats sont copiés dans le presse-papier\n\n\n"
         "   1 fichier exclu car inférieur en taille à 10 Mo     \n\n"
         "     ce qui représente 20 Mo exclus\n\n"
         "   Attention : la liste est limitée à 5 lignes, des entrées n'ont pas été listées.\n\n"
         "   Attention : 4 dossiers n'ont pas pu être lus, dont /media/x/privé."},
        {{0, 2, 30, "10", false, 1050, 2, "C:\\privé"},
         "   Les 0 résultats sont copiés dans le presse-papier\n\n\n"
         "   2 fichiers exclus car inférieurs en taille à 10 Mo     \n\n"
         "     ce qui représente 0 Mo exclus\n\n"
         "   Attention : 2 dossiers n'ont pas pu être lus, dont C:\\privé."},
        {{1, 0, 0, "10", true, 1, 0, {}, 0},
         "   Les 1 résultats sont copiés dans le presse-papier\n\n"
         "   Attention : la liste est limitée à 1 ligne, des entrées n'ont pas été listées."},
        // The names that are not UTF-8 come after the cap.
        {{3, 0, 0, "10", false, 1050, 0, {}, 1},
         "   Les 3 résultats sont copiés dans le presse-papier\n\n"
         "   Attention : 1 nom n'est pas en UTF-8 : son lien ne peut pas l'ouvrir."},
        {{3, 1, 20, "10", true, 3, 1, "/x", 2},
         "   Les 3 résultats sont copiés dans le presse-papier\n\n\n"
         "   1 fichier exclu car inférieur en taille à 10 Mo     \n\n"
         "     ce qui représente 0 Mo exclus\n\n"
         "   Attention : la liste est limitée à 3 lignes, des entrées n'ont pas été listées.\n\n"
         "   Attention : 2 noms ne sont pas en UTF-8 : leurs liens ne peuvent pas les ouvrir.\n\n"
         "   Attention : 1 dossier n'a pas pu être lu : /x."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message_resume(c.r), c.expected);
}

}  // namespace
}  // namespace vantor
