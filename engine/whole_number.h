#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantor {

// How a hexadecimal text above 7FFFFFFF is taken.
enum class HexRange {
    Signed,          // out of range, like any number outside the signed 32-bit range
    TwosComplement,  // as the 32-bit pattern it spells: $FFFFFFFF is -1
};

// A signed 32-bit whole number: leading spaces, then either an optional sign and decimal digits,
// or, without a sign, hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing when the text
// is empty, has anything left over (a blank included) or is out of range.
std::optional<std::int32_t> entier_32(std::string_view text, HexRange hex);

}  // namespace vantor
