/*
 * Exercises the reading and writing of the eight keys of the GENERAL section, through a fake
 * window and as a plain StoredSettings value. A test usually prepares a vantor.ini in a fresh
 * TempDir, calls readInto or writeFrom with the paths of a program imagined in that directory,
 * then compares the window's fields, its recorded clicks and the text of the file. Clicks matter
 * as much as values, since reading back a default must raise none. The later tests cover failing
 * writes, a renamed program and a start folder.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "fake_settings_window.h"
#include "platform/profile.h"
#include "settings/settings_paths.h"
#include "support/child_process.h"
#include "support/profile_shape.h"
#include "support/temp_dir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::FakeSettingsWindow;
using test::readFile;
using test::TempDir;
using test::writtenForm;

// The order is that of the reading, and the round trip compares it as a list:
// RadioGroup_que_fic_ou_non comes before RadioGroup_sous_rep_recursif.
const std::vector<std::string> kAllFive = {
    "CheckBox2_fichier_autorise", "CheckBox_extension_exclue", "RadioGroup_que_fic_ou_non",
    "RadioGroup_sous_rep_recursif", "CheckBox_taille_limite_inf"};

// No program has to exist there: the name alone yields vantor.ini in the directory, and the
// directory itself as repExe.
SettingsPaths pathsIn(const TempDir& dir) {
    return settingsPathsFor((dir.path() / "vantor").string());
}

// The GENERAL section as a first write makes it, with `eol` line ends.
std::string generalSection(const std::vector<std::string>& values, const std::string& eol = "\n") {
    // In the order of a first write. The values passed in are matched to these by position.
    const char* keys[] = {"_rep_crt",
                          "edit2.text",
                          "edit3.text",
                          "CheckBox2_fichier_autorise.checked",
                          "CheckBox_extension_exclue.checked",
                          "RadioGroup_que_fic_ou_non.ItemIndex",
                          "RadioGroup_sous_rep_recursif.ItemIndex",
                          "CheckBox_taille_limite_inf.checked"};
    std::string s = "[GENERAL]" + eol;
    // Runs over the values, not the keys, so a shorter list gives the start of the section: two
    // values make the header, _rep_crt and edit2.text. More than eight would run past the array.
    for (std::size_t i = 0; i < values.size(); ++i)
        s += std::string(keys[i]) + "=" + values[i] + eol;
    return s;
}

// The result of one reading. rep_crt starts as "unset" so that a reading that fails to assign it
// shows up, where an empty string could pass for a stored one.
struct Read {
    FakeSettingsWindow window;
    std::string rep_crt = "unset";
};

Read readFrom(const SettingsPaths& paths) {
    Read r;
    readInto(r.window, r.rep_crt, paths);
    return r;
}

// Expects the state of a window when no key is stored: the directory falls back to repExe, in the
// variable and in the label, and the controls keep their defaults without a click.
void expectDesignValues(const Read& r, const SettingsPaths& paths) {
    EXPECT_EQ(r.rep_crt, paths.repExe);
    EXPECT_EQ(r.window.label1, paths.repExe);
    EXPECT_EQ(r.window.edit2, kDefaultEdit2Text);
    EXPECT_EQ(r.window.edit3, kDefaultEdit3Text);
    EXPECT_TRUE(r.window.fichierAutorise);
    EXPECT_TRUE(r.window.extensionExclue);
    EXPECT_TRUE(r.window.tailleLimite);
    EXPECT_EQ(r.window.queFicOuNon, 0);
    EXPECT_EQ(r.window.sousRep, 1);
    EXPECT_TRUE(r.window.clicks.empty());
}

TEST(LitParametres, DefaultsRaiseNoClick) {
    // Equal to the defaults except for _rep_crt, stored empty. A key that is present counts even
    // when empty, so this case expects "" and not the program's folder.
    const std::string defaults =
        generalSection({"", kDefaultEdit2Text, kDefaultEdit3Text, "1", "1", "0", "1", "1"});
    struct {
        const char* what;
        const char* content;  // nullptr: no file
        bool storedRepCrt;
    } cases[] = {
        {"no file", nullptr, false},
        {"empty file", "", false},
        {"another section only", "[AUTRE]\n_rep_crt=/x\nedit3.text=\n", false},
        {"the defaults stored", defaults.c_str(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SettingsPaths paths = pathsIn(dir);
        // A missing file and an empty one are separate cases: nullptr writes nothing, "" creates
        // the file.
        if (c.content)
            dir.write("vantor.ini", c.content);
        Read r = readFrom(paths);
        if (c.storedRepCrt) {
            EXPECT_EQ(r.rep_crt, "");
            EXPECT_EQ(r.window.label1, "");
        } else {
            expectDesignValues(r, paths);
        }
        EXPECT_TRUE(r.window.clicks.empty());
    }
}

TEST(Settings, RoundTripOfAllEightKeys) {
    TempDir dir;
    SettingsPaths paths = pathsIn(dir);
    // Each control is set away from its default, so that no field can come back right by chance
    // and all five clicks are due.
    FakeSettingsWindow before;
    before.edit2 = "srt,nfo";
    before.edit3 = "Film d'été.mkv,a.avi";
    before.fichierAutorise = false;
    before.extensionExclue = false;
    before.tailleLimite = false;
    before.queFicOuNon = 2;
    before.sousRep = 0;
    const std::string rep_crt = "/home/zoé/Vidéos";

    writeFrom(before, rep_crt, paths);
    EXPECT_EQ(writtenForm(readFile(paths.iniFile)),
              writtenForm(generalSection(
                  {rep_crt, "srt,nfo", "Film d'été.mkv,a.avi", "0", "0", "2", "0", "0"})));

    Read r = readFrom(paths);
    EXPECT_EQ(r.rep_crt, rep_crt);
    EXPECT_EQ(r.window.label1, rep_crt);
    EXPECT_EQ(r.window.edit2, before.edit2);
    EXPECT_EQ(r.window.edit3, before.edit3);
    EXPECT_FALSE(r.window.fichierAutorise);
    EXPECT_FALSE(r.window.extensionExclue);
    EXPECT_FALSE(r.window.tailleLimite);
    EXPECT_EQ(r.window.queFicOuNon, 2);
    EXPECT_EQ(r.window.sousRep, 0);
    // One click per changed control, in the reading order.
    EXPECT_EQ(r.window.clicks, kAllFive);

    // Writing what was read changes nothing.
    const std::string first = readFile(paths.iniFile);
    // Compares the raw text this time: a second write of the same values must neither add keys nor
    // move them.
    writeFrom(r.window, r.rep_crt, paths);
    EXPECT_EQ(readFile(paths.iniFile), first);
}

// The value itself: its defaults are the keys' own, and what is written is read back whole.
TEST(StoredSettings, DefaultsAndRoundTripAsAValue) {
    TempDir dir;
    SettingsPaths paths = pathsIn(dir);
    StoredSettings expected;
    // The one default that depends on the paths, so it cannot come from the struct's own initial
    // values.
    expected.rep_crt = paths.repExe;
    EXPECT_EQ(lit_parametres(paths), expected);

    // The empty text and the index -1 are here to show that they are kept as stored values and not
    // replaced by defaults.
    const StoredSettings written{"/mnt/d/Vidéos", "srt", "", false, true, -1, 0, false};
    enregistre_parametres(written, paths);
    EXPECT_EQ(lit_parametres(paths), written);
}

TEST(LitParametres, Booleans) {
    // The text is read as a number and only zero, decimal or hexadecimal, means false. What cannot
    // be read, such as "oui", "1 x" or an empty value, falls back to the default, which is true
    // for these three keys. Blanks around the value do not count, so " 0 " is false.
    struct {
        const char* stored;
        bool expected;
    } cases[] = {
        {"0", false}, {"0x0", false}, {"$0", false}, {"1", true},   {"2", true},
        {"-1", true}, {"oui", true},  {"", true},    {"1 x", true}, {" 0 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        SettingsPaths paths = pathsIn(dir);
        std::string v = c.stored;
        dir.write("vantor.ini", "[GENERAL]\nCheckBox2_fichier_autorise.checked=" + v +
                                    "\nCheckBox_extension_exclue.checked=" + v +
                                    "\nCheckBox_taille_limite_inf.checked=" + v + "\n");
        Read r = readFrom(paths);
        EXPECT_EQ(r.window.fichierAutorise, c.expected);
        EXPECT_EQ(r.window.extensionExclue, c.expected);
        EXPECT_EQ(r.window.tailleLimite, c.expected);
        // The boxes start checked, so a true value changes nothing and raises no click, while a
        // false one unchecks all three.
        EXPECT_EQ(r.window.clicks.size(), c.expected ? 0u : 3u);
    }
}

TEST(LitParametres, SizeLimitOffClicksOnce) {
    TempDir dir;
    SettingsPaths paths = pathsIn(dir);
    dir.write("vantor.ini", "[GENERAL]\nCheckBox_taille_limite_inf.checked=0\n");
    Read r = readFrom(paths);
    EXPECT_FALSE(r.window.tailleLimite);
    // The whole list is compared, which also proves that the controls without a stored key stayed
    // silent.
    EXPECT_EQ(r.window.clicks, std::vector<std::string>{"CheckBox_taille_limite_inf"});
}

TEST(Settings, ItemIndexesAreBroughtIntoRange) {
    // The first group has three items and the second two, so 7 becomes 2 and 5 becomes 1. Below
    // zero everything becomes -1, no selection, which raises no click although it differs from the
    // default. The others click only on a change: 5 ends at 1, where the second group already
    // stood, and "abc" falls back to that same 1.
    struct {
        const char* queFic;
        const char* sousRep;
        int queFicIndex, sousRepIndex;
        const char* queFicWritten;
        const char* sousRepWritten;
        std::vector<std::string> clicks;
    } cases[] = {
        {"7", "5", 2, 1, "2", "1", {"RadioGroup_que_fic_ou_non"}},
        {"-4", "-4", -1, -1, "-1", "-1", {}},
        {"-1", "0", -1, 0, "-1", "0", {"RadioGroup_sous_rep_recursif"}},
        {"$1", "abc", 1, 1, "1", "1", {"RadioGroup_que_fic_ou_non"}},
        {"3", "2", 2, 1, "2", "1", {"RadioGroup_que_fic_ou_non"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.queFic) + " / " + c.sousRep);
        TempDir dir;
        SettingsPaths paths = pathsIn(dir);
        dir.write("vantor.ini", std::string("[GENERAL]\nRadioGroup_que_fic_ou_non.ItemIndex=") +
                                    c.queFic +
                                    "\nRadioGroup_sous_rep_recursif.ItemIndex=" + c.sousRep + "\n");
        Read r = readFrom(paths);
        EXPECT_EQ(r.window.queFicOuNon, c.queFicIndex);
        EXPECT_EQ(r.window.sousRep, c.sousRepIndex);
        EXPECT_EQ(r.window.clicks, c.clicks);

        // The index written is the one brought into range, so an out-of-range value in the file is
        // corrected by the next write: 7 is replaced by 2.
        writeFrom(r.window, r.rep_crt, paths);
        EXPECT_EQ(platform::readProfileString("GENERAL", "RadioGroup_que_fic_ou_non.ItemIndex", "",
                                              paths.iniFile),
                  c.queFicWritten);
        EXPECT_EQ(platform::readProfileString("GENERAL", "RadioGroup_sous_rep_recursif.ItemIndex",
                                              "", paths.iniFile),
                  c.sousRepWritten);
    }
}

TEST(LitParametres, Texts) {
    struct {
        const char* what;
        const char* line;
        // "@" stands for the program's folder, which is known only once the case has its TempDir.
        std::string expectedRepCrt, expectedEdit2, expectedEdit3;
    } cases[] = {
        {"empty edit3", "edit3.text=", "@", kDefaultEdit2Text, ""},
        {"empty _rep_crt", "_rep_crt=", "", kDefaultEdit2Text, kDefaultEdit3Text},
        {"blanks", "edit2.text=  srt, nfo \t", "@", "srt, nfo", kDefaultEdit3Text},
        {"double quotes", "edit3.text=\" a.avi \"", "@", kDefaultEdit2Text, " a.avi "},
        {"single quotes", "_rep_crt='/mnt/d'", "/mnt/d", kDefaultEdit2Text, kDefaultEdit3Text},
        {"key case", "EDIT2.TEXT=x", "@", "x", kDefaultEdit3Text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SettingsPaths paths = pathsIn(dir);
        // The section name is in lower case on purpose: each case also checks that its case is
        // ignored.
        dir.write("vantor.ini", std::string("[general]\n") + c.line + "\n");
        Read r = readFrom(paths);
        const std::string repCrt = c.expectedRepCrt == "@" ? paths.repExe : c.expectedRepCrt;
        EXPECT_EQ(r.rep_crt, repCrt);
        EXPECT_EQ(r.window.label1, repCrt);
        EXPECT_EQ(r.window.edit2, c.expectedEdit2);
        EXPECT_EQ(r.window.edit3, c.expectedEdit3);
        EXPECT_TRUE(r.window.clicks.empty());
    }
}

TEST(EnregistreParametres, LeavesTheRestOfTheFileByteForByte) {
    const std::string bom = "\xEF\xBB\xBF";
    // A file kept by hand: comments, other sections holding the same key names, spacing and
    // letter case of its own, CR LF line ends, and a key the program does not know.
    auto handKept = [&](const std::vector<std::string>& v) {
        // v follows the key order of generalSection, but this file holds the two radio groups the
        // other way round, hence v[6] before v[5]. The same template builds the file before and
        // after, so a difference outside the values fails the comparison.
        return bom + "; Vantor\r\n\r\n[Autre]\r\n_rep_crt=/ailleurs\r\n\r\n[General]\r\n" +
               "  _REP_CRT = " + v[0] + "\r\n" +                            //
               "edit2.text=" + v[1] + "\r\n" +                              //
               "; les noms toujours acceptés\r\n" +                         //
               "edit3.text =" + v[2] + "\r\n" +                             //
               "CheckBox2_fichier_autorise.checked=" + v[3] + "\r\n" +      //
               "inconnue=garde\r\n" +                                       //
               "CheckBox_extension_exclue.checked=" + v[4] + "\r\n" +       //
               "RadioGroup_sous_rep_recursif.ItemIndex=" + v[6] + "\r\n" +  //
               "RadioGroup_que_fic_ou_non.ItemIndex=" + v[5] + "\r\n" +     //
               "CheckBox_taille_limite_inf.checked=" + v[7] + "\r\n" +      //
               "\r\n[Fin]\r\nedit2.text=autre\r\n";
    };
    TempDir dir;
    SettingsPaths paths = pathsIn(dir);
    dir.write("vantor.ini", handKept({"/old", "a,b", "c", "1", "1", "0", "1", "1"}));

    FakeSettingsWindow w;
    w.edit2 = "mkv";
    w.edit3 = "";
    w.fichierAutorise = false;
    w.queFicOuNon = -1;
    w.sousRep = 0;
    writeFrom(w, "/new dir", paths);
    EXPECT_EQ(writtenForm(readFile(paths.iniFile)),
              writtenForm(handKept({"/new dir", "mkv", "", "0", "1", "-1", "0", "1"})));
}

TEST(EnregistreParametres, MissingKeysGoAtTheEndOfTheSection) {
    TempDir dir;
    SettingsPaths paths = pathsIn(dir);
    // The blank line and the comment that end the section belong to this tail, so new keys must go
    // in before them, right after the last key. The final k=v has no line end and must not gain
    // one.
    const std::string tail = "\r\n; fin\r\n[Autre]\r\nk=v";
    dir.write("vantor.ini", "\xEF\xBB\xBF[GENERAL]\r\nedit3.text=x\r\n" + tail);

    FakeSettingsWindow w;
    writeFrom(w, "/d", paths);
    // The existing key keeps its place and its value is replaced; the seven others follow it.
    EXPECT_EQ(writtenForm(readFile(paths.iniFile)),
              writtenForm(
                  "\xEF\xBB\xBF[GENERAL]\r\nedit3.text=VTS_01_1.VOB\r\n_rep_crt=/d\r\nedit2.text=" +
                  std::string(kDefaultEdit2Text) +
                  "\r\nCheckBox2_fichier_autorise.checked=1\r\n"
                  "CheckBox_extension_exclue.checked=1\r\n"
                  "RadioGroup_que_fic_ou_non.ItemIndex=0\r\n"
                  "RadioGroup_sous_rep_recursif.ItemIndex=1\r\n"
                  "CheckBox_taille_limite_inf.checked=1\r\n" +
                  tail));
}

TEST(EnregistreParametres, UnwritableFileRaisesTheErrorAndKeepsWhatWasThere) {
    struct {
        const char* what;
        void (*prepare)(const TempDir&);
        // Plain function pointers are enough because the lambdas capture nothing; the directory
        // reaches them as an argument.
        fs::path (*programIn)(const TempDir&);
    } cases[] = {
        {"folder missing", [](const TempDir&) {},
         [](const TempDir& d) { return d.path() / "gone" / "vantor"; }},
        {"directory in place of the file",
         [](const TempDir& d) { d.write("vantor.ini/garde", "garde"); },
         [](const TempDir& d) { return d.path() / "vantor"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.prepare(dir);
        SettingsPaths paths = settingsPathsFor(c.programIn(dir).string());
        FakeSettingsWindow w;
        try {
            writeFrom(w, "/d", paths);
            ADD_FAILURE() << "no error";
        } catch (const SettingsWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " + paths.iniFile);
        }
        // A write beside the program does not create the missing folder, unlike one to the user's
        // folder.
        EXPECT_FALSE(fs::exists(dir.path() / "gone"));
        // True for the second case only: the directory that occupies the file's place must still
        // be there with its content.
        if (fs::is_directory(paths.iniFile)) {
            EXPECT_EQ(readFile(fs::path(paths.iniFile) / "garde"), "garde");
        }
    }
}

#ifndef _WIN32
// Root writes through permission bits; a file-size limit makes a later key fail instead.
TEST(EnregistreParametres, StopsAtTheFirstKeyThatFails) {
    TempDir dir;
    SettingsPaths paths = pathsIn(dir);
    FakeSettingsWindow w;
    w.edit3 = std::string(200, 'n');
    const std::string firstTwo = generalSection({"/d", kDefaultEdit2Text});

    // The limit holds in a child only: the test program keeps its own.
    const int status = test::inChild([&] {
        // The child reports through its exit status, as a failed expectation there would not reach
        // the parent: 2 when the limit could not be set, 1 for the expected error, 0 for no error.
        if (!test::limitFileSize(firstTwo.size() + 50))
            return 2;
        try {
            writeFrom(w, "/d", paths);
        } catch (const SettingsWriteError&) {
            return 1;
        }
        return 0;
    });
    const bool thrown = status == 1;
    EXPECT_TRUE(thrown);
    // The file holds exactly the first two keys: nothing of the failed one, and none of those
    // after it. It is still there to read because the child leaves by _exit, which does not run
    // the TempDir's destructor.
    EXPECT_EQ(readFile(paths.iniFile), firstTwo);
}
#endif

TEST(LitParametres, RenamedProgramReadsTheDefaults) {
    TempDir dir;
    FakeSettingsWindow w;
    w.tailleLimite = false;
    w.queFicOuNon = 2;
    writeFrom(w, "/d", settingsPathsFor((dir.path() / "vantor").string()));

    SettingsPaths renamed = settingsPathsFor((dir.path() / "vantor-2.6").string());
    // The last dot is taken for the start of an extension, so ".6" is dropped. The new name leads
    // to another file, and the settings saved under the old one are not found.
    EXPECT_EQ(renamed.iniFile, (dir.path() / "vantor-2.ini").string());
    expectDesignValues(readFrom(renamed), renamed);
}

// An installed program's first start: no file, and the current directory is the user's videos
// folder, not the program's; a stored directory is taken as it is.
TEST(LitParametres, AStartFolderIsTheDefaultDirectory) {
    TempDir dir;
    SettingsPaths paths = pathsIn(dir);
    // When set, it takes the place of repExe as the default for _rep_crt.
    paths.startFolder = "/home/zoé/Vidéos";
    Read r = readFrom(paths);
    EXPECT_EQ(r.rep_crt, "/home/zoé/Vidéos");
    EXPECT_EQ(r.window.label1, "/home/zoé/Vidéos");

    FakeSettingsWindow w;
    writeFrom(w, "/d", paths);
    EXPECT_EQ(readFrom(paths).rep_crt, "/d");
}

}  // namespace
}  // namespace vantor
