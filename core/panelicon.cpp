/*
 * Turns a 32-bit integer into bytes and back with shifts, so the result does not depend on the
 * processor's byte order.
 */
#include "core/panelicon.h"

std::array<std::uint8_t, kPanelIconDataSize> EncodePanelIconData(std::int32_t value) {
  // Unsigned, so that the shifts bring in zeros for negative values too; -2 becomes FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

bool DecodePanelIconData(const void* data, std::size_t size, std::int32_t& value) {
  if (!data || size != kPanelIconDataSize) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const std::uint32_t bits = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                             (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
  value = static_cast<std::int32_t>(bits);
  return true;
}
