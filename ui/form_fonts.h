#pragma once

#include <QFont>

namespace vantor::ui {

// The window's font: the nearest free match of an 11-pixel "MS Sans Serif".
QFont windowFont();
// Memo1's font: the nearest free match of an 11-pixel fixed-pitch "Courier".
QFont courierFont();

}  // namespace vantor::ui
