#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/output.h"
#include "engine/scan_state.h"
#include "engine/window.h"

namespace vantor::cli {

// The engine's window on a terminal: the scan list lives in memory, messages go to standard
// error, and the spreadsheet list of the run whose list is printed goes to standard output line
// by line as the run makes it, never held whole.
class ConsoleWindow : public EngineWindow {
  public:
    // `escapeErr`: standard error is a terminal, which gets control characters shown.
    ConsoleWindow(ScanOptions options, Output& out, bool showProgress, bool escapeErr);

    // Set from the SIGINT handler; processEvents turns it into the engine's stop flag.
    static volatile std::sig_atomic_t interrupted;
    void attach(ScanState& state) { state_ = &state; }
    void setDirectory(const std::string& dir) { directory_ = dir; }
    void setMaskList(const std::string& masks) { maskList_ = masks; }
    // Whether the coming run's list is the one printed: the last run that is not refused. A run
    // stopped by Ctrl-C is the last one too, whatever was said.
    void setPrintedRun(bool printed) {
        printed_ = printed;
        stopSeen_ = false;
        written_ = 0;
    }
    // The run now over obeyed a Ctrl-C.
    bool stopSeen() const { return stopSeen_; }
    // Some directory could not be read, or not wholly.
    bool anyNotRead() const { return !told_.empty(); }
    void clearProgressLine();

    const ScanOptions& options() const override { return options_; }
    void processEvents() override;

    // A run takes the scan list once, to sort it, and gives it back sorted: the list is handed
    // over rather than copied, and the run whose list is printed keeps it alone, since no run
    // reads it after that one. A list twice over would cost as much memory as the output.
    void appendScanLine(const std::string& line) override { scan_.push_back(line); }
    std::vector<std::string> scanLines() const override { return std::move(scan_); }
    void setScanLines(const std::vector<std::string>& lines) override {
        if (!printed_)
            scan_ = lines;
    }
    void clearScanLines() override { scan_.clear(); }

    void setTotalText(const std::string&) override {}
    void setProgressText(const std::string& text) override;
    void setMaskLabelText(const std::string&) override {}

    std::string currentDirText() const override { return directory_; }
    std::string maskListText() const override { return maskList_; }
    std::string directoryShown() const override { return directory_; }

    std::vector<std::string> processedDirs() const override { return processed_; }
    void appendProcessedDir(const std::string& dir) override { processed_.push_back(dir); }
    void clearProcessedDirs() override { processed_.clear(); }

    // The lines went out as they came: nothing is left for the clipboard's copy.
    void clearSheetLines() override {}
    void appendSheetLine(const std::string& line) override;
    std::vector<std::string> sheetLines() const override { return {}; }
    void copyToClipboard(const std::string&) override {}

    void saveSettings() override {}
    void showMessage(const std::string& text) override;
    std::string listFateText() const override;
    void directoryNotRead(const std::string& dir, const std::string& reason) override;

  private:
    std::string forStderr(const std::string& text) const;

    ScanOptions options_;
    Output& out_;
    bool showProgress_;
    bool escapeErr_;
    bool progressShown_ = false;
    bool printed_ = true;
    bool stopSeen_ = false;
    std::int64_t written_ = 0;  // lines of this run handed to standard output
    ScanState* state_ = nullptr;
    std::string directory_, maskList_;
    mutable std::vector<std::string> scan_;
    std::vector<std::string> processed_;
    std::unordered_set<std::string> told_;  // directories not read, named once per invocation
};

}  // namespace vantor::cli
