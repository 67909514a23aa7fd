// Linked into the Qt Test programs, whose main QTEST_MAIN writes: as in the program itself, a
// write past the file-size limit fails with EFBIG instead of ending the process with SIGXFSZ.
#include <csignal>

namespace {

#ifdef SIGXFSZ
const bool kFileSizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
#endif

}  // namespace
