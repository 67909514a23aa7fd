#pragma once

#include "ui/tform1.h"

namespace vantor::ui {

// What the running program gives its window: the settings beside it, the primary screen and
// its own file. Needs the QApplication.
StartupEnvironment currentStartupEnvironment();

// Names the application after the window, as its message boxes are. The window gives the
// application its icon itself, after its first frame (prepareFirstFrame).
void nameApplicationAfter(const TForm1& form);

}  // namespace vantor::ui
