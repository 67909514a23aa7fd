// A double click into a folder of the directory list: the file list and its count in Label2
// follow at once, Label1 and rep_crt at the next mouse move over the list.
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

class DoubleClickTest : public QObject {
    Q_OBJECT

  private slots:
    void countFollowsAtOnceLabel1AtTheMove();
};

void DoubleClickTest::countFollowsAtOnceLabel1AtTheMove() {
    ProgramFolder folder;
    for (const char* name : {"prog/un.mkv", "prog/deux.mkv", "prog/trois.mkv"})
        folder.root.file(name, 12'000'000);
    folder.root.file("prog/enfant/seul.mkv", 12'000'000);
    auto w = openWindow(folder.paths());
    auto* list = control<ui::DirectoryListBox>(*w, "DirectoryListBox1");
    auto* files = control<ui::FileListBox>(*w, "FileListBox1");
    QVERIFY(list->waitUntilListed());
    QTRY_COMPARE(labelText(*w, "Label2"), QString("3 fichiers dans rep. courant"));

    const QModelIndex child = ui::test::entryShowing(*list, "enfant");
    QVERIFY(child.isValid());
    const QPoint at = list->visualRect(child).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);  // a double click's events
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    const QString enfant = QString::fromStdString(folder.path("prog/enfant"));
    QCOMPARE(list->directory(), enfant);
    QTRY_COMPARE(labelText(*w, "Label2"), QString("1 fichiers dans rep. courant"));
    QCOMPARE(files->fileNames(), QStringList{"seul.mkv"});
    QCOMPARE(labelText(*w, "Label1"), folder.qdir());
    QCOMPARE(w->rep_crt(), folder.dir());

    QTest::mouseMove(list, {50, 50});  // the first may only enter the list
    QTest::mouseMove(list, {60, 40});
    QTRY_COMPARE(labelText(*w, "Label1"), enfant);
    QCOMPARE(w->rep_crt(), enfant.toStdString());
    QCOMPARE(labelText(*w, "Label2"), QString("1 fichiers dans rep. courant"));
}

QTEST_MAIN(DoubleClickTest)
#include "double_click_test.moc"
