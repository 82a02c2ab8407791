// BMP files and packed DIBs from outside: the file header, the DIB layout checks and the pixel
// conversion, plus PNG encoding of whatever passes.
#include <cstdint>
#include <span>
#include <string>

#include "content/images/dib.h"
#include "content/images/picture_decode.h"
#include "content/images/png_glue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  DibBytes dib;
  if (!PackedDibFromBmpFile(bytes, dib)) dib.assign(bytes.begin(), bytes.end());
  DibLayout layout;
  if (!GetDibLayout(dib, layout)) return 0;
  std::vector<std::uint8_t> bgrx;
  DibRowsToBgrx(dib, layout, DibColorTable(dib, layout), bgrx);
  if (static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height) <= 4096) {
    std::string png;
    for (int indexed : {0, 1}) EncodePngFromDIB({"fuzz.png", dib, 1, 0x808000, 0, indexed, 0}, png);
  }
  return 0;
}
