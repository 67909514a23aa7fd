/*
 * Hands the lines to the caller's collator, which alone decides their order.
 */
#include "engine/sort.h"

namespace vantor {

void trie_memo(std::vector<std::string>& lines, const platform::Collator& collator) {
    collator.sort(lines);
}

}  // namespace vantor
