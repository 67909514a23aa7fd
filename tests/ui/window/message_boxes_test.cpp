// The message, error and confirmation boxes show their text as it is: a folder named "<b>gras"
// is not markup.
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include "ui/message_boxes.h"
#include "window_fixture.h"

using vantor::test::BoxAnswerer;
using vantor::test::openWindow;
using vantor::test::ProgramFolder;

// Opens each kind of box and inspects it from the inside while it is still modal. The tests set
// the BoxAnswerer's `whileOpen` hook before the call that opens the box, and the hook copies what
// it finds into locals that are checked after the call returns. Two tests look at the text format
// and words, the third at wrapping and widths in several application fonts.
class MessageBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    void boxesShowPlainText();
    void quitterWhoseWriteFailsNamesAMarkupFolderAsItIs();
    void summaryKeepsItsLinesWholeUnderLargeFonts_data();
    void summaryKeepsItsLinesWholeUnderLargeFonts();
};

namespace {

// What the user reads in the box that is open: its label's text format and the words shown.
struct Shown {
    // Starts at a value the tests never expect, so a hook that found no box fails the format
    // check.
    Qt::TextFormat format = Qt::AutoText;
    QString words;
};

// The hook keeps a reference to `shown`, which must therefore outlive every box opened with
// `boxes`.
void recordShown(BoxAnswerer& boxes, Shown& shown) {
    boxes.whileOpen = [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.format = box->textFormat();
        // Qt's own label: rich text there would show the words without their markup.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            shown.words = label->textFormat() == Qt::PlainText ? label->text() : QString();
    };
}

}  // namespace

void MessageBoxesTest::boxesShowPlainText() {
    const QString text = QStringLiteral("Dossier <b>gras</b> & <i>x</i>");
    const std::function<void()> shows[] = {
        [&] { vantor::ui::showMessageBox(nullptr, QStringLiteral("Vantor"), text); },
        [&] { vantor::ui::showErrorBox(nullptr, QStringLiteral("Vantor"), text); },
        [&] { vantor::ui::askConfirmation(nullptr, text); },
    };
    // A fresh BoxAnswerer for each call makes the count of 1 apply to that box alone.
    for (const auto& show : shows) {
        BoxAnswerer boxes;
        Shown shown;
        recordShown(boxes, shown);
        show();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(shown.format, Qt::PlainText);
        // Only the start is compared, which leaves room for words a box adds after the text.
        QVERIFY(shown.words.startsWith(text));
    }
}

void MessageBoxesTest::quitterWhoseWriteFailsNamesAMarkupFolderAsItIs() {
    ProgramFolder folder;
    vantor::SettingsPaths paths = folder.paths();
    // The test does not create the folder `<b>gras`, so the settings file has no directory to be
    // written in.
    paths.iniFile = folder.path("<b>gras/vantor.ini");
    auto w = openWindow(paths);
    BoxAnswerer boxes;
    Shown shown;
    recordShown(boxes, shown);
    vantor::test::click(*w, "SpeedButton4");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(shown.format, Qt::PlainText);
    QCOMPARE(shown.words,
             QString("Impossible d'écrire dans %1.").arg(QString::fromStdString(paths.iniFile)));
}

// An empty family list keeps the application's own families and changes the size alone.
void MessageBoxesTest::summaryKeepsItsLinesWholeUnderLargeFonts_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QStringList>("families");
    QTest::newRow("11 px") << 11 << QStringList{};
    QTest::newRow("24 px") << 24 << QStringList{};
    QTest::newRow("20 px, a family list")
        << 20 << QStringList{"Tahoma", "Liberation Sans", "DejaVu Sans"};
}

// Under the user's large font, as under the design's, the summary shows each of its lines whole;
// only a line wider than the screen (800 pixels offscreen) wraps, at its blanks.
void MessageBoxesTest::summaryKeepsItsLinesWholeUnderLargeFonts() {
    QFETCH(int, pixels);
    QFETCH(QStringList, families);
    const QFont before = QApplication::font();
    QFont large = before;
    if (!families.isEmpty())
        large.setFamilies(families);
    large.setPixelSize(pixels);
    QApplication::setFont(large);
    const QString summary = QString::fromUtf8(
        "   Les 1234 résultats sont copiés dans le presse-papier\n\n\n"
        "   12 fichiers exclus car inférieurs en taille à 10 Mo     \n\n"
        "     ce qui représente 5 Mo");
    // 400 times four characters, less the last blank, gives one line of 1599 characters with a
    // blank after each word but the last to break at.
    const QString tooWide = QStringLiteral("mot ").repeated(400).trimmed();
    const int room = QGuiApplication::primaryScreen()->availableGeometry().width();
    for (const QString& text : {summary, tooWide}) {
        BoxAnswerer boxes;
        // Starts at true so that the summary's check fails if the hook never reaches the label.
        bool wraps = true;
        int widest = 0;
        int labelWidth = 0;
        int boxWidth = 0;
        // Widths are read here because the label has its final layout only while the box is shown.
        boxes.whileOpen = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            auto* label =
                box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
            if (!label)
                return;
            wraps = label->wordWrap();
            labelWidth = label->width();
            boxWidth = box->width();
            // Measured in the label's own font, line by line; the empty lines of the summary count
            // as 0.
            for (const QString& line : text.split(u'\n'))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        };
        vantor::ui::showMessageBox(nullptr, QStringLiteral("Vantor"), text);
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxWidth <= room);
        if (text == summary) {
            // Both conditions matter: an unwrapped label narrower than its widest line would cut
            // that line off.
            QVERIFY2(
                !wraps && labelWidth >= widest,
                qPrintable(QString("label %1 px for a line of %2 px").arg(labelWidth).arg(widest)));
        } else {
            QVERIFY(wraps);
        }
    }
    QApplication::setFont(before);
}

// Creates the QApplication that the boxes and the font calls need, then runs the slots.
QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
