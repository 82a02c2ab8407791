// Packed DIBs as images the drawing layer draws scaled.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "content/images/dib.h"
#include "platform/gfx/image.h"

// An image with the DIB's pixels, all opaque; with `transparentIndex` >= 0 on an uncompressed
// 8-bit DIB, the pixels of that index are transparent. Null when the DIB is unusable.
std::unique_ptr<platform::gfx::Image> ImageFromDib(std::span<const std::uint8_t> dib, int transparentIndex = -1);
