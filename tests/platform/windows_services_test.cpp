// The Windows desktop folder, program path and locale services, as the system answers them.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/desktop.h"
#include "platform/locale.h"
#include "platform/program_path.h"
#include "support/temp_dir.h"

namespace vantor::platform {
namespace {

namespace fs = std::filesystem;

TEST(WindowsServices, DesktopFolderIsAnExistingFolderOnADrive) {
    const std::string desktop = desktopDirectory();
    ASSERT_GE(desktop.size(), 3u);
    EXPECT_EQ(desktop.substr(1, 2), ":\\") << desktop;
    EXPECT_NE(desktop.back(), '\\');
    EXPECT_TRUE(fs::is_directory(test::u8(desktop))) << desktop;
}

TEST(WindowsServices, ProgramPathIsThisTestProgram) {
    const std::string program = programFilePath();
    EXPECT_EQ(program.substr(1, 2), ":\\") << program;
    EXPECT_EQ(test::u8(program).filename(), "platform_tests.exe");
    EXPECT_TRUE(fs::is_regular_file(test::u8(program)));
}

// The French word sort and the case-blind lookup of the processed-directories list, through the
// system's own collation.
TEST(WindowsServices, FrenchCollation) {
    Collator c("fr_FR");
    EXPECT_EQ(c.compare("FILMS", "films"), 0);
    EXPECT_LT(c.compare("1-100\t|a", "1-1000\t|b"), 0);
    EXPECT_LT(c.compare("1-1000\t|b", "1-101\t|c"), 0);
    EXPECT_LT(c.compare("10-005", "1-004"), 0);
    EXPECT_LT(c.compare("Été", "ferme"), 0);
    EXPECT_GT(c.compare("1-101", "1-1000"), 0);
    EXPECT_TRUE(equalIgnoringCase("C:\\Vidéos\\Été", "c:\\VIDÉOS\\été"));
}

}  // namespace
}  // namespace vantor::platform
#endif
