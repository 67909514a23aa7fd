#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantor::platform {

// Whether standard error is a terminal, where a progress line makes sense.
bool stderrIsTerminal();
// Whether standard output is a terminal, which takes control characters as commands.
bool stdoutIsTerminal();
// Standard output passes bytes through untouched (no CR added before LF).
void setBinaryStdout();

// The command line's arguments after the program's name, in UTF-8: on Windows read from the
// wide command line, so that a name outside the ANSI code page arrives whole.
std::vector<std::string> arguments(int argc, char** argv);

// Writes UTF-8 text to standard output or standard error. POSIX passes the bytes on; Windows
// shows a console the text itself and gives a file or a pipe the ANSI code page, as the
// clipboard's plain text has it.
// Standard output's writes are whole or fail: a broken pipe apart, `reason` then gets the
// system's words. Standard error's are not checked, having nowhere else to say so.
enum class WriteStatus { Written, BrokenPipe, Failed };
WriteStatus writeOut(std::string_view utf8, std::string& reason);
// From now on a file or a pipe on standard output gets UTF-8 on Windows too, so that a name
// outside the ANSI code page arrives whole; a console and standard error are as before.
void setUtf8Stdout();
void writeErr(std::string_view utf8);

}  // namespace vantor::platform
