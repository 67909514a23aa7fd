#include "cli/console_window.h"

#include <utility>

#include "platform/terminal.h"

namespace vantor::cli {

volatile std::sig_atomic_t ConsoleWindow::interrupted = 0;

ConsoleWindow::ConsoleWindow(ScanOptions options, Output& out, bool showProgress, bool escapeErr)
    : options_(std::move(options)), out_(out), showProgress_(showProgress), escapeErr_(escapeErr) {}

bool ConsoleWindow::betweenEntries(WalkMoment) {
    if (!interrupted || stopSeen_)
        return false;
    stopSeen_ = true;
    // Nothing is walked after this run: its list is the one printed.
    printed_ = true;
    return true;
}

void ConsoleWindow::progress(const std::string& text) {
    if (!showProgress_)
        return;
    platform::writeErr("\r\033[Kvantor-liste : " + forStderr(text));
    progressShown_ = true;
}

void ConsoleWindow::clearProgressLine() {
    if (!progressShown_)
        return;
    platform::writeErr("\r\033[K");
    progressShown_ = false;
}

void ConsoleWindow::copyToClipboard(const std::vector<std::string>& lines) {
    if (!printed_)
        return;
    clearProgressLine();
    for (const std::string& line : lines)
        out_.listLine(line);
    written_ += static_cast<std::int64_t>(lines.size());
}

void ConsoleWindow::runEnded(const RunOutcome& outcome) {
    std::string text;
    switch (outcome.kind) {
        case RunOutcome::Kind::Failed:
            return;  // the error is told by the caller
        case RunOutcome::Kind::Refused:
            text = outcome.message;
            break;
        case RunOutcome::Kind::Ran:
        case RunOutcome::Kind::Stopped: {
            Resume r = outcome.summary;
            r.listFate = listFate(r.compteur_liste);
            text = message_resume(r);
            break;
        }
    }
    clearProgressLine();
    platform::writeErr(forStderr(text) + "\n");
}

void ConsoleWindow::directoryNotRead(const std::string& dir, const std::string& reason) {
    if (!told_.insert(dir).second)
        return;
    clearProgressLine();
    platform::writeErr("vantor-liste : " + forStderr(dir) + " : " + forStderr(reason) + "\n");
}

// Nothing goes to the clipboard: the summary tells what went out, or that the list waits for
// the last directory, since a run's list holds the earlier runs' lines too.
std::string ConsoleWindow::listFate(std::int32_t listed) const {
    if (printed_) {
        return std::to_string(written_) + (written_ > 1 ? " lignes écrites" : " ligne écrite") +
               " sur la sortie standard";
    }
    return std::to_string(listed) + (listed > 1 ? " lignes" : " ligne") +
           " dans la liste, qui sera écrite après le dernier répertoire";
}

std::string ConsoleWindow::forStderr(const std::string& text) const {
    return escapeErr_ ? shownOnTerminal(text, "\n") : text;
}

}  // namespace vantor::cli
