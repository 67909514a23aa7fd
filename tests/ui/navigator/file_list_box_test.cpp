/*
 * Checks which files a FileListBox lists for a mask, what its linked edit shows and where a typed
 * file name leads. Reading a directory may finish after the call that starts it; fileNames() and
 * fileCount() wait for the result, while tests that need rows or a selection call
 * waitUntilListed() first. The last tests put a Gate in place of the real reader, to hold a
 * reading until they let it go. Test functions make their own list over a tree that init() builds
 * afresh.
 */
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

#include "tests/support/temp_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/wildcard.h"

using vantor::test::TempDir;
using vantor::ui::DirectoryListBox;
using vantor::ui::FileListBox;
using vantor::ui::test::Gate;
using vantor::ui::test::qPath;
using vantor::ui::test::under;

class FileListBoxTest : public QObject {
    Q_OBJECT

  private slots:
    // The names differ in case, in extension and in having one at all, so that order and masks can
    // be told apart.
    void init() {
        tree_ = std::make_unique<TempDir>();
        for (const char* name :
             {"b.mkv", "A.MKV", "c.avi", "README", "notes.txt", "x.mkv.part", ".hidden.mkv"})
            tree_->file(name);
        // A directory whose name fits "*.mkv": it would show up in the mask rows if directories
        // were not left out.
        tree_->file("sub.mkv/inner.avi");
        tree_->file("films/f.avi");
        tree_->file("films/g.mkv");
        root_ = qPath(tree_->path());
    }
    void cleanup() { tree_.reset(); }

    void listsMatchingRegularFiles_data() {
        QTest::addColumn<QString>("mask");
        // In the first row "*.*" lists README too, although it has no dot: that mask stands for
        // every name.
        QTest::addColumn<QStringList>("expected");
        // Directories (sub.mkv) and hidden files never show; names sorted with case ignored.
        QTest::newRow("all") << "*.*" << QStringList{"A.MKV",     "b.mkv",  "c.avi",
                                                     "notes.txt", "README", "x.mkv.part"};
        QTest::newRow("case ignored") << "*.mkv" << QStringList{"A.MKV", "b.mkv"};
        QTest::newRow("several") << "*.MKV;*.avi" << QStringList{"A.MKV", "b.mkv", "c.avi"};
        // Patterns are parted by semicolons, blanks around them dropped and empty ones skipped, so
        // this comes down to "*.avi" and "*.txt".
        QTest::newRow("blanks, empty pattern")
            << " *.avi ;;*.txt;" << QStringList{"c.avi", "notes.txt"};
        // The question mark takes one character: A.MKV and b.mkv fit, x.mkv.part does not.
        QTest::newRow("one character") << "?.mkv" << QStringList{"A.MKV", "b.mkv"};
        QTest::newRow("star inside") << "*.mkv*" << QStringList{"A.MKV", "b.mkv", "x.mkv.part"};
        // Against notes.txt the first star has to take "o" and the second "e", leaving "s.txt" for
        // "s.t?t". A star that took as much as it could and did not give back would miss it.
        QTest::newRow("backtracking") << "n*t*s.t?t" << QStringList{"notes.txt"};
        // A pattern ending in a dot asks for names without an extension, so README fits with no
        // dot of its own.
        QTest::newRow("no extension") << "*." << QStringList{"README"};
        QTest::newRow("whole name") << "readme" << QStringList{"README"};
        QTest::newRow("nothing matches") << "*.mp4" << QStringList{};
        // No mask lists nothing, rather than everything.
        QTest::newRow("empty mask") << "" << QStringList{};
    }
    void listsMatchingRegularFiles() {
        QFETCH(QString, mask);
        QFETCH(QStringList, expected);
        FileListBox list;
        list.setDirectory(root_);
        list.setMask(mask);
        QCOMPARE(list.fileNames(), expected);
        QCOMPARE(list.fileCount(), expected.size());
    }

    // Case is ignored for letters only: ASCII symbols a case bit apart stay apart.
    void lettersMatchInEitherCase_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("ASCII letters") << "FILM?.MKV"
                                       << "film1.mkv" << true;
        QTest::newRow("accented letters") << "\u00C9t\u00C9.avi"
                                          << "\u00E9t\u00E9.avi" << true;
        // "[" is 0x5B and "{" is 0x7B, apart by 0x20 just like "A" and "a". Ignoring that bit for
        // every character would make them equal; the same goes for "@" (0x40) and the backquote
        // (0x60).
        QTest::newRow("brackets and braces") << "a[b].txt"
                                             << "a{b}.txt" << false;
        QTest::newRow("at sign and backquote") << "@x"
                                               << "`x" << false;
    }
    void lettersMatchInEitherCase() {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(vantor::ui::matchesWildcard(pattern, name), matches);
    }

    void onlyADifferentMaskRereads() {
        FileListBox list;
        list.setDirectory(root_);
        list.setMask(u"*.txt"_qs);
        // Without this wait the first reading might still be under way and take in later.txt, and
        // the comparison below would fail by chance.
        list.waitUntilListed();  // read before the file comes
        tree_->file("later.txt");
        list.setMask(u"*.txt"_qs);
        QCOMPARE(list.fileNames(), QStringList{"notes.txt"});
        list.setMask(u"*.TXT"_qs);  // differs as a text, so it re-reads
        QCOMPARE(list.fileNames(), (QStringList{"later.txt", "notes.txt"}));
    }

    void editLinkShowsSelectionOrMask() {
        QLineEdit edit;
        FileListBox list;
        list.resize(200, 300);
        list.show();
        list.setDirectory(root_);
        list.setEditLink(&edit);
        // The text must also be selected as a whole, so that typing replaces it. A comparison that
        // fails here leaves only the lambda; the test is marked as failed but goes on.
        const auto showsSelected = [&](const QString& text) {
            QCOMPARE(edit.text(), text);
            QCOMPARE(edit.selectedText(), text);
        };
        showsSelected(u"*.*"_qs);

        // Before the listing is complete there is no row to find or click.
        list.waitUntilListed();
        const int row = list.rowOf(u"c.avi"_qs);
        QVERIFY(row >= 0);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(row, 0)).center());
        showsSelected(u"c.avi"_qs);

        list.setFocus();
        QTest::keyClicks(&list, u"no"_qs);  // type-ahead selects notes.txt
        showsSelected(u"notes.txt"_qs);

        // Reading again drops the selection, so the edit goes back from the file's name to the
        // mask.
        list.reread();
        showsSelected(u"*.*"_qs);
        list.setMask(u"*.avi"_qs);
        showsSelected(u"*.avi"_qs);
    }

    // Rows start in the tree with the mask "*.*"; the three expected columns tell which part of
    // the text went to the directory, to the mask and to the edit.
    void setFileName_data() {
        QTest::addColumn<QString>("text");  // "%1" stands for the tree
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("edit");
        QTest::newRow("wildcard last part") << "%1/films/*.avi"
                                            << "%1/films"
                                            << "*.avi"
                                            << "*.avi";
        QTest::newRow("mask alone") << "*.t?t"
                                    << "%1"
                                    << "*.t?t"
                                    << "*.t?t";
        // A directory alone changes the place and keeps the mask.
        QTest::newRow("directory path") << "%1/films"
                                        << "%1/films"
                                        << "*.*"
                                        << "*.*";
        QTest::newRow("trailing separator") << "%1/films/"
                                            << "%1/films"
                                            << "*.*"
                                            << "*.*";
        QTest::newRow("relative level") << "films"
                                        << "%1/films"
                                        << "*.*"
                                        << "*.*";
        QTest::newRow("parent") << "films/.."
                                << "%1"
                                << "*.*"
                                << "*.*";
        // An existing file moves the list to its directory and is selected there: the edit shows
        // its name while the mask stays as it was.
        QTest::newRow("existing file") << "%1/notes.txt"
                                       << "%1"
                                       << "*.*"
                                       << "notes.txt";
        // A text that leads nowhere leaves directory, mask and edit untouched.
        QTest::newRow("missing directory") << "%1/nowhere"
                                           << "%1"
                                           << "*.*"
                                           << "*.*";
    }
    void setFileName() {
        QFETCH(QString, text);
        QFETCH(QString, directory);
        QFETCH(QString, mask);
        QFETCH(QString, edit);
        QLineEdit line;
        FileListBox list;
        list.setDirectory(root_);
        list.setEditLink(&line);
        list.setFileName(under(text, root_));
        QVERIFY(list.waitUntilListed());  // a file is selected once listed
        QCOMPARE(list.directory(), QDir::toNativeSeparators(under(directory, root_)));
        QCOMPARE(list.mask(), mask);
        QCOMPARE(line.text(), edit);
    }

    void setFileNameGoesThroughTheLinkedDirectoryList() {
        DirectoryListBox directories;
        FileListBox files;
        directories.setDirectory(root_);
        directories.setFileList(&files);
        QStringList masksSeen;  // by the directory list's change handlers
        // Connected after the first setDirectory(), so it sees the move made by setFileName()
        // alone.
        connect(&directories, &DirectoryListBox::changed, this, [&] { masksSeen << files.mask(); });
        files.setFileName(u"films/*.mkv"_qs);
        QCOMPARE(directories.directory(), QDir::toNativeSeparators(root_ + u"/films"_qs));
        // One entry means one change, and its value that the mask was set before the directory
        // list signalled. The other way round the handler would have seen "*.*".
        QCOMPARE(masksSeen, QStringList{"*.mkv"});
        QCOMPARE(files.directory(), directories.directory());
        QCOMPARE(files.fileNames(), QStringList{"g.mkv"});
    }

    // The reading hangs: the list stays empty and the window keeps answering, and what needs
    // the whole listing waits for it while handling events.
    void aHangingDirectory() {
        // Declared before the list, so it is still there when the list is destroyed.
        Gate gate;
        QLineEdit edit;
        QLineEdit other;
        FileListBox list;
        list.setEditLink(&edit);
        list.setReader(gate.reader({"a.mkv", "b.avi", "c.txt", "d.mkv"}));
        list.resize(200, 300);
        list.show();
        list.setMask(u"*.mkv;*.avi"_qs);
        // Waits until the reading has reached the gate, so that the empty list below is one whose
        // reading hangs, not one that has yet to start.
        QTRY_COMPARE(gate.entered(), 1);
        QVERIFY(!list.isListed());
        QCOMPARE(list.model()->rowCount(), 0);
        QCOMPARE(edit.text(), u"*.mkv;*.avi"_qs);

        bool hungWhileWaiting = false;
        QString typedWhileWaiting;
        // The timer fires when events are next handled, which is inside the wait of fileCount().
        // It types into another widget to show that input still gets through, then opens the gate
        // so that the wait can end.
        QTimer::singleShot(0, this, [&] {
            hungWhileWaiting = !list.isListed();
            other.show();
            QTest::keyClicks(&other, u"ok"_qs);
            typedWhileWaiting = other.text();
            gate.open();
        });
        // Of the four names given, c.txt fits neither pattern, which leaves 3.
        QCOMPARE(list.fileCount(), 3);
        // False from the start, so this also proves that the timer ran during the wait and not
        // after it.
        QVERIFY(hungWhileWaiting);
        QCOMPARE(typedWhileWaiting, u"ok"_qs);
        QCOMPARE(list.fileNames(), (QStringList{"a.mkv", "b.avi", "d.mkv"}));
        QCOMPARE(edit.text(), u"*.mkv;*.avi"_qs);
    }

    // Leaving a hanging directory for another lists the other at once; the hanging one's
    // listing, when it comes, is dropped.
    void aHangingDirectoryIsLeft() {
        Gate gate;
        FileListBox list;
        list.setReader(gate.reader({"stale.mkv"}));
        list.setDirectory(root_);
        QTRY_COMPARE(gate.entered(), 1);
        // Goes back to reading the disk, as the names expected from films show; the reading
        // already at the gate is not affected and still hangs.
        list.setReader(nullptr);
        list.setDirectory(u"films"_qs);
        QCOMPARE(list.fileNames(), (QStringList{"f.avi", "g.mkv"}));
        // Lets the abandoned reading finish with stale.mkv while the list is in films; the new
        // mask then has the list work out its names again.
        gate.open();
        list.setMask(u"*.avi"_qs);
        QCOMPARE(list.fileNames(), QStringList{"f.avi"});
    }

  private:
    std::unique_ptr<TempDir> tree_;
    QString root_;
};

VANTOR_REGISTER_TEST(FileListBoxTest);

#include "file_list_box_test.moc"
