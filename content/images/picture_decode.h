// Decoders of the raster formats that pictures come in besides PNG and TIFF: BMP files (our own
// code), GIF (giflib) and JPEG (libjpeg). Each takes the file's bytes and gives a packed DIB.
#pragma once

#include <cstdint>
#include <span>

#include "content/images/dib.h"

// A BMP file: the 14-byte file header ("BM") followed by a packed DIB. The DIB is the rest of the
// file; when the file's bits offset leaves a gap after the colour table (or the bit-field masks),
// the bits are moved up to follow it. False when the file is not a BMP or its header, colour table
// or bits do not lie inside it.
bool PackedDibFromBmpFile(std::span<const std::uint8_t> file, DibBytes& dib);

// The first image of a GIF file as a bottom-up 8-bit packed DIB with a 256-entry colour table
// (its local colour table, else the global one). `transparentIndex` is the index its graphic
// control block marks transparent, or -1.
bool DecodeGif(std::span<const std::uint8_t> file, DibBytes& dib, int& transparentIndex);

// A JPEG file (grey or colour) as a bottom-up 24-bit packed DIB.
bool DecodeJpeg(std::span<const std::uint8_t> file, DibBytes& dib);
