/*
 * Fills the drive list from answers that arrive one by one, and keeps its selection in step with a
 * linked directory list. readVolumes() asks for the table, then probes each volume; the answers
 * and the later check for silent volumes hand a new set of entries to showEntries(), which
 * rebuilds the items and selects again. These callbacks carry the number of their reading and do
 * nothing once reading_ has moved on. choose() moves the directory list, while followDirectory()
 * only selects and remembers, so the two lists do not drive each other in circles.
 */
#include "ui/navigator/drive_combo_box.h"

#include <QDir>
#include <QTimer>

#include <algorithm>

#include "ui/navigator/directory_list_box.h"
#include "ui/navigator/paths.h"

namespace vantor::ui {
namespace {

// Only the name is put into its shown form; drive and root are compared and used as paths later.
Volume shownVolume(const platform::Volume& v) {
    return {paths::fromRaw(v.drive), paths::fromRaw(v.root), paths::shown(paths::fromRaw(v.name))};
}

}  // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    // Only the user's choices: selecting by code must not move the directory list.
    connect(this, &QComboBox::activated, this, &DriveComboBox::choose);
}

void DriveComboBox::readVolumes(CheckHook hook, VolumeTable table) {
    const quint64 reading = ++reading_;
    unanswered_.clear();
    // A caller's table is asked under a key with this object's address and the reading number, so
    // two readings of this list never use the same one.
    std::shared_ptr<Check> check =
        table ? Check::ask("volumes:" + std::to_string(reinterpret_cast<quintptr>(this)) + ":" +
                               std::to_string(reading),
                           [table] { return CheckAnswer::ofVolumes(table()); })
              : Check::ask("volumes",
                           [] { return CheckAnswer::ofVolumes(platform::mountedVolumes()); });
    check->whenAnswered(this, [this, reading, hook](const CheckAnswer& answer) {
        if (reading != reading_)
            return;
        unanswered_ = answer.volumes;
        for (const platform::Volume& v : answer.volumes) {
            // Works on copies of the volume and the hook and touches no widget, since it runs on a
            // checking thread.
            auto probe = Check::ask("volume:" + v.root, [v, hook] {
                if (hook)
                    hook(v.root);
                return CheckAnswer::ofVolume(platform::probeVolume(v));
            });
            probe->whenAnswered(this, [this, reading, v](const CheckAnswer& a) {
                volumeAnswered(reading, v, a.volume);
            });
        }
        // Counted from the table's answer, so a slow table does not use up the volumes' time.
        QTimer::singleShot(kSilentAfter, this, [this, reading] { showSilent(reading); });
    });
}

void DriveComboBox::volumeAnswered(quint64 reading, const platform::Volume& asked,
                                   const std::optional<platform::Volume>& answer) {
    if (reading != reading_)
        return;
    std::erase_if(unanswered_, [&](const platform::Volume& v) { return v.root == asked.root; });
    std::vector<Entry> entries = entries_;
    // Replaces an entry shown earlier, a silent one included. Entries hold converted roots, so the
    // raw one is converted to compare. An empty answer only removes the entry.
    std::erase_if(entries,
                  [&](const Entry& e) { return e.volume.root == paths::fromRaw(asked.root); });
    if (answer)
        entries.push_back({shownVolume(*answer), false});
    showEntries(std::move(entries));
}

void DriveComboBox::showSilent(quint64 reading) {
    if (reading != reading_ || unanswered_.empty())
        return;
    std::vector<Entry> entries = entries_;
    for (const platform::Volume& v : unanswered_)
        entries.push_back({shownVolume(v), true});
    showEntries(std::move(entries));
}

void DriveComboBox::setVolumes(const QList<Volume>& volumes) {
    ++reading_;
    unanswered_.clear();
    std::vector<Entry> entries;
    for (const Volume& v : volumes)
        entries.push_back({v, false});
    showEntries(std::move(entries));
}

void DriveComboBox::showEntries(std::vector<Entry> entries) {
    // Answers come in any order; sorting by drive keeps the list's order independent of it.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.volume.drive < b.volume.drive;
    });
    entries_ = std::move(entries);
    volumes_.clear();
    silent_.clear();
    clear();
    // volumes_, silent_ and the items are filled in step, because one index is used for all three.
    for (const Entry& e : entries_) {
        volumes_.append(e.volume);
        silent_.append(e.silent);
        addItem(e.silent ? volumeCaption(e.volume) + u" (ne répond pas)"_qs
                         : volumeCaption(e.volume));
    }
    // The rebuild lost the selection, and QComboBox selects the first item added by itself, so the
    // right one is found again from the directory.
    followDirectory(directoryList_ ? QDir::fromNativeSeparators(directoryList_->directory())
                                   : paths::currentDirectory());
    emit volumesChanged();
}

void DriveComboBox::setDrive(const QString& drive) {
    const int index = indexOfDrive(drive);
    if (index < 0)
        return;
    // The drive is already current: choose() would start a check and could move the directory
    // list.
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
    // directoryList_ has changed by now, so the old list's setDriveComboBox(nullptr) does not call
    // back here.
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
    // No volume holds `dir`: the selection is empty, and there is no drive to remember it under.
    if (index < 0) {
        drive_.clear();
        return;
    }
    drive_ = volumes_[index].drive;
    currentDirectories_.insert(drive_, dir);
}

// The drive's last directory is asked for on a checking thread while events are handled; given
// up (STOP, the window ending), the list shows the directory list's drive again.
void DriveComboBox::choose(int index) {
    if (index < 0 || index >= volumes_.size())
        return;
    // A copy, since events handled during the wait may rebuild volumes_.
    const Volume volume = volumes_[index];
    setCurrentIndex(index);
    if (!directoryList_) {
        drive_ = volume.drive;
        return;
    }
    const QPointer<DriveComboBox> self(this);
    const QString last = currentDirectories_.value(volume.drive, volume.root);
    const auto kind = awaitKind(last, checkHook_);
    if (!self)
        return;
    // drive_ has not been touched yet, so going back only means selecting by the directory again.
    if (!kind || !directoryList_) {
        followDirectory(directoryList_ ? QDir::fromNativeSeparators(directoryList_->directory())
                                       : paths::currentDirectory());
        return;
    }
    drive_ = volume.drive;
    // A directory just checked is opened without a second check; one that is no longer there gives
    // way to the drive's root.
    if (*kind == platform::PathKind::Directory) {
        directoryList_->openKnown(last);
    } else {
        directoryList_->setDirectory(volume.root);
    }
}

int DriveComboBox::indexOfDrive(const QString& drive) const {
    QString wanted = QDir::fromNativeSeparators(drive);
    // "/mnt/" becomes "/mnt", while the size test keeps "/" whole.
    if (wanted.size() > 1 && wanted.endsWith(u'/'))
        wanted.chop(1);
    int caseless = -1;
    for (int i = 0; i < volumes_.size(); ++i) {
        if (volumes_[i].drive == wanted)
            return i;
        // An exact match wins wherever it stands, else the first that differs in case: with
        // "/mnt/Data" and "/mnt/data", "/mnt/data" gives 1 and "/mnt/DATA" gives 0.
        if (caseless < 0 && volumes_[i].drive.compare(wanted, Qt::CaseInsensitive) == 0)
            caseless = i;
    }
    return caseless;
}

int DriveComboBox::indexHolding(const QString& dir) const {
    int best = -1;
    for (int i = 0; i < volumes_.size(); ++i) {
        const QString& root = volumes_[i].root;
        // The longest root wins: "/home/x" lies within both "/" and "/home" and belongs to
        // "/home".
        if (paths::isWithin(dir, root) && (best < 0 || root.size() > volumes_[best].root.size()))
            best = i;
    }
    return best;
}

}  // namespace vantor::ui
