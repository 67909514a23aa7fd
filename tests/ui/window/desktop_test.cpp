// The window on a Linux desktop: Qt's own texts in French, "Traiter" from the keyboard, the
// design's colours under any palette.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "colours.h"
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

// What lies under a control that paints no background of its own.
QColor backgroundUnder(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (w->autoFillBackground())
            return w->palette().color(w->backgroundRole());
    }
    return {};
}

struct Pair {
    QString where;
    QColor text;
    QColor background;
};

// Every pair of a text colour and the colour it is drawn on, in each state of each control.
QList<Pair> colourPairs(const QWidget& window) {
    QList<Pair> pairs;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&window));
    for (QWidget* w : widgets) {
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QPalette p = w->palette();
            auto add = [&](const char* what, QPalette::ColorRole text, QColor background) {
                pairs.append({QString("%1 %2 (group %3)").arg(name, what).arg(int(group)),
                              p.color(group, text), background});
            };
            const QColor under = backgroundUnder(w);
            const bool textField = qobject_cast<QLineEdit*>(w) ||
                                   qobject_cast<QAbstractScrollArea*>(w) ||
                                   qobject_cast<QComboBox*>(w);
            if (textField) {
                add("text", QPalette::Text, p.color(group, QPalette::Base));
                add("selection", QPalette::HighlightedText, p.color(group, QPalette::Highlight));
                add("placeholder", QPalette::PlaceholderText, p.color(group, QPalette::Base));
            }
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w))
                add("caption", QPalette::ButtonText, p.color(group, QPalette::Button));
            if (auto* flat = qobject_cast<QToolButton*>(w)) {
                add("caption", QPalette::ButtonText, p.color(group, QPalette::Button));
                if (flat->autoRaise())
                    add("flat caption", QPalette::ButtonText, under);
            }
            if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) ||
                qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                add("caption", QPalette::WindowText, under);
            }
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
                add("mark", QPalette::Text, p.color(group, QPalette::Base));
        }
    }
    return pairs;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void contextMenusInFrench();
    void runtimeDirWarningAloneSilenced();
    void f5RunsTraiterWhereverTheFocusIs();
    void designColoursUnderADarkPalette();
    void smallScreens_data();
    void smallScreens();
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

// Under a dark palette, given before the window opens or while it is open, the window keeps the
// design's colours, and every text is either drawn in the design's own pair or readable.
void DesktopTest::designColoursUnderADarkPalette() {
    const QPalette before = QApplication::palette();
    QApplication::setPalette(darkPalette(53));
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    for (int shade : {53, 30}) {
        QApplication::setPalette(darkPalette(shade));
        const struct {
            const char* name;
            QPalette::ColorRole role;
            QColor colour;
        } design[] = {
            {"Form1", QPalette::Window, {214, 214, 214}},
            {"Label11", QPalette::WindowText, Qt::black},
            {"Label17", QPalette::WindowText, {128, 0, 128}},
            {"Panel1", QPalette::Window, Qt::white},
            {"Label1", QPalette::WindowText, Qt::black},
            {"FileEdit", QPalette::Text, {128, 0, 0}},
            {"FileEdit", QPalette::Base, Qt::white},
            {"Edit2", QPalette::Text, Qt::black},
            {"Edit2", QPalette::Base, Qt::white},
            {"Memo1", QPalette::Text, Qt::black},
            {"Memo1", QPalette::Base, Qt::white},
            {"Memo2", QPalette::Base, Qt::white},
            {"ListBox1", QPalette::Text, Qt::black},
            {"DirectoryListBox1", QPalette::Base, Qt::white},
            {"FileListBox1", QPalette::Text, Qt::black},
            {"RadioGroup_que_fic_ou_non_item0", QPalette::WindowText, Qt::black},
            {"CheckBox_taille_limite_inf", QPalette::WindowText, Qt::black},
            {"Button1", QPalette::ButtonText, Qt::black},
            {"SpeedButton3", QPalette::ButtonText, {255, 0, 0}},
            {"Memo3", QPalette::Base, {0, 255, 255}},
            {"Memo3", QPalette::Text, Qt::black},
            {"Panel3", QPalette::Window, {0, 0, 128}},
            {"Panel3", QPalette::WindowText, {255, 255, 0}},
        };
        for (const auto& d : design) {
            const QWidget* c = QLatin1String(d.name) == QLatin1String("Form1")
                                   ? w.get()
                                   : control<QWidget>(*w, d.name);
            QCOMPARE(c->palette().color(d.role), d.colour);
        }
        QCOMPARE(backgroundUnder(control<QWidget>(*w, "Label11")), QColor(214, 214, 214));
        QCOMPARE(backgroundUnder(control<QWidget>(*w, "Label1")), QColor(Qt::white));

        // The design's red caption on the window's grey is its own; every other pair reads.
        const QColor red(255, 0, 0);
        int checked = 0;
        for (const Pair& pair : colourPairs(*w)) {
            if (pair.text == red)
                continue;
            ++checked;
            const double ratio = contrast(pair.text, pair.background);
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QString("%1: %2 on %3, %4:1")
                                    .arg(pair.where, pair.text.name(), pair.background.name())
                                    .arg(ratio, 0, 'f', 2)));
        }
        QVERIFY(checked > 300);
    }
    QApplication::setPalette(before);
}

void DesktopTest::smallScreens_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("area");  // empty: the whole screen
    QTest::newRow("1366x768") << QSize(1366, 768) << QRect();
    QTest::newRow("1920x1080 at scale 2") << QSize(960, 540) << QRect();
    QTest::newRow("1366x768 below a panel") << QSize(1366, 768) << QRect(0, 27, 1366, 741);
    QTest::newRow("narrow only") << QSize(1400, 1050) << QRect();
    QTest::newRow("short only") << QSize(1920, 700) << QRect(0, 0, 1920, 680);
}

// On a screen smaller than the window, it opens as large as the area allows; the controls keep
// their design places and sizes on a content that scrolls, so that each of them can be brought into
// view; the container takes no focus, so Esc still reaches the window itself.
void DesktopTest::smallScreens() {
    QFETCH(QSize, screen);
    QFETCH(QRect, area);
    ProgramFolder folder;
    ui::StartupEnvironment environment = testEnvironment(folder.paths(), screen);
    environment.availableArea = area;
    ui::TForm1 w(std::move(environment));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.frameGeometry(), area.isEmpty() ? QRect(QPoint(0, 0), screen) : area);

    auto* scroll = control<QScrollArea>(w, "scrollArea");
    QWidget* content = scroll->widget();
    QCOMPARE(content->size(), ui::TForm1::kClientSize.expandedTo(scroll->viewport()->size()));
    QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
    // Anchored edges move only with the part of the content beyond the design size.
    const QSize beyond = content->size() - ui::TForm1::kClientSize;
    QCOMPARE(control<QWidget>(w, "Memo2")->geometry(),
             QRect(992, 422, 597 + beyond.width(), 318 + beyond.height()));
    QCOMPARE(control<QWidget>(w, "DirectoryListBox1")->geometry(),
             QRect(4, 192, 221, 548 + beyond.height()));
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(w, "DirectoryListBox1"));

    // Every control can be scrolled into view: whole along each axis on which it fits the view,
    // and covering the view along the other.
    const QRect view = scroll->viewport()->rect();
    auto reached = [](int start, int length, int room) {
        return length <= room ? start >= 0 && start + length <= room
                              : start <= 0 && start + length >= room;
    };
    for (QWidget* c : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden())
            continue;
        scroll->horizontalScrollBar()->setValue(c->x());  // its left edge to the view's, or
        scroll->verticalScrollBar()->setValue(c->y());    // as far as the bars go
        const QPoint at = c->mapTo(scroll->viewport(), QPoint(0, 0));
        QVERIFY2(reached(at.x(), c->width(), view.width()) &&
                     reached(at.y(), c->height(), view.height()),
                 qPrintable(c->objectName()));
    }

    // "Quitter" at the bottom, reached by scrolling, clicked as the user would.
    QSignalSpy quit(&w, &ui::TForm1::quitRequested);
    scroll->ensureWidgetVisible(control<QWidget>(w, "SpeedButton2"), 0, 0);
    click(w, "SpeedButton2");
    QCOMPARE(quit.count(), 1);

    // Esc after the help memo has been closed by a click in it sets the stop flag.
    auto& state = w.engine().state();
    state.arret_demande = false;
    scroll->ensureWidgetVisible(control<QWidget>(w, "Button5"), 0, 0);
    click(w, "Button5");
    auto* memo = control<QPlainTextEdit>(w, "Memo3");
    scroll->ensureWidgetVisible(memo, 0, 0);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, {40, 100});
    QVERIFY(memo->isHidden());
    QCOMPARE(QApplication::focusWidget(), &w);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(state.arret_demande);
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
