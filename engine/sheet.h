#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/path_style.h"

namespace vantor {

// The spreadsheet whose hyperlink function the formula calls: French Excel spells it
// LIEN_HYPERTEXTE, French LibreOffice Calc LIEN.HYPERTEXTE, both in English HYPERLINK.
enum class Spreadsheet { FrenchExcel, FrenchLibreOffice, English };

// The spreadsheet of the system: French Excel on Windows, LibreOffice Calc elsewhere.
constexpr Spreadsheet systemSpreadsheet(PathStyle style) {
    return style == PathStyle::Windows ? Spreadsheet::FrenchExcel : Spreadsheet::FrenchLibreOffice;
}

// How the spreadsheet list is written.
struct SheetFormat {
    PathStyle style = kNativePathStyle;      // the path separator in the formula
    std::optional<Spreadsheet> spreadsheet;  // empty: the system's
    bool plainCells = false;                 // the columns as plain text, for scripts
};

// The hyperlink formula of spreadsheet row n, rebuilding the entry's path from cells B to F.
std::string formule_lien(std::int64_t n, PathStyle style);
std::string formule_lien(std::int64_t n, PathStyle style, Spreadsheet spreadsheet);
// The same with, when `escaped`, a link target in which "%" becomes "%25" and "#" "%23", built
// by the spreadsheet's own SUBSTITUE/SUBSTITUTE; the cell still shows the plain path. French
// Excel keeps the plain formula: see docs/robustness.md.
std::string formule_lien(std::int64_t n, PathStyle style, Spreadsheet spreadsheet, bool escaped);

// Whether a row whose path holds `path` needs the escaped link in `spreadsheet`: LibreOffice
// reads "%41" in a link target as an escape and "#" as the start of a fragment.
bool linkNeedsEscape(std::string_view path, Spreadsheet spreadsheet);

// A non-empty cell text as the constant formula ="..." of that text, inner double quotes
// doubled; the empty text unchanged.
std::string cellule_texte(std::string_view text);

// Spreadsheet-list line n from a scan-list line: the number, the entry's columns (the text after
// the line's first "|", at most 255 characters, each column through cellule_texte unless plain
// cells are asked for, an empty one as ="" then; a column that the cut drops stays as an empty
// cell) and the formula, escaped where the columns B to F hold "%" or "#", tab-separated.
std::string ligne_tableur(std::int64_t n, std::string_view scanLine, const SheetFormat& format);
std::string ligne_tableur(std::int64_t n, std::string_view scanLine, PathStyle style);

// What goes on the clipboard: every line followed by CR LF, the last one included.
std::string texte_presse_papier(const std::vector<std::string>& lines);

// The scan list's cap between two reset commands, unless the program sets another.
inline constexpr std::int32_t kMaxLines = 1050;

struct Resume {
    std::int32_t compteur_liste = 0;
    std::int32_t compteur_exclus = 0;
    std::int64_t total_ko_exclus = 0;
    std::string limitText;  // Edit1's text, unconverted
    bool capReached = false;
    std::int32_t maxLines = kMaxLines;
    std::size_t unreadCount = 0;   // distinct directories not read, or not wholly
    std::string firstUnread = {};  // the first of them met
    std::int32_t nonUtf8 = 0;      // names of the list that are not valid UTF-8
    std::string listFate = {};     // the first line after its blanks; empty: the clipboard's
};

// The message shown at the end of a processing run.
std::string message_resume(const Resume& r);

// The first `count` characters of a UTF-8 text, never cutting a character in two.
std::string_view utf8Prefix(std::string_view text, std::size_t count);

}  // namespace vantor
