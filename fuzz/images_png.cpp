// PNG files from outside.
#include <cstdint>
#include <span>

#include "content/images/png_glue.h"

// Reads the input as one PNG without checking the outcome, so only a crash fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PngDib png;
  ReadPngBytesToDIB(std::span(data, size), png);
  return 0;
}
