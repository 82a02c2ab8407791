// A small parser of the GIF header: the logical screen, the first image's place in it and the
// background and transparent colours, read without decoding the image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

inline constexpr COLORREF kNoGifColor = 0xFF000000;

struct GifHeaderInfo {
  int screenWidth = 0;
  int screenHeight = 0;
  int imageLeft = 0;
  int imageTop = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  COLORREF background = kNoGifColor;   // kNoGifColor: none
  COLORREF transparent = kNoGifColor;  // kNoGifColor: none
};

// Finds the first "GIF87a" or "GIF89a" header in the bytes and reads up to the first image
// descriptor. True when a complete header and an image descriptor lie inside the data.
bool ParseGifHeader(const std::uint8_t* bytes, std::size_t count, GifHeaderInfo& out);
