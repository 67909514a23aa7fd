/*
 * Hands argument lists, without a program name, to parse and checks both shapes of its answer. An
 * accepted list fills request with the masks, the scan settings, the output configuration and the
 * directories; a refused one leaves request empty and puts a French message in error. Together the
 * tests pin the defaults, the spellings of the options and the wording of the refusals.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

namespace vantor::cli {
namespace {

TEST(ListerOptions, DefaultsAreTheWindowsStartUpValues) {
    auto r = parse({"/films"});
    // Fatal on purpose: the next line dereferences request, which must not happen when it is
    // empty.
    ASSERT_TRUE(r.request);
    const Request& o = *r.request;
    EXPECT_EQ(o.masks, "*.*");
    EXPECT_EQ(o.scan.acceptedNamesText(), "VTS_01_1.VOB");
    EXPECT_EQ(o.scan.excludedExtensionsText(),
              "BUP,IFO,VOB,DOC,CSV,TMP,INI,XLS,DB,JPG,MP3,GIF,xlsx,docx,ods,zip,exe");
    EXPECT_TRUE(o.scan.acceptedNamesOn && o.scan.excludedExtensionsOn && o.scan.sizeLimitOn);
    EXPECT_EQ(o.scan.limitText(), "10");
    EXPECT_EQ(o.scan.kind, EntryKind::Files);
    EXPECT_EQ(o.scan.subdirs, Subdirs::All);
    EXPECT_EQ(o.config.maxLines, 1050);
    EXPECT_FALSE(o.config.spreadsheet);  // the system's
    EXPECT_FALSE(o.config.plainCells);
    EXPECT_EQ(o.directories, std::vector<std::string>{"/films"});
}

TEST(ListerOptions, EveryOption) {
    // Values come both as the next argument and after an equals sign. The lone -- ends the
    // options, so the --b behind it is a directory although it looks like an option.
    auto r =
        parse({"--masques", "*.mkv;*.avi", "--fichiers-acceptes=a.vob", "--sans-extensions-exclues",
               "--taille-min", " 5", "--type", "tous", "--sous-repertoires=aucun", "--max-lignes",
               "20", "--cellules-simples", "--tableur", "anglais", "a", "--", "--b"});
    ASSERT_TRUE(r.request) << r.error;
    const Request& o = *r.request;
    EXPECT_EQ(o.masks, "*.mkv;*.avi");
    EXPECT_EQ(o.scan.acceptedNamesText(), "a.vob");
    EXPECT_EQ(o.scan.acceptedNames(), std::vector<std::string>{"a.vob"});
    EXPECT_FALSE(o.scan.excludedExtensionsOn);
    EXPECT_EQ(o.scan.limitText(), " 5");  // kept as typed, as the window's field is
    // The limit counts in thousands of Ko, and the leading space does not stop the conversion: "
    // 5" gives 5 * 1000 = 5000.
    EXPECT_EQ(o.scan.limitKo(), 5000);
    EXPECT_EQ(o.scan.kind, EntryKind::FilesAndDirectories);
    EXPECT_EQ(o.scan.subdirs, Subdirs::None);
    EXPECT_EQ(o.config.maxLines, 20);
    EXPECT_TRUE(o.config.plainCells);
    EXPECT_EQ(o.config.spreadsheet, Spreadsheet::English);
    EXPECT_EQ(o.directories, (std::vector<std::string>{"a", "--b"}));
    EXPECT_EQ(parse({"--tableur=excel", "a"}).request->config.spreadsheet,
              Spreadsheet::FrenchExcel);
    EXPECT_EQ(parse({"--tableur=libreoffice", "a"}).request->config.spreadsheet,
              Spreadsheet::FrenchLibreOffice);
}

TEST(ListerOptions, BadOptionsSayWhatIsWrong) {
    // error is the bare message: the program's name before it and the hint about --help after it,
    // both seen on vantor-liste's standard error, are not part of what parse returns.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{}, "aucun répertoire à traiter"},
        {{"--vite", "a"}, "option inconnue : --vite"},
        {{"a", "--masques"}, "l'option --masques attend une valeur"},
        {{"--type", "films", "a"},
         "valeur incorrecte pour --type : « films » (fichiers, tous ou repertoires)"},
        {{"--sous-repertoires", "oui", "a"},
         "valeur incorrecte pour --sous-repertoires : « oui » (tous ou aucun)"},
        {{"--max-lignes", "0", "a"},
         "valeur incorrecte pour --max-lignes : « 0 » (un nombre entier supérieur à 0)"},
        {{"--max-lignes", "12x", "a"},
         "valeur incorrecte pour --max-lignes : « 12x » (un nombre entier supérieur à 0)"},
        {{"--help=1"}, "l'option --help ne prend pas de valeur"},
        {{"--tableur", "LibreOffice", "a"},
         "valeur incorrecte pour --tableur : « LibreOffice » (excel, libreoffice ou anglais)"},
        {{"--cellules-simples=oui", "a"}, "l'option --cellules-simples ne prend pas de valeur"},
        // Refused before any walk, where the window would stop at the first accepted entry.
        {{"--taille-min", "abc", "a"},
         "valeur incorrecte pour --taille-min : « abc » (un nombre entier)"},
        {{"--taille-min=", "a"}, "valeur incorrecte pour --taille-min : «  » (un nombre entier)"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        EXPECT_FALSE(r.request);
        EXPECT_EQ(r.error, c.error);
    }
    // Help needs no directory: an empty list is refused for lack of one, yet --help alone yields a
    // request.
    EXPECT_TRUE(parse({"--help"}).request->help);
    EXPECT_TRUE(parse({"-h"}).request->help);
}

TEST(ListerOptions, Utf8IsAFlag) {
    EXPECT_FALSE(parse({"a"}).request->utf8);
    EXPECT_TRUE(parse({"--utf8", "a"}).request->utf8);
    // =1 is refused even though it would agree with the bare flag.
    EXPECT_EQ(parse({"--utf8=1", "a"}).error, "l'option --utf8 ne prend pas de valeur");
}

}  // namespace
}  // namespace vantor::cli
