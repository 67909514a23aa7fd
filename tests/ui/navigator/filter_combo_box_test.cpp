/*
 * Checks how a filter combo box drives the file list and the line edit linked to that list. Each
 * case starts from a fresh tree of three files, a list masked to *.txt and a combo attached to it.
 * A slot on changed() appends the list's mask and the edit's text to seen_, so one record shows
 * both how often the signal came and that the new mask had already reached both widgets. The cases
 * compare setting the filter text, moving the index by code and choosing by keyboard.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/temp_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/filter_combo_box.h"

using vantor::test::TempDir;
using vantor::ui::FileListBox;
using vantor::ui::FilterComboBox;
using vantor::ui::test::qPath;

namespace {

const QString kVideos =
    u"*.mkv;*.avi;*.vob;*.mp4;*.flv;*.ts;*.asf;*.wmv;*.mov;*.mpg;*.rmvb;*.webm;*.nrg"_qs;
// Descriptions and masks alternate, split by | alone: the commas and semicolons inside the last
// pair must survive, so eight pieces make four entries.
const QString kFilter =
    u"Tous les fichiers (*.*)|*.*|vidéo mkv|*.mkv|vidéo avi|*.avi|"
    u"vidéo avi+mkx+vob+etc,,,|"_qs +
    kVideos;

}  // namespace

class FilterComboBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        tree_ = std::make_unique<TempDir>();
        tree_->file("a.avi");
        tree_->file("m.mkv");
        tree_->file("t.txt");
        files_ = std::make_unique<FileListBox>();
        files_->setDirectory(qPath(tree_->path()));
        // Differs from every mask in kFilter, so a later *.* can only have come from the combo.
        files_->setMask(u"*.txt"_qs);
        files_->setEditLink(&edit_);
        filters_ = std::make_unique<FilterComboBox>();
        filters_->setFileList(files_.get());
        // What the file list and its edit hold when changed() arrives.
        connect(filters_.get(), &FilterComboBox::changed, this,
                [this] { seen_ << files_->mask() + u" / "_qs + edit_.text(); });
    }
    void cleanup() {
        // The combo goes first because it was given a raw pointer to the list; the list goes
        // before the directory it shows.
        filters_.reset();
        files_.reset();
        tree_.reset();
        // Qt Test runs all cases on one object, so records would otherwise leak into the next
        // case.
        seen_.clear();
    }

    void filterTextGivesEntriesAndTheFirstMasks() {
        filters_->setFilter(kFilter);
        const QStringList descriptions{"Tous les fichiers (*.*)", "vidéo mkv", "vidéo avi",
                                       "vidéo avi+mkx+vob+etc,,,"};
        const QStringList masks{"*.*", "*.mkv", "*.avi", kVideos};
        QCOMPARE(filters_->count(), 4);
        QCOMPARE(filters_->currentIndex(), 0);
        QCOMPARE(seen_, QStringList{"*.* / *.*"});
        // All three files match *.*, where the starting *.txt would match one.
        QCOMPARE(files_->fileCount(), 3);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(filters_->itemText(i), descriptions[i]);
            filters_->setCurrentIndex(i);  // by code: nothing more
            QCOMPARE(filters_->mask(), masks[i]);
        }
        // The loop leaves the combo on entry 3 with kVideos, yet the list keeps *.* and
        // setFilter's record is still the only one.
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(files_->mask(), u"*.*"_qs);
    }

    void userChoiceGivesMasksThenChanged_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QString>("mask");
        QTest::newRow("down on the closed list")
            << QList<int>{Qt::Key_Down} << false << u"*.mkv"_qs;
        QTest::newRow("popup, last entry")
            << QList<int>{Qt::Key_End, Qt::Key_Return} << true << kVideos;
        // Choosing the entry already current must still announce a change.
        QTest::newRow("popup, same entry again") << QList<int>{Qt::Key_Return} << true << u"*.*"_qs;
    }
    void userChoiceGivesMasksThenChanged() {
        QFETCH(QList<int>, keys);
        QFETCH(bool, popup);
        QFETCH(QString, mask);
        filters_->setFilter(kFilter);
        // Drops the record made by setFilter, leaving only what the keys cause.
        seen_.clear();
        filters_->show();
        filters_->setFocus();
        QWidget* target = filters_.get();
        if (popup) {
            QTest::keyClick(filters_.get(), Qt::Key_F4);
            QVERIFY(filters_->view()->isVisible());
            // With the popup open, the keys go to its view instead of the combo.
            target = filters_->view();
        }
        for (int key : keys)
            QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(filters_->mask(), mask);
        // Exactly one record: in the popup, End only moves the highlight and Return makes the
        // choice.
        QCOMPARE(seen_, QStringList{mask + u" / "_qs + mask});
    }

  private:
    std::unique_ptr<TempDir> tree_;
    QLineEdit edit_;
    std::unique_ptr<FileListBox> files_;
    std::unique_ptr<FilterComboBox> filters_;
    QStringList seen_;
};

VANTOR_REGISTER_TEST(FilterComboBoxTest);

#include "filter_combo_box_test.moc"
