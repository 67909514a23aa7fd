// What the engine and the settings reader see of the window.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <thread>

#include "ui/message_boxes.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/radio_group.h"
#include "ui/tform1.h"

namespace vantor::ui {
namespace {

// A character that the engine writes as "?" in its lines, since it breaks a line or a cell; the
// tab, which separates the columns, is the user's to type.
bool breaksLines(QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029 ||
           u == 0xFDD0 || u == 0xFDD1;
}

// A memo's lines exactly as it shows them: each line's own text, no blank or separator
// converted (toPlainText turns a no-break space into a blank), so that the lines the user did
// not touch come back byte for byte. A break character typed (Shift+Enter's line separator,
// say) becomes "?" as in the engine's lines. A final line break ends the last line rather than
// opening an empty one.
std::vector<std::string> memoLines(const QPlainTextEdit* memo) {
    const QTextDocument* doc = memo->document();
    if (doc->isEmpty())
        return {};
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        for (QChar& c : line) {
            if (breaksLines(c))
                c = u'?';
        }
        out.push_back(line.toStdString());
    }
    if (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Handling the window's events costs far more than examining one entry, so a walk lets the
// window handle them only when this much time has passed since the last time.
constexpr std::chrono::milliseconds kEventInterval{5};
// Painting is most of a handling's cost; during a walk the window shows its progress at this
// pace, while input is still handled at each handling.
constexpr std::chrono::milliseconds kPaintInterval{40};

bool isDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

void TForm1::processEvents() {
    walking_ = true;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastEvents_ < kEventInterval)
        return;
    flushScanLines();
    presentLabels();
    walkEvents_ = true;
    QCoreApplication::processEvents();
    walkEvents_ = false;
    lastEvents_ = std::chrono::steady_clock::now();
}

void TForm1::processEventsNow() {
    walking_ = false;
    flushScanLines();
    presentLabels();
    QCoreApplication::processEvents();
    lastEvents_ = std::chrono::steady_clock::now();
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        const auto now = std::chrono::steady_clock::now();
        if (walkEvents_ && !paintNow_ && now - lastPaint_ < kPaintInterval) {
            // The backing store waits for this request before it asks again: one is owed.
            paintDeferred_ = true;
            if (!paintTimerSet_) {
                paintTimerSet_ = true;
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                    kPaintInterval - (now - lastPaint_));
                QTimer::singleShot(std::max<int>(1, int(wait.count())), this, [this] {
                    paintTimerSet_ = false;
                    postDeferredPaint();
                });
            }
            return true;
        }
        lastPaint_ = now;
        paintDeferred_ = false;
    }
    return QWidget::event(event);
}

void TForm1::postDeferredPaint() {
    if (!paintDeferred_)
        return;
    paintDeferred_ = false;
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

// A text widget gives back its lines changed (a no-break space as a blank, for one): the
// engine's lines are kept as they were made, and a memo's text is read only once edited.
void TForm1::watchListEdits() {
    // A memo emptied is its list emptied, whoever did it: the lines not shown yet stay.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (fillingMemos_)
            return;
        scanEdited_ = !Memo1->document()->isEmpty();
        if (!scanEdited_) {
            const auto shown = scanList_.size() -
                               std::min<std::size_t>(scanList_.size(), pendingScanLines_.size());
            scanList_.erase(scanList_.begin(), scanList_.begin() + std::ptrdiff_t(shown));
        }
    });
    connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
        if (fillingMemos_)
            return;
        sheetEdited_ = !Memo2->document()->isEmpty();
        if (!sheetEdited_)
            sheetList_.clear();
    });
}

// A walk's lines reach Memo1 in one append per handling of events; Memo1 lays out only those
// that come into view.
void TForm1::flushScanLines() const {
    if (pendingScanLines_.isEmpty())
        return;
    // The window writing into a memo is no edit of the user's.
    const QScopedValueRollback<bool> filling(fillingMemos_, true);
    Memo1->appendLines(pendingScanLines_);
    pendingScanLines_.clear();
}

void TForm1::appendScanLine(const std::string& line) {
    // Kept even once the user has edited Memo1, so that emptying it keeps the lines not shown.
    scanList_.push_back(line);
    pendingScanLines_.append(qs(line));
}

std::vector<std::string> TForm1::scanLines() const {
    flushScanLines();
    return scanEdited_ ? memoLines(Memo1) : scanList_;
}

void TForm1::setScanLines(const std::vector<std::string>& lines) {
    pendingScanLines_.clear();
    QStringList text;
    for (const std::string& line : lines)
        text.append(qs(line));
    {
        const QScopedValueRollback<bool> filling(fillingMemos_, true);
        Memo1->replaceLines(text);
    }
    scanList_ = lines;
    scanEdited_ = false;
}

void TForm1::clearScanLines() {
    pendingScanLines_.clear();
    {
        const QScopedValueRollback<bool> filling(fillingMemos_, true);
        Memo1->clear();
    }
    scanList_.clear();
    scanEdited_ = false;
}

// Label28 takes each listed entry's total at once; its size, which costs a measure of the text,
// follows at the next handling of events, before anything is painted.
void TForm1::setTotalText(const std::string& text) {
    Label28->setText(qs(text));
    totalUnfitted_ = true;
    queuePresentLabels();
}

// The count changes every few entries: during a walk it reaches Label13 at each handling of
// events, and its size is measured once per number of digits.
void TForm1::setProgressText(const std::string& text) {
    QString caption = qs(text);
    if (Label13->font() != progressFont_) {
        progressFont_ = Label13->font();
        progressSizes_.clear();
        const QFontMetrics metrics(progressFont_);
        const int zero = metrics.horizontalAdvance(u'0');
        progressDigitsEven_ = true;
        for (char16_t d = u'1'; d <= u'9'; ++d)
            progressDigitsEven_ =
                progressDigitsEven_ && metrics.horizontalAdvance(QChar(d)) == zero;
    }
    if (!progressDigitsEven_ || !isDigits(caption)) {
        walking_ = false;
        pendingProgress_.reset();
        setLabelText(Label13, caption);
        return;
    }
    if (walking_) {
        pendingProgress_ = std::move(caption);
        queuePresentLabels();
        return;
    }
    pendingProgress_.reset();
    showCount(caption);
}

void TForm1::showCount(const QString& caption) {
    const auto digits = std::size_t(caption.size());
    if (progressSizes_.size() <= digits)
        progressSizes_.resize(digits + 1);
    Label13->setText(caption);
    if (!progressSizes_[digits].isValid()) {
        Label13->adjustSize();
        progressSizes_[digits] = Label13->size();
    } else if (Label13->size() != progressSizes_[digits]) {
        Label13->resize(progressSizes_[digits]);
    }
}

void TForm1::walkEnded() {
    walking_ = false;
    flushScanLines();
    presentLabels();
}

void TForm1::queuePresentLabels() {
    if (presentQueued_)
        return;
    presentQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        presentQueued_ = false;
        presentLabels();
    });
}

void TForm1::presentLabels() {
    if (pendingProgress_) {
        const QString caption = std::move(*pendingProgress_);
        pendingProgress_.reset();
        showCount(caption);
    }
    if (totalUnfitted_) {
        totalUnfitted_ = false;
        Label28->adjustSize();
    }
}

void TForm1::repaintProgress() {
    presentLabels();
    Label13->repaint();
}

void TForm1::setMaskLabelText(const std::string& text) {
    setLabelText(Label7, qs(text));
}

std::string TForm1::currentDirText() const {
    return Label1->text().toStdString();
}

std::string TForm1::maskListText() const {
    return FileEdit->text().toStdString();
}

std::string TForm1::directoryShown() const {
    return paths::toRaw(DirectoryListBox1->directory());
}

std::vector<std::string> TForm1::processedDirs() const {
    std::vector<std::string> out;
    for (int i = 0; i < ListBox1->count(); ++i)
        out.push_back(ListBox1->item(i)->text().toStdString());
    return out;
}

void TForm1::appendProcessedDir(const std::string& dir) {
    ListBox1->addItem(qs(dir));
}

void TForm1::clearProcessedDirs() {
    ListBox1->clear();
}

void TForm1::clearSheetLines() {
    {
        const QScopedValueRollback<bool> filling(fillingMemos_, true);
        Memo2->clear();
    }
    sheetList_.clear();
    sheetEdited_ = false;
}

void TForm1::appendSheetLine(const std::string& line) {
    {
        const QScopedValueRollback<bool> filling(fillingMemos_, true);
        Memo2->appendLines({qs(line)});
    }
    if (!sheetEdited_)
        sheetList_.push_back(line);
}

std::vector<std::string> TForm1::sheetLines() const {
    return sheetEdited_ ? memoLines(Memo2) : sheetList_;
}

void TForm1::setSheetVisible(bool visible) {
    if (visible) {
        Memo2->show();
    } else {
        hideControl(Memo2);
    }
}

// The whole text selected from its end back to its start: the caret, and so the view, stay at
// the first line's beginning, rather than following the selection's end.
void TForm1::selectAllSheet() {
    QTextCursor all(Memo2->document());
    all.movePosition(QTextCursor::End);
    all.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    Memo2->setTextCursor(all);
}

void TForm1::copyToClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(qs(text));
}

void TForm1::setHelpVisible(bool visible) {
    if (visible) {
        Memo3->show();
    } else {
        hideControl(Memo3);
    }
}

void TForm1::setStopPanelVisible(bool visible) {
    Panel3->setVisible(visible);
}

// Window-wide: the override cursor stands above every control's own.
void TForm1::setBusyCursor(bool busy) {
    if (busy) {
        if (QApplication::overrideCursor()) {
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

void TForm1::pause(int milliseconds) {
    std::this_thread::sleep_for(
        environment_.pauseLength.value_or(std::chrono::milliseconds(milliseconds)));
}

void TForm1::saveSettings() {
    enregistre_parametres(storedSettings(), environment_.paths);
}

void TForm1::showMessage(const std::string& text) {
    if (ending_)
        return;  // the program is ending: the box closes at once
    showMessageBox(this, title_, qs(text));
}

}  // namespace vantor::ui
