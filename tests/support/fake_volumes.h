// A mount table given as text, with labels and removable flags by mount point: what the folder
// chooser's tests put in place of the running system's drives.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/fs/volumes.h"

namespace vt_test {

class FakeVolumes : public platform::fs::VolumeSourceI {
 public:
  FakeVolumes() = default;
  explicit FakeVolumes(std::string table) : table(std::move(table)) {}

  bool ReadMountTable(std::string& text) override {
    text = table;
    return readable;
  }
  std::string VolumeLabel(const platform::fs::MountEntry& mount) override {
    auto found = labels.find(mount.mount_point);
    return found == labels.end() ? std::string() : found->second;
  }
  bool IsRemovable(const platform::fs::MountEntry& mount) override { return removable.count(mount.mount_point) > 0; }

  std::string table;
  bool readable = true;
  std::map<std::string, std::string> labels;  // mount point (native) -> UTF-8 label
  std::set<std::string> removable;           // native mount points
};

}  // namespace vt_test
