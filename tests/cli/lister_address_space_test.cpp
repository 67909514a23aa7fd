// The lister under an address-space limit far above what its list needs: every reader thread's
// stack and heap fit beside the list, and the whole list comes out. Listed on the build without
// sanitizers, which cannot start under such a limit.
#if !defined(_WIN32) && defined(VANTOR_LISTE_PLAIN)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using vantor::test::readFile;
using vantor::test::TempDir;

struct Listed {
    int status = -1;
    std::string out, err;
};

// The plain lister on `dir`, its address space limited to `bytes`.
Listed listUnder(const TempDir& scratch, const std::string& dir, rlim_t bytes) {
    const std::string out = scratch.str() + "/stdout", err = scratch.str() + "/stderr";
    std::vector<std::string> args{VANTOR_LISTE_PLAIN, "--sans-taille-min", "--max-lignes",
                                  "100000000", dir};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        setenv("LC_ALL", "C.UTF-8", 1);
        const rlimit rl{bytes, bytes};
        setrlimit(RLIMIT_AS, &rl);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    Listed r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

// 15,000 empty files in 3,000 folders make a list of some 5 MB; 600 MB of address space ended
// it by std::terminate in most runs while two dozen readers each reserved an 8 MiB stack and a
// 64 MiB heap.
TEST(ListerAddressSpace, TheWholeListUnder600MB) {
    TempDir tree, scratch;
    for (int d = 0; d < 3000; ++d) {
        const std::string dir = "g" + std::to_string(d % 30) + "/f" + std::to_string(d);
        for (int f = 0; f < 5; ++f)
            tree.file(dir + "/v" + std::to_string(f) + ".mkv");
    }
    for (int run = 0; run < 6; ++run) {
        const Listed r = listUnder(scratch, tree.str(), 600'000'000);
        ASSERT_EQ(r.status, 0) << "run " << run << ": " << r.err;
        std::size_t lines = 0;
        for (const char c : r.out)
            lines += c == '\n';
        EXPECT_EQ(lines, 15'000u) << "run " << run;
    }
}

}  // namespace

#endif
