// Feeds arbitrary text to the reader of the fonts configuration's face mappings. Every mapping it
// finds has a face and at least one target, none of them empty.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const platform::gfx::FontAlias& alias : platform::gfx::ReadFontAliases(text)) {
    if (alias.face.empty() || alias.targets.empty()) std::abort();
    for (const std::string& target : alias.targets)
      if (target.empty()) std::abort();
  }
  return 0;
}
