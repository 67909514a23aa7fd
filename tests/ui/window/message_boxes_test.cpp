// The message, error and confirmation boxes show their text as it is: a folder named "<b>gras"
// is not markup.
#include <QLabel>
#include <QtTest>

#include "ui/message_boxes.h"
#include "window_fixture.h"

using vantor::test::BoxAnswerer;
using vantor::test::openWindow;
using vantor::test::ProgramFolder;

class MessageBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    void boxesShowPlainText();
    void quitterWhoseWriteFailsNamesAMarkupFolderAsItIs();
};

namespace {

// What the user reads in the box that is open: its label's text format and the words shown.
struct Shown {
    Qt::TextFormat format = Qt::AutoText;
    QString words;
};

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
    for (const auto& show : shows) {
        BoxAnswerer boxes;
        Shown shown;
        recordShown(boxes, shown);
        show();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(shown.format, Qt::PlainText);
        QVERIFY(shown.words.startsWith(text));
    }
}

void MessageBoxesTest::quitterWhoseWriteFailsNamesAMarkupFolderAsItIs() {
    ProgramFolder folder;
    vantor::SettingsPaths paths = folder.paths();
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

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
