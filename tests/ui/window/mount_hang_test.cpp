// A mount or a directory that does not answer, in-process: the window shows and answers at
// start-up, a double click on such a directory can be given up by STOP, "Quitter" or the close
// box, and so can "Valider" waiting on one.
#include <QComboBox>
#include <QPlainTextEdit>

#include "support/hanging_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/drive_combo_box.h"
#include "ui/navigator/file_list_box.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

class MountHangTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void startUpWithAMountThatHangs();
    void startUpInADirectoryThatHangs();
    void aStartDirectoryFoundMissingLateGivesWay();
    void doubleClickOnAHangingDirectoryThenStop();
    void endingWhileADoubleClickWaits_data();
    void endingWhileADoubleClickWaits();
    void validerOnAHangingDirectoryThenStop();

  private:
    // The window, started in `dir`, with the volumes of the tree: arbre, and the mount mnt.
    // `checks` and `reads` say what of mnt (or of `hanging`) hangs until released.
    void openAt(const std::string& dir, bool checks, bool reads) {
        folder_->writeSettings("_rep_crt=" + folder_->path(dir) + "\n");
        ui::StartupEnvironment env = testEnvironment(folder_->paths(), {1920, 1080});
        if (checks)
            env.beforeCheck = hang_->hook();
        if (reads)
            env.beforeRead = hang_->hook();
        const std::string tree = folder_->root.str();
        const std::string mnt = folder_->path("mnt");
        env.volumeTable = [tree, mnt] {
            return std::vector<platform::Volume>{{tree, tree, "ARBRE"}, {mnt, mnt, "NAS"}};
        };
        w_ = showWindow(std::move(env));
    }
    void hangOn(const std::string& rel) {
        hang_ = std::make_unique<HangingDir>(folder_->path(rel));
    }
    // A double click on the entry `name` of the directory list.
    void doubleClick(const QString& name) {
        auto* list = directories();
        const QPoint at = list->visualRect(ui::test::entryShowing(*list, name)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    ui::DirectoryListBox* directories() const {
        return control<ui::DirectoryListBox>(*w_, "DirectoryListBox1");
    }
    ui::FileListBox* files() const { return control<ui::FileListBox>(*w_, "FileListBox1"); }
    ui::DriveComboBox* drives() const { return control<ui::DriveComboBox>(*w_, "DriveComboBox1"); }
    QString path(const std::string& rel) const {
        return QString::fromStdString(folder_->path(rel));
    }

    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<HangingDir> hang_;
    std::unique_ptr<ui::TForm1> w_;
};

void MountHangTest::init() {
    folder_ = std::make_unique<ProgramFolder>();
    folder_->root.file("arbre/a.mkv");
    folder_->root.file("arbre/lent/b.mkv");
    folder_->root.file("mnt/c.mkv");
    hangOn("mnt");
}

// The block goes before the window, so that no reader is left in it.
void MountHangTest::cleanup() {
    hang_->release();
    w_.reset();
    hang_.reset();
    folder_.reset();
}

// The window ends its start-up at once; the drive list shows the volumes that answered, and the
// one that does not after two seconds, marked, until it answers.
void MountHangTest::startUpWithAMountThatHangs() {
    openAt("arbre", true, true);
    QTRY_VERIFY(w_->startedUp());
    QCOMPARE(labelText(*w_, "Label2"), QString("1 fichiers dans rep. courant"));
    QTRY_COMPARE(drives()->count(), 1);
    QCOMPARE(drives()->currentIndex(), 0);
    QCOMPARE(hang_->readers(), 1);
    auto* paints = new PaintCounter(directories()->viewport());
    directories()->viewport()->update();
    QTRY_VERIFY(paints->paints > 0);
    QTRY_COMPARE_WITH_TIMEOUT(drives()->count(), 2, 10000);
    QVERIFY(drives()->itemText(1).endsWith(" (ne répond pas)"));
    QVERIFY(drives()->itemText(1).contains("NAS"));
    QCOMPARE(drives()->currentIndex(), 0);
    // Chosen by the user, it is waited for while the window answers; STOP gives it up.
    drives()->setFocus();
    atNextEvents([&] { click(*w_, "Button6"); });
    QTest::keyClick(drives(), Qt::Key_Down);
    QCOMPARE(directories()->directory(), path("arbre"));
    QCOMPARE(drives()->currentIndex(), 0);
    QVERIFY(control<QWidget>(*w_, "Panel3")->isVisible());
    hang_->release();
    QTRY_VERIFY(!drives()->itemText(1).endsWith(" (ne répond pas)"));
    QCOMPARE(drives()->count(), 2);
    QTest::keyClick(drives(), Qt::Key_Down);
    QCOMPARE(directories()->directory(), path("mnt"));
}

// Started in a directory whose check and reading hang: the window shows on it and answers; its
// lists and Label2 fill in once it answers.
void MountHangTest::startUpInADirectoryThatHangs() {
    openAt("mnt", true, true);
    QVERIFY(!w_->startedUp());
    QCOMPARE(directories()->directory(), path("mnt"));
    QCOMPARE(directories()->texts().last(), QString("mnt"));
    QCOMPARE(labelText(*w_, "Label9"), path("mnt"));
    click(*w_, "Button6");
    QVERIFY(control<QWidget>(*w_, "Panel3")->isVisible());
    click(*w_, "Button5");
    QVERIFY(control<QWidget>(*w_, "Memo3")->isVisible());
    hang_->release();
    QTRY_VERIFY(w_->startedUp());
    QCOMPARE(labelText(*w_, "Label2"), QString("1 fichiers dans rep. courant"));
    QCOMPARE(w_->rep_crt(), folder_->path("mnt"));
}

// A stored directory whose check answers only after start-up, that it is gone: the navigator
// then moves to the program's folder, as start-up would have.
void MountHangTest::aStartDirectoryFoundMissingLateGivesWay() {
    hangOn("parti");
    openAt("parti", true, false);
    QCOMPARE(directories()->directory(), path("parti"));
    hang_->release();
    QTRY_COMPARE(directories()->directory(), folder_->qdir());
    QTRY_COMPARE(w_->rep_crt(), folder_->dir());
    QCOMPARE(labelText(*w_, "Label1"), folder_->qdir());
}

// The double click waits for the directory's check while the window answers; STOP gives it up,
// and the list stays where it was, also once the directory answers.
void MountHangTest::doubleClickOnAHangingDirectoryThenStop() {
    hangOn("arbre/lent");
    openAt("arbre", true, false);
    QTRY_VERIFY(w_->startedUp());
    QVERIFY(directories()->waitUntilListed());
    auto* paints = new PaintCounter(directories()->viewport());
    bool answered = false;
    atNextEvents([&] {
        directories()->viewport()->update();
        QTimer::singleShot(20, qApp, [&] {
            QVERIFY(paints->paints > 0);
            click(*w_, "Button5");
            answered = control<QWidget>(*w_, "Memo3")->isVisible();
            click(*w_, "Button6");
        });
    });
    doubleClick("lent");
    QVERIFY(answered);
    QCOMPARE(hang_->readers(), 1);
    QVERIFY(w_->engine().state().arret_demande);
    QVERIFY(control<QWidget>(*w_, "Panel3")->isVisible());
    QCOMPARE(directories()->directory(), path("arbre"));
    hang_->release();
    QTest::qWait(50);
    QCOMPARE(directories()->directory(), path("arbre"));
    doubleClick("lent");  // it answers now
    QCOMPARE(directories()->directory(), path("arbre/lent"));
}

void MountHangTest::endingWhileADoubleClickWaits_data() {
    QTest::addColumn<bool>("quitter");
    QTest::newRow("Quitter") << true;
    QTest::newRow("close box") << false;
}

// "Quitter" or the close box while a double click waits: the wait ends, the window goes, and
// neither waits for the check still blocked. Only "Quitter" writes the settings.
void MountHangTest::endingWhileADoubleClickWaits() {
    QFETCH(bool, quitter);
    hangOn("arbre/lent");
    openAt("arbre", true, false);
    QTRY_VERIFY(w_->startedUp());
    QVERIFY(directories()->waitUntilListed());
    folder_->writeSettings("");
    QSignalSpy quit(w_.get(), &ui::TForm1::quitRequested);
    atNextEvents([&] {
        if (quitter)
            click(*w_, "SpeedButton2");
        else
            w_->close();
    });
    doubleClick("lent");
    QVERIFY(w_->ending());
    QCOMPARE(quit.count(), quitter ? 1 : 0);
    QCOMPARE(QString::fromStdString(folder_->settingsText()).contains("_rep_crt="), quitter);
    QCOMPARE(directories()->directory(), path("arbre"));
    w_.reset();
    QCOMPARE(hang_->readers(), 1);  // still blocked: released by cleanup()
}

// "Valider" waits for the re-read of a directory that hangs while the window answers; STOP gives
// the wait up and "Valider" ends; the listing fills the list once it comes.
void MountHangTest::validerOnAHangingDirectoryThenStop() {
    openAt("mnt", false, true);
    QCOMPARE(hang_->readers(), 0);
    QTRY_COMPARE(hang_->readers(), 1);
    typeInto(*w_, "FileEdit", "mkv");
    atNextEvents([&] { click(*w_, "Button6"); });
    click(*w_, "Button1");
    QVERIFY(!files()->isListed());
    QCOMPARE(labelText(*w_, "Label7"), QString("*.mkv"));
    QCOMPARE(control<QPlainTextEdit>(*w_, "Memo2")->toPlainText(), QString());  // the reset ran
    QVERIFY(control<QWidget>(*w_, "Panel3")->isVisible());
    hang_->release();
    QTRY_VERIFY(files()->isListed());
    QCOMPARE(files()->fileNames(), QStringList{"c.mkv"});
}

QTEST_MAIN(MountHangTest)
#include "mount_hang_test.moc"
