/*
 * Shows "c" named "Work" as "c: Work", and unnamed as "c:".
 */
#include "ui/navigator/mounted_volumes.h"

namespace vantor::ui {

QString volumeCaption(const Volume& volume) {
    return volume.name.isEmpty() ? volume.drive + u':' : volume.drive + u": "_qs + volume.name;
}

}  // namespace vantor::ui
