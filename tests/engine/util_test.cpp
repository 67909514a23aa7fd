#include "engine/util.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vantor::util {
namespace {

const std::string kMarker = "_extraitUTIL<>";

TEST(Extrait, WorkedExamples) {
    struct Case {
        std::string text;
        std::size_t n;
        char sep;
        std::string want;
    } cases[] = {
        {"a,,b", 1, ',', "a"},
        {"a,,b", 2, ',', "b"},
        {"a,,b", 3, ',', ""},
        {" mkv , avi ", 2, ',', "avi"},
        {" a b ,c", 1, ',', "a b"},
        {",a", 1, ',', "a"},
        {",a", 2, ',', ""},
        {"a,   ,b", 2, ',', ""},
        {"a,   ,b", 3, ',', "b"},
        {"*.mkv;*.avi", 2, ';', "*.avi"},
        {"*.mkv;*.avi", 1, ',', "*.mkv;*.avi"},
        {",,,", 1, ',', ""},
        {",,,", 2, ',', ""},
        {"a,b", 0, ',', ""},
        {"", 0, ',', kMarker},
        {"", 1, ',', kMarker},
        {"", 7, ';', kMarker},
        {"\ta\t,b", 1, ',', "\ta\t"},            // only spaces are blanks
        {"say \"hi\",x", 1, ',', "say \"hi\""},  // a quote is an ordinary character
        {"a,b", 2, 'b', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_extrait(c.text, c.n, c.sep), c.want)
            << "text '" << c.text << "' n " << c.n << " sep " << c.sep;
}

TEST(Extrait, FieldsBeyond255) {
    std::string list;
    for (int i = 1; i <= 300; ++i)
        list += std::to_string(i) + ",";
    EXPECT_EQ(_extrait(list, 300, ','), "300");
    EXPECT_EQ(_extrait(list, 256, ','), "256");
    EXPECT_EQ(_extrait(list, 301, ','), "");
}

TEST(Trims, Table) {
    struct Case {
        std::string text, fin, debut, both;
    } cases[] = {
        {"", "", "", ""},
        {"   ", "", " ", ""},
        {"  a b  ", "  a b", "a b  ", "a b"},
        {"a", "a", "a", "a"},
        {" ", "", " ", ""},
        {"\tx ", "\tx", "\tx ", "\tx"},
        {" x\t", " x\t", "x\t", "x\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(supprime_blancs_fin(c.text), c.fin) << "'" << c.text << "'";
        EXPECT_EQ(supprime_blancs_debut(c.text), c.debut) << "'" << c.text << "'";
        EXPECT_EQ(supprime_blancs(c.text), c.both) << "'" << c.text << "'";
    }
    const std::string longText = std::string(300, ' ') + "x" + std::string(300, ' ');
    EXPECT_EQ(supprime_blancs(longText), "x");
}

TEST(CompteEtRemplace, CountsAndReplacesWholeText) {
    EXPECT_EQ(compte_car(',', ""), 0u);
    EXPECT_EQ(compte_car(',', "a,,b"), 2u);
    EXPECT_EQ(compte_car(',', std::string(300, ',')), 300u);

    std::string s = "a|b|c";
    remplace_car('|', '#', s);
    EXPECT_EQ(s, "a#b#c");
    remplace_car('z', '#', s);
    EXPECT_EQ(s, "a#b#c");
    std::string longText(300, ';');
    remplace_car(';', ',', longText);
    EXPECT_EQ(longText, std::string(300, ','));
}

TEST(ChampsListe, Examples) {
    struct Case {
        std::string list;
        std::vector<std::string> want;
    } cases[] = {
        {"a,,b", {"a", "b", ""}},
        {",a", {"a", ""}},
        {"a, ,b", {"a", "", "b"}},
        {"", {kMarker}},
        {",,a,,b,,", {"a", "b", "", "", "", "", ""}},
        {" VTS_01_1.VOB ", {"VTS_01_1.VOB"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(champs_liste(c.list, ','), c.want) << "'" << c.list << "'";
}

// The one-pass walk must give what calling _extrait field by field gives.
TEST(ChampsListe, AgreesWithExtraitFieldByField) {
    std::mt19937 rng(7);
    const std::string alphabet = "ab ,\t\"";
    for (int round = 0; round < 2000; ++round) {
        std::string list(rng() % 12, ' ');
        for (char& c : list)
            c = alphabet[rng() % alphabet.size()];
        std::vector<std::string> slow;
        const std::size_t k = compte_car(',', list) + 1;
        for (std::size_t i = 1; i <= k; ++i)
            slow.push_back(supprime_blancs(_extrait(list, i, ',')));
        ASSERT_EQ(champs_liste(list, ','), slow) << "'" << list << "'";
    }
}

// Only a to z change: the bytes around them in ASCII and every byte of UTF-8 stay.
TEST(UpperAscii, LettersOnly) {
    std::string s = "`az{ AZ@[ é.mkv Ω 09";
    upperAscii(s);
    EXPECT_EQ(s, "`AZ{ AZ@[ é.MKV Ω 09");
}

}  // namespace
}  // namespace vantor::util
