// Feeds arbitrary bytes to the decoder of the tool-panel icon drag data: whatever it accepts must
// encode back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/panelicon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int32_t value = 0;
  if (!DecodePanelIconData(data, size, value)) return 0;
  const auto encoded = EncodePanelIconData(value);
  if (size != encoded.size() || std::memcmp(encoded.data(), data, size) != 0) std::abort();
  return 0;
}
