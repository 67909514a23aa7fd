// The window's commands outside a run, through real clicks and keys.
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/radio_group.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

namespace {

// Leaves something in the three lists that the reset command empties: a run that lists
// nothing enters its directory in the processed list, then the lists are edited. The settings
// file that the run writes and the stop flag that it clears are put back as they were.
void fillLists(ui::TForm1& w, const ProgramFolder& folder) {
    const std::string ini = folder.iniFile();
    const bool hadIni = std::filesystem::exists(ini);
    const std::string settings = hadIni ? folder.settingsText() : std::string();
    const bool stop = w.engine().state().arret_demande;
    {
        BoxAnswerer boxes;
        w.engine().SpeedButton1Click("/ailleurs", "*.aucune-extension");
    }
    w.engine().state().arret_demande = stop;
    if (hadIni)
        folder.root.write("prog/vantor.ini", settings);
    else
        std::filesystem::remove(ini);
    w.engine().scanListEdited({"1-001\t|ligne"});
    w.engine().sheetListEdited({"1\tligne"});
}

// A click on a radio button's round indicator.
void clickItem(const ui::TForm1& w, const char* name) {
    auto* item = control<QRadioButton>(w, name);
    QTest::mouseClick(item, Qt::LeftButton, {}, {6, item->height() / 2});
}

bool listsEmpty(ui::TForm1& w) {
    return w.scanLines().empty() && w.sheetLines().empty() && w.processedDirs().empty();
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void valider_data();
    void valider();
    void enterInTheMaskField();
    void enterElsewhere();
    void rightOpensTheSelectedDirectory();
    void escapeOnlyWhenTheWindowHoldsTheFocus();
    void stopOutsideARun();
    void sheetListHandsTheFocusToTheWindow();
    void optionsRunTheResetWhenTheyChange();
    void settingsTakenInActAsClicksWhereTheyChange();
    void presetLists();
    void aideAndAClickInTheMemo();
    void ctrlShortcutWalksTheDirectory();
    void bureau();
    void quitterWhoseWriteFails();

  private:
    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<ui::TForm1> w_;
};

// A program folder holding three files, and the window opened on it.
void CommandsTest::init() {
    w_.reset();
    folder_ = std::make_unique<ProgramFolder>();
    folder_->root.file("prog/a.mkv", 20'000'000);
    folder_->root.file("prog/b.AVI", 20'000'000);
    folder_->root.file("prog/c.txt", 20'000'000);
    w_ = openWindow(folder_->paths());
}

void CommandsTest::valider_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("masks");
    QTest::addColumn<int>("files");  // what the file list then shows
    QTest::newRow("mkv") << "mkv"
                         << "*.mkv" << 1;
    QTest::newRow(".avi") << ".avi"
                          << "*.avi" << 1;
    QTest::newRow("*.txt stays") << "*.txt"
                                 << "*.txt" << 1;
    QTest::newRow("?x") << "?x"
                        << "*.?x" << 0;
    QTest::newRow("list with blanks") << " mkv ; avi "
                                      << "*.mkv;*.avi" << 2;
    QTest::newRow("inner blank") << "mkv avi"
                                 << "*.mkv avi" << 0;
    QTest::newRow("doubled comma") << "mkv,,avi"
                                   << "*.mkv;*.avi" << 2;
    QTest::newRow("trailing ;") << "mkv;"
                                << "*.mkv" << 1;
    QTest::newRow("a") << "a"
                       << "*.a" << 0;
    QTest::newRow("lone *") << "*"
                            << "*.*" << 3;
    QTest::newRow("lone ;") << ";"
                            << "*.*" << 3;
    QTest::newRow("blanks") << "   "
                            << "*.*" << 3;
    QTest::newRow("empty") << ""
                           << "*.*" << 3;
}

void CommandsTest::valider() {
    QFETCH(QString, typed);
    QFETCH(QString, masks);
    QFETCH(int, files);
    fillLists(*w_, *folder_);
    typeInto(*w_, "FileEdit", typed);
    click(*w_, "Button1");
    QCOMPARE(control<QLineEdit>(*w_, "FileEdit")->text(), masks);
    QCOMPARE(labelText(*w_, "Label7"), masks);
    auto* files_ = control<ui::FileListBox>(*w_, "FileListBox1");
    QCOMPARE(files_->mask(), masks);
    QCOMPARE(files_->directory(), folder_->qdir());
    QCOMPARE(files_->fileCount(), files);
    QVERIFY(listsEmpty(*w_));
    QCOMPARE(labelText(*w_, "Label13"), QString("0"));
}

void CommandsTest::enterInTheMaskField() {
    auto* edit = control<QLineEdit>(*w_, "FileEdit");
    auto* files = control<ui::FileListBox>(*w_, "FileListBox1");

    // Enter alone is taken by "Valider" on the way down; the key's release then gives the
    // normalised text to the file list.
    fillLists(*w_, *folder_);
    typeInto(*w_, "FileEdit", "mkv;avi");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), QString("*.mkv;*.avi"));
    QCOMPARE(files->mask(), QString("*.mkv;*.avi"));
    QCOMPARE(labelText(*w_, "Label7"), QString("*.mkv;*.avi"));
    QVERIFY(listsEmpty(*w_));

    // With Shift the text goes to the file list as typed, and nothing is reset.
    fillLists(*w_, *folder_);
    typeInto(*w_, "FileEdit", "*.MKV;*.txt");
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QString("*.MKV;*.txt"));
    QCOMPARE(files->mask(), QString("*.MKV;*.txt"));
    QCOMPARE(files->fileCount(), 2);
    QCOMPARE(labelText(*w_, "Label7"), QString("*.MKV;*.txt"));
    QCOMPARE(labelText(*w_, "Label2"), QString("2 fichiers dans rep. courant"));
    QVERIFY(!w_->scanLines().empty());

    // Every key release shows the text in Label7.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(labelText(*w_, "Label7"), QString("*.MKV;*.txtx"));
}

// Right, as in a file manager, opens the directory list's selected entry, so that a keyboard user
// goes down the tree; its tooltip says so. Enter still clicks "Valider", and with Ctrl held the
// key starts the walk and opens nothing.
void CommandsTest::rightOpensTheSelectedDirectory() {
    auto* list = control<ui::DirectoryListBox>(*w_, "DirectoryListBox1");
    QVERIFY2(list->toolTip().contains(QString::fromUtf8("flèche droite")),
             qPrintable(list->toolTip()));
    folder_->root.file("prog/sous/bas/film.mkv", 20'000'000);
    list->rebuild();
    list->setFocus();
    for (const char* down : {"prog/sous", "prog/sous/bas"}) {
        QVERIFY(list->waitUntilListed());
        QTest::keyClick(list, Qt::Key_End);  // the last subdirectory, the only one
        QTest::keyClick(list, Qt::Key_Right);
        const QString dir = QString::fromStdString(folder_->path(down));
        QCOMPARE(list->directory(), dir);
        QCOMPARE(labelText(*w_, "Label9"), dir);  // as any change of directory does
    }
    const QString bottom = list->directory();

    // With Shift or Alt held Right opens nothing, nor on the current directory itself.
    folder_->root.dir("prog/sous/bas/plus_bas");
    list->rebuild();
    QVERIFY(list->waitUntilListed());
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier);
    list->setCurrentIndex(list->currentDirectoryIndex());
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(list->directory(), bottom);

    // Enter clicks "Valider"; Ctrl with Right walks the directory shown.
    fillLists(*w_, *folder_);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(listsEmpty(*w_));
    typeInto(*w_, "FileEdit", "*.mkv");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(list->directory(), bottom);
    QCOMPARE(w_->scanLines().size(), std::size_t{2});  // the Ctrl key's press and Right's
}

void CommandsTest::enterElsewhere() {
    auto* list = control<ui::DirectoryListBox>(*w_, "DirectoryListBox1");
    // In the directory list Enter clicks "Valider" and opens nothing.
    folder_->root.dir("prog/sous");
    list->rebuild();
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(labelText(*w_, "Label7"), QString("*.*"));
    QCOMPARE(list->directory(), folder_->qdir());

    // A push button holding the focus is clicked instead.
    auto* aide = control<QPushButton>(*w_, "Button5");
    aide->setFocus();
    QTest::keyClick(aide, Qt::Key_Return);
    QVERIFY(control<QWidget>(*w_, "Memo3")->isVisible());

    // A memo takes Enter for a new line.
    auto* memo = control<QPlainTextEdit>(*w_, "Memo1");
    memo->setFocus();
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), QString("ab\n"));

    // A check box hands it to "Valider" too.
    fillLists(*w_, *folder_);
    auto* option = control<QCheckBox>(*w_, "CheckBox_extension_exclue");
    option->setFocus();
    QTest::keyClick(option, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(listsEmpty(*w_));
    QVERIFY(option->isChecked());
}

void CommandsTest::escapeOnlyWhenTheWindowHoldsTheFocus() {
    auto& state = w_->engine().state();
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*w_, "DirectoryListBox1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!state.arret_demande);
    QTest::keyClick(control<QWidget>(*w_, "Edit3"), Qt::Key_Escape);
    QVERIFY(!state.arret_demande);

    // The help memo, closed by a click in it, hands the focus to the window itself.
    click(*w_, "Button5");
    auto* memo = control<QPlainTextEdit>(*w_, "Memo3");
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QVERIFY(memo->isHidden());
    QCOMPARE(QApplication::focusWidget(), w_.get());
    QTest::keyClick(w_.get(), Qt::Key_Escape);
    QVERIFY(state.arret_demande);
    QVERIFY(control<QWidget>(*w_, "Panel3")->isHidden());  // Esc shows no panel
}

void CommandsTest::stopOutsideARun() {
    auto& state = w_->engine().state();
    fillLists(*w_, *folder_);  // by a run, which ends hiding the panel
    click(*w_, "Button6");
    QVERIFY(state.arret_demande);
    QVERIFY(control<QWidget>(*w_, "Panel3")->isVisible());
    click(*w_, "SpeedButton_initialisation");  // the reset leaves the flag and the panel
    QVERIFY(state.arret_demande);
    QVERIFY(control<QWidget>(*w_, "Panel3")->isVisible());

    // Until then the Ctrl shortcut, which leaves the flag alone, stops after the first entry.
    auto* list = control<QWidget>(*w_, "DirectoryListBox1");
    typeInto(*w_, "FileEdit", "*.*");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Control);
    QVERIFY(w_->scanLines().size() <= 1);
    QVERIFY(state.arret_demande);

    // The next run clears the flag, lists everything and hides the panel at its end.
    click(*w_, "SpeedButton_initialisation");
    BoxAnswerer boxes;
    click(*w_, "SpeedButton1");
    QVERIFY(!state.arret_demande);
    QCOMPARE(w_->sheetLines().size(), std::size_t{3});
    QVERIFY(control<QWidget>(*w_, "Panel3")->isHidden());
    QCOMPARE(boxes.boxes.size(), 1);

    // The reset then counts 0 entries beside the size the run listed.
    const QString total = labelText(*w_, "Label28");
    QVERIFY2(total.startsWith("3 fichiers  "), qPrintable(total));
    click(*w_, "SpeedButton_initialisation");
    QCOMPARE(labelText(*w_, "Label28"), "0" + total.mid(1));
}

// The run hides the spreadsheet list while it fills it; holding the focus, the list hands it to
// the window itself, where Esc then sets the stop flag.
void CommandsTest::sheetListHandsTheFocusToTheWindow() {
    auto* sheet = control<QPlainTextEdit>(*w_, "Memo2");
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), sheet);
    {
        BoxAnswerer boxes;
        click(*w_, "SpeedButton1");
        QCOMPARE(boxes.boxes.size(), 1);
    }
    w_->activateWindow();  // as the desktop does once the summary box has gone
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    QVERIFY(sheet->isVisible());
    QCOMPARE(QApplication::focusWidget(), w_.get());
    QTest::keyClick(w_.get(), Qt::Key_Escape);
    QVERIFY(w_->engine().state().arret_demande);
}

void CommandsTest::optionsRunTheResetWhenTheyChange() {
    auto* limit = control<QCheckBox>(*w_, "CheckBox_taille_limite_inf");
    fillLists(*w_, *folder_);
    QTest::mouseClick(limit, Qt::LeftButton);
    QVERIFY(!limit->isChecked());
    QVERIFY(listsEmpty(*w_));
    QVERIFY(!w_->options().sizeLimitOn);
    fillLists(*w_, *folder_);
    QTest::keyClick(limit, Qt::Key_Space);  // by keyboard too
    QVERIFY(limit->isChecked());
    QVERIFY(listsEmpty(*w_));

    fillLists(*w_, *folder_);
    clickItem(*w_, "RadioGroup_sous_rep_recursif_item0");
    QVERIFY(listsEmpty(*w_));
    QVERIFY(w_->options().subdirs == Subdirs::None);
    fillLists(*w_, *folder_);
    clickItem(*w_, "RadioGroup_sous_rep_recursif_item0");  // the same again: no reset
    QVERIFY(!w_->scanLines().empty());

    // From settings taken in as from the user, and only on a change.
    const auto withKind = [this](int index) {
        StoredSettings settings = w_->storedSettings();
        settings.queFicOuNonIndex = index;
        w_->applySettings(settings);
    };
    withKind(0);
    QVERIFY(!w_->scanLines().empty());
    withKind(2);
    QVERIFY(listsEmpty(*w_));
    QVERIFY(w_->options().kind == EntryKind::Directories);
    fillLists(*w_, *folder_);
    withKind(-1);  // no item selected raises nothing
    QVERIFY(!w_->scanLines().empty());
}

// Settings taken in at once: a check box or radio group changed resets the lists as its click
// does; the texts, the directory and a group moved to no option do not. The controls then give
// the same settings back, and Label1 shows the directory.
void CommandsTest::settingsTakenInActAsClicksWhereTheyChange() {
    const struct {
        const char* what;
        void (*change)(StoredSettings&);
        bool resets;
    } cases[] = {
        {"nothing", [](StoredSettings&) {}, false},
        {"accepted names", [](StoredSettings& s) { s.fichierAutoriseChecked = false; }, true},
        {"excluded extensions", [](StoredSettings& s) { s.extensionExclueChecked = false; }, true},
        {"size limit", [](StoredSettings& s) { s.tailleLimiteChecked = false; }, true},
        {"kind", [](StoredSettings& s) { s.queFicOuNonIndex = 1; }, true},
        {"no kind", [](StoredSettings& s) { s.queFicOuNonIndex = -1; }, false},
        {"subdirectories", [](StoredSettings& s) { s.sousRepIndex = 0; }, true},
        {"texts and directory",
         [](StoredSettings& s) {
             s.edit2Text = "srt";
             s.edit3Text = "";
             s.rep_crt = "/ailleurs/Vidéos";
         },
         false},
    };
    for (const auto& c : cases) {
        const StoredSettings before = w_->storedSettings();
        StoredSettings settings = before;
        c.change(settings);
        fillLists(*w_, *folder_);
        w_->applySettings(settings);
        QVERIFY2(listsEmpty(*w_) == c.resets, c.what);
        QVERIFY2(w_->storedSettings() == settings, c.what);
        QCOMPARE(labelText(*w_, "Label1"), QString::fromStdString(settings.rep_crt));
        w_->applySettings(before);
    }
    QCOMPARE(control<QLineEdit>(*w_, "Edit2")->text(), QString(kDefaultEdit2Text));
}

void CommandsTest::presetLists() {
    auto* edit2 = control<QLineEdit>(*w_, "Edit2");
    const QString before = edit2->text();
    fillLists(*w_, *folder_);
    {
        BoxAnswerer boxes({"&Non"});
        clickItem(*w_, "RadioGroup1_item1");
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].title, QString("Confirmation"));
        QCOMPARE(boxes.boxes[0].text,
                 QString(" récupérer la liste suivante ?\n\nxls,xlsx,doc,docx"));
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(boxes.boxes[0].buttons, (QStringList{"&Oui", "&Non"}));
        QCOMPARE(edit2->text(), before);
    }
    QCOMPARE(control<ui::RadioGroup>(*w_, "RadioGroup1")->itemIndex(), 1);
    {
        BoxAnswerer boxes({"<Esc>", "<Enter>"});
        clickItem(*w_, "RadioGroup1_item1");
        QVERIFY(boxes.boxes.isEmpty());       // already selected: nothing asked
        clickItem(*w_, "RadioGroup1_item0");  // Esc answers "Non"
        QCOMPARE(edit2->text(), before);
        clickItem(*w_, "RadioGroup1_item1");
        clickItem(*w_, "RadioGroup1_item0");  // Enter answers "Oui"
        QCOMPARE(boxes.boxes.size(), 3);
        QCOMPARE(edit2->text(),
                 QString("BUP,IFO,VOB,DOC,CSV,TMP,INI,XLS,DB,JPG,MP3,GIF,xlsx,docx,ods,zip,exe"));
    }
    BoxAnswerer boxes({"&Oui", "&Non"});
    clickItem(*w_, "RadioGroup1_item1");
    QCOMPARE(edit2->text(), QString("xls,xlsx,doc,docx"));
    QCOMPARE(w_->options().excludedExtensionsText(), std::string("xls,xlsx,doc,docx"));
    QVERIFY(!w_->scanLines().empty());  // no reset
    QVERIFY(control<QCheckBox>(*w_, "CheckBox_extension_exclue")->isChecked());

    // By keyboard too: an arrow key moves the selection, and the box asks.
    w_->activateWindow();  // as the desktop does once the box has gone
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    auto* item1 = control<QRadioButton>(*w_, "RadioGroup1_item1");
    item1->setFocus();
    QTest::keyClick(item1, Qt::Key_Up);
    QCOMPARE(control<ui::RadioGroup>(*w_, "RadioGroup1")->itemIndex(), 0);
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes[1].text, " récupérer la liste suivante ?\n\n" + before);
    QCOMPARE(edit2->text(), QString("xls,xlsx,doc,docx"));
}

void CommandsTest::aideAndAClickInTheMemo() {
    auto* memo = control<QPlainTextEdit>(*w_, "Memo3");
    click(*w_, "Button5");
    QVERIFY(memo->isVisible());
    click(*w_, "Button5");
    QVERIFY(memo->isHidden());
    click(*w_, "Button5");
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, {40, 100});
    QVERIFY(memo->isHidden());
}

void CommandsTest::ctrlShortcutWalksTheDirectory() {
    folder_->root.file("prog/sous/d.mkv", 20'000'000);
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    auto* list = control<QWidget>(*w_, "DirectoryListBox1");
    typeInto(*w_, "FileEdit", "*.mkv; *.txt");
    list->setFocus();
    QTest::keyPress(list, Qt::Key_Control);  // the Ctrl key's own press is enough
    QTest::keyRelease(list, Qt::Key_Control);
    std::vector<std::string> lines = w_->scanLines();
    std::sort(lines.begin(), lines.end());
    QCOMPARE(lines.size(), std::size_t{3});
    const std::string dir = folder_->dir();
    const std::string base = dir.substr(1, dir.rfind('/'));
    QVERIFY(lines[0].rfind("0-00", 0) == 0);
    // Level 0 here, level 1 in the subdirectory; one walk per mask.
    QCOMPARE(lines[0].substr(lines[0].find('|')), "|/\t" + base + "\tprog\ta\t.mkv\t20 Mo");
    QVERIFY(lines[1].rfind("0-00", 0) == 0 && lines[1].find("\tc\t.txt\t") != std::string::npos);
    QVERIFY(lines[2].rfind("1-00", 0) == 0 &&
            lines[2].find("\tsous\td\t.mkv\t") != std::string::npos);
    QVERIFY(w_->processedDirs().empty());
    QCOMPARE(clipboardText(), QString("avant"));

    // A key without Ctrl walks nothing.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(w_->scanLines().size(), std::size_t{3});

    // A size limit that is no whole number ends the walk in the error box, and the window goes on.
    typeInto(*w_, "Edit1", "1 0");
    list->setFocus();
    BoxAnswerer boxes;
    QTest::keyClick(list, Qt::Key_Control);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QString("errorBox"));
    QCOMPARE(boxes.boxes[0].text, QString("'1 0' n'est pas une valeur entière correcte."));
    QCOMPARE(w_->scanLines().size(), std::size_t{3});
    QVERIFY(w_->processedDirs().empty());
}

void CommandsTest::bureau() {
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QByteArray::fromStdString(folder_->path("maison")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder_->path("maison/.config")));
    auto* list = control<ui::DirectoryListBox>(*w_, "DirectoryListBox1");

    click(*w_, "Button4");  // no desktop folder: nothing changes
    QCOMPARE(list->directory(), folder_->qdir());

    const QString desktop = QString::fromStdString(folder_->root.dir("maison/Bureau").string());
    folder_->root.write("maison/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    click(*w_, "Button4");
    QCOMPARE(list->directory(), desktop);
    QCOMPARE(labelText(*w_, "Label9"), desktop);
    QCOMPARE(labelText(*w_, "Label1"), folder_->qdir());  // until the mouse passes over the list
    QTest::mouseMove(list, {50, 50});
    QTRY_COMPARE(labelText(*w_, "Label1"), desktop);
    QCOMPARE(w_->rep_crt(), desktop.toStdString());
    QTRY_COMPARE(labelText(*w_, "Label2"), QString("0 fichiers dans rep. courant"));  // once listed

    qputenv("HOME", home);
    if (config.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", config);
    }
}

void CommandsTest::quitterWhoseWriteFails() {
    SettingsPaths paths = folder_->paths();
    paths.iniFile = folder_->path("absent/vantor.ini");
    w_ = openWindow(paths);
    QSignalSpy quit(w_.get(), &ui::TForm1::quitRequested);
    BoxAnswerer boxes;
    click(*w_, "SpeedButton4");
    QCOMPARE(quit.count(), 0);
    QVERIFY(!w_->engine().state().arret_demande);
    QVERIFY(!w_->ending());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QString("errorBox"));
    QCOMPARE(boxes.boxes[0].text,
             QString("Impossible d'écrire dans %1.").arg(QString::fromStdString(paths.iniFile)));
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
