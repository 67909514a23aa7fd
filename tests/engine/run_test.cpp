/*
 * Drives the engine through whole runs against a fake window and real files in a temporary
 * directory, then checks what the window received: log, messages, lists, labels and clipboard.
 * Most tests share a fixture whose files, options and mask give a known result, change one input
 * and call test::run. Processed directories, lists and numbering carry over from one run to the
 * next until SpeedButton_initialisationClick clears them, so the order of calls inside a test
 * matters. The window's onEvents hook lets a test act in the middle of a walk, for example to
 * stop, reset or start a nested run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/masks.h"
#include "support/fake_window.h"
#include "support/fields.h"
#include "support/sheet_cells.h"
#include "support/temp_dir.h"

namespace vantor {
namespace {

using test::FakeWindow;
using test::TempDir;

// The list is cut at ";", each field is trimmed, loses its first character whatever that is, and
// has its ASCII letters upper-cased: " *.avi" gives ".AVI" and "éa" gives "A". A field of one
// character stays whole. A trailing ";" adds an empty mask, while a wholly empty list gives one
// fixed text instead.
TEST(Masks, OneWalkMaskPerField) {
    struct Case {
        std::string list;
        std::vector<std::string> masks;
    } cases[] = {
        {"*.*", {".*"}},
        {"*.mkv; *.avi", {".MKV", ".AVI"}},
        {"*.mkv;*.mkv", {".MKV", ".MKV"}},
        {"*.mkv,*.avi", {".MKV,*.AVI"}},  // only ";" separates
        {"*", {"*"}},
        {"*.mkv;", {".MKV", ""}},
        {"", {"EXTRAITUTIL<>"}},
        {"*.été", {".éTé"}},  // upper-casing leaves accented letters alone
        {"é", {"é"}},         // one character, however many bytes
        {"éa", {"A"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(masques_de(c.list), c.masks) << c.list;
}

// The tab-separated fields of a spreadsheet line.
std::vector<std::string> cells(const std::string& line) {
    return test::split(line, "\t");
}

// Works on its own copy, for comparisons where the order depends on how the file system lists a
// directory.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Bare name and extension of each spreadsheet line, in order.
std::vector<std::string> names(const std::vector<std::string>& sheet) {
    std::vector<std::string> out;
    for (const auto& l : sheet) {
        auto f = cells(l);
        // Fields 4 and 5 are columns E and F. A line too short to have them gives "?", so it fails
        // the comparison instead of being read past its end.
        out.push_back(f.size() > 5 ? test::shown(f[4]) + test::shown(f[5]) : "?");
    }
    return out;
}

// The calls a run makes, without the walk's own traffic.
std::vector<std::string> steps(const FakeWindow& w) {
    std::vector<std::string> out;
    for (const auto& l : w.log) {
        // rfind with position 0 can match only at the start of the line, so these are prefix
        // tests.
        if (l.rfind("total", 0) == 0 || l.rfind("progress: 2", 0) == 0)
            continue;
        out.push_back(l);
    }
    return out;
}

// With "*.mkv" and the 10 Mo limit, directory a lists two files: clip.avi fails the mask and
// petit.mkv is too small. Directory b adds one more that passes both. Expected counts in the tests
// below rest on these sizes and names, so a file added here changes many of them.
class RunTest : public ::testing::Test {
  protected:
    TempDir tree;
    // Must stay declared before the engine: members are built in this order and destroyed in
    // reverse, and the engine works on this window between runs too.
    FakeWindow w;
    // The third value is the cap on listed lines. 1050 is out of reach of these few files; the
    // tests of the cap build their own engine with 2.
    Engine engine{w, EngineConfig{PathStyle::Posix, ",", 1050, "fr_FR"}};

    void SetUp() override {
        tree.file("a/Film B.mkv", 20'000'000);
        tree.file("a/film a.MKV", 30'000'000);
        tree.file("a/clip.avi", 15'000'000);
        tree.file("a/petit.mkv", 1000);  // left out by the 10 Mo limit
        tree.file("b/autre.mkv", 12'000'000);
        w.opts.setAcceptedNames("VTS_01_1.VOB");
        w.opts.setExcludedExtensions("BUP,IFO,VOB");
        w.opts.setLimitText("10");
        w.logEvents = false;
        pointAt("a");
        w.fileEdit = "*.mkv";
    }
    // Sets both together, so that the directory a run records as processed and the one the window
    // shows agree.
    void pointAt(const std::string& sub) {
        w.label1 = (tree.path() / sub).string();
        w.shownDir = w.label1;
    }
};

// The log fixes the order: the lists are replaced before the copy, and the settings are saved
// last, after the end of the run has been announced.
TEST_F(RunTest, RunsItsStepsInOrder) {
    test::run(engine, w);
    const std::string dir = w.label1;
    std::vector<std::string> expected = {
        "runAccepted: " + dir + " *.mkv",
        "walkStarted: .MKV",
        "walkEnded",
        "listsReplaced",
        "copyToClipboard",
        "runEnded: ran",
        "saveSettings",
    };
    EXPECT_EQ(steps(w), expected);
    ASSERT_EQ(w.outcomes.size(), 1u);
    EXPECT_EQ(w.outcomes[0].kind, RunOutcome::Kind::Ran);
    EXPECT_EQ(w.outcomes[0].summary.compteur_liste, 2);
    // Only petit.mkv counts as left out: it passes the mask and fails the size limit. clip.avi
    // already fails the mask and is not counted.
    EXPECT_EQ(w.outcomes[0].summary.compteur_exclus, 1);
    EXPECT_FALSE(w.helpVisible);
    EXPECT_EQ(w.pausedMs, 2000);

    // Both files are at level 1, so their order is the directory's own.
    EXPECT_EQ(sorted(names(w.sheet)), (std::vector<std::string>{"Film B.mkv", "film a.MKV"}));
    ASSERT_EQ(w.sheet.size(), 2u);
    // Either file may come first, so the row is looked up and the expected number and formula are
    // built from it: index 0 is number 1 and refers to cells B1 to F1.
    const std::size_t row = names(w.sheet)[0] == "film a.MKV" ? 0 : 1;
    auto f = cells(w.sheet[row]);
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(f[0], std::to_string(row + 1));
    EXPECT_EQ(f[6], "=\"29 Mo\"");
    EXPECT_EQ(f[7], "=LIEN.HYPERTEXTE(B" + f[0] + "&C" + f[0] + "&D" + f[0] + "&\"/\"&E" + f[0] +
                        "&F" + f[0] + ")");
    using test::shown;
    // Joins the cells the way the link formula does, B&C&D&"/"&E&F, which must give the file's
    // real path.
    EXPECT_EQ(shown(f[1]) + shown(f[2]) + shown(f[3]) + "/" + shown(f[4]) + shown(f[5]),
              (tree.path() / "a/film a.MKV").string());
    EXPECT_EQ(w.clipboard, w.sheet[0] + "\r\n" + w.sheet[1] + "\r\n");
    // The total left out is given in whole Mo, so petit.mkv's 1000 bytes show as 0.
    EXPECT_EQ(w.messages[0],
              "   Les 2 résultats sont copiés dans le presse-papier\n\n\n"
              "   1 fichier exclu car inférieur en taille à 10 Mo     \n\n"
              "     ce qui représente 0 Mo exclus");
    EXPECT_EQ(w.label13, "Terminé");
    EXPECT_EQ(w.label7, "*.MKV");
    EXPECT_FALSE(w.busy);
    EXPECT_EQ(w.processed, std::vector<std::string>{dir});
}

// A refused run never starts a walk: the log holds only its end and the clipboard is untouched. It
// still hides the help and clears a pending stop request.
TEST_F(RunTest, RefusesADirectoryAlreadyProcessedWhateverItsCase) {
    test::run(engine, w);
    w.log.clear();
    w.clipboard = "kept";
    engine.state().arret_demande = true;
    std::string upper = w.label1;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    w.label1 = upper;

    w.helpVisible = true;
    const RunOutcome refused = test::run(engine, w);
    EXPECT_EQ(w.log, (std::vector<std::string>{"runEnded: refused"}));
    EXPECT_EQ(refused.kind, RunOutcome::Kind::Refused);
    EXPECT_EQ(refused.message, "le répertoire " + upper + "  a déjà été traité  ");
    EXPECT_EQ(w.messages.back(), refused.message);
    EXPECT_FALSE(w.helpVisible);
    EXPECT_FALSE(engine.state().arret_demande);
    EXPECT_EQ(w.clipboard, "kept");

    // The reset command lets the directory be processed again.
    engine.SpeedButton_initialisationClick();
    EXPECT_TRUE(w.processed.empty());
    EXPECT_TRUE(w.scan.empty());
    EXPECT_TRUE(w.sheet.empty());
    EXPECT_EQ(w.label13, "0");
    // label1 still holds the upper-cased path while shownDir names the real directory, and both
    // files are listed again.
    test::run(engine, w);
    EXPECT_EQ(w.sheet.size(), 2u);
}

TEST_F(RunTest, RunsAccumulateAcrossDirectories) {
    test::run(engine, w);
    pointAt("b");
    w.fileEdit = "*.mkv; *.avi";
    test::run(engine, w);

    // Sorted together: the first run's lines (numbers 001, 002) before the second's (003).
    auto n = names(w.sheet);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(sorted({n[0], n[1]}), (std::vector<std::string>{"Film B.mkv", "film a.MKV"}));
    // By name alone "autre.mkv" would sort before "film a.MKV"; the number at the head of the scan
    // line puts it last.
    EXPECT_EQ(n[2], "autre.mkv");
    EXPECT_EQ(cells(w.sheet[2])[0], "3");
    // Listed entries of both runs, left-out entries of the second only.
    EXPECT_EQ(w.messages.back(), "   Les 3 résultats sont copiés dans le presse-papier\n\n");
    EXPECT_EQ(w.processed.size(), 2u);
    EXPECT_EQ(w.settingsSaves, 2);
}

// Repeated masks are not merged: two walks over two matching files give four lines. With a comma
// the text is a single mask, ".MKV,*.AVI", which matches no file here.
TEST_F(RunTest, EachMaskIsOneWalk) {
    w.fileEdit = "*.mkv;*.mkv";
    test::run(engine, w);
    EXPECT_EQ(w.sheet.size(), 4u);

    // Without the reset the second run would be refused, as the directory is already processed.
    engine.SpeedButton_initialisationClick();
    w.fileEdit = "*.mkv,*.avi";
    const std::string before = w.clipboard;
    test::run(engine, w);
    EXPECT_TRUE(w.sheet.empty());
    EXPECT_EQ(w.label7, "*.MKV,*.AVI");
    EXPECT_EQ(w.clipboard, before);  // an empty list copies nothing
}

TEST_F(RunTest, AnEmptyListCopiesNothing) {
    w.clipboard = "kept";
    w.fileEdit = "";
    test::run(engine, w);
    // label7 shows "*" followed by the current mask, here the text that stands for an empty list.
    // No file matches it, hence the 0 results.
    EXPECT_EQ(w.label7, "*EXTRAITUTIL<>");
    EXPECT_EQ(w.clipboard, "kept");
    EXPECT_EQ(w.messages.at(0).rfind("   Les 0 résultats sont copiés dans le presse-papier", 0),
              0u);
}

TEST_F(RunTest, StopInTheFirstMaskSkipsTheOthers) {
    w.fileEdit = "*.mkv;*.avi;*.*";
    w.stopPanelVisible = true;
    // Raises the stop request from inside the walk, while the first of the three masks is being
    // handled. label7 still showing "*.MKV" proves that the other two were not started.
    w.onEvents = [&](int call) {
        if (call == 2)
            engine.state().arret_demande = true;
    };
    EXPECT_EQ(test::run(engine, w).kind, RunOutcome::Kind::Stopped);
    EXPECT_EQ(w.label7, "*.MKV");
    // How many files were listed before the stop depends on the directory's order, so only the
    // upper bound is certain.
    EXPECT_LE(w.sheet.size(), 2u);
    EXPECT_FALSE(w.stopPanelVisible);
    EXPECT_EQ(
        w.clipboard, test::readFile("/dev/null") + [&] {
            // A stopped run still copies what it has listed, each line ended by CR LF. If nothing
            // was listed, both sides are empty.
            std::string t;
            for (const auto& l : w.sheet)
                t += l + "\r\n";
            return t;
        }());
    // The run obeys the request but does not clear it on ending.
    EXPECT_TRUE(engine.state().arret_demande);
}

TEST_F(RunTest, ResetDuringTheWalkRestartsTheNumbering) {
    w.fileEdit = "*.*";
    bool done = false;
    w.onEvents = [&](int) {
        // Waits until a line has been listed, so the reset has something to drop, and acts once
        // only: a reset at each later call would empty the list again.
        if (!done && !w.scan.empty()) {
            done = true;
            engine.SpeedButton_initialisationClick();
        }
    };
    test::run(engine, w);
    // Only the lines listed after the reset reach the spreadsheet list, numbered from 1.
    ASSERT_FALSE(w.sheet.empty());
    // "*.*" would list three files, as petit.mkv is under the limit. At least one was listed
    // before the reset and is gone, so fewer than three remain.
    EXPECT_LT(w.sheet.size(), 3u);
    EXPECT_EQ(w.scan.front().substr(0, 6), "1-001\t");
    // The reset also forgets the directory being walked, and the end of the run does not put it
    // back.
    EXPECT_TRUE(w.processed.empty());
    EXPECT_EQ(cells(w.sheet[0])[0], "1");
}

TEST_F(RunTest, SecondRunNestedInTheWalk) {
    bool nested = false;
    w.onEvents = [&](int) {
        if (!nested) {
            // Set before the nested run, which calls this hook as well and would otherwise nest
            // without end.
            nested = true;
            pointAt("b");  // the navigator moved to another directory
            test::run(engine, w);
        }
    };
    test::run(engine, w);
    // Both runs finish with their own message and both directories are recorded, although the
    // second began before the first had ended.
    EXPECT_EQ(w.messages.size(), 2u);
    EXPECT_EQ(w.processed.size(), 2u);
    // The first run's remaining entries were walked in b, where the navigator now is.
    EXPECT_NE(std::find(names(w.sheet).begin(), names(w.sheet).end(), "autre.mkv"),
              names(w.sheet).end());
}

// A limit that is not a number fails the run after the directory has been recorded but before the
// copy and the saving of the settings. The progress label keeps its text because "Terminé" is
// never reached.
TEST_F(RunTest, ConversionErrorEndsTheRunButKeepsTheDirectory) {
    w.opts.setLimitText("abc");
    w.clipboard = "kept";
    try {
        test::run(engine, w);
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' n'est pas une valeur entière correcte");
    }
    EXPECT_FALSE(w.busy);  // the arrow is back even so
    ASSERT_EQ(w.outcomes.size(), 1u);
    EXPECT_EQ(w.outcomes[0].kind, RunOutcome::Kind::Failed);
    EXPECT_EQ(w.processed.size(), 1u);
    EXPECT_EQ(w.clipboard, "kept");
    EXPECT_EQ(w.count("saveSettings"), 0);
    EXPECT_EQ(w.label13, "Traitement en cours...");

    // The directory stays processed until the reset command.
    test::run(engine, w);
    // The limit is still "abc", yet nothing is thrown: the refusal comes before the limit is read.
    // Its message is the only one, as the failed run gave none.
    EXPECT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0].rfind("le répertoire ", 0), 0u);
}

// The settings are written after the list and the copy but before the summary. A failed write
// therefore leaves both filled, with no message shown and the label still on its progress text.
TEST_F(RunTest, FailedSettingsWriteEndsTheRunAfterTheCopy) {
    w.failSettingsWrite = true;
    EXPECT_THROW(test::run(engine, w), SettingsWriteError);
    EXPECT_EQ(w.sheet.size(), 2u);
    EXPECT_FALSE(w.clipboard.empty());
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(w.label13, "Traitement en cours...");
    EXPECT_FALSE(w.busy);
}

TEST_F(RunTest, TheCapIsReported) {
    Engine small(w, EngineConfig{PathStyle::Posix, ",", 2, "fr_FR"});
    // With every name accepted and the size limit off, all four files of directory a qualify, two
    // more than the cap.
    w.fileEdit = "*.*";
    w.opts.sizeLimitOn = false;
    test::run(small, w);
    EXPECT_EQ(w.sheet.size(), 2u);
    EXPECT_NE(w.messages.at(0).find("\n\n   Attention : la liste est limitée à 2 lignes, des "
                                    "entrées n'ont pas été listées."),
              std::string::npos);

    // A run that stays under the cap says nothing of it.
    test::run(engine, w);
    EXPECT_EQ(w.messages.at(1).find("Attention"), std::string::npos);
}

TEST_F(RunTest, TheCapIsReportedOnlyWhenAnEntryWasLeftOutForIt) {
    Engine small(w, EngineConfig{PathStyle::Posix, ",", 2, "fr_FR"});
    tree.dir("vide");
    // Three levels below c, so it is found only if the walk still goes down into subdirectories
    // once the list is full.
    tree.file("c/d/e/f/g.mkv", 12'000'000);
    const auto warned = [&] { return w.messages.back().find("Attention") != std::string::npos; };
    // Exactly two lines, the rest left out by the mask and the size limit.
    test::run(small, w);
    // The list is exactly full here, and that alone must not raise the warning: no entry was
    // turned away for lack of room.
    EXPECT_EQ(w.sheet.size(), 2u);
    EXPECT_FALSE(warned());
    const auto examined = small.state().compteur_examines;
    // An empty directory, then one whose only entry is left out by the size limit.
    pointAt("vide");
    test::run(small, w);
    EXPECT_FALSE(warned());
    tree.file("petits/p.mkv", 1000);
    pointAt("petits");
    test::run(small, w);
    EXPECT_FALSE(warned());
    // An entry deep below is found past the cap, and examining it counted nothing.
    pointAt("c");
    test::run(small, w);
    EXPECT_TRUE(warned());
    EXPECT_EQ(small.state().compteur_examines, examined);
    EXPECT_EQ(w.sheet.size(), 2u);
    // The list stays cut until the reset command.
    tree.dir("vide2");
    // A new empty directory is needed, since "vide" has been processed and would be refused.
    pointAt("vide2");
    test::run(small, w);
    EXPECT_TRUE(warned());
    small.SpeedButton_initialisationClick();
    // The reset both empties the list and lets vide2 be processed again, so this is a real run and
    // not a refusal.
    test::run(small, w);
    EXPECT_FALSE(warned());
}

TEST_F(RunTest, TheSummaryCountsTheNamesOfTheListThatAreNotUtf8) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16";
#else
    // 0xE9 and 0xFF followed by an ASCII character are not valid UTF-8, but a Posix file name may
    // hold them.
    tree.file("a/\xE9t\xE9.mkv", 12'000'000);
    tree.file("a/x\xFF.mkv", 12'000'000);
    test::run(engine, w);
    EXPECT_TRUE(w.messages.at(0).ends_with(
        "\n\n   Attention : 2 noms ne sont pas en UTF-8 : leurs liens ne peuvent pas les ouvrir."));
    // Each invalid byte is listed as U+FFFD, the bytes EF BF BD, so this name shows as two of them
    // around the "t".
    EXPECT_TRUE(std::any_of(w.sheet.begin(), w.sheet.end(), [](const std::string& l) {
        return l.find("=\"\xEF\xBF\xBDt\xEF\xBF\xBD\"") != std::string::npos;
    }));
    // Counted once in the list that holds them, not once per run.
    pointAt("b");
    test::run(engine, w);
    EXPECT_TRUE(w.messages.at(1).ends_with(
        "\n\n   Attention : 2 noms ne sont pas en UTF-8 : leurs liens ne peuvent pas les ouvrir."));
    engine.SpeedButton_initialisationClick();
    // The window still points at b, so the list now holds only autre.mkv and the warning goes away
    // with the lines of a.
    test::run(engine, w);
    EXPECT_EQ(w.messages.at(2), "   Les 1 résultats sont copiés dans le presse-papier\n\n");
#endif
}

// A scan list that the user edited keeps, on each line left as it was, what is known of its name.
TEST_F(RunTest, AnEditedListKeepsWhatIsKnownOfItsUntouchedLines) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16";
#else
    tree.file("a/\xE9t\xE9.mkv", 12'000'000);
    test::run(engine, w);
    std::vector<std::string> edited = w.scan;
    ASSERT_EQ(edited.size(), 3u);
    // Removes a line whose name is valid: the first, or the second if the first holds the
    // replacement character. The line of the invalid name stays untouched.
    edited.erase(edited.begin() + (edited[0].find("\xEF\xBF\xBD") == std::string::npos ? 0 : 1));
    // This typed line shows the replacement character too, but no file name is known for it, so
    // the summary must still count 1 and not 2.
    edited.push_back("1-099\t|ligne \xEF\xBF\xBD ajoutée");
    engine.scanListEdited(edited);
    pointAt("b");
    test::run(engine, w);
    EXPECT_TRUE(w.messages.at(1).ends_with(
        "\n\n   Attention : 1 nom n'est pas en UTF-8 : son lien ne peut pas l'ouvrir."))
        << w.messages[1];
    // Three lines, less the one removed, plus the one typed and autre.mkv from b.
    EXPECT_EQ(w.sheet.size(), 4u);
#endif
}

// The lister asks which of its directories a run would process.
TEST_F(RunTest, WouldRunAppliesTheRuleInTurn) {
    test::run(engine, w);
    const std::string a = w.label1;
    std::string upper = a;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // Each answer takes account of the entries before it: "/B" is refused because "/b" would
    // already have run, and the two forms of a because it really has.
    EXPECT_EQ(engine.wouldRun({a, "/b", upper, "/B", "/c"}),
              (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(engine.wouldRun({}), std::vector<bool>{});
    engine.SpeedButton_initialisationClick();
    EXPECT_EQ(engine.wouldRun({a, a}), (std::vector<bool>{true, false}));
}

TEST_F(RunTest, CopyTakesTheListAsItStands) {
    // The copy takes the edited list as given and does not rebuild it from the scan list.
    engine.sheetListEdited({"Liste triée et numérotée copiée dans le presse-papier"});
    engine.Copierdanslepressepaier1Click();
    EXPECT_EQ(w.clipboard, "Liste triée et numérotée copiée dans le presse-papier\r\n");

    test::run(engine, w);
    std::vector<std::string> edited = engine.lists().sheet;
    edited[0] = "edited";
    engine.sheetListEdited(edited);
    engine.Copierdanslepressepaier1Click();
    EXPECT_EQ(w.clipboard.substr(0, 8), "edited\r\n");

    engine.SpeedButton_initialisationClick();
    engine.Copierdanslepressepaier1Click();
    // The list is empty after the reset, so this copy leaves the earlier text in place.
    EXPECT_EQ(w.clipboard.substr(0, 8), "edited\r\n");
}

// A front end that only writes the list out gets it in pieces, in order, and the engine keeps
// none of it.
TEST(RunPieces, AListNotKeptIsHandedOverInPiecesInOrder) {
    TempDir tree;
    constexpr int kFiles = 4100;
    for (int i = 0; i < kFiles; ++i)
        tree.file("p/f" + std::to_string(i) + ".mkv");
    struct Pieces : FakeWindow {
        std::vector<std::size_t> sizes;
        std::vector<std::string> lines;
        // Records each piece's size and gathers the lines, to check both the cutting and the
        // order.
        void copyToClipboard(const std::vector<std::string>& piece) override {
            sizes.push_back(piece.size());
            lines.insert(lines.end(), piece.begin(), piece.end());
        }
    } w;
    w.logEvents = false;
    w.opts.sizeLimitOn = false;
    w.label1 = w.shownDir = (tree.path() / "p").string();
    w.fileEdit = "*.mkv";
    EngineConfig config = test::posixConfig();
    config.keepsSheet = false;
    // Well above the 4100 files, so the cap cuts nothing.
    config.maxLines = 10'000;
    Engine engine(w, config);
    EXPECT_EQ(test::run(engine, w).kind, RunOutcome::Kind::Ran);

    // 4100 lines make one full piece of 4096 and a last one of 4.
    EXPECT_EQ(w.sizes, (std::vector<std::size_t>{4096, 4}));
    EXPECT_TRUE(engine.lists().sheet.empty());
    ASSERT_EQ(w.lines.size(), std::size_t{kFiles});
    ASSERT_EQ(engine.lists().scan.size(), std::size_t{kFiles});
    SheetFormat format;
    format.style = PathStyle::Posix;
    // Rebuilds each line from the scan line at the same index, numbered from 1, so that a line
    // lost, repeated or moved between pieces shows up.
    for (std::size_t i = 0; i < w.lines.size(); ++i)
        ASSERT_EQ(w.lines[i], ligne_tableur(static_cast<std::int64_t>(i + 1),
                                            engine.lists().scan[i].text, format));
    EXPECT_EQ(w.messages.at(0).rfind("   Les 4100 résultats", 0), 0u);
}

}  // namespace
}  // namespace vantor
