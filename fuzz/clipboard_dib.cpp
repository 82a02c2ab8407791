// Packed DIBs with colour masks on their way to the desktop's clipboard: a course's ".dib" file
// reaches the reader as it stands.
#include <cstdint>
#include <span>
#include <vector>

#include "core/dibmasks.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  if (RgbOfMaskedDib(std::span(data, size), width, height, rgb)) {
    Check(width > 0 && height > 0);
    Check(rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  }
  return 0;
}
