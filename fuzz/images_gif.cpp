// GIF files from outside: the header parser and the decoder of the first image.
#include <cstdint>
#include <span>

#include "content/images/gif_header.h"
#include "content/images/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GifHeaderInfo info;
  ParseGifHeader(data, size, info);
  DibBytes dib;
  int transparent = -1;
  DecodeGif(std::span(data, size), dib, transparent);
  return 0;
}
