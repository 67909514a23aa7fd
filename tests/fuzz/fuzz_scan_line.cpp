// One listed entry end to end: the filter against its rules taken literally, the scan-list line
// (six clean columns that rebuild the path, the right size text) and its spreadsheet line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/entry_line.h"
#include "engine/filter.h"
#include "engine/masks.h"
#include "engine/scan_options.h"
#include "engine/sheet.h"
#include "engine/util.h"
#include "tests/fuzz/check.h"
#include "tests/support/fields.h"

namespace {

using namespace vantor;

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The fields of a comma list as the walk gives them; an empty list and empty fields match
// nothing, so they are left out.
std::vector<std::string> listFields(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty())
        return out;
    const std::size_t k = util::compte_car(',', text) + 1;
    for (std::size_t i = 1; i <= k; ++i) {
        std::string f = util::supprime_blancs(util::_extrait(text, i, ','));
        if (!f.empty())
            out.push_back(f);
    }
    return out;
}

bool accepteeLitteral(const std::string& name, bool isDir, const std::string& mask, int kind,
                      bool namesOn, const std::string& names, bool extOn, const std::string& exts) {
    if ((kind == 0 && isDir) || (kind == 2 && !isDir))
        return false;
    if (isDir && (name == "." || name == ".."))
        return false;
    const std::size_t dot = name.rfind('.');
    const std::string ext = upper(dot == std::string::npos ? std::string() : name.substr(dot));
    if (mask != ".*" && ext != mask)
        return false;
    if (namesOn)
        for (const std::string& f : listFields(names))
            if (f == name)
                return true;
    if (extOn)
        for (const std::string& f : listFields(exts))
            if ("." + upper(f) == ext)
                return false;
    return true;
}

// A column as the list writes it, decoded code point by code point: a well-formed character
// stays, unless it breaks lines (below U+0020, U+007F, U+0085, U+2028, U+2029, and U+FDD0 and
// U+FDD1, which a text widget splits at: "?"); every byte that does not start one becomes
// U+FFFD.
std::string clean(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
        std::size_t n = b(0) < 0x80       ? 1
                        : b(0) >> 5 == 6  ? 2
                        : b(0) >> 4 == 14 ? 3
                        : b(0) >> 3 == 30 ? 4
                                          : 0;
        std::uint32_t cp = n == 1   ? b(0)
                           : n == 2 ? b(0) & 0x1F
                           : n == 3 ? b(0) & 0x0F
                                    : b(0) & 0x07;
        for (std::size_t k = 1; k < n; ++k) {
            if (i + k >= s.size() || b(k) >> 6 != 2) {
                n = 0;
                break;
            }
            cp = cp << 6 | (b(k) & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (n == 0 || cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (cp < 0x20 || cp == 0x7F || cp == 0x85 || cp == 0x2028 || cp == 0x2029 || cp == 0xFDD0 ||
            cp == 0xFDD1)
            out += '?';
        else
            out.append(s, i, n);
        i += n;
    }
    return out;
}

// Halves go up: whole Mo, or Go with one decimal.
std::string sizeTextLitteral(std::int64_t ko, std::uint64_t bytes) {
    if (ko >= 1000000) {
        const std::int64_t tenths = (ko + 50000) / 100000;
        return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " Go";
    }
    if (ko >= 1000)
        return std::to_string((ko + 500) / 1000) + " Mo";
    return std::to_string(bytes / 1000) + " Ko";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const auto level = in.ConsumeIntegral<std::uint8_t>();
    const auto number = in.ConsumeIntegralInRange<std::int32_t>(1, 1050);
    const bool isDir = in.ConsumeBool();
    const bool windows = in.ConsumeBool();
    const int kind = in.ConsumeIntegralInRange<int>(0, 2);
    const bool namesOn = in.ConsumeBool();
    const bool extOn = in.ConsumeBool();
    // Sizes below 4 GiB as the search gives them, and beyond.
    const std::uint64_t bytes = isDir ? 0 : in.ConsumeIntegralInRange<std::uint64_t>(0, 1ULL << 40);
    const std::string dir = in.ConsumeRandomLengthString(400);
    const std::string name = in.ConsumeRandomLengthString(300);
    const std::string maskList = in.ConsumeRandomLengthString(60);
    const std::string names = in.ConsumeRandomLengthString(80);
    const std::string exts = in.ConsumeRandomLengthString(80);
    const PathStyle style = windows ? PathStyle::Windows : PathStyle::Posix;
    const char sep = windows ? '\\' : '/';

    ScanOptions options;
    options.kind = entryKindOf(kind);
    options.acceptedNamesOn = namesOn;
    options.excludedExtensionsOn = extOn;
    options.setAcceptedNames(names);
    options.setExcludedExtensions(exts);
    for (const std::string& mask : masques_de(maskList)) {
        FUZZ_CHECK(entree_acceptee(name, isDir, mask, options) ==
                   accepteeLitteral(name, isDir, mask, kind, namesOn, names, extOn, exts));
    }

    const std::int64_t ko = taille_ko(bytes);
    const std::string line = ligne_scan(level, number, isDir, dir, name, ko, bytes, style, ",");
    const std::string prefix = prefixe_ligne(level, number, isDir);
    FUZZ_CHECK(line.compare(0, prefix.size(), prefix) == 0);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    const auto cols = test::split(line.substr(prefix.size()), "\t");
    FUZZ_CHECK(cols.size() == 6);
    FUZZ_CHECK(cols[0] + cols[1] + cols[2] + sep + cols[3] + cols[4] ==
               clean(dir) + sep + clean(name));
    FUZZ_CHECK(cols[5] == sizeTextLitteral(ko, bytes));

    // Its spreadsheet line: eight cells, each showing its column when nothing was cut.
    const std::string sheet = ligne_tableur(number, line, style);
    const auto cells = test::split(sheet, "\t");
    FUZZ_CHECK(cells.size() == 8);
    FUZZ_CHECK(cells[0] == std::to_string(number));
    std::string shown, path;
    const bool whole = line.size() - prefix.size() <= 255;
    for (int i = 0; i < 6; ++i) {
        FUZZ_CHECK(fuzz::shownText(cells[static_cast<std::size_t>(i) + 1], shown));
        FUZZ_CHECK(!cells[static_cast<std::size_t>(i) + 1].empty());
        if (whole)
            FUZZ_CHECK(shown == cols[static_cast<std::size_t>(i)]);
        if (i < 5)
            path += shown;
    }
    // Calc's link escapes "%" and "#"; French Excel's formula stays as it is.
    const bool escaped = !windows && path.find_first_of("%#") != std::string::npos;
    FUZZ_CHECK(cells[7] == formule_lien(number, style, systemSpreadsheet(style), escaped));
    return 0;
}
