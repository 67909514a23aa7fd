// A run of several masks reads the tree once: its later masks take the listings that the first
// one read. What the run shows must be exactly what a walk of the tree per mask shows: the same
// lines in the same order, the same events between the same entries, the same counts, the cap
// and STOP at the same entries, whatever the cache's budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/support/fake_window.h"
#include "tests/support/temp_dir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif

constexpr std::size_t kNoCache = 0;
constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;

// The fake window, with the order of the lines as the walks append them (the run sorts them)
// and how many there were at each handling of events.
class MaskWindow : public test::FakeWindow {
  public:
    std::vector<std::string> appended;
    std::vector<std::size_t> linesAtEvent;
    void linesAdded(const EngineLists& lists, std::size_t from) override {
        for (std::size_t i = from; i < lists.scan.size(); ++i)
            appended.push_back(lists.scan[i].text);
        FakeWindow::linesAdded(lists, from);
    }
    bool betweenEntries(WalkMoment moment) override {
        if (moment == WalkMoment::Entries)
            linesAtEvent.push_back(appended.size());
        return FakeWindow::betweenEntries(moment);
    }
    bool walkEnded() override {
        linesAtEvent.push_back(appended.size());
        return FakeWindow::walkEnded();
    }
    // Label7 is set to the mask list, then to each mask before its walk.
    std::function<void(const std::string& text)> onMaskLabel;
    void runAccepted(const std::string& dir, const std::string& maskList) override {
        FakeWindow::runAccepted(dir, maskList);
        if (onMaskLabel)
            onMaskLabel(label7);
    }
    void walkStarted(const std::string& mask) override {
        FakeWindow::walkStarted(mask);
        if (onMaskLabel)
            onMaskLabel(label7);
    }
};

// A window on `root` with `masks` in FileEdit and the size limit off.
void showRun(test::FakeWindow& w, const std::string& root, const std::string& masks) {
    w.logEvents = false;
    w.opts.sizeLimitOn = false;
    w.label1 = w.shownDir = root;
    w.fileEdit = masks;
}

EngineConfig configFor(unsigned threads, std::size_t budget) {
    EngineConfig c = test::posixConfig();
    c.style = kNativePathStyle;
    c.readAheadThreads = threads;
    c.listingCacheBytes = budget;
    return c;
}

// What a run showed.
struct Ran {
    std::vector<std::string> appended, sheet, messages;
    std::vector<std::size_t> linesAtEvent;
    std::int32_t examined = 0, listed = 0, excluded = 0;
    bool capReached = false;
    std::size_t unread = 0;
    bool operator==(const Ran&) const = default;
};

struct RunSetup {
    std::string masks = "*.mkv;*.avi;*.MKV;*.*";
    int kind = 1;
    std::int32_t maxLines = 1 << 30;
    int stopAtEvent = 0;    // STOP pressed at this handling of events
    int resetAtEvent = 0;   // the reset command at this one
    int nestedAtEvent = 0;  // the Ctrl shortcut's walk of "dossier 1 été" at this one
    int moveAtEvent = 0;    // the navigator moved to "dossier 2.d" at this one
    int flatAtEvent = 0;    // subdirectories "aucun" at this one, "tous" again at the next mask
    bool sizeLimit = false;
};

Ran run(const std::string& root, unsigned threads, std::size_t cacheBytes, const RunSetup& s) {
    MaskWindow w;
    showRun(w, root, s.masks);
    w.opts.kind = entryKindOf(s.kind);
    w.opts.subdirs = Subdirs::All;
    w.opts.sizeLimitOn = s.sizeLimit;
    w.opts.setLimitText("0");
    EngineConfig c = configFor(threads, cacheBytes);
    c.collationLocale = "fr_FR";
    c.maxLines = s.maxLines;
    Engine e(w, c);
    bool flat = false;
    std::string flatMask;
    w.onEvents = [&](int call) {
        if (call == s.stopAtEvent)
            e.state().arret_demande = true;
        if (call == s.resetAtEvent)
            e.SpeedButton_initialisationClick();
        if (call == s.nestedAtEvent)
            e._stocke_dans_memo(root + kSeparator + "dossier 1 été", ".AVI", 0);
        if (call == s.moveAtEvent)
            e.setDirectoryShown(root + kSeparator + "dossier 2.d");
        if (call == s.flatAtEvent) {
            w.opts.subdirs = Subdirs::None;
            flat = true;
            flatMask = w.label7;
        }
        if (flat && w.label7 != flatMask) {
            w.opts.subdirs = Subdirs::All;
            flat = false;
        }
    };
    test::run(e, w);
    return Ran{w.appended,
               w.sheet,
               w.messages,
               w.linesAtEvent,
               e.state().compteur_examines,
               e.state().compteur_liste,
               e.state().compteur_exclus,
               e.capReached(),
               e.unreadCount()};
}

// Three levels of directories with files in each, the masks' extensions in several cases.
void makeMixedTree(const test::TempDir& tmp) {
    for (int a = 0; a < 6; ++a) {
        const std::string da = "dossier " + std::to_string(a) + (a % 2 ? " été" : ".d");
        tmp.file(da + "/film " + std::to_string(a) + ".mkv", 2048 * a);
        tmp.file(da + "/film " + std::to_string(a) + ".Avi", 4096);
        for (int b = 0; b < 4; ++b) {
            const std::string db = da + "/Saison " + std::to_string(b);
            for (int f = 0; f < 6; ++f)
                tmp.file(db + "/épisode " + std::to_string(f) + (f % 3 ? ".mkv" : ".avi"),
                         f * 1000);
            if (b % 2 == 0)
                tmp.file(db + "/bonus/extra.MKV", 10);
            tmp.dir(db + "/vide.mkv");
        }
    }
    tmp.file("racine.mkv", 5);
    tmp.file("sans extension", 5);
}

void expectSameRuns(const std::string& root, const RunSetup& s) {
    const Ran perMask = run(root, 0, kNoCache, s);
    ASSERT_FALSE(perMask.appended.empty());
    for (unsigned threads : {0u, 4u})
        for (std::size_t budget : {kDefaultBudget, std::size_t{3000}}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + ", budget " +
                         std::to_string(budget));
            const Ran kept = run(root, threads, budget, s);
            EXPECT_EQ(kept.appended, perMask.appended);
            EXPECT_EQ(kept.linesAtEvent, perMask.linesAtEvent);
            EXPECT_EQ(kept.sheet, perMask.sheet);
            EXPECT_EQ(kept.messages, perMask.messages);
            EXPECT_EQ(kept.examined, perMask.examined);
            EXPECT_EQ(kept.listed, perMask.listed);
            EXPECT_EQ(kept.excluded, perMask.excluded);
            EXPECT_EQ(kept.capReached, perMask.capReached);
        }
}

TEST(MaskCache, SameRunAsAWalkPerMask) {
    test::TempDir tmp;
    makeMixedTree(tmp);
    // Each mask's walk handles the events of some 370 entries.
    struct Case {
        const char* what;
        RunSetup setup;
    } cases[] = {
        {"four masks, both kinds", {}},
        {"files only", {.kind = 0}},
        {"directories only", {.kind = 2}},
        {"a mask twice, an empty one", {.masks = "*.avi;*.mkv;*.avi;"}},
        {"ten masks", {.masks = "*.a;*.b;*.c;*.d;*.e;*.f;*.g;*.avi;*.mkv;*.MKV"}},
        {"the size limit", {.sizeLimit = true}},
        {"the cap in the first mask", {.maxLines = 30}},
        {"the cap in a later mask", {.maxLines = 220}},
        {"STOP in the first mask", {.stopAtEvent = 100}},
        {"STOP in a later mask", {.stopAtEvent = 400}},
        {"a reset in a later mask", {.resetAtEvent = 420}},
        {"a walk nested in a later mask", {.nestedAtEvent = 500}},
        {"the navigator moved to a subdirectory", {.moveAtEvent = 120}},
        {"subdirectories off for the rest of the first mask", {.flatAtEvent = 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameRuns(tmp.str(), c.setup);
    }
}

// A later mask's walk takes the files its mask refuses in runs: STOP may come at any of them.
TEST(MaskCache, StopAmongTheFilesALaterMaskRefuses) {
    test::TempDir tmp;
    makeMixedTree(tmp);
    for (int call = 380; call < 470; call += 9) {
        SCOPED_TRACE("STOP at " + std::to_string(call));
        expectSameRuns(tmp.str(), {.masks = "*.mkv;*.avi", .stopAtEvent = call});
    }
}

// The first walk reads every directory; the later masks read none of them again.
TEST(MaskCache, TheTreeIsReadOnce) {
    test::TempDir tmp;
    makeMixedTree(tmp);
    const auto reads = [&](const std::string& masks, std::size_t budget) {
        test::FakeWindow w;
        showRun(w, tmp.str(), masks);
        EngineConfig c = configFor(4, budget);
        std::atomic<int> n{0};
        c.beforeRead = [&](const std::string&) { ++n; };
        {
            Engine e(w, c);
            test::run(e, w);
        }
        return n.load();
    };
    const int once = reads("*.mkv", kDefaultBudget);
    EXPECT_GE(once, 1 + 6 + 6 * 4 * 2 + 6 * 2);
    EXPECT_EQ(reads("*.mkv;*.avi;*.mp4;*.m4v", kDefaultBudget), once);
    EXPECT_EQ(reads("*.mkv;*.avi;*.mp4;*.m4v", kNoCache), 4 * once);
}

// What the later masks take from the cache shows once the files are gone from the disk: within
// the budget they list every file the first mask saw; past it they read again, and what they
// read has none.
TEST(MaskCache, PastTheBudgetLaterMasksReadAgain) {
    test::TempDir tmp;
    makeMixedTree(tmp);
    const auto secondWalk = [&](unsigned threads, std::size_t budget) {
        test::TempDir scratch;
        // Into a folder not there yet: some systems copy no folder onto an existing one.
        const fs::path copy = scratch.path() / "arbre";
        fs::copy(tmp.path(), copy, fs::copy_options::recursive);
        MaskWindow w;
        showRun(w, test::utf8(copy), "*.mkv;*.mkv");
        Engine e(w, configFor(threads, budget));
        int labels = 0;
        std::size_t first = 0;
        w.onMaskLabel = [&](const std::string&) {
            if (++labels != 3)
                return;
            first = w.appended.size();
            for (const auto& f : fs::recursive_directory_iterator(copy))
                if (f.is_regular_file())
                    fs::remove(f.path());
        };
        test::run(e, w);
        return std::pair(first, w.appended.size() - first);
    };
    for (unsigned threads : {0u, 4u}) {
        SCOPED_TRACE(threads);
        const auto [first, all] = secondWalk(threads, kDefaultBudget);
        EXPECT_GT(first, 50u);
        EXPECT_EQ(all, first);
        EXPECT_EQ(secondWalk(threads, kNoCache).second, 0u);
        const std::size_t part = secondWalk(threads, 6000).second;
        EXPECT_GT(part, 0u);
        EXPECT_LT(part, first);
    }
}

// A file that goes away once the first mask has read its directory is still listed by the
// later masks, with the size looked up then; one made since is not seen by them.
TEST(MaskCache, LaterMasksSeeTheListingsAsFirstRead) {
    test::TempDir tmp;
    tmp.file("a.mkv", 1);
    tmp.file("d/b.avi", 7000);
    const auto names = [&](std::size_t budget) {
        MaskWindow w;
        showRun(w, tmp.str(), "*.mkv;*.avi");
        w.opts.kind = EntryKind::Files;
        Engine e(w, configFor(EngineConfig{}.readAheadThreads, budget));
        w.onMaskLabel = [&](const std::string& text) {
            if (text == "*.AVI") {
                fs::remove(tmp.path() / "d" / "b.avi");
                tmp.file("d/c.avi", 9000);
            }
        };
        test::run(e, w);
        std::vector<std::string> out;
        for (const std::string& l : w.scan)
            out.push_back(l.substr(l.find('|') + 1));
        fs::remove(tmp.path() / "d" / "c.avi");
        tmp.file("d/b.avi", 7000);
        return out;
    };
    const std::vector<std::string> kept = names(kDefaultBudget);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[1].find("\tb\t.avi\t7 Ko"), std::string::npos) << kept[1];
    const std::vector<std::string> readAgain = names(kNoCache);
    ASSERT_EQ(readAgain.size(), 2u);
    EXPECT_NE(readAgain[1].find("\tc\t.avi\t9 Ko"), std::string::npos) << readAgain[1];
}

// Files come and go in every directory while four masks walk. Within each mask's walk every
// entry listed existed at some moment of the run, none is listed twice, every file there
// throughout is listed, and each directory's files come in the order of a listing of it.
TEST(MaskCache, TreeChangingDuringTheRun) {
    test::TempDir tmp;
    const int dirs = 10, files = 12;
    const char* exts[] = {".mkv", ".avi", ".mp4", ".m4v"};
    std::set<std::string> ever, throughout;
    for (int d = 0; d < dirs; ++d)
        for (int f = 0; f < files; ++f) {
            const std::string rel =
                "d" + std::to_string(d) + "/f" + std::to_string(f) + exts[f % 4];
            tmp.file(rel);
            ever.insert(rel);
            throughout.insert(rel);
        }
    std::map<std::string, std::vector<std::string>> order;
    for (int d = 0; d < dirs; ++d) {
        const std::string dir = "d" + std::to_string(d);
        for (const auto& e : fs::directory_iterator(tmp.path() / dir))
            order[dir].push_back(dir + "/" + test::utf8(e.path().filename()));
    }

    for (unsigned threads : {0u, 8u}) {
        SCOPED_TRACE(threads);
        MaskWindow w;
        showRun(w, tmp.str(), "*.mkv;*.avi;*.mp4;*.m4v");
        w.opts.kind = EntryKind::Files;
        Engine e(w, configFor(threads, kDefaultBudget));
        std::mt19937 random(27 + threads);
        int added = 0;
        std::vector<std::string> walkOf;  // the mask label at each line
        w.onEvents = [&](int) {
            while (walkOf.size() < w.appended.size())
                walkOf.push_back(w.label7);
            const std::string dir = "d" + std::to_string(random() % dirs);
            const std::string gone =
                dir + "/f" + std::to_string(random() % files) + exts[random() % 4];
            if (fs::remove(tmp.path() / gone))
                throughout.erase(gone);
            const std::string made = dir + "/n" + std::to_string(added++) + exts[random() % 4];
            tmp.file(made);
            ever.insert(made);
        };
        test::run(e, w);
        while (walkOf.size() < w.appended.size())
            walkOf.push_back(w.label7);

        std::map<std::string, std::map<std::string, int>> times;  // by mask
        std::map<std::string, std::map<std::string, std::vector<std::string>>> seen;
        for (std::size_t i = 0; i < w.appended.size(); ++i) {
            const std::string& line = w.appended[i];
            std::vector<std::string> cols(1);
            for (char ch : line.substr(line.find('|') + 1)) {
                if (ch == '\t')
                    cols.emplace_back();
                else
                    cols.back().push_back(ch);
            }
            const std::string full = cols[0] + cols[1] + cols[2] + kSeparator + cols[3] + cols[4];
            std::string rel = full.substr(tmp.str().size() + 1);
            std::replace(rel.begin(), rel.end(), '\\', '/');
            ++times[walkOf[i]][rel];
            seen[walkOf[i]][rel.substr(0, rel.find('/'))].push_back(rel);
        }
        ASSERT_EQ(times.size(), 4u);
        for (const auto& [mask, counts] : times) {
            SCOPED_TRACE(mask);
            for (const auto& [rel, n] : counts) {
                EXPECT_EQ(n, 1) << rel;
                EXPECT_TRUE(ever.count(rel)) << rel;
            }
            for (const std::string& rel : throughout) {
                std::string upper = rel.substr(rel.size() - 4);
                for (char& ch : upper)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                if ("*" + upper == mask) {
                    EXPECT_EQ(counts.count(rel), 1u) << rel;
                }
            }
            for (const auto& [dir, listed] : seen[mask]) {
                std::vector<std::string> before, inListed;
                for (const std::string& rel : order[dir])
                    if (std::count(listed.begin(), listed.end(), rel))
                        before.push_back(rel);
                for (const std::string& rel : listed)
                    if (std::count(order[dir].begin(), order[dir].end(), rel))
                        inListed.push_back(rel);
                EXPECT_EQ(inListed, before) << dir;
            }
        }
    }
}

}  // namespace
}  // namespace vantor
