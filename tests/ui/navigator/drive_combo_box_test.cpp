/*
 * Checks how a DriveComboBox and a DirectoryListBox follow each other, with directories of a
 * temporary tree standing as volumes so that the machine's own drives play no part. Choosing a
 * drive moves the list, and moving the list selects the drive that holds its directory, or none.
 * The box also remembers a directory for a drive it leaves, so the tests depend on the order of
 * their moves. init() starts them with the list in k/x and the box linked to it.
 */
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/drive_combo_box.h"

using vantor::test::TempDir;
using vantor::ui::DirectoryListBox;
using vantor::ui::DriveComboBox;
using vantor::ui::Volume;
using vantor::ui::test::qPath;

class DriveComboBoxTest : public QObject {
    Q_OBJECT

  private slots:
    // Three volumes of our own: k and l side by side, m mounted inside l.
    void init() {
        tree_ = std::make_unique<TempDir>();
        for (const char* dir : {"k/x", "l/deep", "l/m"})
            tree_->dir(dir);
        root_ = qPath(tree_->path());
        // A directory under l/m lies within both l and m; the innermost volume is the one to be
        // selected. m has no label, which puts a caption without one to the test as well.
        volumes_ = {{u"k"_qs, root_ + u"/k"_qs, u"ONE"_qs},
                    {u"l"_qs, root_ + u"/l"_qs, u"TWO"_qs},
                    {u"m"_qs, root_ + u"/l/m"_qs, QString()}};
        list_ = std::make_unique<DirectoryListBox>();
        // Set before the link, so setDirectoryList() has to pick k from where the list already is.
        list_->setDirectory(root_ + u"/k/x"_qs);
        drives_ = std::make_unique<DriveComboBox>();
        drives_->setVolumes(volumes_);
        drives_->setDirectoryList(list_.get());
    }
    void cleanup() {
        // Box and list are linked both ways, so the box goes while its list still exists.
        drives_.reset();
        list_.reset();
        tree_.reset();
    }

    void showsOneEntryPerVolumeAndFollowsTheList() {
        QCOMPARE(drives_->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(drives_->itemText(i), vantor::ui::volumeCaption(volumes_[i]));
        QVERIFY(drives_->itemText(0).contains(u"ONE"));
        QCOMPARE(drives_->drive(), u"k"_qs);
        QCOMPARE(list_->driveComboBox(), drives_.get());
    }

    void setDriveMovesTheListOnlyToAnotherDrive() {
        struct Step {
            const char* what;
            bool drive;  // setDrive, else the directory list's setDirectory
            QString text;
            QString directory;
            QString selected;
            // How many times the list signals changed during this step alone.
            int changes;
        };
        // Gives -1 for an empty name, which is also what a combo box reports when nothing is
        // selected.
        const auto indexOf = [this](const QString& drive) {
            for (int i = 0; i < volumes_.size(); ++i) {
                if (volumes_[i].drive == drive)
                    return i;
            }
            return -1;
        };
        const QString t = root_;
        // Each step starts where the one before ended, so the order matters. Going to L leaves k/x
        // behind, which the third step returns to; l/deep is remembered likewise. Choosing the
        // selected drive or an unknown one moves nothing. The tree itself lies outside k, l and m,
        // so no drive is selected there.
        const Step steps[] = {
            {"case ignored, to the root", true, u"L"_qs, t + u"/l"_qs, u"l"_qs, 1},
            {"the drive follows", false, t + u"/l/deep"_qs, t + u"/l/deep"_qs, u"l"_qs, 1},
            {"back to k's directory", true, u"k"_qs, t + u"/k/x"_qs, u"k"_qs, 1},
            {"l remembers deep", true, u"l"_qs, t + u"/l/deep"_qs, u"l"_qs, 1},
            {"already selected", true, u"l"_qs, t + u"/l/deep"_qs, u"l"_qs, 0},
            {"unknown drive", true, u"z"_qs, t + u"/l/deep"_qs, u"l"_qs, 0},
            {"nested volume", false, t + u"/l/m"_qs, t + u"/l/m"_qs, u"m"_qs, 1},
            {"outside every volume", false, t, t, QString(), 1},
            {"from no drive", true, u"m"_qs, t + u"/l/m"_qs, u"m"_qs, 1},
        };
        for (const Step& step : steps) {
            // A new spy for each step, so the count starts again from 0.
            QSignalSpy changed(list_.get(), &DirectoryListBox::changed);
            if (step.drive)
                drives_->setDrive(step.text);
            else
                list_->setDirectory(step.text);
            QVERIFY2(list_->directory() == QDir::toNativeSeparators(step.directory), step.what);
            QVERIFY2(drives_->drive() == step.selected, step.what);
            QVERIFY2(changed.count() == step.changes, step.what);
            QVERIFY2(drives_->currentIndex() == indexOf(step.selected), step.what);
        }
    }

    void userChoiceMovesTheList() {
        // Makes l remember deep before the choice goes back to k.
        list_->setDirectory(root_ + u"/l/deep"_qs);
        drives_->setDrive(u"k"_qs);
        // l's last directory is gone: the choice lands on l's root.
        std::filesystem::remove(tree_->path() / "l/deep");
        drives_->show();
        drives_->setFocus();
        QSignalSpy changed(list_.get(), &DirectoryListBox::changed);
        QTest::keyClick(drives_.get(), Qt::Key_Down);
        QCOMPARE(drives_->drive(), u"l"_qs);
        QCOMPARE(list_->directory(), QDir::toNativeSeparators(root_ + u"/l"_qs));
        // The remembered directory that is gone causes no signal of its own; the fallback to the
        // root is the one change.
        QCOMPARE(changed.count(), 1);
    }

  private:
    std::unique_ptr<TempDir> tree_;
    QString root_;
    // Kept so that the tests can work out the expected captions and positions.
    QList<Volume> volumes_;
    std::unique_ptr<DirectoryListBox> list_;
    std::unique_ptr<DriveComboBox> drives_;
};

VANTOR_REGISTER_TEST(DriveComboBoxTest);

#include "drive_combo_box_test.moc"
