#pragma once

#include <atomic>
#include <cstddef>

namespace vantor::platform {

// How many directory descriptors the walks of one engine may hold at once. The caller sets the
// limit (the program's entry, from the system's); every search and reader of the engine counts
// against the same budget, nested walks included.
class DescriptorBudget {
  public:
    explicit DescriptorBudget(std::size_t limit) : limit_(limit < 2 ? 2 : limit) {}
    DescriptorBudget(const DescriptorBudget&) = delete;
    DescriptorBudget& operator=(const DescriptorBudget&) = delete;

    std::size_t limit() const { return limit_; }
    std::size_t inUse() const { return inUse_.load(std::memory_order_relaxed); }
    bool exhausted() const { return inUse() >= limit_; }

    void take() { inUse_.fetch_add(1, std::memory_order_relaxed); }
    void give() { inUse_.fetch_sub(1, std::memory_order_relaxed); }

  private:
    std::size_t limit_;
    std::atomic<std::size_t> inUse_{0};
};

// For the program's entry only, since it changes the whole process: raises the soft limit of
// open descriptors as far as the system allows, and gives the budget for the walks, half of it.
std::size_t raiseDescriptorLimit();

// The descriptors the process holds now; 0 where the system has no small limit (Windows).
std::size_t openDescriptorCount();

// The walks' budget in a program that holds `held` descriptors at rest and may open `margin` more
// later on its own (a toolkit's threads and pipes): what the limit leaves beside both, at most
// `half`, the budget raiseDescriptorLimit() gave; 2 at least, with which a walk still works.
std::size_t budgetBeside(std::size_t half, std::size_t held, std::size_t margin);

}  // namespace vantor::platform
