// The read-ahead pool under the walk: the same entries in the same order whoever reads a
// directory (a reader or the walk itself), a failed allocation that ends one directory only, and
// readers stuck below a share that stopped answering that never starve a walk elsewhere.
#ifndef _WIN32

#include "platform/read_ahead.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_text.h"
#include "platform/walker.h"
#include "tests/support/deep_chain.h"
#include "tests/support/hanging_dir.h"
#include "tests/support/read_ahead_ways.h"
#include "tests/support/temp_dir.h"

namespace vantor::platform {
namespace {

DescriptorBudget budget(64);

// Records every step of a walk; prunes the directories whose name starts with `pruned`, and
// stops at the `stopAt`-th entry.
class Recorder : public WalkVisitor {
  public:
    std::vector<std::string> steps;
    std::string pruned = "\x01";
    std::size_t stopAt = 0;
    std::size_t waits = 0;
    std::size_t giveUpAfter = 0;  // waits, 0 for never
    std::function<std::uint8_t(std::string_view)> marks;
    std::uint8_t listed = 0;
    std::size_t passed = 0;  // entries handed over in runs

    WalkAction visit(WalkEntry& e) override {
        const auto size = e.size();
        steps.push_back(std::to_string(e.depth()) + " " + std::string(e.dir()) + " " +
                        std::string(e.name()) + (e.isDirectory() ? "/" : "") +
                        (e.isLink() ? "@" : "") + " " +
                        (size ? std::to_string(*size) : std::string("-")));
        if (stopAt != 0 && steps.size() == stopAt)
            return WalkAction::Stop;
        return e.name().substr(0, pruned.size()) == pruned ? WalkAction::Prune
                                                           : WalkAction::Continue;
    }
    void notRead(std::string_view dir, const std::string& reason) override {
        steps.push_back("not read " + std::string(dir) + ": " + reason);
    }
    WalkStep betweenEntries(Between where) override {
        if (where == Between::Waiting && giveUpAfter != 0 && ++waits >= giveUpAfter)
            return WalkStep::EndDirectory;
        return WalkStep::Go;
    }
    WalkStep passOver(std::size_t count) override {
        passed += count;
        return WalkVisitor::passOver(count);
    }
};

// Three levels of directories of all sizes, a link to a directory and a deep chain.
void makeTree(const test::TempDir& tmp) {
    for (int a = 0; a < 6; ++a) {
        const std::string top = (a % 2 ? "b" : "a") + std::to_string(a);
        for (int f = 0; f < a * 7; ++f)
            tmp.file(top + "/f" + std::to_string(f) + ".mkv", static_cast<unsigned>(f));
        for (int b = 0; b < a; ++b)
            tmp.file(top + "/s" + std::to_string(b) + "/g.txt", 3);
    }
    for (int f = 0; f < 3000; ++f)
        tmp.file("wide/un nom assez long pour remplir " + std::to_string(f) + ".mkv", 1);
    std::filesystem::create_directory_symlink("a0", tmp.path() / "lien");
    tmp.dir("chaine");
    test::makeChain(tmp.str() + "/chaine", 300, "d", "fin.mkv");
}

using Way = test::ReadingWay;
constexpr const auto& kWays = test::kReadingWays;

std::vector<std::string> walked(const std::string& root, const Way& way, Recorder r,
                                std::function<void(const std::string&)> beforeRead = {},
                                std::size_t* passed = nullptr) {
    const std::unique_ptr<ReadAheadPool> pool = test::poolFor(way, std::move(beforeRead));
    walk({.root = root,
          .budget = budget,
          .pool = pool.get(),
          .hints = {.marks = r.marks, .listed = r.listed}},
         r);
    if (passed != nullptr)
        *passed = r.passed;
    return r.steps;
}

TEST(ReadAhead, SameStepsWhoeverReads) {
    test::TempDir tmp;
    makeTree(tmp);
    const auto cases = [] {
        std::vector<Recorder> c(6);
        c[1].pruned = "b";
        c[2].stopAt = 37;
        c[3].stopAt = 2500;
        c[4].marks = [](std::string_view name) { return std::uint8_t{name.size() > 6}; };
        // Small directories whose subdirectories, the last entry among them, are passed by.
        c[5].pruned = "s";
        return c;
    }();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::vector<std::string> want = walked(tmp.str(), kWays[0], cases[k]);
        ASSERT_GT(want.size(), 30u);
        for (const Way& way : kWays)
            EXPECT_EQ(walked(tmp.str(), way, cases[k]), want) << way.name << ", case " << k;
    }
    test::removeChain(tmp.str() + "/chaine", "d", "fin.mkv");
}

// The files a walk lists none of go to the visitor in runs where the readers marked them: the
// other entries come as one by one, whoever reads, a prune among them included.
TEST(ReadAhead, FilesListedByNoneGoByInRuns) {
    test::TempDir tmp;
    makeTree(tmp);
    for (int f = 0; f < 40; ++f)
        tmp.file("a3/f" + std::to_string(f) + ".txt", 1);
    const auto others = [](std::vector<std::string> steps) {
        std::erase_if(steps, [](const std::string& s) { return s.find(".txt ") != s.npos; });
        return steps;
    };
    for (const std::string pruned : {"\x01", "s"}) {
        Recorder r;
        r.pruned = pruned;
        r.marks = [](std::string_view name) {
            return static_cast<std::uint8_t>(name.ends_with(".mkv") ? 2 : 4);
        };
        const std::vector<std::string> want = others(walked(tmp.str(), kWays[0], r));
        r.listed = 2;
        for (const Way& way : kWays) {
            std::size_t passed = 0;
            EXPECT_EQ(others(walked(tmp.str(), way, r, {}, &passed)), want) << way.name;
            if (way.threads != 0) {
                EXPECT_GT(passed, 40u) << way.name;
            }
        }
    }
    test::removeChain(tmp.str() + "/chaine", "d", "fin.mkv");
}

// A batch that cannot be made ends that directory's reading, told with the system's reason;
// the walk goes on with the rest, and no thread ends the program.
TEST(ReadAhead, AFailedAllocationEndsOnlyItsDirectory) {
    test::TempDir tmp;
    tmp.file("a/x.mkv", 1);
    tmp.file("a/boum.mkv", 2);
    tmp.file("b/y.mkv", 3);
    for (const Way& way : kWays) {
        if (way.threads == 0)
            continue;
        Recorder r;
        r.marks = [](std::string_view name) {
            if (name == "boum.mkv")
                throw std::bad_alloc();
            return std::uint8_t{1};
        };
        const std::vector<std::string> steps = walked(tmp.str(), way, r);
        const std::string failed =
            "not read " + tmp.str() + "/a: " + systemErrorText(outOfMemoryError());
        EXPECT_EQ(std::count(steps.begin(), steps.end(), failed), 1) << way.name;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "1 " + tmp.str() + "/b y.mkv 3"), 1)
            << way.name;
    }
}

// A share whose 40 folders never answer, walked and given up twice over: a walk of a local
// folder then still has its readers and lists everything. A walk that could not get a reader
// would wait until it gave up (some 20 s of waits), and miss its entries.
TEST(ReadAhead, ReadersStuckOnAShareDoNotStarveAnotherWalk) {
    test::TempDir tmp;
    for (int d = 0; d < 40; ++d)
        tmp.file("partage/dossier " + std::to_string(d) + "/film.mkv", 1);
    for (int d = 0; d < 30; ++d)
        tmp.file("local/dossier " + std::to_string(d) + "/film.mkv", 1);
    {
        test::HangingDir gate(tmp.str() + "/partage", true);
        ReadAheadOptions o;
        o.threads = 6;
        o.abandonedReaders = 2;
        o.beforeRead = gate.hook();
        ReadAheadPool pool(o);
        for (int run = 0; run < 2; ++run) {
            Recorder share;
            share.giveUpAfter = 50;
            walk({.root = tmp.str() + "/partage", .budget = budget, .pool = &pool}, share);
        }
        EXPECT_GE(gate.readers(), 6);

        // Twice, with walks of the dead share between: the readers that the first local walk
        // started and the share then took do not count against the second.
        for (int round = 0; round < 2; ++round) {
            Recorder local;
            local.giveUpAfter = 5000;
            walk({.root = tmp.str() + "/local", .budget = budget, .pool = &pool}, local);
            EXPECT_EQ(local.steps.size(), 60u) << round;
            EXPECT_LT(local.waits, 5000u) << round;
            for (int run = 0; run < 3; ++run) {
                Recorder share;
                share.giveUpAfter = 50;
                walk({.root = tmp.str() + "/partage", .budget = budget, .pool = &pool}, share);
            }
        }
        // Bounded all the same: at most four times the readers asked for.
        EXPECT_LE(gate.readers(), 4 * 6);
    }
}

// With a single descriptor to spare, a walk that reads for itself and keeps two wide folders
// open above the one it enters gives their descriptors back: everything is read, nothing is
// told as not read, and the walk ends. Kept, they starved its own opens and every reader's.
// Each walk runs in a process of its own, the limit lowered there.
// A root slow to open hands the rest to the readers at once, the root still open on the walk.
bool walksTheSameWithOneDescriptorToSpare(const Way& way, bool slowRoot) {
    bool same = false;
    {
        test::TempDir tmp;
        for (int d = 0; d < 800; ++d) {
            tmp.file("dossier " + std::to_string(d) + "/film.mkv", 1);
            tmp.dir("large/sous-dossier " + std::to_string(d));
        }
        tmp.file("large/sous-dossier 0/film.mkv", 2);
        Recorder unlimited;
        const std::vector<std::string> want = walked(tmp.str(), kWays[0], unlimited);
        rlimit was{};
        const int spare = dup(0);
        if (want.size() != 2402u || spare < 0 || getrlimit(RLIMIT_NOFILE, &was) != 0)
            return false;
        ::close(spare);
        rlimit one = was;
        one.rlim_cur = static_cast<rlim_t>(spare) + 1;
        if (setrlimit(RLIMIT_NOFILE, &one) != 0)
            return false;
        Recorder r;
        const std::string root = tmp.str();
        same = walked(root, way, r, [slowRoot, root](const std::string& dir) {
                   if (slowRoot && dir == root)
                       std::this_thread::sleep_for(std::chrono::milliseconds(20));
               }) == want;
        setrlimit(RLIMIT_NOFILE, &was);  // for the folder's removal
    }
    return same;
}

TEST(ReadAhead, AWalkReadingForItselfGivesItsDescriptorsBackWhenNoneIsLeft) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "UBSan's type checks take descriptors of their own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Way& way : kWays) {
        for (const bool slowRoot : {false, true}) {
            if (!way.walksRead)
                continue;
            EXPECT_EXIT(
                {
                    alarm(100);  // a hang fails the test rather than holding it to the end
                    std::_Exit(walksTheSameWithOneDescriptorToSpare(way, slowRoot) ? 0 : 1);
                },
                testing::ExitedWithCode(0), "")
                << way.name << (slowRoot ? ", slow root" : "");
        }
    }
}
}  // namespace
}  // namespace vantor::platform

#endif
