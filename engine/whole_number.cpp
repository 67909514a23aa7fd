/*
 * Parses a signed 32-bit number by accumulating digits in 64 bits and checking the limit after
 * each one. A prefix selects the hexadecimal path, which returns on its own; all other text goes
 * through the decimal path. A character that is not a digit of the chosen base rejects the whole
 * text.
 */
#include "engine/whole_number.h"

namespace vantor {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> entier_32(std::string_view text, HexRange hex) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    text.remove_prefix(i);
    if (text.empty())
        return std::nullopt;

    std::size_t hexStart = 0;
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X')
        hexStart = 1;
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        hexStart = 2;
    if (hexStart > 0) {
        std::string_view digits = text.substr(hexStart);
        if (digits.empty())
            return std::nullopt;
        const std::uint64_t max = hex == HexRange::Signed ? 0x7FFFFFFFu : 0xFFFFFFFFu;
        std::uint64_t value = 0;
        for (char c : digits) {
            int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(d);
            // Checked at every digit, so value is at most 0xFFFFFFFF before the next
            // multiplication by 16 and cannot overflow, however long the text.
            if (value > max)
                return std::nullopt;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Negated while still 64 bits wide, since 2147483648 has no positive 32-bit form.
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace vantor
