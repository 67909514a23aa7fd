#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace vantor::ui {

// The window's place at start-up: centred as designed on a screen that holds its frame,
// otherwise filling the area where it may open, its content scrolling.
class ScreenFit : public QObject {
  public:
    // `outerSize` is the window's frame as designed; an empty `availableArea` is the whole screen.
    static void place(QWidget& window, QSize outerSize, QSize screenSize, QRect availableArea);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ScreenFit(QWidget& window, QRect area);
    void fit();

    QWidget& window_;
    QRect area_;
    QSize margins_;  // the frame's part of the window's size when last fitted
};

}  // namespace vantor::ui
