/*
 * Applies text and size changes to two labels, putting off the costly part until present() runs.
 * Deferred requests share one zero-delay timer; a direct call of present() does the pending work
 * sooner, and the timer then finds only what came later.
 */
#include "ui/progress_labels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace vantor::ui {
namespace {

bool isDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

// The progress label is the parent and deletes this object; the total label is only referenced, so
// it must outlive its use here.
ProgressLabels::ProgressLabels(QLabel& progress, QLabel& total)
    : QObject(&progress), progress_(progress), total_(total) {}

void ProgressLabels::setTotal(const QString& text) {
    total_.setText(text);
    totalUnfitted_ = true;
    queuePresent();
}

void ProgressLabels::setProgress(const QString& text, bool walking) {
    // Sizes measured in one font are wrong in another.
    if (progress_.font() != font_) {
        font_ = progress_.font();
        sizes_.clear();
        const QFontMetrics metrics(font_);
        const int zero = metrics.horizontalAdvance(u'0');
        digitsEven_ = true;
        for (char16_t d = u'1'; d <= u'9'; ++d)
            digitsEven_ = digitsEven_ && metrics.horizontalAdvance(QChar(d)) == zero;
    }
    if (!digitsEven_ || !isDigits(text)) {
        // A count still waiting would overwrite this newer text at the next present().
        pendingProgress_.reset();
        progress_.setText(text);
        progress_.adjustSize();
        return;
    }
    if (walking) {
        pendingProgress_ = text;
        queuePresent();
        return;
    }
    pendingProgress_.reset();
    showCount(text);
}

void ProgressLabels::showCount(const QString& caption) {
    const auto digits = std::size_t(caption.size());
    // The index is the digit count: "1250" uses slot 4, so five slots. New slots hold an invalid
    // size until measured.
    if (sizes_.size() <= digits)
        sizes_.resize(digits + 1);
    progress_.setText(caption);
    if (!sizes_[digits].isValid()) {
        progress_.adjustSize();
        sizes_[digits] = progress_.size();
    } else if (progress_.size() != sizes_[digits]) {
        progress_.resize(sizes_[digits]);
    }
}

void ProgressLabels::queuePresent() {
    if (presentQueued_)
        return;
    presentQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        presentQueued_ = false;
        present();
    });
}

void ProgressLabels::present() {
    if (pendingProgress_) {
        const QString caption = std::move(*pendingProgress_);
        // The move leaves the optional engaged; without this the next present() would show a
        // moved-from text.
        pendingProgress_.reset();
        showCount(caption);
    }
    if (totalUnfitted_) {
        totalUnfitted_ = false;
        total_.adjustSize();
    }
}

}  // namespace vantor::ui
