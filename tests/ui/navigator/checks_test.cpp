// The navigator's checks on a path that hangs: the window's thread handles events while it waits,
// a wait given up leaves the navigator where it was, and the threads blocked are bounded.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <stdexcept>

#include "tests/support/hanging_dir.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/checks.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/drive_combo_box.h"
#include "ui/navigator/file_list_box.h"

using vantor::platform::PathKind;
using vantor::test::HangingDir;
using vantor::test::TempDir;
using namespace vantor::ui;
using vantor::ui::test::qPath;

namespace {

// Runs `action` the next time events are handled: inside a wait.
template <typename F>
void whileWaiting(F action) {
    QTimer::singleShot(0, qApp, std::move(action));
}

}  // namespace

class ChecksTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        tree_ = std::make_unique<TempDir>();
        tree_->dir("arbre/lent/sous");
        tree_->dir("arbre/vif");
        tree_->file("arbre/lent/b.mkv");
        lent_ = tree_->str() + "/arbre/lent";
        hang_ = std::make_unique<HangingDir>(lent_);
    }
    void cleanup() {
        hang_->release();
        hang_.reset();
        tree_.reset();
    }

    void aQuestionAskedTwiceIsAskedOnce() {
        std::atomic<int> asked{0};
        const auto work = [&asked, hook = hang_->hook(), path = lent_] {
            ++asked;
            hook(path);
            return CheckAnswer::ofKind(PathKind::Directory);
        };
        const auto first = Check::ask("test:once", work);
        QTRY_COMPARE(hang_->readers(), 1);
        const auto second = Check::ask("test:once", work);
        QCOMPARE(first.get(), second.get());
        QVERIFY(!first->answered());
        hang_->release();
        QVERIFY(first->waitQuietly(std::chrono::seconds(30)));
        QCOMPARE(asked.load(), 1);
        QCOMPARE(second->answer().kind, PathKind::Directory);
        // Answered, it is asked afresh.
        QVERIFY(Check::ask("test:once", work)->waitQuietly(std::chrono::seconds(30)));
        QCOMPARE(asked.load(), 2);
    }

    // The wait handles events, and abandonWaits() ends it; the answer still reaches whoever
    // asked to be told.
    void aWaitGivenUpEndsAndTheAnswerComesLater() {
        const auto check = Check::kindOf(QString::fromStdString(lent_), hang_->hook());
        bool handled = false;
        whileWaiting([&] {
            handled = true;
            abandonWaits();
        });
        QVERIFY(!await(*check).has_value());
        QVERIFY(handled);
        std::optional<PathKind> told;
        QObject context;
        check->whenAnswered(&context, [&](const CheckAnswer& a) { told = a.kind; });
        hang_->release();
        QTRY_VERIFY(told.has_value());
        QCOMPARE(*told, PathKind::Directory);
    }

    void whatTheWorkThrowsIsThrownByTheWait() {
        const auto check =
            Check::ask("test:throws", []() -> CheckAnswer { throw std::runtime_error("raté"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(*check));
    }

    // Threads blocked for long do not hold up the questions behind them, up to a bound in all.
    void blockedChecksAreBounded() {
        std::vector<std::unique_ptr<HangingDir>> hangs;
        std::vector<std::shared_ptr<Check>> checks;
        const auto entered = [&] {
            int n = 0;
            for (const auto& h : hangs)
                n += h->readers();
            return n;
        };
        const auto ask = [&](int i) {
            const QString path = qPath(tree_->path()) + u"/bloque"_qs + QString::number(i);
            hangs.push_back(std::make_unique<HangingDir>(path.toStdString()));
            checks.push_back(Check::kindOf(path, hangs.back()->hook()));
        };
        for (int i = 0; i < Check::kMaxThreads; ++i)
            ask(i);
        QTRY_COMPARE(entered(), Check::kMaxThreads);
        // A question past them is answered once they count as blocked, events handled.
        const auto vif = Check::kindOf(qPath(tree_->path() / "arbre/vif"), {});
        QTRY_VERIFY(vif->answered());
        QCOMPARE(vif->answer().kind, PathKind::Directory);
        for (int i = Check::kMaxThreads; i < Check::kMaxThreadsInAll + 2; ++i)
            ask(i);
        QTRY_COMPARE_WITH_TIMEOUT(entered(), Check::kMaxThreadsInAll, 30000);
        QTest::qWait(int(Check::kStuckAfter.count()) * 2);
        QCOMPARE(entered(), Check::kMaxThreadsInAll);
        for (const auto& h : hangs)
            h->release();
        for (const auto& c : checks)
            QVERIFY(c->waitQuietly(std::chrono::seconds(30)));
        QCOMPARE(entered(), Check::kMaxThreadsInAll + 2);
        QCOMPARE(checks.back()->answer().kind, PathKind::Missing);
    }

    // A double click on a directory whose check hangs: the list answers meanwhile, and a wait
    // given up leaves it where it was, also once the answer comes.
    void openingAHangingDirectoryWaitsAndCanBeGivenUp() {
        DirectoryListBox list;
        list.setCheckHook(hang_->hook());
        const QString arbre = qPath(tree_->path() / "arbre");
        list.setDirectory(arbre);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.waitUntilListed());
        QSignalSpy changed(&list, &DirectoryListBox::changed);
        int paintsWhileWaiting = -1;
        whileWaiting([&] {
            paintsWhileWaiting = hang_->readers();
            list.viewport()->repaint();
            abandonWaits();
        });
        list.setDirectory(u"lent"_qs);
        QCOMPARE(paintsWhileWaiting, 1);
        QCOMPARE(list.directory(), QDir::toNativeSeparators(arbre));
        QCOMPARE(changed.count(), 0);
        hang_->release();
        QTest::qWait(50);
        QCOMPARE(list.directory(), QDir::toNativeSeparators(arbre));
        // Answering, it opens.
        list.setDirectory(u"lent"_qs);
        QCOMPARE(list.directory(), QDir::toNativeSeparators(arbre + u"/lent"_qs));
        QCOMPARE(changed.count(), 1);
    }

    // A later change of directory made while an earlier one waits wins.
    void aLaterChangeOvertakesOneThatWaits() {
        DirectoryListBox list;
        list.setCheckHook(hang_->hook());
        const QString arbre = qPath(tree_->path() / "arbre");
        list.setDirectory(arbre);
        whileWaiting([&] {
            list.setDirectory(arbre + u"/vif"_qs);
            hang_->release();
        });
        list.setDirectory(arbre + u"/lent"_qs);
        QCOMPARE(list.directory(), QDir::toNativeSeparators(arbre + u"/vif"_qs));
    }

    // The file list's own checks: a file-path text naming a file that hangs.
    void aFileNameThatHangsCanBeGivenUp() {
        FileListBox files;
        files.setCheckHook(hang_->hook());
        files.setDirectory(qPath(tree_->path() / "arbre"));
        QVERIFY(files.waitUntilListed());
        whileWaiting([] { abandonWaits(); });
        files.setFileName(QString::fromStdString(lent_));
        QCOMPARE(files.directory(), QDir::toNativeSeparators(qPath(tree_->path() / "arbre")));
        hang_->release();
        files.setFileName(QString::fromStdString(lent_));
        QCOMPARE(files.directory(), QDir::toNativeSeparators(QString::fromStdString(lent_)));
    }

    // Volumes show as they answer; one silent for two seconds shows as such, can be chosen, and
    // loses the mark once it answers.
    void theDriveListFillsInAsVolumesAnswer() {
        const std::string arbre = tree_->str() + "/arbre";
        const std::string vif = arbre + "/vif";
        DirectoryListBox list;
        list.setCheckHook(hang_->hook());
        list.setDirectory(QString::fromStdString(vif));
        DriveComboBox drives;
        drives.setCheckHook(hang_->hook());
        drives.setDirectoryList(&list);
        QSignalSpy changed(&drives, &DriveComboBox::volumesChanged);
        drives.readVolumes(hang_->hook(), [&] {
            return std::vector<vantor::platform::Volume>{
                {vif, vif, "VIF"},
                {lent_, lent_, "LENT"},
                {arbre + "/absent", arbre + "/absent", ""}};
        });
        QTRY_COMPARE(drives.count(), 1);
        QCOMPARE(drives.itemText(0), volumeCaption({QString::fromStdString(vif),
                                                    QString::fromStdString(vif), u"VIF"_qs}));
        QCOMPARE(drives.drive(), QString::fromStdString(vif));
        QCOMPARE(hang_->readers(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(drives.count(), 2, 10000);
        const int silent = drives.itemText(0).contains(u"LENT") ? 0 : 1;
        QVERIFY(drives.isSilent(silent));
        QVERIFY(drives.itemText(silent).endsWith(u" (ne répond pas)"_qs));
        QVERIFY(drives.itemText(silent).startsWith(volumeCaption(
            {QString::fromStdString(lent_), QString::fromStdString(lent_), u"LENT"_qs})));

        // Chosen, it waits for the volume while events are handled; STOP gives it up.
        whileWaiting([] { abandonWaits(); });
        drives.setDrive(QString::fromStdString(lent_));
        QCOMPARE(list.directory(), QDir::toNativeSeparators(QString::fromStdString(vif)));
        QCOMPARE(drives.drive(), QString::fromStdString(vif));

        hang_->release();
        QTRY_VERIFY(!drives.isSilent(silent));
        QCOMPARE(drives.count(), 2);
        QCOMPARE(drives.itemText(silent),
                 volumeCaption(
                     {QString::fromStdString(lent_), QString::fromStdString(lent_), u"LENT"_qs}));
        drives.setDrive(QString::fromStdString(lent_));
        QCOMPARE(list.directory(), QDir::toNativeSeparators(QString::fromStdString(lent_)));
        QVERIFY(changed.count() >= 3);
    }

  private:
    std::unique_ptr<TempDir> tree_;
    std::string lent_;
    std::unique_ptr<HangingDir> hang_;
};

VANTOR_REGISTER_TEST(ChecksTest);

#include "checks_test.moc"
