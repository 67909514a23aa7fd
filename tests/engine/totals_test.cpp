// Totals of absurd sizes saturate instead of wrapping round (which UBSan would stop at).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "engine/sheet.h"
#include "tests/support/fake_window.h"

namespace vantor {
namespace {

TEST(Totals, AbsurdSizesSaturate) {
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    test::FakeWindow w;
    w.logEvents = false;
    EngineConfig config;
    config.style = PathStyle::Posix;
    Engine engine(w, config);
    // 2^64 - 1 bytes is 2^54 KiB: 512 of them reach the largest total, 600 pass it.
    w.opts.sizeLimitOn = false;
    for (int i = 0; i < 600; ++i)
        engine.ajoute_entree("/films", "creux.mkv", false, UINT64_MAX, 1);
    EXPECT_EQ(engine.state().total_ko_listes, most);
    EXPECT_EQ(engine.state().compteur_liste, 600);
    EXPECT_EQ(w.label28.rfind("600 fichiers  ", 0), 0u) << w.label28;

    // No size left out by a limit can reach it in a test's time; the same addition serves.
    ScanState s;
    s.total_ko_exclus = most - 5;
    addSaturating(s.total_ko_exclus, 10);
    EXPECT_EQ(s.total_ko_exclus, most);
    s.compteur_examines = std::numeric_limits<std::int32_t>::max();
    countSaturating(s.compteur_examines);
    EXPECT_EQ(s.compteur_examines, std::numeric_limits<std::int32_t>::max());

    Resume r;
    r.compteur_exclus = 1;
    r.total_ko_exclus = most;
    r.limitText = "10";
    EXPECT_NE(message_resume(r).find("ce qui représente 9223372036854775 Mo exclus"),
              std::string::npos);
}

}  // namespace
}  // namespace vantor
