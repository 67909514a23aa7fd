#include "ui/screen_fit.h"

#include <QEvent>
#include <QPoint>
#include <QWidget>

#include "ui/centring.h"

namespace vantor::ui {

void ScreenFit::place(QWidget& window, QSize outerSize, QSize screenSize, QRect availableArea) {
    const QRect area = availableArea.isEmpty() ? QRect(QPoint(0, 0), screenSize) : availableArea;
    if (area.width() >= outerSize.width() && area.height() >= outerSize.height()) {
        window.move(centredPosition(screenSize, outerSize, window.pos()));
        return;
    }
    new ScreenFit(window, area);  // the window's child, until the desktop has drawn its frame
}

// Before the window is first shown its frame is not known: it counts as none until the desktop
// draws it (eventFilter).
ScreenFit::ScreenFit(QWidget& window, QRect area) : QObject(&window), window_(window), area_(area) {
    fit();
    window_.installEventFilter(this);
}

// The largest window whose frame fits the area: the area itself.
void ScreenFit::fit() {
    margins_ = window_.frameGeometry().size() - window_.size();
    window_.resize(area_.size() - margins_);
    window_.move(area_.topLeft());
}

// Once: the frame's size, when the desktop first draws one, is taken off the window's. Later
// changes (the user maximising the window, say) are the desktop's to make.
bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Move &&
        window_.frameGeometry().size() - window_.size() != margins_) {
        fit();
        window_.removeEventFilter(this);
        deleteLater();
    }
    return false;
}

}  // namespace vantor::ui
