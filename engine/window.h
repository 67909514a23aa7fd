#pragma once

#include <string>
#include <vector>

#include "engine/scan_options.h"

namespace vantor {

// What the listing engine needs from the main window, and nothing of how the window does it.
// The Qt window implements it; the tests use a fake that records every call. The steps at the
// end only change what a screen shows, so a front end without one keeps their defaults.
class EngineWindow {
  public:
    virtual ~EngineWindow() = default;

    // The scan options, kept up to date by the window as its controls change.
    virtual const ScanOptions& options() const = 0;

    // Lets the window handle its pending events. Any command may run nested in here.
    virtual void processEvents() = 0;
    // The same, where skipping would cost a whole walk's worth of delay: after a mask's walk.
    // A window that handles its events only every few milliseconds handles them here always.
    virtual void processEventsNow() { processEvents(); }
    // The same while the walk waits on the file system for its next entry: STOP, Esc and
    // "Quitter" must act at once, however long a directory takes.
    virtual void processEventsWhileWaiting() { processEventsNow(); }

    // The scan list (Memo1).
    virtual void appendScanLine(const std::string& line) = 0;
    virtual std::vector<std::string> scanLines() const = 0;
    virtual void setScanLines(const std::vector<std::string>& lines) = 0;
    virtual void clearScanLines() = 0;

    // Label28, the totals; Label13, progress and state; Label7, the mask.
    virtual void setTotalText(const std::string& text) = 0;
    virtual void setProgressText(const std::string& text) = 0;
    virtual void setMaskLabelText(const std::string& text) = 0;

    // Label1: the current directory as the window shows it.
    virtual std::string currentDirText() const = 0;
    // FileEdit: the mask list.
    virtual std::string maskListText() const = 0;
    // The directory that DirectoryListBox1 shows now.
    virtual std::string directoryShown() const = 0;

    // The processed-directories list (ListBox1).
    virtual std::vector<std::string> processedDirs() const = 0;
    virtual void appendProcessedDir(const std::string& dir) = 0;
    virtual void clearProcessedDirs() = 0;

    // The spreadsheet list (Memo2), as the user may have edited it.
    virtual void clearSheetLines() = 0;
    virtual void appendSheetLine(const std::string& line) = 0;
    virtual std::vector<std::string> sheetLines() const = 0;
    // Replaces the clipboard's content with this plain text.
    virtual void copyToClipboard(const std::string& text) = 0;

    // enregistre_parametres; throws SettingsWriteError when the file cannot be written.
    virtual void saveSettings() = 0;
    // A plain message box with an "OK" button.
    virtual void showMessage(const std::string& text) = 0;
    // What became of the run's list, for the summary's first line: empty for the window's copy
    // to the clipboard; a front end that writes the list elsewhere says where, and how much.
    virtual std::string listFateText() const { return {}; }

    // Presentation only.
    virtual void repaintProgress() {}
    virtual void setSheetVisible(bool) {}  // Memo2
    virtual void selectAllSheet() {}
    virtual void setHelpVisible(bool) {}       // Memo3
    virtual void setStopPanelVisible(bool) {}  // Panel3
    virtual void setBusyCursor(bool) {}        // hourglass or arrow, window-wide
    // Blocks the thread without handling any window event.
    virtual void pause(int) {}
    // A directory the walk could not read, or not wholly, with the system's reason: once per run
    // for each, as met. The run's summary counts them; a window has nothing more to do.
    virtual void directoryNotRead(const std::string& /*dir*/, const std::string& /*reason*/) {}
};

}  // namespace vantor
