/*
 * Splits separated lists into fields and strips their end spaces. The single-field lookup and the
 * one-pass split share one field walker, so both merge separator runs alike. The trimming helpers
 * return copies; only the character replacement changes its argument in place.
 */
#include "engine/util.h"

#include <algorithm>

namespace vantor::util {

namespace {

constexpr char kBlank = ' ';

std::string errorMarker(std::string_view text) {
    std::string m = "_extraitUTIL<";
    m += text;
    m += '>';
    return m;
}

// Calls `field` with each field between two separators of the merged, wrapped text, in order,
// until it returns false.
template <typename F>
void forEachField(std::string_view text, char sep, F field) {
    std::size_t i = 0;
    const std::size_t len = text.size();
    // Leading separators give no field: ",,a" starts at "a".
    while (i < len && text[i] == sep)
        ++i;
    while (i < len) {
        std::size_t end = text.find(sep, i);
        if (end == std::string_view::npos)
            end = len;
        if (!field(text.substr(i, end - i)))
            return;
        // Skipping the whole run here merges separators, so a trailing one yields no empty last
        // field.
        i = end;
        while (i < len && text[i] == sep)
            ++i;
    }
}

// What _extrait does to a field: trailing blanks, then leading ones.
std::string trimField(std::string_view f) {
    return supprime_blancs_debut(supprime_blancs_fin(f));
}

}  // namespace

void remplace_car(char find, char replacement, std::string& s) {
    std::replace(s.begin(), s.end(), find, replacement);
}

std::size_t compte_car(char c, std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

std::string supprime_blancs_fin(std::string_view text) {
    std::size_t i = text.size();
    while (i > 0 && text[i - 1] == kBlank)
        --i;
    return std::string(text.substr(0, i));
}

std::string supprime_blancs_debut(std::string_view text) {
    std::size_t i = 0;
    // Comparing i + 1 keeps the last character and avoids the wrap that size() - 1 would give on
    // an empty text.
    while (i + 1 < text.size() && text[i] == kBlank)
        ++i;
    return std::string(text.substr(i));
}

std::string supprime_blancs(std::string_view text) {
    return supprime_blancs_fin(supprime_blancs_debut(text));
}

std::string _extrait(std::string_view text, std::size_t n, char separator) {
    if (text.empty())
        return errorMarker(text);
    std::string result;
    std::size_t k = 0;
    forEachField(text, separator, [&](std::string_view f) {
        // Fields count from 1, so n = 0 stops at the first field with the result still empty.
        if (++k < n)
            return true;
        if (k == n)
            result = trimField(f);
        return false;
    });
    return result;
}

std::vector<std::string> champs_liste(std::string_view list, char separator) {
    const std::size_t count = compte_car(separator, list) + 1;
    std::vector<std::string> fields;
    fields.reserve(count);
    if (list.empty()) {
        fields.push_back(errorMarker(list));
        return fields;
    }
    forEachField(list, separator, [&](std::string_view f) {
        fields.push_back(supprime_blancs(trimField(f)));
        return true;
    });
    // Merged runs leave fewer fields than separators plus one: "a,,b" counts 3 but walks 2, so one
    // empty field is added at the end.
    fields.resize(count);
    return fields;
}

}  // namespace vantor::util
