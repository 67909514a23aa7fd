#include "platform/descriptor_budget.h"

namespace vantor::platform {

// Handles have no small per-process limit on Windows: the budget only bounds what a walk holds.
std::size_t raiseDescriptorLimit() {
    return 4096;
}

std::size_t openDescriptorCount() {
    return 0;
}

std::size_t budgetBeside(std::size_t half, std::size_t, std::size_t) {
    return half;
}

}  // namespace vantor::platform
