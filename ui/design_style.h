#pragma once

#include <QProxyStyle>

class QWidget;

namespace vantor::ui {

// The window's look whatever style the desktop sets. Fusion lays the controls out at the design's
// sizes (a 21-pixel edit holds its text whole, captions keep their width) and paints them in the
// window's palette; desktop styles such as Adwaita draw their own colours over it and clip the
// edits with their margins. On top of Fusion: a ring around the control that holds the keyboard
// focus, and the same folder pictures on every desktop.
class DesignStyle : public QProxyStyle {
    Q_OBJECT
  public:
    DesignStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The ring's width, outside the control.
    static constexpr int kFocusRing = 2;
};

// The one design style; it lives as long as the application.
QStyle* designStyle();

// Gives `root` and every widget in it the design style, the combo boxes' drop-down lists
// included, and the lists their combo box's palette and font. A style set on a widget does not
// pass to its children, nor a palette to a drop-down list, which is a window of its own.
void applyDesignStyle(QWidget* root);

// Draws the design style's ring around whichever control inside `window` holds the keyboard
// focus, from now on.
void showFocusRing(QWidget* window);

}  // namespace vantor::ui
