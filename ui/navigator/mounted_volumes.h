#pragma once

#include <QList>
#include <QString>

namespace vantor::ui {

// One entry of the drive list.
struct Volume {
    QString drive;  // what the drive list answers: "c" on Windows, the mount point elsewhere
    QString root;   // the volume's top directory, "/" separated
    QString name;   // the volume's name, shown beside the drive
};

// The text the drive list shows for a volume.
QString volumeCaption(const Volume& volume);

}  // namespace vantor::ui
