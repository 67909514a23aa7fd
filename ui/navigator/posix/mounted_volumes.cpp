#include "ui/navigator/mounted_volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "ui/navigator/posix/mount_info.h"

namespace vantor::ui {

namespace {

// Undoes the kernel's octal escapes ("\040" for a blank) in a mountinfo field.
QString decodeOctal(QStringView field) {
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(QChar(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

bool isUnder(const QString& path, QStringView top) {
    return path == top || path.startsWith(top.toString() + u'/');
}

bool holdsFiles(const QString& fsType, const QString& mountPoint) {
    static const QSet<QString> pseudo = {
        u"proc"_qs,        u"sysfs"_qs,   u"cgroup"_qs,    u"cgroup2"_qs,    u"devpts"_qs,
        u"devtmpfs"_qs,    u"debugfs"_qs, u"tracefs"_qs,   u"securityfs"_qs, u"pstore"_qs,
        u"bpf"_qs,         u"mqueue"_qs,  u"hugetlbfs"_qs, u"configfs"_qs,   u"fusectl"_qs,
        u"binfmt_misc"_qs, u"autofs"_qs,  u"efivarfs"_qs,  u"rpc_pipefs"_qs, u"nsfs"_qs,
        u"selinuxfs"_qs,   u"ramfs"_qs,
    };
    if (pseudo.contains(fsType))
        return false;
    if (isUnder(mountPoint, u"/proc") || isUnder(mountPoint, u"/sys") ||
        isUnder(mountPoint, u"/dev"))
        return false;
    return !(fsType == u"tmpfs" && isUnder(mountPoint, u"/run"));
}

QString volumeName(const QString& source, const QHash<QString, QString>& labels) {
    if (const auto label = labels.find(source); label != labels.end())
        return *label;
    return source.startsWith(u"/dev/") ? source.section(u'/', -1) : source;
}

// Volume labels by the device path they name; udev escapes blanks in them as "\x20".
QHash<QString, QString> labelsByDevice() {
    QHash<QString, QString> labels;
    const QDir byLabel(u"/dev/disk/by-label"_qs);
    for (const QFileInfo& link : byLabel.entryInfoList(QDir::System | QDir::Files)) {
        QString label = link.fileName();
        for (qsizetype at = label.indexOf(u"\\x"); at >= 0; at = label.indexOf(u"\\x", at + 1)) {
            bool ok = false;
            const int code = label.mid(at + 2, 2).toInt(&ok, 16);
            if (ok)
                label.replace(at, 4, QChar(code));
        }
        labels.insert(link.canonicalFilePath(), label);
    }
    return labels;
}

}  // namespace

QList<Volume> parseMountInfo(QStringView text, const QHash<QString, QString>& labels) {
    QList<Volume> volumes;
    for (QStringView line : text.split(u'\n')) {
        const auto fields = line.split(u' ', Qt::SkipEmptyParts);
        // id parent major:minor root mountpoint options [optional...] - type source superoptions
        const qsizetype dash = fields.indexOf(u"-", 6);
        if (dash < 0 || fields.size() < dash + 3)
            continue;
        const QString mountPoint = decodeOctal(fields[4]);
        const QString fsType = fields[dash + 1].toString();
        if (!holdsFiles(fsType, mountPoint))
            continue;
        volumes.removeIf([&](const Volume& v) { return v.root == mountPoint; });
        volumes.append({mountPoint, mountPoint, volumeName(decodeOctal(fields[dash + 2]), labels)});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.drive < b.drive; });
    return volumes;
}

QList<Volume> mountedVolumes() {
    QFile file(u"/proc/self/mountinfo"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return {{u"/"_qs, u"/"_qs, QString()}};
    QList<Volume> volumes = parseMountInfo(QString::fromUtf8(file.readAll()), labelsByDevice());
    // A file bind-mounted over another (as containers do for /etc/hosts) is no volume.
    volumes.removeIf([](const Volume& v) { return !QFileInfo(v.root).isDir(); });
    return volumes;
}

QString volumeCaption(const Volume& volume) {
    return volume.name.isEmpty() ? volume.drive : volume.drive + u"  ["_qs + volume.name + u']';
}

}  // namespace vantor::ui
