// The window's walk budget beside what the toolkit holds. Each case runs in a process of its
// own (gtest_discover_tests), so that lowering the limit here touches no other case.
#ifndef _WIN32
#include "platform/descriptor_budget.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace {

void setSoftLimit(rlim_t limit) {
    rlimit rl{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &rl), 0);
    rl.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &rl), 0);
}

}  // namespace

TEST(DescriptorBudget, LeavesWhatIsHeldAndTheMargin) {
    struct Case {
        rlim_t limit;
        std::size_t half, held, margin, budget;
    };
    const Case cases[] = {
        {32, 16, 20, 16, 2},       // nothing left: what a walk needs still
        {64, 32, 20, 16, 28},      // what is left beside both
        {40, 20, 20, 16, 4},       // less than half
        {1024, 512, 20, 16, 512},  // half, as the lister's
        {36, 18, 20, 16, 2},       // exactly nothing left
    };
    for (const Case& c : cases) {
        setSoftLimit(c.limit);
        EXPECT_EQ(vantor::platform::budgetBeside(c.half, c.held, c.margin), c.budget)
            << "limit " << c.limit;
    }
}

TEST(DescriptorBudget, CountsTheDescriptorsHeld) {
    const std::size_t before = vantor::platform::openDescriptorCount();
    EXPECT_GE(before, 3u);  // the standard streams at least
    std::vector<int> opened;
    for (int i = 0; i < 5; ++i)
        opened.push_back(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(vantor::platform::openDescriptorCount(), before + 5);
    for (int fd : opened)
        ::close(fd);
    EXPECT_EQ(vantor::platform::openDescriptorCount(), before);
}
#endif
