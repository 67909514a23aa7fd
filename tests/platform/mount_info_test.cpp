/*
 * Checks how the text of a mount table becomes the list of volumes, and how that list behaves on
 * the running machine. The parser is fed fixed text together with a map from device to label, so
 * its filtering, ordering, naming and decoding can be compared exactly on any system. The tests on
 * the real machine go in two steps: `mountedVolumes` gives the candidates, then `probeVolume` is
 * asked about one of them and may return nothing. What the probe returns is finally checked with
 * `pathKind`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_checks.h"
#include "platform/volumes.h"

using vantor::platform::Volume;

TEST(MountInfo, KeepsVolumesThatHoldFiles) {
    // The fifth field is the mount point. The optional fields before the lone `-` vary in number:
    // none for `/home`, one for `/`, two for the USB disk. Type and source must therefore be found
    // from the dash and not by a fixed position.
    const std::string text =
        R"(22 28 0:21 / /proc rw,relatime - proc proc rw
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
)";
    // The result is ordered by root, not as in the table, where `/tmp` comes before `/media`. Of
    // the tmpfs mounts `/tmp` stays while `/run`, `/run/user/1000` and `/dev/shm` go, so the type
    // alone does not decide.
    const std::vector<Volume> expected = {
        {"/", "/", "vda"},
        {"/home", "/home", "sda3"},  // the mount on top
        {"/media/bob/My Disk", "/media/bob/My Disk", "USB KEY"},
        {"/mnt/nas", "/mnt/nas", "server:/export"},
        {"/tmp", "/tmp", "tmpfs"},
        {"/var/lib/docker/overlay2/x/merged", "/var/lib/docker/overlay2/x/merged", "overlay"},
    };
    // A label found under the device's full path replaces the name: `sdb1` becomes `USB KEY`. The
    // other devices have no label and keep the last part of their path.
    const std::vector<Volume> volumes =
        vantor::platform::parseMountInfo(text, {{"/dev/sdb1", "USB KEY"}});
    ASSERT_EQ(volumes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(volumes[i].drive, expected[i].drive);
        EXPECT_EQ(volumes[i].root, expected[i].root);
        EXPECT_EQ(volumes[i].name, expected[i].name);
    }
}

// Names are bytes: an escape of a byte past ASCII gives that byte, and a truncated escape stays.
TEST(MountInfo, DecodesEscapesToBytes) {
    // The doubled backslashes leave the escapes for the parser to decode. Octal 303 and 251 are
    // the bytes C3 and A9, which form é in UTF-8; `\04` has only two digits and is kept as text.
    const std::vector<Volume> volumes = vantor::platform::parseMountInfo(
        "1 0 8:1 / /mnt/caf\\303\\251 rw - ext4 /dev/sdc1 rw\n"
        "2 0 8:2 / /mnt/cut\\04 rw - ext4 /dev/sdc2 rw\n");
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].root, "/mnt/caf\xc3\xa9");
    EXPECT_EQ(volumes[1].root, "/mnt/cut\\04");
}

#ifndef _WIN32
// The table touches no volume; the probe keeps those whose root is a directory.
TEST(MountInfo, ThisMachineHasItsRoot) {
    const std::vector<Volume> volumes = vantor::platform::mountedVolumes();
    EXPECT_TRUE(
        std::any_of(volumes.begin(), volumes.end(), [](const Volume& v) { return v.root == "/"; }));
    const auto root =
        std::find_if(volumes.begin(), volumes.end(), [](const Volume& v) { return v.root == "/"; });
    // Stops the test here if there is no root, since the next line dereferences the iterator.
    ASSERT_NE(root, volumes.end());
    const auto probed = vantor::platform::probeVolume(*root);
    ASSERT_TRUE(probed.has_value());
    EXPECT_EQ(vantor::platform::pathKind(probed->root), vantor::platform::PathKind::Directory);
}
#endif

#ifdef _WIN32
// The drive letters in use, each probed for its name; the system drive is among them.
TEST(MountInfo, ThisMachineHasItsDriveC) {
    const std::vector<Volume> volumes = vantor::platform::mountedVolumes();
    // The drive is a lower-case letter without its colon, while the root is written `C:/`, with a
    // forward slash.
    const auto c = std::find_if(volumes.begin(), volumes.end(),
                                [](const Volume& v) { return v.drive == "c"; });
    ASSERT_NE(c, volumes.end());
    EXPECT_EQ(c->root, "C:/");
    const auto probed = vantor::platform::probeVolume(*c);
    ASSERT_TRUE(probed.has_value());
    EXPECT_EQ(probed->drive, "c");
    EXPECT_EQ(vantor::platform::pathKind(probed->root), vantor::platform::PathKind::Directory);
}
#endif
