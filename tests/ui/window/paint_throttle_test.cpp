// The window's paint throttle, and the behaviour of Qt's backing store that it rests on.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include "ui/paint_throttle.h"

namespace {

// A top-level widget that counts its paints and the update requests that reach it.
class Counted : public QWidget {
  public:
    int paints = 0;
    int requests = 0;
    bool swallowRequests = false;
    vantor::ui::PaintThrottle* throttle = nullptr;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) {
            ++requests;
            if (swallowRequests)
                return true;
            if (throttle != nullptr && throttle->holdsBack(e))
                return true;
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Handles events as a walk does, in processEvents() calls rather than the event loop, until
// `done` or 5 s have passed.
template <typename Done>
bool handleLikeAWalk(Done done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QTest::qSleep(1);
    }
    return done();
}

// `w` shown and painted once, its update requests through `throttle` when one is given.
bool shownAndPainted(Counted& w, vantor::ui::PaintThrottle* throttle = nullptr) {
    w.throttle = throttle;
    w.resize(200, 100);
    w.show();
    return QTest::qWaitForWindowExposed(&w) && QTest::qWaitFor([&] { return w.paints > 0; });
}

}  // namespace

class PaintThrottleTest : public QObject {
    Q_OBJECT

  private slots:
    void anUpdateRequestSwallowedIsNotAskedForAgain();
    void aPaintHeldBackReachesTheWidgetDuringAWalk();
    void passingLetsAPaintThroughAtOnce();
};

// What the throttle relies on: once the backing store has posted its update request, it posts
// no other, however often the widget asks to be updated, until that one has been handled. A
// request held back is then owed, and posting one again paints what was asked.
void PaintThrottleTest::anUpdateRequestSwallowedIsNotAskedForAgain() {
    Counted w;
    QVERIFY(shownAndPainted(w));
    w.swallowRequests = true;
    const int paints = w.paints;
    const int requests = w.requests;
    w.update();
    QTRY_COMPARE(w.requests, requests + 1);
    for (int i = 0; i < 5; ++i) {
        w.update();
        QTest::qWait(20);
    }
    QCOMPARE(w.requests, requests + 1);
    QCOMPARE(w.paints, paints);

    w.swallowRequests = false;
    QCoreApplication::postEvent(&w, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    QTRY_VERIFY(w.paints > paints);
}

// A paint that comes too soon after the last one, during a walk's handling of events, is held
// back; the request posted again later, at low priority, reaches the widget through the walk's
// own processEvents() calls.
void PaintThrottleTest::aPaintHeldBackReachesTheWidgetDuringAWalk() {
    Counted w;
    vantor::ui::PaintThrottle throttle(w);
    QVERIFY(shownAndPainted(w, &throttle));

    throttle.setThrottling(true);
    const int requests = w.requests;
    w.repaint();  // the last paint: the throttle's interval starts now
    const int paints = w.paints;
    w.update();
    QVERIFY(handleLikeAWalk([&] { return w.requests > requests; }));
    QVERIFY(handleLikeAWalk([&] { return w.paints > paints; }));
    throttle.setThrottling(false);
}

void PaintThrottleTest::passingLetsAPaintThroughAtOnce() {
    Counted w;
    vantor::ui::PaintThrottle throttle(w);
    QVERIFY(shownAndPainted(w, &throttle));

    throttle.setThrottling(true);
    w.repaint();
    throttle.setPassing(true);
    const int paints = w.paints;
    w.update();
    // One request, handled at once: no timer is waited for.
    QVERIFY(handleLikeAWalk([&] { return w.paints > paints; }));
    QVERIFY(throttle.passing());
    throttle.setPassing(false);
    throttle.setThrottling(false);
}

QTEST_MAIN(PaintThrottleTest)
#include "paint_throttle_test.moc"
