/*
 * Shows "/data" named "disk" as "/data  [disk]", and unnamed as "/data".
 */
#include "ui/navigator/mounted_volumes.h"

namespace vantor::ui {

QString volumeCaption(const Volume& volume) {
    return volume.name.isEmpty() ? volume.drive : volume.drive + u"  ["_qs + volume.name + u']';
}

}  // namespace vantor::ui
