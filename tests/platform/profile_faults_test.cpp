// Writes that a real machine makes hard: a file-size limit, folders and files the writer does
// not own, links, and a save killed half-way.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/profile.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vantor::platform {
namespace {

namespace fs = std::filesystem;
using test::inChild;
using test::readFile;
using test::TempDir;

// 32 bytes in UTF-8, é taking two. The size limits and the padding in the tests below are worked
// out from this length.
const std::string kFormer = "; réglages\n[S]\nk=1\nautre=garde\n";

// Tells whether a file was rewritten or replaced: a write in place keeps the number, a new file
// renamed over the old one brings another. A failed `stat` gives 0.
ino_t inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Counts hidden names too, so a temporary file left beside the profile shows up as one entry more.
std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// 0 when the write succeeded, 1 when it reported failure, 2 when the child could not be set up.
int writeInChild(const fs::path& file, const std::string& value, bool asUser, rlim_t sizeLimit) {
    // Dropping root and lowering the size limit act on a whole process, so they are done in a
    // child and the test program keeps its own rights and limits.
    return inChild([&] {
        if (asUser && !test::dropRoot())
            return 2;
        // A limit of 0 means that none is set.
        if (sizeLimit && !test::limitFileSize(sizeLimit))
            return 2;
        return writeProfileString("S", "k", value, file.string()) ? 0 : 1;
    });
}

// Gives the file and its folder to nobody when the test runs as root, so that a child that
// becomes nobody is refused what a user is refused.
void handOver(const fs::path& p) {
    // Changes the owner of this one path; a test that needs the folder handed over as well calls
    // it again for the folder. Without root nothing is done. A failed assertion here leaves only
    // this function, and the caller goes on.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(p.c_str(), test::kNobody, test::kNogroup), 0);
    }
}

TEST(ProfileFaults, FileSizeLimitFailsTheWriteAndKeepsTheFormerFile) {
    // Larger than the 2048-byte limit by itself, whereas the former text and a short value fit
    // well below it.
    const std::string big(4000, 'x');
    // A hard link makes the write go in place; a single link goes through a new file.
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "through a new file");
        TempDir dir;
        fs::path file = dir.write("p.ini", kFormer);
        if (linked)
            fs::create_hard_link(file, dir.path() / "lien.ini");
        EXPECT_EQ(writeInChild(file, big, false, 2048), 1);
        EXPECT_EQ(readFile(file), kFormer);
        // The failed write must take its temporary file away: only the profile is left, plus the
        // second link in the linked case.
        EXPECT_EQ(entries(dir.path()), linked ? 2u : 1u);
        // Below the limit the same child writes.
        EXPECT_EQ(writeInChild(file, "2", false, 2048), 0);
        EXPECT_EQ(readProfileString("S", "k", "", file.string()), "2");
    }
}

TEST(ProfileFaults, HardLinkStaysOneFile) {
    TempDir dir;
    fs::path file = dir.write("p.ini", kFormer);
    fs::path other = dir.path() / "copie.ini";
    fs::create_hard_link(file, other);
    // The first write makes the file longer, the second empties a value and makes it shorter, so
    // both growing and cutting in place are covered.
    ASSERT_TRUE(writeProfileString("S", "k", "plus long qu'avant", file.string()));
    ASSERT_TRUE(writeProfileString("S", "autre", "", file.string()));
    // Renaming a new file over one name would split the pair, and the other name would keep the
    // old text.
    EXPECT_EQ(inode(file), inode(other));
    EXPECT_EQ(readFile(other), "; réglages\n[S]\nk=plus long qu'avant\nautre=\n");
    EXPECT_EQ(entries(dir.path()), 2u);
}

TEST(ProfileFaults, WritableFileInAFolderThatRefusesNewFiles) {
    struct Case {
        const char* what;
        fs::perms folder;
        bool fileOfAnother;  // the file belongs to root, and the writer is nobody
    };
    // Each folder blocks the way through a new file at a different point. The read-only one
    // refuses to create it; the sticky one lets nobody create it but not rename it over a file
    // owned by root. The writer must then fall back to writing in place.
    const Case cases[] = {
        {"read-only folder",
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
         false},
        {"sticky folder, file of another", fs::perms::all | fs::perms::sticky_bit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Skipping ends the whole test and not just this round, so the case that needs root stands
        // last.
        if (c.fileOfAnother && ::geteuid() != 0)
            GTEST_SKIP() << "needs root, to make a file of another owner";
        TempDir dir;
        fs::path folder = dir.dir("dossier");
        fs::path file = dir.write("dossier/p.ini", kFormer);
        // Opens the file itself to everyone, so that only the folder stands in the writer's way.
        fs::permissions(file, fs::perms::all);
        if (!c.fileOfAnother)
            handOver(file);
        const ino_t before = inode(file);
        // Done after the file is written, because a non-root run could no longer create it in a
        // read-only folder.
        fs::permissions(folder, c.folder);

        EXPECT_EQ(writeInChild(file, "2", true, 0), 0);
        EXPECT_EQ(readFile(file), "; réglages\n[S]\nk=2\nautre=garde\n");
        // The same inode shows that the text was written into the existing file.
        EXPECT_EQ(inode(file), before);
        EXPECT_EQ(entries(folder), 1u);
        // Gives write permission back, without which a non-root run could not delete what the
        // folder holds.
        fs::permissions(folder, fs::perms::all);
    }
}

TEST(ProfileFaults, FailedWriteInPlaceLeavesTheFormerBytes) {
    TempDir dir;
    fs::path folder = dir.dir("dossier");
    fs::path file = dir.write("dossier/p.ini", kFormer);
    handOver(file);
    // No one may write in the folder, so the child has to write in place.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // Shorter, longer and far longer than the room the limit leaves.
    for (const std::string& value : {std::string(), std::string(60, 'y'), std::string(5000, 'z')}) {
        SCOPED_TRACE(value.size());
        // The limit is 32 + 20 = 52 bytes. Replacing the one-byte value gives 31 bytes plus the
        // new value: 31 for the empty one, which fits, then 91 and 5031, which do not.
        const int r = writeInChild(file, value, true, kFormer.size() + 20);
        EXPECT_EQ(r, value.size() > 20 ? 1 : 0);
        if (r == 1)
            EXPECT_EQ(readFile(file), kFormer);
        else
            EXPECT_EQ(readProfileString("S", "k", "def", file.string()), value);
        // Puts the first value back without a limit, so that every round starts from the same 32
        // bytes. It also shows that a failed write does not hinder the next one.
        ASSERT_EQ(writeInChild(file, "1", true, 0), 0);
        EXPECT_EQ(readFile(file), kFormer);
    }
    fs::permissions(folder, fs::perms::all);
}

// Kills the process when the write reaches `step`.
std::function<void(ProfileWriteStep)> killedAt(ProfileWriteStep step) {
    // SIGKILL cannot be caught, so no destructor or cleanup runs, as in a real kill. The step is
    // captured by value because the returned function outlives this call.
    return [step](ProfileWriteStep s) {
        if (s == step)
            ::raise(SIGKILL);
    };
}

TEST(ProfileFaults, KilledSaveLeavesATempThatTheNextWriteRemoves) {
    for (ProfileWriteStep step : {ProfileWriteStep::TempCreated, ProfileWriteStep::TempWritten}) {
        TempDir dir;
        fs::path file = dir.write("p.ini", kFormer);
        pid_t killed = 0;
        const int r = inChild([&] {
            // The hook runs inside the write. If the step were never reached, the child would
            // return 0 and the check for 128 + SIGKILL would fail.
            writeProfileString("S", "k", "2", file.string(), {.atStep = killedAt(step)});
            return 0;
        });
        EXPECT_EQ(r, 128 + SIGKILL);
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            const std::string prefix = ".p.ini.";
            // The four extra characters stand for `.tmp`, so at least one more must lie between
            // prefix and ending. `stol` stops at the next dot: `.p.ini.4711.tmp` gives 4711.
            if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0)
                killed = static_cast<pid_t>(std::stol(name.substr(prefix.size())));
        }
        ASSERT_GT(killed, 0) << "no temporary file left by the killed save";
        // At both steps the new text is still only in the temporary file, so the profile has not
        // been touched.
        EXPECT_EQ(readFile(file), kFormer);

        ASSERT_TRUE(writeProfileString("S", "k", "3", file.string()));
        // The process named in the temporary file has ended, so this write may remove it; only the
        // profile remains.
        EXPECT_EQ(entries(dir.path()), 1u);
        EXPECT_EQ(readProfileString("S", "k", "", file.string()), "3");
    }
}

// A save in place (here a hard-linked file) killed at each of its steps leaves the former text or
// the new one, a shorter one padded with blanks that read as nothing; the next write makes the
// file exact again. Shorter, longer, a new key.
TEST(ProfileFaults, KilledSaveInPlaceLeavesTheFormerOrTheNewText) {
    struct Case {
        const char* key;
        const char* value;
        const char* written;  // the file once written
    };
    const Case cases[] = {
        {"autre", "", "; réglages\n[S]\nk=1\nautre=\n"},
        {"k", "une valeur plus longue", "; réglages\n[S]\nk=une valeur plus longue\nautre=garde\n"},
        {"neuve", "oui", "; réglages\n[S]\nk=1\nautre=garde\nneuve=oui\n"},
    };
    for (ProfileWriteStep step :
         {ProfileWriteStep::InPlaceReserved, ProfileWriteStep::InPlaceWritten}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (step == ProfileWriteStep::InPlaceReserved
                                                   ? " at the reservation"
                                                   : " once written"));
            TempDir dir;
            fs::path file = dir.write("p.ini", kFormer);
            // The second link forces the write in place; with a single link these steps would not
            // be reached.
            fs::create_hard_link(file, dir.path() / "lien.ini");
            const int r = inChild([&] {
                writeProfileString("S", c.key, c.value, file.string(), {.atStep = killedAt(step)});
                return 0;
            });
            EXPECT_EQ(r, 128 + SIGKILL);
            const std::string left = readFile(file);
            if (step == ProfileWriteStep::InPlaceReserved) {
                // Reserving room must not show in the file: neither its bytes nor its length may
                // change before the new text is written.
                EXPECT_EQ(left, kFormer);
            } else {
                const std::string written = c.written;
                // Emptying `autre` leaves 27 of the 32 bytes, so five blanks cover the old tail.
                // The two longer texts need none.
                const std::size_t padding =
                    kFormer.size() > written.size() ? kFormer.size() - written.size() : 0;
                EXPECT_EQ(left, written + std::string(padding, ' '));
                EXPECT_EQ(readProfileString("S", c.key, "?", file.string()), c.value);
                // `k` serves as the neighbour that must survive: it reads 1 unless it is the key
                // being written.
                EXPECT_EQ(readProfileString("S", "k", "?", file.string()),
                          std::string(c.key) == "k" ? c.value : "1");
            }
            EXPECT_EQ(entries(dir.path()), 2u);  // in place: no file beside it
            // Writes the value that already reads back, yet the padding must go. A writer that
            // skipped unchanged values would leave the blanks.
            ASSERT_TRUE(writeProfileString("S", c.key, c.value, file.string()));
            EXPECT_EQ(readFile(file), c.written);
            EXPECT_EQ(readFile(dir.path() / "lien.ini"), c.written);
        }
    }
}

TEST(ProfileFaults, TempOfAProcessStillRunningIsLeftAlone) {
    TempDir dir;
    fs::path file = dir.write("p.ini", kFormer);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The child stays alive until the parent closes the writing end of the pipe. It must close its
    // own copy of that end first, or it would never see the end of the stream.
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(pipeFds[1]);
        // End of stream makes `read` return 0, which leaves the loop; only an error, such as an
        // interrupted call, tries again.
        char c;
        while (::read(pipeFds[0], &c, 1) < 0) {
        }
        ::_exit(0);
    }
    ::close(pipeFds[0]);
    // Bears the number of a living process, so it stands for a save still under way.
    const fs::path theirs = dir.write(".p.ini." + std::to_string(other) + ".tmp", "en cours");

    ASSERT_TRUE(writeProfileString("S", "k", "2", file.string()));
    EXPECT_EQ(readFile(theirs), "en cours");

    ::close(pipeFds[1]);
    // The child must be waited for, not just ended: until then its process number remains taken
    // and it could still pass for running.
    ASSERT_EQ(::waitpid(other, nullptr, 0), other);
    ASSERT_TRUE(writeProfileString("S", "k", "3", file.string()));
    EXPECT_FALSE(fs::exists(theirs));
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(ProfileFaults, SymbolicLinkInAReadOnlyFolderWritesItsTarget) {
    TempDir dir;
    fs::path real = dir.write("vrai/p.ini", kFormer);
    fs::path folder = dir.dir("liens");
    fs::path link = folder / "p.ini";
    fs::create_symlink(real, link);
    handOver(real);
    // The target's folder is handed over too, so the writer may create a new file beside the
    // target even though the link's folder refuses one.
    handOver(real.parent_path());
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    EXPECT_EQ(writeInChild(link, "2", true, 0), 0);
    // The write must go to the file the link points to and not put a plain file in the link's
    // place.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readProfileString("S", "k", "", real.string()), "2");
    EXPECT_EQ(entries(real.parent_path()), 1u);
    fs::permissions(folder, fs::perms::all);
}

}  // namespace
}  // namespace vantor::platform
#endif
