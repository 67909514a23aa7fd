#pragma once

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace vantor::test {

// The contrast ratio of two colours, from their relative luminances.
inline double contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A palette as a dark desktop theme gives it: light text on dark grounds.
inline QPalette darkPalette(int shade) {
    const QColor ground(shade, shade, shade);
    QPalette p(ground, ground);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                      QPalette::BrightText, QPalette::HighlightedText, QPalette::ToolTipText}) {
        p.setColor(role, QColor(235, 235, 235));
    }
    p.setColor(QPalette::Base, ground.darker(130));
    p.setColor(QPalette::AlternateBase, ground);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    p.setColor(QPalette::ToolTipBase, ground);
    return p;
}

}  // namespace vantor::test
