#include "engine/scan_options.h"

#include <cstdint>
#include <limits>

#include "engine/util.h"

namespace vantor {

namespace {

// A field matches nothing when it is empty, and neither does the marker of an empty list: drop
// both so that no name or extension can ever meet them.
std::vector<std::string> listFields(const std::string& text) {
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    for (std::string& f : util::champs_liste(text, ','))
        if (!f.empty())
            fields.push_back(std::move(f));
    return fields;
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// A signed 32-bit whole number: leading blanks, then a sign and decimal digits, or without a sign
// hexadecimal digits after "$", "x" or "0x". Nothing may follow.
std::optional<std::int32_t> parseInt32(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    int base = 10;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    } else if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;
    const std::int64_t max =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        if (value > max)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

void upperAscii(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

ScanOptions::ScanOptions() {
    setAcceptedNames(kBuiltInAcceptedNames);
    setExcludedExtensions(kBuiltInExcludedExtensions);
    setLimitText(kBuiltInLimitText);
}

void ScanOptions::setAcceptedNames(std::string text) {
    accepted_ = listFields(text);
    acceptedText_ = std::move(text);
}

void ScanOptions::setExcludedExtensions(std::string text) {
    excluded_ = listFields(text);
    for (std::string& e : excluded_) {
        upperAscii(e);
        e.insert(e.begin(), '.');
    }
    excludedText_ = std::move(text);
}

void ScanOptions::setLimitText(std::string text) {
    const auto mo = parseInt32(text);
    limitKo_ = mo ? std::optional<std::int64_t>(std::int64_t{*mo} * 1000) : std::nullopt;
    limitText_ = std::move(text);
}

}  // namespace vantor
