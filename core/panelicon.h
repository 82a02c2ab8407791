// The data that a tool-panel icon carries while it is dragged: one 32-bit integer, stored
// little-endian in exactly four bytes. The views decode it on a drop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The value that the view base's own left-button drag puts on the data.
inline constexpr std::int32_t kPanelIconDragValue = 2;
// The size of the data in bytes.
inline constexpr std::size_t kPanelIconDataSize = 4;

// The four bytes of `value`, least significant first.
std::array<std::uint8_t, kPanelIconDataSize> EncodePanelIconData(std::int32_t value);

// Reads the integer back. The data comes from whichever program started the drag, so anything but
// exactly four bytes is refused: false, `value` left alone.
bool DecodePanelIconData(const void* data, std::size_t size, std::int32_t& value);
