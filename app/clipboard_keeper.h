#pragma once

// Under X11 the clipboard's text lives in the program that copied it. With no clipboard manager
// to take it over at the end, a small detached process of the same program keeps serving it
// until another program takes the clipboard, as on Windows, where the system keeps it.

#include <string>

namespace vantor::app {

// The switch that makes the program the keeper: `vantor --garde-presse-papier DISPLAY`, the
// text on its standard input.
inline constexpr const char* kKeeperSwitch = "--garde-presse-papier";

// Starts the keeper for `text`, which the program owns on the X display `display`, and returns
// at once; it does nothing where the keeper cannot start.
void keepClipboardAfterExit(const std::string& text, const std::string& display);

// The keeper's whole life: reads the text, leaves the session, serves the clipboard until
// another owner takes it or the X connection is lost. Returns the exit status.
int runClipboardKeeper();

}  // namespace vantor::app
