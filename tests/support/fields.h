#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantor::test {

// `text` cut at every `separator`: n separators give n + 1 fields, empty ones included.
inline std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos;
         start = at + separator.size())
        out.emplace_back(text.substr(start, at - start));
    out.emplace_back(text.substr(start));
    return out;
}

}  // namespace vantor::test
