// Directories larger than one read of the system, with children opened in the middle of them,
// and levels parked while their records are half read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "tests/support/deep_chain.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32

namespace vantor::platform {
namespace {

// Far more than any of these tests holds: the descriptor limit itself is what they lower.
DescriptorBudget budget(64);

namespace fs = std::filesystem;

// Every entry below `root`, "." and ".." apart, as "path|d" or "path|size", descending into each
// directory as soon as it comes, the way the walk does.
std::vector<std::string> walkAll(const std::string& root) {
    std::vector<std::string> out;
    DirSearch s(budget);
    if (!s.open(root))
        return out;
    std::vector<std::string> path{""};
    for (;;) {
        if (!s.next()) {
            s.close();
            path.pop_back();
            if (s.depth() == 0)
                break;
            continue;
        }
        const std::string name(s.name());
        if (name == "." || name == "..")
            continue;
        const std::string rel = path.back() + name;
        const std::optional<std::uint64_t> size = s.size();
        out.push_back(rel + "|" + (s.isDirectory() ? "d" : size ? std::to_string(*size) : "?"));
        if (s.isDirectory() && s.openChild())
            path.push_back(rel + "/");
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> expected(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = e.path().lexically_relative(root).string();
        out.push_back(rel + "|" + (e.is_directory() ? "d" : std::to_string(e.file_size())));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The entries of `a` that `b` lacks, a few of them: a readable failure for lists this long.
std::string missing(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> d;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(d));
    std::string out = std::to_string(d.size());
    for (std::size_t i = 0; i < d.size() && i < 5; ++i)
        out += "\n  " + d[i];
    return out;
}

TEST(DirSearchLarge, EveryEntryOnceWhateverTheDescriptors) {
    test::TempDir tmp;
    // Six levels of 1,000 names of some 40 bytes, several reads each; the way down comes
    // somewhere among them, beside two small branches.
    const int depth = 6;
    std::string rel;
    for (int level = 0; level < depth; ++level) {
        for (int i = 0; i < 1000; ++i) {
            const std::string name = "fichier numéro " + std::to_string(i) + " de la liste.mkv";
            tmp.file(rel + name, i == 500 ? 5000000000ull : static_cast<std::uint64_t>(i));
            if (i == 500)
                tmp.file(rel + "bas/.keep");
        }
        tmp.file(rel + "côté a/x", 1);
        tmp.file(rel + "côté b/y/z", 2);
        rel += "bas/";
    }
    const std::vector<std::string> want = expected(tmp.path());
    ASSERT_GT(want.size(), 6000u);

    const int fds = test::openDescriptors();
    struct Case {
        const char* what;
        int spareDescriptors;  // 0: no lower limit
    } cases[] = {{"descriptors to spare", 0}, {"two descriptors: levels parked", 2}};
    for (const Case& c : cases) {
        std::vector<std::string> got;
        if (c.spareDescriptors > 0) {
            test::SoftFdLimit limit(static_cast<rlim_t>(fds + c.spareDescriptors));
            got = walkAll(tmp.str());
        } else {
            got = walkAll(tmp.str());
        }
        EXPECT_TRUE(got == want) << c.what << "\nmissing: " << missing(want, got)
                                 << "\nextra or repeated: " << missing(got, want);
        EXPECT_EQ(test::openDescriptors(), fds) << c.what;
    }
}

}  // namespace
}  // namespace vantor::platform

#endif
