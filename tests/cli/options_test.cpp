#include "cli/options.h"

#include <gtest/gtest.h>

namespace vantor::cli {
namespace {

TEST(ListerOptions, DefaultsAreTheWindowsStartUpValues) {
    auto r = parse({"/films"});
    ASSERT_TRUE(r.options);
    const Options& o = *r.options;
    EXPECT_EQ(o.masques, "*.*");
    EXPECT_EQ(o.fichiersAcceptes, "VTS_01_1.VOB");
    EXPECT_EQ(o.extensionsExclues,
              "BUP,IFO,VOB,DOC,CSV,TMP,INI,XLS,DB,JPG,MP3,GIF,xlsx,docx,ods,zip,exe");
    EXPECT_TRUE(o.fichiersAcceptesOn && o.extensionsExcluesOn && o.tailleMinOn);
    EXPECT_EQ(o.tailleMin, "10");
    EXPECT_EQ(o.type, 0);
    EXPECT_EQ(o.sousRepertoires, 1);
    EXPECT_EQ(o.maxLignes, 1050);
    EXPECT_EQ(o.directories, std::vector<std::string>{"/films"});
}

TEST(ListerOptions, EveryOption) {
    auto r = parse({"--masques", "*.mkv;*.avi", "--fichiers-acceptes=a.vob",
                    "--sans-extensions-exclues", "--taille-min", " 5", "--type", "tous",
                    "--sous-repertoires=aucun", "--max-lignes", "20", "a", "--", "--b"});
    ASSERT_TRUE(r.options) << r.error;
    const Options& o = *r.options;
    EXPECT_EQ(o.masques, "*.mkv;*.avi");
    EXPECT_EQ(o.fichiersAcceptes, "a.vob");
    EXPECT_FALSE(o.extensionsExcluesOn);
    EXPECT_EQ(o.tailleMin, " 5");  // converted by the engine, as the window's field is
    EXPECT_EQ(o.type, 1);
    EXPECT_EQ(o.sousRepertoires, 0);
    EXPECT_EQ(o.maxLignes, 20);
    EXPECT_EQ(o.directories, (std::vector<std::string>{"a", "--b"}));
}

TEST(ListerOptions, BadOptionsSayWhatIsWrong) {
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
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_TRUE(parse({"--help"}).options->help);
}

}  // namespace
}  // namespace vantor::cli
