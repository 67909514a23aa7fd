// The readings behind both lists: bounded while directories hang, and the compact list of names
// they fill.
#include <QTest>

#include <memory>

#include "tests/support/temp_dir.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/listing.h"
#include "ui/navigator/name_list.h"

using vantor::test::TempDir;
using vantor::ui::DirectoryListBox;
using vantor::ui::FileListBox;
using vantor::ui::Listings;
using vantor::ui::NameList;
using vantor::ui::test::Gate;
using vantor::ui::test::qPath;

class ListingTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        tree_ = std::make_unique<TempDir>();
        for (const char* dir : {"d1", "d2", "d3", "d4", "d5"})
            tree_->dir(dir);
        root_ = qPath(tree_->path());
    }
    void cleanup() { tree_.reset(); }

    // A list that goes while its reading hangs does not wait for it; the reader, released, ends
    // while the next cases run.
    void aListGoesWhileItsReaderIsBlocked() {
        Gate gate;
        auto list = std::make_unique<FileListBox>();
        list->setReader(gate.reader({"x.mkv"}));
        list->setDirectory(root_);
        QTRY_COMPARE(gate.entered(), 1);
        list.reset();
        gate.open();
    }

    // Re-reads of a directory whose reading hangs start no reader of their own: once it ends,
    // the one that waited reads, on the same thread, with the list's last mask.
    void aBlockedDirectoryGetsNoSecondReader() {
        Gate gate;
        FileListBox list;
        list.setReader(gate.reader({"a.mkv", "b.avi"}));
        list.setDirectory(root_);
        QTRY_COMPARE(gate.entered(), 1);
        list.reread();
        QCoreApplication::processEvents();
        list.setMask(u"*.avi"_qs);
        QCoreApplication::processEvents();
        QCOMPARE(gate.entered(), 1);
        gate.open();
        QCOMPARE(list.fileNames(), QStringList{"b.avi"});
        QCOMPARE(gate.entered(), 2);
    }

    // Linked lists read a new directory once, in one pass for both.
    void linkedListsReadADirectoryOnce() {
        Gate gate;
        DirectoryListBox dirs;
        FileListBox files;
        dirs.setFileList(&files);
        dirs.setReader(gate.reader({"b.avi", "a.mkv"}, {"sous"}));
        dirs.setDirectory(root_ + u"/d1"_qs);
        QTRY_COMPARE(gate.entered(), 1);
        gate.open();
        QCOMPARE(files.fileNames(), (QStringList{"a.mkv", "b.avi"}));
        QVERIFY(dirs.waitUntilListed());
        QCOMPARE(dirs.texts().last(), u"sous"_qs);
        QCOMPARE(gate.entered(), 1);
    }

    // Directories that hang one after the other: a few readers stay blocked, the next request
    // waits for one of them and the requests it overtook are never read.
    void blockedReadersAreBounded() {
        Gate gate;
        FileListBox list;
        list.setReader(gate.reader({"x.mkv"}));
        for (const char* dir : {"d1", "d2", "d3", "d4", "d5"}) {
            list.setDirectory(root_ + u'/' + QString::fromLatin1(dir));
            QCoreApplication::processEvents();  // its reading starts, or waits for a reader
        }
        QTRY_COMPARE(gate.entered(), Listings::kMaxReaders);
        QVERIFY(!list.isListed());
        gate.open();
        QCOMPARE(list.fileNames(), QStringList{"x.mkv"});
        QCOMPARE(list.directory(), QDir::toNativeSeparators(root_ + u"/d5"_qs));
        QCOMPARE(gate.entered(), Listings::kMaxReaders + 1);  // d4 was overtaken
    }

    void namesSortedWithCaseIgnored() {
        NameList names;
        for (const char* name : {"b", "A", "a", "B2", "e", "z"})
            names.append(QString::fromUtf8(name));
        names.append(QString::fromUtf8("\U0001F3AC film"));  // outside the BMP
        names.sort();
        QStringList sorted;
        for (qsizetype i = 0; i < names.size(); ++i)
            sorted.append(names.text(i));
        // Where the symbol goes is the locale's; equal with case ignored: by code units.
        QVERIFY(sorted.removeOne(QString::fromUtf8("\U0001F3AC film")));
        QCOMPARE(sorted, (QStringList{"A", "a", "b", "B2", "e", "z"}));
    }

    // Enough long names to fill many blocks: each comes back whole.
    void namesAcrossBlocks() {
        NameList names;
        const auto nameOf = [](int i) {
            return QString(250, QChar(u'a' + i % 26)) + QString::number(i);
        };
        for (int i = 0; i < 2000; ++i)
            names.append(nameOf(i));
        QCOMPARE(names.size(), 2000);
        for (int i = 0; i < 2000; ++i)
            QCOMPARE(names.text(i), nameOf(i));
    }

  private:
    std::unique_ptr<TempDir> tree_;
    QString root_;
};

VANTOR_REGISTER_TEST(ListingTest);

#include "listing_test.moc"
