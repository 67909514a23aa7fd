#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantor::ui {

// Start-up work that the toolkit would do on the window's thread the first time it needs it,
// done beforehand on a thread of its own while that thread sets up the application and builds
// the window: the same calls, earlier and elsewhere, so that nothing drawn changes. Before the
// application exists, the font configuration is read (fontconfig's files, some 5 ms); once it
// exists, the font database is filled and the picture plugins are loaded, all of which Qt opens
// to ask about the first picture read.
class ToolkitAhead {
  public:
    // On the program's main thread, before the QApplication.
    ToolkitAhead();
    ~ToolkitAhead();
    ToolkitAhead(const ToolkitAhead&) = delete;
    ToolkitAhead& operator=(const ToolkitAhead&) = delete;

    // Once the QApplication is made.
    void applicationMade();
    // Before the QApplication goes: waits for the thread.
    void finish();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable told_;
    bool applicationMade_ = false;
    bool finishing_ = false;
    std::thread thread_;
};

}  // namespace vantor::ui
