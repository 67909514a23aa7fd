#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/scan_options.h"
#include "engine/window.h"

namespace vantor::test {

// A window without a screen: it holds what the real one would show and records every call, in
// order, as a readable line of `log`. processEvents() runs `onEvents`, which is where a test
// presses STOP, resets or starts another walk in the middle of one.
class FakeWindow : public EngineWindow {
  public:
    ScanOptions opts;

    std::vector<std::string> scan;       // Memo1
    std::vector<std::string> sheet;      // Memo2
    std::vector<std::string> processed;  // ListBox1
    std::string label28, label13, label7;
    std::string label1;    // the current directory as shown
    std::string fileEdit;  // the mask list
    std::string shownDir;  // DirectoryListBox1's directory
    std::string clipboard;
    std::vector<std::string> messages;
    bool sheetVisible = false;
    bool helpVisible = true;
    bool stopPanelVisible = false;
    bool busy = false;
    int pausedMs = 0;
    int progressRepaints = 0;
    int settingsSaves = 0;
    bool failSettingsWrite = false;
    std::string settingsPath = "vantor.ini";

    // Every call but options(), as "name" or "name: argument".
    std::vector<std::string> log;
    // When false, processEvents() and appendScanLine() stay out of `log`, so a walk of many
    // entries does not bury the calls a test looks for.
    bool logEvents = true;

    // Called with the number of processEvents() calls so far, this one included.
    std::function<void(int call)> onEvents;
    int eventCalls = 0;

    const ScanOptions& options() const override { return opts; }

    void processEvents() override {
        ++eventCalls;
        if (logEvents)
            log.push_back("processEvents");
        if (onEvents)
            onEvents(eventCalls);
    }

    // Waits on the file system stay out of `log` and of `eventCalls`: how often they come
    // depends on the machine. `onWait` runs at each, with the number of waits so far.
    std::function<void(int wait)> onWait;
    int waitCalls = 0;
    void processEventsWhileWaiting() override {
        ++waitCalls;
        if (onWait)
            onWait(waitCalls);
    }

    void appendScanLine(const std::string& line) override {
        if (logEvents)
            log.push_back("appendScanLine: " + line);
        scan.push_back(line);
    }
    std::vector<std::string> scanLines() const override { return scan; }
    void setScanLines(const std::vector<std::string>& lines) override {
        log.push_back("setScanLines");
        scan = lines;
    }
    void clearScanLines() override {
        log.push_back("clearScanLines");
        scan.clear();
    }

    void setTotalText(const std::string& text) override {
        log.push_back("setTotalText: " + text);
        label28 = text;
    }
    void setProgressText(const std::string& text) override {
        log.push_back("setProgressText: " + text);
        label13 = text;
    }
    void repaintProgress() override {
        log.push_back("repaintProgress");
        ++progressRepaints;
    }
    void setMaskLabelText(const std::string& text) override {
        log.push_back("setMaskLabelText: " + text);
        label7 = text;
    }

    std::string currentDirText() const override { return label1; }
    std::string maskListText() const override { return fileEdit; }
    std::string directoryShown() const override { return shownDir; }

    std::vector<std::string> processedDirs() const override { return processed; }
    void appendProcessedDir(const std::string& dir) override {
        log.push_back("appendProcessedDir: " + dir);
        processed.push_back(dir);
    }
    void clearProcessedDirs() override {
        log.push_back("clearProcessedDirs");
        processed.clear();
    }

    void clearSheetLines() override {
        log.push_back("clearSheetLines");
        sheet.clear();
    }
    void appendSheetLine(const std::string& line) override {
        log.push_back("appendSheetLine: " + line);
        sheet.push_back(line);
    }
    std::vector<std::string> sheetLines() const override { return sheet; }
    void setSheetVisible(bool visible) override {
        log.push_back(std::string("setSheetVisible: ") + (visible ? "true" : "false"));
        sheetVisible = visible;
    }
    void selectAllSheet() override { log.push_back("selectAllSheet"); }
    void copyToClipboard(const std::string& text) override {
        log.push_back("copyToClipboard");
        clipboard = text;
    }

    void setHelpVisible(bool visible) override {
        log.push_back(std::string("setHelpVisible: ") + (visible ? "true" : "false"));
        helpVisible = visible;
    }
    void setStopPanelVisible(bool visible) override {
        log.push_back(std::string("setStopPanelVisible: ") + (visible ? "true" : "false"));
        stopPanelVisible = visible;
    }
    void setBusyCursor(bool b) override {
        log.push_back(std::string("setBusyCursor: ") + (b ? "true" : "false"));
        busy = b;
    }
    void pause(int milliseconds) override {
        log.push_back("pause: " + std::to_string(milliseconds));
        pausedMs += milliseconds;
    }

    void saveSettings() override {
        log.push_back("saveSettings");
        if (failSettingsWrite)
            throw SettingsWriteError("Impossible d'écrire dans " + settingsPath);
        ++settingsSaves;
    }
    void showMessage(const std::string& text) override {
        log.push_back("showMessage: " + text);
        messages.push_back(text);
    }

    // How many entries of `log` start with `prefix`.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : log)
            if (l.compare(0, prefix.size(), prefix) == 0)
                ++n;
        return n;
    }
};

// The engine as on Linux, whatever the system: "/" paths, the decimal comma.
inline EngineConfig posixConfig() {
    EngineConfig c;
    c.style = PathStyle::Posix;
    c.decimalSeparator = ",";
    return c;
}

// The engine as on Windows, whatever the system: drive letters and backslashes, the decimal
// comma, the French collation.
inline EngineConfig windowsConfig() {
    EngineConfig c;
    c.style = PathStyle::Windows;
    c.decimalSeparator = ",";
    c.collationLocale = "fr_FR";
    return c;
}

}  // namespace vantor::test
