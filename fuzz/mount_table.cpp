// Feeds arbitrary text as the kernel's mount table: the reader and the drive list built on it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/fs/volumes.h"

namespace {

class TextVolumes : public platform::fs::VolumeSourceI {
 public:
  explicit TextVolumes(std::string text) : text_(std::move(text)) {}
  bool ReadMountTable(std::string& text) override {
    text = text_;
    return true;
  }
  std::string VolumeLabel(const platform::fs::MountEntry& mount) override { return mount.device; }
  bool IsRemovable(const platform::fs::MountEntry& mount) override { return mount.type.size() % 2 == 1; }

 private:
  std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const platform::fs::MountEntry& mount : platform::fs::ParseMountTable(text)) {
    // Every mount kept is absolute, and decoding never makes a field longer than its text.
    Check(!mount.mount_point.empty() && mount.mount_point[0] == '/');
    Check(mount.device.size() + mount.mount_point.size() + mount.type.size() <= size);
    const int kind = platform::fs::DriveKindOf(mount.type, true);
    Check(kind >= 4 && kind <= 8);
  }
  TextVolumes volumes(text);
  for (const platform::fs::Volume& volume : platform::fs::ListVolumes(volumes, "\\home\\u"))
    Check(!volume.root.empty() && volume.root[0] == '\\');
  return 0;
}
