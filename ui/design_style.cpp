#include "ui/design_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace vantor::ui {
namespace {

// The ring's colour: the design's navy, which reads on the window's grey and on white.
const QColor kRingColour(0, 0, 128);

// Qt's own folder pictures, at 16 and 32 pixels for scales 1 and 2: desktop icon themes give
// pictures of other shapes and margins, some cut at the directory list's 16-pixel rows.
QIcon qtFolderIcon(bool open) {
    const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                             .arg(open ? QLatin1String("diropen") : QLatin1String("dirclosed"));
    QIcon icon;
    for (int size : {16, 32}) {
        const QString file = base.arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

}  // namespace

DesignStyle::DesignStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("vantorDesignStyle"));
}

int DesignStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
        return kFocusRing;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void DesignStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (element != CE_FocusFrame) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The frame's mask keeps the ring outside the control; the whole of it is the ring's colour.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(kRingColour);
    const QRect r = option->rect;
    const QRect inner = r.adjusted(kFocusRing, kFocusRing, -kFocusRing, -kFocusRing);
    painter->drawRect(QRect(r.left(), r.top(), r.width(), kFocusRing));
    painter->drawRect(QRect(r.left(), inner.bottom() + 1, r.width(), kFocusRing));
    painter->drawRect(QRect(r.left(), inner.top(), kFocusRing, inner.height()));
    painter->drawRect(QRect(inner.right() + 1, inner.top(), kFocusRing, inner.height()));
    painter->restore();
}

int DesignStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    // A drop-down list is a list in the combo box's colours, not a menu in the desktop's.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon DesignStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const {
    if (icon == SP_DirOpenIcon || icon == SP_DirClosedIcon || icon == SP_DirIcon) {
        QIcon folder = qtFolderIcon(icon == SP_DirOpenIcon);
        if (!folder.isNull())
            return folder;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

QStyle* designStyle() {
    static QPointer<DesignStyle> style;
    if (style.isNull()) {
        style = new DesignStyle;
        style->setParent(qApp);  // outlives every window, which the application's end precedes
    }
    return style;
}

void applyDesignStyle(QWidget* root) {
    QStyle* style = designStyle();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    // The drop-down lists exist once asked for.
    const QList<QComboBox*> combos = root->findChildren<QComboBox*>();
    for (QComboBox* combo : combos)
        widgets.append(combo->view()->window()->findChildren<QWidget*>());
    for (QWidget* w : widgets) {
        if (w->style() != style)
            w->setStyle(style);
    }
    // After the styles, whose change gives a list the palette of the desktop's menus.
    for (QComboBox* combo : combos) {
        QWidget* list = combo->view()->window();
        if (list->style() != style)
            list->setStyle(style);
        list->setAttribute(Qt::WA_WindowPropagation);
        list->setPalette(combo->palette());
        list->setFont(combo->font());
    }
}

void showFocusRing(QWidget* window) {
    auto* ring = new QFocusFrame(window);
    ring->setObjectName(QStringLiteral("focusRing"));
    ring->setStyle(designStyle());
    auto follow = [window, ring](QWidget* focus) {
        const bool ours = focus && focus != window && window->isAncestorOf(focus) &&
                          focus->focusPolicy() != Qt::NoFocus;
        ring->setWidget(ours ? focus : nullptr);
    };
    QObject::connect(qApp, &QApplication::focusChanged, ring,
                     [follow](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

}  // namespace vantor::ui
