#pragma once

#include <QIcon>
#include <QListWidget>
#include <QPointer>
#include <QString>

namespace vantor::ui {

class DriveComboBox;
class FileListBox;

// The directory list: the chain of directories from the root down to the current directory,
// then the current directory's subdirectories (hidden ones left out), each indented by its depth.
// A double click opens an entry; Enter is left to the window. With an item height set, it shows
// whole items only, at any size.
class DirectoryListBox : public QListWidget {
    Q_OBJECT

  public:
    // Starts at the process's current directory.
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // Full path of the current directory, with the system's separators.
    QString directory() const;
    // Makes the directory of `path` current: a relative text is taken against the current
    // directory, and a last part holding "*" or "?" is no part of it. An empty text, the current
    // directory itself (case ignored on Windows) or a directory that does not exist changes
    // nothing.
    void setDirectory(const QString& path);
    // Re-reads the entries and reports a change, as a change of directory does.
    void rebuild();

    // Takes every new directory, before changed() is emitted. Links both ways: the file list
    // then resolves its file-path texts through this list.
    void setFileList(FileListBox* list);
    FileListBox* fileList() const;
    // Links both ways, as DriveComboBox::setDirectoryList does.
    void setDriveComboBox(DriveComboBox* box);
    DriveComboBox* driveComboBox() const;

    // Path of the directory an entry stands for.
    static QString entryPath(const QListWidgetItem* item);

    // Every entry this many pixels high, and no entry cut at the bottom; 0: the style's height.
    void setItemHeight(int height);
    int itemHeight() const { return itemHeight_; }

  signals:
    void changed();
    // Every key press, the modifier keys' own presses and their repeats included; a modifier
    // key's own press reports it as held.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void mouseMoved();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class FileListBox;

    // Makes an already resolved directory current; its name may hold "*" or "?" on POSIX.
    void open(const QString& dir);
    void fill();
    void announce();
    void fitWholeItems();

    QString directory_;  // "/" separated
    QPointer<FileListBox> fileList_;
    QPointer<DriveComboBox> driveBox_;
    int itemHeight_ = 0;
    // The style searches the icon themes on disk at each request: asked once, kept.
    QIcon openIcon_;
    QIcon closedIcon_;
    bool iconsAsked_ = false;
};

}  // namespace vantor::ui
