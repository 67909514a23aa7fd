#include "ui/message_boxes.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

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

namespace {

// Texts hold paths and names from the disk: "<b>gras" is a folder's name, never markup.
void makePlain(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
}

void runBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            const char* objectName) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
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
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text,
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
