// STOP and "Quitter" while a directory of the run hangs: the window handles its events while the
// walk waits, so both act at once, and the run ends with the lines it has.
#include <QTimer>

#include <functional>

#include "support/hanging_dir.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

class HangTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void stopWhileADirectoryHangs();
    void quitterWhileADirectoryHangs();

  private:
    // Clicks `button` once a reader is blocked in the hanging directory.
    void clickOnceBlocked(const char* button) {
        auto* poll = new QTimer(w_.get());
        QObject::connect(poll, &QTimer::timeout, w_.get(), [this, poll, button] {
            if (hang_->readers() == 0)
                return;
            poll->stop();
            click(*w_, button);
        });
        poll->start(1);
    }

    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<HangingDir> hang_;
    std::unique_ptr<ui::TForm1> w_;
};

void HangTest::init() {
    folder_ = std::make_unique<ProgramFolder>();
    folder_->root.file("arbre/a.mkv", 20'000'000);
    folder_->root.file("arbre/lent/b.mkv", 20'000'000);
    folder_->writeSettings("_rep_crt=" + folder_->path("arbre") + "\n");
    hang_ = std::make_unique<HangingDir>(folder_->path("arbre/lent"));
    ui::StartupEnvironment env = testEnvironment(folder_->paths(), {1920, 1080});
    env.beforeRead = hang_->hook();
    w_ = showWindow(std::move(env));
}

// The block goes before the window, so that no reader is left in it.
void HangTest::cleanup() {
    hang_->release();
    w_.reset();
    hang_.reset();
}

void HangTest::stopWhileADirectoryHangs() {
    BoxAnswerer boxes;
    clickOnceBlocked("Button6");
    click(*w_, "SpeedButton1");
    QCOMPARE(hang_->readers(), 1);
    QCOMPARE(boxes.boxes.size(), 1);  // the summary
    QVERIFY(!clipboardText().contains(QStringLiteral("\tb\t")));
    QVERIFY(control<QWidget>(*w_, "Panel3")->isHidden());
    QCOMPARE(labelText(*w_, "Label13"), QString("Terminé"));
}

void HangTest::quitterWhileADirectoryHangs() {
    BoxAnswerer boxes;
    QSignalSpy quit(w_.get(), &ui::TForm1::quitRequested);
    clickOnceBlocked("SpeedButton2");
    click(*w_, "SpeedButton1");
    QCOMPARE(quit.count(), 1);
    QVERIFY(w_->ending());
    QVERIFY(boxes.boxes.isEmpty());  // the summary box closed at once
    QCOMPARE(labelText(*w_, "Label13"), QString("Terminé"));
}

QTEST_MAIN(HangTest)
#include "hang_test.moc"
