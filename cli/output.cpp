#include "cli/output.h"

namespace vantor::cli {

namespace {

// Whole lines go out together, so that a write never cuts a character in two for Windows'
// conversion, and in pieces large enough that the writes cost nothing beside the walk.
constexpr std::size_t kPiece = 64 * 1024;

void appendEscape(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
}

}  // namespace

std::string shownOnTerminal(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c0 = (c < 0x20 || c == 0x7f) && kept.find(text[i]) == std::string_view::npos;
        const bool c1 = c == 0xc2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if (c1) {
            appendEscape(out, c);
            appendEscape(out, static_cast<unsigned char>(text[++i]));
        } else if (c0) {
            appendEscape(out, c);
        } else {
            out += text[i];
        }
    }
    return out;
}

Output::Output(bool escape) : escape_(escape) {
    // One block for the whole run, rather than one per doubling until the first piece.
    pending_.reserve(kPiece + 4096);
}

void Output::write(std::string_view text) {
    if (escape_)
        pending_ += shownOnTerminal(text, "\t\r\n");
    else
        pending_ += text;
    if (pending_.size() >= kPiece)
        flush();
}

void Output::listLine(std::string_view line) {
    // The list's own structure, tabs and line ends, stays as it is.
    if (escape_)
        pending_ += shownOnTerminal(line, "\t");
    else
        pending_ += line;
    pending_ += "\r\n";
    if (pending_.size() >= kPiece)
        flush();
}

bool Output::flush() {
    if (status_ == platform::WriteStatus::Written && !pending_.empty())
        status_ = platform::writeOut(pending_, reason_);
    pending_.clear();
    return status_ == platform::WriteStatus::Written;
}

}  // namespace vantor::cli
