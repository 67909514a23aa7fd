/*
 * Checks the volume list drawn from Linux mountinfo text, first on a fixed sample with known
 * results, then on the running machine, where only general properties can be asserted.
 */
#include <QFileInfo>
#include <QTest>

#include "tests/ui/navigator/navigator_test.h"
#include "ui/navigator/mounted_volumes.h"
#include "ui/navigator/posix/mount_info.h"

using vantor::ui::Volume;

class MountInfoTest : public QObject {
    Q_OBJECT

  private slots:
    void keepsVolumesThatHoldFiles() {
        // The raw literal keeps \040 as four characters, so the parser has to decode the octal
        // escape into the blank of "My Disk".
        const QString text =
            uR"(22 28 0:21 / /proc rw,relatime - proc proc rw
23 28 0:22 / /sys rw,relatime - sysfs sysfs rw
38 23 0:30 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw
24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,mode=755
27 24 0:25 / /dev/pts rw,relatime - devpts devpts rw
26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw
28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw
30 28 0:40 / /run rw,nosuid shared:5 - tmpfs tmpfs rw
31 30 0:41 / /run/user/1000 rw - tmpfs tmpfs rw
32 28 0:42 / /tmp rw shared:7 - tmpfs tmpfs rw
33 28 8:17 / /media/bob/My\040Disk rw,nosuid shared:9 master:2 - vfat /dev/sdb1 rw
34 28 8:2 / /home rw - ext4 /dev/sda2 rw
35 34 8:3 / /home rw - btrfs /dev/sda3 rw
36 28 0:50 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw
37 28 0:51 / /mnt/nas rw - nfs4 server:/export rw
39 28 0:52 / /srv/binfmt rw - binfmt_misc binfmt_misc rw
a line that is no mount
)"_qs;
        // Of 16 mounts, nine system ones go and the two on /home become one, leaving six. They
        // come ordered by mount point, not by input line: /home precedes /media.
        const QList<Volume> expected = {
            {u"/"_qs, u"/"_qs, u"vda"_qs},
            {u"/home"_qs, u"/home"_qs, u"sda3"_qs},  // the mount on top
            {u"/media/bob/My Disk"_qs, u"/media/bob/My Disk"_qs, u"USB KEY"_qs},
            {u"/mnt/nas"_qs, u"/mnt/nas"_qs, u"server:/export"_qs},
            {u"/tmp"_qs, u"/tmp"_qs, u"tmpfs"_qs},
            {u"/var/lib/docker/overlay2/x/merged"_qs, u"/var/lib/docker/overlay2/x/merged"_qs,
             u"overlay"_qs},
        };
        // The map gives labels by device: /dev/sdb1 becomes "USB KEY", while unlabelled /dev/vda
        // is shown as vda.
        const QList<Volume> volumes =
            vantor::ui::parseMountInfo(text, {{u"/dev/sdb1"_qs, u"USB KEY"_qs}});
        // A failed QCOMPARE returns from the test, so the loop never indexes past a shorter
        // result.
        QCOMPARE(volumes.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(volumes[i].drive, expected[i].drive);
            QCOMPARE(volumes[i].root, expected[i].root);
            QCOMPARE(volumes[i].name, expected[i].name);
        }
    }

    void thisMachineHasItsRoot() {
        const QList<Volume> volumes = vantor::ui::mountedVolumes();
        // Assumes that the machine running the test reports a mount at /.
        QVERIFY(std::any_of(volumes.begin(), volumes.end(),
                            [](const Volume& v) { return v.root == u"/"; }));
        for (const Volume& v : volumes)
            QVERIFY2(QFileInfo(v.root).isDir(), qPrintable(v.root));
    }
};

VANTOR_REGISTER_TEST(MountInfoTest);

#include "mount_info_test.moc"
