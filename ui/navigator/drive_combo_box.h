#pragma once

#include <QComboBox>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/volumes.h"
#include "ui/navigator/checks.h"
#include "ui/navigator/mounted_volumes.h"

namespace vantor::ui {

class DirectoryListBox;

// The drive list: one entry per volume. Choosing a drive, by the user or by code, moves the
// linked directory list to that drive's current directory, which is the last directory the list
// showed on that drive (its root at first).
class DriveComboBox : public QComboBox {
    Q_OBJECT

  public:
    // How long a volume may take to answer before it shows as one that does not.
    static constexpr std::chrono::milliseconds kSilentAfter{2000};

    // Empty until readVolumes() or setVolumes().
    explicit DriveComboBox(QWidget* parent = nullptr);

    // Windows: the letter, "c"; POSIX: the mount point. Empty while no entry is selected.
    QString drive() const { return drive_; }
    // Selects the drive (case ignored); a drive other than the selected one moves the linked
    // directory list. An unknown drive changes nothing.
    void setDrive(const QString& drive);

    // Links both ways: the directory list also makes this list follow its directory.
    void setDirectoryList(DirectoryListBox* list);
    DirectoryListBox* directoryList() const;

    // Reads the volume table (`table`, else the system's) and asks each volume on the checking
    // threads, the hook first: each volume is listed once it answers, and one that has not
    // answered within kSilentAfter is listed with " (ne répond pas)" after its name until it
    // does. The selection follows the linked directory list.
    using VolumeTable = std::function<std::vector<platform::Volume>()>;
    void readVolumes(CheckHook hook = {}, VolumeTable table = {});
    // Replaces the entries at once (the volumes of a test); a reading under way is dropped.
    void setVolumes(const QList<Volume>& volumes);
    const QList<Volume>& volumes() const { return volumes_; }
    // Whether the entry shows the volume as one that does not answer.
    bool isSilent(int index) const { return silent_.value(index, false); }
    // Takes effect from the next check, as for the directory list.
    void setCheckHook(CheckHook hook) { checkHook_ = std::move(hook); }

  signals:
    // The entries changed as volumes answered, or as one was found silent.
    void volumesChanged();

  private:
    friend class DirectoryListBox;

    struct Entry {
        Volume volume;
        bool silent = false;
    };

    // The directory list moved to `dir`: select its volume, remember `dir` as that drive's
    // current directory, and leave the directory list alone.
    void followDirectory(const QString& dir);
    void choose(int index);
    int indexOfDrive(const QString& drive) const;
    int indexHolding(const QString& dir) const;
    void showEntries(std::vector<Entry> entries);
    void volumeAnswered(quint64 reading, const platform::Volume& asked,
                        const std::optional<platform::Volume>& answer);
    void showSilent(quint64 reading);

    QList<Volume> volumes_;
    QList<bool> silent_;
    QString drive_;
    QHash<QString, QString> currentDirectories_;  // by drive
    QPointer<DirectoryListBox> directoryList_;
    CheckHook checkHook_;
    // The reading under way: the volumes of the table not answered yet, by root.
    quint64 reading_ = 0;
    std::vector<platform::Volume> unanswered_;
    std::vector<Entry> entries_;
};

}  // namespace vantor::ui
