/*
 * Turns the kernel's mount table into the list of volumes a user can pick from, each with a root,
 * a drive kind and a label. ListVolumes drives it: it takes the table text from a VolumeSourceI,
 * has ParseMountTable split and decode it, drops system and unreadable mounts, then asks the
 * source about removability and label for those left. Paths stay native until a mount has passed
 * the filters; the roots and the home folder are then compared in internal form. SystemVolumes
 * answers from /proc, /dev and /sys and keeps no state between calls, so a later listing sees
 * newly mounted media.
 */
#include "platform/fs/volumes.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace platform::fs {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int OctalDigit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// The table writes a blank, a tab, a line feed and a backslash in a field as "\" and three
// octal digits.
std::string DecodeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const int a = OctalDigit(field[i + 1]), b = OctalDigit(field[i + 2]), c = OctalDigit(field[i + 3]);
      // A first digit of at most 3 keeps the value within one byte: "\377" is 3*64 + 7*8 + 7 =
      // 255, and "\040" is 4*8 = 32, a blank. A sequence that fails the test is copied as it
      // stands, starting with its backslash.
      if (a >= 0 && b >= 0 && c >= 0 && a <= 3) {
        out += static_cast<char>(a * 64 + b * 8 + c);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// Labels in /dev/disk/by-label write unsafe bytes as "\x" and two hex digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodeLabel(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
      const int hi = HexDigit(name[i + 2]), lo = HexDigit(name[i + 3]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
        continue;
      }
    }
    out += name[i];
  }
  return out;
}

// Matches whole path components: "/run" covers "/run" and "/run/lock" but not "/runner". `folder`
// must come without a trailing slash.
bool StartsWithFolder(std::string_view path, std::string_view folder) {
  if (path.size() < folder.size() || path.substr(0, folder.size()) != folder) return false;
  return path.size() == folder.size() || path[folder.size()] == '/';
}

// The system's own mounts, which hold nothing a user chooses; removable media that a desktop
// mounts under /run/media stay.
bool IsSystemMountPoint(std::string_view native) {
  // Must come before the loop, where "/run" would also match "/run/media".
  if (StartsWithFolder(native, "/run/media")) return false;
  for (std::string_view folder : {"/proc", "/sys", "/dev", "/run", "/snap"})
    if (StartsWithFolder(native, folder)) return true;
  return false;
}

// Resolves symbolic links, so that two names of one device compare equal. Gives "" on failure,
// which callers must test before comparing.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return {};
  return buffer;
}

bool CanListFolder(const std::string& native) {
  DIR* dir = ::opendir(native.c_str());
  if (!dir) return false;
  ::closedir(dir);
  return true;
}

// True when the internal path `path` is `folder` or lies below it, case aside.
bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  // The root needs its own case: it already ends in the separator, so the test below would look
  // for a second one and "\home" would not count as below "\".
  if (folder == "\\") return !path.empty() && path[0] == '\\';
  if (path.size() < folder.size() || !SameName(std::string_view(path).substr(0, folder.size()), folder)) return false;
  return path.size() == folder.size() || path[folder.size()] == '\\';
}

class SystemVolumes : public VolumeSourceI {
 public:
  bool ReadMountTable(std::string& text) override {
    std::ifstream in("/proc/self/mounts", std::ios::binary);
    if (!in) return false;
    // Read to the end of the stream rather than by file size, since files in /proc report a size
    // of 0.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }

  std::string VolumeLabel(const MountEntry& mount) override {
    if (mount.device.rfind("/dev/", 0) != 0) return {};
    const std::string device = RealPath(mount.device);
    if (device.empty()) return {};
    const std::string folder = "/dev/disk/by-label";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::string label;
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      // Each entry is a link named after a label and pointing to its device node, so the label is
      // found by resolving the links until one leads to the mounted device.
      if (RealPath(folder + "/" + name) == device) {
        label = DecodeLabel(name);
        break;
      }
    }
    ::closedir(dir);
    return label;
  }

  bool IsRemovable(const MountEntry& mount) override {
    // What a desktop mounts for the user is media that was plugged in.
    if (StartsWithFolder(mount.mount_point, "/media") || StartsWithFolder(mount.mount_point, "/run/media")) return true;
    if (mount.device.rfind("/dev/", 0) != 0) return false;
    const std::string device = RealPath(mount.device);
    const size_t slash = device.rfind('/');
    if (device.empty() || slash == std::string::npos) return false;
    const std::string block = RealPath("/sys/class/block/" + device.substr(slash + 1));
    if (block.empty()) return false;
    std::string flag;
    // The flag file exists for a whole disk only. For a partition such as sdb1, whose resolved
    // path ends in "sdb/sdb1", the open fails and the flag is read from "sdb" instead.
    if (!ReadFlag(block + "/removable", flag)) {
      // A partition: the whole disk above it says.
      const size_t up = block.rfind('/');
      if (up == std::string::npos || !ReadFlag(block.substr(0, up) + "/removable", flag)) return false;
    }
    return flag == "1";
  }

 private:
  static bool ReadFlag(const std::string& file, std::string& flag) {
    std::ifstream in(file);
    if (!in) return false;
    std::getline(in, flag);
    return true;
  }
};

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  std::vector<MountEntry> mounts;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed still counts.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size() && fields.size() < 3) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      const size_t from = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      if (i > from) fields.push_back(line.substr(from, i - from));
    }
    if (fields.size() < 3) continue;
    // Fields are decoded only after the split; a mount point written "/mnt/a\040b" would otherwise
    // break in two at its blank.
    MountEntry mount{DecodeField(fields[0]), DecodeField(fields[1]), DecodeField(fields[2])};
    if (mount.mount_point.empty() || mount.mount_point[0] != '/') continue;
    mounts.push_back(std::move(mount));
  }
  return mounts;
}

// Compares the full type name. tmpfs is not listed, so one mounted outside the system folders is
// kept and shown as a RAM drive.
bool IsPseudoFileSystem(std::string_view type) {
  static const char* const kPseudo[] = {
      "proc",      "sysfs",      "devtmpfs",   "devpts",  "cgroup", "cgroup2", "securityfs", "debugfs",
      "tracefs",   "pstore",     "bpf",        "mqueue",  "hugetlbfs", "configfs", "fusectl", "autofs",
      "binfmt_misc", "efivarfs", "nsfs",       "rpc_pipefs", "selinuxfs", "rootfs", "nfsd",
      "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs"};
  return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

bool IsNetworkFileSystem(std::string_view type) {
  static const char* const kNetwork[] = {"nfs",  "nfs4",       "cifs",      "smb3",     "smbfs", "ncpfs",
                                         "afs",  "ceph",       "glusterfs", "9p",       "davfs", "fuse.sshfs",
                                         "fuse.davfs2", "fuse.glusterfs", "fuse.cephfs", "fuse.rclone"};
  return std::find(std::begin(kNetwork), std::end(kNetwork), type) != std::end(kNetwork);
}

// The file system type outranks the removable flag: a disc in a plugged-in drive is optical, and a
// network share is a network drive wherever it is mounted.
int DriveKindOf(std::string_view type, bool removable) {
  if (IsNetworkFileSystem(type)) return kDriveNetwork;
  if (type == "iso9660" || type == "udf") return kDriveOptical;
  if (type == "tmpfs" || type == "ramfs") return kDriveRam;
  if (removable) return kDriveRemovable;
  return kDriveFixed;
}

// Built on the first call and kept until the program ends; the caller does not own it.
VolumeSourceI& SystemVolumeSource() {
  static SystemVolumes source;
  return source;
}

std::vector<Volume> ListVolumes(VolumeSourceI& source, const std::string& home) {
  std::string text;
  if (!source.ReadMountTable(text)) return {};
  // A later mount of the same point hides the earlier one.
  std::map<std::string, MountEntry> by_point;
  std::vector<std::string> order;
  for (MountEntry& mount : ParseMountTable(text)) {
    if (IsPseudoFileSystem(mount.type) || IsSystemMountPoint(mount.mount_point)) continue;
    // `order` records each point once, at its first appearance, while the map entry is overwritten
    // by later mounts. The check must precede the insertion, which would make the count nonzero.
    if (!by_point.count(mount.mount_point)) order.push_back(mount.mount_point);
    by_point[mount.mount_point] = std::move(mount);
  }
  std::vector<Volume> volumes;
  for (const std::string& point : order) {
    const MountEntry& mount = by_point[point];
    if (!CanListFolder(point)) continue;
    Volume volume;
    if (!FromNative(point, volume.root)) continue;
    volume.root = volume.root.size() > 1 && volume.root.back() == '\\' ? volume.root.substr(0, volume.root.size() - 1)
                                                                          : volume.root;
    volume.kind = DriveKindOf(mount.type, source.IsRemovable(mount));
    // A label that cannot be converted costs only the label; the volume stays in the list.
    if (!text::Utf8ToCp932(source.VolumeLabel(mount), volume.label)) volume.label.clear();
    volumes.push_back(std::move(volume));
  }
  // The mount point that holds the home folder: the longest one that begins it.
  std::string home_root;
  for (const Volume& volume : volumes)
    if (volume.root != "\\" && !home.empty() && IsAtOrBelow(home, volume.root) && volume.root.size() > home_root.size())
      home_root = volume.root;
  auto rank = [&home_root](const Volume& volume) { return volume.root == "\\" ? 0 : volume.root == home_root ? 1 : 2; };
  // The order is "\", the volume holding the home folder, then the rest by case-folded name. Roots
  // that fold to the same name keep their mount table order because the sort is stable.
  std::stable_sort(volumes.begin(), volumes.end(), [&](const Volume& a, const Volume& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    const std::string fa = FoldName(a.root), fb = FoldName(b.root);
    return fa < fb;
  });
  return volumes;
}

}  // namespace platform::fs
