/*
 * Measures each update request against the last one let through. However many are held back, one
 * timer runs and one request is posted, which then passes through holdsBack() like any other. A
 * request 15 ms after a paint starts a timer of about 25 ms.
 */
#include "ui/paint_throttle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace vantor::ui {

PaintThrottle::PaintThrottle(QWidget& window) : QObject(&window), window_(window) {}

bool PaintThrottle::holdsBack(QEvent* event) {
    if (event->type() != QEvent::UpdateRequest)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (throttling_ && !passing_ && now - lastPaint_ < kInterval) {
        owed_ = true;
        if (!timerSet_) {
            timerSet_ = true;
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                kInterval - (now - lastPaint_));
            QTimer::singleShot(std::max<int>(1, int(wait.count())), this, [this] {
                timerSet_ = false;
                postOwed();
            });
        }
        return true;
    }
    // Letting a request through settles what is owed, so a timer still running posts nothing.
    lastPaint_ = now;
    owed_ = false;
    return false;
}

void PaintThrottle::postOwed() {
    if (!owed_)
        return;
    owed_ = false;
    QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

}  // namespace vantor::ui
