#include "ui/line_memo.h"

#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace vantor::ui {

namespace {

// A line that a font without shaping draws wrong: a combining mark (the accents of a name in
// decomposed form, as a Mac writes them) stands beside its letter, and a character outside the
// BMP takes two code units.
bool needsShaping(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x300 && (c.isMark() || c.isSurrogate()))
            return true;
    }
    return false;
}

// The format of such a line, in a memo whose font skips shaping.
QTextCharFormat shapedFormat() {
    QTextCharFormat f;
    f.setFontStyleStrategy(QFont::PreferDefault);
    return f;
}

bool skipsShaping(const QTextDocument* doc) {
    return doc->defaultFont().styleStrategy() & QFont::PreferNoShaping;
}

}  // namespace

// Qt's plain text layout, kept silent during the memo's own additions, and whose width also
// counts the lines not laid out yet when the font has a fixed pitch.
class LineMemo::Layout : public QPlainTextDocumentLayout {
  public:
    explicit Layout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

    bool quiet = false;    // nobody hears of the change until the memo catches up
    bool counted = false;  // the memo notes the width of the change's lines itself

    void noteLine(QStringView text) { widest_ = std::max(widest_, lineWidth(text)); }
    // The document was just emptied: no line to measure again when the next ones are noted.
    void emptied() {
        widest_ = 0;
        widestStale_ = false;
    }
    // What the layout would have said of the changes it kept quiet.
    void announce() { emit documentSizeChanged(documentSize()); }

    QSizeF documentSize() const override {
        QSizeF size = QPlainTextDocumentLayout::documentSize();
        if (fixedAdvance() > 0) {
            if (widestStale_) {
                widest_ = 0;
                for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
                    widest_ = std::max(widest_, lineWidth(b.text()));
                widestStale_ = false;
            }
            size.setWidth(std::max(size.width(), widest_));
        }
        return size;
    }

  protected:
    void documentChanged(int from, int removed, int added) override {
        if (!counted)
            widestStale_ = true;
        if (quiet) {
            const QSignalBlocker silent(this);
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
        } else {
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
        }
    }

  private:
    // The advance of every character, or 0 when the font's advances differ. Measured over a run
    // of characters, as the layout measures a line: a lone character's advance may differ.
    qreal fixedAdvance() const {
        const QFont font = document()->defaultFont();
        if (font != font_ || advance_ < 0) {
            font_ = font;
            widestStale_ = true;
            const QFontMetricsF metrics(font, paintDevice());
            constexpr int kRun = 64;
            const qreal narrow = metrics.horizontalAdvance(QString(kRun, u'i'));
            advance_ = narrow == metrics.horizontalAdvance(QString(kRun, u'M')) ? narrow / kRun : 0;
        }
        return advance_;
    }

    // A line's width as Qt lays it out, from the one advance and the tab stops, with the margin
    // on either side; 0 when the font's advances differ. A line that needs shaping is measured
    // run by run between its tabs, as it is drawn.
    qreal lineWidth(QStringView text) const {
        const qreal advance = fixedAdvance();
        if (advance <= 0)
            return 0;
        const qreal margin = document()->documentMargin();
        qreal tab = document()->defaultTextOption().tabStopDistance();
        if (tab <= 0)
            tab = 80;
        if (const QPaintDevice* device = paintDevice())
            tab *= device->logicalDpiY() / 96.0;
        qreal x = margin;
        if (needsShaping(text)) {
            QFont shaped = document()->defaultFont();
            shaped.setStyleStrategy(QFont::PreferDefault);
            const QFontMetricsF metrics(shaped, paintDevice());
            for (qsizetype from = 0; from <= text.size();) {
                qsizetype to = text.indexOf(u'\t', from);
                if (to < 0)
                    to = text.size();
                x += metrics.horizontalAdvance(text.sliced(from, to - from).toString());
                if (to < text.size())
                    x = (std::floor(x / tab) + 1) * tab;
                from = to + 1;
            }
            return x + margin;
        }
        for (QChar c : text)
            x = c == u'\t' ? (std::floor(x / tab) + 1) * tab : x + advance;
        return x + margin;
    }

    mutable qreal widest_ = 0;
    mutable bool widestStale_ = true;
    mutable QFont font_;
    mutable qreal advance_ = -1;
};

LineMemo::LineMemo(QWidget* parent) : QPlainTextEdit(parent) {
    auto* doc = new QTextDocument(this);
    layout_ = new Layout(doc);
    doc->setDocumentLayout(layout_);
    doc->setDefaultFont(font());
    setDocument(doc);
    layout_->setPaintDevice(viewport());
    catchUpTimer_.setSingleShot(true);
    connect(&catchUpTimer_, &QTimer::timeout, this, &LineMemo::catchUp);
}

void LineMemo::shapeLines(int from, int to) {
    QTextDocument* doc = document();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        if (!needsShaping(b.text()))
            continue;
        QTextCursor line(b);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.mergeCharFormat(shapedFormat());
    }
}

// What the user types or pastes is shaped where it needs to be, as the lines added are, in the
// same step of the undo history as the typing.
template <typename Edit>
void LineMemo::editShaping(bool shape, Edit&& edit) {
    if (!shape || !skipsShaping(document())) {
        edit();
        return;
    }
    QTextCursor group(document());
    group.beginEditBlock();
    const int from = textCursor().selectionStart();
    edit();
    shapeLines(from, textCursor().position());
    group.endEditBlock();
}

void LineMemo::keyPressEvent(QKeyEvent* event) {
    editShaping(needsShaping(event->text()), [&] { QPlainTextEdit::keyPressEvent(event); });
}

void LineMemo::inputMethodEvent(QInputMethodEvent* event) {
    editShaping(needsShaping(event->commitString()),
                [&] { QPlainTextEdit::inputMethodEvent(event); });
}

void LineMemo::insertFromMimeData(const QMimeData* source) {
    editShaping(source->hasText() && needsShaping(source->text()),
                [&] { QPlainTextEdit::insertFromMimeData(source); });
}

void LineMemo::appendLines(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    QTextDocument* doc = document();
    {
        const QScopedValueRollback quiet(layout_->quiet, true);
        const QScopedValueRollback counted(layout_->counted, true);
        QTextCursor end(doc);
        end.beginEditBlock();
        end.movePosition(QTextCursor::End);
        // A font that skips shaping (Memo1's, for speed) is shaped on the lines that need it.
        const bool unshaped = skipsShaping(doc);
        const QTextCharFormat plain, shaped = shapedFormat();
        bool first = doc->isEmpty();
        for (qsizetype from = 0; from < lines.size();) {
            const bool shape = unshaped && needsShaping(lines[from]);
            qsizetype to = from + 1;
            while (to < lines.size() && (unshaped && needsShaping(lines[to])) == shape)
                ++to;
            if (!first)
                end.insertBlock(QTextBlockFormat(), shape ? shaped : plain);
            first = false;
            end.insertText(lines.mid(from, to - from).join(u'\n'), shape ? shaped : plain);
            from = to;
        }
        end.endEditBlock();
    }
    for (const QString& line : lines)
        layout_->noteLine(line);
    fallBehind();
}

void LineMemo::replaceLines(const QStringList& lines) {
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    clear();
    layout_->emptied();
    // The caret leaves the document while the lines go in: left in, it would be stretched over
    // them into a selection, which Qt measures, laying its ends out, at each move of the caret.
    setTextCursor(QTextCursor());
    appendLines(lines);
    setTextCursor(QTextCursor(doc));
    doc->setUndoRedoEnabled(undo);
    keepStart_ = true;
}

void LineMemo::fallBehind() {
    behind_ = true;
    if (catchUpTimer_.isActive())
        return;
    const auto since = std::chrono::steady_clock::now() - lastCatchUp_;
    const auto wait = since >= kCatchUpInterval
                          ? std::chrono::milliseconds(0)
                          : std::chrono::ceil<std::chrono::milliseconds>(kCatchUpInterval - since);
    catchUpTimer_.start(wait);
}

void LineMemo::catchUp() {
    catchUpTimer_.stop();
    if (!behind_)
        return;
    behind_ = false;
    lastCatchUp_ = std::chrono::steady_clock::now();
    QScrollBar* bar = verticalScrollBar();
    // As appendPlainText: a view that showed the end follows it.
    const bool follow = !keepStart_ && isVisible() && bar->value() >= bar->maximum();
    keepStart_ = false;
    layout_->announce();  // Qt sets the scroll bars, laying out only the lines at the end
    if (follow)
        bar->setValue(bar->maximum());
    viewport()->update();
}

namespace {

// The user's acts on what the memo holds, its scroll bars and view included.
bool actsOnTheLines(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool LineMemo::event(QEvent* event) {
    if (behind_ && actsOnTheLines(event->type()))
        catchUp();
    return QPlainTextEdit::event(event);
}

bool LineMemo::viewportEvent(QEvent* event) {
    if (behind_ && actsOnTheLines(event->type()))
        catchUp();
    return QPlainTextEdit::viewportEvent(event);
}

}  // namespace vantor::ui
