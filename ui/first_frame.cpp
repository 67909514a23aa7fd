#include "ui/first_frame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <QWindow>

namespace vantor::ui {

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 96, 128, 144}) {
        icon.addFile(size == 48 ? QStringLiteral(":/vantor/vantor.png")
                                : QStringLiteral(":/vantor/vantor-%1.png").arg(size),
                     QSize(size, size));
    }
    return icon;
}

namespace {

// Watches the application's events until the window's first frame. The expose or update request
// that paints it is delivered from within the filter, so that the icon follows that frame before
// any other event is handled (a test's look at the window included).
//
// Until then the pool of the raster engine runs one thread: it takes every fill of 96 rows or
// more in pieces of 64, and the first paint's are small (the memos' scroll bars, tall and
// narrow), so that waking a thread for each piece cost more than the pieces. One thread wakes
// once per fill. The pieces and their pixels are the same.
class FirstFrame : public QObject {
  public:
    explicit FirstFrame(QWidget& window)
        : QObject(&window),
          window_(&window),
          poolThreads_(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        qApp->installEventFilter(this);
    }
    ~FirstFrame() override { restorePool(); }
    FirstFrame(const FirstFrame&) = delete;
    FirstFrame& operator=(const FirstFrame&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!window_)
            return false;
        switch (event->type()) {
            case QEvent::Paint:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window_)
                    painted_ = true;
                return false;
            case QEvent::Show:
                // Another window shown first, a box over the window still unshown: it takes the
                // icon from its parent or the application as it shows, that is now.
                if (!delivering_ && watched->isWidgetType() && watched != window_ &&
                    static_cast<QWidget*>(watched)->isWindow()) {
                    give();
                }
                return false;
            case QEvent::Expose:
            case QEvent::UpdateRequest:
                if (delivering_ || watched != window_->windowHandle())
                    return false;
                delivering_ = true;
                QCoreApplication::sendEvent(watched, event);
                delivering_ = false;
                if (painted_)
                    give();
                return true;
            default:
                return false;
        }
    }

  private:
    // The window's own icon first: the application's then reaches only the other windows.
    void give() {
        qApp->removeEventFilter(this);
        restorePool();
        if (window_) {
            const QIcon icon = programIcon();
            window_->setWindowIcon(icon);
            QApplication::setWindowIcon(icon);
        }
        window_ = nullptr;
        deleteLater();
    }

    void restorePool() {
        if (poolThreads_ > 0)
            QThreadPool::globalInstance()->setMaxThreadCount(poolThreads_);
        poolThreads_ = 0;
    }

    QPointer<QWidget> window_;
    int poolThreads_;
    bool delivering_ = false;
    bool painted_ = false;
};

}  // namespace

void prepareFirstFrame(QWidget& window) {
    new FirstFrame(window);
}

}  // namespace vantor::ui
