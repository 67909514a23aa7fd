#include "ui/first_frame.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <QWindow>

#include <thread>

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
    ~FirstFrame() override {
        restorePool();
        joinToucher();
    }
    FirstFrame(const FirstFrame&) = delete;
    FirstFrame& operator=(const FirstFrame&) = delete;

    // The window's backing store, made as the window shows rather than at its first paint, has
    // its pages touched on a thread of its own while the window is mapped and its first expose
    // comes: the first paint, which fills all of it, otherwise took a page fault every 4 KB on
    // the window's thread (some 6 ms for the window's 4.8 MB). Only read, and over before the
    // first paint begins.
    void touchBackingStore() {
        QBackingStore* store = window_->backingStore();
        if (store == nullptr)
            return;
        store->resize(window_->size());
        const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
        if (image == nullptr || image->isNull())
            return;
        const uchar* bits = image->constBits();
        const qsizetype bytes = image->sizeInBytes();
        toucher_ = std::thread([bits, bytes] {
            for (qsizetype i = 0; i < bytes; i += 4096)
                static_cast<void>(*static_cast<const volatile uchar*>(bits + i));
        });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!window_)
            return false;
        switch (event->type()) {
            case QEvent::Paint:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window_)
                    painted_ = true;
                return false;
            case QEvent::Show:
                if (watched == window_ && !touched_) {
                    touched_ = true;
                    touchBackingStore();
                }
                // Another window shown first, a box over the window still unshown: it takes the
                // icon from its parent or the application as it shows, that is now.
                if (!delivering_ && watched->isWidgetType() && watched != window_ &&
                    static_cast<QWidget*>(watched)->isWindow()) {
                    give();
                }
                return false;
            case QEvent::Expose:
            case QEvent::UpdateRequest:
                if (delivering_ || (watched != window_->windowHandle() && watched != window_))
                    return false;
                joinToucher();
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
        joinToucher();
        restorePool();
        if (window_) {
            const QIcon icon = programIcon();
            window_->setWindowIcon(icon);
            QApplication::setWindowIcon(icon);
            readBusyCursor();
        }
        window_ = nullptr;
        deleteLater();
    }

    // The display reads a cursor from its theme at its first use and keeps it: the busy cursor's
    // would be the first run's, between the click and the walk. It is read now, on a window never
    // shown, so that nothing on screen changes.
    static void readBusyCursor() {
#ifndef Q_OS_WIN
        QWidget probe;
        probe.setAttribute(Qt::WA_DontShowOnScreen);
        probe.winId();
        probe.setCursor(Qt::WaitCursor);
#endif
    }

    void joinToucher() {
        if (toucher_.joinable())
            toucher_.join();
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
    std::thread toucher_;
    bool touched_ = false;
};

}  // namespace

void prepareFirstFrame(QWidget& window) {
    new FirstFrame(window);
}

}  // namespace vantor::ui
