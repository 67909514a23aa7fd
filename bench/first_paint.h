#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace vantor::bench {

// Ends the event loop once `window` has been painted for the first time, the window itself or
// any control in it: "shown" as the user sees it, not merely asked to show. A window that its
// controls cover whole gets no paint event of its own.
inline void quitAtFirstPaint(QWidget& window) {
    class Filter : public QObject {
      public:
        Filter(QWidget& window) : QObject(&window), window_(&window) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && !done_ && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == window_) {
                done_ = true;
                // At once where the loop runs: work that the window leaves until after its
                // first paint, on a timer, is no part of it.
                if (QThread::currentThread()->loopLevel() > 0)
                    QCoreApplication::exit(0);
                else
                    quitOnceInLoop();
            }
            return QObject::eventFilter(watched, event);
        }

      private:
        // A paint that comes while start-up still handles events of its own, before the event
        // loop runs, would leave exit() with no loop to end.
        static void quitOnceInLoop() {
            QTimer::singleShot(0, qApp, [] {
                if (QThread::currentThread()->loopLevel() > 0) {
                    QCoreApplication::exit(0);
                } else {
                    quitOnceInLoop();
                }
            });
        }
        QPointer<QWidget> window_;
        bool done_ = false;
    };
    qApp->installEventFilter(new Filter(window));
}

}  // namespace vantor::bench
