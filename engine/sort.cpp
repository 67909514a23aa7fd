#include "engine/sort.h"

#include <algorithm>
#include <utility>

namespace vantor {

// Keys are computed once per line rather than once per comparison.
void trie_memo(std::vector<std::string>& lines, const platform::Collator& collator) {
    if (lines.size() < 2)
        return;
    std::vector<std::pair<std::string, std::size_t>> keyed;
    keyed.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        keyed.emplace_back(collator.sortKey(lines[i]), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const auto& k : keyed)
        sorted.push_back(std::move(lines[k.second]));
    lines = std::move(sorted);
}

}  // namespace vantor
