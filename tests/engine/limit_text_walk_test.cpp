// Whatever Edit1 holds, a walk applies the right limit or stops at the conversion error.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/errors.h"
#include "tests/support/fake_window.h"
#include "tests/support/temp_dir.h"

namespace vantor {
namespace {

// Files of 0, 10,000, 10,001, 26,000 and 26,001 KiB.
struct Sized {
    const char* name;
    std::uint64_t bytes;
};
// The sizes sit on both sides of the limits tried below. A limit of 10 stands for 10000 KiB and a
// file must be larger to be listed, so dix.mkv is left out and onze.mkv kept. "$1A" and "0x1A" are
// 26, which only the 26001 KiB file exceeds, and a limit of 0 leaves out just the empty file.
const Sized kFiles[] = {
    {"vide.mkv", 0},
    {"dix.mkv", 10000 * 1024},
    {"onze.mkv", 10001 * 1024},
    {"vingt-six.mkv", 26000 * 1024},
    {"vingt-sept.mkv", 26001 * 1024},
};

struct Outcome {
    std::vector<std::string> listed;  // bare names, sorted
    std::optional<std::string> error;
};

// Each call builds its own window and engine, so no line or option carries over from one limit
// text to the next.
Outcome walk(const test::TempDir& tmp, const std::string& limitText, bool limitOn) {
    test::FakeWindow w;
    w.logEvents = false;
    w.opts.sizeLimitOn = limitOn;
    w.opts.setLimitText(limitText);
    EngineConfig config;
    config.style = PathStyle::Posix;
    Engine e(w, config);
    Outcome out;
    try {
        e._stocke_dans_memo(tmp.str(), ".MKV", 1);
    } catch (const ConversionError& err) {
        // The error is kept rather than passed on, so the lines written before it are still
        // collected and can be checked.
        out.error = err.what();
    }
    // The bare name is the fourth column after the bar.
    for (const std::string& line : w.scan) {
        // The search starts at the bar because the entry number before it is followed by a tab of
        // its own.
        std::size_t at = line.find('|');
        for (int tab = 0; tab < 3; ++tab)
            at = line.find('\t', at + 1);
        out.listed.push_back(line.substr(at + 1, line.find('\t', at + 1) - at - 1));
    }
    // A directory gives its files in no fixed order, so sorting makes the comparison stable.
    std::sort(out.listed.begin(), out.listed.end());
    return out;
}

TEST(LimitText, EveryTextGivesItsLimitOrTheConversionError) {
    test::TempDir tmp;
    for (const Sized& f : kFiles)
        tmp.file(f.name, f.bytes);
    const std::vector<std::string> all = {"dix", "onze", "vide", "vingt-sept", "vingt-six"};
    const std::vector<std::string> aboveTen = {"onze", "vingt-sept", "vingt-six"};
    struct {
        const char* text;
        std::vector<std::string> listed;  // with the limit on; empty with `bad`
        bool bad;
    } cases[] = {
        {"10", aboveTen, false},
        {" 10", aboveTen, false},
        {"$1A", {"vingt-sept"}, false},
        {"0x1A", {"vingt-sept"}, false},
        {"0", {"dix", "onze", "vingt-sept", "vingt-six"}, false},
        {"-5", all, false},
        {"", {}, true},
        {"10 ", {}, true},
        {"99999999999", {}, true},
        {"1e3", {}, true},
        {"abc", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const Outcome on = walk(tmp, c.text, true);
        EXPECT_EQ(on.listed, c.listed);
        if (c.bad) {
            ASSERT_TRUE(on.error.has_value());
            EXPECT_EQ(*on.error,
                      std::string("'") + c.text + "' n'est pas une valeur entière correcte");
        } else {
            EXPECT_FALSE(on.error.has_value());
        }
        // With the limit off the text is not used: every file is listed.
        const Outcome off = walk(tmp, c.text, false);
        EXPECT_EQ(off.listed, all);
        EXPECT_FALSE(off.error.has_value());
    }
}

// A text typed into Edit1 during the walk applies from the next entry on.
TEST(LimitText, ABadTextTypedDuringTheWalkStopsItAtTheNextEntry) {
    test::TempDir tmp;
    for (const Sized& f : kFiles)
        tmp.file(f.name, f.bytes);
    test::FakeWindow w;
    w.logEvents = false;
    // The limit starts off, so no text is converted until the event handler switches it on.
    w.opts.sizeLimitOn = false;
    EngineConfig config;
    config.style = PathStyle::Posix;
    Engine e(w, config);
    std::size_t linesBefore = 0;
    w.onEvents = [&](int) {
        // Waits for a first listed line, then acts once: after the change the text is "1 0", so
        // linesBefore keeps the count from that moment. The space inside the text makes the
        // conversion fail.
        if (!w.scan.empty() && w.opts.limitText() != "1 0") {
            linesBefore = w.scan.size();
            w.opts.sizeLimitOn = true;
            w.opts.setLimitText("1 0");
        }
    };
    EXPECT_THROW(e._stocke_dans_memo(tmp.str(), ".MKV", 1), ConversionError);
    // No line was added between the change and the error, so the bad text stopped the walk before
    // another file could be listed.
    EXPECT_EQ(w.scan.size(), linesBefore);
    EXPECT_EQ(linesBefore, 1u);
}

}  // namespace
}  // namespace vantor
