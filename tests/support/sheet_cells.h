#pragma once

#include <string>

namespace vantor::test {

// What a spreadsheet shows for a cell that the list writes: a constant formula ="..." gives its
// string, doubled quotes undoubled; any other text stands for itself. A lone quote inside the
// formula would end its string: the result then carries "<lone quote>".
inline std::string shown(const std::string& cell) {
    if (cell.size() < 3 || cell.compare(0, 2, "=\"") != 0 || cell.back() != '"')
        return cell;
    std::string value;
    for (std::size_t i = 2; i + 1 < cell.size(); ++i) {
        value += cell[i];
        if (cell[i] == '"' && cell[++i] != '"')
            return value + "<lone quote>";
    }
    return value;
}

}  // namespace vantor::test
