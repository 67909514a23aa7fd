/*
 * Turns stored text into values that can be used as they are, replacing what is unreadable or out
 * of range.
 */
#include "settings/value_text.h"

#include "engine/whole_number.h"
#include "platform/utf8.h"

namespace vantor {

std::optional<std::int32_t> parseIntegerText(std::string_view text) {
    return entier_32(text, HexRange::TwosComplement);
}

std::int32_t integerKeyValue(std::string_view text, std::int32_t defaultValue) {
    return parseIntegerText(text).value_or(defaultValue);
}

int clampItemIndex(std::int32_t index, int itemCount) {
    if (index < -1)
        return -1;
    // With 3 items, 7 becomes 2; with none, 0 becomes -1.
    if (index >= itemCount)
        return itemCount - 1;
    return index;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = platform::utf8::sequenceLength(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Three bytes replace one, and only that byte is skipped, so the next may start a
            // valid character.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace vantor
