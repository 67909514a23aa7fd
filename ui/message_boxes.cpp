#include "ui/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <new>

namespace vantor::ui {

QString applicationTitle(const QString& programFile) {
    QString name = QFileInfo(programFile).fileName();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString unexpectedErrorText(const std::exception_ptr& error) {
    const QString stopped = QStringLiteral(" La commande s'est arrêtée là.");
    QString detail;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        detail = QStringLiteral("mémoire insuffisante");  // its what() names only its type
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what()).trimmed();
    } catch (...) {
    }
    if (detail.isEmpty())
        return QStringLiteral("Erreur inattendue.") + stopped;
    return QStringLiteral("Erreur inattendue : ") + errorBoxText(detail) + stopped;
}

namespace {

// Texts hold paths and names from the disk: "<b>gras" is a folder's name, never markup.
void makePlain(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
}

// Keeps each line of its text whole, as the design's boxes do whatever the font: Qt's own box
// wraps every text wider than 500 pixels, so that a large user font broke the summary
// mid-phrase. Only a line wider than the screen wraps, at its blanks.
class WholeLinesBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    // Qt sizes the box anew at each of these; its sizing is then undone.
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
            keepLinesWhole();
        return handled;
    }

  private:
    void keepLinesWhole() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label == nullptr || layout() == nullptr)
            return;
        const QScreen* shown = screen();
        const int room = shown ? shown->availableGeometry().width() * 9 / 10 : 1000;
        label->setWordWrap(false);
        layout()->activate();
        QSize size = layout()->totalMinimumSize();
        if (size.width() > room) {
            label->setWordWrap(true);
            size = QSize(room, layout()->totalHeightForWidth(room));
        }
        setFixedSize(size);
        // What the changes above asked for is done: no second sizing follows.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};

void runBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            const char* objectName) {
    WholeLinesBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setObjectName(QString::fromLatin1(objectName));
    makePlain(box);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace

void showMessageBox(QWidget* parent, const QString& title, const QString& text) {
    runBox(parent, QMessageBox::NoIcon, title, text, "messageBox");
}

void showErrorBox(QWidget* parent, const QString& title, const QString& message) {
    runBox(parent, QMessageBox::Critical, title, errorBoxText(message), "errorBox");
}

bool askConfirmation(QWidget* parent, const QString& text) {
    WholeLinesBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text,
                      QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("confirmationBox"));
    makePlain(box);
    QPushButton* oui = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* non = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(oui);
    box.setEscapeButton(non);
    box.exec();
    return box.clickedButton() == oui;
}

}  // namespace vantor::ui
