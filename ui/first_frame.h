#pragma once

#include <QIcon>

class QWidget;

namespace vantor::ui {

// The program's icon: every size its pictures are made for, since the X server's icon property
// takes them all.
QIcon programIcon();

// Readies the window's first frame, on screen as early as the window allows:
// - the program's icon goes to `window`, and to the application with it, right after that frame:
//   reading its pictures and handing them to the display server would otherwise come before the
//   first pixels. A window that opens before that frame (a start-up box) has it at once, as it
//   shows;
// - the window's backing store is made as it shows, and its memory touched on a thread of its own
//   until the first expose, rather than page by page by the first paint;
// - until that frame, the raster engine's thread pool runs one thread (first_frame.cpp says why).
void prepareFirstFrame(QWidget& window);

}  // namespace vantor::ui
