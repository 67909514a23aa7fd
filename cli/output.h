#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace vantor::cli {

// A text as a terminal should show it: each control character, but those of `kept`, as a
// visible escape such as \x1b, so that a name cannot move the cursor, change the title or write
// to the clipboard. C1 controls (U+0080 to U+009F) are written as the escapes of their bytes.
std::string shownOnTerminal(std::string_view text, std::string_view kept);

// Standard output, written in pieces of whole lines and checked. After the first failure
// nothing more is written; `status()` and `reason()` say what went wrong.
class Output {
  public:
    // `escape`: standard output is a terminal, which gets control characters shown.
    explicit Output(bool escape);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // `text` as it is; a piece of the list gets CR LF after it.
    void write(std::string_view text);
    void listLine(std::string_view line);
    // Writes what is held back. False once a write has failed.
    bool flush();

    platform::WriteStatus status() const { return status_; }
    const std::string& reason() const { return reason_; }

  private:
    bool escape_;
    std::string pending_;
    platform::WriteStatus status_ = platform::WriteStatus::Written;
    std::string reason_;
};

}  // namespace vantor::cli
