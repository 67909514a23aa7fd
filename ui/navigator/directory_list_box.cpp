/*
 * Keeps one current directory and turns it into rows in two stages: fill() builds the chain from
 * the path text, then requests a listing whose names arrive later through the callback given to
 * listings_. Requests to move go through open(), which waits for a check of the path, and end in
 * openKnown(), which stores the directory, refills the rows, tells the drive list and then hands
 * the directory to the file list. The path and depth of a row travel as model roles: the delegate
 * indents by the one, and double clicks open the other.
 */
#include "ui/navigator/directory_list_box.h"

#include <QAbstractListModel>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "ui/navigator/drive_combo_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/navigator/wildcard.h"

namespace vantor::ui {

namespace {

// Roles start at Qt::UserRole, clear of Qt's own: first an entry's full path, then its depth in
// levels.
constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
// Pixels per level: an entry at level 3 starts 30 pixels in.
constexpr int kIndent = 10;

// Indents each entry by its depth, so the chain reads as a tree, and gives it the list's item
// height.
class IndentDelegate : public QStyledItemDelegate {
  public:
    explicit IndentDelegate(DirectoryListBox* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Makes up for what initStyleOption() takes off the left; without it the text of deep
        // entries would have too little room.
        size.rwidth() += kIndent * index.data(kLevelRole).toInt();
        if (list_->itemHeight() > 0)
            size.setHeight(list_->itemHeight());
        return size;
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the left edge moves, so the icon and text at level 2 begin 20 pixels in while the
        // right edge stays put.
        option->rect.adjust(kIndent * index.data(kLevelRole).toInt(), 0, 0, 0);
    }

  private:
    // Asked for its item height at each measurement, so a new height needs no more than a new
    // layout.
    const DirectoryListBox* list_;
};

}  // namespace

// The chain from the root down to the current directory, then its subdirectories as read.
class DirectoryModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    // Rows run through the chain first: with a chain of 3, row 4 is subdirectory 1. A valid parent
    // has no rows, as the list is flat.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(chain_.size() + subdirectories_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const qsizetype row = index.row();
        const bool inChain = row < chain_.size();
        switch (role) {
            case Qt::DisplayRole:
                if (!inChain)
                    return paths::shown(subdirectories_.text(row - chain_.size()));
                // A root such as "/" has an empty fileName(), so the first row shows the whole
                // root path.
                return paths::shown(row == 0 ? QDir::toNativeSeparators(chain_[0])
                                             : QFileInfo(chain_[row]).fileName());
            case Qt::DecorationRole:
                return inChain ? openIcon : closedIcon;
            case kPathRole:
                return inChain ? chain_[row]
                               : QDir(chain_.last())
                                     .filePath(subdirectories_.text(row - chain_.size()));
            case kLevelRole:
                // In the chain the row is the depth, and the subdirectories lie one below its end:
                // a chain of 3 gives levels 0, 1, 2, then 3 for each subdirectory.
                return int(inChain ? row : chain_.size());
            default:
                return {};
        }
    }

    qsizetype chainLength() const { return chain_.size(); }
    void setChain(QStringList chain) {
        beginResetModel();
        chain_ = std::move(chain);
        // Names of the old directory must go with the old chain, or data() would join them onto
        // the end of the new one.
        subdirectories_ = NameList();
        endResetModel();
    }
    // Changes only the rows after the chain, by removal and insertion instead of a reset, so that
    // the current row in the chain stays selected when a listing arrives.
    void setSubdirectories(NameList names) {
        if (!subdirectories_.isEmpty()) {
            // Qt takes the last row inclusively: a chain of 3 with 2 subdirectories removes rows 3
            // to 4.
            beginRemoveRows({}, int(chain_.size()), rowCount() - 1);
            subdirectories_ = NameList();
            endRemoveRows();
        }
        // Inserting nothing would put the last row before the first, which beginInsertRows() does
        // not accept.
        if (names.isEmpty())
            return;
        beginInsertRows({}, int(chain_.size()), int(chain_.size() + names.size() - 1));
        subdirectories_ = std::move(names);
        endInsertRows();
    }

    void setIcons(QIcon open, QIcon closed) {
        openIcon = std::move(open);
        closedIcon = std::move(closed);
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
    }

    QIcon openIcon;
    QIcon closedIcon;

  private:
    QStringList chain_;
    NameList subdirectories_;
};

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListView(parent),
      model_(new DirectoryModel(this)),
      directory_(paths::currentDirectory()),
      listings_(
          this, [this] { return nextReading(); },
          [this](NameList names) {
              // The rows go in before listed() is emitted, so its slots find them there.
              model_->setSubdirectories(std::move(names));
              emit listed();
          }) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new IndentDelegate(this));
    setBackgroundRole(QPalette::Base);  // also under the entries, where whole items end
    setAutoFillBackground(true);
    // Without tracking, moves arrive only while a button is held. The viewport covers the entries,
    // so it needs the setting too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { open(entryPath(index)); });
    // Blank pictures of the icons' size until the first paint, so that nothing moves when the
    // style's come.
    QPixmap blank(QSize(1, 1) * style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this));
    blank.fill(Qt::transparent);
    model_->setIcons(QIcon(blank), QIcon(blank));
    // Comes last because it sets the current index, which needs the model already on the view.
    fill();
}

DirectoryListBox::~DirectoryListBox() = default;

// The style looks for the folder icons in the icon themes on disk, some 10 ms that start-up
// would otherwise spend before the window's first pixels: it is asked once, after them.
void DirectoryListBox::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (iconsAsked_)
        return;
    // Set before the icons are asked for: setIcons() causes another paint, which must not ask
    // again.
    iconsAsked_ = true;
    QTimer::singleShot(0, this, [this] {
        model_->setIcons(style()->standardIcon(QStyle::SP_DirOpenIcon, nullptr, this),
                         style()->standardIcon(QStyle::SP_DirClosedIcon, nullptr, this));
    });
}

void DirectoryListBox::setReader(EntryReader reader) {
    listings_.setReader(std::move(reader));
}

QString DirectoryListBox::directory() const {
    return QDir::toNativeSeparators(directory_);
}

void DirectoryListBox::setDirectory(const QString& path) {
    if (path.isEmpty())
        return;
    QString text = QDir::fromNativeSeparators(path);
    const qsizetype cut = text.lastIndexOf(u'/');
    if (hasWildcard(QStringView(text).mid(cut + 1)))
        text.truncate(cut + 1);
    if (text.isEmpty())
        return;
    open(paths::resolve(directory_, text));
}

void DirectoryListBox::open(const QString& dir) {
    if (paths::same(dir, directory_))
        return;
    // Events are handled during the wait, so another change may start before this one has its
    // answer. If this call takes ticket 5 and a later one takes 6, this one finds 6 in opening_
    // and gives way.
    const quint64 ticket = ++opening_;
    const QPointer<DirectoryListBox> self(this);
    const auto kind = awaitKind(dir, checkHook_);
    // The list may have been deleted during the wait, so `self` is tested before the member
    // opening_ is read.
    if (!self || ticket != opening_ || kind != platform::PathKind::Directory)
        return;
    openKnown(dir);
}

void DirectoryListBox::openKnown(const QString& dir) {
    ++opening_;  // overtakes a change still waiting for its answer
    if (paths::same(dir, directory_))
        return;
    // Must precede fill(), which makes both the chain and the next reading from it. The drive list
    // follows before announce(), so slots of changed() find the drive up to date.
    directory_ = dir;
    fill();
    if (driveBox_)
        driveBox_->followDirectory(directory_);
    announce();
}

void DirectoryListBox::rebuild() {
    fill();
    // The file list takes the same directory again and re-reads it without comparing.
    announce();
}

bool DirectoryListBox::waitUntilListed(const std::function<bool()>& giveUp) {
    return listings_.waitUntilListed(giveUp);
}

void DirectoryListBox::announce() {
    if (fileList_)
        fileList_->takeDirectory(directory_);
    emit changed();
}

// The chain is made from the path alone; the subdirectories come with the listing.
void DirectoryListBox::fill() {
    QStringList chain;
    // Walks upwards and prepends, so "/usr/lib" gives "/", "/usr", "/usr/lib". The second test in
    // the loop stops at a path that is its own parent, where the walk would never end.
    for (QString dir = directory_;; dir = QFileInfo(dir).path()) {
        chain.prepend(dir);
        if (QDir(dir).isRoot() || QFileInfo(dir).path() == dir)
            break;
    }
    model_->setChain(std::move(chain));
    setCurrentIndex(currentDirectoryIndex());
    listings_.request();
}

Listings::Job DirectoryListBox::nextReading() const {
    return {directory_, true, nullptr};
}

QStringList DirectoryListBox::texts() const {
    QStringList out;
    for (int row = 0; row < model_->rowCount(); ++row)
        out.append(model_->index(row).data().toString());
    return out;
}

QString DirectoryListBox::entryPath(const QModelIndex& index) {
    return index.data(kPathRole).toString();
}

// fill() puts at least the current directory into the chain, so the row is 0 or more.
QModelIndex DirectoryListBox::currentDirectoryIndex() const {
    return model_->index(int(model_->chainLength() - 1));
}

FileListBox* DirectoryListBox::fileList() const {
    return fileList_;
}

DriveComboBox* DirectoryListBox::driveComboBox() const {
    return driveBox_;
}

void DirectoryListBox::setFileList(FileListBox* list) {
    if (fileList_ == list)
        return;
    if (fileList_ && fileList_->directoryList_ == this)
        fileList_->directoryList_ = nullptr;
    fileList_ = list;
    if (list) {
        list->directoryList_ = this;
        list->listings_.share(listings_);  // a new directory is read once for both
    }
}

// This and DriveComboBox::setDirectoryList() call each other. Each stores its new pointer before
// calling, so the call back finds the link already made and returns at the first test.
void DirectoryListBox::setDriveComboBox(DriveComboBox* box) {
    if (driveBox_ == box)
        return;
    DriveComboBox* old = driveBox_;
    driveBox_ = box;
    if (old && old->directoryList() == this)
        old->setDirectoryList(nullptr);
    if (box)
        box->setDirectoryList(this);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    // Emitted before the list acts on the key, so a directly connected slot still sees the old
    // current row.
    emit keyDown(event->key(), event->modifiers());
    QListView::keyPressEvent(event);
}

void DirectoryListBox::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    QListView::mouseMoveEvent(event);
}

void DirectoryListBox::setItemHeight(int height) {
    itemHeight_ = std::max(0, height);
    // Without a horizontal scroll bar the room for the entries is the frame's whole inside.
    setHorizontalScrollBarPolicy(itemHeight_ > 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setUniformItemSizes(itemHeight_ > 0);
    // The delegate's sizes changed without any change in the model, so the view has to be told to
    // lay out again.
    doItemsLayout();
    fitWholeItems();
}

void DirectoryListBox::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    fitWholeItems();
}

// The entries keep a height that holds whole items only; the band left below the last of them
// shows the list's own background.
void DirectoryListBox::fitWholeItems() {
    const int room = contentsRect().height();
    // A room of 205 with items of 20 leaves a margin of 5. A room no higher than one item gets
    // none, since 15 % 20 would take all 15 pixels.
    const int spare = itemHeight_ > 0 && room > itemHeight_ ? room % itemHeight_ : 0;
    // New margins resize the viewport, which leads back here through resizeEvent(); the comparison
    // ends that round.
    if (viewportMargins().bottom() != spare)
        setViewportMargins(0, 0, 0, spare);
}

void DirectoryListBox::openEntry(const QModelIndex& index) {
    if (index.isValid())
        open(entryPath(index));
}

}  // namespace vantor::ui
