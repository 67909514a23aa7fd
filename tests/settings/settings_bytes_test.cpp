// The bytes of the settings file that the window cannot hold: a path in any encoding, lists
// written in the Windows code page, values quoted by hand. On Windows a file without a byte-order
// mark is read in the ANSI code page and a new one is written in UTF-16, so these bytes are
// characters there and the cases are POSIX's own.
#include <gtest/gtest.h>

#include <string>

#include "fake_settings_window.h"
#include "settings/settings.h"
#include "support/temp_dir.h"

namespace vantor {
namespace {

#ifndef _WIN32

using test::FakeSettingsWindow;
using test::readFile;
using test::TempDir;

const std::string kReplacement = "\xEF\xBF\xBD";

std::string fileWith(const std::string& repCrt, const std::string& edit2,
                     const std::string& edit3) {
    return "[GENERAL]\n_rep_crt=" + repCrt + "\nedit2.text=" + edit2 + "\nedit3.text=" + edit3 +
           "\nCheckBox2_fichier_autorise.checked=1\nCheckBox_extension_exclue.checked=1\n"
           "RadioGroup_que_fic_ou_non.ItemIndex=0\nRadioGroup_sous_rep_recursif.ItemIndex=1\n"
           "CheckBox_taille_limite_inf.checked=1\n";
}

TEST(SettingsBytes, ValuesTheWindowDidNotChangeAreWrittenBackByteForByte) {
    struct {
        const char* what;
        std::string edit2, edit3;  // as stored
        std::string seen2, seen3;  // what the edits are given
    } cases[] = {
        {"Windows code page", "vid\xE9o,ts", "S\xE9rie.VOB", "vid" + kReplacement + "o,ts",
         "S" + kReplacement + "rie.VOB"},
        {"quoted and blank", "  \"a, b \"  ", "'x'", "a, b ", "x"},
        {"UTF-8", "srt,nfo", "été.mkv", "srt,nfo", "été.mkv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const SettingsPaths paths = settingsPathsFor((dir.path() / "vantor").string());
        const std::string former = fileWith(
            "/m\xE9"
            "dia",
            c.edit2, c.edit3);
        dir.write("vantor.ini", former);

        FakeSettingsWindow w;
        std::string rep_crt;
        readInto(w, rep_crt, paths);
        EXPECT_EQ(w.edit2, c.seen2);
        EXPECT_EQ(w.edit3, c.seen3);
        EXPECT_EQ(rep_crt,
                  "/m\xE9"
                  "dia");
        EXPECT_EQ(w.label1, rep_crt);

        writeFrom(w, rep_crt, paths);
        EXPECT_EQ(readFile(paths.iniFile), former);
    }
}

TEST(SettingsBytes, ChangedListsAreWrittenAsUtf8AndThePathAsItsBytes) {
    TempDir dir;
    const SettingsPaths paths = settingsPathsFor((dir.path() / "vantor").string());
    dir.write("vantor.ini", fileWith("/ancien", "vid\xE9o", "S\xE9rie.VOB"));

    FakeSettingsWindow w;
    std::string rep_crt;
    readInto(w, rep_crt, paths);
    w.edit2 = "vidéo";
    w.edit3 += ",b.VOB";
    // A path is bytes to the system: a name in Latin-1 stays in Latin-1.
    writeFrom(w, "/films/\xE9t\xE9", paths);
    EXPECT_EQ(readFile(paths.iniFile),
              fileWith("/films/\xE9t\xE9", "vidéo", "S" + kReplacement + "rie.VOB,b.VOB"));

    FakeSettingsWindow again;
    readInto(again, rep_crt, paths);
    EXPECT_EQ(rep_crt, "/films/\xE9t\xE9");
    EXPECT_EQ(again.edit2, "vidéo");
}

TEST(SettingsBytes, AnUnchangedListStillWritesAMissingKey) {
    TempDir dir;
    const SettingsPaths paths = settingsPathsFor((dir.path() / "vantor").string());
    FakeSettingsWindow w;
    writeFrom(w, "/d", paths);
    std::string rep_crt;
    FakeSettingsWindow back;
    back.edit2 = back.edit3 = "";
    readInto(back, rep_crt, paths);
    EXPECT_EQ(back.edit2, kDefaultEdit2Text);
    EXPECT_EQ(back.edit3, kDefaultEdit3Text);
    EXPECT_NE(readFile(paths.iniFile).find("edit3.text=VTS_01_1.VOB\n"), std::string::npos);
}

#endif

}  // namespace
}  // namespace vantor
