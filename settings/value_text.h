#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// A whole number as the settings file spells it: leading spaces, then either an optional sign and
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X" (at most 32 bits, two's
// complement). Nothing when the text is empty, has anything left over or is out of range.
std::optional<std::int32_t> parseIntegerText(std::string_view text);

// An integer key's value: its text read as above, `defaultValue` when unreadable.
std::int32_t integerKeyValue(std::string_view text, std::int32_t defaultValue);

// A radio group's item index brought into range: below -1 becomes -1 (no option selected), at or
// above `itemCount` the last option.
int clampItemIndex(std::int32_t index, int itemCount);

// `text` with every byte that is not part of a well-formed UTF-8 character (an overlong form, a
// surrogate, a cut or stray byte) replaced by U+FFFD: the text an edit can hold and give back.
std::string validUtf8(std::string_view text);

}  // namespace vantor
