/*
 * Builds radio buttons from a list of texts, stacks them inside the frame and keeps index_ in step
 * with the checked one. A choice by click or by code passes through the button's toggled signal to
 * onToggled(), which records it and then emits both signals. Clearing bypasses that path:
 * setItemIndex(-1) resets index_ itself and emits indexChanged() alone.
 */
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>

#include <algorithm>

namespace vantor::ui {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {}

void RadioGroup::setItems(const QStringList& items) {
    // Done while the old buttons exist, so that no index into the old list survives into the new
    // one.
    setItemIndex(-1);
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        group_->addButton(b, i);
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) { onToggled(i, on); });
        buttons_.append(b);
        // A child added to a parent already visible stays hidden until shown.
        b->show();
    }
    placeButtons();
}

QStringList RadioGroup::items() const {
    QStringList out;
    for (const QRadioButton* b : buttons_)
        out.append(b->text());
    return out;
}

QRadioButton* RadioGroup::button(int index) const {
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void RadioGroup::setItemIndex(int index) {
    if (index < -1 || index >= buttons_.size() || index == index_)
        return;
    if (index >= 0) {
        buttons_[index]->setChecked(true);  // onToggled records and reports it
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
    index_ = -1;
    emit indexChanged(-1);
}

void RadioGroup::onToggled(int index, bool checked) {
    // The button losing its check reports too, with false; only the newly checked one counts.
    if (!checked || index == index_)
        return;
    index_ = index;
    emit indexChanged(index);
    emit itemClicked();
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    placeButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // The title's height follows the font, and the room left for the buttons with it.
    if (event->type() == QEvent::FontChange)
        placeButtons();
}

// The items share the room inside the frame evenly, one under the other.
void RadioGroup::placeButtons() {
    if (buttons_.isEmpty())
        return;
    const QRect room = contentsRect();
    const int n = static_cast<int>(buttons_.size());
    const int rowHeight = std::max(1, room.height() / n);
    // Pixels lost to the division are split above and below: a height of 50 for 3 items gives rows
    // of 16 and a spare of 2, so the first starts 1 pixel down.
    const int spare = room.height() - rowHeight * n;
    for (int i = 0; i < n; ++i) {
        buttons_[i]->setGeometry(room.left() + 4, room.top() + spare / 2 + i * rowHeight,
                                 std::max(1, room.width() - 4), rowHeight);
    }
}

}  // namespace vantor::ui
