// The lister's failures, each told and counted: writes that fail, places it cannot read, Ctrl-C,
// memory and descriptor limits, and names that would command a terminal. The real program runs
// with its standard streams and limits set up in the child before it starts.
#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "support/hostile_trees.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vantor::test::readFile;
using vantor::test::TempDir;

// The program to run: a copy named by the environment when the tests run as another user.
std::string lister() {
    const char* copy = std::getenv("VANTOR_LISTE");
    return copy != nullptr ? copy : VANTOR_LISTE;
}

struct Outcome {
    int status = -1;  // the exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string out, err;
};

// Runs `program` with `args`, standard output and error in files of `scratch`; `inChild` runs
// after the fork, before the program starts, to change its streams, signals or limits.
Outcome launch(const TempDir& scratch, const std::vector<std::string>& args,
               const std::function<void()>& inChild = {}, const std::string& program = lister()) {
    const fs::path outPath = scratch.path() / "stdout", errPath = scratch.path() / "stderr";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        ::close(out);
        ::close(err);
        setenv("LC_ALL", "C.UTF-8", 1);
        if (inChild)
            inChild();
        execv(program.c_str(), cargv.data());
        _exit(127);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    Outcome o;
    if (WIFEXITED(raw))
        o.status = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw))
        o.signal = WTERMSIG(raw);
    o.out = readFile(outPath);
    o.err = readFile(errPath);
    return o;
}

// The name and extension cells of an entry's line, each a constant text formula, the empty
// text included.
std::string cells(const std::string& name, const std::string& ext) {
    return "\t=\"" + name + "\"\t=\"" + ext + "\"\t";
}

std::string reason(int error) {
    return std::system_category().message(error);
}

int lineCount(const std::string& s) {
    int n = 0;
    for (std::size_t at = 0; (at = s.find("\r\n", at)) != std::string::npos; at += 2)
        ++n;
    return n;
}

// A terminal of the test's own: the program gets the slave side, the test reads the master.
// The test holds a slave descriptor too until it lets go, since reading a master that no slave
// has opened yet fails at once instead of waiting.
struct Terminal {
    int master = -1, slave = -1;
    Terminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        fcntl(master, F_SETFD, FD_CLOEXEC);
        slave = ::open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~Terminal() {
        letGo();
        if (master >= 0)
            ::close(master);
    }
    bool ok() const { return slave >= 0; }
    // In the child: the slave side becomes descriptor `fd`.
    void attach(int fd) const { dup2(slave, fd); }
    // Once the program holds the slave side: the master's reads end when the program does.
    void letGo() {
        if (slave >= 0)
            ::close(slave);
        slave = -1;
    }
    // Reads until `what` has come, or everything once the program has gone.
    std::string read(const std::string& what = {}) const {
        std::string got;
        char buf[4096];
        while (what.empty() || got.find(what) == std::string::npos) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;  // EIO: no slave side open any more
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }
};

// Writes to standard output that fail: the program says so and ends with status 1, or, for a
// reader that went away, ends quietly by SIGPIPE as other tools do.
TEST(ListerWrites, AFailedWriteIsToldAndABrokenPipeEndsBySigpipe) {
    TempDir tree, scratch;
    for (int i = 0; i < 50; ++i)
        tree.file("film" + std::to_string(i) + ".mkv");
    const std::vector<std::string> args{"--sans-taille-min", tree.str()};
    struct Case {
        const char* what;
        std::function<void()> inChild;
        int status, signal;
        std::string err;  // what standard error ends with
    } cases[] = {
        {"a full device",
         [] {
             const int fd = ::open("/dev/full", O_WRONLY);
             dup2(fd, 1);
         },
         1, 0, "vantor-liste : la liste n'a pas pu être écrite : " + reason(ENOSPC) + "\n"},
        {"a closed standard output", [] { ::close(1); }, 1, 0,
         "vantor-liste : la liste n'a pas pu être écrite : " + reason(EBADF) + "\n"},
        // SIGXFSZ is ignored by the program: the limit is a write error like any other. Above
        // what standard error gets, a file as well; well below the list's 6 kB.
        {"a file size limit",
         [] {
             const rlimit rl{1000, 1000};
             setrlimit(RLIMIT_FSIZE, &rl);
         },
         1, 0, "vantor-liste : la liste n'a pas pu être écrite : " + reason(EFBIG) + "\n"},
        {"a pipe without reader, SIGPIPE ignored",
         [] {
             int p[2];
             if (pipe(p) != 0)
                 _exit(126);
             ::close(p[0]);
             dup2(p[1], 1);
             signal(SIGPIPE, SIG_IGN);
         },
         -1, SIGPIPE, "sortie standard\n\n\n"},
        {"a pipe without reader",
         [] {
             int p[2];
             if (pipe(p) != 0)
                 _exit(126);
             ::close(p[0]);
             dup2(p[1], 1);
             signal(SIGPIPE, SIG_DFL);
         },
         -1, SIGPIPE, "sortie standard\n\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = launch(scratch, args, c.inChild);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(o.signal, c.signal);
        ASSERT_GE(o.err.size(), c.err.size());
        EXPECT_EQ(o.err.substr(o.err.size() - c.err.size()), c.err);
    }
    // The same run that nothing disturbs.
    Outcome o = launch(scratch, args);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(lineCount(o.out), 50);
    // The help is checked like the list.
    o = launch(scratch, {"--help"}, cases[0].inChild);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, cases[0].err);
}

// A list cut at --max-lignes is incomplete: status 3, below a write error and a place not read
// (ListerAsUser); the lines up to the cap are written all the same.
TEST(ListerStatus, ACutListEndsWithStatus3) {
    TempDir tree, scratch;
    for (int i = 0; i < 6; ++i)
        tree.file("film" + std::to_string(i) + ".mkv");
    const auto args = [&](const char* cap) {
        return std::vector<std::string>{"--sans-taille-min", "--max-lignes", cap, tree.str()};
    };
    const std::string warning =
        "   Attention : la liste est limitée à 5 lignes, des entrées n'ont pas été listées.\n";
    Outcome o = launch(scratch, args("5"));
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_EQ(lineCount(o.out), 5);
    EXPECT_EQ(o.err, "   5 lignes écrites sur la sortie standard\n\n" + warning);

    // A list that just fits is whole.
    o = launch(scratch, args("6"));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(lineCount(o.out), 6);

    o = launch(scratch, args("5"), [] {
        const int fd = ::open("/dev/full", O_WRONLY);
        dup2(fd, 1);
    });
    EXPECT_EQ(o.status, 1) << o.err;

    // The cap counts across the runs: the second directory's lines are the ones left out.
    tree.file("autre/film.mkv");
    o = launch(scratch,
               {"--sans-taille-min", "--max-lignes", "6", tree.str() + "/autre", tree.str()});
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_EQ(lineCount(o.out), 6);
}

// Ctrl-C in the middle of a walk. The walk cannot end on its own: its progress line goes to a
// terminal that the test stops reading after the first one, so that the program waits in a
// write long before the 30,000 entries are walked.
TEST(ListerInterrupt, CtrlCPrintsThePartialListSaysWhatIsMissingAndEndsBySigint) {
    vantor::test::ScratchDir tree;
    vantor::test::makeWideDirectory(tree.path() / "large", 30'000);
    vantor::test::touch(tree.path() / "suite.mkv");
    TempDir scratch;
    Terminal terminal;
    if (!terminal.ok())
        GTEST_SKIP() << "no pseudo-terminal to be had here";
    const std::string large = tree.str() + "/large", other = tree.str();

    const fs::path outPath = scratch.path() / "stdout";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        terminal.attach(2);
        setenv("LC_ALL", "C.UTF-8", 1);
        const std::string program = lister();
        execl(program.c_str(), program.c_str(), "--sans-taille-min", large.c_str(), other.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first count of the progress line: the handler is in place and 20 entries examined.
    terminal.read("vantor-liste : 20");
    terminal.letGo();
    kill(pid, SIGINT);
    const std::string err = terminal.read();
    int raw = 0;
    waitpid(pid, &raw, 0);

    ASSERT_TRUE(WIFSIGNALED(raw)) << err;
    EXPECT_EQ(WTERMSIG(raw), SIGINT);
    const std::string out = readFile(outPath);
    const int n = lineCount(out);
    EXPECT_GT(n, 0) << err;
    EXPECT_LT(n, 30'000);
    // Sorted and numbered as a complete list would be.
    EXPECT_EQ(out.compare(0, 2, "1\t"), 0);
    EXPECT_NE(out.find("\r\n" + std::to_string(n) + "\t"), std::string::npos);
    EXPECT_NE(err.find("vantor-liste : interrompu, la liste est incomplète ; non parcouru : " +
                       large + " (en partie), " + other),
              std::string::npos)
        << err;
}

// Control characters reach a terminal as visible escapes, and a pipe or a file as they are:
// in a name of the list (the list itself has none of C0 left, but C1's CSI is a character of
// valid UTF-8), and in a directory that standard error names.
TEST(ListerTerminal, ControlCharactersAreShownOnlyOnATerminal) {
    TempDir tree, scratch;
    const std::string csi =
        "c\xc2\x9b"
        "2J";
    tree.file("films/" + csi + ".mkv");
    const std::string dir = tree.str() + "/films";
    const std::string odd = tree.str() + "/d\x1b[2J";
    fs::create_directory(odd);
    const std::string refused = "le répertoire " + odd + "  a déjà été traité";
    const std::string refusedShown =
        "le répertoire " + tree.str() + "/d\\x1b[2J  a déjà été traité";
    Terminal terminal, second;
    if (!terminal.ok() || !second.ok())
        GTEST_SKIP() << "no pseudo-terminal to be had here";

    const Outcome plain = launch(scratch, {"--sans-taille-min", dir, odd, odd});
    EXPECT_NE(plain.out.find(cells(csi, ".mkv")), std::string::npos) << plain.out;
    EXPECT_NE(plain.err.find(refused), std::string::npos) << plain.err;

    const Outcome onTerminal =
        launch(scratch, {"--sans-taille-min", dir}, [&] { terminal.attach(1); });
    terminal.letGo();
    const std::string shown = terminal.read();
    EXPECT_EQ(onTerminal.status, 0);
    EXPECT_NE(shown.find(cells("c\\xc2\\x9b2J", ".mkv")), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xc2\x9b"), std::string::npos);

    const Outcome errOnTerminal = launch(scratch, {odd, odd}, [&] { second.attach(2); });
    second.letGo();
    const std::string told = second.read();
    EXPECT_EQ(errOnTerminal.status, 0);
    EXPECT_NE(told.find(refusedShown), std::string::npos) << told;
    EXPECT_EQ(told.find("\x1b[2J"), std::string::npos);
}

// Each place the program cannot read is named once, with the system's reason; the walk goes on
// and the status is 1. Permissions bite only for an unprivileged user.
class ListerAsUser : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() == 0)
            GTEST_SKIP() << "root reads every directory: run through tests/support/as_user.sh";
    }
    // Modes put back whatever happens, so that the tree can be removed.
    ~ListerAsUser() override {
        for (const auto& p : closed_) {
            std::error_code ec;
            fs::permissions(p, fs::perms::owner_all, ec);
        }
    }
    void setMode(const fs::path& p, fs::perms mode) {
        closed_.push_back(p);
        fs::permissions(p, mode);
    }
    std::vector<fs::path> closed_;
};

TEST_F(ListerAsUser, EachPlaceNotReadIsNamedOnceAndCounted) {
    TempDir tree, scratch;
    tree.file("a.mkv");
    tree.file("ferme/x.mkv");
    tree.file("liste/f.mkv");
    tree.file("liste/sous/g.mkv");
    const std::string root = tree.str();
    setMode(tree.path() / "ferme", fs::perms::none);
    // Listed but not searched: its subfolder's line stays, its file is left out.
    setMode(tree.path() / "liste", fs::perms::owner_read);
    if (::access((tree.path() / "ferme").c_str(), R_OK) == 0)
        GTEST_SKIP() << "this file system does not enforce permissions";

    // The second run meets liste again, as its own directory: still named once.
    Outcome o = launch(scratch, {"--sans-taille-min", "--type", "tous", root, root + "/liste"});
    EXPECT_EQ(o.status, 1) << o.err;
    const std::string denied = reason(EACCES);
    for (const std::string& place : {root + "/ferme", root + "/liste"}) {
        const std::string line = "vantor-liste : " + place + " : " + denied + "\n";
        const auto at = o.err.find(line);
        EXPECT_NE(at, std::string::npos) << o.err;
        EXPECT_EQ(o.err.find(line, at + 1), std::string::npos) << o.err;
    }
    EXPECT_NE(o.err.find("   Attention : 2 dossiers n'ont pas pu être lus, dont "),
              std::string::npos)
        << o.err;
    for (const std::string& listed :
         {cells("a", ".mkv"), cells("ferme", ""), cells("liste", ""), cells("sous", "")})
        EXPECT_NE(o.out.find(listed), std::string::npos) << listed;
    EXPECT_EQ(o.out.find(cells("f", ".mkv")), std::string::npos);
    // The second run lists sous again, from its own directory.
    EXPECT_EQ(lineCount(o.out), 5);

    // An argument that cannot be read is a place not read, not a usage error: the others are
    // walked and the list printed.
    o = launch(scratch, {"--sans-taille-min", root + "/ferme", root + "/liste/sous", root});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("vantor-liste : " + root + "/ferme : " + denied), std::string::npos);
    EXPECT_NE(o.err.find("vantor-liste : " + root + "/liste/sous : " + denied), std::string::npos)
        << o.err;
    EXPECT_NE(o.out.find(cells("a", ".mkv")), std::string::npos);

    // A place not read comes before a cut list.
    o = launch(scratch, {"--sans-taille-min", "--type", "tous", "--max-lignes", "1", root});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("la liste est limitée à 1 ligne,"), std::string::npos) << o.err;
}

#ifdef VANTOR_LISTE_PLAIN

// Without sanitizers: ASan cannot start under an address-space limit, and UBSan's checks take
// descriptors of their own.
const std::string kPlain = VANTOR_LISTE_PLAIN;

// Running out of memory: a clear message, status 1, and no piece of a list.
TEST(ListerLimits, MemoryExhaustionIsToldWithoutAPartialList) {
    vantor::test::ScratchDir tree;
    vantor::test::makeWideDirectory(tree.path() / "large", 100'000);
    TempDir scratch;
    const auto limited = [](rlim_t bytes) {
        return [bytes] {
            const rlimit rl{bytes, bytes};
            setrlimit(RLIMIT_AS, &rl);
        };
    };
    // The least address space the program starts in, found by halving; the walk then gets 8 MiB
    // on top, where its 100,000 lines need twice that.
    rlim_t low = 1 << 20, high = rlim_t{1} << 34;
    while (high - low > (1 << 20)) {
        const rlim_t mid = low + (high - low) / 2;
        (launch(scratch, {"--version"}, limited(mid), kPlain).status == 0 ? high : low) = mid;
    }
    const Outcome o = launch(scratch, {"--sans-taille-min", "--max-lignes", "1000000", tree.str()},
                             limited(high + (8 << 20)), kPlain);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(o.signal, 0);
    EXPECT_EQ(o.err,
              "vantor-liste : mémoire insuffisante, la liste n'a pas été écrite ; --max-lignes "
              "limite sa longueur.\n");
    EXPECT_TRUE(o.out.empty());
}

// A single descriptor beside the three standard ones still gives the whole list, byte for byte.
TEST(ListerLimits, OneFreeDescriptorGivesTheWholeList) {
    TempDir tree, scratch;
    std::string deep;
    for (int level = 0; level < 30; ++level) {
        deep += "/n" + std::to_string(level);
        tree.file(deep.substr(1) + "/f.mkv");
        tree.file(deep.substr(1) + "/côté" + std::to_string(level % 3) + "/g.mkv");
    }
    const std::vector<std::string> args{"--sans-taille-min", "--type", "tous", tree.str()};
    const Outcome whole = launch(scratch, args, {}, kPlain);
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_EQ(lineCount(whole.out), 30 * 4);

    const Outcome limited = launch(
        scratch, args,
        [] {
            for (int fd = 3; fd < 1024; ++fd)
                ::close(fd);
            const rlimit rl{4, 4};
            setrlimit(RLIMIT_NOFILE, &rl);
        },
        kPlain);
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(limited.out, whole.out);
    EXPECT_EQ(limited.err, whole.err);
}

// A walk that stops at the cap while its readers still hold descriptors, then the sort, which
// loads ICU and needs one: the load waits for the readers to give theirs back. Ten runs at each
// limit, since how many the readers hold when the sort starts is a matter of timing.
TEST(ListerLimits, ALowDescriptorLimitStillSortsAWalkStoppedAtTheCap) {
    vantor::test::ScratchDir tree;
    for (int i = 0; i < 3000; ++i) {
        const fs::path dir = tree.path() / ("d" + std::to_string(i));
        fs::create_directory(dir);
        std::ofstream(dir / "f.mkv").flush();
    }
    TempDir scratch;
    const std::vector<std::string> args{"--sans-taille-min", tree.str()};
    const Outcome whole = launch(scratch, args, {}, kPlain);
    ASSERT_EQ(whole.status, 3) << whole.err;  // the list is cut at the cap
    ASSERT_EQ(lineCount(whole.out), 1050);
    for (const rlim_t limit : {4, 8, 16}) {
        for (int run = 0; run < 10; ++run) {
            SCOPED_TRACE("limit " + std::to_string(limit) + ", run " + std::to_string(run));
            const Outcome o = launch(
                scratch, args,
                [limit] {
                    for (int fd = 3; fd < 1024; ++fd)
                        ::close(fd);
                    const rlimit rl{limit, limit};
                    setrlimit(RLIMIT_NOFILE, &rl);
                },
                kPlain);
            ASSERT_EQ(o.status, 3) << o.err;
            ASSERT_EQ(o.out, whole.out);
            ASSERT_EQ(o.err, whole.err);
        }
    }
}

#endif

// The ICU libraries' files, each once, wherever the system keeps them.
std::vector<std::string> icuLibraries() {
    std::vector<std::string> found;
    for (const char* dir : {"/lib", "/usr/lib", "/lib64", "/usr/lib64", "/usr/local/lib"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it.depth() > 1) {
                it.disable_recursion_pending();
                continue;
            }
            const std::string name = it->path().filename().string();
            if (name.rfind("libicuuc.so.", 0) != 0 && name.rfind("libicui18n.so.", 0) != 0)
                continue;
            std::error_code ignored;
            const std::string real = fs::canonical(it->path(), ignored).string();
            if (!ignored && std::find(found.begin(), found.end(), real) == found.end())
                found.push_back(real);
        }
    }
    return found;
}

// In the child, before the lister starts: a mount namespace of its own in which each of
// `libraries` reads as empty. Ends the child with 77 where no namespace is to be had.
void hideLibraries(const std::vector<std::string>& libraries) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(77);
    for (const auto& lib : libraries)
        if (mount("/dev/null", lib.c_str(), nullptr, MS_BIND, nullptr) != 0)
            _exit(77);
}

// Without ICU the list is sorted by the ASCII rules, told on standard error with the package to
// install; a folder whose name is not ASCII among several arguments is no obstacle. ICU is hidden
// by mounting an empty file over it, in a mount namespace of the program's own.
TEST(ListerWithoutIcu, SortsByTheAsciiRulesAndSaysSo) {
    if (geteuid() != 0)
        GTEST_SKIP() << "hiding ICU needs a mount namespace, which needs root";
    const std::vector<std::string> icu = icuLibraries();
    if (icu.empty())
        GTEST_SKIP() << "no ICU library found to hide";
    TempDir tree, scratch;
    for (const char* f : {"côté/b.mkv", "côté/A.mkv", "côté/_x.mkv", "autre/1.mkv", "autre/z.mkv"})
        tree.file(f);
    const std::vector<std::string> args{"--sans-taille-min", tree.str() + "/côté",
                                        tree.str() + "/autre", tree.str() + "/CÔTÉ"};
    fs::create_directory_symlink("côté", tree.path() / "CÔTÉ");
    const Outcome with = launch(scratch, args);
    ASSERT_EQ(with.status, 0) << with.err;
    const Outcome without = launch(scratch, args, [&icu] { hideLibraries(icu); });
    if (without.status == 77)
        GTEST_SKIP() << "no mount namespace to be had here";
    EXPECT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.out, with.out);
    ASSERT_EQ(without.err.compare(0, with.err.size(), with.err), 0) << without.err;
    const std::string told = without.err.substr(with.err.size());
    EXPECT_EQ(told.rfind("vantor-liste : ICU est introuvable (", 0), 0u) << told;
    EXPECT_NE(told.find("la liste est triée dans l'ordre ASCII"), std::string::npos) << told;
    EXPECT_NE(told.find("installez le paquet libicu"), std::string::npos) << told;
}

// A list of accented French names needs no ICU at all: with the libraries hidden it comes out in
// the same order, and nothing is told.
TEST(ListerWithoutIcu, AccentedFrenchNamesNeedNoLibrary) {
    if (geteuid() != 0)
        GTEST_SKIP() << "hiding ICU needs a mount namespace, which needs root";
    const std::vector<std::string> icu = icuLibraries();
    if (icu.empty())
        GTEST_SKIP() << "no ICU library found to hide";
    TempDir tree, scratch;
    for (const char* f : {"côte.mkv", "Côté.mkv", "cote.mkv", "coté.mkv", "Œuvre.mkv", "oeuvre.mkv",
                          "Ève.mkv", "eve.mkv", "ça.mkv", "cz.mkv", "déjà-vu.mkv", "deja vu.mkv"})
        tree.file(f);
    const std::vector<std::string> args{"--sans-taille-min", tree.str()};
    const Outcome with = launch(scratch, args);
    ASSERT_EQ(with.status, 0) << with.err;
    ASSERT_EQ(lineCount(with.out), 12);
    const Outcome without = launch(scratch, args, [&icu] { hideLibraries(icu); });
    if (without.status == 77)
        GTEST_SKIP() << "no mount namespace to be had here";
    EXPECT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.out, with.out);
    EXPECT_EQ(without.err, with.err);
}

}  // namespace

#endif
