#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/output.h"
#include "engine/window.h"

namespace vantor::cli {

// The engine's window on a terminal: messages go to standard error, and the spreadsheet list
// of the run whose list is printed goes to standard output, where the window would copy it to
// the clipboard, a piece at a time as the run makes it (the engine keeps no spreadsheet list).
class ConsoleWindow : public EngineWindow {
  public:
    // `escapeErr`: standard error is a terminal, which gets control characters shown.
    ConsoleWindow(ScanOptions options, Output& out, bool showProgress, bool escapeErr);

    // Set from the SIGINT handler; the walk is asked to stop at its next entry.
    static volatile std::sig_atomic_t interrupted;
    // Whether the coming run's list is the one printed: the last run that is not refused. A run
    // stopped by Ctrl-C is the last one too, whatever was said.
    void setPrintedRun(bool printed) {
        printed_ = printed;
        stopSeen_ = false;
        written_ = 0;
    }
    // Some directory could not be read, or not wholly.
    bool anyNotRead() const { return !told_.empty(); }
    void clearProgressLine();

    const ScanOptions& options() const override { return options_; }
    bool betweenEntries(WalkMoment moment) override;
    bool walkEnded() override { return betweenEntries(WalkMoment::Entries); }
    void runEnded(const RunOutcome& outcome) override;
    void progress(const std::string& text) override;
    void copyToClipboard(const std::vector<std::string>& lines) override;
    void directoryNotRead(const std::string& dir, const std::string& reason) override;

  private:
    std::string forStderr(const std::string& text) const;
    // What became of the run's list, for the summary's first line.
    std::string listFate(std::int32_t listed) const;

    ScanOptions options_;
    Output& out_;
    bool showProgress_;
    bool escapeErr_;
    bool progressShown_ = false;
    bool printed_ = true;
    bool stopSeen_ = false;
    std::int64_t written_ = 0;              // lines of this run handed to standard output
    std::unordered_set<std::string> told_;  // directories not read, named once per invocation
};

}  // namespace vantor::cli
