// JPEG files from outside.
#include <cstdint>
#include <span>

#include "content/images/picture_decode.h"

// Decodes the whole input into a fresh DIB; refused bytes also end in 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DibBytes dib;
  DecodeJpeg(std::span(data, size), dib);
  return 0;
}
