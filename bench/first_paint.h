#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace vantor::bench {

// Ends the event loop once `window` has been painted for the first time: "shown" as the user
// sees it, not merely asked to show.
inline void quitAtFirstPaint(QWidget& window) {
    class Filter : public QObject {
      public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && !done_) {
                done_ = true;
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            }
            return QObject::eventFilter(watched, event);
        }

      private:
        bool done_ = false;
    };
    window.installEventFilter(new Filter(&window));
}

}  // namespace vantor::bench
