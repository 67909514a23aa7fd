/*
 * Checks which entries a scan keeps. The first two tests ask entree_acceptee for the whole
 * decision, made from the name, the directory flag, the mask and the lists and switches in
 * ScanOptions. The last one takes the mask rule alone and compares matchesMask and maskMarks with
 * a simple version written in the test, over every pairing of its names and masks.
 */
#include "engine/filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {
namespace {

struct Case {
    const char* what;
    std::string name;
    bool dir;
    // Compared with the extension after that has been upper-cased, the mask itself being left as
    // it is: ".mkv" therefore matches nothing, not even film.mkv.
    std::string mask;
    // 0 takes files only, 1 takes both kinds, 2 takes directories only.
    int kind;
    bool want;
};

// Design-value options (VTS_01_1.VOB accepted, VOB among the excluded) unless the case says.
TEST(EntreeAcceptee, Rules) {
    // The rows also fix which rule wins. Kind and mask must both agree first: VTS_01_1.VOB is
    // refused under ".MKV" or with kind 2. After that an accepted name outranks the excluded
    // extensions, so the same file passes under ".VOB" while VTS_02_1.VOB does not.
    const Case cases[] = {
        {"mask matches upper-cased extension", "film.mkv", false, ".MKV", 0, true},
        {"mixed-case extension", "FILM.Mkv", false, ".MKV", 0, true},
        {"other extension", "film.avi", false, ".MKV", 0, false},
        {"lower-case mask matches nothing", "film.mkv", false, ".mkv", 0, false},
        {"typed mask matches nothing", "film.mkv", false, "*.mkv", 0, false},
        {"star-dot-star matches nothing", "film.mkv", false, "*.*", 0, false},
        {"dot-star matches all", "film.whatever", false, ".*", 0, true},
        {"empty mask: no dot", "README", false, "", 0, true},
        {"empty mask: with a dot", "a.txt", false, "", 0, false},
        {"last dot decides", "a.mkv.avi", false, ".MKV", 0, false},
        {"accented name kept", "été.mkv", false, ".MKV", 0, true},
        {"accented extension not upper-cased", "a.mkvé", false, ".MKVé", 0, true},
        {"files only refuses a directory", "d", true, ".*", 0, false},
        {"directories only refuses a file", "f", false, ".*", 2, false},
        {"both kinds: directory", "d", true, ".*", 1, true},
        {"both kinds: file", "f", false, ".*", 1, true},
        {"directory against the mask", "Saison.mkv", true, ".MKV", 2, true},
        {"directory against the mask, no match", "Saison", true, ".MKV", 2, false},
        {"dot directory", ".", true, ".*", 1, false},
        {"dot-dot directory", "..", true, ".*", 1, false},
        {"accepted name beats exclusion", "VTS_01_1.VOB", false, ".VOB", 0, true},
        {"accepted name beats exclusion, any mask", "VTS_01_1.VOB", false, ".*", 0, true},
        {"accepted name is case-sensitive", "vts_01_1.vob", false, ".VOB", 0, false},
        {"other VOB excluded", "VTS_02_1.VOB", false, ".VOB", 0, false},
        {"exclusion ignores case", "a.vob", false, ".*", 0, false},
        {"accepted name does not beat the mask", "VTS_01_1.VOB", false, ".MKV", 0, false},
        {"accepted name does not beat the kind", "VTS_01_1.VOB", false, ".*", 2, false},
    };
    for (const auto& c : cases) {
        ScanOptions o;
        o.kind = entryKindOf(c.kind);
        EXPECT_EQ(entree_acceptee(c.name, c.dir, c.mask, o), c.want) << c.what;
    }
}

// One ScanOptions is changed step by step, so each check depends on the settings left by those
// before it; keep the order.
TEST(EntreeAcceptee, ListSwitchesAndOddFields) {
    ScanOptions o;
    o.acceptedNamesOn = false;
    EXPECT_FALSE(entree_acceptee("VTS_01_1.VOB", false, ".*", o)) << "accepted names off";
    o.excludedExtensionsOn = false;
    EXPECT_TRUE(entree_acceptee("a.vob", false, ".*", o)) << "exclusions off";

    o.excludedExtensionsOn = true;
    o.setExcludedExtensions(".vob");
    EXPECT_TRUE(entree_acceptee("a.vob", false, ".*", o)) << "an extension written with its dot";
    o.setExcludedExtensions("avi,,vob,");
    EXPECT_FALSE(entree_acceptee("a.VOB", false, ".*", o));
    EXPECT_TRUE(entree_acceptee("a.", false, ".*", o)) << "empty field matches no bare dot";
    o.setExcludedExtensions("");
    EXPECT_TRUE(entree_acceptee("a._extraitUTIL<>", false, ".*", o));

    o.acceptedNamesOn = true;
    o.setAcceptedNames("x,  b.avi  ,");
    // With avi excluded, b.avi can pass only through the accepted names, which proves that its
    // field was trimmed. The refusal of c.avi shows that the exclusion is in force.
    o.setExcludedExtensions("avi");
    EXPECT_TRUE(entree_acceptee("b.avi", false, ".*", o)) << "spaces around a field";
    EXPECT_FALSE(entree_acceptee("c.avi", false, ".*", o));
}

// The mask test against its plain statement: the name's upper-cased extension, from its last
// dot, equals the mask; ".*" lets every name through. maskMarks asks several masks at once.
TEST(MatchesMask, AsTheUpperCasedExtensionFromTheLastDot) {
    const std::vector<std::string> names = {
        "film.mkv", "FILM.Mkv", "a.mkv.bak", "mkv",      ".mkv",  "a.b.MKV", "b..MKV",
        ".MKV.",    "a.",       "a",         "aMKV",     "x.été", "x.ÉTÉ",   "a.tar.gz",
        "",         ".",        "vts.avi",   "clip.M4V", "noext", "a.MKVX",  "a.MK"};
    const std::vector<std::string> masks = {".MKV", ".*",         "",     "*",   "EXTRAITUTIL<>",
                                            ".mkv", ".TAR.GZ",    ".GZ",  ".",   ".éTé",
                                            "MKV",  ".MKV,*.AVI", ".M4V", ".AVI"};
    // The reference answer. A name without a dot has an empty extension, which equals only the
    // empty mask, and a.tar.gz gives ".GZ", so the mask ".TAR.GZ" never matches it.
    const auto plain = [](const std::string& name, const std::string& mask) {
        const std::size_t dot = name.rfind('.');
        std::string ext = dot == std::string::npos ? "" : name.substr(dot);
        // Only a to z change, byte by byte, so accented letters keep their case: "x.été" becomes
        // ".éTé", which is one of the masks.
        for (char& c : ext)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return mask == ".*" || ext == mask;
    };
    for (const std::string& name : names)
        for (const std::string& mask : masks)
            EXPECT_EQ(matchesMask(name, mask), plain(name, mask)) << name << " " << mask;
    // Marks: one bit a mask, the last for every mask from the eighth on.
    const std::vector<std::string> ten = {".A", ".MKV", ".*",   "",   ".B",
                                          ".C", ".D",   ".AVI", ".E", ".GZ"};
    for (const std::string& name : names) {
        std::uint8_t want = 0;
        // Ten masks share eight bits, so indexes 7, 8 and 9 all set bit 7. For a.tar.gz, ".*" at
        // index 2 gives 4 and ".GZ" at index 9 gives 128, together 132; vts.avi gets the same 132
        // through index 7.
        for (std::size_t i = 0; i < ten.size(); ++i)
            if (plain(name, ten[i]))
                want = static_cast<std::uint8_t>(want | (1u << std::min<std::size_t>(i, 7)));
        EXPECT_EQ(maskMarks(name, ten), want) << name;
    }
}

}  // namespace
}  // namespace vantor
