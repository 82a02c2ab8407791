// Feeds arbitrary lines to the reader of the XDG user-dirs file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fs/special_folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  std::string native;
  platform::fs::ParseUserDirsLine(line, "XDG_DOCUMENTS_DIR", "/home/u", native);
  platform::fs::ParseUserDirsLine(line, "", "", native);
  return 0;
}
