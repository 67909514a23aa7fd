// The window as start-up leaves it, and a first "Traiter" from it.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/locale.h"
#include "tests/ui/navigator/navigator_test.h"
#include "ui/centring.h"
#include "ui/message_boxes.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/filter_combo_box.h"
#include "ui/radio_group.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

// Checks what start-up puts in the window, then drives a first run through the buttons. The tests
// share no fields and there is no init(): each builds what it needs, mostly a temporary
// ProgramFolder with a settings file written before openWindow(), because start-up reads the
// settings. Controls are then looked up by their design names and compared with literal texts. A
// BoxAnswerer has to exist before the step that may raise a box, be it start-up itself or a click,
// since the tests read the boxes' texts and counts from it afterwards. The two _data() slots feed
// rows to the tests of the same name.
class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void firstStartWithoutSettings();
    void storedDirectoryDeletedSince();
    void anInstalledProgramStartsInTheVideosFolder();
    void storedSettingsUncheckTheSizeLimit();
    void programFolderMissingToo();
    void farTooLargeSettingsFile();
    void centring_data();
    void centring();
    void edit1ReadsTenAtEveryStart();
    void desktopFontKeptBesideTheWindow();
    void controlsOfTheDesign();
    void captionsKeepTheDesignWidths();
    void directoryListShowsWholeItems_data();
    void directoryListShowsWholeItems();
    void traiterPutsTheTreeOnTheClipboard();
    void conversionErrorBox();
    void titlesAndErrorTexts();
    void screenshot();
};

// No settings file is written here, so the values below are the built-in defaults. The files go
// into "prog", the folder that the window takes both as the program's and as the current one.
void StartupTest::firstStartWithoutSettings() {
    ProgramFolder folder;
    folder.root.file("prog/un.txt");
    folder.root.file("prog/deux.mkv");
    folder.root.dir("prog/sous");
    BoxAnswerer boxes;
    auto w = openWindow(folder.paths());

    QCOMPARE(w->windowTitle(), QString(" V a n t o r   v2.6"));
    QCOMPARE(w->palette().color(QPalette::Window), QColor(214, 214, 214));
    QCOMPARE(w->rep_exe(), folder.dir());
    QCOMPARE(w->rep_crt(), folder.dir());
    QCOMPARE(labelText(*w, "Label1"), folder.qdir());
    QCOMPARE(labelText(*w, "Label9"), folder.qdir());
    // The count leaves directories out: un.txt and deux.mkv make 2, and "sous" is not counted.
    QCOMPARE(labelText(*w, "Label2"), QString("2 fichiers dans rep. courant"));
    QCOMPARE(labelText(*w, "Label7"), QString("masque"));
    QCOMPARE(control<ui::DirectoryListBox>(*w, "DirectoryListBox1")->directory(), folder.qdir());
    // Start-up replaces the filter list that the control was created with: four entries here,
    // against the single "Tous" that programFolderMissingToo() finds when the folder cannot be
    // opened.
    auto* filter = control<ui::FilterComboBox>(*w, "FilterComboBox1");
    QCOMPARE(filter->count(), 4);
    QCOMPARE(filter->currentIndex(), 0);
    QCOMPARE(filter->currentText(), QString("Tous les fichiers (*.*)"));
    QCOMPARE(filter->itemText(3), QString("vidéo avi+mkx+vob+etc,,,"));
    QCOMPARE(control<QLineEdit>(*w, "FileEdit")->text(), QString("*.*"));
    QCOMPARE(control<ui::FileListBox>(*w, "FileListBox1")->mask(), QString("*.*"));

    QCOMPARE(control<QLineEdit>(*w, "Edit2")->text(),
             QString("BUP,IFO,VOB,DOC,CSV,TMP,INI,XLS,DB,JPG,MP3,GIF,xlsx,docx,ods,zip,exe"));
    QCOMPARE(control<QLineEdit>(*w, "Edit3")->text(), QString("VTS_01_1.VOB"));
    QCOMPARE(control<QLineEdit>(*w, "Edit1")->text(), QString("10"));
    for (const char* box : {"CheckBox2_fichier_autorise", "CheckBox_extension_exclue",
                            "CheckBox_taille_limite_inf"}) {
        QVERIFY2(control<QCheckBox>(*w, box)->isChecked(), box);
    }
    QCOMPARE(control<ui::RadioGroup>(*w, "RadioGroup_que_fic_ou_non")->itemIndex(), 0);
    QCOMPARE(control<ui::RadioGroup>(*w, "RadioGroup_sous_rep_recursif")->itemIndex(), 1);
    // An index of -1 means that no button of the group is chosen, unlike the two groups above,
    // which start with a choice.
    QCOMPARE(control<ui::RadioGroup>(*w, "RadioGroup1")->itemIndex(), -1);

    // No option differed, so no reset ran.
    QCOMPARE(control<QPlainTextEdit>(*w, "Memo2")->toPlainText(),
             QString("Liste triée et numérotée copiée dans le presse-papier"));
    QCOMPARE(labelText(*w, "Label13"), QString("N"));
    QCOMPARE(labelText(*w, "Label28"), QString("nb fichiers"));
    QCOMPARE(control<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QString());
    QCOMPARE(control<QListWidget>(*w, "ListBox1")->count(), 0);
    QVERIFY(control<QWidget>(*w, "Memo3")->isHidden());
    QVERIFY(control<QWidget>(*w, "Panel3")->isHidden());

    // After C++ unescaping, the formula in the middle of the text reads "\" in quotes, a single
    // backslash. The example rows 8 and 9 refer to their own row number in the cells they join.
    QCOMPARE(labelText(*w, "Label24"),
             QString("8 # E # :\\ # _vidéo récup # nom_fichier5 # .ext # 865 Mo # "
                     "LIEN_HYPERTEXTE = (B8&C8&D8&\"\\\"&E8&D8)"));
    QCOMPARE(labelText(*w, "Label25"),
             QString("9 # E # :\\ # _vidéo récup # nom_fichier6 # .ext # 438 Mo # "
                     "LIEN_HYPERTEXTE = (B9&C9&D9&\"\\\"&E9&D9)"));
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*w, "DirectoryListBox1"));
    QVERIFY(control<QPushButton>(*w, "Button1")->isDefault());
    QVERIFY(boxes.boxes.isEmpty());
    // Opening the window must not create the settings file. This is checked last, once the whole
    // of start-up has run.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(folder.iniFile())));
}

// The second setting shows that a lost directory costs that one value and not the file: the
// current directory falls back to the program's folder without a box, while the stored extension
// list still arrives in Edit2.
void StartupTest::storedDirectoryDeletedSince() {
    ProgramFolder folder;
    folder.writeSettings("_rep_crt=" + folder.path("parti") + "\nedit2.text=avi,mkv\n");
    BoxAnswerer boxes;
    auto w = openWindow(folder.paths());
    QCOMPARE(w->rep_crt(), folder.dir());
    QCOMPARE(labelText(*w, "Label1"), folder.qdir());
    QCOMPARE(control<ui::DirectoryListBox>(*w, "DirectoryListBox1")->directory(), folder.qdir());
    QCOMPARE(control<QLineEdit>(*w, "Edit2")->text(), QString("avi,mkv"));  // the stored list
    QVERIFY(boxes.boxes.isEmpty());
}

// The start folder stands for the program's folder, meaningless under /usr/bin: at the first
// start, and in place of a stored directory deleted since.
void StartupTest::anInstalledProgramStartsInTheVideosFolder() {
    ProgramFolder folder;
    folder.root.dir("Vidéos");
    SettingsPaths paths = folder.paths();
    paths.startFolder = folder.path("Vidéos");
    const QString videos = QString::fromStdString(paths.startFolder);
    // The round without settings has to come first, because a file written by writeSettings()
    // stays in the folder for the next round. The explicit std::string() is needed too: a braced
    // list in a range-for must have elements of one type, which "" beside a std::string would not
    // give.
    for (const std::string& stored : {std::string(), "_rep_crt=" + folder.path("parti") + "\n"}) {
        if (!stored.empty())
            folder.writeSettings(stored);
        BoxAnswerer boxes;
        auto w = openWindow(paths);
        QCOMPARE(w->rep_crt(), paths.startFolder);
        // The start folder replaces the program's folder as current directory only; rep_exe still
        // names the folder of the program.
        QCOMPARE(w->rep_exe(), folder.dir());
        QCOMPARE(labelText(*w, "Label1"), videos);
        QCOMPARE(control<ui::DirectoryListBox>(*w, "DirectoryListBox1")->directory(), videos);
        QVERIFY(boxes.boxes.isEmpty());
    }
}

// The stored 0 differs from the checked default, so unlike in firstStartWithoutSettings() the
// reset runs during start-up. Its traces are the emptied Memo2 and the counters at zero in place
// of the design's captions.
void StartupTest::storedSettingsUncheckTheSizeLimit() {
    ProgramFolder folder;
    const std::string tree = folder.root.dir("arbre").string();
    folder.writeSettings("_rep_crt=" + tree + "\nCheckBox_taille_limite_inf.checked=0\n");
    auto w = openWindow(folder.paths());
    QCOMPARE(labelText(*w, "Label1"), QString::fromStdString(tree));
    QVERIFY(!control<QCheckBox>(*w, "CheckBox_taille_limite_inf")->isChecked());
    QCOMPARE(control<QPlainTextEdit>(*w, "Memo2")->toPlainText(), QString());
    QCOMPARE(labelText(*w, "Label13"), QString("0"));
    // The separator is taken from the platform, so the expected text is "0,0 Go" or "0.0 Go"
    // according to the locale the test runs in.
    const QString sep = QString::fromStdString(platform::decimalSeparator());
    QCOMPARE(labelText(*w, "Label28"), "0 fichiers  0" + sep + "0 Go");
}

// Neither the stored directory nor the program's folder exists: the message, and the navigator
// as the controls were created.
void StartupTest::programFolderMissingToo() {
    ProgramFolder folder;
    // The folder "absent" is not created, so neither the settings file nor the program's folder
    // can be found and there is nothing left to fall back on.
    const SettingsPaths paths{folder.path("absent/vantor.ini"), folder.path("absent")};
    // Start-up itself raises the box in this test, so the answerer must be in place before
    // openWindow().
    BoxAnswerer boxes;
    auto w = openWindow(paths);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text,
             QString::fromStdString("Le répertoire spécifié n'existe pas : " + paths.repExe));
    QCOMPARE(boxes.boxes[0].kind, QString("messageBox"));
    auto* filter = control<ui::FilterComboBox>(*w, "FilterComboBox1");
    QCOMPARE(filter->count(), 1);
    QCOMPARE(filter->currentText(), QString("Tous"));
    QCOMPARE(control<QLineEdit>(*w, "FileEdit")->text(), QString("*.*"));
    // The rest of start-up goes on: Label1 and rep_crt follow the navigator where it stands.
    QCOMPARE(labelText(*w, "Label1"),
             control<ui::DirectoryListBox>(*w, "DirectoryListBox1")->directory());
    // The expected directory is read from the navigator and not written out, as it depends on
    // where the control stood when it was created. What matters is that the label, rep_crt and the
    // list agree.
    QCOMPARE(QString::fromStdString(w->rep_crt()), labelText(*w, "Label1"));
}

// A settings file of 2 GiB (sparse) is not read: a message, the defaults, and "Quitter" says it
// cannot write there and leaves the program running, the file untouched.
void StartupTest::farTooLargeSettingsFile() {
    ProgramFolder folder;
    const std::string tree = folder.root.dir("arbre").string();
    folder.writeSettings("_rep_crt=" + tree + "\nCheckBox_taille_limite_inf.checked=0\n");
    // The cast comes before the shift because 2 << 30 is 2147483648, one more than a 32-bit int
    // can hold.
    const std::uint64_t size = std::uint64_t{2} << 30;
    // Growing the file keeps its first bytes, so the two valid settings are still at its start. If
    // they were read after all, the directory and the check box below would differ from the
    // defaults.
    std::filesystem::resize_file(folder.iniFile(), size);
    BoxAnswerer boxes;
    auto w = openWindow(folder.paths());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QString("messageBox"));
    QVERIFY2(boxes.boxes[0].text.startsWith(QString::fromStdString(
                 "Le fichier de réglages " + folder.iniFile() + " n'est pas lu : avec ses " +
                 std::to_string(size) + " octets")),
             qPrintable(boxes.boxes[0].text));
    QCOMPARE(w->rep_crt(), folder.dir());
    QVERIFY(control<QCheckBox>(*w, "CheckBox_taille_limite_inf")->isChecked());

    // The spy is connected before the click, since it records only the signals emitted after its
    // construction. A count of 0 then means that the click asked for no exit.
    QSignalSpy quit(w.get(), &ui::TForm1::quitRequested);
    click(*w, "SpeedButton2");
    QCOMPARE(quit.count(), 0);
    QVERIFY(!w->ending());
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes[1].kind, QString("errorBox"));
    QCOMPARE(boxes.boxes[1].text,
             QString("Impossible d'écrire dans %1.").arg(QString::fromStdString(folder.iniFile())));
    // A settings file written anew would be a few lines long, so an unchanged size of 2 GiB shows
    // that nothing replaced it.
    QCOMPARE(std::filesystem::file_size(folder.iniFile()), size);
}

// The rows agree with an outer size of 1623 by 789. On 1920x1080 that gives (1920 - 1623) / 2 =
// 148 and (1080 - 789) / 2 = 145, the halves being cut off. A screen must be strictly larger for
// an axis to be centred: at a width of 1623, x takes the fallback 268 while y is still centred at
// (900 - 789) / 2 = 55. One pixel more is enough to centre, at 1 / 2 = 0.
void StartupTest::centring_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(148, 145);
    QTest::newRow("1920x1200") << QSize(1920, 1200) << QPoint(148, 205);
    QTest::newRow("exactly as wide") << QSize(1623, 900) << QPoint(268, 55);
    QTest::newRow("one pixel larger") << QSize(1624, 790) << QPoint(0, 0);
    QTest::newRow("odd difference") << QSize(1626, 792) << QPoint(1, 1);
}

void StartupTest::centring() {
    QFETCH(QSize, screen);
    QFETCH(QPoint, expected);
    // {268, 180} is the position used on an axis where the window does not fit. The function is
    // checked first and then the constructed window, so a failure tells a wrong calculation from a
    // position that was not applied.
    QCOMPARE(ui::centredPosition(screen, ui::TForm1::kOuterSize, {268, 180}), expected);
    ProgramFolder folder;
    ui::TForm1 w(testEnvironment(folder.paths(), screen, QStringLiteral("vantor")));
    QCOMPARE(w.pos(), expected);
}

void StartupTest::edit1ReadsTenAtEveryStart() {
    ProgramFolder folder;
    {
        // The inner block destroys the first window before the second one opens, as two successive
        // runs of the program would.
        auto w = openWindow(folder.paths());
        QSignalSpy quit(w.get(), &ui::TForm1::quitRequested);
        typeInto(*w, "Edit1", "25");
        click(*w, "SpeedButton2");  // "Quitter" saves the settings
        QCOMPARE(quit.count(), 1);
    }
    // Without this check the 10 below could come from a file that was not saved. With it, the test
    // shows that the typed 25 does not survive a save and a new start.
    QVERIFY(QFileInfo::exists(QString::fromStdString(folder.iniFile())));
    auto w = openWindow(folder.paths());
    QCOMPARE(control<QLineEdit>(*w, "Edit1")->text(), QString("10"));
}

// The window's font is the application's only while the window is built: message boxes and
// everything else outside it keep the desktop's font, and the window keeps its own.
void StartupTest::desktopFontKeptBesideTheWindow() {
    // Saved because the application font is global to the process and the other tests use the same
    // QApplication.
    const QFont before = QApplication::font();
    QFont desktop(QStringLiteral("DejaVu Serif"));
    desktop.setPixelSize(15);
    QApplication::setFont(desktop);
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    // The fonts are gathered first and compared only after the old one is back. A failing QCOMPARE
    // returns from the function at once, and would otherwise leave the serif font to the tests
    // that follow.
    const QFont after = QApplication::font();
    const QFont edit = control<QLineEdit>(*w, "FileEdit")->font();
    // A widget created while the window is open: it takes its font from the application, so it
    // shows whether the window's font leaks out.
    QLabel outside;
    const QFont outsideFont = outside.font();
    QApplication::setFont(before);
    QCOMPARE(after, desktop);
    QCOMPARE(outsideFont.family(), QString("DejaVu Serif"));
    QCOMPARE(outsideFont.pixelSize(), 15);
    QCOMPARE(edit.families().value(0), QString("Liberation Sans"));
    QCOMPARE(edit.pixelSize(), 11);
}

// A sample of the design: kinds, places, texts, looks, anchors, hints and the tab order.
void StartupTest::controlsOfTheDesign() {
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    struct Place {
        const char* name;
        QRect geometry;
    };
    // Each geometry is x, y, width and height, relative to the control's parent.
    const Place places[] = {
        {"DirectoryListBox1", {4, 192, 221, 548}}, {"FileEdit", {232, 141, 202, 21}},
        {"Button1", {444, 142, 63, 20}},           {"SpeedButton1", {617, 543, 92, 40}},
        {"Memo1", {992, 208, 599, 174}},           {"Memo2", {992, 422, 597, 318}},
        {"SpeedButton4", {1503, 13, 90, 25}},      {"Memo3", {1020, 218, 402, 475}},
    };
    for (const Place& p : places)
        QCOMPARE(control<QWidget>(*w, p.name)->geometry(), p.geometry);

    QCOMPARE(control<QWidget>(*w, "Label1")->parentWidget()->objectName(), QString("Panel1"));
    QCOMPARE(control<QWidget>(*w, "Label17")->font().pixelSize(), 19);
    QVERIFY(control<QWidget>(*w, "Label17")->font().bold());
    QCOMPARE(control<QWidget>(*w, "Label17")->palette().color(QPalette::WindowText),
             QColor(128, 0, 128));
    QVERIFY(control<QWidget>(*w, "Memo1")->font().fixedPitch());
    QCOMPARE(control<QWidget>(*w, "SpeedButton3")->palette().color(QPalette::ButtonText),
             QColor(255, 0, 0));
    QCOMPARE(control<QWidget>(*w, "Button6")->toolTip(),
             QString(" arrêt en cours de traitement  "));
    QCOMPARE(control<QWidget>(*w, "Memo2")->toolTip(),
             QString(" Contenu copié automatiquement dans le presse-papier "));
    QCOMPARE(control<QRadioButton>(*w, "RadioGroup_que_fic_ou_non_item0")->text(),
             QString("que des  fichiers (32)"));
    QVERIFY(!control<QToolButton>(*w, "SpeedButton1")->icon().isNull());
    // A button that takes no focus leaves it where it was when clicked, and the Tab key passes
    // over it.
    QCOMPARE(control<QWidget>(*w, "SpeedButton1")->focusPolicy(), Qt::NoFocus);

    const QStringList help =
        control<QPlainTextEdit>(*w, "Memo3")->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(help.size(), 22);
    QCOMPARE(help[0],
             QString("  Permet d'extraire toutes les vidéos présentent sur un disque dur"));
    QCOMPARE(help[14], QString("    BUP,IFO,VOB,DOC,CSV,TMP,INI,XLS,DB,JPG,MP3,GIF,xlsx,ods,zip"));
    QCOMPARE(help[18], QString(" "));
    QCOMPARE(help[19], QString("         cliquer ici ou sur le bouton [Aide] pour fermer"));
    QCOMPARE(help[21], QString(" "));

    // Anchored edges keep their distance to the window's edges.
    w->resize(w->width() + 100, w->height() + 50);
    // With 100 pixels more in width and 50 in height, Memo2 grows both ways, from 597x318 to
    // 697x368. Memo1 grows in width alone, 599 to 699, and the directory list in height alone, 548
    // to 598. Their top left corners stay put.
    QCOMPARE(control<QWidget>(*w, "Memo2")->geometry(), QRect(992, 422, 697, 368));
    QCOMPARE(control<QWidget>(*w, "Memo1")->geometry(), QRect(992, 208, 699, 174));
    QCOMPARE(control<QWidget>(*w, "DirectoryListBox1")->geometry(), QRect(4, 192, 221, 598));
    QCOMPARE(control<QWidget>(*w, "Edit3")->geometry(), QRect(545, 212, 437, 21));

    // Tab goes from the directory list to the drive list, and flat buttons are passed over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*w, "DriveComboBox1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*w, "Button4"));

    // Tab leaves the scan list; in the help memo it types a tab.
    control<QWidget>(*w, "Memo1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*w, "Memo2"));
    QCOMPARE(control<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QString());
    // The help memo is hidden after start-up and a hidden widget cannot hold the focus, so it has
    // to be shown before the key is sent to it.
    click(*w, "Button5");
    auto* helpMemo = control<QPlainTextEdit>(*w, "Memo3");
    helpMemo->setFocus();
    QTest::keyClick(helpMemo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), helpMemo);
    QVERIFY(helpMemo->toPlainText().contains(u'\t'));
}

// The window's font keeps the widths the design was laid out with: the size limit's caption fits
// its check box whole, and the labels size themselves close to their design sizes.
void StartupTest::captionsKeepTheDesignWidths() {
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    auto* limit = control<QCheckBox>(*w, "CheckBox_taille_limite_inf");
    // A style computes the caption's room from an option that describes the widget. initFrom()
    // copies the common parts such as the rectangle and the state, but not the caption, which is
    // set by hand.
    QStyleOptionButton option;
    option.initFrom(limit);
    option.text = limit->text();
    const QRect room = limit->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, limit);
    // Blanks at either end of the caption are not counted, as cutting them off would hide no
    // letter.
    const int caption = limit->fontMetrics().horizontalAdvance(limit->text().trimmed());
    QVERIFY2(caption <= room.width(),
             qPrintable(QString("caption %1 px, room %2 px").arg(caption).arg(room.width())));

    const struct {
        const char* name;
        int width;
    } labels[] = {
        {"Label11", 83},  {"Label4", 98},  {"Label3", 111}, {"Label7", 37},  {"Label15", 343},
        {"Label14", 286}, {"Label10", 15}, {"Label5", 85},  {"Label12", 83},
    };
    for (const auto& l : labels) {
        const int width = control<QLabel>(*w, l.name)->width();
        // The tolerance is 3 percent, rounded down, plus one pixel, so that short labels have some
        // slack too. For 343 it is 10 + 1, accepting 332 to 354; for 15 it is 0 + 1, accepting 14
        // to 16.
        QVERIFY2(std::abs(width - l.width) <= l.width * 3 / 100 + 1,
                 qPrintable(QString("%1: %2 px for %3").arg(l.name).arg(width).arg(l.width)));
    }
}

void StartupTest::directoryListShowsWholeItems_data() {
    // Several of the growths are no multiple of 16, the height of an entry, so the list cannot
    // show whole entries just by filling its frame.
    QTest::addColumn<int>("grow");  // pixels added to the window's height
    QTest::newRow("design size") << 0;
    QTest::newRow("taller by 50") << 50;
    QTest::newRow("taller by 7") << 7;
    QTest::newRow("taller by 13") << 13;
    QTest::newRow("taller by 300") << 300;
    QTest::newRow("shorter by 13") << -13;
    QTest::newRow("shorter by 300") << -300;
}

// Anchored at the bottom, the directory list follows the window's height above the design size
// (below it the window's content scrolls and the list keeps its height), and still shows no
// entry cut in part; its entries keep the design's 16 pixels.
void StartupTest::directoryListShowsWholeItems() {
    QFETCH(int, grow);
    ProgramFolder folder;
    // Sixty directories take 960 pixels at 16 each, more than the tallest list tested, 548 + 300 =
    // 848. The bottom of the viewport therefore has an entry on it in each row of the data.
    for (int i = 10; i < 70; ++i)
        folder.root.dir("prog/d" + std::to_string(i));
    auto w = openWindow(folder.paths());
    w->resize(w->width(), w->height() + grow);
    auto* list = control<ui::DirectoryListBox>(*w, "DirectoryListBox1");
    // The entries must be there before indexAt() is asked for one.
    QVERIFY(list->waitUntilListed());
    // A growth of 50 gives 598, while a shrinking by 300 leaves 548, the max() standing for the
    // height that the list keeps when the content scrolls.
    QCOMPARE(list->geometry(), QRect(4, 192, 221, 548 + std::max(0, grow)));
    const int shown = list->viewport()->height();
    QCOMPARE(shown % 16, 0);
    // The strip left unused must be smaller than one entry; with 16 pixels or more, another whole
    // entry would have fitted.
    QVERIFY(list->contentsRect().height() - shown < 16);
    // This is the entry on the last pixel row of the viewport. QRect::bottom() is the last row
    // inside the rectangle, so a bottom of shown - 1 means that the entry ends exactly at the
    // viewport's edge.
    const QModelIndex last = list->indexAt({20, shown - 1});
    QVERIFY(last.isValid());
    QCOMPARE(list->visualRect(last).height(), 16);
    QCOMPARE(list->visualRect(last).bottom(), shown - 1);
    // The chain is still drawn as a tree: the current directory further in than the root.
    QVERIFY(ui::test::leftmostInk(*list, list->currentDirectoryIndex()) >
            ui::test::leftmostInk(*list, list->model()->index(0, 0)));
}

void StartupTest::traiterPutsTheTreeOnTheClipboard() {
    ProgramFolder folder;
    folder.root.file("arbre/a.mkv", 2'000'000);
    folder.root.file("arbre/Films/b.avi", 500'000);
    folder.root.file("arbre/Films/Saison 1/c.mkv", 3'000'000);
    const std::string tree = folder.path("arbre");
    folder.writeSettings("_rep_crt=" + tree + "\n");
    // A known text beforehand, so that whatever an earlier test left on the clipboard cannot pass
    // for the result of this run.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    auto w = openWindow(folder.paths());
    // The box starts checked, as the settings do not mention it, so one click unchecks it. The run
    // then saves that state, which the end of the test looks for in the settings file.
    click(*w, "CheckBox_taille_limite_inf");  // so that small files are listed
    BoxAnswerer boxes;
    click(*w, "SpeedButton1");

    // The second column already holds the leading "/", so the third starts without it.
    const QString base = QString::fromStdString(folder.root.str()).mid(1);  // without the "/"
    // The formula joins five cells of its own row around a "/": for row 1, "/" then the parent
    // path, "arbre", "/", "a" and ".mkv" give the full path of the file. It works only if line n
    // is pasted on row n. Sizes are in decimal units, 500000 bytes being "500 Ko". Adjacent
    // literals form one string, and arg() replaces %1 in all three rows.
    const QString expected =
        QString(
            "1\t=\"/\"\t=\"%1/\"\t=\"arbre\"\t=\"a\"\t=\".mkv\"\t=\"2 Mo\"\t"
            "=LIEN.HYPERTEXTE(B1&C1&D1&\"/\"&E1&F1)\r\n"
            "2\t=\"/\"\t=\"%1/arbre/\"\t=\"Films\"\t=\"b\"\t=\".avi\"\t=\"500 Ko\"\t"
            "=LIEN.HYPERTEXTE(B2&C2&D2&\"/\"&E2&F2)\r\n"
            "3\t=\"/\"\t=\"%1/arbre/Films/\"\t=\"Saison 1\"\t=\"c\"\t=\".mkv\"\t=\"3 Mo\"\t"
            "=LIEN.HYPERTEXTE(B3&C3&D3&\"/\"&E3&F3)\r\n")
            .arg(base);
    QCOMPARE(clipboardText(), expected);
    // The list is all selected, and shows its beginning.
    auto* sheet = control<QPlainTextEdit>(*w, "Memo2");
    // The lengths are compared and not the texts, because selectedText() separates lines with
    // U+2029 where toPlainText() has a line feed. Both are one character, so equal lengths mean
    // that everything is selected.
    QCOMPARE(sheet->textCursor().selectedText().size(), sheet->toPlainText().size());
    // The lines have to be wider than the memo, or a scroll bar at 0 would say nothing about which
    // end is shown.
    QVERIFY(sheet->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(sheet->horizontalScrollBar()->value(), 0);
    QCOMPARE(sheet->verticalScrollBar()->value(), 0);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QString("messageBox"));
    QCOMPARE(boxes.boxes[0].title, QString("Vantor"));
    QVERIFY(boxes.boxes[0].text.startsWith("   Les 3 résultats sont copiés dans le presse-papier"));
    QCOMPARE(boxes.boxes[0].buttons, QStringList{"OK"});
    QCOMPARE(labelText(*w, "Label13"), QString("Terminé"));
    QCOMPARE(control<QListWidget>(*w, "ListBox1")->item(0)->text(), QString::fromStdString(tree));
    QVERIFY(folder.settingsText().find("CheckBox_taille_limite_inf.checked=0") !=
            std::string::npos);
    // A wait cursor set for the run must be gone once it has returned.
    QVERIFY(!QApplication::overrideCursor());
}

void StartupTest::conversionErrorBox() {
    ProgramFolder folder;
    folder.root.file("arbre/a.mkv", 20'000'000);
    folder.writeSettings("_rep_crt=" + folder.path("arbre") + "\n");
    // Kept from before the run, to be compared with the file after the failure.
    const std::string settings = folder.settingsText();
    auto w = openWindow(folder.paths());
    // Typed after the window has opened, since Edit1 starts at 10 whatever the settings say. The
    // text is converted to a number only when the run starts, so the error box belongs to the
    // click.
    typeInto(*w, "Edit1", "abc");
    BoxAnswerer boxes;
    click(*w, "SpeedButton1");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, QString("errorBox"));
    QCOMPARE(boxes.boxes[0].text, QString("'abc' n'est pas une valeur entière correcte."));
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].title, QString("Vantor"));
    QCOMPARE(boxes.boxes[0].buttons, QStringList{"OK"});
    QCOMPARE(control<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QString());
    QCOMPARE(control<QListWidget>(*w, "ListBox1")->count(), 1);  // the run recorded it
    QCOMPARE(folder.settingsText(), settings);                   // and wrote nothing
    // The run left off where it failed: the directory counts as done.
    click(*w, "SpeedButton1");
    // Edit1 still holds "abc", yet the second box is the refusal and not the conversion error, so
    // the test for a directory already done comes before the conversion. The list of directories
    // gets no second entry.
    QCOMPARE(boxes.boxes.size(), 2);
    QVERIFY2(boxes.boxes[1].text.contains("a déjà été traité"), qPrintable(boxes.boxes[1].text));
    QCOMPARE(control<QListWidget>(*w, "ListBox1")->count(), 1);
}

void StartupTest::titlesAndErrorTexts() {
    // The rows agree with this rule: take the name after the last "/", cut it at its first dot,
    // keep the first letter as it is and put the rest in lower case. MonProg.v2.exe thus gives
    // "Monprog", and .cache, which starts with its dot, gives an empty title.
    const struct {
        const char* program;
        const char* title;
    } titles[] = {
        {"/usr/bin/vantor", "vantor"},
        {"C:/Outils/VANTOR.EXE", "Vantor"},
        {"/opt/MonProg.v2.exe", "Monprog"},
        {"/opt/.cache", ""},
        {"Évian", "Évian"},
    };
    for (const auto& t : titles)
        QCOMPARE(ui::applicationTitle(t.program), QString(t.title));
    // A period is added when the last character sorts after "."; digits and letters do, "!" and
    // the period itself do not. An empty message has no last character and stays empty.
    const struct {
        const char* message;
        const char* shown;
    } errors[] = {
        {"Impossible d'écrire dans /x/vantor.ini", "Impossible d'écrire dans /x/vantor.ini."},
        {"Fin.", "Fin."},
        {"Fin!", "Fin!"},     // "!" sorts before the period
        {"Fin 2", "Fin 2."},  // digits after it
        {"C'est réglé", "C'est réglé."},
        {"", ""},
    };
    for (const auto& e : errors)
        QCOMPARE(ui::errorBoxText(e.message), QString(e.shown));
}

// Saves a picture of the window after a run to the file VANTOR_SCREENSHOT names; skipped
// without it. The documentation's picture is made so, under Xvfb.
void StartupTest::screenshot() {
    // An unset variable reads as an empty string, and QSKIP leaves the function, so an ordinary
    // run creates no files here.
    const QString file = qEnvironmentVariable("VANTOR_SCREENSHOT");
    if (file.isEmpty())
        QSKIP("VANTOR_SCREENSHOT names no file");
    ProgramFolder folder;
    const struct {
        const char* name;
        std::uintmax_t size;
    } videos[] = {
        {"Vidéos/Films/Le voyage.mkv", 1'450'000'000},
        {"Vidéos/Films/Nuit d'été.avi", 734'003'200},
        {"Vidéos/Films/Rivages.mp4", 2'100'000'000},
        {"Vidéos/Séries/Saison 1/Épisode 01.mkv", 367'001'600},
        {"Vidéos/Séries/Saison 1/Épisode 02.mkv", 371'195'904},
        {"Vidéos/Séries/Saison 1/Épisode 03.mkv", 362'807'296},
        {"Vidéos/Documentaires/Océans.webm", 912'261'120},
    };
    // The size limit stays checked in this test, so the sizes are large enough for the videos to
    // be listed under the default settings.
    for (const auto& v : videos)
        folder.root.file(v.name, v.size);
    folder.writeSettings("_rep_crt=" + folder.path("Vidéos") + "\n");
    auto w = openWindow(folder.paths());
    BoxAnswerer boxes;
    click(*w, "SpeedButton1");
    QCOMPARE(boxes.boxes.size(), 1);
    // grab() renders the window itself into a pixmap, so other windows on the screen do not appear
    // in the picture. It comes after the click has returned, when the summary box has been
    // answered and the lists are filled.
    QVERIFY(w->grab().save(file));
}

// The macro supplies main(), with a QApplication, and runs the private slots in their order of
// declaration. The .moc include after it is needed because a class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
