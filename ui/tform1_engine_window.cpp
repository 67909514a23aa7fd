// What the engine and the settings reader see of the window.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <thread>

#include "ui/memo_list_view.h"
#include "ui/message_boxes.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/paint_throttle.h"
#include "ui/progress_labels.h"
#include "ui/radio_group.h"
#include "ui/tform1.h"

namespace vantor::ui {
namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Handling the window's events costs far more than examining one entry, so a walk lets the
// window handle them only when this much time has passed since the last time.
constexpr std::chrono::milliseconds kEventInterval{5};

}  // namespace

void TForm1::makeRooms() {
    scanView_ = new MemoListView(*Memo1);
    sheetView_ = new MemoListView(*Memo2);
    labels_ = new ProgressLabels(*Label13, *Label28);
    paint_ = new PaintThrottle(*this);
}

void TForm1::showWalk() {
    scanView_->flush();
    labels_->present();
}

void TForm1::handleEvents() {
    showWalk();
    QCoreApplication::processEvents();
    lastEvents_ = std::chrono::steady_clock::now();
    commitEdits();
}

bool TForm1::betweenEntries(WalkMoment moment) {
    if (moment == WalkMoment::Waiting) {
        handleEvents();
    } else {
        if (std::chrono::steady_clock::now() - lastEvents_ < kEventInterval)
            return false;
        // Input is handled at each handling; painting, most of its cost, at the throttle's pace.
        paint_->setThrottling(true);
        handleEvents();
        paint_->setThrottling(false);
    }
    // STOP, Esc and "Quitter" set the engine's stop flag themselves.
    return false;
}

void TForm1::commitEdits() {
    fillMemos();  // the memos' old text is no edit of the user's
    if (auto lines = scanView_->takeEdit())
        engine_.scanListEdited(std::move(*lines));
    if (auto lines = sheetView_->takeEdit())
        engine_.sheetListEdited(std::move(*lines));
    engine_.setDirectoryShown(directoryShown());
}

void TForm1::runAccepted(const std::string& dir, const std::string& maskList) {
    ++runs_;
    setBusyCursor(true);
    progress("Traitement en cours...");
    labels_->present();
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
    fillMemos();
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
    if (paint_ != nullptr && paint_->holdsBack(event))
        return true;
    return QWidget::event(event);
}

void TForm1::linesAdded(const EngineLists& lists, std::size_t from) {
    for (std::size_t i = from; i < lists.scan.size(); ++i)
        scanView_->queue(qs(lists.scan[i].text));
}

// A run's lists reach the memos once the clipboard holds them, the first thing that the user
// waits for; nothing is drawn in between, so the window shows the same steps in the same order.
void TForm1::listsReplaced(const EngineLists& lists) {
    memosOwed_ = true;
    if (runs_ == 0)
        fillMemos();
    ListBox1->clear();
    for (const std::string& dir : lists.processed)
        ListBox1->addItem(qs(dir));
}

void TForm1::fillMemos() {
    if (!memosOwed_)
        return;
    memosOwed_ = false;
    const EngineLists& lists = engine_.lists();
    QStringList scan, sheet;
    scan.reserve(qsizetype(lists.scan.size()));
    for (const ScanLine& line : lists.scan)
        scan.append(qs(line.text));
    sheet.reserve(qsizetype(lists.sheet.size()));
    for (const std::string& line : lists.sheet)
        sheet.append(qs(line));
    scanView_->replace(scan);
    // A run fills Memo2 hidden, and shows it with its whole text selected for the copy.
    if (runs_ > 0)
        hideControl(Memo2);
    sheetView_->replace(sheet);
    if (runs_ > 0) {
        Memo2->show();
        selectAllSheet();
    }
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

void TForm1::total(const std::string& text) {
    labels_->setTotal(qs(text));
}

void TForm1::progress(const std::string& text) {
    labels_->setProgress(qs(text), walks_ > 0);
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
    fillMemos();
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
