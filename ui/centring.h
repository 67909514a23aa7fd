#pragma once

#include <QPoint>
#include <QSize>

namespace vantor::ui {

// Where a window of outer size `window` at `current` goes to be centred on a screen of size
// `screen`, each axis on its own: only an axis on which the screen is larger moves, to half the
// difference rounded down.
constexpr QPoint centredPosition(QSize screen, QSize window, QPoint current) {
    const int dx = screen.width() - window.width();
    const int dy = screen.height() - window.height();
    return {dx > 0 ? dx / 2 : current.x(), dy > 0 ? dy / 2 : current.y()};
}

}  // namespace vantor::ui
