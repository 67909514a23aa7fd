#include "ui/navigator/file_list_box.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringListModel>

#include <mutex>
#include <thread>
#include <utility>

#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/navigator/wildcard.h"

namespace vantor::ui {

// Where a reading thread posts its listing: nowhere once the list is gone.
struct FileListBox::Mailbox {
    std::mutex mutex;
    FileListBox* list = nullptr;
};

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent),
      mailbox_(std::make_shared<Mailbox>()),
      model_(new QStringListModel(this)),
      reader_([](const QString& dir) { return paths::entries(dir, false); }),
      directory_(paths::currentDirectory()) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);  // a million rows are laid out without measuring each
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!reading_)
            updateEditLink();
    });
    mailbox_->list = this;
    storeMask(u"*.*"_qs);
    reread();
}

FileListBox::~FileListBox() {
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->list = nullptr;
}

void FileListBox::setReader(Reader reader) {
    reader_ = std::move(reader);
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
    const quint64 generation = ++requested_;
    reading_ = true;
    model_->setStringList({});
    reading_ = false;
    ++reads_;
    updateEditLink();
    // A reading that is overtaken, or outlives the list, is left to end on its own thread.
    std::thread([mailbox = mailbox_, generation, reader = reader_, dir = directory_,
                 patterns = patterns_] {
        QStringList names;
        for (const QString& name : reader(dir)) {
            if (matchesAny(patterns, name))
                names.append(paths::shown(name));
        }
        const std::lock_guard lock(mailbox->mutex);
        // Qt drops what is posted to a list deleted before it is delivered.
        if (FileListBox* list = mailbox->list) {
            QMetaObject::invokeMethod(
                list,
                [list, generation, names = std::move(names)]() mutable {
                    list->takeListing(generation, std::move(names));
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

void FileListBox::takeListing(quint64 generation, QStringList names) {
    if (generation != requested_)
        return;
    reading_ = true;
    model_->setStringList(std::move(names));
    reading_ = false;
    listed_ = generation;
    updateEditLink();
    emit listed();
}

void FileListBox::waitUntilListed() {
    while (!isListed()) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher == nullptr)
            return;
        QCoreApplication::sendPostedEvents();
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

int FileListBox::fileCount() {
    waitUntilListed();
    return model_->rowCount();
}

QStringList FileListBox::fileNames() {
    waitUntilListed();
    return model_->stringList();
}

int FileListBox::rowOf(const QString& name) const {
    const QModelIndexList found = model_->match(model_->index(0), Qt::DisplayRole, name, 1,
                                                Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return found.isEmpty() ? -1 : found.first().row();
}

void FileListBox::selectFile(const QString& name) {
    waitUntilListed();
    const int row = rowOf(name);
    if (row >= 0)
        setCurrentIndex(model_->index(row));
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
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    edit_->setText(selected.isEmpty() ? mask_ : selected.first().data().toString());
    edit_->selectAll();
}

}  // namespace vantor::ui
