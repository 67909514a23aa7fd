// The XDG desktop folder; windows_services_test.cpp has the Windows one.
#ifndef _WIN32
#include "platform/desktop.h"
#include "platform/videos.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // Keeps the pointer `name`, not a copy, so the name must outlive the object; the string
    // literals passed here do.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = ::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again rather than left empty; an empty old value is
        // still a value and is put back.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct Case {
    const char* what;
    const char* userDirs;  // nullptr: no user-dirs.dirs file
    const char* made;      // the folder that exists under the home, or nullptr
    const char* expected;  // under the home; nullptr: the empty text
};

// A folder that the file names but that is missing gives the empty text even when ~/Desktop
// exists; ~/Desktop is the fallback only when no desktop key is there. In the escaped case the
// backslashes belong to the file's quoting, so the folder on disk has plain quotes.
const Case kCases[] = {
    {"no file, ~/Desktop exists", nullptr, "Desktop", "Desktop"},
    {"no file, no ~/Desktop", nullptr, nullptr, nullptr},
    {"$HOME form", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "Bureau", "Bureau"},
    {"comments and other keys",
     "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musique\"\n"
     "XDG_DESKTOP_DIR=\"$HOME/Mon bureau\"\n",
     "Mon bureau", "Mon bureau"},
    {"escaped quote", "XDG_DESKTOP_DIR=\"$HOME/le \\\"bureau\\\"\"\n", "le \"bureau\"",
     "le \"bureau\""},
    {"folder named in the file is missing", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "Desktop",
     nullptr},
    {"no desktop key falls back to ~/Desktop", "XDG_MUSIC_DIR=\"$HOME/Musique\"\n", "Desktop",
     "Desktop"},
    {"$HOME alone is the home", "XDG_DESKTOP_DIR=\"$HOME\"\n", nullptr, ""},
};

TEST(Desktop, FollowsTheUserDirsFile) {
    for (const Case& c : kCases) {
        // A new home for each case, so no folder or file is left from the one before. Destruction
        // runs in reverse: both variables are restored before the directory goes.
        vantor::test::TempDir home;
        ScopedEnv h("HOME", home.str());
        ScopedEnv x("XDG_CONFIG_HOME", home.str() + "/.config");
        if (c.userDirs)
            home.write(".config/user-dirs.dirs", c.userDirs);
        if (c.made)
            home.dir(c.made);
        std::string expected;
        // Three outcomes: nullptr leaves the empty text, "" gives the home without a trailing
        // slash, and "Bureau" gives home + "/Bureau".
        if (c.expected)
            expected = *c.expected ? home.str() + "/" + c.expected : home.str();
        EXPECT_EQ(vantor::platform::desktopDirectory(), expected) << c.what;
    }
}

TEST(Desktop, TakesAnAbsolutePathAndTheDefaultConfigFolder) {
    vantor::test::TempDir home;
    vantor::test::TempDir elsewhere;
    ScopedEnv h("HOME", home.str());
    ScopedEnv x("XDG_CONFIG_HOME", "");  // unset or empty: ~/.config
    // The value ends in a slash and the expected path does not, so the trailing slash must be
    // dropped.
    home.write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + elsewhere.str() + "/\"\n");
    EXPECT_EQ(vantor::platform::desktopDirectory(), elsewhere.str());
}

// The videos folder of the user-dirs.dirs file, else the home folder, as xdg-user-dir says.
TEST(Desktop, TheVideosFolderOrTheHome) {
    // Unlike the desktop, a missing folder gives the home, and an existing ~/Videos counts for
    // nothing unless the file names it.
    const struct {
        const char* what;
        const char* userDirs;
        const char* made;
        const char* expected;  // under the home; "": the home itself
    } cases[] = {
        {"no file", nullptr, "Videos", ""},
        {"named and there", "XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n", "Vidéos", "Vidéos"},
        {"named but gone", "XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n", nullptr, ""},
        {"other keys only", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "Bureau", ""},
    };
    for (const auto& c : cases) {
        vantor::test::TempDir home;
        ScopedEnv h("HOME", home.str());
        ScopedEnv x("XDG_CONFIG_HOME", home.str() + "/.config");
        if (c.userDirs)
            home.write(".config/user-dirs.dirs", c.userDirs);
        if (c.made)
            home.dir(c.made);
        EXPECT_EQ(vantor::platform::videosDirectory(),
                  *c.expected ? home.str() + "/" + c.expected : home.str())
            << c.what;
    }
    // With the home itself missing, even the last fallback fails and the result is empty.
    ScopedEnv h("HOME", "/nonexistent-home-of-nobody");
    ScopedEnv x("XDG_CONFIG_HOME", "/nonexistent-home-of-nobody/.config");
    EXPECT_EQ(vantor::platform::videosDirectory(), "");
}

}  // namespace
#endif
