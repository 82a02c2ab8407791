// TIFF files from outside.
#include <cstdint>
#include <span>

#include "content/images/tiff_glue.h"

// Passes the input to the TIFF reader, which merely has to return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadTiffBytesToDIB(std::span(data, size));
  return 0;
}
