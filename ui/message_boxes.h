#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace vantor::ui {

// The title of the program's message boxes: the program file's name without its folder, cut at
// its first ".", every letter after the first in lower case.
QString applicationTitle(const QString& programFile);

// The text of the error box: the error's text, with a period appended when its last character
// sorts after the period.
QString errorBoxText(const QString& message);

// What the error box says of an error the program did not raise for the user (memory run out,
// a fault of the program's own): the program's words, naming it unexpected, with the error's
// own text for a report where it has one.
QString unexpectedErrorText(const std::exception_ptr& error);

// A plain message box with an "OK" button.
void showMessageBox(QWidget* parent, const QString& title, const QString& text);
// The error box: error icon, "OK", the error's text as errorBoxText gives it.
void showErrorBox(QWidget* parent, const QString& title, const QString& message);
// The confirmation box: question icon, title "Confirmation", "&Oui" (Enter) and "&Non" (Esc).
// True for "Oui"; "Non", Esc and closing the box give false.
bool askConfirmation(QWidget* parent, const QString& text);

}  // namespace vantor::ui
