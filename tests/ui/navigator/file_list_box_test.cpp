#include <QLineEdit>
#include <QTest>

#include "tests/support/temp_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"

using vantor::test::TempDir;
using vantor::ui::DirectoryListBox;
using vantor::ui::FileListBox;
using vantor::ui::test::qPath;
using vantor::ui::test::texts;
using vantor::ui::test::under;

class FileListBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        tree_ = std::make_unique<TempDir>();
        for (const char* name :
             {"b.mkv", "A.MKV", "c.avi", "README", "notes.txt", "x.mkv.part", ".hidden.mkv"})
            tree_->file(name);
        tree_->file("sub.mkv/inner.avi");
        tree_->file("films/f.avi");
        tree_->file("films/g.mkv");
        root_ = qPath(tree_->path());
    }
    void cleanup() { tree_.reset(); }

    void listsMatchingRegularFiles_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("expected");
        // Directories (sub.mkv) and hidden files never show; names sorted with case ignored.
        QTest::newRow("all") << "*.*" << QStringList{"A.MKV",     "b.mkv",  "c.avi",
                                                     "notes.txt", "README", "x.mkv.part"};
        QTest::newRow("case ignored") << "*.mkv" << QStringList{"A.MKV", "b.mkv"};
        QTest::newRow("several") << "*.MKV;*.avi" << QStringList{"A.MKV", "b.mkv", "c.avi"};
        QTest::newRow("blanks, empty pattern")
            << " *.avi ;;*.txt;" << QStringList{"c.avi", "notes.txt"};
        QTest::newRow("one character") << "?.mkv" << QStringList{"A.MKV", "b.mkv"};
        QTest::newRow("star inside") << "*.mkv*" << QStringList{"A.MKV", "b.mkv", "x.mkv.part"};
        QTest::newRow("backtracking") << "n*t*s.t?t" << QStringList{"notes.txt"};
        QTest::newRow("no extension") << "*." << QStringList{"README"};
        QTest::newRow("whole name") << "readme" << QStringList{"README"};
        QTest::newRow("nothing matches") << "*.mp4" << QStringList{};
        QTest::newRow("empty mask") << "" << QStringList{};
    }
    void listsMatchingRegularFiles() {
        QFETCH(QString, mask);
        QFETCH(QStringList, expected);
        FileListBox list;
        list.setDirectory(root_);
        list.setMask(mask);
        QCOMPARE(texts(list), expected);
        QCOMPARE(list.fileCount(), expected.size());
    }

    void onlyADifferentMaskRereads() {
        FileListBox list;
        list.setDirectory(root_);
        list.setMask(u"*.txt"_qs);
        tree_->file("later.txt");
        list.setMask(u"*.txt"_qs);
        QCOMPARE(texts(list), QStringList{"notes.txt"});
        list.setMask(u"*.TXT"_qs);  // differs as a text, so it re-reads
        QCOMPARE(texts(list), (QStringList{"later.txt", "notes.txt"}));
    }

    void editLinkShowsSelectionOrMask() {
        QLineEdit edit;
        FileListBox list;
        list.resize(200, 300);
        list.show();
        list.setDirectory(root_);
        list.setEditLink(&edit);
        const auto showsSelected = [&](const QString& text) {
            QCOMPARE(edit.text(), text);
            QCOMPARE(edit.selectedText(), text);
        };
        showsSelected(u"*.*"_qs);

        QListWidgetItem* item = list.findItems(u"c.avi"_qs, Qt::MatchExactly).value(0);
        QVERIFY(item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
        showsSelected(u"c.avi"_qs);

        list.setFocus();
        QTest::keyClicks(&list, u"no"_qs);  // type-ahead selects notes.txt
        showsSelected(u"notes.txt"_qs);

        list.reread();
        showsSelected(u"*.*"_qs);
        list.setMask(u"*.avi"_qs);
        showsSelected(u"*.avi"_qs);
    }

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
        QTest::newRow("existing file") << "%1/notes.txt"
                                       << "%1"
                                       << "*.*"
                                       << "notes.txt";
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
        connect(&directories, &DirectoryListBox::changed, this, [&] { masksSeen << files.mask(); });
        files.setFileName(u"films/*.mkv"_qs);
        QCOMPARE(directories.directory(), QDir::toNativeSeparators(root_ + u"/films"_qs));
        QCOMPARE(masksSeen, QStringList{"*.mkv"});
        QCOMPARE(files.directory(), directories.directory());
        QCOMPARE(texts(files), QStringList{"g.mkv"});
    }

  private:
    std::unique_ptr<TempDir> tree_;
    QString root_;
};

VANTOR_REGISTER_TEST(FileListBoxTest);

#include "file_list_box_test.moc"
