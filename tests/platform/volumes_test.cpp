// The mount-table reader and the drive list built on it, from fake tables whose mount points are
// temporary folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/volumes.h"
#include "platform/text/cp932.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::fs::MountEntry;
using platform::text::Sjis;

// A blank separates fields, so one inside a path arrives as a backslash and three octal digits:
// \040 is 32, a blank, \011 is 9, a tab, and \134 is 92, the backslash itself. Anything else stays
// as written: \9 is not octal, a final \0 is too short, and \777 would be 511, more than a byte
// holds. Three fields are enough for an entry, and a mount point that does not start with a slash
// drops the line.
TEST(MountTable, LinesBecomeEntriesWithTheirEscapesDecoded) {
  struct Row {
    const char* name;
    const char* text;
    std::vector<std::vector<std::string>> expected;  // device, mount point, type
  };
  const Row rows[] = {
      {"plain", "/dev/sda1 / ext4 rw,relatime 0 0\n", {{"/dev/sda1", "/", "ext4"}}},
      {"blank and tab escaped", "/dev/sdb1 /media/u/MY\\040STICK\\011x vfat rw 0 0\n",
       {{"/dev/sdb1", "/media/u/MY STICK\tx", "vfat"}}},
      {"backslash escaped", "//srv/a\\134b /mnt/a\\134b cifs rw 0 0\n", {{"//srv/a\\b", "/mnt/a\\b", "cifs"}}},
      {"broken escapes kept", "dev /m\\9x\\0 ext4\n", {{"dev", "/m\\9x\\0", "ext4"}}},
      {"escape above a byte kept", "dev /m\\777 ext4\n", {{"dev", "/m\\777", "ext4"}}},
      {"tabs and runs of blanks", "  dev \t /x\t\ttmpfs", {{"dev", "/x", "tmpfs"}}},
      {"too few fields", "dev /x\n\n   \n", {}},
      {"relative mount point", "dev x ext4\n", {}},
      {"CR LF line ends", "dev /x ext4 rw 0 0\r\ndev2 /y xfs\r\n", {{"dev", "/x", "ext4"}, {"dev2", "/y", "xfs"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Entries are flattened to lists of strings so that one comparison covers their number, order
    // and fields, and gtest can print both sides on failure.
    std::vector<std::vector<std::string>> got;
    for (const MountEntry& mount : platform::fs::ParseMountTable(row.text))
      got.push_back({mount.device, mount.mount_point, mount.type});
    EXPECT_EQ(got, row.expected);
  }
}

// The type is decisive for optical, memory and network file systems, whatever the removable flag
// says: cifs stays a network drive with the flag set. For the other types the flag chooses, so
// ext4 is fixed without it and removable with it.
TEST(MountTable, KindsFollowTheFileSystemType) {
  struct Row {
    const char* type;
    bool removable;
    int kind;
  };
  const Row rows[] = {
      {"ext4", false, platform::fs::kDriveFixed},      {"ext4", true, platform::fs::kDriveRemovable},
      {"vfat", true, platform::fs::kDriveRemovable},   {"iso9660", true, platform::fs::kDriveOptical},
      {"udf", false, platform::fs::kDriveOptical},     {"tmpfs", false, platform::fs::kDriveRam},
      {"ramfs", true, platform::fs::kDriveRam},        {"nfs4", false, platform::fs::kDriveNetwork},
      {"cifs", true, platform::fs::kDriveNetwork},     {"fuse.sshfs", false, platform::fs::kDriveNetwork},
      {"overlay", false, platform::fs::kDriveFixed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.type) + (row.removable ? " removable" : ""));
    EXPECT_EQ(platform::fs::DriveKindOf(row.type, row.removable), row.kind);
  }
  for (const char* type : {"proc", "sysfs", "cgroup2", "devpts", "mqueue", "autofs"})
    EXPECT_TRUE(platform::fs::IsPseudoFileSystem(type)) << type;
  // tmpfs belongs on this side: it is listed as a memory drive, so treating it as a pseudo file
  // system would hide it.
  for (const char* type : {"ext4", "tmpfs", "nfs", "vfat", "overlay"})
    EXPECT_FALSE(platform::fs::IsPseudoFileSystem(type)) << type;
}

TEST(MountTable, DrivesAreTheRootTheHomeMountAndTheRestByPath) {
  vt_test::TempDir dir;
  // The proc folder is made on purpose, so that its absence from the result can only come from its
  // type. No folder is made for the mount at gone, which has to be dropped for that reason.
  for (const char* name : {"zeta", "Alpha", "home", "media/stick", "disc", "ram", "proc"})
    sfs::create_directories(dir / name);
  const std::string root = dir.path().string();
  // The table order differs from the expected order, so the list must be sorted and not just
  // copied. Two lines share the ram mount point; one entry may remain, and it must take its kind
  // from the later line, tmpfs.
  vt_test::FakeVolumes volumes(
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc " + root + "/proc proc rw 0 0\n"            // a pseudo file system
      "/dev/sdb1 " + root + "/zeta ext4 rw 0 0\n"
      "/dev/sdc1 " + root + "/Alpha xfs rw 0 0\n"
      "/dev/sdd1 " + root + "/home ext4 rw 0 0\n"
      "/dev/sde1 " + root + "/media/stick vfat rw 0 0\n"
      "/dev/sr0 " + root + "/disc iso9660 ro 0 0\n"
      "/dev/sdf1 " + root + "/gone ext4 rw 0 0\n"       // no such folder
      "tmpfs " + root + "/ram ext4 rw 0 0\n"
      "tmpfs " + root + "/ram tmpfs rw 0 0\n"           // mounted over the one before
      "sysfs /sys/kernel sysfs rw 0 0\n"
      "tmpfs /run/user/1000 tmpfs rw 0 0\n");
  // Labels and the removable set are keyed by the native mount point, as it stands in the table,
  // not by the internal path that ListVolumes returns.
  volumes.labels[root + "/media/stick"] = "写真";
  volumes.removable.insert(root + "/media/stick");
  const std::string base = vt_test::InternalPath(dir.path());
  std::vector<std::vector<std::string>> got;
  // The home folder passed in lies below a mount point and is not one itself, so the list has to
  // find the mount that holds it. That mount comes right after the root, ahead of Alpha, which
  // would otherwise sort before it.
  for (const platform::fs::Volume& volume : platform::fs::ListVolumes(volumes, base + "\\home\\kim"))
    got.push_back({std::to_string(volume.kind), volume.root, volume.label});
  // Each entry holds kind, root and label. The stick is 4 because of its removable mark, the disc
  // 7 and the memory drive 8 by type, and the ordinary disks 5. The label is expected in CP932,
  // like the paths.
  const std::vector<std::vector<std::string>> expected = {
      {"5", "\\", ""},
      {"5", base + "\\home", ""},
      {"5", base + "\\Alpha", ""},
      {"7", base + "\\disc", ""},
      {"4", base + "\\media\\stick", Sjis("写真")},
      {"8", base + "\\ram", ""},
      {"5", base + "\\zeta", ""},
  };
  EXPECT_EQ(got, expected);

  // When the mount table cannot be read the list must be empty, without even an assumed root
  // entry.
  volumes.readable = false;
  EXPECT_TRUE(platform::fs::ListVolumes(volumes, "").empty());
}

}  // namespace
