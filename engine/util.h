#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// UTIL: the helpers that take apart the one-line lists the user types. Positions and counts are
// full width, so a text of any length is served whole. Bytes are compared one by one, which
// leaves UTF-8 intact since every separator and the blank are ASCII.
namespace vantor::util {

// Overwrites every `find` in `s` with `replacement`.
void remplace_car(char find, char replacement, std::string& s);

// How many times `c` occurs in `text`.
std::size_t compte_car(char c, std::string_view text);

// `text` without its trailing blanks (spaces only).
std::string supprime_blancs_fin(std::string_view text);
// `text` without its leading blanks; the last character always stays, so "   " gives " ".
std::string supprime_blancs_debut(std::string_view text);
// supprime_blancs_debut, then supprime_blancs_fin.
std::string supprime_blancs(std::string_view text);

// Field n (from 1) of `text` once runs of `separator` are merged, without its end blanks; the
// empty text when there is no field n; "_extraitUTIL<>" for an empty text.
std::string _extrait(std::string_view text, std::size_t n, char separator);

// The list walk: supprime_blancs(_extrait(list, i, separator)) for i from 1 to
// compte_car(separator, list) + 1, computed in one pass.
std::vector<std::string> champs_liste(std::string_view list, char separator);

// `c` upper-cased when it is an ASCII letter; any other byte, those of UTF-8 included, as it is.
constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline void upperAscii(std::string& s) {
    for (char& c : s)
        c = upperAscii(c);
}

}  // namespace vantor::util
