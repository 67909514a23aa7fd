#pragma once

#include <QFont>

namespace vantor::ui {

// The window's font at a character height in pixels: the nearest free match of "MS Sans Serif".
// At 11 pixels it is drawn 5 % narrower, which brings its widths to the bitmap font's, so that
// captions fit their controls; the larger sizes are no wider than the bitmap font's already.
QFont windowFont(int pixelSize = 11, bool bold = false);
// Memo1's font: the nearest free match of an 11-pixel fixed-pitch "Courier".
QFont courierFont();

}  // namespace vantor::ui
