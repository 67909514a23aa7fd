/*
 * Builds small real directory trees in temporary folders, walks them with the engine, and checks
 * the lines a fake window received together with the counters in the engine's state. Most tests go
 * through one fixture that pairs a window with an engine, then take the scan lines apart again so
 * that expectations can be written as a level and a relative path. Since directory order is up to
 * the file system, those expectations are usually sorted. The window's hook, which runs between
 * entries, is how stops, resets, option changes and nested walks are injected in the middle of a
 * walk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/errors.h"
#include "platform/dir_search.h"
#include "tests/support/deep_chain.h"
#include "tests/support/fake_window.h"
#include "tests/support/fields.h"
#include "tests/support/temp_dir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// One scan-list line taken apart: level, number, mark, the path below the walked root that its
// columns rebuild, and its size text.
struct Listed {
    // Kept as text so that the zero padding of the number and the exact size wording can be
    // compared.
    std::string level, number, rel, size;
    bool dir = false;
};

// Undoes a line such as "2-001_rep", tab, "|", then six tab-separated columns. The character
// before the bar is that tab, hence bar - 1. The first three columns joined give the directory,
// the next two the name.
Listed parse(const std::string& line, const std::string& root) {
    Listed l;
    const auto bar = line.find('|');
    std::string prefix = line.substr(0, bar - 1);
    const auto cols = test::split(line.substr(bar + 1), "\t");
    EXPECT_EQ(cols.size(), 6u) << line;
    l.dir = prefix.size() > 4 && prefix.compare(prefix.size() - 4, 4, "_rep") == 0;
    // The suffix has to go before the dash is looked up, or it would end up in the number.
    if (l.dir)
        prefix.resize(prefix.size() - 4);
    const auto dash = prefix.find('-');
    l.level = prefix.substr(0, dash);
    l.number = prefix.substr(dash + 1);
    const std::string full = cols[0] + cols[1] + cols[2] + "/" + cols[3] + cols[4];
    EXPECT_EQ(full.compare(0, root.size() + 1, root + "/"), 0) << full;
    l.rel = full.substr(root.size() + 1);
    l.size = cols[5];
    return l;
}

std::vector<Listed> listed(const test::FakeWindow& w, const std::string& root) {
    std::vector<Listed> out;
    for (const auto& line : w.scan)
        out.push_back(parse(line, root));
    return out;
}

// "level rel" for every line, sorted: where directory order is not the point.
std::vector<std::string> levelsAndPaths(const test::FakeWindow& w, const std::string& root) {
    std::vector<std::string> out;
    for (const auto& l : listed(w, root))
        out.push_back(l.level + " " + l.rel + (l.dir ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

// Starts every test with the size limit off and both files and directories listed; the name and
// extension lists keep their defaults, which some tests rely on.
class WalkTest : public ::testing::Test {
  protected:
    WalkTest() : engine(w, test::posixConfig()) {
        w.logEvents = false;
        w.opts.sizeLimitOn = false;
        w.opts.kind = EntryKind::FilesAndDirectories;
    }
    // The mask ".*" accepts every extension. The level is the one printed for the direct entries
    // of the root, and it grows by one per subdirectory.
    void walk(const std::string& mask = ".*", std::uint8_t level = 1) {
        engine._stocke_dans_memo(tmp.str(), mask, level);
    }

    // The order of declaration matters: the engine is built from w, so w must come before it.
    // Destruction runs the other way, so the folder goes last.
    test::TempDir tmp;
    test::FakeWindow w;
    Engine engine;
};

TEST_F(WalkTest, LevelsKindsAndSubtreeOrder) {
    tmp.file("a.mkv", 10);
    tmp.file("sub/b.mkv", 2048);
    tmp.file("sub/deep/c.mkv");
    tmp.file("sub/deep/d.mkv");
    tmp.file("z.mkv");
    walk();
    const std::vector<std::string> want = {"1 a.mkv",         "1 sub/",      "1 z.mkv",
                                           "2 sub/b.mkv",     "2 sub/deep/", "3 sub/deep/c.mkv",
                                           "3 sub/deep/d.mkv"};
    EXPECT_EQ(levelsAndPaths(w, tmp.str()), want);

    // A directory's line comes first, then its whole subtree, before anything else.
    const auto lines = listed(w, tmp.str());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Numbers are padded to three digits: index 8 gives "009", index 9 gives "010".
        EXPECT_EQ(lines[i].number, (i < 9 ? "00" : "0") + std::to_string(i + 1));
        if (!lines[i].dir)
            continue;
        // The final slash keeps a sibling whose name merely starts with the same letters from
        // passing as part of the subtree.
        const std::string under = lines[i].rel + "/";
        // j runs to the end of the unbroken block below the directory; a path of that subtree
        // found after j would mean that it had been split.
        std::size_t j = i + 1;
        while (j < lines.size() && lines[j].rel.compare(0, under.size(), under) == 0)
            ++j;
        for (std::size_t k = j; k < lines.size(); ++k)
            EXPECT_NE(lines[k].rel.compare(0, under.size(), under), 0) << lines[k].rel;
    }
    for (const auto& l : lines)
        if (l.rel == "sub/b.mkv") {
            EXPECT_EQ(l.size, "2 Ko");
        }
}

TEST_F(WalkTest, KindAndSubdirectoryOptions) {
    tmp.file("f.mkv");
    tmp.file("d/g.mkv");
    tmp.dir("d/e");
    struct Case {
        int kind, subdirs;
        std::vector<std::string> want;
    } cases[] = {
        {0, 1, {"1 f.mkv", "2 d/g.mkv"}},
        {2, 1, {"1 d/", "2 d/e/"}},
        {1, 0, {"1 d/", "1 f.mkv"}},
        {0, 0, {"1 f.mkv"}},
    };
    // Kind filters what is listed, not what is entered: with files only, d has no line of its own,
    // yet d/g.mkv still appears at level 2.
    for (const auto& c : cases) {
        w.scan.clear();
        engine.state().onResetCommand();
        w.opts.kind = entryKindOf(c.kind);
        w.opts.subdirs = subdirsOf(c.subdirs);
        walk();
        EXPECT_EQ(levelsAndPaths(w, tmp.str()), c.want) << c.kind << " " << c.subdirs;
    }
}

TEST_F(WalkTest, MasksAcceptedNamesAndExclusions) {
    // The default lists are in force here: the .vob extension is excluded, but the accepted name
    // VTS_01_1.VOB overrides that. The name match is case-sensitive, so the lower-case twin stays
    // out.
    for (const char* n : {"VTS_01_1.VOB", "VTS_02_1.VOB", "vts_01_1.vob", "film.Mkv", "README"})
        tmp.file(n);
    tmp.file("x.vob/inner.VOB");
    w.opts.kind = EntryKind::Files;
    struct Case {
        const char* mask;
        std::vector<std::string> want;
    } cases[] = {
        {".VOB", {"1 VTS_01_1.VOB"}},
        {".MKV", {"1 film.Mkv"}},
        {"*.mkv", {}},
        {"", {"1 README"}},
        {".*", {"1 README", "1 VTS_01_1.VOB", "1 film.Mkv"}},
    };
    // The mask is compared with the upper-cased extension, dot included: ".MKV" finds film.Mkv,
    // "*.mkv" equals no extension, and an empty mask finds names without a dot.
    for (const auto& c : cases) {
        w.scan.clear();
        walk(c.mask);
        EXPECT_EQ(levelsAndPaths(w, tmp.str()), c.want) << c.mask;
    }
}

TEST_F(WalkTest, SizeLimitCountersAndTotals) {
    tmp.file("small.mkv", 10240000);  // 10,000 KiB: left out
    tmp.file("big.mkv", 10241024);    // 10,001 KiB
    tmp.file("huge.mkv", 5000000000ull);
    tmp.dir("d");
    w.opts.sizeLimitOn = true;
    // 10 stands for 10 * 1000 KiB, and an entry must exceed the limit, so exactly 10,000 KiB is
    // left out.
    w.opts.setLimitText("10");
    walk();
    const auto& s = engine.state();
    EXPECT_EQ(levelsAndPaths(w, tmp.str()), (std::vector<std::string>{"1 big.mkv", "1 huge.mkv"}));
    // small.mkv and the directory d, which has no size to exceed the limit; d adds nothing to the
    // excluded total but is still entered.
    EXPECT_EQ(s.compteur_exclus, 2);
    EXPECT_EQ(s.total_ko_exclus, 10000);
    // 5,000,000,000 / 1024 is 4,882,812.5, cut down to whole KiB.
    EXPECT_EQ(s.total_ko_listes, 10001 + 4882812);
    EXPECT_EQ(s.compteur_examines, 8);  // four entries, "." and "..", and the two of d
    for (const auto& l : listed(w, tmp.str()))
        EXPECT_EQ(l.size, l.rel == "huge.mkv" ? "4,9 Go" : "10 Mo");
    engine.affiche_total();
    EXPECT_EQ(w.label28, "2 fichiers  4,9 Go");
}

TEST_F(WalkTest, ConversionErrorEndsEveryLevelAndKeepsEarlierLines) {
    for (int i = 0; i < 5; ++i)
        tmp.file("a/b/f" + std::to_string(i) + ".mkv", 2000000);
    w.opts.kind = EntryKind::Files;
    w.opts.sizeLimitOn = true;
    w.opts.setLimitText("0");
    // A limit of 0 lets these files through. Once two are listed the text stops being a number, so
    // the next reading of the limit throws from the third level down.
    w.onEvents = [&](int) {
        if (w.scan.size() == 2)
            w.opts.setLimitText("abc");
    };
    const int fds = test::openDescriptors();
    try {
        walk();
        ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' n'est pas une valeur entière correcte");
    }
    EXPECT_EQ(w.scan.size(), 2u);
    EXPECT_EQ(engine.state().compteur_liste, 2);
    EXPECT_EQ(test::descriptorsSettleTo(fds), fds) << "a search left open";
}

TEST_F(WalkTest, StopEndsTheWalkWithoutCountingTheEntry) {
    for (int i = 0; i < 10; ++i)
        tmp.file("d/f" + std::to_string(i));
    w.logEvents = true;
    w.opts.kind = EntryKind::Files;
    // Call 5 falls inside d whatever the order, as the root holds only "." and ".." besides it.
    // The hook runs before the entry is counted, hence four examined.
    w.onEvents = [&](int call) {
        if (call == 5)
            engine.state().arret_demande = true;
    };
    walk("");
    EXPECT_EQ(engine.state().compteur_examines, 4);
    EXPECT_EQ(w.eventCalls, 6) << "the enclosing level sees the flag after its next entry";
    // Nothing is listed once the stop has been noticed.
    int events = 0;
    for (const auto& l : w.log) {
        events += l == "betweenEntries";
        if (events >= 5) {
            EXPECT_NE(l.rfind("linesAdded", 0), 0u) << l;
        }
    }

    // While the flag stays set, each level handles its first entry only. Without readers: with
    // them, a directory not read yet when the walk reaches it is given up at once while a stop
    // is asked, so that under load the root itself may go before its first entry.
    test::FakeWindow quiet;
    quiet.logEvents = false;
    quiet.opts = w.opts;
    EngineConfig oneAtATime = test::posixConfig();
    oneAtATime.readAheadThreads = 0;
    Engine again(quiet, oneAtATime);
    again.state().arret_demande = true;
    const auto before = again.state().compteur_examines;
    again._stocke_dans_memo(tmp.str(), "", 1);
    EXPECT_EQ(again.state().compteur_examines, before);
    // One call if the root's first entry is a dot entry; two if it is d, whose own first entry is
    // handled before the root notices the flag.
    EXPECT_LE(quiet.eventCalls, 2);
    EXPECT_GE(quiet.eventCalls, 1);
}

TEST_F(WalkTest, ProgressEveryTwentyEntriesDotsIncluded) {
    for (int i = 0; i < 43; ++i)
        tmp.file("f" + std::to_string(i) + ".mkv");
    walk();
    EXPECT_EQ(engine.state().compteur_examines, 45);
    EXPECT_EQ(w.scan.size(), 43u);
    const std::vector<std::string> want = {"progress: 20", "progress: 40"};
    std::vector<std::string> got;
    // Other window calls are logged too, so only the progress lines are kept.
    for (const auto& l : w.log)
        if (l.rfind("progress", 0) == 0)
            got.push_back(l);
    EXPECT_EQ(got, want);
    EXPECT_EQ(w.eventCalls, 45);
}

TEST_F(WalkTest, CapStopsAllWalksUntilReset) {
    for (int i = 0; i < 1100; ++i)
        tmp.file("d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".mkv");
    w.opts.kind = EntryKind::Files;
    walk();
    EXPECT_EQ(w.scan.size(), 1050u);
    // The level digit and the dash take two characters; past 999 the number simply grows to four
    // digits.
    EXPECT_EQ(w.scan.back().substr(2, 5), "1050\t");
    EXPECT_TRUE(engine.capReached());

    test::TempDir other;
    other.file("x.mkv");
    const auto examined = engine.state().compteur_examines;
    engine._stocke_dans_memo(other.str(), ".*", 1);
    EXPECT_EQ(w.scan.size(), 1050u);
    EXPECT_EQ(engine.state().compteur_examines, examined);

    engine.state().onResetCommand();
    engine._stocke_dans_memo(other.str(), ".*", 1);
    // The reset lifts the cap but leaves the window's lines alone, so the new line joins the 1050
    // already there.
    EXPECT_EQ(w.scan.size(), 1051u);
}

TEST(WalkCap, LineReachingTheCapOnADirectoryStopsItsSubtree) {
    test::TempDir tmp;
    tmp.dir("a/b/c/d");
    test::FakeWindow w;
    EngineConfig cfg;
    cfg.style = PathStyle::Posix;
    // The second line is a/b, a directory, so the cap is hit just before c would be entered.
    cfg.maxLines = 2;
    Engine e(w, cfg);
    w.opts.kind = EntryKind::Directories;
    w.opts.sizeLimitOn = false;
    e._stocke_dans_memo(tmp.str(), ".*", 1);
    EXPECT_EQ(levelsAndPaths(w, tmp.str()), (std::vector<std::string>{"1 a/", "2 a/b/"}));
    EXPECT_TRUE(e.capReached());
}

#ifndef _WIN32
// POSIX links and descriptors; windows_walk_test.cpp has the Windows side.
TEST_F(WalkTest, LinksListedAsTargetsNeverFollowed) {
    tmp.file("a/f.mkv", 3000);
    // The link points back at the walked root, so following it would loop.
    fs::create_directory_symlink("..", tmp.path() / "a" / "loop");
    fs::create_symlink("a/f.mkv", tmp.path() / "link.mkv");
    fs::create_symlink("nowhere", tmp.path() / "dead.mkv");
    walk();
    EXPECT_EQ(levelsAndPaths(w, tmp.str()),
              (std::vector<std::string>{"1 a/", "1 link.mkv", "2 a/f.mkv", "2 a/loop/"}));
    for (const auto& l : listed(w, tmp.str()))
        if (l.rel == "link.mkv") {
            // The target's 3000 bytes; the link itself holds only the seven characters of its path
            // and would show 0 Ko.
            EXPECT_EQ(l.size, "3 Ko");
        }
}

TEST_F(WalkTest, DeepChainPastPathMaxWithFewDescriptors) {
    const int depth = 2000;
    test::makeChain(tmp.str(), depth, "ddd", "bottom.mkv");
    const int fds = test::openDescriptors();
    {
        // Forty spare descriptors for 2001 nested directories: the walk cannot keep one open per
        // level.
        test::SoftFdLimit limit(static_cast<rlim_t>(fds + 40));
        w.opts.kind = EntryKind::Files;
        walk();
    }
    EXPECT_EQ(test::descriptorsSettleTo(fds), fds);
    ASSERT_EQ(w.scan.size(), 1u);
    const Listed l = parse(w.scan[0], tmp.str());
    // The level is a single byte and wraps: 2001 % 256 gives 209.
    EXPECT_EQ(l.level, std::to_string((1 + depth) % 256));
    EXPECT_GT(l.rel.size(), 4096u);
    // Each of the 2001 directories holds ".", ".." and one entry.
    EXPECT_EQ(engine.state().compteur_examines, 3 * (depth + 1));
    test::removeChain(tmp.str(), "ddd", "bottom.mkv");
}

#endif

TEST_F(WalkTest, NamesWithAccentsDotsSpacesAndControls) {
    tmp.file("Séries/Saison 1/Épisode 1.final.mkv");
    tmp.file("Séries/.nfo");
#ifndef _WIN32
    tmp.file("Séries/tab\there");  // Windows names hold no control character
#endif
    // Otherwise the default exclusions could hide some of these names.
    w.opts.excludedExtensionsOn = false;
    walk();
    // The tab in the name is shown as "?", since a real one would add a column to the line.
    std::vector<std::string> want = {"1 Séries/", "2 Séries/.nfo", "2 Séries/Saison 1/",
                                     "2 Séries/tab?here", "3 Séries/Saison 1/Épisode 1.final.mkv"};
#ifdef _WIN32
    want.erase(want.begin() + 3);
#endif
    EXPECT_EQ(levelsAndPaths(w, tmp.str()), want);
    for (const auto& line : w.scan) {
        if (line.find("Épisode") != std::string::npos) {
            // The name is cut at its last dot only, so ".final" stays in the stem; .nfo below is
            // all extension with an empty stem.
            EXPECT_NE(line.find("\tSaison 1\tÉpisode 1.final\t.mkv\t"), std::string::npos);
        }
        if (line.find(".nfo") != std::string::npos) {
            EXPECT_NE(line.find("\tSéries\t\t.nfo\t"), std::string::npos);
        }
    }
}

#ifndef _WIN32
// The POSIX root; windows_walk_test.cpp walks a drive's root.
TEST_F(WalkTest, RootBecomesEmptyDirectory) {
    w.opts.kind = EntryKind::Directories;
    // Keeps the walk from running through the whole file system.
    w.opts.subdirs = Subdirs::None;
    engine._stocke_dans_memo("/", ".*", 1);
    ASSERT_FALSE(w.scan.empty());
    for (const auto& line : w.scan)
        EXPECT_NE(line.find("_rep\t|\t\t\t"), std::string::npos) << line;
}

#endif

TEST_F(WalkTest, MissingDirectoryGivesNothing) {
    engine._stocke_dans_memo(tmp.str() + "/none", ".*", 1);
    EXPECT_TRUE(w.scan.empty());
    EXPECT_EQ(engine.state().compteur_examines, 0);
    EXPECT_EQ(w.eventCalls, 0);
}

TEST_F(WalkTest, NestedWalkRunsToItsEndBeforeTheOuterResumes) {
    for (int i = 0; i < 4; ++i)
        tmp.file("f" + std::to_string(i) + ".mkv");
    test::TempDir other;
    for (int i = 0; i < 3; ++i)
        other.file("sub/g" + std::to_string(i) + ".mkv");
    w.opts.kind = EntryKind::Files;
    bool nested = false;
    w.onEvents = [&](int) {
        if (!nested) {
            // Set before the call, because the nested walk triggers this same hook.
            nested = true;
            engine._stocke_dans_memo(other.str(), ".*", 7);
        }
    };
    walk();
    ASSERT_EQ(w.scan.size(), 7u);
    std::vector<std::size_t> inner;
    for (std::size_t i = 0; i < w.scan.size(); ++i) {
        const std::string number = "00" + std::to_string(i + 1);
        EXPECT_EQ(w.scan[i].substr(2, 3), number) << w.scan[i];
        // The inner walk starts at level 7, so the files in its sub directory carry level 8, which
        // no outer line has.
        if (w.scan[i][0] == '8')
            inner.push_back(i);
    }
    ASSERT_EQ(inner.size(), 3u);
    // The hook first runs after a single entry, so at most one outer line can come before the
    // inner ones.
    EXPECT_LE(inner.front(), 1u);
    EXPECT_EQ(inner.back(), inner.front() + 2);
}

TEST_F(WalkTest, NestedResetRestartsTheNumbering) {
    for (int i = 0; i < 6; ++i)
        tmp.file("f" + std::to_string(i) + ".mkv");
    w.onEvents = [&](int call) {
        if (call == 3) {
            engine.SpeedButton_initialisationClick();
        }
    };
    walk();
    // Eight entries with the dots; the two counted before the reset are forgotten, while the third
    // is counted after it.
    EXPECT_EQ(engine.state().compteur_examines, 6);
    // At most three of the six files can be listed before the reset clears the list, so at least
    // three follow.
    ASSERT_GE(w.scan.size(), 3u);
    for (std::size_t i = 0; i < w.scan.size(); ++i)
        EXPECT_EQ(w.scan[i].substr(0, 5), "1-00" + std::to_string(i + 1));
    EXPECT_EQ(engine.state().compteur_liste, static_cast<std::int32_t>(w.scan.size()));
}

}  // namespace
}  // namespace vantor
