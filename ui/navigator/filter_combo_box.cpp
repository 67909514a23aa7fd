/*
 * Keeps each description's masks as the data of its combo entry. A user's choice and a new filter
 * text both end in apply(), which sets the linked list's mask before changed() goes out.
 */
#include "ui/navigator/filter_combo_box.h"

#include <QStringList>

#include "ui/navigator/file_list_box.h"

namespace vantor::ui {

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, &FilterComboBox::apply);
}

void FilterComboBox::setFilter(const QString& filterText) {
    filter_ = filterText;
    clear();
    if (!filterText.isEmpty()) {
        const QStringList parts = filterText.split(u'|');
        // "A|*.a|B" gives A with "*.a" and B with an empty mask.
        for (qsizetype i = 0; i < parts.size(); i += 2)
            addItem(parts[i], i + 1 < parts.size() ? parts[i + 1] : QString());
    }
    setCurrentIndex(count() > 0 ? 0 : -1);
    apply();
}

// Linking alone passes no mask on; the next apply() does.
void FilterComboBox::setFileList(FileListBox* list) {
    fileList_ = list;
}

FileListBox* FilterComboBox::fileList() const {
    return fileList_;
}

QString FilterComboBox::mask() const {
    return currentData().toString();
}

void FilterComboBox::apply() {
    if (fileList_ && currentIndex() >= 0)
        fileList_->setMask(mask());
    emit changed();
}

}  // namespace vantor::ui
