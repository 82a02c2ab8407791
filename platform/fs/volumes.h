// The places a folder chooser offers as "drives" on Linux: the mount points of real file systems,
// read from the kernel's mount table (/proc/self/mounts), with a kind (removable, optical, RAM,
// network, fixed) and a volume label. Pseudo file systems (proc, sysfs, cgroups, ...) and the
// system's own mounts below /proc, /sys, /dev, /run (removable media under /run/media excepted)
// and /snap are left out, and so is every mount point that cannot be read. Nothing here shows a
// message: what cannot be probed is simply not listed.
//
// Where the table, the labels and the removable flags come from is one interface (VolumeSourceI),
// so tests give a fake mount table whose mount points are temporary folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

// One line of the mount table: the mounted device (or source), the mount point as a native path
// and the file system type, the table's octal escapes ("\040" for a blank) decoded.
struct MountEntry {
  std::string device;
  std::string mount_point;
  std::string type;
};

// Reads the text of a mount table (the form of /proc/self/mounts: one mount a line, fields
// separated by blanks or tabs). Lines with fewer than three fields, and lines whose mount point is
// not absolute, are left out; a broken escape is kept as it stands.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// The drive kinds a chooser tells apart (the floppy kinds 1 to 3 do not occur here).
enum DriveKind : int {
  kDriveUnknown = 0,
  kDriveRemovable = 4,
  kDriveFixed = 5,
  kDriveNetwork = 6,
  kDriveOptical = 7,
  kDriveRam = 8,
};

// True for the kernel's and the system's own file systems, which hold no user files.
bool IsPseudoFileSystem(std::string_view type);
// True for file systems mounted over the network (NFS, SMB, SSHFS, ...).
bool IsNetworkFileSystem(std::string_view type);
// The kind of a mounted file system: network 6, optical (iso9660, udf) 7, RAM (tmpfs, ramfs) 8,
// removable media 4, anything else 5.
int DriveKindOf(std::string_view type, bool removable);

// One drive: its kind, its mount point in the internal form ("\" for the root, "\media\stick"),
// and its volume label (CP932, "" when it has none).
struct Volume {
  int kind = kDriveFixed;
  std::string root;
  std::string label;
};

// Where the mount table and the facts about a mounted device come from.
class VolumeSourceI {
 public:
  virtual ~VolumeSourceI() = default;
  // The mount table's text; false when it cannot be read.
  virtual bool ReadMountTable(std::string& text) = 0;
  // The volume label of the mounted device as UTF-8; "" when it has none.
  virtual std::string VolumeLabel(const MountEntry& mount) = 0;
  // True when the device is removable media (a stick, a card, a disc).
  virtual bool IsRemovable(const MountEntry& mount) = 0;
};

// The running system's mount table, labels (/dev/disk/by-label) and removable flags (sysfs).
VolumeSourceI& SystemVolumeSource();

// The drives of `source`: the root first, then the mount point that holds `home` (an internal
// path; "" for none) when that is not the root, then the others sorted by path without regard to
// case. A mount point mounted twice counts once, as the later mount (which hides the earlier).
// Mount points that are not readable folders, or whose names have no CP932 form, are left out.
// Empty when the table cannot be read.
std::vector<Volume> ListVolumes(VolumeSourceI& source, const std::string& home);

}  // namespace platform::fs
