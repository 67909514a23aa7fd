// The list that "Traiter" puts on the clipboard is the lines as the engine made them, the very
// rows that vantor-liste prints, unless the user has edited them.
#include <QPlainTextEdit>

#include <unistd.h>

#include <cstdlib>

#include "support/child_process.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/paths.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

namespace {

struct Listed {
    std::string out, err;
};

Listed lister(const ProgramFolder& folder, const std::string& dir) {
    const std::string out = folder.path("liste.out"), err = folder.path("liste.err");
    const std::string cmd = std::string(VANTOR_LISTE) + " " + shellQuoted(dir) + " >" +
                            shellQuoted(out) + " 2>" + shellQuoted(err);
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("vantor-liste failed");
    return {readFile(out), readFile(err)};
}

std::string clipboardBytes() {
    return clipboardText().toUtf8().toStdString();
}

}  // namespace

class PastedListTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void clipboardRowsAreTheListers();
    void anEditedListIsCopiedUntilTheNextFill();
    void ctrlShortcutLinesShowWhenItsWalkEnds();
    void editedMemosGiveBackTheirLinesAsShown();
    void aFolderWhoseNameIsNotUtf8();
    void aProgramFolderWhoseNameIsNotUtf8();
    void aCurrentFolderWhoseNameIsNotUtf8();

  private:
    std::unique_ptr<ProgramFolder> folder_;
    std::string tree_;
};

// Names that a text widget would split into lines or change, and one that is not UTF-8.
void PastedListTest::init() {
    folder_ = std::make_unique<ProgramFolder>();
    for (const char* name : {"a\u2028b.mkv", "c\u0085d.mkv", "e\u2029f.mkv", "\xE9t\xE9.mkv",
                             "g\u00A0h.mkv", "007.mkv"})
        folder_->root.file(std::string("arbre/") + name, 12'000'000);
    tree_ = folder_->path("arbre");
    folder_->writeSettings("_rep_crt=" + tree_ + "\n");
}

void PastedListTest::clipboardRowsAreTheListers() {
    auto w = openWindow(folder_->paths());
    BoxAnswerer boxes;
    click(*w, "SpeedButton1");
    QCOMPARE(boxes.boxes.size(), 1);

    const Listed listed = lister(*folder_, tree_);
    QCOMPARE(clipboardBytes(), listed.out);
    QCOMPARE(std::count(listed.out.begin(), listed.out.end(), '\n'), 6);
    // The same summary, but for its first line: the window copied the list, the lister wrote it.
    const std::string box = boxes.boxes[0].text.toStdString() + "\n";
    QCOMPARE(box.substr(0, box.find('\n')),
             std::string("   Les 6 résultats sont copiés dans le presse-papier"));
    QCOMPARE(listed.err.substr(0, listed.err.find('\n')),
             std::string("   6 lignes écrites sur la sortie standard"));
    QCOMPARE(box.substr(box.find('\n')), listed.err.substr(listed.err.find('\n')));
    QVERIFY(boxes.boxes[0].text.endsWith(
        "\n\n   Attention : 1 nom n'est pas en UTF-8 : son lien ne peut pas l'ouvrir."));
}

void PastedListTest::anEditedListIsCopiedUntilTheNextFill() {
    auto w = openWindow(folder_->paths());
    auto* sheet = control<QPlainTextEdit>(*w, "Memo2");
    // Before any run, the copy takes what the list shows.
    click(*w, "SpeedButton3");
    QCOMPARE(clipboardText(), sheet->toPlainText() + "\r\n");
    {
        BoxAnswerer boxes;
        click(*w, "SpeedButton1");
    }
    const std::string made = clipboardBytes();
    QVERIFY(made.find("g\u00A0h") != std::string::npos);  // the widget would give a blank
    click(*w, "SpeedButton3");
    QCOMPARE(clipboardBytes(), made);

    // A line typed at the end of the list is copied, and the widget's text with it.
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(sheet, Qt::Key_Return);
    QTest::keyClicks(sheet, "ajout");
    click(*w, "SpeedButton3");
    QCOMPARE(clipboardBytes(), made + "ajout\r\n");  // the lines not touched, byte for byte

    // A line typed into the scan list is sorted and numbered with the next run's lines.
    auto* scan = control<QPlainTextEdit>(*w, "Memo1");
    scan->setFocus();
    QTest::keyClick(scan, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(scan, Qt::Key_Return);
    QTest::keyClicks(scan, "1-900|tape");
    folder_->root.file("autre/z.mkv", 12'000'000);
    w->findChild<QWidget*>("DirectoryListBox1")->setFocus();
    typeInto(*w, "FileEdit", "*.mkv");
    StoredSettings settings = w->storedSettings();
    settings.rep_crt = folder_->path("autre");
    w->applySettings(settings);
    {
        BoxAnswerer boxes;
        click(*w, "SpeedButton1");
    }
    QVERIFY(clipboardText().contains("\t=\"tape\"\t"));
    QVERIFY(!clipboardText().contains("ajout"));  // the run filled the list anew
}

// Once a memo is edited, its text is read back as it shows: a no-break space stays, U+FDD0 and
// U+FDD1 (made "?" by the engine) split no row, a line separator typed with Shift+Enter becomes
// "?", Enter still starts a line, and the lines the user did not touch are the engine's bytes.
void PastedListTest::editedMemosGiveBackTheirLinesAsShown() {
    ProgramFolder folder;
    for (const char* name : {"a\u00A0b.mkv", "c\uFDD0d.mkv", "e\uFDD1f.mkv", "g h.mkv", "i.mkv"})
        folder.root.file(std::string("arbre/") + name, 12'000'000);
    const std::string tree = folder.path("arbre");
    folder.writeSettings("_rep_crt=" + tree + "\n");
    auto w = openWindow(folder.paths());
    {
        BoxAnswerer boxes;
        click(*w, "SpeedButton1");
    }
    const std::string made = lister(folder, tree).out;
    QCOMPARE(clipboardBytes(), made);
    QCOMPARE(std::count(made.begin(), made.end(), '\n'), 5);
    QVERIFY(made.find("c?d") != std::string::npos);
    const std::vector<std::string> scanMade = w->scanLines();

    // An edit at the end of the last row, with a line separator typed in it, and a new row.
    auto* sheet = control<QPlainTextEdit>(*w, "Memo2");
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(sheet, "x");
    QTest::keyClick(sheet, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(sheet, "y");
    QTest::keyClick(sheet, Qt::Key_Return);
    QTest::keyClicks(sheet, "z");
    click(*w, "SpeedButton3");
    const std::string cut = made.substr(0, made.size() - 2);  // the last row without its end
    QCOMPARE(clipboardBytes(), cut + "x?y\r\nz\r\n");

    // The scan list the same: an edit of its first line leaves the others as they were made.
    auto* scan = control<QPlainTextEdit>(*w, "Memo1");
    scan->setFocus();
    QTest::keyClick(scan, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(scan, "0");
    const std::vector<std::string> edited = w->scanLines();
    QCOMPARE(edited.size(), scanMade.size());
    QCOMPARE(edited[0], "0" + scanMade[0]);
    for (std::size_t i = 1; i < edited.size(); ++i)
        QCOMPARE(edited[i], scanMade[i]);
}

// The Ctrl shortcut's walk is short: its lines show once it ends, without waiting for a run.
void PastedListTest::ctrlShortcutLinesShowWhenItsWalkEnds() {
    auto w = openWindow(folder_->paths());
    auto* list = control<QWidget>(*w, "DirectoryListBox1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Control);
    const QString shown = control<QPlainTextEdit>(*w, "Memo1")->toPlainText();
    QCOMPARE(shown.split(u'\n').size(), 6);
    QCOMPARE(w->scanLines().size(), std::size_t{6});
}

// A disk written by another system: the navigator shows such a folder and enters it, start-up
// opens it from the settings, and the walk and the settings get its own bytes.
void PastedListTest::aFolderWhoseNameIsNotUtf8() {
    const std::string latin1 = folder_->path("arbre/\xE9t\xE9");
    folder_->root.file("arbre/\xE9t\xE9/film.mkv", 12'000'000);
    {
        auto w = openWindow(folder_->paths());
        auto* list = control<ui::DirectoryListBox>(*w, "DirectoryListBox1");
        QVERIFY(list->waitUntilListed());
        const QModelIndex found = ui::test::entryShowing(*list, QString::fromUtf8("\uFFFDt\uFFFD"));
        QVERIFY(found.isValid());
        list->scrollTo(found);
        const QPoint at = list->visualRect(found).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);  // a double click's events
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w->directoryShown(), latin1);
        QCOMPARE(control<ui::FileListBox>(*w, "FileListBox1")->fileCount(), 1);
    }
    folder_->writeSettings("_rep_crt=" + latin1 + "\n");
    auto w = openWindow(folder_->paths());
    QCOMPARE(w->directoryShown(), latin1);
    QCOMPARE(labelText(*w, "Label1"), QString::fromUtf8(folder_->path("arbre/\uFFFDt\uFFFD")));
    BoxAnswerer boxes;
    click(*w, "SpeedButton1");
    QCOMPARE(clipboardBytes(), lister(*folder_, latin1).out);
    QVERIFY(clipboardText().contains("\t=\"\uFFFDt\uFFFD\"\t=\"film\"\t"));
    QVERIFY(boxes.boxes.at(0).text.endsWith(
        "1 nom n'est pas en UTF-8 : son lien ne peut pas l'ouvrir."));
    QVERIFY(folder_->settingsText().find("_rep_crt=" + latin1 + "\n") != std::string::npos);
}

// Without settings the navigator starts in the program's folder, whatever its name.
void PastedListTest::aProgramFolderWhoseNameIsNotUtf8() {
    const std::string prog = folder_->path("\xE9t\xE9 prog");
    folder_->root.file("\xE9t\xE9 prog/film.mkv", 12'000'000);
    auto w = openWindow(settingsPathsFor(prog + "/vantor"));
    QCOMPARE(w->directoryShown(), prog);
    QCOMPARE(control<ui::FileListBox>(*w, "FileListBox1")->fileCount(), 1);
}

// The navigator starts in the process's current folder, whatever its name.
void PastedListTest::aCurrentFolderWhoseNameIsNotUtf8() {
    const std::string here = folder_->path("ici \xFF");
    folder_->root.file("ici \xFF/film.mkv");
    const QString before = QDir::currentPath();
    QVERIFY(chdir(here.c_str()) == 0);
    ui::DirectoryListBox list;
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(ui::paths::toRaw(list.directory()), here);
    QCOMPARE(list.currentIndex().data().toString(), QString::fromUtf8("ici \uFFFD"));
}

QTEST_MAIN(PastedListTest)
#include "pasted_list_test.moc"
