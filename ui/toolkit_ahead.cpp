#include "ui/toolkit_ahead.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QThread>

#ifdef VANTOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace vantor::ui {

ToolkitAhead::ToolkitAhead() {
    // Qt takes the first thread that asks for its thread data for the main one.
    QThread::currentThread();
    thread_ = std::thread([this] { run(); });
}

ToolkitAhead::~ToolkitAhead() {
    finish();
}

void ToolkitAhead::applicationMade() {
    std::lock_guard lock(mutex_);
    applicationMade_ = true;
    told_.notify_all();
}

void ToolkitAhead::finish() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
        told_.notify_all();
    }
    thread_.join();
}

void ToolkitAhead::run() {
#ifdef VANTOR_HAVE_FONTCONFIG
    // Qt's font database starts with the same call; fontconfig makes its configuration once.
    FcInit();
#endif
    {
        std::unique_lock lock(mutex_);
        told_.wait(lock, [this] { return applicationMade_ || finishing_; });
        if (!applicationMade_)
            return;
    }
    // Both are thread-safe in Qt, and hold a lock that the window's thread waits on if it comes
    // to them first.
    QFontDatabase::families();
    QImageReader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/dirclosed-16.png"))
        .canRead();
}

}  // namespace vantor::ui
