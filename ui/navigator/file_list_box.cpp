#include "ui/navigator/file_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/navigator/wildcard.h"

namespace vantor::ui {

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent), directory_(paths::currentDirectory()) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!reading_)
            updateEditLink();
    });
    storeMask(u"*.*"_qs);
    reread();
}

QString FileListBox::directory() const {
    return QDir::toNativeSeparators(directory_);
}

void FileListBox::setDirectory(const QString& dir) {
    const QString resolved = paths::resolve(directory_, dir);
    if (!paths::isDirectory(resolved))
        return;
    directory_ = resolved;
    reread();
}

void FileListBox::setMask(const QString& mask) {
    if (mask == mask_)
        return;
    storeMask(mask);
    reread();
}

void FileListBox::storeMask(const QString& mask) {
    mask_ = mask;
    patterns_ = splitMask(mask);
}

void FileListBox::setFileName(const QString& pathText) {
    if (pathText.isEmpty())
        return;
    const QString text = QDir::fromNativeSeparators(pathText);
    const qsizetype cut = text.lastIndexOf(u'/');
    const QString dirPart = text.left(cut + 1);
    const QString last = text.mid(cut + 1);

    const QString base =
        directoryList_ ? QDir::fromNativeSeparators(directoryList_->directory()) : directory_;
    QString dir = dirPart.isEmpty() ? base : paths::resolve(base, dirPart);
    QString file;
    if (!last.isEmpty() && !hasWildcard(last)) {
        const QString path = dir + u'/' + last;
        if (paths::isFile(path))
            file = last;
        else
            dir = paths::resolve(dir, last);
    }

    // The mask first, so that a change of directory reads the list once, already with it.
    if (hasWildcard(last))
        storeMask(last);
    const quint64 readsBefore = reads_;
    if (directoryList_) {
        directoryList_->open(dir);  // re-reads this list when the directory changes
    } else if (paths::isDirectory(dir)) {
        directory_ = dir;
    }
    if (reads_ == readsBefore)
        reread();
    if (!file.isEmpty())
        selectFile(file);
}

void FileListBox::reread() {
    reading_ = true;
    clear();
    for (const QString& name : paths::entries(directory_, false)) {
        if (matchesAny(patterns_, name))
            addItem(paths::shown(name));
    }
    reading_ = false;
    ++reads_;
    updateEditLink();
}

void FileListBox::selectFile(const QString& name) {
    const auto found = findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        setCurrentItem(found.first());
}

void FileListBox::setEditLink(QLineEdit* edit) {
    edit_ = edit;
    updateEditLink();
}

QLineEdit* FileListBox::editLink() const {
    return edit_;
}

void FileListBox::updateEditLink() {
    if (!edit_)
        return;
    const QList<QListWidgetItem*> selected = selectedItems();
    edit_->setText(selected.isEmpty() ? mask_ : selected.first()->text());
    edit_->selectAll();
}

}  // namespace vantor::ui
