// Memo1 and Memo2 take the walk's lines without laying each one out: every line is there in
// full, the user can still edit them, and the scroll bars reach lines that were never shown.
#include <QClipboard>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "ui/line_memo.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

namespace {

QStringList numbered(const QString& stem, int from, int count) {
    QStringList lines;
    for (int i = from; i < from + count; ++i)
        lines.append(stem + QString::number(i));
    return lines;
}

// The memo as a user sees it in the window: small, shown, its view caught up.
struct ShownMemo {
    ShownMemo() {
        memo.setLineWrapMode(QPlainTextEdit::NoWrap);
        memo.resize(300, 120);
        memo.show();
        if (!QTest::qWaitForWindowExposed(&memo))
            throw std::runtime_error("memo not shown");
    }
    void add(const QStringList& lines) {
        memo.appendLines(lines);
        QTRY_VERIFY(!memo.behind());
    }
    int topBlock() const { return memo.cursorForPosition({5, 5}).blockNumber(); }
    ui::LineMemo memo;
};

}  // namespace

class MemoTest : public QObject {
    Q_OBJECT

  private slots:
    void theViewFollowsTheEndUnlessScrolledAway();
    void linesScrolledPastAreNeverLaidOut();
    void keysTypedBeforeTheViewCatchesUpGoAfterTheLines();
    void replacedLinesAreLaidOutOnlyWhereShown();
    void aRunsLongLinesAreWholeReachableAndEditable();
    void theCountShowsAsSoonAsAShortcutWalkEnds();
    void aRunLeavesTheScanListUnselected();
    void decomposedAccentsAndCharactersOutsideTheBmpAreDrawnAsInMemo2();
};

void MemoTest::theViewFollowsTheEndUnlessScrolledAway() {
    ShownMemo m;
    m.add(numbered("ligne ", 1, 3));
    QCOMPARE(m.topBlock(), 0);  // everything fits: nothing scrolls
    for (int batch = 0; batch < 5; ++batch)
        m.add(numbered("ligne ", 4 + 10 * batch, 10));
    QScrollBar* bar = m.memo.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(m.memo.document()->blockCount(), 53);
    QCOMPARE(m.memo.document()->lastBlock().text(), QString("ligne 53"));

    // Scrolled back to the start, the view stays there while lines come.
    m.memo.setFocus();
    QTest::keyClick(&m.memo, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    m.add(numbered("ligne ", 54, 10));
    QCOMPARE(bar->value(), 0);
    QCOMPARE(m.topBlock(), 0);
    QCOMPARE(m.memo.toPlainText(), numbered("ligne ", 1, 63).join(u'\n'));
}

void MemoTest::linesScrolledPastAreNeverLaidOut() {
    ShownMemo m;
    const QString wide(3000, u'x');
    for (int batch = 0; batch < 10; ++batch)
        m.add(numbered(wide, 10 * batch, 10));
    const QTextBlock middle = m.memo.document()->findBlockByNumber(40);
    QCOMPARE(middle.text(), wide + "40");
    QCOMPARE(middle.layout()->lineCount(), 0);
    QVERIFY(m.memo.document()->lastBlock().layout()->lineCount() > 0);  // shown: laid out
}

void MemoTest::keysTypedBeforeTheViewCatchesUpGoAfterTheLines() {
    ShownMemo m;
    m.add({"un"});
    m.memo.setFocus();
    m.memo.appendLines({"deux", "trois"});
    QVERIFY(m.memo.behind());
    QTest::keyClick(&m.memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&m.memo, " !");
    QVERIFY(!m.memo.behind());
    QCOMPARE(m.memo.toPlainText(), QString("un\ndeux\ntrois !"));
}

// The text replaced as a run replaces it: the view and the caret at the start, no line selected,
// the lines between the first and the last page not laid out, and the horizontal scroll bar
// measured on the new lines alone.
void MemoTest::replacedLinesAreLaidOutOnlyWhereShown() {
    ShownMemo m;
    const QString wide(3000, u'x');
    m.add(numbered(wide, 0, 50));
    m.memo.replaceLines(numbered(wide, 100, 50));
    QTRY_VERIFY(!m.memo.behind());
    const QTextDocument* doc = m.memo.document();
    QCOMPARE(doc->blockCount(), 50);
    QCOMPARE(doc->lastBlock().text(), wide + "149");
    QVERIFY(doc->firstBlock().layout()->lineCount() > 0);
    QCOMPARE(doc->findBlockByNumber(25).layout()->lineCount(), 0);
    QCOMPARE(m.memo.textCursor().position(), 0);
    QVERIFY(!m.memo.textCursor().hasSelection());
    QCOMPARE(m.topBlock(), 0);
    QVERIFY(m.memo.horizontalScrollBar()->maximum() > 0);

    m.memo.replaceLines({"court", "bref"});
    QTRY_VERIFY(!m.memo.behind());
    QCOMPARE(m.memo.toPlainText(), QString("court\nbref"));
    QCOMPARE(m.memo.horizontalScrollBar()->maximum(), 0);
}

// A tree whose sorted list puts a 500-character line between thirty short ones on either side,
// so that it is laid out neither at the end of the walk nor at the top of the sorted list.
void MemoTest::aRunsLongLinesAreWholeReachableAndEditable() {
    ProgramFolder folder;
    const std::string longDir(240, 'd'), longName(240, 'n');
    for (int i = 0; i < 30; ++i) {
        folder.root.file("arbre/a" + std::to_string(100 + i) + ".mkv", 12'000'000);
        folder.root.file("arbre/z/z/c" + std::to_string(100 + i) + ".mkv", 12'000'000);
    }
    folder.root.file("arbre/" + longDir + "/" + longName + ".mkv", 12'000'000);
    folder.writeSettings("_rep_crt=" + folder.path("arbre") + "\n");
    auto w = openWindow(folder.paths());
    typeInto(*w, "FileEdit", "*.mkv");
    {
        BoxAnswerer boxes;
        click(*w, "SpeedButton1");
        QCOMPARE(boxes.boxes.size(), 1);
    }
    auto* memo = control<ui::LineMemo>(*w, "Memo1");
    QTRY_VERIFY(!memo->behind());

    // Every line, whole, in the engine's order.
    const std::vector<std::string> lines = w->scanLines();
    QCOMPARE(lines.size(), std::size_t{61});
    QStringList expected;
    for (const std::string& line : lines)
        expected.append(QString::fromStdString(line));
    QCOMPARE(memo->toPlainText(), expected.join(u'\n'));
    QCOMPARE(memo->textCursor().position(), 0);  // the sorted list is shown from its start
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);
    QVERIFY(!memo->document()->isUndoAvailable());
    const QTextBlock longest = memo->document()->findBlockByNumber(30);
    QVERIFY(longest.text().contains(QString::fromStdString(longName)));
    QCOMPARE(longest.layout()->lineCount(), 0);  // never shown

    // The horizontal scroll bar reaches its end all the same.
    const QFontMetricsF metrics(memo->font(), memo->viewport());
    const qreal width = metrics.horizontalAdvance(longest.text());
    QScrollBar* bar = memo->horizontalScrollBar();
    QVERIFY2(
        bar->maximum() + memo->viewport()->width() >= width - 1,
        qPrintable(
            QString("%1 + %2 < %3").arg(bar->maximum()).arg(memo->viewport()->width()).arg(width)));
    QVERIFY(bar->maximum() + memo->viewport()->width() <= width + 40);

    // The user goes to the line's end and types there.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, {5, 5});
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_End);
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));
    QTest::keyClicks(memo, "!");
    QVERIFY(memo->document()->findBlockByNumber(30).text().endsWith("Mo!"));
    QCOMPARE(w->scanLines().size(), std::size_t{61});
    QVERIFY(QString::fromStdString(w->scanLines()[30]).endsWith("Mo!"));

    // The totals label is sized to its last text.
    auto* total = control<QLabel>(*w, "Label28");
    QCOMPARE(total->size(), total->sizeHint());
}

// During a walk Label13's count waits for the next handling of events; the Ctrl shortcut's walk
// is followed by none.
void MemoTest::theCountShowsAsSoonAsAShortcutWalkEnds() {
    ProgramFolder folder;
    for (int i = 0; i < 45; ++i)
        folder.root.file("arbre/f" + std::to_string(i) + ".txt");
    folder.writeSettings("_rep_crt=" + folder.path("arbre") + "\n");
    auto w = openWindow(folder.paths());
    auto* list = control<QWidget>(*w, "DirectoryListBox1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Control);
    const auto examined = w->engine().state().compteur_examines;
    QVERIFY(examined >= 45);
    QCOMPARE(labelText(*w, "Label13"), QString::number(examined / 20 * 20));
    auto* count = control<QLabel>(*w, "Label13");
    QCOMPARE(count->size(), count->sizeHint());
}

// After a run the spreadsheet list is wholly selected and the scan list is not: a key typed into
// Memo1 goes in beside its lines.
void MemoTest::aRunLeavesTheScanListUnselected() {
    ProgramFolder folder;
    for (const char* name : {"a.mkv", "b.mkv", "c.mkv"})
        folder.root.file(std::string("arbre/") + name, 12'000'000);
    folder.writeSettings("_rep_crt=" + folder.path("arbre") + "\n");
    auto w = openWindow(folder.paths());
    {
        BoxAnswerer boxes;
        click(*w, "SpeedButton1");
        QCOMPARE(boxes.boxes.size(), 1);
    }
    auto* scan = control<ui::LineMemo>(*w, "Memo1");
    auto* sheet = control<ui::LineMemo>(*w, "Memo2");
    QVERIFY(!scan->textCursor().hasSelection());
    QCOMPARE(scan->textCursor().position(), 0);
    QCOMPARE(sheet->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
             sheet->toPlainText());
    QVERIFY(!sheet->toPlainText().isEmpty());

    const std::vector<std::string> before = w->scanLines();
    QCOMPARE(before.size(), std::size_t{3});
    scan->setFocus(Qt::TabFocusReason);
    QTest::keyClick(scan, Qt::Key_X);
    const std::vector<std::string> after = w->scanLines();
    QCOMPARE(after.size(), std::size_t{3});
    QCOMPARE(after[0], "x" + before[0]);
    QCOMPARE(after[2], before[2]);
}

// A name in decomposed form (as a Mac writes it) is drawn as the same name composed, its accent
// on its letter; a name of characters outside the BMP is reached by the scroll bar, no wider.
void MemoTest::decomposedAccentsAndCharactersOutsideTheBmpAreDrawnAsInMemo2() {
    ProgramFolder folder;
    QString wide;
    for (int i = 0; i < 60; ++i)
        wide += QString::fromUcs4(U"\U0001D400");
    for (const QString& name :
         {QString::fromUtf8("caf\u00e9.mkv"), QString::fromUtf8("cafe\u0301.mkv"), wide + ".mkv"})
        folder.root.file("arbre/" + name.toStdString(), 12'000'000);
    folder.writeSettings("_rep_crt=" + folder.path("arbre") + "\n");
    auto w = openWindow(folder.paths());
    {
        BoxAnswerer boxes;
        click(*w, "SpeedButton1");
        QCOMPARE(boxes.boxes.size(), 1);
    }
    auto* memo = control<ui::LineMemo>(*w, "Memo1");
    QTRY_VERIFY(!memo->behind());
    // A fixed-pitch font whose combining marks take a whole cell of their own unshaped.
    QFont dejaVu = memo->font();
    dejaVu.setFamilies({QStringLiteral("DejaVu Sans Mono")});
    memo->setFont(dejaVu);
    // The decomposed name is drawn as a shaping font draws it, the accent placed on its letter,
    // as Memo2's font would; the composed one needs no shaping and keeps Memo1's fast path.
    const auto glyphs = [memo](const QTextBlock& b, bool shaped) {
        QFont font =
            b.begin().fragment().charFormat().font().resolve(memo->document()->defaultFont());
        if (shaped)
            font.setStyleStrategy(QFont::PreferDefault);
        QTextLayout layout(b.text(), font, memo->viewport());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QList<QPointF> at;
        for (const QGlyphRun& run : layout.glyphRuns())
            at += run.positions();
        return at;
    };
    const auto block = [memo](const QString& name) {
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(name))
                return b;
        }
        return QTextBlock();
    };
    const QTextBlock decomposed = block(QString::fromUtf8("cafe\u0301"));
    QVERIFY(decomposed.isValid());
    QCOMPARE(glyphs(decomposed, false), glyphs(decomposed, true));
    const QTextBlock composed = block(QString::fromUtf8("caf\u00e9"));
    QVERIFY(composed.begin()
                .fragment()
                .charFormat()
                .font()
                .resolve(memo->document()->defaultFont())
                .styleStrategy() &
            QFont::PreferNoShaping);

    // Typed by the user on a line of its own after the composed name's, the same once the
    // typing is over.
    memo->setFocus();
    QTextCursor after(composed);
    after.movePosition(QTextCursor::EndOfBlock);
    memo->setTextCursor(after);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "tape");
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(QChar(0x0301)),
                        Qt::NoModifier);
    const QTextBlock typed = composed.next();
    QCOMPARE(typed.text(), QString::fromUtf8("tape\u0301"));
    QCOMPARE(glyphs(typed, false), glyphs(typed, true));  // at once
    // One undo takes the mark away, its shaping with it, not the shaping alone.
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(composed.next().text(), QString("tape"));
    // Pasted, the same.
    QTextCursor afterTyped(block(QStringLiteral("tape")));
    afterTyped.movePosition(QTextCursor::EndOfBlock);
    memo->setTextCursor(afterTyped);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\ncolle\u0301"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    const QTextBlock pasted = block(QStringLiteral("colle"));
    QCOMPARE(pasted.text(), QString::fromUtf8("colle\u0301"));
    QCOMPARE(glyphs(pasted, false), glyphs(pasted, true));

    // The horizontal range is the widest line's as laid out, the line of 60 characters.
    QTextBlock widest;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(wide))
            widest = b;
    }
    QVERIFY(widest.isValid());
    QTextCursor end(widest);
    end.movePosition(QTextCursor::EndOfBlock);
    memo->setTextCursor(end);
    memo->ensureCursorVisible();
    const qreal laidOut =
        widest.layout()->lineAt(0).naturalTextWidth() + 2 * memo->document()->documentMargin();
    QScrollBar* bar = memo->horizontalScrollBar();
    const qreal range = bar->maximum() + memo->viewport()->width();
    QVERIFY2(range >= laidOut - 1 && range <= laidOut + 40,
             qPrintable(QString("%1 for a line of %2").arg(range).arg(laidOut)));
}

QTEST_MAIN(MemoTest)
#include "memo_test.moc"
