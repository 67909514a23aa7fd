#pragma once

#include <QComboBox>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include "ui/navigator/mounted_volumes.h"

namespace vantor::ui {

class DirectoryListBox;

// The drive list: one entry per volume. Choosing a drive, by the user or by code, moves the
// linked directory list to that drive's current directory, which is the last directory the list
// showed on that drive (its root at first).
class DriveComboBox : public QComboBox {
    Q_OBJECT

  public:
    // Lists this machine's volumes and selects the one holding the process's current directory.
    explicit DriveComboBox(QWidget* parent = nullptr);

    // Windows: the letter, "c"; POSIX: the mount point. Empty while no entry is selected.
    QString drive() const { return drive_; }
    // Selects the drive (case ignored); a drive other than the selected one moves the linked
    // directory list. An unknown drive changes nothing.
    void setDrive(const QString& drive);

    // Links both ways: the directory list also makes this list follow its directory.
    void setDirectoryList(DirectoryListBox* list);
    DirectoryListBox* directoryList() const;

    // Replaces the entries (the volumes of a test, or a fresh read after a mount); the selection
    // follows the linked directory list.
    void setVolumes(const QList<Volume>& volumes);
    const QList<Volume>& volumes() const { return volumes_; }

  private:
    friend class DirectoryListBox;

    // The directory list moved to `dir`: select its volume, remember `dir` as that drive's
    // current directory, and leave the directory list alone.
    void followDirectory(const QString& dir);
    void choose(int index);
    int indexOfDrive(const QString& drive) const;
    int indexHolding(const QString& dir) const;

    QList<Volume> volumes_;
    QString drive_;
    QHash<QString, QString> currentDirectories_;  // by drive
    QPointer<DirectoryListBox> directoryList_;
};

}  // namespace vantor::ui
