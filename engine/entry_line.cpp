#include "engine/entry_line.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/sheet.h"
#include "platform/utf8.h"

namespace vantor {

namespace {

// A character that a text widget or a spreadsheet takes as a line or cell break: the C0
// controls, DEL, NEL (U+0085), the line and paragraph separators (U+2028, U+2029), and U+FDD0
// and U+FDD1, which Qt's text document takes as the bounds of a frame and splits a line at.
bool breaksLines(std::string_view ch) {
    const auto c = static_cast<unsigned char>(ch[0]);
    return (ch.size() == 1 && (c < 0x20 || c == 0x7F)) || ch == "\xC2\x85" ||
           ch == "\xE2\x80\xA8" || ch == "\xE2\x80\xA9" || ch == "\xEF\xB7\x90" ||
           ch == "\xEF\xB7\x91";
}

bool printable(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7F;
}

// The length of the run of printable ASCII (0x20 to 0x7E) that `text` starts with: a deep
// folder's path is kilobytes of it, tested sixteen bytes at a time where the processor can.
std::size_t printableRun(std::string_view text) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi8(0x1F), above = _mm_set1_epi8(0x7F);
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // Compared as signed bytes, those from 0x80 on are below 0x20 too.
        const __m128i in = _mm_and_si128(_mm_cmpgt_epi8(v, below), _mm_cmplt_epi8(v, above));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(in));
        if (mask != 0xFFFFu)
            return i + static_cast<std::size_t>(std::countr_zero(~mask));
    }
#else
    // Eight bytes at a time: none below 0x20, none above 0x7E, tested on the whole word.
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        const std::uint64_t low = (w - ones * 0x20) & ~w & highs;
        const std::uint64_t high = ((w + ones * (127 - 0x7E)) | w) & highs;
        if ((low | high) != 0)
            break;
    }
#endif
    while (i < text.size() && printable(text[i]))
        ++i;
    return i;
}

}  // namespace

bool appendColumn(std::string& line, std::string_view text) {
    bool valid = true;
    for (std::size_t i = 0; i < text.size();) {
        // Printable ASCII goes in by runs.
        if (const std::size_t run = printableRun(text.substr(i)); run > 0) {
            line.append(text, i, run);
            i += run;
            continue;
        }
        const std::size_t n = platform::utf8::sequenceLength(text, i);
        if (n == 0) {
            line += "\xEF\xBF\xBD";
            valid = false;
            ++i;
            continue;
        }
        const std::string_view ch = text.substr(i, n);
        if (breaksLines(ch))
            line += '?';
        else
            line += ch;
        i += n;
    }
    return valid;
}

std::string texte_fixe(std::int64_t value, std::int64_t divisor, int decimals,
                       std::string_view separator) {
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
    const auto d = static_cast<std::uint64_t>(divisor);
    const auto s = static_cast<std::uint64_t>(scale);
    // Split first, so that scaling the quotient cannot overflow.
    const std::uint64_t scaled = magnitude / d * s + ((magnitude % d) * s * 2 + d) / (2 * d);
    const std::uint64_t whole = scaled / s;
    const std::uint64_t frac = scaled % s;
    std::string out;
    if (negative && scaled != 0)
        out += '-';
    out += std::to_string(whole);
    if (decimals > 0) {
        out += separator;
        std::string digits = std::to_string(frac);
        out.append(static_cast<std::size_t>(decimals) - digits.size(), '0');
        out += digits;
    }
    return out;
}

std::string texte_taille(std::int64_t ko, std::uint64_t bytes, std::string_view separator) {
    if (ko >= 1000000)
        return texte_fixe(ko, 1000000, 1, separator) + " Go";
    if (ko >= 1000)
        return texte_fixe(ko, 1000, 0, separator) + " Mo";
    return std::to_string(bytes / 1000) + " Ko";
}

Colonnes colonnes(std::string_view dir, std::string_view name, PathStyle style) {
    const std::string_view seps = style == PathStyle::Windows ? "\\:" : "/";
    const std::size_t last = dir.find_last_of(seps);
    // Length of D up to and including its last separator.
    const std::size_t upTo = last == std::string_view::npos ? 0 : last + 1;
    // The drive letter is D's first character, whatever its length in bytes.
    const std::size_t first = utf8Prefix(dir, 1).size();
    Colonnes c;
    c.lecteur = dir.substr(0, first);
    c.chemin = upTo > first ? dir.substr(first, upTo - first) : std::string_view{};
    c.dernier_rep = dir.substr(upTo > first ? upTo : first);
    const std::size_t dot = name.rfind('.');
    c.nom = name.substr(0, dot);
    c.extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
    return c;
}

std::string prefixe_ligne(std::uint8_t level, std::int32_t number, bool isDirectory) {
    std::string p = std::to_string(level);
    p += '-';
    if (number >= 1 && number <= 9)
        p += "00";
    else if (number >= 10 && number <= 99)
        p += '0';
    p += std::to_string(number);
    if (isDirectory)
        p += "_rep";
    p += "\t|";
    return p;
}

std::string ligne_scan(std::uint8_t level, std::int32_t number, bool isDirectory,
                       std::string_view dir, std::string_view name, std::int64_t ko,
                       std::uint64_t bytes, PathStyle style, std::string_view separator,
                       bool* nonUtf8) {
    const Colonnes c = colonnes(dir, name, style);
    bool valid = true;
    std::string line = prefixe_ligne(level, number, isDirectory);
    line.reserve(line.size() + dir.size() + name.size() + 24);
    for (std::string_view col : {c.lecteur, c.chemin, c.dernier_rep, c.nom, c.extension}) {
        valid = appendColumn(line, col) && valid;
        line += '\t';
    }
    if (nonUtf8 != nullptr)
        *nonUtf8 = !valid;
    line += texte_taille(ko, bytes, separator);
    return line;
}

std::string texte_total(std::int32_t count, std::int64_t totalKo, std::string_view separator) {
    return std::to_string(count) + " fichiers  " + texte_fixe(totalKo, 1000000, 1, separator) +
           " Go";
}

}  // namespace vantor
