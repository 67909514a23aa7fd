#include "ui/navigator/drive_combo_box.h"

#include <QDir>
#include <QFileInfo>

#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/paths.h"

namespace vantor::ui {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    // Only the user's choices: selecting by code must not move the directory list.
    connect(this, &QComboBox::activated, this, &DriveComboBox::choose);
    setVolumes(mountedVolumes());
}

void DriveComboBox::setVolumes(const QList<Volume>& volumes) {
    volumes_ = volumes;
    clear();
    for (const Volume& volume : volumes_)
        addItem(volumeCaption(volume));
    followDirectory(directoryList_ ? QDir::fromNativeSeparators(directoryList_->directory())
                                   : QDir::currentPath());
}

void DriveComboBox::setDrive(const QString& drive) {
    const int index = indexOfDrive(drive);
    if (index < 0)
        return;
    if (volumes_[index].drive == drive_) {
        setCurrentIndex(index);
        return;
    }
    choose(index);
}

DirectoryListBox* DriveComboBox::directoryList() const {
    return directoryList_;
}

void DriveComboBox::setDirectoryList(DirectoryListBox* list) {
    if (directoryList_ == list)
        return;
    DirectoryListBox* old = directoryList_;
    directoryList_ = list;
    if (old && old->driveComboBox() == this)
        old->setDriveComboBox(nullptr);
    if (list) {
        list->setDriveComboBox(this);
        followDirectory(QDir::fromNativeSeparators(list->directory()));
    }
}

void DriveComboBox::followDirectory(const QString& dir) {
    const int index = indexHolding(dir);
    setCurrentIndex(index);
    if (index < 0) {
        drive_.clear();
        return;
    }
    drive_ = volumes_[index].drive;
    currentDirectories_.insert(drive_, dir);
}

void DriveComboBox::choose(int index) {
    if (index < 0 || index >= volumes_.size())
        return;
    const Volume& volume = volumes_[index];
    drive_ = volume.drive;
    setCurrentIndex(index);
    if (!directoryList_)
        return;
    QString target = currentDirectories_.value(drive_, volume.root);
    if (!QFileInfo(target).isDir())
        target = volume.root;
    directoryList_->setDirectory(target);
}

int DriveComboBox::indexOfDrive(const QString& drive) const {
    QString wanted = QDir::fromNativeSeparators(drive);
    if (wanted.size() > 1 && wanted.endsWith(u'/'))
        wanted.chop(1);
    int caseless = -1;
    for (int i = 0; i < volumes_.size(); ++i) {
        if (volumes_[i].drive == wanted)
            return i;
        if (caseless < 0 && volumes_[i].drive.compare(wanted, Qt::CaseInsensitive) == 0)
            caseless = i;
    }
    return caseless;
}

int DriveComboBox::indexHolding(const QString& dir) const {
    int best = -1;
    for (int i = 0; i < volumes_.size(); ++i) {
        const QString& root = volumes_[i].root;
        if (paths::isWithin(dir, root) && (best < 0 || root.size() > volumes_[best].root.size()))
            best = i;
    }
    return best;
}

}  // namespace vantor::ui
