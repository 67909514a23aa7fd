// The window's commands and the keys and clicks that run them.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "engine/masks.h"
#include "engine/path_style.h"
#include "engine/valider.h"
#include "platform/desktop.h"
#include "ui/message_boxes.h"
#include "ui/navigator/checks.h"
#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/drive_combo_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/paint_throttle.h"
#include "ui/radio_group.h"
#include "ui/tform1.h"

namespace vantor::ui {

// The shell is asked on a checking thread: the desktop may lie on a share that does not answer.
// A wait given up gives the empty text.
QString chemin_bureau() {
    const auto answer = await(
        *Check::ask("desktop", [] { return CheckAnswer::ofText(platform::desktopDirectory()); }));
    return answer ? paths::fromRaw(answer->text) : QString();
}

// Memo3 goes before the run's check: a run refused hides it too.
void TForm1::SpeedButton1Click() {
    hideControl(Memo3);
    commitEdits();
    engine_.SpeedButton1Click(Label1->text().toStdString(), FileEdit->text().toStdString());
}

void TForm1::Copierdanslepressepaier1Click() {
    commitEdits();
    selectAllSheet();
    engine_.Copierdanslepressepaier1Click();
}

void TForm1::Button1Click() {
    FileEdit->setText(QString::fromStdString(valide_masques(FileEdit->text().toStdString())));
    FileListBox1->setFileName(FileEdit->text());
    waitForFileList();  // FileEdit shows what the re-read leaves
    SpeedButton_initialisationClick();
    setLabelText(Label7, FileEdit->text());
}

void TForm1::SpeedButton_initialisationClick() {
    commitEdits();
    engine_.SpeedButton_initialisationClick();
}

void TForm1::SpeedButton2Click() {
    saveSettings();
    engine_.state().arret_demande = true;
    ending_ = true;
    abandonWaits();
    emit quitRequested();
}

// Also gives up what the navigator waits for: a directory that does not answer.
void TForm1::Button6Click() {
    engine_.state().arret_demande = true;
    abandonWaits();
    Panel3->show();
    // At once, also during a walk: its paint throttle would leave this paint to a timer that
    // cannot run before the run's closing steps hide the panel again.
    const bool passing = paint_->passing();
    paint_->setPassing(true);
    repaint();
    Panel3->repaint();  // a control just shown is not yet part of the window's repaint
    paint_->setPassing(passing);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape) {
        engine_.state().arret_demande = true;
        abandonWaits();
    }
}

void TForm1::FileEditKeyUp(int key, Qt::KeyboardModifiers) {
    setLabelText(Label7, FileEdit->text());
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FileListBox1->setMask(FileEdit->text());
        maj_rep_courant();
    }
}

// With Ctrl held, walks the directory shown with the masks of FileEdit, as a run would prepare
// them, at level 0; nothing else of a run happens.
void TForm1::DirectoryListBox1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier) && key != Qt::Key_Control)
        return;
    // The walk's last lines and counts show once it ends, however it ends: no handling of events
    // follows.
    struct ShowLines {
        TForm1* w;
        ~ShowLines() {
            w->walks_ = std::max(0, w->walks_ - 1);
            w->showWalk();
        }
    } showLines{this};
    commitEdits();
    ++walks_;
    const std::string dir = directoryShown();
    for (const std::string& mask : masques_de(FileEdit->text().toStdString()))
        engine_._stocke_dans_memo(dir, mask, 0);
}

void TForm1::Button4Click() {
    constexpr bool hasDrives = kNativePathStyle == PathStyle::Windows;
    if (hasDrives && awaitKind(QStringLiteral("C:/"), environment_.beforeCheck) ==
                         platform::PathKind::Directory) {
        DriveComboBox1->setDrive(QStringLiteral("c"));
    }
    DirectoryListBox1->setDirectory(chemin_bureau());
    if (hasDrives)
        DriveComboBox1->setDrive(DirectoryListBox1->directory().left(1));
}

void TForm1::RadioGroup1Click() {
    const int index = RadioGroup1->itemIndex();
    if (index < 0)
        return;
    const QString item = RadioGroup1->items().at(index);
    if (ending_)
        return;
    if (askConfirmation(this, QStringLiteral(" récupérer la liste suivante ?\n\n") + item)) {
        Edit2->setText(item);
    }
}

void TForm1::Button5Click() {
    if (Memo3->isHidden()) {
        Memo3->show();
    } else {
        hideControl(Memo3);
    }
}

void TForm1::Memo3Click() {
    hideControl(Memo3);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* target = qobject_cast<QWidget*>(watched);
            if (target == DirectoryListBox1 && opensDirectory(*static_cast<QKeyEvent*>(event))) {
                guarded(
                    [this] { DirectoryListBox1->openEntry(DirectoryListBox1->currentIndex()); });
                return true;
            }
            if (target && target != this && target->window() == this) {
                return handleEnter(target, static_cast<QKeyEvent*>(event));
            }
            break;
        }
        case QEvent::KeyRelease: {
            // A held key's repeats come as press and release pairs; only the last release is
            // the key coming up.
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == FileEdit && !key->isAutoRepeat())
                guarded([&] { FileEditKeyUp(key->key(), key->modifiers()); });
            break;
        }
        case QEvent::MouseButtonRelease:
            if (watched == Memo3->viewport() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                guarded([this] { Memo3Click(); });
            }
            break;
        case QEvent::Resize:
            if (watched == client_)
                placeAnchored();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Right alone opens the directory list's selected entry, as in a file manager: a keyboard user
// can go down the tree, which Enter, the default button's, does not. With Ctrl held the key is
// the walk's.
bool TForm1::opensDirectory(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held =
        event.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return event.key() == Qt::Key_Right && held == Qt::NoModifier;
}

// Enter without Shift, Ctrl or Alt clicks the push button that holds the focus, or else the
// default button "Valider"; a memo keeps it for a new line.
bool TForm1::handleEnter(QWidget* target, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    for (QWidget* w = target; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(w))
            return false;
    }
    if (auto* button = qobject_cast<QPushButton*>(target)) {
        button->click();
    } else {
        Button1->click();
    }
    return true;
}

// The window's own key handler sees only the keys typed while no control holds the focus.
void TForm1::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == this)
        guarded([&] { FormKeyDown(event->key(), event->modifiers()); });
    QWidget::keyPressEvent(event);
}

// The frame's close ends the program without saving; a running run goes on to its end, and the
// boxes it shows close at once.
void TForm1::closeEvent(QCloseEvent* event) {
    ending_ = true;
    abandonWaits();
    event->accept();
}

void TForm1::hideControl(QWidget* control) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == control || control->isAncestorOf(focus)))
        setFocus();
    control->hide();
}

void TForm1::setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

void TForm1::showError(const QString& message) {
    // The command that failed is over, and any walk or run in it.
    walks_ = 0;
    runs_ = 0;
    showWalk();
    if (ending_)
        return;
    showErrorBox(this, title_, message);
}

}  // namespace vantor::ui
