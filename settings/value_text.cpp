#include "settings/value_text.h"

#include <string>

#include "engine/whole_number.h"

namespace vantor {

std::optional<std::int32_t> parseIntegerText(std::string_view text) {
    return entier_32(text, HexRange::TwosComplement);
}

std::int32_t integerKeyValue(std::string_view text, std::int32_t defaultValue) {
    // A leading "0x" counts as "$".
    std::string spelt(text);
    if (spelt.size() > 2 && spelt[0] == '0' && (spelt[1] == 'x' || spelt[1] == 'X'))
        spelt.replace(0, 2, "$");
    return parseIntegerText(spelt).value_or(defaultValue);
}

int clampItemIndex(std::int32_t index, int itemCount) {
    if (index < -1)
        return -1;
    if (index >= itemCount)
        return itemCount - 1;
    return index;
}

}  // namespace vantor
