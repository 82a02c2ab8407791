// TIFF reading into a packed DIB through libtiff: grey, palette and 8-bit RGB images in strips.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "content/images/dib.h"

// Reads a TIFF file (internal path) into a bottom-up packed DIB of 1, 4, 8 or 24 bits per pixel
// with a 40-byte header. Empty when the file cannot be read or holds a kind of image this reader
// does not take (tiled, planar, more than 24 bits per pixel, other photometric kinds).
DibBytes ReadTiffToDIB(const std::string& path);
// The same from bytes in memory.
DibBytes ReadTiffBytesToDIB(std::span<const std::uint8_t> bytes);
