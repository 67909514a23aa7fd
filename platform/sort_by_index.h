#pragma once

// For the collators: a stable sort of texts whose comparison works on forms prepared once per
// text, addressed by the texts' indexes.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace vantor::platform {

template <class IndexLess>
void sortByIndex(std::vector<std::string>& texts, IndexLess less) {
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

}  // namespace vantor::platform
