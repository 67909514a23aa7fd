#pragma once

// UTF-8 as names and texts carry it, byte by byte. Inline: the walk's per-entry work uses them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantor::platform::utf8 {

inline bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// One character decoded: its code point, and the bytes it takes; 0 bytes where no well-formed
// character starts (a stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF, or a sequence cut short).
struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;
};

inline Decoded decode(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) -> unsigned char {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    const unsigned char c = at(0);
    if (c < 0x80)
        return {c, i < text.size() ? 1u : 0u};
    if (c >= 0xC2 && c <= 0xDF) {
        if (!isContinuation(at(1)))
            return {};
        return {(char32_t(c & 0x1F) << 6) | char32_t(at(1) & 0x3F), 2};
    }
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte's range rules out the overlong forms and the surrogates.
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        if (at(1) < lo || at(1) > hi || !isContinuation(at(2)))
            return {};
        return {(char32_t(c & 0x0F) << 12) | (char32_t(at(1) & 0x3F) << 6) | char32_t(at(2) & 0x3F),
                3};
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // Likewise the overlong forms, and what lies past U+10FFFF.
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        if (at(1) < lo || at(1) > hi || !isContinuation(at(2)) || !isContinuation(at(3)))
            return {};
        return {(char32_t(c & 0x07) << 18) | (char32_t(at(1) & 0x3F) << 12) |
                    (char32_t(at(2) & 0x3F) << 6) | char32_t(at(3) & 0x3F),
                4};
    }
    return {};
}

// The bytes of the well-formed character at text[i], 0 where none starts.
inline std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0x80;
    return c < 0x80 ? 1 : decode(text, i).length;
}

// Whether every byte is ASCII, eight at a time: a deep folder's line is kilobytes long.
inline bool isAscii(std::string_view text) {
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        any |= word;
    }
    for (; i < text.size(); ++i)
        any |= static_cast<unsigned char>(text[i]);
    return (any & 0x8080808080808080u) == 0;
}

inline bool isValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceLength(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// Where the character that starts at text[i] ends, well formed or not: past the continuation
// bytes that follow its first byte. For counting characters where a bad byte counts as one.
inline std::size_t characterEnd(std::string_view text, std::size_t i) {
    ++i;
    while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

}  // namespace vantor::platform::utf8
