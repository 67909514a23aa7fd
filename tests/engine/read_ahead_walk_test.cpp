// The walk with directories read ahead on a pool gives exactly what the one-at-a-time walk
// gives, with the same events between the same entries; on a tree that changes under it, what
// it lists stays true to the tree; and a directory that hangs never holds the walk's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/support/fake_window.h"
#include "tests/support/hanging_dir.h"
#include "tests/support/temp_dir.h"
#ifndef _WIN32
#include "tests/support/deep_chain.h"
#include "tests/support/hostile_trees.h"
#endif

namespace vantor {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif

EngineConfig config(unsigned threads) {
    EngineConfig c;
    c.decimalSeparator = ",";
    c.readAheadThreads = threads;
    return c;
}

// What a walk left: its lines in their order, the entries examined and the events handled.
struct Walked {
    std::vector<std::string> scan;
    std::int32_t examined = 0;
    int events = 0;
    bool capReached = false;
    bool operator==(const Walked&) const = default;
};

struct WalkSetup {
    int kind = 1;
    int subdirs = 1;
    std::string mask = ".*";
    std::int32_t maxLines = 1 << 30;
    int stopAtEvent = 0;  // STOP pressed at this handling of events
    // A second walk of this subdirectory nested at the tenth handling of events.
    std::string nested = {};
};

// `itself`: the walk's own thread may read, as the lister's does.
Walked walk(const std::string& root, unsigned threads, const WalkSetup& s, bool itself = false) {
    test::FakeWindow w;
    w.logEvents = false;
    w.opts.kind = entryKindOf(s.kind);
    w.opts.subdirs = subdirsOf(s.subdirs);
    w.opts.sizeLimitOn = false;
    EngineConfig c = config(threads);
    c.maxLines = s.maxLines;
    c.walkMayRead = itself;
    Engine e(w, c);
    w.onEvents = [&](int call) {
        if (call == s.stopAtEvent)
            e.state().arret_demande = true;
        if (call == 10 && !s.nested.empty())
            e._stocke_dans_memo(root + kSeparator + s.nested, s.mask, 7);
    };
    e._stocke_dans_memo(root, s.mask, 1);
    return Walked{w.scan, e.state().compteur_examines, w.eventCalls, e.capReached()};
}

// Three levels of directories with files in each, names of every kind of letter.
void makeMixedTree(const test::TempDir& tmp) {
    for (int a = 0; a < 6; ++a) {
        const std::string da = "dossier " + std::to_string(a) + (a % 2 ? " été" : ".d");
        tmp.file(da + "/film " + std::to_string(a) + ".mkv", 2048 * a);
        for (int b = 0; b < 5; ++b) {
            const std::string db = da + "/Saison " + std::to_string(b);
            for (int f = 0; f < 7; ++f)
                tmp.file(db + "/épisode " + std::to_string(f) + (f % 3 ? ".mkv" : ".avi"), f);
            if (b % 2 == 0)
                tmp.file(db + "/bonus/extra.MKV", 10);
        }
    }
    tmp.dir("vide");
    tmp.file("racine.mkv", 5);
}

void expectSameWalks(const std::string& root, const WalkSetup& s) {
    const Walked one = walk(root, 0, s);
    for (const auto& [threads, itself] :
         {std::pair{1u, false}, std::pair{4u, false}, std::pair{32u, false}, std::pair{1u, true},
          std::pair{4u, true}}) {
        SCOPED_TRACE(std::to_string(threads) + (itself ? " readers, the walk reading" : ""));
        const Walked ahead = walk(root, threads, s, itself);
        EXPECT_EQ(ahead.scan, one.scan);
        EXPECT_EQ(ahead.examined, one.examined);
        EXPECT_EQ(ahead.events, one.events);
        EXPECT_EQ(ahead.capReached, one.capReached);
    }
}

TEST(ReadAheadWalk, SameLinesAndEventsAsOneAtATime) {
    test::TempDir tmp;
    makeMixedTree(tmp);
    struct Case {
        const char* what;
        WalkSetup setup;
    } cases[] = {
        {"every entry", {}},
        {"one mask, files only", {0, 1, ".MKV"}},
        {"directories only", {2, 1, ".*"}},
        {"no subdirectories", {1, 0, ".*"}},
        {"the cap within the tree", {1, 1, ".*", 40}},
        {"STOP in the middle", {1, 1, ".*", 1 << 30, 60}},
        {"a walk nested in the middle", {1, 1, ".MKV", 1 << 30, 0, "dossier 1 été"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameWalks(tmp.str(), c.setup);
    }
}

#ifndef _WIN32
TEST(ReadAheadWalk, SameLinesOnHostileTrees) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& root);
        std::int32_t maxLines;
    } cases[] = {
        {"links", [](const fs::path& r) { test::makeLinkTree(r); }, 1 << 30},
        {"risky names", [](const fs::path& r) { test::makeNameTree(r); }, 1 << 30},
        {"a wide directory", [](const fs::path& r) { test::makeWideDirectory(r / "large", 20000); },
         1 << 30},
        {"a chain past PATH_MAX",
         [](const fs::path& r) { test::makeChain(r.string(), 1100, "ddd", "bottom.mkv"); },
         1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir tmp;
        c.make(tmp.path());
        WalkSetup s;
        s.maxLines = c.maxLines;
        expectSameWalks(tmp.str(), s);
        test::removeChain(tmp.str(), "ddd", "bottom.mkv");
    }
}
#endif

// Files come and go in every directory while the walk runs. Every entry listed existed at some
// moment of the walk, none is listed twice, every file there throughout is listed, and each
// directory's files come in the order of a listing of that directory.
TEST(ReadAheadWalk, TreeChangingUnderTheWalk) {
    test::TempDir tmp;
    const int dirs = 12, files = 15;
    std::set<std::string> ever, throughout;
    for (int d = 0; d < dirs; ++d)
        for (int f = 0; f < files; ++f) {
            const std::string rel = "d" + std::to_string(d) + "/f" + std::to_string(f) + ".mkv";
            tmp.file(rel);
            ever.insert(rel);
            throughout.insert(rel);
        }
    // The order of each directory's listing before any change; a directory keeps the relative
    // order of the entries it already had as others come and go.
    std::map<std::string, std::vector<std::string>> order;
    for (int d = 0; d < dirs; ++d) {
        const std::string dir = "d" + std::to_string(d);
        for (const auto& e : fs::directory_iterator(tmp.path() / dir))
            order[dir].push_back(dir + "/" + test::utf8(e.path().filename()));
    }

    test::FakeWindow w;
    w.logEvents = false;
    w.opts.kind = EntryKind::Files;
    w.opts.sizeLimitOn = false;
    Engine e(w, config(8));
    std::mt19937 random(16);
    int added = 0;
    w.onEvents = [&](int) {
        const std::string dir = "d" + std::to_string(random() % dirs);
        const std::string gone = dir + "/f" + std::to_string(random() % files) + ".mkv";
        if (fs::remove(tmp.path() / gone))
            throughout.erase(gone);
        const std::string made = dir + "/n" + std::to_string(added++) + ".mkv";
        tmp.file(made);
        ever.insert(made);
    };
    e._stocke_dans_memo(tmp.str(), ".MKV", 1);
    ASSERT_GT(added, dirs * files / 2);

    std::map<std::string, int> times;
    std::map<std::string, std::vector<std::string>> seen;
    for (const std::string& line : w.scan) {
        const auto bar = line.find('|');
        std::vector<std::string> cols(1);
        for (char ch : line.substr(bar + 1)) {
            if (ch == '\t')
                cols.emplace_back();
            else
                cols.back().push_back(ch);
        }
        const std::string full = cols[0] + cols[1] + cols[2] + "/" + cols[3] + cols[4];
        const std::string rel = full.substr(tmp.str().size() + 1);
        ++times[rel];
        seen[rel.substr(0, rel.find('/'))].push_back(rel);
    }
    for (const auto& [rel, n] : times) {
        EXPECT_EQ(n, 1) << rel;
        EXPECT_TRUE(ever.count(rel)) << rel;
    }
    for (const std::string& rel : throughout)
        EXPECT_EQ(times.count(rel), 1u) << rel;
    for (const auto& [dir, listed] : seen) {
        std::vector<std::string> before;
        for (const std::string& rel : order[dir])
            if (std::count(listed.begin(), listed.end(), rel))
                before.push_back(rel);
        std::vector<std::string> inListed;
        for (const std::string& rel : listed)
            if (std::count(order[dir].begin(), order[dir].end(), rel))
                inListed.push_back(rel);
        EXPECT_EQ(inListed, before) << dir;
    }
}

#ifndef _WIN32
// A directory whose reading never returns until the test lets it: the walk waits on it while
// handling the window's events, and STOP ends the run at once.
class HangingWalk : public ::testing::Test {
  protected:
    HangingWalk() {
        tmp.file("a.mkv");
        tmp.file("lent/b.mkv");
        tmp.file("z.mkv");
        w.logEvents = false;
        w.opts.kind = EntryKind::Files;
        w.opts.sizeLimitOn = false;
        w.label1 = w.shownDir = tmp.str();
        w.fileEdit = "*.mkv";
    }
    Engine& engine() {
        if (!engine_) {
            EngineConfig c = config(4);
            c.beforeRead = hang.hook();
            engine_ = std::make_unique<Engine>(w, c);
        }
        return *engine_;
    }
    bool listed(const std::string& name) const {
        return std::any_of(w.scan.begin(), w.scan.end(), [&](const std::string& l) {
            return l.find("\t" + name.substr(0, name.find('.')) + "\t") != std::string::npos;
        });
    }

    test::TempDir tmp;
    test::FakeWindow w;
    std::unique_ptr<Engine> engine_;
    // Opened before the engine goes, so that its readers end with it.
    test::HangingDir hang{tmp.str() + "/lent"};
};

TEST_F(HangingWalk, StopWhileADirectoryHangsEndsTheRun) {
    Engine& e = engine();
    w.onWait = [&](int) {
        if (hang.readers() > 0)
            e.state().arret_demande = true;  // the STOP button
    };
    test::run(e, w);
    EXPECT_GT(w.waitCalls, 0);
    EXPECT_EQ(hang.readers(), 1);
    EXPECT_FALSE(listed("b.mkv"));
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.pausedMs, 2000);
    EXPECT_EQ(w.sheet.size(), w.scan.size());
    EXPECT_EQ(w.label13, "Terminé");
    // Given up, the directory counts as not read.
    EXPECT_EQ(e.unreadCount(), 1u);
    EXPECT_EQ(e.firstUnread(), tmp.str() + "/lent");
}

// A second walk that reaches the directory still blocked starts no reader of its own there:
// it waits for the first, and lists the directory once that returns.
TEST_F(HangingWalk, NoSecondReaderOnABlockedDirectory) {
    Engine& e = engine();
    w.onWait = [&](int) {
        if (hang.readers() > 0)
            e.state().arret_demande = true;
    };
    e._stocke_dans_memo(tmp.str(), ".MKV", 0);
    ASSERT_FALSE(listed("b.mkv"));

    e.state().arret_demande = false;
    int waits = 0;
    int readersWhileBlocked = -1;
    w.onWait = [&](int) {
        if (++waits == 5) {
            readersWhileBlocked = hang.readers();
            hang.release();
        }
    };
    e.SpeedButton_initialisationClick();
    e._stocke_dans_memo(tmp.str(), ".MKV", 0);
    EXPECT_EQ(readersWhileBlocked, 1);
    EXPECT_TRUE(listed("b.mkv"));
    EXPECT_TRUE(listed("a.mkv"));
    EXPECT_TRUE(listed("z.mkv"));
    EXPECT_EQ(w.scan.size(), 3u);
}
#endif

}  // namespace
}  // namespace vantor
