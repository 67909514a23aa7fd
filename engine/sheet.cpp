#include "engine/sheet.h"

#include "platform/utf8.h"

namespace vantor {

std::string formule_lien(std::int64_t n, PathStyle style) {
    return formule_lien(n, style, systemSpreadsheet(style));
}

std::string formule_lien(std::int64_t n, PathStyle style, Spreadsheet spreadsheet) {
    return formule_lien(n, style, spreadsheet, false);
}

bool linkNeedsEscape(std::string_view path, Spreadsheet spreadsheet) {
    // Two memchr rather than find_first_of, which tests each byte against the set in turn.
    return spreadsheet != Spreadsheet::FrenchExcel &&
           (path.find('%') != path.npos || path.find('#') != path.npos);
}

std::string formule_lien(std::int64_t n, PathStyle style, Spreadsheet spreadsheet, bool escaped) {
    const std::string row = std::to_string(n);
    const bool windows = style == PathStyle::Windows;
    std::string path;
    path.reserve(16 + 5 * row.size());
    path += "B";
    path += row;
    path += "&C";
    path += row;
    path += "&D";
    path += row;
    path += windows ? "&\"\\\"&E" : "&\"/\"&E";
    path += row;
    path += "&F";
    path += row;
    std::string f = spreadsheet == Spreadsheet::FrenchExcel         ? "=LIEN_HYPERTEXTE("
                    : spreadsheet == Spreadsheet::FrenchLibreOffice ? "=LIEN.HYPERTEXTE("
                                                                    : "=HYPERLINK(";
    f.reserve(f.size() + 2 * path.size() + 64);
    if (!escaped || spreadsheet == Spreadsheet::FrenchExcel) {
        f += path;
    } else {
        // Calc takes the target for a URI reference: "%41" would be an escape and "#" would
        // start a fragment. The cell still shows the plain path, its second argument.
        const std::string substitute =
            spreadsheet == Spreadsheet::FrenchLibreOffice ? "SUBSTITUE(" : "SUBSTITUTE(";
        f += substitute + substitute + path + ";\"%\";\"%25\");\"#\";\"%23\");" + path;
    }
    f += ")";
    return f;
}

std::string_view utf8Prefix(std::string_view text, std::size_t count) {
    // In ASCII, the usual case, a character is a byte; unless a stray continuation byte follows,
    // which belongs to the character before it.
    const std::string_view head = text.substr(0, count);
    if (platform::utf8::isAscii(head) &&
        (head.size() == text.size() ||
         !platform::utf8::isContinuation(static_cast<unsigned char>(text[head.size()]))))
        return head;
    std::size_t i = 0;
    for (std::size_t chars = 0; i < text.size(); ++chars) {
        if (chars == count)
            break;
        i = platform::utf8::characterEnd(text, i);
    }
    return text.substr(0, i);
}

namespace {

// cellule_texte's text appended to `out`, by the runs between the double quotes.
void appendCell(std::string& out, std::string_view text) {
    out += "=\"";
    for (std::size_t from = 0;;) {
        const std::size_t quote = text.find('"', from);
        if (quote == std::string_view::npos) {
            out.append(text, from);
            break;
        }
        out.append(text, from, quote + 1 - from);
        out += '"';
        from = quote + 1;
    }
    out += '"';
}

}  // namespace

std::string cellule_texte(std::string_view text) {
    if (text.empty())
        return {};
    // A paste reads "007", "1e3", "5 mars", "12:30" or "VRAI" as a number, a date or a boolean,
    // strips surrounding quotes and computes "=1+1"; a constant formula keeps its text whatever
    // it is, in Excel and in LibreOffice, and so does the hyperlink path rebuilt from it.
    std::string cell;
    cell.reserve(text.size() + 4);
    appendCell(cell, text);
    return cell;
}

std::string ligne_tableur(std::int64_t n, std::string_view scanLine, PathStyle style) {
    SheetFormat format;
    format.style = style;
    return ligne_tableur(n, scanLine, format);
}

std::string ligne_tableur(std::int64_t n, std::string_view scanLine, const SheetFormat& format) {
    std::size_t bar = scanLine.find('|');
    const std::string_view whole =
        bar == std::string_view::npos ? scanLine : scanLine.substr(bar + 1);
    const std::string_view columns = utf8Prefix(whole, 255);
    const Spreadsheet spreadsheet = format.spreadsheet.value_or(systemSpreadsheet(format.style));
    // An empty cell too is a constant formula: a paste that skips empty cells, as Calc's does
    // by default, would leave an earlier list's cell there, and the row's link would name it.
    // The cells go into the line as they are made.
    std::string line;
    line.reserve(columns.size() + 128);
    line += std::to_string(n);
    line += '\t';
    bool escaped = false;
    int column = 0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = columns.find('\t', start);
        const std::string_view cell = columns.substr(start, tab - start);
        if (format.plainCells)
            line += cell;
        else
            appendCell(line, cell);
        // Drive, path, last directory, name and extension make the link's path; the size not.
        if (column++ < 5)
            escaped = escaped || linkNeedsEscape(cell, spreadsheet);
        if (tab == std::string_view::npos)
            break;
        line += '\t';
        start = tab + 1;
    }
    // Columns lost to the cut stay as empty cells, so that the formula keeps its column.
    // Counted past the cut only, with memchr: a deep folder's line is kilobytes long.
    std::size_t lost = 0;
    for (std::size_t at = whole.find('\t', columns.size()); at != std::string_view::npos;
         at = whole.find('\t', at + 1))
        ++lost;
    for (; lost > 0; --lost) {
        line += '\t';
        if (!format.plainCells)
            appendCell(line, {});
    }
    line += '\t';
    line += formule_lien(n, format.style, spreadsheet, escaped);
    return line;
}

std::string texte_presse_papier(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

namespace {

// A warning of the summary, after exactly two line feeds.
void appendWarning(std::string& m, const std::string& warning) {
    // The short form already ends with them.
    if (m.size() < 2 || m.compare(m.size() - 2, 2, "\n\n") != 0)
        m += "\n\n";
    m += "   Attention : " + warning;
}

}  // namespace

std::string message_resume(const Resume& r) {
    const std::string fate = r.listFate.empty() ? "Les " + std::to_string(r.compteur_liste) +
                                                      " résultats sont copiés dans le presse-papier"
                                                : r.listFate;
    std::string m = "   " + fate;
    if (r.compteur_exclus == 0) {
        m += "\n\n";
    } else {
        const std::string s = r.compteur_exclus > 1 ? "s" : "";
        m += "\n\n\n   " + std::to_string(r.compteur_exclus) + " fichier" + s + " exclu" + s +
             " car inférieur" + s + " en taille à " + r.limitText + " Mo     \n\n" +
             "     ce qui représente " + std::to_string(r.total_ko_exclus / 1000) + " Mo exclus";
    }
    if (r.capReached) {
        appendWarning(m, "la liste est limitée à " + std::to_string(r.maxLines) +
                             (r.maxLines == 1 ? " ligne" : " lignes") +
                             ", des entrées n'ont pas été listées.");
    }
    if (r.nonUtf8 == 1) {
        appendWarning(m, "1 nom n'est pas en UTF-8 : son lien ne peut pas l'ouvrir.");
    } else if (r.nonUtf8 > 1) {
        appendWarning(m, std::to_string(r.nonUtf8) +
                             " noms ne sont pas en UTF-8 : leurs liens ne peuvent pas les ouvrir.");
    }
    if (r.unreadCount == 1) {
        appendWarning(m, "1 dossier n'a pas pu être lu : " + r.firstUnread + ".");
    } else if (r.unreadCount > 1) {
        appendWarning(m, std::to_string(r.unreadCount) + " dossiers n'ont pas pu être lus, dont " +
                             r.firstUnread + ".");
    }
    return m;
}

}  // namespace vantor
