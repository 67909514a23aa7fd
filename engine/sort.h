#pragma once

#include <string>
#include <vector>

#include "platform/locale.h"

namespace vantor {

// Sorts the scan list's lines, ascending, in the user's word sort.
void trie_memo(std::vector<std::string>& lines, const platform::Collator& collator);

}  // namespace vantor
