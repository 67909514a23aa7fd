// The navigator on a directory whose listing hangs: the window shows, paints and answers while
// both lists wait for it, they fill in once it is released, and the steps that need the file list
// wait for it while handling events, in their order.
#include <QPlainTextEdit>

#include "support/hanging_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

class NavigatorHangTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void theWindowAnswersWhileAListingHangs_data();
    void theWindowAnswersWhileAListingHangs();
    // Its readers, released by cleanup(), end while the next cases run.
    void quitterWhileValiderWaitsOnAHang();
    void stopDuringStartupStaysSet();
    void validerWaitsForTheListingWhileAnswering();
    void aMaskTypedWhileTheListingHangsIsKept();

  private:
    // The window, started in `dir`, every listing of arbre/lent hanging until released.
    void openAt(const std::string& dir) {
        folder_->writeSettings("_rep_crt=" + folder_->path(dir) + "\n");
        ui::StartupEnvironment env = testEnvironment(folder_->paths(), {1920, 1080});
        env.beforeRead = hang_->hook();
        w_ = showWindow(std::move(env));
    }
    // From the window started in arbre, a double click on lent, whose reading then hangs.
    void openLent() {
        openAt("arbre");
        QTRY_VERIFY(w_->startedUp());
        auto* list = directories();
        QVERIFY(list->waitUntilListed());
        const QPoint at = list->visualRect(ui::test::entryShowing(*list, "lent")).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);  // a double click's events
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(list->directory(), QString::fromStdString(folder_->path("arbre/lent")));
    }
    ui::DirectoryListBox* directories() const {
        return control<ui::DirectoryListBox>(*w_, "DirectoryListBox1");
    }
    ui::FileListBox* files() const { return control<ui::FileListBox>(*w_, "FileListBox1"); }

    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<HangingDir> hang_;
    std::unique_ptr<ui::TForm1> w_;
};

void NavigatorHangTest::init() {
    folder_ = std::make_unique<ProgramFolder>();
    folder_->root.file("arbre/a.mkv");
    folder_->root.file("arbre/lent/b.mkv");
    folder_->root.file("arbre/lent/c.avi");
    folder_->root.dir("arbre/lent/sous");
    hang_ = std::make_unique<HangingDir>(folder_->path("arbre/lent"));
}

// The block goes before the window, so that no reader is left in it.
void NavigatorHangTest::cleanup() {
    hang_->release();
    w_.reset();
    hang_.reset();
    folder_.reset();
}

void NavigatorHangTest::theWindowAnswersWhileAListingHangs_data() {
    QTest::addColumn<bool>("atStartup");
    QTest::newRow("start-up in the directory") << true;
    QTest::newRow("directory opened in the list") << false;
}

void NavigatorHangTest::theWindowAnswersWhileAListingHangs() {
    QFETCH(bool, atStartup);
    if (atStartup) {
        openAt("arbre/lent");
    } else {
        openLent();
    }
    const QString lent = QString::fromStdString(folder_->path("arbre/lent"));
    QTRY_COMPARE(hang_->readers(), 1);  // one for both lists
    QCOMPARE(w_->startedUp(), !atStartup);
    QVERIFY(!files()->isListed());
    QCOMPARE(files()->model()->rowCount(), 0);
    QCOMPARE(directories()->texts().last(), QString("lent"));  // the chain, at once

    // It paints, the waiting list too, takes clicks and keys, and its refresh returns at once.
    auto* paints = new PaintCounter(directories()->viewport());
    directories()->viewport()->update();
    QTRY_VERIFY(paints->paints > 0);
    click(*w_, "Button5");
    QVERIFY(control<QWidget>(*w_, "Memo3")->isVisible());
    typeInto(*w_, "Edit1", "25");
    QCOMPARE(control<QLineEdit>(*w_, "Edit1")->text(), QString("25"));
    QTest::mouseMove(directories(), {50, 50});  // the first may only enter the list
    QTest::mouseMove(directories(), {60, 40});
    QTRY_COMPARE(labelText(*w_, "Label1"), lent);

    // A new mask re-reads the directory: it waits for the reading in flight, no new reader.
    auto* edit = control<QLineEdit>(*w_, "FileEdit");
    typeInto(*w_, "FileEdit", "*.mkv");
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(files()->mask(), QString("*.mkv"));
    QCoreApplication::processEvents();
    QCOMPARE(hang_->readers(), 1);

    hang_->release();
    QTRY_VERIFY(files()->isListed());
    QCOMPARE(files()->fileNames(), QStringList{"b.mkv"});
    QTRY_VERIFY(directories()->isListed());
    QCOMPARE(directories()->texts().last(), QString("sous"));
    QTRY_COMPARE(labelText(*w_, "Label2"), QString("1 fichiers dans rep. courant"));
    QVERIFY(w_->startedUp());
}

// STOP while start-up's listing hangs: start-up's steps, all done before the window showed, leave
// it set, and Label2 gets its count once the listing is in. Start-up reads its directory once.
void NavigatorHangTest::stopDuringStartupStaysSet() {
    openAt("arbre/lent");
    QTRY_COMPARE(hang_->readers(), 1);
    QCOMPARE(labelText(*w_, "Label2"), QString("nb fic dans rép crt"));  // the design's text
    click(*w_, "Button6");
    QVERIFY(w_->engine().state().arret_demande);
    QVERIFY(!w_->startedUp());
    hang_->release();
    QTRY_VERIFY(w_->startedUp());
    QCOMPARE(labelText(*w_, "Label2"), QString("2 fichiers dans rep. courant"));
    QVERIFY(w_->engine().state().arret_demande);
    QVERIFY(control<QWidget>(*w_, "Panel3")->isVisible());
    QCOMPARE(hang_->readers(), 1);  // for both lists
}

// "Valider" re-reads the file list and waits for it, the window answering, before the reset and
// Label7.
void NavigatorHangTest::validerWaitsForTheListingWhileAnswering() {
    openLent();
    QTRY_COMPARE(hang_->readers(), 1);
    typeInto(*w_, "FileEdit", "mkv");
    auto* sheet = control<QPlainTextEdit>(*w_, "Memo2");
    bool listedWhileWaiting = true;
    QString label7WhileWaiting;
    QString sheetWhileWaiting;
    atNextEvents([&] {
        listedWhileWaiting = files()->isListed();
        label7WhileWaiting = labelText(*w_, "Label7");
        sheetWhileWaiting = sheet->toPlainText();
        click(*w_, "Button5");
        hang_->release();
    });
    click(*w_, "Button1");
    QVERIFY(!listedWhileWaiting);
    QCOMPARE(label7WhileWaiting, QString("mkv"));  // as typed
    QCOMPARE(sheetWhileWaiting, QString("Liste triée et numérotée copiée dans le presse-papier"));
    QVERIFY(control<QWidget>(*w_, "Memo3")->isVisible());
    QVERIFY(files()->isListed());
    QCOMPARE(files()->fileNames(), QStringList{"b.mkv"});
    QCOMPARE(labelText(*w_, "Label7"), QString("*.mkv"));
    QCOMPARE(sheet->toPlainText(), QString());
}

// "Quitter" while "Valider" waits on a hanging listing: the wait ends, the window goes, and
// neither waits for the blocked readers.
void NavigatorHangTest::quitterWhileValiderWaitsOnAHang() {
    openLent();
    QTRY_COMPARE(hang_->readers(), 1);
    QSignalSpy quit(w_.get(), &ui::TForm1::quitRequested);
    typeInto(*w_, "FileEdit", "mkv");
    atNextEvents([&] { click(*w_, "SpeedButton2"); });
    click(*w_, "Button1");
    QCOMPARE(quit.count(), 1);
    QVERIFY(w_->ending());
    QVERIFY(!files()->isListed());
    w_.reset();
    QCOMPARE(hang_->readers(), 1);  // still blocked: released by cleanup()
}

// A mask typed into FileEdit after a change of directory stays when that directory's listing
// comes; a listing asked for after the typing sets the edit's text again.
void NavigatorHangTest::aMaskTypedWhileTheListingHangsIsKept() {
    openLent();
    QTRY_COMPARE(hang_->readers(), 1);
    auto* edit = control<QLineEdit>(*w_, "FileEdit");
    QCOMPARE(edit->text(), QString("*.*"));
    typeInto(*w_, "FileEdit", "*.avi");
    hang_->release();
    QTRY_VERIFY(files()->isListed());
    QCOMPARE(files()->fileNames(), (QStringList{"b.mkv", "c.avi"}));
    QCOMPARE(edit->text(), QString("*.avi"));
    QCOMPARE(labelText(*w_, "Label7"), QString("*.avi"));

    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);  // the typed mask to the list
    QTRY_VERIFY(files()->isListed());
    QCOMPARE(files()->fileNames(), QStringList{"c.avi"});
    QCOMPARE(edit->text(), QString("*.avi"));
    // A directory opened afterwards shows its own mask again.
    files()->reread();
    QVERIFY(files()->waitUntilListed());
    QCOMPARE(edit->text(), QString("*.avi"));
}

QTEST_MAIN(NavigatorHangTest)
#include "navigator_hang_test.moc"
