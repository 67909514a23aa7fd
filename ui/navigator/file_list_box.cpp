/*
 * Lists the files of one directory that match a mask, and mirrors the selected name, or else the
 * mask, in a linked line edit. Changes of directory or mask lead to reread(), which empties the
 * rows, requests a listing and returns; the names come later to takeListing(), which fills the
 * model and selects the file that setFileName() left pending. fileCount() and fileNames() wait for
 * that listing first. filling_ is set around changes made by code, so that they do not rewrite the
 * edit through the selection handler.
 */
#include "ui/navigator/file_list_box.h"

#include <QAbstractListModel>
#include <QDir>
#include <QLineEdit>

#include <utility>

#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/navigator/wildcard.h"

namespace vantor::ui {

// The names of a listing, a QString made only for the rows asked for.
class NameListModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(names_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return paths::shown(names_.text(index.row()));
    }
    void setNames(NameList names) {
        beginResetModel();
        names_ = std::move(names);
        endResetModel();
    }
    const NameList& names() const { return names_; }

  private:
    NameList names_;
};

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent),
      model_(new NameListModel(this)),
      directory_(paths::currentDirectory()),
      listings_(
          this, [this] { return nextReading(); },
          [this](NameList names) { takeListing(std::move(names)); }) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);  // a million rows are laid out without measuring each
    // Connected after setModel(), which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!filling_)
            updateEditLink();
    });
    // Stored without setMask(), which would start a reading of its own before the one below.
    storeMask(u"*.*"_qs);
    reread();
}

FileListBox::~FileListBox() = default;

void FileListBox::setReader(EntryReader reader) {
    listings_.setReader(std::move(reader));
}

QString FileListBox::directory() const {
    return QDir::toNativeSeparators(directory_);
}

void FileListBox::setDirectory(const QString& dir) {
    const QString resolved = paths::resolve(directory_, dir);
    const QPointer<FileListBox> self(this);
    if (awaitKind(resolved, checkHook_) != platform::PathKind::Directory || !self)
        return;
    takeDirectory(resolved);
}

// Neither checks nor compares: callers pass a known directory, and DirectoryListBox::rebuild()
// relies on the same one being read again.
void FileListBox::takeDirectory(const QString& dir) {
    directory_ = dir;
    reread();
}

void FileListBox::setMask(const QString& mask) {
    if (mask == mask_)
        return;
    storeMask(mask);
    reread();
}

void FileListBox::storeMask(const QString& mask) {
    // Set together with the patterns: the text is what the edit shows, the patterns do the
    // matching.
    mask_ = mask;
    patterns_ = splitMask(mask);
}

void FileListBox::setFileName(const QString& pathText) {
    if (pathText.isEmpty())
        return;
    const QString text = QDir::fromNativeSeparators(pathText);
    // "sub/a.txt" splits into "sub/" and "a.txt". Without a slash the cut is -1, so the directory
    // part is empty and the whole text is the last part.
    const qsizetype cut = text.lastIndexOf(u'/');
    const QString dirPart = text.left(cut + 1);
    const QString last = text.mid(cut + 1);

    const QString base =
        directoryList_ ? QDir::fromNativeSeparators(directoryList_->directory()) : directory_;
    QString dir = dirPart.isEmpty() ? base : paths::resolve(base, dirPart);
    QString file;
    const QPointer<FileListBox> self(this);
    if (!last.isEmpty() && !hasWildcard(last)) {
        const QString path = dir + u'/' + last;
        // Asked before anything is stored, so a wait given up leaves mask and directory as they
        // were.
        const auto kind = awaitKind(path, checkHook_);
        if (!kind || !self)
            return;
        // Whatever is not a file is tried as a directory; the steps below find out whether it is
        // one.
        if (*kind == platform::PathKind::File)
            file = last;
        else
            dir = paths::resolve(dir, last);
    }

    // The mask first, so that a change of directory reads the list once, already with it.
    if (hasWildcard(last))
        storeMask(last);
    // reread() raises reads_, also when it is reached through open() and takeDirectory(), so a
    // change here shows that the list was already read with the new mask.
    const quint64 readsBefore = reads_;
    if (directoryList_) {
        directoryList_->open(dir);  // re-reads this list when the directory changes
    } else if (!paths::same(dir, directory_)) {
        const auto kind = awaitKind(dir, checkHook_);
        if (!self)
            return;
        if (kind == platform::PathKind::Directory)
            directory_ = dir;
    }
    if (!self)
        return;
    if (reads_ == readsBefore)
        reread();
    // Comes after the reading was requested, because reread() clears it. Without a file it is
    // empty and nothing gets selected.
    selectWhenListed_ = paths::shown(file);
}

void FileListBox::reread() {
    ++reads_;
    // Typing and a pending name belong to the request before this one.
    typedSinceRequest_ = false;
    selectWhenListed_.clear();
    if (model_->rowCount() > 0) {
        filling_ = true;
        model_->setNames({});
        filling_ = false;
    }
    listings_.request();
    // With the rows gone nothing is selected, so the edit shows the mask until a file is.
    updateEditLink();
}

// What the list wants when the reading starts: requests made since the last one read once.
Listings::Job FileListBox::nextReading() const {
    // The filter owns a copy of the patterns, so a mask stored during a reading does not alter the
    // one under way.
    return {directory_, false,
            [patterns = patterns_](QStringView name) { return matchesAny(patterns, name); }};
}

void FileListBox::takeListing(NameList names) {
    // What the user typed into the edit after this listing was asked for stays there.
    const bool keepEdit = typedSinceRequest_;
    filling_ = true;
    model_->setNames(std::move(names));
    // Stays on when typed text is to be kept, so that selecting the pending file below does not
    // overwrite it.
    filling_ = keepEdit;
    if (!selectWhenListed_.isEmpty()) {
        // The name is taken out as it is used, so a later listing does not select it again. A name
        // the mask left out gives -1 and selects nothing.
        const int row = rowOf(std::exchange(selectWhenListed_, QString()));
        if (row >= 0)
            setCurrentIndex(model_->index(row));
    }
    filling_ = false;
    if (!keepEdit)
        updateEditLink();
    emit listed();
}

bool FileListBox::waitUntilListed(const std::function<bool()>& giveUp) {
    return listings_.waitUntilListed(giveUp);
}

int FileListBox::fileCount() {
    // reread() empties the model, so counting without the wait would give 0 during a reading.
    waitUntilListed();
    return model_->rowCount();
}

QStringList FileListBox::fileNames() {
    waitUntilListed();
    QStringList names;
    for (int row = 0; row < model_->rowCount(); ++row)
        names.append(model_->index(row).data().toString());
    return names;
}

int FileListBox::rowOf(const QString& name) const {
    const NameList& names = model_->names();
    for (qsizetype row = 0; row < names.size(); ++row) {
        // The pending name was stored in its shown form, so the listed names are compared in
        // theirs.
        if (paths::shown(names.text(row)) == name)
            return int(row);
    }
    return -1;
}

void FileListBox::setEditLink(QLineEdit* edit) {
    // Otherwise typing in the old edit would still count as typing for this list.
    if (edit_)
        disconnect(edit_, &QLineEdit::textEdited, this, nullptr);
    edit_ = edit;
    // textEdited() reports the user's typing only, not setText(), so updateEditLink() does not set
    // the flag.
    if (edit_)
        connect(edit_, &QLineEdit::textEdited, this, [this] { typedSinceRequest_ = true; });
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
    // All selected, so that the next typing replaces the text.
    edit_->selectAll();
}

}  // namespace vantor::ui
