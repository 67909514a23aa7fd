#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/path_style.h"

namespace vantor {

// The scan-list line of one listed entry and the texts around it, as pure functions.

// Whole KiB, rounded down.
constexpr std::int64_t taille_ko(std::uint64_t bytes) {
    return static_cast<std::int64_t>(bytes / 1024);
}

// `value` / `divisor` in fixed notation with `decimals` decimals (0 or more), halves away from
// zero, and `separator` before the decimals.
std::string texte_fixe(std::int64_t value, std::int64_t divisor, int decimals,
                       std::string_view separator);

// "886 Mo", "1,2 Go", "1023 Ko" from a size of `ko` KiB, `bytes` bytes.
std::string texte_taille(std::int64_t ko, std::uint64_t bytes, std::string_view separator);

// The first five columns of an entry of directory `dir` (no trailing separator) named `name`.
// Views into the arguments.
struct Colonnes {
    std::string_view lecteur;      // drive letter
    std::string_view chemin;       // path up to the last directory
    std::string_view dernier_rep;  // last directory
    std::string_view nom;          // bare name
    std::string_view extension;    // from the last dot, dot included
};
Colonnes colonnes(std::string_view dir, std::string_view name, PathStyle style);

// Appends a column's text to `line` as one line of valid UTF-8: a character that breaks lines or
// cells (C0 controls, DEL, U+0085, U+2028, U+2029, and U+FDD0 and U+FDD1, which a text widget
// splits at) becomes "?", and each byte that is not part
// of a UTF-8 character becomes U+FFFD. Returns false when there was such a byte.
bool appendColumn(std::string& line, std::string_view text);

// "1-001\t|", "2-012_rep\t|".
std::string prefixe_ligne(std::uint8_t level, std::int32_t number, bool isDirectory);

// The whole scan-list line: prefix, five columns (through appendColumn, so that the line keeps
// its six columns and the clipboard its rows) and the size text, tab-separated; `nonUtf8`, when
// given, says whether the path held a byte that is not UTF-8.
std::string ligne_scan(std::uint8_t level, std::int32_t number, bool isDirectory,
                       std::string_view dir, std::string_view name, std::int64_t ko,
                       std::uint64_t bytes, PathStyle style, std::string_view separator,
                       bool* nonUtf8 = nullptr);

// Label28: "12 fichiers  3,4 Go".
std::string texte_total(std::int32_t count, std::int64_t totalKo, std::string_view separator);

}  // namespace vantor
