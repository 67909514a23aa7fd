#pragma once

#include <QIcon>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "ui/navigator/checks.h"
#include "ui/navigator/listing.h"

namespace vantor::ui {

class DirectoryModel;
class DriveComboBox;
class FileListBox;

// The directory list: the chain of directories from the root down to the current directory,
// then the current directory's subdirectories (hidden ones left out), each indented by its depth.
// The chain shows at once; the subdirectories are read on a thread of their own (Listings) and
// fill in when read. A double click opens an entry; Enter is left to the window. With an item
// height set, it shows whole items only, at any size.
class DirectoryListBox : public QListView {
    Q_OBJECT

  public:
    // Starts at the process's current directory.
    explicit DirectoryListBox(QWidget* parent = nullptr);
    ~DirectoryListBox() override;
    // Takes effect from the next reading, for the linked file list too; an empty one is the
    // system's.
    void setReader(EntryReader reader);
    // Runs before each check of a path, on the checking thread: tests make one hang.
    void setCheckHook(CheckHook hook) { checkHook_ = std::move(hook); }

    // Full path of the current directory, with the system's separators.
    QString directory() const;
    // Makes the directory of `path` current: a relative text is taken against the current
    // directory, and a last part holding "*" or "?" is no part of it. An empty text, the current
    // directory itself (case ignored on Windows) or a directory that does not exist changes
    // nothing. Whether it exists is asked on a checking thread while events are handled; a wait
    // given up (abandonWaits()) or overtaken by a later change changes nothing either.
    void setDirectory(const QString& path);
    // Makes `dir`, a resolved path that the caller found to be a directory, current without
    // asking again.
    void openKnown(const QString& dir);
    // Re-reads the entries and reports a change, as a change of directory does.
    void rebuild();
    bool isListed() const { return listings_.isListed(); }
    // Handles events until the subdirectories are in; false when `giveUp` said so first.
    bool waitUntilListed(const std::function<bool()>& giveUp = nullptr);

    // Takes every new directory, before changed() is emitted. Links both ways: the file list
    // then resolves its file-path texts through this list, and shares its readings.
    void setFileList(FileListBox* list);
    FileListBox* fileList() const;
    // Links both ways, as DriveComboBox::setDirectoryList does.
    void setDriveComboBox(DriveComboBox* box);
    DriveComboBox* driveComboBox() const;

    // The entries' texts, the chain's then the subdirectories'.
    QStringList texts() const;
    // Path of the directory an entry stands for.
    static QString entryPath(const QModelIndex& index);
    // The current directory's row, the chain's last.
    QModelIndex currentDirectoryIndex() const;
    // Makes the directory of an entry current, as a double click on it does.
    void openEntry(const QModelIndex& index);

    // Every entry this many pixels high, and no entry cut at the bottom; 0: the style's height.
    void setItemHeight(int height);
    int itemHeight() const { return itemHeight_; }

  signals:
    void changed();
    // Every key press, the modifier keys' own presses and their repeats included; a modifier
    // key's own press reports it as held.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void mouseMoved();
    // The subdirectories are in.
    void listed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class FileListBox;

    // Makes an already resolved directory current; its name may hold "*" or "?" on POSIX.
    void open(const QString& dir);
    void fill();
    void announce();
    void fitWholeItems();
    Listings::Job nextReading() const;
    CheckHook checkHook_;
    quint64 opening_ = 0;  // of the last change of directory asked for

    DirectoryModel* model_;
    QString directory_;  // "/" separated
    QPointer<FileListBox> fileList_;
    QPointer<DriveComboBox> driveBox_;
    int itemHeight_ = 0;
    bool iconsAsked_ = false;
    Listings listings_;  // last, so that it goes first: no listing reaches members gone
};

}  // namespace vantor::ui
