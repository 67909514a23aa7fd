/*
 * Checks the helpers that turn stored text into usable values: integers with a default for
 * unreadable text, list indexes brought into range, and strings made valid UTF-8. Each is tested
 * alone through a table, without a file or a window.
 */
#include "settings/value_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace vantor {
namespace {

// No case has 99 as its real value, so getting it back proves that the text was refused.
constexpr std::int32_t kDef = 99;

struct IntCase {
    const char* text;
    std::int32_t expected;  // kDef: unreadable
};

// Leading spaces pass, but a tab or a trailing blank does not. Hexadecimal takes $, x or 0x,
// without a sign, and fills 32 bits, so $FFFFFFFF is -1. Overflow depends on the value and not on
// the digit count: $000000001 is 1, $100000000 is refused.
const IntCase kIntCases[] = {
    {"0", 0},
    {"7", 7},
    {"007", 7},
    {"+5", 5},
    {"-1", -1},
    {"-4", -4},
    {"   12", 12},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"2147483648", kDef},
    {"-2147483649", kDef},
    {"99999999999999999999", kDef},
    {"$10", 16},
    {"x1f", 31},
    {"X1F", 31},
    {"0x0", 0},
    {"0XaB", 171},
    {"  0x10", 16},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"$000000001", 1},
    {"$100000000", kDef},
    {"$", kDef},
    {"x", kDef},
    {"0x", kDef},
    {"0x$1", kDef},
    {"$G", kDef},
    {"-$10", kDef},
    {"", kDef},
    {"   ", kDef},
    {"+", kDef},
    {"-", kDef},
    {"1 x", kDef},
    {"1 ", kDef},
    {"\t1", kDef},
    {"1.5", kDef},
    {"oui", kDef},
    {"--1", kDef},
};

TEST(IntegerKeyValue, Cases) {
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(integerKeyValue(c.text, kDef), c.expected);
    }
}

TEST(ClampItemIndex, Cases) {
    struct {
        // The result lies between -1 and count - 1: 7 of 3 gives 2, -4 gives -1.
        int index, count, expected;
    } cases[] = {
        {-4, 3, -1}, {-1, 3, -1}, {0, 3, 0}, {2, 3, 2},
        {3, 3, 2},   {7, 3, 2},   {1, 2, 1}, {INT32_MAX, 2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clampItemIndex(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

TEST(ValidUtf8, EachByteOutsideACharacterBecomesOneReplacement) {
    // U+FFFD in UTF-8. A bad sequence gives one per byte, not one per sequence: the two bytes left
    // of a cut character give two.
    const std::string r = "\xEF\xBF\xBD";
    struct {
        const char* what;
        std::string text, expected;
    } cases[] = {
        {"ASCII", "VTS_01_1.VOB", "VTS_01_1.VOB"},
        {"two, three and four bytes", "é€😀", "é€😀"},
        {"Windows-1252 letter", "vid\xE9o", "vid" + r + "o"},
        {"character cut at the end", "a\xE2\x82", "a" + r + r},
        {"stray continuation", "\x80x", r + "x"},
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong three bytes", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"last character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validUtf8(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace vantor
