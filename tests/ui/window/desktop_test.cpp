// The window on a Linux desktop: Qt's own texts in French, "Traiter" from the keyboard.
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

#include "ui/desktop_session.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

namespace {

// The texts of the context menu that a right click opens on `target`, closed again unchosen.
QStringList contextMenuTexts(QWidget* target) {
    QStringList texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || !texts.isEmpty())
            return;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text());
        }
        menu->close();
    });
    poll.start(10);
    const QPoint at(10, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);  // the edits open their menu without waiting
    if (!QTest::qWaitFor([&texts] { return !texts.isEmpty(); }))
        return {};
    return texts;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void contextMenusInFrench();
    void runtimeDirWarningAloneSilenced();
    void f5RunsTraiterWhereverTheFocusIs();
};

void DesktopTest::initTestCase() {
    QVERIFY2(ui::installQtFrench(*qApp), "Qt's French catalogue (qt6-translations-l10n)");
}

void DesktopTest::contextMenusInFrench() {
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    const QStringList edit = contextMenuTexts(control<QWidget>(*w, "FileEdit"));
    const QStringList memo = contextMenuTexts(control<QPlainTextEdit>(*w, "Memo1")->viewport());
    for (const QStringList& texts : {edit, memo}) {
        QVERIFY2(texts.size() >= 6, qPrintable(texts.join(" | ")));
        const QString all = texts.join(u'|').remove(u'&');
        for (const char* french : {"Annuler", "Couper", "Copier", "Coller", "Tout sélectionner"}) {
            QVERIFY2(all.contains(QString::fromUtf8(french)), qPrintable(all));
        }
        for (const char* english : {"Undo", "Cut", "Paste", "Select All"})
            QVERIFY2(!all.contains(QLatin1String(english)), qPrintable(all));
    }
}

void DesktopTest::runtimeDirWarningAloneSilenced() {
    ui::silenceRuntimeDirWarning();
    QTest::failOnWarning(QRegularExpression(QStringLiteral("XDG_RUNTIME_DIR")));
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-x'");
    QTest::ignoreMessage(QtWarningMsg, "QStandardPaths: another warning");
    qWarning("QStandardPaths: another warning");  // still reaches the handler before it
}

// F5 starts a run as a click on "Traiter" does, and the focus stays where it was: in the
// directory list, where Ctrl alone walks, in an edit, or in the window itself.
void DesktopTest::f5RunsTraiterWhereverTheFocusIs() {
    ProgramFolder folder;
    folder.root.file("arbre/a.mkv", 20'000'000);
    folder.root.file("arbre/b.mkv", 30'000'000);
    folder.writeSettings("_rep_crt=" + folder.path("arbre") + "\n");
    auto w = openWindow(folder.paths());
    QCOMPARE(control<QWidget>(*w, "SpeedButton1")->toolTip(),
             QString(" traitement et copie automatique vers presse-papier (F5) "));

    QWidget* list = control<QWidget>(*w, "DirectoryListBox1");
    QWidget* edit = control<QWidget>(*w, "Edit3");
    for (QWidget* focus : {list, edit, static_cast<QWidget*>(w.get())}) {
        click(*w, "SpeedButton_initialisation");
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
        focus->setFocus();
        BoxAnswerer boxes;
        QTest::keyClick(focus, Qt::Key_F5);
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes[0].text.startsWith("   Les 2 résultats sont copiés"),
                 qPrintable(boxes.boxes[0].text));
        QCOMPARE(w->sheetLines().size(), std::size_t{2});
        QCOMPARE(clipboardText().count(u'\n'), 2);
        w->activateWindow();  // as the desktop does once the summary box has gone
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), focus);
        QVERIFY(!w->engine().state().arret_demande);
    }
    // A second F5 on the same directory is refused as a second click is.
    BoxAnswerer boxes;
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.contains("a déjà été traité"), qPrintable(boxes.boxes[0].text));
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
