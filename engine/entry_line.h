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

// "1-001\t|", "2-012_rep\t|".
std::string prefixe_ligne(std::uint8_t level, std::int32_t number, bool isDirectory);

// The whole scan-list line: prefix, five columns and the size text, tab-separated. A tab, CR or
// LF inside a column becomes "?", so that the line keeps its six columns.
std::string ligne_scan(std::uint8_t level, std::int32_t number, bool isDirectory,
                       std::string_view dir, std::string_view name, std::int64_t ko,
                       std::uint64_t bytes, PathStyle style, std::string_view separator);

// Label28: "12 fichiers  3,4 Go".
std::string texte_total(std::int32_t count, std::int64_t totalKo, std::string_view separator);

}  // namespace vantor
