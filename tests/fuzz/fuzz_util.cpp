// The field helpers and the list walk, against the step-by-step algorithm they stand for.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/util.h"
#include "tests/fuzz/check.h"

namespace {

using namespace vantor::util;

std::string finLitteral(std::string_view t) {
    std::size_t i = t.size();
    while (i > 0 && t[i - 1] == ' ')
        --i;
    return std::string(t.substr(0, i));
}

std::string debutLitteral(std::string_view t) {
    std::size_t i = 1;
    while (i < t.size() && t[i - 1] == ' ')
        ++i;
    return t.empty() ? std::string() : std::string(t.substr(i - 1));
}

// Merge runs of the separator, wrap, then n passes that mark the separator in front of the
// field with a double quote; the field lies between the last two separators found.
std::string extraitLitteral(std::string_view text, std::size_t n, char sep) {
    std::string w;
    for (char c : text)
        if (c != sep || w.empty() || w.back() != sep)
            w += c;
    if (w.empty())
        return "_extraitUTIL<" + std::string(text) + ">";
    if (w.front() != sep)
        w.insert(w.begin(), sep);
    if (w.back() != sep)
        w += sep;
    std::size_t p1 = 0, p2 = 0;  // positions from 1, 0 for none
    for (std::size_t pass = 0; pass < n; ++pass) {
        const std::size_t f = w.find(sep);
        p1 = f == std::string::npos ? 0 : f + 1;
        if (p1 > 0)
            w[p1 - 1] = '"';
        const std::size_t g = w.find(sep);
        p2 = g == std::string::npos ? 0 : g + 1;
        if (p1 == 0 && p2 == 0)
            break;  // every later pass finds nothing either
    }
    const long count = static_cast<long>(p2) - static_cast<long>(p1) - 1;
    const std::string field =
        count <= 0 ? std::string() : w.substr(p1, static_cast<std::size_t>(count));
    return debutLitteral(finLitteral(field));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    char sep = in.ConsumeIntegral<char>();
    if (sep == '"')
        sep = ',';
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 300);
    const std::string text = in.ConsumeRemainingBytesAsString();

    FUZZ_CHECK(compte_car(sep, text) ==
               static_cast<std::size_t>(std::count(text.begin(), text.end(), sep)));
    std::string replaced = text;
    remplace_car(sep, '#', replaced);
    std::string expected = text;
    std::replace(expected.begin(), expected.end(), sep, '#');
    FUZZ_CHECK(replaced == expected);

    FUZZ_CHECK(supprime_blancs_fin(text) == finLitteral(text));
    FUZZ_CHECK(supprime_blancs_debut(text) == debutLitteral(text));
    FUZZ_CHECK(supprime_blancs(text) == finLitteral(debutLitteral(text)));
    FUZZ_CHECK(_extrait(text, n, sep) == extraitLitteral(text, n, sep));

    // The walk: one field per separator plus one, each the trimmed field of that number. Checked
    // whole on short lists; the literal passes cost the square of the length for every field.
    const auto fields = champs_liste(text, sep);
    FUZZ_CHECK(fields.size() == compte_car(sep, text) + 1);
    const std::size_t step = text.size() <= 64 ? 1 : fields.size() / 4 + 1;
    for (std::size_t i = 0; i < fields.size(); i += step)
        FUZZ_CHECK(fields[i] == finLitteral(debutLitteral(extraitLitteral(text, i + 1, sep))));
    return 0;
}
