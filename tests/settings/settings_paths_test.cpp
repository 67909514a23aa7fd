/*
 * Checks how the settings file's path and the program's folder are derived from the path of the
 * program. Fixed strings in both path styles come first, so the Windows rules are tested on Linux
 * too, then the paths of the running executable. The rest cover the installed variant, which also
 * takes a user's folder: a writable file beside the program is preferred to it, it is created by a
 * write and not by a read, and an empty one makes the write fail. The tests that need real files
 * use a TempDir and are built outside Windows only.
 */
#include "settings/settings_paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/errors.h"
#include "fake_settings_window.h"
#include "platform/program_path.h"
#include "support/temp_dir.h"

namespace vantor {
namespace {

struct PathCase {
    PathStyle style;
    const char* program;
    const char* ini;
    const char* repExe;
};

// The last dot of the last component starts the extension: a.b.c gives a.b.ini, while the dot in
// the folder v.2 is left alone. A root keeps its separator, and a bare name gives an empty folder.
// What separates depends on the style: under Posix c:x\vantor is one whole name, and under Windows
// the slash in a/b.exe is an ordinary character, so the folder is D:\.
const PathCase kPathCases[] = {
    {PathStyle::Posix, "/opt/vantor/vantor", "/opt/vantor/vantor.ini", "/opt/vantor"},
    {PathStyle::Posix, "/opt/vantor/vantor.bin", "/opt/vantor/vantor.ini", "/opt/vantor"},
    {PathStyle::Posix, "/opt/v.2/vantor", "/opt/v.2/vantor.ini", "/opt/v.2"},
    {PathStyle::Posix, "/opt/a.b.c", "/opt/a.b.ini", "/opt"},
    {PathStyle::Posix, "/vantor", "/vantor.ini", "/"},
    {PathStyle::Posix, "//vantor", "//vantor.ini", "//"},
    {PathStyle::Posix, "vantor", "vantor.ini", ""},
    {PathStyle::Posix, "/opt/c:x\\vantor", "/opt/c:x\\vantor.ini", "/opt"},
    {PathStyle::Windows, "C:\\Outils\\Vantor.exe", "C:\\Outils\\Vantor.ini", "C:\\Outils"},
    {PathStyle::Windows, "C:\\Vantor.exe", "C:\\Vantor.ini", "C:\\"},
    {PathStyle::Windows, "C:Vantor.exe", "C:Vantor.ini", "C:"},
    {PathStyle::Windows, "\\\\srv\\Vantor.exe", "\\\\srv\\Vantor.ini", "\\\\srv"},
    {PathStyle::Windows, "\\\\Vantor.exe", "\\\\Vantor.ini", "\\\\"},
    {PathStyle::Windows, "C:\\v.2\\Vantor", "C:\\v.2\\Vantor.ini", "C:\\v.2"},
    {PathStyle::Windows, "D:\\a/b.exe", "D:\\a/b.ini", "D:\\"},
    {PathStyle::Windows, "Vantor.exe", "Vantor.ini", ""},
};

TEST(SettingsPathsFor, Cases) {
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.program);
        SettingsPaths p = settingsPathsFor(c.program, c.style);
        EXPECT_EQ(p.iniFile, c.ini);
        EXPECT_EQ(p.repExe, c.repExe);
    }
}

TEST(CurrentSettingsPaths, LieBesideTheRunningProgram) {
    std::filesystem::path program = platform::programFilePath();
    ASSERT_TRUE(program.is_absolute()) << program;
#ifdef _WIN32
    EXPECT_EQ(program.filename(), "settings_tests.exe");
    EXPECT_TRUE(std::filesystem::is_regular_file(program));
#else
    // canonical() resolves links, so the path expected is that of the executable itself.
    EXPECT_EQ(program, std::filesystem::canonical("/proc/self/exe"));
#endif
    SettingsPaths p = currentSettingsPaths();
    // The expected value is built with std::filesystem, apart from the code under test.
    EXPECT_EQ(p.iniFile, (program.parent_path() / program.stem()).string() + ".ini");
    EXPECT_EQ(p.repExe, program.parent_path().string());
}

TEST(InstalledSettingsPaths, WindowsPaths) {
    const std::string program = "C:\\Program Files\\Vantor\\Vantor.exe";
    SettingsPaths p = installedSettingsPathsFor(program, PathStyle::Windows,
                                                "C:\\Users\\Zoé\\AppData\\Roaming\\vantor");
    EXPECT_EQ(p.iniFile, "C:\\Users\\Zoé\\AppData\\Roaming\\vantor\\Vantor.ini");
    EXPECT_EQ(p.repExe, "C:\\Program Files\\Vantor");
    // An empty user's folder means that none is known: noHome is set, and iniFile holds a text for
    // messages, with %APPDATA% left unexpanded.
    p = installedSettingsPathsFor(program, PathStyle::Windows, "");
    EXPECT_TRUE(p.noHome);
    EXPECT_EQ(p.iniFile, "%APPDATA%\\vantor\\Vantor.ini");
}

#ifndef _WIN32
using test::TempDir;

TEST(InstalledSettingsPaths, AWritableFileBesideTheProgramWinsOverTheUsersFolder) {
    TempDir dir;
    const std::string program = dir.str() + "/bin/vantor";
    const std::string user = dir.str() + "/config/vantor";
    struct {
        const char* what;
        const char* beside;  // what stands beside the program as vantor.ini: "" nothing
        bool besideWins;
    } cases[] = {
        {"nothing beside", "", false},
        {"a writable file beside", "file", true},
        {"a directory beside", "dir", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one TempDir, so what the previous one left beside the program has to go
        // first.
        std::filesystem::remove_all(dir.path() / "bin");
        dir.dir("bin");
        if (std::string(c.beside) == "file")
            dir.write("bin/vantor.ini", "[GENERAL]\n");
        if (std::string(c.beside) == "dir")
            dir.dir("bin/vantor.ini");
        SettingsPaths p = installedSettingsPathsFor(program, PathStyle::Posix, user);
        EXPECT_EQ(p.repExe, dir.str() + "/bin");
        EXPECT_FALSE(p.noHome);
        EXPECT_EQ(p.iniFile, c.besideWins ? dir.str() + "/bin/vantor.ini" : user + "/vantor.ini");
        // userFolder is filled only when the settings live there; with the file beside the program
        // it stays empty.
        EXPECT_EQ(p.userFolder, c.besideWins ? "" : user);
    }
}

// Gives the permission bits without the file type, so a directory's 040700 becomes 0700. A path
// that cannot be examined gives 0, which matches none of the modes expected here.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(InstalledSettingsPaths, TheUsersFolderIsMadePrivateAtTheFirstWrite) {
    TempDir dir;
    const std::string home = dir.str() + "/home";
    dir.dir("home");
    const SettingsPaths p =
        installedSettingsPathsFor("/usr/bin/vantor", PathStyle::Posix, home + "/.config/vantor");
    test::FakeSettingsWindow w;
    std::string rep_crt;
    readInto(w, rep_crt, p);
    EXPECT_EQ(rep_crt, "/usr/bin");
    // Reading must leave no trace: the folders appear with the first write.
    EXPECT_FALSE(std::filesystem::exists(home + "/.config"));

    // Differs from the default, so that the second window can only get it from the file.
    w.tailleLimite = false;
    writeFrom(w, "/films", p);
    EXPECT_EQ(modeOf(home + "/.config"), 0700u);
    EXPECT_EQ(modeOf(home + "/.config/vantor"), 0700u);
    test::FakeSettingsWindow back;
    readInto(back, rep_crt, p);
    EXPECT_EQ(rep_crt, "/films");
    EXPECT_FALSE(back.tailleLimite);
}

TEST(InstalledSettingsPaths, NoHomeFolderReadsTheDefaultsAndFailsTheWrite) {
    const SettingsPaths p = installedSettingsPathsFor("/usr/bin/vantor", PathStyle::Posix, "");
    EXPECT_TRUE(p.noHome);
    EXPECT_EQ(p.iniFile, "~/.config/vantor/vantor.ini");
    test::FakeSettingsWindow w;
    std::string rep_crt;
    readInto(w, rep_crt, p);
    EXPECT_EQ(rep_crt, "/usr/bin");
    EXPECT_TRUE(w.clicks.empty());
    // The message is checked as well as the type, hence the try block. ADD_FAILURE covers the path
    // where nothing is thrown, which would otherwise pass unnoticed.
    try {
        writeFrom(w, rep_crt, p);
        ADD_FAILURE() << "no error";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans ~/.config/vantor/vantor.ini");
    }
}

TEST(InstalledSettingsPaths, AFolderThatCannotBeMadeNamesTheSettingsFile) {
    TempDir dir;
    // A plain file stands where a directory is needed, so the folder below it cannot be made. The
    // error must still name the settings file, not the folder.
    dir.write("home/.config", "un fichier, pas un dossier");
    const std::string user = dir.str() + "/home/.config/vantor";
    const SettingsPaths p = installedSettingsPathsFor("/usr/bin/vantor", PathStyle::Posix, user);
    test::FakeSettingsWindow w;
    try {
        writeFrom(w, "/d", p);
        ADD_FAILURE() << "no error";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " + user + "/vantor.ini");
    }
}
#endif

}  // namespace
}  // namespace vantor
