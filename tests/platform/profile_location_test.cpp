// Where an installed program looks for its user's settings folder.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/program_path.h"
#include "support/temp_dir.h"

namespace vantor::platform {
namespace {

// Sets or removes an environment variable for the test's length.
class ScopedEnv {
  public:
    // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
    // literals. A null value removes the variable, whereas an empty string sets it to empty, which
    // the cases below tell apart.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, because `setenv` may overwrite or free the text that `getenv`
        // points to.
        if (const char* v = ::getenv(name))
            saved_ = v;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    // Empty when the variable was not set at first, so that the destructor removes it and does not
    // leave it blank.
    std::optional<std::string> saved_;
};

TEST(UserSettingsFolder, FromTheEnvironment) {
    const passwd* pw = ::getpwuid(::getuid());
    // Copied at once, as the entry lies in static storage that a later lookup may overwrite.
    const std::string fromDatabase = pw ? std::string(pw->pw_dir) + "/.config/vantor" : "";
    // XDG_CONFIG_HOME counts only when it is an absolute path: empty or `conf` falls through to
    // HOME. A relative or unset HOME falls through to the user database. Trailing slashes are
    // dropped, so `/srv/conf//` gives `/srv/conf/vantor`.
    struct {
        const char* config;  // XDG_CONFIG_HOME; nullptr: unset
        const char* home;    // HOME; nullptr: unset
        std::string expected;
    } cases[] = {
        {"/srv/conf", "/home/zoé", "/srv/conf/vantor"},
        {"/srv/conf//", "/home/zoé", "/srv/conf/vantor"},
        {nullptr, "/home/zoé", "/home/zoé/.config/vantor"},
        {"", "/home/zoé/", "/home/zoé/.config/vantor"},
        {"conf", "/home/zoé", "/home/zoé/.config/vantor"},
        {nullptr, "/", "/.config/vantor"},
        {nullptr, nullptr, fromDatabase},
        {nullptr, "relatif", fromDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(userSettingsFolder(), c.expected);
    }
}

TEST(RunsInstalled, OnlyFromTheBinFolderItWasBuiltFor) {
    const std::string bin = installedProgramFolder();
    ASSERT_FALSE(bin.empty());
    EXPECT_TRUE(runsInstalled(bin + "/vantor"));
    // A doubled slash names the same folder, so comparing the raw text would not do; a folder
    // below it, as in the next line, does not count.
    EXPECT_TRUE(runsInstalled(bin + "//vantor"));
    EXPECT_FALSE(runsInstalled(bin + "/sous/vantor"));
    EXPECT_FALSE(runsInstalled("/home/zoé/vantor/vantor"));
    EXPECT_FALSE(runsInstalled(programFilePath()));
    EXPECT_FALSE(runsInstalled("vantor"));
}

TEST(MakePrivateFolder, NewFoldersAreTheOwnersOnly) {
    test::TempDir dir;
    const std::string folder = dir.str() + "/a/b/vantor";
    // The mask belongs to the whole process, so it is fixed for the call and put back before the
    // first assertion, which could leave the test. Under 022 a plain mode of 0777 would give 0755,
    // so 0700 has to come from the function itself.
    const mode_t umask = ::umask(022);
    const bool made = makePrivateFolder(folder);
    ::umask(umask);
    ASSERT_TRUE(made);
    for (const std::string& f : {dir.str() + "/a", dir.str() + "/a/b", folder}) {
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        // The mask strips the file type but keeps the set-id and sticky bits, which must be clear
        // as well.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << f;
    }
    // A folder that already exists is a success, but a plain file at the end of the path or in the
    // middle of it is a failure.
    EXPECT_TRUE(makePrivateFolder(folder));
    dir.write("fichier", "");
    EXPECT_FALSE(makePrivateFolder(dir.str() + "/fichier"));
    EXPECT_FALSE(makePrivateFolder(dir.str() + "/fichier/vantor"));
}

}  // namespace
}  // namespace vantor::platform
#endif

#ifdef _WIN32
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "platform/program_path.h"

namespace vantor::platform {
namespace {

// A failed lookup gives an empty string, which the callers rule out before they build paths on it.
std::string folder(int csidl) {
    char path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? path
                                                                                          : "";
}

TEST(RunsInstalled, UnderProgramFilesOnly) {
    const std::string programFiles = folder(CSIDL_PROGRAM_FILES);
    ASSERT_FALSE(programFiles.empty());
    EXPECT_TRUE(runsInstalled(programFiles + "\\Vantor\\vantor.exe"));
    EXPECT_FALSE(runsInstalled("C:\\Outils\\vantor.exe"));
    // The name merely begins like the Program Files folder, so a prefix match must end at a
    // separator.
    EXPECT_FALSE(runsInstalled(programFiles + " (copie)\\vantor.exe"));
    EXPECT_FALSE(runsInstalled(programFilePath()));
}

TEST(UserSettingsFolder, InTheRoamingAppData) {
    const std::string appData = folder(CSIDL_APPDATA);
    ASSERT_FALSE(appData.empty());
    EXPECT_EQ(userSettingsFolder(), appData + "\\vantor");
}

}  // namespace
}  // namespace vantor::platform
#endif
