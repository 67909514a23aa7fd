#include "settings/value_text.h"

#include "engine/whole_number.h"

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
    if (index >= itemCount)
        return itemCount - 1;
    return index;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char b = byte(i);
        std::size_t len = 0;
        unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (b < 0x80) {
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            lo = b == 0xE0 ? 0xA0 : 0x80;
            hi = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            lo = b == 0xF0 ? 0x90 : 0x80;
            hi = b == 0xF4 ? 0x8F : 0xBF;
        }
        bool ok = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned c = byte(i + k);
            ok = k == 1 ? c >= lo && c <= hi : c >= 0x80 && c <= 0xBF;
        }
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace vantor
