// The walker on its own, with a visitor that records every call: each entry between a "before"
// and an "after", a subtree before the next entry of its directory, what each answer does, and
// each directory not read told once; the same calls in the same order with or without readers.
#ifndef _WIN32

#include "platform/walker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_text.h"
#include "platform/read_ahead.h"
#include "tests/support/hanging_dir.h"
#include "tests/support/read_ahead_ways.h"
#include "tests/support/temp_dir.h"

namespace vantor::platform {
namespace {

namespace fs = std::filesystem;

DescriptorBudget budget(64);

// What the visitor answers; every call answers Go or Continue otherwise.
struct Script {
    std::string prune = {};   // the directory of this path is not descended into
    std::string stopAt = {};  // the visit of this path stops the walk
    // The "before" after the visit of this directory (its first entry) ends it.
    std::string endAtFirstOf = {};
    // The "after" of this path ends its directory.
    std::string endAfter = {};
    std::size_t stopAtBefore = 0, stopAtAfter = 0;  // the n-th such call stops the walk
    std::size_t waitsBeforeGivingUp = 0;            // 0: waits for ever
    WalkStep givingUp = WalkStep::EndDirectory;
    // The waits counted: those for this directory, once visited; any other may be slow on a
    // loaded machine, the root first.
    std::string waitsOn = {};
    std::function<void(const fs::path&)> onVisit = {};  // with the entry's path
    bool descend = true;                                // the hint
};

// Steps: "b" and "a" for before and after ("b end" and "b stop" when it ends the directory or
// the walk there), "v PATH" for a visit (PATH below the root, "/" after
// a directory, "@" after a link), "n PATH: REASON" for a directory not read ("." for the root).
class Recorder : public WalkVisitor {
  public:
    Recorder(std::string root, Script script) : root_(std::move(root)), s_(std::move(script)) {}

    std::vector<std::string> steps;
    std::size_t waits = 0;

    WalkAction visit(WalkEntry& e) override {
        const std::string path = below(std::string(e.dir()) + "/" + std::string(e.name()));
        steps.push_back("v " + path + (e.isDirectory() ? "/" : "") + (e.isLink() ? "@" : ""));
        if (s_.onVisit)
            s_.onVisit(fs::path(std::string(e.dir())) / std::string(e.name()));
        endAtNext_ = path == s_.endAtFirstOf;
        last_ = path;
        if (path == s_.stopAt)
            return WalkAction::Stop;
        return path == s_.prune ? WalkAction::Prune : WalkAction::Continue;
    }
    void notRead(std::string_view dir, const std::string& reason) override {
        steps.push_back("n " + below(std::string(dir)) + ": " + reason);
    }
    WalkStep betweenEntries(Between where) override {
        switch (where) {
            case Between::Before:
                // Ended there, the entry has no "after".
                if (std::exchange(endAtNext_, false)) {
                    steps.push_back("b end");
                    return WalkStep::EndDirectory;
                }
                if (++befores_ == s_.stopAtBefore) {
                    steps.push_back("b stop");
                    return WalkStep::Stop;
                }
                steps.push_back("b");
                return WalkStep::Go;
            case Between::After:
                steps.push_back("a");
                if (std::exchange(last_, {}) == s_.endAfter && !s_.endAfter.empty())
                    return WalkStep::EndDirectory;
                return ++afters_ == s_.stopAtAfter ? WalkStep::Stop : WalkStep::Go;
            case Between::Waiting:
                // How often depends on the machine: not a step.
                if (s_.waitsBeforeGivingUp == 0 || last_ != s_.waitsOn)
                    return WalkStep::Go;
                return ++waits >= s_.waitsBeforeGivingUp ? s_.givingUp : WalkStep::Go;
        }
        return WalkStep::Go;
    }

  private:
    std::string below(const std::string& path) const {
        return path == root_ ? "." : path.substr(root_.size() + 1);
    }
    std::string root_;
    Script s_;
    bool endAtNext_ = false;
    std::string last_;  // the entry visited since the last "after"
    std::size_t befores_ = 0, afters_ = 0;
};

// The steps as a tree, whatever order the system lists a directory in: each entry handled is
// "[...]" holding its visit and its subdirectory's entries, siblings in name order, "." and ".."
// left out; an entry still under way when the walk ended is closed with "~".
std::string entries(const std::vector<std::string>& steps, std::size_t& i) {
    std::string out;
    std::vector<std::string> run;
    const auto flush = [&] {
        std::sort(run.begin(), run.end());
        for (const std::string& r : run)
            out += r;
        run.clear();
    };
    while (i < steps.size() && steps[i] != "a") {
        if (steps[i] == "b") {
            ++i;
            std::string inner = entries(steps, i);
            if (i < steps.size())
                ++i;
            else
                inner += "~";
            if (!inner.empty())
                run.push_back("[" + inner + "]");
        } else {
            flush();
            out += "<" + steps[i++] + ">";
        }
    }
    flush();
    return out;
}
std::string tree(const std::vector<std::string>& steps) {
    std::size_t i = 0;
    std::string t = entries(steps, i);
    return i == steps.size() ? t : t + " (an \"after\" too many)";
}
// The same shape, written by hand.
std::string file(const std::string& path) {
    return "[<v " + path + ">]";
}
std::string dir(const std::string& path, std::vector<std::string> inside = {}) {
    std::sort(inside.begin(), inside.end());
    std::string t = "[<v " + path + "/>";
    for (const std::string& e : inside)
        t += e;
    return t + "]";
}
std::string top(std::vector<std::string> inside) {
    std::sort(inside.begin(), inside.end());
    std::string t;
    for (const std::string& e : inside)
        t += e;
    return t;
}

using Way = test::ReadingWay;
constexpr const auto& kWays = test::kReadingWays;

std::vector<std::string> walked(const std::string& root, const Way& way, const Script& script,
                                std::function<void(const std::string&)> beforeRead = {}) {
    const std::unique_ptr<ReadAheadPool> pool = test::poolFor(way, std::move(beforeRead));
    Recorder r(root, script);
    walk({.root = root,
          .budget = budget,
          .pool = pool.get(),
          .hints = {.descend = script.descend, .marks = {}}},
         r);
    return r.steps;
}

std::size_t count(const std::vector<std::string>& steps, const std::string& step) {
    return static_cast<std::size_t>(std::count(steps.begin(), steps.end(), step));
}

// a/ with a file, b/ (a file and an empty h/), and c/ with one file; a file and a link to a/.
void makeTree(const test::TempDir& tmp) {
    tmp.file("a/f.mkv", 1);
    tmp.file("a/b/g.txt", 2);
    tmp.dir("a/b/h");
    tmp.file("c/seul.mkv", 3);
    tmp.file("d.txt", 4);
    fs::create_directory_symlink("a", tmp.path() / "lien");
}

std::string whole() {
    return top({dir("a", {file("a/f.mkv"), dir("a/b", {file("a/b/g.txt"), dir("a/b/h")})}),
                dir("c", {file("c/seul.mkv")}), file("d.txt"), "[<v lien/@>]"});
}

TEST(Walker, EachAnswerShapesTheWalkTheSameWayWhoeverReads) {
    test::TempDir tmp;
    makeTree(tmp);
    struct Case {
        const char* what;
        Script script;
        std::string want;  // the tree of steps; empty: checked below
        std::string last;  // the last step, when the walk stops
    };
    const Case cases[] = {
        {"every entry, each subtree before the next entry", {}, whole(), ""},
        {"a pruned directory is visited, not entered",
         {.prune = "a/b"},
         top({dir("a", {file("a/f.mkv"), dir("a/b")}), dir("c", {file("c/seul.mkv")}),
              file("d.txt"), "[<v lien/@>]"}),
         ""},
        {"no hint to descend changes nothing but the reading", {.descend = false}, whole(), ""},
        {"ending a directory at its first entry",
         {.endAtFirstOf = "a/b"},
         top({dir("a", {file("a/f.mkv"), "[<v a/b/><b end>]"}), dir("c", {file("c/seul.mkv")}),
              file("d.txt"), "[<v lien/@>]"}),
         ""},
        {"ending a directory after an entry: its parent goes on",
         {.endAfter = "c/seul.mkv"},
         whole(),
         ""},
        {"a visit that stops", {.stopAt = "a/b/g.txt"}, "", "v a/b/g.txt"},
        {"stopping before an entry", {.stopAtBefore = 7}, "", "b stop"},
        {"stopping after an entry", {.stopAtAfter = 7}, "", "a"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> want = walked(tmp.str(), kWays[0], c.script);
        if (!c.want.empty()) {
            EXPECT_EQ(tree(want), c.want) << c.what;
        } else {
            ASSERT_FALSE(want.empty()) << c.what;
            EXPECT_EQ(want.back(), c.last) << c.what;
            EXPECT_EQ(tree(want).find("an \"after\" too many"), std::string::npos) << c.what;
        }
        for (const Way& way : kWays)
            EXPECT_EQ(walked(tmp.str(), way, c.script), want) << c.what << ", " << way.name;
    }
}

// Every entry of a directory read, "." and ".." included, has its "before" and its "after":
// the engine counts them all.
TEST(Walker, DotsHaveTheirBeforeAndAfter) {
    test::TempDir tmp;
    makeTree(tmp);
    const std::vector<std::string> steps = walked(tmp.str(), kWays[0], {});
    const std::size_t visits = static_cast<std::size_t>(std::count_if(
        steps.begin(), steps.end(), [](const std::string& s) { return s.rfind("v ", 0) == 0; }));
    EXPECT_EQ(visits, 9u);
    // Five directories read: the root, a, a/b, a/b/h and c.
    EXPECT_EQ(count(steps, "b"), visits + 2 * 5);
    EXPECT_EQ(count(steps, "a"), visits + 2 * 5);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].rfind("v ", 0) == 0) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(steps[i - 1], "b") << steps[i];
        }
}

// A directory that goes while the walk is in its parent, or that a file replaced, is no longer
// there to be read: the walk tells nothing of it and goes on. Not hinted to descend, the
// readers do not read them ahead. A root that is not there is told.
TEST(Walker, DirectoriesThatChangeUnderTheWalk) {
    const std::string gone = systemErrorText(ENOENT);
    for (const Way& way : kWays) {
        test::TempDir tmp;
        tmp.file("x/parti/f.mkv");
        tmp.file("x/fichier/f.mkv");
        tmp.file("x/reste/f.mkv");
        Script s;
        s.descend = false;
        s.onVisit = [](const fs::path& p) {
            if (p.filename() == "parti" || p.filename() == "fichier")
                fs::remove_all(p);
            if (p.filename() == "fichier")
                std::ofstream(p).put('x');
        };
        const std::vector<std::string> steps = walked(tmp.str(), way, s);
        EXPECT_EQ(tree(steps), top({dir("x", {dir("x/parti"), dir("x/fichier"),
                                              dir("x/reste", {file("x/reste/f.mkv")})})}))
            << way.name;

        // A root that is not there is the one step.
        EXPECT_EQ(walked(tmp.str() + "/nulle part", way, {}),
                  std::vector<std::string>{"n .: " + gone})
            << way.name;
    }
}

// A directory that never answers is given up after the waits the visitor allows, told once as
// not read, and the walk goes on; told to stop while waiting, the walk tells it and ends there.
TEST(Walker, AHangingDirectoryIsGivenUpOrStopsTheWalk) {
    for (const WalkStep answer : {WalkStep::EndDirectory, WalkStep::Stop}) {
        for (const Way& way : kWays) {
            if (way.threads == 0 || way.walksRead)
                continue;  // the hang is on a reader's thread
            test::TempDir tmp;
            tmp.file("lent/f.mkv");
            tmp.file("vif/f.mkv");
            test::HangingDir hang(tmp.str() + "/lent");
            Script s;
            s.waitsBeforeGivingUp = 3;
            s.givingUp = answer;
            s.waitsOn = "lent";
            const std::vector<std::string> steps = walked(tmp.str(), way, s, hang.hook());
            const std::string told = std::string("n lent: ") + ReadAheadSearch::kNoAnswer;
            EXPECT_EQ(count(steps, told), 1u) << way.name << "\n" << testing::PrintToString(steps);
            if (answer == WalkStep::Stop) {
                EXPECT_EQ(steps.back(), told) << way.name;
            } else {
                EXPECT_EQ(count(steps, "v vif/f.mkv"), 1u) << way.name;
                EXPECT_EQ(tree(steps).find("~"), std::string::npos) << way.name;
            }
        }
    }
}

// As an unprivileged user only: root reads every directory.
class WalkerAsUser : public testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() == 0)
            GTEST_SKIP() << "root reads every directory: run through tests/support/as_user.sh";
    }
};

// A folder that cannot be opened, and one that can be listed but not searched: each told once
// with the system's reason, the second's entries still visited, and the walk goes on.
TEST_F(WalkerAsUser, ADirectoryNotReadIsToldOnce) {
    const std::string denied = systemErrorText(EACCES);
    for (const Way& way : kWays) {
        test::TempDir tmp;
        tmp.file("ferme/f.mkv");
        tmp.file("liste/f.mkv");
        tmp.file("liste/sous/g.mkv");
        tmp.file("ouvert/f.mkv");
        ::chmod((tmp.str() + "/ferme").c_str(), 0);
        ::chmod((tmp.str() + "/liste").c_str(), S_IRUSR);
        const std::vector<std::string> steps = walked(tmp.str(), way, {});
        ::chmod((tmp.str() + "/ferme").c_str(), S_IRWXU);
        ::chmod((tmp.str() + "/liste").c_str(), S_IRWXU);
        EXPECT_EQ(count(steps, "n ferme: " + denied), 1u) << way.name;
        EXPECT_EQ(count(steps, "n liste: " + denied), 1u) << way.name;
        EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                                [](const std::string& s) { return s.rfind("n ", 0) == 0; }),
                  2)
            << way.name;
        EXPECT_EQ(count(steps, "v liste/f.mkv"), 1u) << way.name;
        EXPECT_EQ(count(steps, "v ouvert/f.mkv"), 1u) << way.name;
    }
}

}  // namespace
}  // namespace vantor::platform

#endif
