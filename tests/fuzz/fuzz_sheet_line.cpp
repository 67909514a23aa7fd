// The spreadsheet line of any scan-list text, as the user may have typed it into the list: the
// number, cells that never begin a formula of their own, and the hyperlink formula last.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sheet.h"
#include "tests/fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor;
    if (size < 2)
        return 0;
    const std::int64_t n = 1 + data[0] * 7;
    const PathStyle style = data[1] & 1 ? PathStyle::Windows : PathStyle::Posix;
    const std::string_view scanLine(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::string line = ligne_tableur(n, scanLine, style);
    const std::string number = std::to_string(n) + "\t";

    // The columns: the text after the first bar, cut to 255 characters on a character boundary.
    const std::size_t bar = scanLine.find('|');
    const std::string_view all =
        bar == std::string_view::npos ? scanLine : scanLine.substr(bar + 1);
    const std::string_view kept = utf8Prefix(all, 255);

    // Calc's link escapes "%" and "#" when the five columns of the path hold one; Excel's never.
    std::size_t pathEnd = 0;
    for (int column = 0; column < 5 && pathEnd != std::string_view::npos; ++column)
        pathEnd = kept.find('\t', pathEnd + (column > 0));
    const bool escaped = style == PathStyle::Posix &&
                         kept.substr(0, pathEnd).find_first_of("%#") != std::string_view::npos;
    const std::string formula = "\t" + formule_lien(n, style, systemSpreadsheet(style), escaped);
    FUZZ_CHECK(line.compare(0, number.size(), number) == 0);
    FUZZ_CHECK(line.size() >= number.size() + formula.size());
    FUZZ_CHECK(line.compare(line.size() - formula.size(), formula.size(), formula) == 0);

    FUZZ_CHECK(all.substr(0, kept.size()) == kept);
    FUZZ_CHECK(kept.size() == all.size() ||
               (static_cast<unsigned char>(all[kept.size()]) & 0xC0) != 0x80);

    // Cell by cell, what the spreadsheet shows is the kept text; the cut columns come back empty.
    // Every cell is a constant formula, the empty ones included.
    const std::string_view cells(line.data() + number.size(),
                                 line.size() - number.size() - formula.size());
    FUZZ_CHECK(fuzz::countOf(cells, '\t') == fuzz::countOf(all, '\t'));
    std::string shownAll, shown;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = cells.find('\t', start);
        FUZZ_CHECK(cells.compare(start, 2, "=\"") == 0);
        FUZZ_CHECK(fuzz::shownText(cells.substr(start, tab - start), shown));
        shownAll += shown;
        if (tab == std::string_view::npos)
            break;
        shownAll += '\t';
        start = tab + 1;
    }
    const std::size_t lost = fuzz::countOf(all, '\t') - fuzz::countOf(kept, '\t');
    FUZZ_CHECK(shownAll == std::string(kept) + std::string(lost, '\t'));

    FUZZ_CHECK(texte_presse_papier({line}) == line + "\r\n");
    return 0;
}
