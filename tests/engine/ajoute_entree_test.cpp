/*
 * Calls ajoute_entree directly on an Engine joined to a FakeWindow, passing folder, name, kind and
 * size in bytes. The outcome is read in two places: the lines and labels the window recorded, and
 * the counters in the engine's state. The options belong to the window and may change between
 * calls on the same engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/errors.h"
#include "tests/support/fake_window.h"

namespace vantor {
namespace {

using test::windowsConfig;

TEST(AjouteEntree, NumbersLinesAndShowsCountBeforeTotal) {
    test::FakeWindow w;
    w.opts.sizeLimitOn = false;
    Engine e(w, windowsConfig());
    e.ajoute_entree("C:\\Videos\\Films", "movie.mkv", false, 907000000, 1);
    e.ajoute_entree("C:", "film.avi", false, 1228800000, 1);

    ASSERT_EQ(w.scan.size(), 2u);
    // 907000000 bytes are 885742 whole KiB; divided by 1000 and rounded, that shows as 886 Mo.
    EXPECT_EQ(w.scan[0], "1-001\t|C\t:\\Videos\\\tFilms\tmovie\t.mkv\t886 Mo");
    EXPECT_EQ(w.scan[1], "1-002\t|C\t:\t\tfilm\t.avi\t1,2 Go");
    // The label runs ahead of the line it counts, and behind on the total.
    const std::vector<std::string> want = {"total: 1 fichiers  0,0 Go", "linesAdded: " + w.scan[0],
                                           "total: 2 fichiers  0,9 Go", "linesAdded: " + w.scan[1]};
    // Each call refreshes the total after counting the entry but before adding its size, so the
    // first label says 1 file and 0,0 Go.
    EXPECT_EQ(w.log, want);
    EXPECT_EQ(e.state().compteur_liste, 2);
    EXPECT_EQ(e.state().total_ko_listes, 885742 + 1200000);
    // A further refresh catches up: 2085742 KiB shows as 2,1 Go.
    e.affiche_total();
    EXPECT_EQ(w.label28, "2 fichiers  2,1 Go");
}

// An entry is listed only when its whole KiB exceed the limit times 1000. With "0", 1023 bytes
// truncate to 0 KiB and are left out, while 1024 make 1 and pass; "-1" lets even empty entries in.
TEST(AjouteEntree, SizeLimit) {
    struct Case {
        const char* limit;
        bool dir;
        std::uint64_t bytes;
        bool listed;
    } cases[] = {
        {"10", false, 10240000, false},  // 10,000 KiB: equal is left out
        {"10", false, 10241024, true},   // 10,001 KiB
        {"0", true, 0, false},
        {"0", false, 1023, false},
        {"0", false, 1024, true},
        {"-1", true, 0, true},
        {"-1", false, 0, true},
        {"2147483647", false, 5000000000ull, false},  // no wrap-round of the limit
        {"4883", false, 5000000000ull, false},        // 4,882,812 KiB, the full 64-bit size
        {"4882", false, 5000000000ull, true},
    };
    for (const auto& c : cases) {
        test::FakeWindow w;
        w.opts.setLimitText(c.limit);
        Engine e(w, windowsConfig());
        e.ajoute_entree("C:\\d", "f.mkv", c.dir, c.bytes, 1);
        const auto ko = static_cast<std::int64_t>(c.bytes / 1024);
        const auto& s = e.state();
        // An entry counts either as listed or as excluded, with its size on the same side.
        EXPECT_EQ(w.scan.size(), c.listed ? 1u : 0u) << c.limit << " " << c.bytes;
        EXPECT_EQ(s.compteur_liste, c.listed ? 1 : 0);
        EXPECT_EQ(s.compteur_exclus, c.listed ? 0 : 1);
        EXPECT_EQ(s.total_ko_listes, c.listed ? ko : 0);
        EXPECT_EQ(s.total_ko_exclus, c.listed ? 0 : ko);
    }
}

TEST(AjouteEntree, BadLimitTextStopsOnlyWhenTheLimitIsOn) {
    for (const std::string text : {"abc", "", "10 "}) {
        test::FakeWindow w;
        w.opts.setLimitText(text);
        Engine e(w, windowsConfig());
        // With the limit off the bad text is never converted, so this first entry goes through.
        w.opts.sizeLimitOn = false;
        e.ajoute_entree("C:\\d", "f.mkv", false, 1, 1);
        EXPECT_EQ(w.scan.size(), 1u);

        w.opts.sizeLimitOn = true;
        try {
            e.ajoute_entree("C:\\d", "g.mkv", false, 1, 1);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const ConversionError& err) {
            EXPECT_EQ(std::string(err.what()),
                      "'" + text + "' n'est pas une valeur entière correcte");
        }
        // The error leaves the list and both counters as the first entry left them.
        EXPECT_EQ(w.scan.size(), 1u);
        EXPECT_EQ(e.state().compteur_liste, 1);
        EXPECT_EQ(e.state().compteur_exclus, 0);
    }
}

TEST(AjouteEntree, NumberWidthsAfterReset) {
    test::FakeWindow w;
    w.opts.sizeLimitOn = false;
    Engine e(w, windowsConfig());
    // A count left from earlier must not show: after the reset, numbering starts again at 001.
    e.state().compteur_liste = 57;
    e.state().onResetCommand();
    for (int i = 0; i < 1000; ++i)
        e.ajoute_entree("C:\\d", "f", false, 0, 3);
    EXPECT_EQ(w.scan[0].substr(0, 7), "3-001\t|");
    EXPECT_EQ(w.scan[9].substr(0, 7), "3-010\t|");
    EXPECT_EQ(w.scan[99].substr(0, 7), "3-100\t|");
    EXPECT_EQ(w.scan[999].substr(0, 8), "3-1000\t|");
}

}  // namespace
}  // namespace vantor
