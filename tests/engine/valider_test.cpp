#include "engine/valider.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* typed;
    const char* expected;
};

// The worked examples of "Valider", with the masks joined by ";" and empty fields dropped.
const Case kCases[] = {
    {"mkv", "*.mkv"},
    {".avi", "*.avi"},
    {"*.mp4", "*.mp4"},
    {"?x", "*.?x"},
    {" mkv ; avi ", "*.mkv;*.avi"},
    {"mkv avi", "*.mkv avi"},
    {"mkv,,avi", "*.mkv;*.avi"},
    {"mkv;", "*.mkv"},
    {",mkv", "*.mkv"},
    {"mkv;avi,mp4", "*.mkv;*.avi;*.mp4"},
    {"*.mkv;*.avi", "*.mkv;*.avi"},
    {"a", "*.a"},
    {"*", "*.*"},
    {";", "*.*"},
    {"   ", "*.*"},
    {"", "*.*"},
    {",, ,", "*.*"},
    {"\tmkv", "*.\tmkv"},  // only blanks are trimmed
    {"vidéo", "*.vidéo"},
};

TEST(Valider, NormalisesTheTypedMaskList) {
    for (const Case& c : kCases) {
        EXPECT_EQ(vantor::valide_masques(c.typed), c.expected) << "typed: [" << c.typed << "]";
    }
}

}  // namespace
