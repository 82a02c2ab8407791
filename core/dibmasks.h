// The pixels of a packed DIB held with colour masks (BI_BITFIELDS over 16 or 32 bits), the form in
// which the program keeps every PNG it reads, as plain RGB: the desktop's clipboard takes pictures
// only in forms its toolkit reads, and the toolkit's BMP reader refuses this one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The picture of the DIB as width x height RGB triples, top row first; each channel is scaled
// from its mask's width to 8 bits. False, the outputs untouched, for a DIB of another form, masks
// that are not runs of 1 to 16 bits, or pixels the block does not hold.
bool RgbOfMaskedDib(std::span<const std::uint8_t> dib, int& width, int& height, std::vector<std::uint8_t>& rgb);
