#include "settings/settings_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/program_path.h"

namespace vantor {
namespace {

struct PathCase {
    PathStyle style;
    const char* program;
    const char* ini;
    const char* repExe;
};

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
    EXPECT_EQ(program, std::filesystem::canonical("/proc/self/exe"));
#endif
    SettingsPaths p = currentSettingsPaths();
    EXPECT_EQ(p.iniFile, (program.parent_path() / program.stem()).string() + ".ini");
    EXPECT_EQ(p.repExe, program.parent_path().string());
}

}  // namespace
}  // namespace vantor
