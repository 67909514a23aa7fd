#include "cli/console_window.h"

#include <cstdio>
#include <utility>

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
    std::fprintf(stderr, "\r\033[Kvantor-liste : %s", text.c_str());
    std::fflush(stderr);
    progressShown_ = true;
}

void ConsoleWindow::clearProgressLine() {
    if (!progressShown_)
        return;
    std::fputs("\r\033[K", stderr);
    progressShown_ = false;
}

void ConsoleWindow::showMessage(const std::string& text) {
    clearProgressLine();
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace vantor::cli
