#include "platform/descriptor_budget.h"

namespace vantor::platform {

// Handles have no small per-process limit on Windows: the budget only bounds what a walk holds.
std::size_t raiseDescriptorLimit() {
    return 4096;
}

}  // namespace vantor::platform
