#pragma once

// Under X11 the clipboard's text lives in the program that copied it. With no clipboard manager
// to take it over at the end, a small detached process of the same program keeps serving it
// until another program takes the clipboard, as on Windows, where the system keeps it.

#include <string>

namespace vantor::app {

// The switch that makes the program the keeper: `vantor --garde-presse-papier DISPLAY`, the
// text on its standard input; it tells that it owns the clipboard by a byte on descriptor 3.
inline constexpr const char* kKeeperSwitch = "--garde-presse-papier";

// The usage line the keeper prints, on standard error, when it is run by hand without a sound
// argument.
inline constexpr const char* kKeeperUsage =
    "usage : vantor --garde-presse-papier AFFICHAGE < texte (garde le texte dans le "
    "presse-papier de l'affichage X AFFICHAGE)\n";

// Starts the keeper for `text`, which the program owns on the X display `display`, from the
// program image that runs (a replaced or deleted program file does not stop it). Returns once
// the keeper owns the clipboard, or after at most 3 seconds; does nothing where the keeper
// cannot start, and stops a keeper that could not be given the whole text.
void keepClipboardAfterExit(const std::string& text, const std::string& display);

// The keeper's whole life: reads the text, leaves the session, serves the clipboard until
// another owner takes it or the X connection is lost. Returns the exit status: 2 with the usage
// line when the arguments are not `--garde-presse-papier DISPLAY` with a display it can open,
// or when the text would come from a terminal.
int runClipboardKeeper(int argc, char** argv);

}  // namespace vantor::app
