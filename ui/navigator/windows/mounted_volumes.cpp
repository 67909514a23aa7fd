#include "ui/navigator/mounted_volumes.h"

#include <QStorageInfo>
#include <algorithm>

namespace vantor::ui {

QList<Volume> mountedVolumes() {
    QList<Volume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QString root = storage.rootPath();  // "C:/"
        if (root.size() != 3 || root[1] != u':')
            continue;
        volumes.append({root.left(1).toLower(), root, storage.name()});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.drive < b.drive; });
    return volumes;
}

QString volumeCaption(const Volume& volume) {
    return volume.name.isEmpty() ? volume.drive + u':' : volume.drive + u": "_qs + volume.name;
}

}  // namespace vantor::ui
