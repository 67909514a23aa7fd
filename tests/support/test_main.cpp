// The main of the GoogleTest programs. As in the programs themselves, a write past the file-size
// limit must fail with EFBIG, not end the process with SIGXFSZ.
#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
