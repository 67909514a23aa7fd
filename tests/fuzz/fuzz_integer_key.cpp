// The whole-number reading of the settings' integer keys and of the size limit, against a
// reading written the other way round: first take the text apart, then weigh the digits.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scan_options.h"
#include "settings/value_text.h"
#include "tests/fuzz/check.h"

namespace {

bool allOf(std::string_view s, std::string_view set) {
    return s.find_first_not_of(set) == std::string_view::npos;
}

// Digits without their leading zeros, or nothing when more than `max` remain.
std::optional<std::uint64_t> weigh(std::string_view digits, int base, std::size_t max) {
    const std::size_t first = digits.find_first_not_of('0');
    digits = first == std::string_view::npos ? std::string_view() : digits.substr(first);
    if (digits.size() > max)
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : digits) {
        const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    return v;
}

std::optional<std::int32_t> reference(std::string_view t, bool twosComplement) {
    t.remove_prefix(std::min(t.size(), t.find_first_not_of(' ')));
    if (t.empty())
        return std::nullopt;
    std::size_t hex = 0;
    if (t[0] == '$' || t[0] == 'x' || t[0] == 'X')
        hex = 1;
    else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        hex = 2;
    if (hex > 0) {
        const std::string_view digits = t.substr(hex);
        if (digits.empty() || !allOf(digits, "0123456789abcdefABCDEF"))
            return std::nullopt;
        const auto v = weigh(digits, 16, 8);
        if (!v || (!twosComplement && *v > 0x7FFFFFFF))
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
    }
    const bool negative = t[0] == '-';
    if (t[0] == '+' || t[0] == '-')
        t.remove_prefix(1);
    if (t.empty() || !allOf(t, "0123456789"))
        return std::nullopt;
    const auto v = weigh(t, 10, 10);
    if (!v || *v > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*v)
                                              : static_cast<std::int64_t>(*v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // A settings key: unreadable gives the default, and the index lands in range.
    const auto key = reference(text, true);
    FUZZ_CHECK(vantor::integerKeyValue(text, 12345) == key.value_or(12345));
    FUZZ_CHECK(vantor::parseIntegerText(text) == key);
    for (int items : {2, 3}) {
        const int index = vantor::clampItemIndex(key.value_or(0), items);
        FUZZ_CHECK(index >= -1 && index < items);
    }

    // Edit1: a limit in KiB, or nothing for the conversion error.
    vantor::ScanOptions options;
    options.setLimitText(text);
    const auto mo = reference(text, false);
    FUZZ_CHECK(options.limitText() == text);
    FUZZ_CHECK(options.limitKo() ==
               (mo ? std::optional<std::int64_t>(std::int64_t{*mo} * 1000) : std::nullopt));
    return 0;
}
