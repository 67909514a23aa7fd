#include "cli/console_window.h"

#include <utility>

#include "platform/terminal.h"

namespace vantor::cli {

volatile std::sig_atomic_t ConsoleWindow::interrupted = 0;

ConsoleWindow::ConsoleWindow(ScanOptions options, Output& out, bool showProgress, bool escapeErr)
    : options_(std::move(options)), out_(out), showProgress_(showProgress), escapeErr_(escapeErr) {}

void ConsoleWindow::processEvents() {
    if (interrupted && state_ && !stopSeen_) {
        state_->arret_demande = true;
        stopSeen_ = true;
        // Nothing is walked after this run: its list is the one printed.
        printed_ = true;
    }
}

void ConsoleWindow::setProgressText(const std::string& text) {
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

void ConsoleWindow::appendSheetLine(const std::string& line) {
    if (!printed_)
        return;
    clearProgressLine();
    out_.listLine(line);
    ++written_;
}

void ConsoleWindow::showMessage(const std::string& text) {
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
std::string ConsoleWindow::listFateText() const {
    if (printed_) {
        return std::to_string(written_) + (written_ > 1 ? " lignes écrites" : " ligne écrite") +
               " sur la sortie standard";
    }
    const std::int32_t listed = state_ ? state_->compteur_liste : 0;
    return std::to_string(listed) + (listed > 1 ? " lignes" : " ligne") +
           " dans la liste, qui sera écrite après le dernier répertoire";
}

std::string ConsoleWindow::forStderr(const std::string& text) const {
    return escapeErr_ ? shownOnTerminal(text, "\n") : text;
}

}  // namespace vantor::cli
