// Processing runs over hostile trees: each completes, counts right, and puts well-formed lines
// of eight fields on the clipboard.
#ifndef _WIN32  // links, control characters and invalid UTF-8 in names are POSIX matters

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/entry_line.h"
#include "engine/sheet.h"
#include "tests/support/deep_chain.h"
#include "tests/support/fake_window.h"
#include "tests/support/fields.h"
#include "tests/support/hostile_trees.h"
#include "tests/support/sheet_cells.h"
#include "tests/support/temp_dir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::shown;
using test::split;

// A name as the scan list writes it: one line of valid UTF-8.
std::string asListed(const std::string& s) {
    std::string out;
    for (std::size_t at = 0, slash; at <= s.size(); at = slash + 1) {
        slash = std::min(s.find('/', at), s.size());
        appendColumn(out, s.substr(at, slash - at));
        if (slash < s.size())
            out += '/';
    }
    return out;
}

Listing asListed(Listing l) {
    for (std::string& s : l)
        s = asListed(s);
    return test::sorted(l);
}

class HostileTree : public ::testing::Test {
  protected:
    HostileTree() : engine(w, test::posixConfig()) {
        w.logEvents = false;
        w.opts.kind = EntryKind::FilesAndDirectories;  // files and directories
        w.opts.sizeLimitOn = false;
        w.opts.excludedExtensionsOn = false;
    }

    // "Traiter" on the temporary tree with every extension, then the checks that hold for every
    // tree: the scan list, the spreadsheet list and the clipboard agree line for line, each
    // spreadsheet line has its eight fields, and every examined entry was followed by events.
    void run(const std::string& root) {
        root_ = root;
        w.label1 = w.shownDir = root;
        w.fileEdit = "*.*";
        test::run(engine, w);

        const auto& s = engine.state();
        ASSERT_EQ(w.scan.size(), static_cast<std::size_t>(s.compteur_liste));
        ASSERT_EQ(w.sheet.size(), w.scan.size());
        // One event round after the mask; entries looked at past the cap are not examined.
        if (engine.capReached())
            EXPECT_LT(s.compteur_examines, w.eventCalls - 1);
        else
            EXPECT_EQ(s.compteur_examines, w.eventCalls - 1);
        const auto clip = split(w.clipboard, "\r\n");
        ASSERT_EQ(clip.size(), w.sheet.empty() ? 1u : w.sheet.size() + 1);
        EXPECT_EQ(clip.back(), "");
        for (std::size_t i = 0; i < w.sheet.size(); ++i) {
            SCOPED_TRACE(w.scan[i]);
            EXPECT_EQ(clip[i], w.sheet[i]);
            const auto f = split(w.sheet[i], "\t");
            ASSERT_EQ(f.size(), 8u);
            EXPECT_EQ(f[0], std::to_string(i + 1));
            EXPECT_EQ(f[7], formule_lien(static_cast<std::int64_t>(i + 1), PathStyle::Posix));
            // Every cell that holds a text is a constant formula of it.
            for (std::size_t c = 1; c < 7; ++c)
                EXPECT_TRUE(f[c].empty() || (f[c].compare(0, 2, "=\"") == 0 && f[c].back() == '"'))
                    << f[c];
        }
    }

    struct Line {
        std::string rel;  // below the root, "/" after a directory
        std::vector<std::string> columns;
        std::vector<std::string> cells;  // its spreadsheet cells B to G
    };

    // The scan-list lines taken apart, the path each one rebuilds included.
    std::vector<Line> lines() const {
        std::vector<Line> out;
        const std::string root = root_ + "/";
        for (std::size_t i = 0; i < w.scan.size(); ++i) {
            const std::string& l = w.scan[i];
            Line line;
            line.columns = split(l.substr(l.find('|') + 1), "\t");
            EXPECT_EQ(line.columns.size(), 6u) << l;
            line.columns.resize(6);
            const auto& c = line.columns;
            const std::string full = c[0] + c[1] + c[2] + "/" + c[3] + c[4];
            EXPECT_EQ(full.compare(0, root.size(), root), 0) << full;
            line.rel = full.substr(std::min(root.size(), full.size()));
            if (l.find("_rep\t|") != std::string::npos)
                line.rel += "/";
            auto cells = split(w.sheet[i], "\t");
            line.cells.assign(cells.begin() + 1,
                              cells.begin() + std::min<std::size_t>(7, cells.size()));
            out.push_back(line);
        }
        return out;
    }

    Listing listed() const {
        Listing out;
        for (const Line& l : lines())
            out.push_back(l.rel);
        return test::sorted(out);
    }

    // How many times each path was listed.
    std::map<std::string, int> timesListed() const {
        std::map<std::string, int> n;
        for (const Line& l : lines())
            ++n[l.rel];
        return n;
    }

    void run() { run(tmp.str()); }

    test::TempDir tmp;
    test::FakeWindow w;
    Engine engine;
    std::string root_;
};

TEST_F(HostileTree, LinksAreListedNeverFollowed) {
    const Listing want = test::makeLinkTree(tmp.path());
    run();
    EXPECT_EQ(listed(), want);
    // Root: the dots, a, racine and lien.mkv; a: the dots, f.mkv and loop.
    EXPECT_EQ(engine.state().compteur_examines, 9);
}

TEST_F(HostileTree, NamesKeepTheirColumnsAndPasteAsThemselves) {
    const Listing want = test::makeNameTree(tmp.path());
    run();
    EXPECT_EQ(listed(), asListed(want));
    for (const Line& l : lines()) {
        SCOPED_TRACE(l.rel);
        // The scan list keeps the plain text; the spreadsheet shows it, unless cut at 255.
        std::string joined;
        for (const auto& c : l.columns)
            joined += c + "\t";
        for (std::size_t c = 0; c < 6 && joined.size() <= 256; ++c)
            EXPECT_EQ(shown(l.cells[c]), l.columns[c]);
    }
    // Risky names reach the list plain and the spreadsheet as constants.
    const auto lns = lines();
    const auto risky =
        std::find_if(lns.begin(), lns.end(), [](const Line& l) { return l.rel == "=1+1.mkv"; });
    ASSERT_NE(risky, lns.end());
    EXPECT_EQ(risky->columns[3], "=1+1");
    EXPECT_EQ(risky->cells[3], "=\"=1+1\"");
    // Two files, a folder and the file in it have paths that are not UTF-8.
    EXPECT_TRUE(w.messages.at(0).ends_with(
        "\n\n   Attention : 4 noms ne sont pas en UTF-8 : leurs liens ne peuvent pas les ouvrir."))
        << w.messages[0];
}

TEST_F(HostileTree, ChainOf2000DirectoriesFillsTheListWithEightFieldLines) {
    // Paths past PATH_MAX, which the temporary folder's own removal cannot take.
    struct Chain {
        std::string root;
        ~Chain() { test::removeChain(root, "ddd", "bottom.mkv"); }
    } chain{tmp.str()};
    test::makeChain(tmp.str(), 2000, "ddd", "bottom.mkv");
    run();
    // Files and directories: the cap stops the walk after 1050 directories of the chain, whose
    // lines beyond the 63rd are cut at 255 characters and still have their eight fields.
    EXPECT_EQ(w.scan.size(), 1050u);
    EXPECT_TRUE(engine.capReached());
    std::size_t deepest = 0;
    for (const Line& l : lines())
        deepest = std::max(deepest, l.rel.size());
    EXPECT_EQ(deepest, 4u * 1050);  // "ddd/" 1050 times
}

TEST_F(HostileTree, TwoHundredThousandFilesInOneDirectory) {
    const int count = 200000;
    test::ScratchDir scratch;
    test::makeWideDirectory(scratch.path() / "large", count);
    // Every file is examined; with a limit of 0 Mo the empty files are all left out.
    w.opts.sizeLimitOn = true;
    w.opts.setLimitText("0");
    w.opts.kind = EntryKind::Files;
    run(scratch.str());
    EXPECT_EQ(engine.state().compteur_exclus, count);
    EXPECT_EQ(engine.state().compteur_examines, 2 + 1 + 2 + count);
    EXPECT_TRUE(w.scan.empty());

    // Without the limit the list fills to its cap, each file once.
    engine.SpeedButton_initialisationClick();
    w.opts.sizeLimitOn = false;
    w.eventCalls = 0;
    run(scratch.str());
    EXPECT_EQ(w.scan.size(), 1050u);
    EXPECT_TRUE(engine.capReached());
    const std::set<std::string> unique(w.scan.begin(), w.scan.end());
    EXPECT_EQ(unique.size(), 1050u);
}

TEST_F(HostileTree, FilesOfFourGibibytesAndMore) {
    struct {
        const char* name;
        std::uint64_t bytes;
        const char* sizeText;
    } cases[] = {
        {"4GiB-1.mkv", (4ULL << 30) - 1, "4,2 Go"},
        {"4GiB.mkv", 4ULL << 30, "4,2 Go"},
        {"5GiB.mkv", 5ULL << 30, "5,2 Go"},
        {"17GiB.mkv", 17ULL << 30, "17,8 Go"},
    };
    std::int64_t totalKo = 0;
    for (const auto& c : cases) {
        tmp.file(c.name, c.bytes);  // sparse: no disk space taken
        totalKo += static_cast<std::int64_t>(c.bytes / 1024);
    }
    w.opts.sizeLimitOn = true;
    w.opts.setLimitText("10");
    run();
    ASSERT_EQ(w.scan.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lns = lines();
        const auto it =
            std::find_if(lns.begin(), lns.end(), [&](const Line& l) { return l.rel == c.name; });
        ASSERT_NE(it, lns.end());
        EXPECT_EQ(it->columns[5], c.sizeText);
    }
    EXPECT_EQ(engine.state().total_ko_listes, totalKo);
}

TEST_F(HostileTree, UnreadableDirectoryIsListedAndPassedOver) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every directory; the vanishing directory cases stand in";
    tmp.file("ferme/dedans.mkv");
    tmp.file("ouvert.mkv");
    fs::permissions(tmp.path() / "ferme", fs::perms::none);
    run();
    fs::permissions(tmp.path() / "ferme", fs::perms::owner_all);
    EXPECT_EQ(listed(), (Listing{"ferme/", "ouvert.mkv"}));
}

// The tree changes under the walk, from the window's event handling: entries that stay are
// listed once, entries that come or go at most once, and nothing else is.
TEST_F(HostileTree, TreeChangingDuringTheWalk) {
    struct Case {
        const char* what;
        // Runs at every event round; `listed` holds what the scan list rebuilds so far.
        void (*change)(const fs::path& root, const std::set<std::string>& listed, bool& done);
        Listing stays;                // listed exactly once
        Listing mayStay;              // listed at most once
        std::vector<Listing> groups;  // the files of one directory: listed all or none
    };
    const Case cases[] = {
        {"directory removed while walked",
         [](const fs::path& root, const std::set<std::string>& l, bool& done) {
             if (l.count("a/")) {
                 fs::remove_all(root / "a");
                 done = true;
             }
         },
         {"a/", "b/", "b/1.mkv", "b/2.mkv", "c.mkv"},
         {"a/1.mkv", "a/2.mkv", "a/3.mkv"},
         {}},
        {"directory replaced by a file while walked",
         [](const fs::path& root, const std::set<std::string>& l, bool& done) {
             if (l.count("a/")) {
                 fs::remove_all(root / "a");
                 test::touch(root / "a");
                 done = true;
             }
         },
         {"a/", "b/", "b/1.mkv", "b/2.mkv", "c.mkv"},
         {"a/1.mkv", "a/2.mkv", "a/3.mkv", "a"},
         {}},
        {"directories replaced by files before they are reached",
         [](const fs::path& root, const std::set<std::string>& l, bool& done) {
             if (!l.count("c.mkv"))
                 return;
             for (const char* d : {"a", "b"})
                 if (!l.count(std::string(d) + "/")) {
                     fs::remove_all(root / d);
                     test::touch(root / d);
                 }
             done = true;
         },
         {"a/", "b/", "c.mkv"},
         {"a/1.mkv", "a/2.mkv", "a/3.mkv", "b/1.mkv", "b/2.mkv", "a", "b"},
         {{"a/1.mkv", "a/2.mkv", "a/3.mkv"}, {"b/1.mkv", "b/2.mkv"}}},
        {"files removed and added",
         [](const fs::path& root, const std::set<std::string>&, bool& done) {
             for (const char* f : {"a/1.mkv", "a/2.mkv", "a/3.mkv", "b/1.mkv", "c.mkv"})
                 fs::remove(root / f);
             for (const char* f : {"a/4.mkv", "b/3.mkv", "d.mkv"})
                 test::touch(root / f);
             done = true;
         },
         {"a/", "b/"},
         {"a/1.mkv", "a/2.mkv", "a/3.mkv", "a/4.mkv", "b/1.mkv", "b/2.mkv", "b/3.mkv", "c.mkv",
          "d.mkv"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir root;
        for (const char* f : {"a/1.mkv", "a/2.mkv", "a/3.mkv", "b/1.mkv", "b/2.mkv", "c.mkv"})
            root.file(f);
        test::FakeWindow win;
        win.logEvents = false;
        win.opts.kind = EntryKind::FilesAndDirectories;
        win.opts.sizeLimitOn = false;
        Engine e(win, test::posixConfig());
        bool done = false;
        win.onEvents = [&](int) {
            if (done)
                return;
            std::set<std::string> l;
            for (const std::string& line : win.scan) {
                const auto cols = split(line.substr(line.find('|') + 1), "\t");
                const std::string full = cols[0] + cols[1] + cols[2] + "/" + cols[3] + cols[4];
                l.insert(full.substr(root.str().size() + 1) +
                         (line.find("_rep\t|") != std::string::npos ? "/" : ""));
            }
            c.change(root.path(), l, done);
        };
        win.label1 = win.shownDir = root.str();
        win.fileEdit = "*.*";
        test::run(e, win);

        EXPECT_TRUE(done);
        EXPECT_EQ(e.state().compteur_examines, win.eventCalls - 1);
        ASSERT_EQ(win.sheet.size(), win.scan.size());
        std::map<std::string, int> times;
        for (const std::string& line : win.scan) {
            const auto cols = split(line.substr(line.find('|') + 1), "\t");
            ASSERT_EQ(cols.size(), 6u);
            const std::string full = cols[0] + cols[1] + cols[2] + "/" + cols[3] + cols[4];
            ++times[full.substr(root.str().size() + 1) +
                    (line.find("_rep\t|") != std::string::npos ? "/" : "")];
        }
        for (const auto& s : c.stays)
            EXPECT_EQ(times[s], 1) << s;
        for (const auto& [path, n] : times) {
            const bool known = std::count(c.stays.begin(), c.stays.end(), path) +
                                   std::count(c.mayStay.begin(), c.mayStay.end(), path) >
                               0;
            EXPECT_TRUE(known) << path;
            EXPECT_LE(n, 1) << path;
        }
        for (const Listing& g : c.groups) {
            int n = 0;
            for (const auto& path : g)
                n += times.count(path) ? times[path] : 0;
            EXPECT_TRUE(n == 0 || n == static_cast<int>(g.size())) << g.front();
        }
        for (const auto& sheetLine : win.sheet)
            EXPECT_EQ(split(sheetLine, "\t").size(), 8u) << sheetLine;
    }
}

}  // namespace
}  // namespace vantor

#endif
