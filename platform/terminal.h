#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantor::platform {

// Whether standard error is a terminal, where a progress line makes sense.
bool stderrIsTerminal();
// Standard output passes bytes through untouched (no CR added before LF).
void setBinaryStdout();

// The command line's arguments after the program's name, in UTF-8: on Windows read from the
// wide command line, so that a name outside the ANSI code page arrives whole.
std::vector<std::string> arguments(int argc, char** argv);

// Writes UTF-8 text to standard output or standard error. POSIX passes the bytes on; Windows
// shows a console the text itself and gives a file or a pipe the ANSI code page, as the
// clipboard's plain text has it.
void writeOut(std::string_view utf8);
void writeErr(std::string_view utf8);

}  // namespace vantor::platform
