// The signals that ask the program to end: the first reaches the event loop through the pipe,
// a second ends the process of that signal.
#ifndef _WIN32
#include "platform/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "support/child_process.h"

namespace vantor::platform {
namespace {

using test::inChild;

TEST(EndingSignals, TheFirstIsToldThroughThePipeTheSecondEndsTheProcess) {
    for (int first : {SIGTERM, SIGINT, SIGHUP}) {
        for (int second : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
            const int status = inChild([&] {
                const int fd = catchEndingSignals();
                if (fd < 0)
                    return 2;
                char told = 0;
                if (::read(fd, &told, 1) != -1)
                    return 3;  // nothing before a signal
                ::raise(first);
                if (::read(fd, &told, 1) != 1 || told != first)
                    return 4;
                ::raise(second);
                return 5;  // not reached
            });
            EXPECT_EQ(status, 128 + second);
        }
    }
}

}  // namespace
}  // namespace vantor::platform
#endif
