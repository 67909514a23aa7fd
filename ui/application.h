#pragma once

#include <thread>

#include "ui/tform1.h"

namespace vantor::ui {

// What the running program gives its window: the settings beside it, the primary screen and
// its own file. Needs the QApplication.
StartupEnvironment currentStartupEnvironment();

// Names the application and its taskbar button after the window, as its message boxes are.
void nameApplicationAfter(const TForm1& form);

// Reads the system's font configuration on a thread of its own while the application opens the
// display: the window's first text would otherwise wait some 10 ms for it. Made before the
// QApplication; its thread, long done by then, is joined when it goes.
class FontConfigWarmUp {
  public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

  private:
    std::thread thread_;
};

}  // namespace vantor::ui
