// The data of a tool-panel icon drag: four bytes, least significant first, and nothing else read.
#include "core/panelicon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Built from the iterator range, so zero bytes stay in the string and the comparison covers all
// four.
std::string Bytes(const std::array<std::uint8_t, kPanelIconDataSize>& data) {
  return std::string(data.begin(), data.end());
}

TEST(PanelIconData, TheDragValueIsTwoInFourLittleEndianBytes) {
  // Written by hand: one 32-bit integer 2, least significant byte first.
  EXPECT_EQ(Bytes(EncodePanelIconData(kPanelIconDragValue)), "\x02\x00\x00\x00"s);
}

// Encoded bytes are checked against literals before decoding, so matching byte-order mistakes in
// the two functions cannot cancel out. 0x01020304 has four different bytes, which exposes any
// swap.
TEST(PanelIconData, ValuesRoundTripThroughTheirBytes) {
  struct Row {
    std::int32_t value;
    std::string bytes;
  } rows[] = {
      {0, "\x00\x00\x00\x00"s},
      {7, "\x07\x00\x00\x00"s},
      {0x01020304, "\x04\x03\x02\x01"s},
      {-1, "\xFF\xFF\xFF\xFF"s},
      {INT32_MIN, "\x00\x00\x00\x80"s},
      {INT32_MAX, "\xFF\xFF\xFF\x7F"s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    const auto encoded = EncodePanelIconData(row.value);
    EXPECT_EQ(Bytes(encoded), row.bytes);
    // No row holds 12345, so a decoder that returns true without writing the value fails.
    std::int32_t decoded = 12345;
    ASSERT_TRUE(DecodePanelIconData(encoded.data(), encoded.size(), decoded));
    EXPECT_EQ(decoded, row.value);
  }
}

TEST(PanelIconData, AnythingButFourBytesIsRefusedAndLeavesTheValue) {
  // The first four bytes alone would decode to 3, so only the size can cause the refusal.
  const std::string longer = "\x03\x00\x00\x00\x00"s;
  const std::vector<char> block(4096, 0);
  // The null row has the right size, so its refusal must come from the pointer.
  struct Row {
    const char* name;
    const void* data;
    std::size_t size;
  } rows[] = {
      {"empty", "", 0},
      {"one byte", "\x03", 1},
      {"three bytes", "\x03\x00\x00", 3},
      {"five bytes", longer.data(), longer.size()},
      {"a whole 4096-byte block", block.data(), block.size()},
      {"null with a size", nullptr, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // 99 differs from the 3 or 0 that the non-null rows' bytes could yield.
    std::int32_t value = 99;
    EXPECT_FALSE(DecodePanelIconData(row.data, row.size, value));
    EXPECT_EQ(value, 99);
  }
}

}  // namespace
