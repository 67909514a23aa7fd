#pragma once

// The window program's own options, read before any display is opened so that they work where
// there is none; Qt's options go on to Qt.

#include <optional>
#include <string>
#include <vector>

namespace vantor::app {

// The text of --help.
std::string usageText();

// Answers --help, --version and an argument that is neither the program's nor Qt's: returns the
// exit status once answered. Otherwise fills `qtArguments` with the program's name and Qt's own
// options, followed by a null pointer, for QApplication, and returns nothing.
std::optional<int> answerCommandLine(int argc, char** argv, std::vector<char*>& qtArguments);

}  // namespace vantor::app
