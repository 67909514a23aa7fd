// Reading never fails over a damaged settings file, and a failed write keeps the former file.
// The file as the POSIX profile functions take it; on Windows the system's own read it.
#ifndef _WIN32

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/errors.h"
#include "fake_settings_window.h"
#include "settings/settings.h"
#include "settings/settings_paths.h"
#include "support/temp_dir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::FakeSettingsWindow;
using test::readFile;
using test::TempDir;

using namespace std::string_literals;

SettingsPaths pathsIn(const fs::path& dir) {
    return settingsPathsFor((dir / "vantor").string());
}

// The window state after reading, as one comparable text: rep_crt, Edit2, Edit3, the three check
// boxes and the two item indexes. "@" stands for the program's folder.
std::string stateAfterReading(const std::string& content) {
    TempDir dir;
    const SettingsPaths paths = pathsIn(dir.path());
    dir.write("vantor.ini", content);
    FakeSettingsWindow w;
    std::string rep_crt;
    readInto(w, rep_crt, paths);
    EXPECT_EQ(w.label1, rep_crt);
    if (rep_crt == paths.repExe)
        rep_crt = "@";
    return rep_crt + "|" + w.edit2 + "|" + w.edit3 + "|" + (w.fichierAutorise ? "1" : "0") +
           (w.extensionExclue ? "1" : "0") + (w.tailleLimite ? "1" : "0") + "|" +
           std::to_string(w.queFicOuNon) + std::to_string(w.sousRep);
}

const std::string kDesign =
    "@|" + std::string(kDefaultEdit2Text) + "|" + kDefaultEdit3Text + "|111|01";

TEST(DamagedSettings, ReadingGivesTheDefaultsWhereAValueIsUnreadable) {
    std::mt19937 rng(7);
    std::string noise;
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    // No line of the noise may look like the section header.
    for (char& c : noise)
        if (c == '[')
            c = '?';
    const std::string longList(5000, 'e');
    struct {
        const char* what;
        std::string content;
        std::string expected;
    } cases[] = {
        {"binary garbage", noise, kDesign},
        {"garbage around the section", noise + "\n[GENERAL]\nedit3.text=a.avi\n" + noise,
         "@|" + std::string(kDefaultEdit2Text) + "|a.avi|111|01"},
        {"NUL bytes end the values",
         "[GENERAL]\n_rep_crt=/d\0/e\nCheckBox_taille_limite_inf.checked=0\0 junk\n"
         "RadioGroup_que_fic_ou_non.ItemIndex=\0002\n"s,
         "/d|" + std::string(kDefaultEdit2Text) + "|" + kDefaultEdit3Text + "|110|01"},
        {"repeated key and section: the first counts",
         "[GENERAL]\nRadioGroup_que_fic_ou_non.ItemIndex=2\nRadioGroup_que_fic_ou_non.ItemIndex=1\n"
         "[GENERAL]\nCheckBox_taille_limite_inf.checked=0\n",
         "@|" + std::string(kDefaultEdit2Text) + "|" + kDefaultEdit3Text + "|111|21"},
        {"lines without an equals sign",
         "[GENERAL]\nCheckBox_taille_limite_inf.checked\nedit3.text\n_rep_crt /x\n", kDesign},
        {"CR LF, LF and lone CR",
         "[GENERAL]\r\n_rep_crt=/a\nedit3.text=b\rCheckBox_taille_limite_inf.checked=0\r",
         "/a|" + std::string(kDefaultEdit2Text) + "|b|110|01"},
        {"byte-order mark", "\xEF\xBB\xBF[GENERAL]\nRadioGroup_sous_rep_recursif.ItemIndex=0\n",
         "@|" + std::string(kDefaultEdit2Text) + "|" + kDefaultEdit3Text + "|111|00"},
        {"a value of 5000 characters", "[GENERAL]\nedit2.text=" + longList + "\n",
         "@|" + std::string(2047, 'e') + "|" + kDefaultEdit3Text + "|111|01"},
        {"unreadable numbers",
         "[GENERAL]\nCheckBox2_fichier_autorise.checked=\xFF\xFE\n"
         "RadioGroup_sous_rep_recursif.ItemIndex=" +
             std::string(5000, '9') + "\n",
         kDesign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stateAfterReading(c.content), c.expected);
    }
}

TEST(DamagedSettings, ASettingsPathThatIsADirectoryReadsTheDefaults) {
    TempDir dir;
    dir.dir("vantor.ini");
    FakeSettingsWindow w;
    std::string rep_crt;
    const SettingsPaths paths = pathsIn(dir.path());
    readInto(w, rep_crt, paths);
    EXPECT_EQ(rep_crt, paths.repExe);
    EXPECT_TRUE(w.clicks.empty());
}

// A write over a damaged file adds the keys it misses, reads back and keeps every other byte.
TEST(DamagedSettings, WritingOverDamageKeepsTheRestAndReadsBack) {
    const std::string big(10'000'000, '\0');
    struct {
        const char* what;
        std::string before;
    } cases[] = {
        {"NUL bytes and garbage", "\0\xFF\xFE junk\r[GENERAL]\rgarbage\0\r\x80\x81\r"s},
        {"ten megabytes of NUL bytes first", big + "\n[GENERAL]\n_rep_crt=/old\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const SettingsPaths paths = pathsIn(dir.path());
        dir.write("vantor.ini", c.before);
        FakeSettingsWindow w;
        w.edit3 = "=1+1.mkv";
        w.tailleLimite = false;
        w.queFicOuNon = 2;
        writeFrom(w, "/d", paths);
#ifndef _WIN32
        // The system's writer (Windows) rewrites a damaged file its own way.
        const std::string after = readFile(paths.iniFile);
        EXPECT_TRUE(after.compare(0, 10, c.before, 0, 10) == 0);
        EXPECT_GT(after.size(), c.before.size());
#endif

        FakeSettingsWindow r;
        std::string rep_crt;
        readInto(r, rep_crt, paths);
        EXPECT_EQ(rep_crt, "/d");
        EXPECT_EQ(r.edit3, "=1+1.mkv");
        EXPECT_FALSE(r.tailleLimite);
        EXPECT_EQ(r.queFicOuNon, 2);
    }
}

#ifndef _WIN32
// A small tmpfs of this test's own, in a mount namespace of its own so that nothing outlives
// the process.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const fs::path& where) : where_(where) {
        if (geteuid() != 0) {
            reason_ = "mounting a file system needs root";
            return;
        }
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            reason_ = std::string("no mount namespace: ") + std::strerror(errno);
            return;
        }
        fs::create_directory(where_);
        if (mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            reason_ = std::string("tmpfs not mountable: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem() {
        if (mounted_)
            umount2(where_.c_str(), MNT_DETACH);
    }
    const std::string& whyNot() const { return reason_; }
    bool mounted() const { return mounted_; }

    // Fills what room is left with one file.
    void fill() const {
        std::ofstream out(where_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size()))
            out.flush();
    }

  private:
    fs::path where_;
    std::string reason_;
    bool mounted_ = false;
};

TEST(DamagedSettings, FullFileSystemRaisesTheErrorAndKeepsTheFormerFile) {
    TempDir dir;
    SmallFileSystem small(dir.path() / "small");
    if (!small.mounted())
        GTEST_SKIP() << small.whyNot();

    const SettingsPaths paths = pathsIn(dir.path() / "small");
    FakeSettingsWindow w;
    writeFrom(w, "/avant", paths);
    const std::string former = readFile(paths.iniFile);
    small.fill();

    w.edit2 = std::string(3000, 'x');
    try {
        writeFrom(w, "/apres", paths);
        ADD_FAILURE() << "no error";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " + paths.iniFile);
    }
    EXPECT_EQ(readFile(paths.iniFile), former);
    // No half-written temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "small"))
        ++files;
    EXPECT_EQ(files, 2);
}
#endif

// A file far larger than settings can be is refused before any key is read: the defaults, a
// message naming it, and a write that fails rather than rewrite it. Sparse, so that 2 GiB cost
// no disk; the keys at its start would otherwise be read.
TEST(DamagedSettings, FarTooLargeFileIsRefused) {
    for (std::uint64_t size : {kSettingsFileMax + 1, std::uint64_t{2} << 30}) {
        SCOPED_TRACE(size);
        TempDir dir;
        SettingsPaths paths = pathsIn(dir.path());
        const fs::path file =
            dir.write("vantor.ini", "[GENERAL]\n_rep_crt=/ailleurs\nedit3.text=lu\n");
        fs::resize_file(file, size);
        const std::string message = refuseOversizedSettings(paths);
        EXPECT_EQ(message, "Le fichier de réglages " + paths.iniFile + " n'est pas lu : avec ses " +
                               std::to_string(size) +
                               " octets, il est bien trop grand pour en être un. La fenêtre part "
                               "des réglages par défaut, et ce fichier ne sera pas réécrit.");
        EXPECT_TRUE(paths.refused);
        FakeSettingsWindow w;
        std::string rep_crt;
        readInto(w, rep_crt, paths);
        EXPECT_EQ(rep_crt, paths.repExe);
        EXPECT_EQ(w.edit3, kDefaultEdit3Text);
        try {
            writeFrom(w, rep_crt, paths);
            ADD_FAILURE() << "no error";
        } catch (const SettingsWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " + paths.iniFile);
        }
        EXPECT_EQ(fs::file_size(file), size);
        std::ifstream in(file, std::ios::binary);
        std::string start(10, '\0');
        in.read(start.data(), 10);
        EXPECT_EQ(start, "[GENERAL]\n");
    }
    // Up to the bound, and a missing file, are read as ever.
    TempDir dir;
    SettingsPaths paths = pathsIn(dir.path());
    EXPECT_EQ(refuseOversizedSettings(paths), "");
    const fs::path file = dir.write("vantor.ini", "[GENERAL]\nedit3.text=lu\n");
    fs::resize_file(file, kSettingsFileMax);
    EXPECT_EQ(refuseOversizedSettings(paths), "");
    EXPECT_FALSE(paths.refused);
    FakeSettingsWindow w;
    std::string rep_crt;
    readInto(w, rep_crt, paths);
    EXPECT_EQ(w.edit3, "lu");
}

}  // namespace
}  // namespace vantor

#endif
