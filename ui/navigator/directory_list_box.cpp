#include "ui/navigator/directory_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>

#include "ui/navigator/drive_combo_box.h"
#include "ui/navigator/file_list_box.h"
#include "ui/navigator/paths.h"
#include "ui/navigator/wildcard.h"

namespace vantor::ui {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 10;

// Indents each entry by its depth, so the chain reads as a tree, and gives it the list's item
// height.
class IndentDelegate : public QStyledItemDelegate {
  public:
    explicit IndentDelegate(DirectoryListBox* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += kIndent * index.data(kLevelRole).toInt();
        if (list_->itemHeight() > 0)
            size.setHeight(list_->itemHeight());
        return size;
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->rect.adjust(kIndent * index.data(kLevelRole).toInt(), 0, 0, 0);
    }

  private:
    const DirectoryListBox* list_;
};

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent), directory_(paths::currentDirectory()) {
    setItemDelegate(new IndentDelegate(this));
    setBackgroundRole(QPalette::Base);  // also under the entries, where whole items end
    setAutoFillBackground(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { open(entryPath(item)); });
    fill();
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
    if (paths::same(dir, directory_) || !paths::isDirectory(dir))
        return;
    directory_ = dir;
    fill();
    if (driveBox_)
        driveBox_->followDirectory(directory_);
    announce();
}

void DirectoryListBox::rebuild() {
    fill();
    announce();
}

void DirectoryListBox::announce() {
    if (fileList_)
        fileList_->setDirectory(directory_);
    emit changed();
}

void DirectoryListBox::fill() {
    clear();
    QStringList chain;
    for (QString dir = directory_;; dir = QFileInfo(dir).path()) {
        chain.prepend(dir);
        if (QDir(dir).isRoot() || QFileInfo(dir).path() == dir)
            break;
    }
    if (!iconsAsked_) {
        iconsAsked_ = true;
        openIcon_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
        closedIcon_ = style()->standardIcon(QStyle::SP_DirClosedIcon);
    }
    const auto add = [this](const QString& path, const QString& text, int level,
                            const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, text, this);
        item->setData(kPathRole, path);
        item->setData(kLevelRole, level);
        return item;
    };
    QListWidgetItem* current = nullptr;
    for (int level = 0; level < chain.size(); ++level) {
        const QString& dir = chain[level];
        const QString text = level == 0 ? QDir::toNativeSeparators(dir) : QFileInfo(dir).fileName();
        current = add(dir, paths::shown(text), level, openIcon_);
    }
    const QDir here(directory_);
    for (const QString& name : paths::entries(directory_, true))
        add(here.filePath(name), paths::shown(name), int(chain.size()), closedIcon_);
    setCurrentItem(current);
}

QString DirectoryListBox::entryPath(const QListWidgetItem* item) {
    return item ? item->data(kPathRole).toString() : QString();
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
    if (list)
        list->directoryList_ = this;
}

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
    emit keyDown(event->key(), event->modifiers());
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    QListWidget::mouseMoveEvent(event);
}

void DirectoryListBox::setItemHeight(int height) {
    itemHeight_ = std::max(0, height);
    // Without a horizontal scroll bar the room for the entries is the frame's whole inside.
    setHorizontalScrollBarPolicy(itemHeight_ > 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setUniformItemSizes(itemHeight_ > 0);
    doItemsLayout();
    fitWholeItems();
}

void DirectoryListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    fitWholeItems();
}

// The entries keep a height that holds whole items only; the band left below the last of them
// shows the list's own background.
void DirectoryListBox::fitWholeItems() {
    const int room = contentsRect().height();
    const int spare = itemHeight_ > 0 && room > itemHeight_ ? room % itemHeight_ : 0;
    if (viewportMargins().bottom() != spare)
        setViewportMargins(0, 0, 0, spare);
}

}  // namespace vantor::ui
