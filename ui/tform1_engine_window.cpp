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

void TForm1::handleEvents() {
    flushScanLines();
    presentLabels();
    QCoreApplication::processEvents();
    lastEvents_ = std::chrono::steady_clock::now();
    commitEdits();
}

bool TForm1::betweenEntries(Between moment) {
    if (moment == Between::Waiting) {
        handleEvents();
    } else {
        if (std::chrono::steady_clock::now() - lastEvents_ < kEventInterval)
            return false;
        walkEvents_ = true;
        handleEvents();
        walkEvents_ = false;
    }
    // STOP, Esc and "Quitter" set the engine's stop flag themselves.
    return false;
}

void TForm1::commitEdits() {
    if (scanEdited_) {
        scanEdited_ = false;
        flushScanLines();
        engine_.scanListEdited(memoLines(Memo1));
    }
    if (sheetEdited_) {
        sheetEdited_ = false;
        engine_.sheetListEdited(memoLines(Memo2));
    }
    engine_.setDirectoryShown(directoryShown());
}

void TForm1::runAccepted(const std::string& dir, const std::string& maskList) {
    ++runs_;
    setBusyCursor(true);
    progress("Traitement en cours...");
    presentLabels();
    Label13->repaint();
    pause(1000);
    ListBox1->addItem(qs(dir));
    setLabelText(Label7, qs(maskList));
}

void TForm1::walkStarted(const std::string& mask) {
    setLabelText(Label7, qs("*" + mask));
    ++walks_;
}

bool TForm1::walkEnded() {
    walks_ = std::max(0, walks_ - 1);
    handleEvents();
    return false;
}

void TForm1::runEnded(const RunOutcome& outcome) {
    switch (outcome.kind) {
        case RunOutcome::Kind::Refused:
            showMessage(outcome.message);
            return;
        case RunOutcome::Kind::Failed:
            runs_ = std::max(0, runs_ - 1);
            setBusyCursor(false);
            return;
        case RunOutcome::Kind::Ran:
        case RunOutcome::Kind::Stopped:
            break;
    }
    saveSettings();  // a failure comes back as the run's
    runs_ = std::max(0, runs_ - 1);
    pause(1000);
    Panel3->setVisible(false);
    progress("Terminé");
    setBusyCursor(false);
    showMessage(message_resume(outcome.summary));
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
// engine's lines are kept as they were made, and a memo's text is read only once edited. A memo
// emptied is its list emptied, whoever did it: the lines not shown yet reach it after, and stay.
void TForm1::watchListEdits() {
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!fillingMemos_)
            scanEdited_ = true;
    });
    connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
        if (!fillingMemos_)
            sheetEdited_ = true;
    });
}

// A walk's lines reach Memo1 in one append per handling of events; Memo1 lays out only those
// that come into view.
void TForm1::flushScanLines() {
    if (pendingScanLines_.isEmpty())
        return;
    // The window writing into a memo is no edit of the user's.
    const QScopedValueRollback<bool> filling(fillingMemos_, true);
    Memo1->appendLines(pendingScanLines_);
    pendingScanLines_.clear();
}

void TForm1::linesAdded(const EngineLists& lists, std::size_t from) {
    for (std::size_t i = from; i < lists.scan.size(); ++i)
        pendingScanLines_.append(qs(lists.scan[i].text));
}

void TForm1::listsReplaced(const EngineLists& lists) {
    pendingScanLines_.clear();
    QStringList scan, sheet;
    for (const ScanLine& line : lists.scan)
        scan.append(qs(line.text));
    for (const std::string& line : lists.sheet)
        sheet.append(qs(line));
    {
        const QScopedValueRollback<bool> filling(fillingMemos_, true);
        Memo1->replaceLines(scan);
        // A run fills Memo2 hidden, and shows it with its whole text selected for the copy.
        if (runs_ > 0)
            hideControl(Memo2);
        Memo2->replaceLines(sheet);
        if (runs_ > 0) {
            Memo2->show();
            selectAllSheet();
        }
    }
    scanEdited_ = false;
    sheetEdited_ = false;
    ListBox1->clear();
    for (const std::string& dir : lists.processed)
        ListBox1->addItem(qs(dir));
}

std::vector<std::string> TForm1::scanLines() {
    commitEdits();
    std::vector<std::string> out;
    for (const ScanLine& line : engine_.lists().scan)
        out.push_back(line.text);
    return out;
}

std::vector<std::string> TForm1::sheetLines() {
    commitEdits();
    return engine_.lists().sheet;
}

// Label28 takes each listed entry's total at once; its size, which costs a measure of the text,
// follows at the next handling of events, before anything is painted.
void TForm1::total(const std::string& text) {
    Label28->setText(qs(text));
    totalUnfitted_ = true;
    queuePresentLabels();
}

// The count changes every few entries: during a walk it reaches Label13 at each handling of
// events, and its size is measured once per number of digits.
void TForm1::progress(const std::string& text) {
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
        pendingProgress_.reset();
        setLabelText(Label13, caption);
        return;
    }
    if (walks_ > 0) {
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

std::string TForm1::directoryShown() const {
    return paths::toRaw(DirectoryListBox1->directory());
}

// The whole text selected from its end back to its start: the caret, and so the view, stay at
// the first line's beginning, rather than following the selection's end.
void TForm1::selectAllSheet() {
    QTextCursor all(Memo2->document());
    all.movePosition(QTextCursor::End);
    all.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    Memo2->setTextCursor(all);
}

void TForm1::copyToClipboard(const std::vector<std::string>& lines) {
    QGuiApplication::clipboard()->setText(qs(texte_presse_papier(lines)));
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
    enregistre_parametres(*this, rep_crt_, environment_.paths);
}

void TForm1::showMessage(const std::string& text) {
    if (ending_)
        return;  // the program is ending: the box closes at once
    showMessageBox(this, title_, qs(text));
}

std::string TForm1::edit2Text() const {
    return Edit2->text().toStdString();
}
void TForm1::setEdit2Text(const std::string& text) {
    Edit2->setText(qs(text));
}
std::string TForm1::edit3Text() const {
    return Edit3->text().toStdString();
}
void TForm1::setEdit3Text(const std::string& text) {
    Edit3->setText(qs(text));
}

bool TForm1::fichierAutoriseChecked() const {
    return CheckBox2_fichier_autorise->isChecked();
}
void TForm1::setFichierAutoriseChecked(bool checked) {
    CheckBox2_fichier_autorise->setChecked(checked);
}
bool TForm1::extensionExclueChecked() const {
    return CheckBox_extension_exclue->isChecked();
}
void TForm1::setExtensionExclueChecked(bool checked) {
    CheckBox_extension_exclue->setChecked(checked);
}
bool TForm1::tailleLimiteChecked() const {
    return CheckBox_taille_limite_inf->isChecked();
}
void TForm1::setTailleLimiteChecked(bool checked) {
    CheckBox_taille_limite_inf->setChecked(checked);
}

int TForm1::queFicOuNonIndex() const {
    return RadioGroup_que_fic_ou_non->itemIndex();
}
void TForm1::setQueFicOuNonIndex(int index) {
    RadioGroup_que_fic_ou_non->setItemIndex(index);
}
int TForm1::sousRepIndex() const {
    return RadioGroup_sous_rep_recursif->itemIndex();
}
void TForm1::setSousRepIndex(int index) {
    RadioGroup_sous_rep_recursif->setItemIndex(index);
}

void TForm1::setLabel1Caption(const std::string& text) {
    setLabelText(Label1, qs(text));
}

}  // namespace vantor::ui
