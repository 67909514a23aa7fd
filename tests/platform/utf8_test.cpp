// The UTF-8 decoder on the edges of the encoding: each form's first and last code point, and
// each way bytes fail to be one.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vantor::platform::utf8 {
namespace {

TEST(Utf8, DecodesWellFormedAndRefusesTheRest) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes;
        char32_t code;
        std::size_t length;  // 0: no character starts there
    } const cases[] = {
        {"\0"sv, 0, 1},
        {"A", U'A', 1},
        {"\x7F", 0x7F, 1},
        {"\xC2\x80", 0x80, 2},
        {"\xC3\xA9t\xC3\xA9", U'é', 2},  // only the first character
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xE2\x82\xAC", U'€', 3},
        {"\xED\x9F\xBF", 0xD7FF, 3},
        {"\xEE\x80\x80", 0xE000, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF0\x9F\x98\x80", U'😀', 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        // Overlong forms of "/", of U+07FF and of U+FFFF.
        {"\xC0\xAF", 0, 0},
        {"\xC1\xBF", 0, 0},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        // Surrogates, alone or paired as CESU-8 writes them.
        {"\xED\xA0\x80", 0, 0},
        {"\xED\xBF\xBF", 0, 0},
        {"\xED\xA0\xBD\xED\xB8\x80", 0, 0},
        // Past U+10FFFF, and the lead bytes that only such code points would use.
        {"\xF4\x90\x80\x80", 0, 0},
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xF8\x88\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        // Cut short, at the end or by a byte that does not continue.
        {"\xC3", 0, 0},
        {"\xE2\x82", 0, 0},
        {"\xF0\x9F\x98", 0, 0},
        {"\xE2\x82z", 0, 0},
        {"\xC3\xC3\xA9", 0, 0},
        // A continuation byte with nothing before it.
        {"\x80", 0, 0},
        {"\xBF\x80", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(c.bytes, 0);
        EXPECT_EQ(d.length, c.length) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(d.code, c.code) << testing::PrintToString(std::string(c.bytes));
        if (!c.bytes.empty()) {
            EXPECT_EQ(sequenceLength(c.bytes, 0), c.length)
                << testing::PrintToString(std::string(c.bytes));
        }
    }
}

TEST(Utf8, WholeTextsAndCharacterEnds) {
    EXPECT_TRUE(isValid(""));
    EXPECT_TRUE(isValid("Épisode 12 - été \xF0\x9F\x98\x80"));
    EXPECT_FALSE(isValid("caf\xE9"));          // Latin-1
    EXPECT_FALSE(isValid("fin coup\xC3"));     // cut at the end
    EXPECT_FALSE(isValid("\xED\xA0\x80 mi"));  // a surrogate

    // Decoded from the middle of a text, never reading past its end.
    const std::string_view text = "a\xC3\xA9\xE2\x82";
    EXPECT_EQ(decode(text, 1).code, U'é');
    EXPECT_EQ(decode(text, 3).length, 0u);
    EXPECT_EQ(decode(text.substr(0, 2), 1).length, 0u);

    // A bad byte ends where its continuation bytes end, counted as one character.
    EXPECT_EQ(characterEnd("a\xC3\xA9z", 0), 1u);
    EXPECT_EQ(characterEnd("a\xC3\xA9z", 1), 3u);
    EXPECT_EQ(characterEnd("\xF0\x9F\x98\x80", 0), 4u);
    EXPECT_EQ(characterEnd("\x80\x80\x80", 0), 3u);
    EXPECT_EQ(characterEnd("\xE2\x82", 0), 2u);
}

// Eight bytes at a time and the rest one by one: a byte past ASCII is seen wherever it lies.
TEST(Utf8, IsAsciiSeesAByteBeyondAsciiAnywhere) {
    EXPECT_TRUE(isAscii(""));
    for (std::size_t size : {1u, 7u, 8u, 9u, 16u, 23u}) {
        const std::string plain(size, '\x7F');
        EXPECT_TRUE(isAscii(plain)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string t = plain;
            t[at] = '\x80';
            EXPECT_FALSE(isAscii(t)) << size << " " << at;
        }
    }
}

}  // namespace
}  // namespace vantor::platform::utf8
