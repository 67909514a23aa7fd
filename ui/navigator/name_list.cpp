/*
 * Packs names end to end into fixed blocks and sorts numbers that stand for them, so the text
 * never moves.
 */
#include "ui/navigator/name_list.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace vantor::ui {

void NameList::append(QStringView name) {
    const std::size_t n = std::min<std::size_t>(std::size_t(name.size()), kBlock);
    if (used_ + n > kBlock) {
        if (blocks_.size() == kMaxBlocks)
            return;  // four thousand million characters: the places would not fit
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(kBlock));
        used_ = 0;
    }
    char16_t* to = blocks_.back().get() + used_;
    std::copy_n(name.utf16(), n, to);
    // At 100 characters into the third block the place is 2 * 32768 + 100 = 65636, which stored()
    // divides back.
    starts_.push_back(std::uint32_t((blocks_.size() - 1) * kBlock + used_));
    lengths_.push_back(std::uint16_t(n));
    used_ += n;
    // An older order would lack the new name.
    order_.clear();
}

void NameList::sort() {
    if (size() < 2)
        return;  // no collator to load
    std::vector<quint32> order(starts_.size());
    std::iota(order.begin(), order.end(), quint32(0));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const QStringView x = stored(a);
        const QStringView y = stored(b);
        const int r = collator.compare(x, y);
        // Names the collator finds equal still get a fixed order: "A" (65) before "a" (97).
        return r != 0 ? r < 0 : x.compare(y) < 0;
    });
    order_ = std::move(order);
}

}  // namespace vantor::ui
