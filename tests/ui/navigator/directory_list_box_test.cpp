/*
 * Runs a DirectoryListBox over a small temporary tree and checks where a given text takes it, what
 * it shows and draws, which gestures open an entry and what its signals report. Before each test
 * init() leaves a new list on the directory a, already listed, so expectations are written as
 * moves from there. The data tables write the tree's path as "%1", since it is known only at run
 * time, and under() puts it in. The signal spies are created after that first move, so they count
 * what the test itself causes.
 */
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/temp_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"

using vantor::test::TempDir;
using vantor::ui::DirectoryListBox;
using vantor::ui::FileListBox;
using vantor::ui::test::entryShowing;
using vantor::ui::test::leftmostInk;
using vantor::ui::test::qPath;
using vantor::ui::test::under;

namespace {

// The ways a user may act on an entry; onlyADoubleClickOpens() turns each into the events it
// sends.
enum class Gesture { DoubleClick, Click, DownAndEnter };

}  // namespace

// QFETCH and addColumn() carry values in a QVariant, which needs the type declared to Qt. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Gesture)

class DirectoryListBoxTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this before each test function and again for each data row, so no row sees
    // where an earlier one left the list.
    void init() {
        tree_ = std::make_unique<TempDir>();
        // The names are chosen for the listing: b, B2, c come in this order only if case is
        // ignored, .hidden must stay out, and "we?rd*" is a real directory whose name looks like a
        // mask.
        for (const char* dir : {"a/b", "a/B2", "a/c", "a/.hidden", "a/we?rd*", "c"})
            tree_->dir(dir);
        // A plain file beside the subdirectories: it must not show as an entry, and naming it must
        // not move the list.
        tree_->file("a/file.txt");
        tree_->file("c/in-c.txt");
        root_ = qPath(tree_->path());
        list_ = std::make_unique<DirectoryListBox>();
        list_->resize(300, 400);
        list_->setDirectory(root_ + u"/a"_qs);
        // The subdirectories may still be being read when setDirectory() returns; the tests look
        // at rows and indexes at once, so they need the listing complete.
        QVERIFY(list_->waitUntilListed());
    }
    void cleanup() {
        // The list goes before the tree, so that it does not outlive the directories it shows.
        list_.reset();
        tree_.reset();
    }

    // Rows start from "%1/a". An expected "%1/a" therefore means that the list stays put, from
    // which setDirectory() also derives that nothing is signalled.
    void setDirectory_data() {
        QTest::addColumn<QString>("text");  // "%1" stands for the tree
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << "b"
                                  << "%1/a/b";
        QTest::newRow("relative upwards") << "../c"
                                          << "%1/c";
        QTest::newRow("absolute") << "%1/c"
                                  << "%1/c";
        QTest::newRow("wildcard last part") << "%1/c/*.txt"
                                            << "%1/c";
        QTest::newRow("question mark last part") << "b/fil?.txt"
                                                 << "%1/a/b";
        QTest::newRow("wildcard alone") << "*.mkv"
                                        << "%1/a";
        QTest::newRow("empty") << ""
                               << "%1/a";
        QTest::newRow("same") << "%1/a"
                              << "%1/a";
        // This row and the next name the current directory by another text, so comparing the texts
        // alone would report a change that did not happen.
        QTest::newRow("same, trailing separator") << "%1/a/"
                                                  << "%1/a";
        QTest::newRow("same, dot") << "."
                                   << "%1/a";
        // A text that names no directory, whether nothing or a file is there, leaves the list
        // where it was.
        QTest::newRow("missing") << "%1/missing"
                                 << "%1/a";
        QTest::newRow("a file") << "file.txt"
                                << "%1/a";
    }
    void setDirectory() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Taken before the call, to tell a real move from a text that leads back to the same
        // place.
        const QString before = list_->directory();
        QSignalSpy changed(list_.get(), &DirectoryListBox::changed);
        list_->setDirectory(under(text, root_));
        const QString after = QDir::toNativeSeparators(under(expected, root_));
        QCOMPARE(list_->directory(), after);
        // One signal for a move, none otherwise: "b" goes from a to a/b and gives 1, "." stays in
        // a and gives 0.
        QCOMPARE(changed.count(), after == before ? 0 : 1);
    }

    void showsChainThenVisibleSubdirectories() {
        // The chain has one entry for the root and one for each level down to the current
        // directory. For a tree at /tmp/t the list reads "/", "tmp", "t", "a", then the
        // subdirectories of a.
        QStringList expected{QDir::toNativeSeparators(u"/"_qs)};
        expected += root_.split(u'/', Qt::SkipEmptyParts);
        expected += QStringList{"a", "b", "B2", "c", "we?rd*"};
        QCOMPARE(list_->texts(), expected);
        QCOMPARE(list_->currentIndex(), list_->currentDirectoryIndex());
        QCOMPARE(list_->currentIndex().data().toString(), u"a"_qs);
        // entryPath() is compared without toNativeSeparators(), unlike directory(), which gives
        // native separators.
        QCOMPARE(DirectoryListBox::entryPath(list_->currentIndex()), root_ + u"/a"_qs);
    }

    // With the window's item height, each entry keeps it and is still drawn one step further
    // in for each level of the chain; the subdirectories share the step below the current one.
    void entriesIndentedByDepthAtTheirItemHeight() {
        list_->setItemHeight(16);
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
        // The style's folder icons come once the list has been painted.
        list_->viewport()->repaint();
        QCoreApplication::processEvents();
        // The current directory ends the chain, so its row plus one is the chain's length and also
        // the row of the first subdirectory. With "/", "tmp", "t", "a" the current row is 3 and
        // chain is 4.
        const int chain = list_->currentIndex().row() + 1;
        const QAbstractItemModel& model = *list_->model();
        QList<int> left;
        for (int i = 0; i < model.rowCount(); ++i) {
            QCOMPARE(list_->visualRect(model.index(i, 0)).height(), 16);
            left.append(leftmostInk(*list_, model.index(i, 0)));
        }
        for (int i = 1; i < model.rowCount(); ++i) {
            // The bound takes in the first subdirectory, which must still be one step further in
            // than its parent. With chain 4, rows 1 to 4 each start to the right of the row above,
            // and from row 5 on they line up with row 4.
            if (i < chain + 1) {
                QVERIFY2(left[i] > left[i - 1], qPrintable(model.index(i, 0).data().toString()));
            } else {
                QCOMPARE(left[i], left[chain]);
            }
        }
    }

    void onlyADoubleClickOpens_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("entry");  // "%1": the tree's own entry in the chain
        QTest::addColumn<QString>("expected");
        QTest::newRow("double click, subdirectory") << Gesture::DoubleClick << "b"
                                                    << "%1/a/b";
        QTest::newRow("double click, wildcard name") << Gesture::DoubleClick << "we?rd*"
                                                     << "%1/a/we?rd*";
        QTest::newRow("double click, chain") << Gesture::DoubleClick << "%1"
                                             << "%1";
        QTest::newRow("click") << Gesture::Click << "b"
                               << "%1/a";
        // The keyboard row names no entry, as it acts on the current one.
        QTest::newRow("enter") << Gesture::DownAndEnter << ""
                               << "%1/a";
    }
    void onlyADoubleClickOpens() {
        QFETCH(Gesture, gesture);
        QFETCH(QString, entry);
        QFETCH(QString, expected);
        list_->show();
        // The tree's entry in the chain shows just the last part of its path, so "%1" becomes that
        // name and not the whole path.
        const QString text = entry == u"%1" ? root_.section(u'/', -1) : entry;
        const QModelIndex shown = entryShowing(*list_, text);
        const QPoint at = shown.isValid() ? list_->visualRect(shown).center() : QPoint();
        switch (gesture) {
            case Gesture::DoubleClick:  // what the system sends for one
                QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(list_->viewport(), Qt::LeftButton, {}, at);
                break;
            case Gesture::Click:
                QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, at);
                break;
            case Gesture::DownAndEnter:
                list_->setFocus();
                // Down moves the current entry from a to b, so Return has a subdirectory to act
                // on; had it opened, the directory would be a/b.
                QTest::keyClick(list_.get(), Qt::Key_Down);
                QTest::keyClick(list_.get(), Qt::Key_Return);
                break;
        }
        QCOMPARE(list_->directory(), QDir::toNativeSeparators(under(expected, root_)));
    }

    void linkedFileListFollowsBeforeChanged() {
        FileListBox files;
        list_->setFileList(&files);
        QStringList seen;
        // Runs inside the signal and notes two texts a time: the file list's directory and its
        // names. Both must already be the new ones, so that a handler of changed can rely on the
        // file list.
        connect(list_.get(), &DirectoryListBox::changed, this,
                [&] { seen << files.directory() << files.fileNames().join(u','); });

        list_->setDirectory(u"../c"_qs);
        QCOMPARE(seen, (QStringList{QDir::toNativeSeparators(root_ + u"/c"_qs), "in-c.txt"}));

        // A rebuild re-reads both lists and reports a change even though nothing moved.
        seen.clear();
        // Made without telling the lists, so these can only show up if rebuild() really reads
        // again.
        tree_->dir("c/new");
        tree_->file("c/new.txt");
        list_->rebuild();
        QCOMPARE(seen,
                 (QStringList{QDir::toNativeSeparators(root_ + u"/c"_qs), "in-c.txt,new.txt"}));
        // The handler has looked at the files only; the subdirectories have to be waited for
        // before "new" can be the last entry.
        QVERIFY(list_->waitUntilListed());
        QCOMPARE(list_->texts().last(), u"new"_qs);
    }

    // keys holds the codes expected from keyDown, in order, and reported the modifiers expected
    // with every one of them.
    void keyDownCarriesModifiers_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<Qt::KeyboardModifiers>("reported");
        const Qt::KeyboardModifiers none;
        // QTest presses the modifier keys first, reporting them as the system does: not yet held.
        QTest::newRow("letter") << int(Qt::Key_B) << none << false << QList<int>{Qt::Key_B} << none;
        // Two signals are expected, Control and then A, both with Control held. For the first the
        // event itself does not say so, and the list has to add it from the key.
        QTest::newRow("ctrl letter")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << false
            << QList<int>{Qt::Key_Control, Qt::Key_A} << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("ctrl alone, repeated")
            << int(Qt::Key_Control) << none << true << QList<int>{Qt::Key_Control}
            << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("shift enter")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false
            << QList<int>{Qt::Key_Shift, Qt::Key_Return}
            << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void keyDownCarriesModifiers() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, held);
        QFETCH(bool, repeat);
        QFETCH(QList<int>, keys);
        QFETCH(Qt::KeyboardModifiers, reported);
        QSignalSpy keyDown(list_.get(), &DirectoryListBox::keyDown);
        if (repeat) {
            // keyPress() cannot mark a key as auto-repeated; simulateEvent() takes that as its
            // last argument and sends the one event.
            QTest::simulateEvent(list_.get(), true, key, held, QString(), true);
        } else {
            QTest::keyPress(list_.get(), Qt::Key(key), held);
        }
        QCOMPARE(keyDown.count(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QCOMPARE(keyDown[i][0].toInt(), keys[i]);
            QCOMPARE(keyDown[i][1].value<Qt::KeyboardModifiers>(), reported);
        }
        // Reporting keys must not move the list, Return included.
        QCOMPARE(list_->directory(), QDir::toNativeSeparators(root_ + u"/a"_qs));
    }

    void reportsMouseMovements() {
        list_->show();
        QSignalSpy moved(list_.get(), &DirectoryListBox::mouseMoved);
        // List views get their mouse events through the viewport, so the moves are sent there and
        // not to the list.
        QTest::mouseMove(list_->viewport(), QPoint(20, 20));
        QTest::mouseMove(list_->viewport(), QPoint(30, 40));
        QCOMPARE(moved.count(), 2);
    }

  private:
    std::unique_ptr<TempDir> tree_;
    QString root_;
    std::unique_ptr<DirectoryListBox> list_;
};

VANTOR_REGISTER_TEST(DirectoryListBoxTest);

#include "directory_list_box_test.moc"
