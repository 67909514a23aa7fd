#pragma once

#include <QObject>

#include <chrono>

class QEvent;
class QWidget;

namespace vantor::ui {

// A walk's handlings of events repaint a window at a slower pace than they come: painting is
// most of a handling's cost. While throttling, an update request that comes sooner than
// kInterval after the last paint is held back, and one request is posted again, at low
// priority, once the interval has passed. The backing store asks for no other paint until the
// request it posted has been handled, so the one held back is owed and always posted.
class PaintThrottle : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kInterval{40};

    explicit PaintThrottle(QWidget& window);

    // For the window's event(): true when `event` is an update request held back.
    bool holdsBack(QEvent* event);
    // Set during a walk's handling of events: the only time paints are held back.
    void setThrottling(bool on) { throttling_ = on; }
    // Lets the paints through while set, throttling or not: a repaint that must show at once.
    void setPassing(bool on) { passing_ = on; }
    bool passing() const { return passing_; }

  private:
    void postOwed();

    QWidget& window_;
    bool throttling_ = false;
    bool passing_ = false;
    bool owed_ = false;      // an update request was held back
    bool timerSet_ = false;  // the timer that posts it runs
    std::chrono::steady_clock::time_point lastPaint_{};
};

}  // namespace vantor::ui
