#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A failed property is a crash to libFuzzer, in every build type.
#define FUZZ_CHECK(cond)                                                                     \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

namespace vantor::fuzz {

// The text a spreadsheet shows for a cell of the spreadsheet list: every cell that holds a text
// is the constant formula ="..." of it, whose string with the doubled quotes undone is shown;
// false for any other non-empty cell.
inline bool shownText(std::string_view cell, std::string& out) {
    out.clear();
    if (cell.empty())
        return true;
    if (cell.size() < 3 || cell.substr(0, 2) != "=\"" || cell.back() != '"')
        return false;
    for (std::size_t i = 2; i + 1 < cell.size(); ++i) {
        out += cell[i];
        if (cell[i] == '"') {
            if (cell[i + 1] != '"' || i + 2 == cell.size())
                return false;
            ++i;
        }
    }
    return true;
}

inline std::size_t countOf(std::string_view text, char c) {
    std::size_t n = 0;
    for (char x : text)
        n += x == c;
    return n;
}

}  // namespace vantor::fuzz
