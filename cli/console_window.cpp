#include "cli/console_window.h"

#include <utility>

#include "platform/terminal.h"

namespace vantor::cli {

volatile std::sig_atomic_t ConsoleWindow::interrupted = 0;

ConsoleWindow::ConsoleWindow(ScanOptions options, bool showProgress)
    : options_(std::move(options)), showProgress_(showProgress) {}

void ConsoleWindow::processEvents() {
    if (interrupted && state_)
        state_->arret_demande = true;
}

void ConsoleWindow::setProgressText(const std::string& text) {
    if (!showProgress_)
        return;
    platform::writeErr("\r\033[Kvantor-liste : " + text);
    progressShown_ = true;
}

void ConsoleWindow::clearProgressLine() {
    if (!progressShown_)
        return;
    platform::writeErr("\r\033[K");
    progressShown_ = false;
}

void ConsoleWindow::showMessage(const std::string& text) {
    clearProgressLine();
    platform::writeErr(text + "\n");
}

}  // namespace vantor::cli
