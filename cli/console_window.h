#pragma once

#include <csignal>
#include <string>
#include <vector>

#include "engine/scan_state.h"
#include "engine/window.h"

namespace vantor::cli {

// The engine's window on a terminal: the lists live in memory, messages go to standard error,
// and the clipboard is what gets printed at the end.
class ConsoleWindow : public EngineWindow {
  public:
    ConsoleWindow(ScanOptions options, bool showProgress);

    // Set from the SIGINT handler; processEvents turns it into the engine's stop flag.
    static volatile std::sig_atomic_t interrupted;
    void attach(ScanState& state) { state_ = &state; }
    void setDirectory(const std::string& dir) { directory_ = dir; }
    void setMaskList(const std::string& masks) { maskList_ = masks; }
    const std::string& clipboard() const { return clipboard_; }
    void clearProgressLine();

    const ScanOptions& options() const override { return options_; }
    void processEvents() override;

    void appendScanLine(const std::string& line) override { scan_.push_back(line); }
    std::vector<std::string> scanLines() const override { return scan_; }
    void setScanLines(const std::vector<std::string>& lines) override { scan_ = lines; }
    void clearScanLines() override { scan_.clear(); }

    void setTotalText(const std::string&) override {}
    void setProgressText(const std::string& text) override;
    void repaintProgress() override {}
    void setMaskLabelText(const std::string&) override {}

    std::string currentDirText() const override { return directory_; }
    std::string maskListText() const override { return maskList_; }
    std::string directoryShown() const override { return directory_; }

    std::vector<std::string> processedDirs() const override { return processed_; }
    void appendProcessedDir(const std::string& dir) override { processed_.push_back(dir); }
    void clearProcessedDirs() override { processed_.clear(); }

    void clearSheetLines() override { sheet_.clear(); }
    void appendSheetLine(const std::string& line) override { sheet_.push_back(line); }
    std::vector<std::string> sheetLines() const override { return sheet_; }
    void setSheetVisible(bool) override {}
    void selectAllSheet() override {}
    void copyToClipboard(const std::string& text) override { clipboard_ = text; }

    void setHelpVisible(bool) override {}
    void setStopPanelVisible(bool) override {}
    void setBusyCursor(bool) override {}
    // The window's pauses let the user read its labels; a terminal has nothing to wait for.
    void pause(int) override {}

    void saveSettings() override {}
    void showMessage(const std::string& text) override;

  private:
    ScanOptions options_;
    bool showProgress_;
    bool progressShown_ = false;
    ScanState* state_ = nullptr;
    std::string directory_, maskList_, clipboard_;
    std::vector<std::string> scan_, sheet_, processed_;
};

}  // namespace vantor::cli
