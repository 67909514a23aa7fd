#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include "ui/navigator/mounted_volumes.h"

namespace vantor::ui {

// The volumes that hold files, from the text of /proc/self/mountinfo: pseudo file systems and
// the kernel's own trees are left out, a mount point mounted over keeps only its top mount.
// A volume is named by its device's label in `labels` (device path to label), else by the
// device's last path part, else by the source text (such as "overlay"). Sorted by mount point.
QList<Volume> parseMountInfo(QStringView text, const QHash<QString, QString>& labels = {});

}  // namespace vantor::ui
