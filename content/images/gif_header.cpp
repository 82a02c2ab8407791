/*
 * Reads a GIF's dimensions and two colours in one forward pass, stopping at the first image
 * descriptor without touching pixel data. One position moves through the header, the optional
 * global colour table and the extension blocks, and the helpers advance it past what they consume.
 * The background is resolved as soon as the global table is read; the transparent index has to
 * wait until the descriptor shows which table applies.
 */
#include "content/images/gif_header.h"

#include <cctype>
#include <vector>

#include "content/images/dib.h"

namespace {

// Skips data sub-blocks (a length byte, that many bytes, until a length 0) from `pos`; false when
// they run past the end.
bool SkipSubBlocks(std::size_t count, const std::uint8_t* b, std::size_t& pos) {
  while (true) {
    if (pos >= count) return false;
    std::size_t len = b[pos];
    // May step past the end; the check at the top of the next pass catches it. From position 5,
    // the bytes 2, x, y, 0 lead to 8, then 9.
    pos += 1 + len;
    if (len == 0) return true;
  }
}

// Reads a colour table of 2^((flags & 7) + 1) entries at `pos`; false unless at least one byte of
// data follows it.
bool ReadColorTable(const std::uint8_t* b, std::size_t count, std::size_t& pos, unsigned flags,
                    std::vector<COLORREF>& table) {
  // Low bits of 7 give 256 entries, or 768 bytes; 0 gives 2 entries, or 6 bytes.
  std::size_t entries = std::size_t{1} << ((flags & 7) + 1);
  if (pos + entries * 3 >= count) return false;
  table.clear();
  for (std::size_t i = 0; i < entries; ++i, pos += 3) table.push_back(RGB(b[pos], b[pos + 1], b[pos + 2]));
  return true;
}

}  // namespace

bool ParseGifHeader(const std::uint8_t* b, std::size_t count, GifHeaderInfo& out) {
  if (!b || count <= 12) return false;
  // Null or too short input leaves the caller's struct untouched, while a later failure can leave
  // it partly filled.
  out = GifHeaderInfo{};
  // The header is the first "GIF" before any zero byte.
  std::size_t h = 0;
  bool found = false;
  for (; h + 3 <= count && b[h] != 0; ++h) {
    if (b[h] == 'G' && b[h + 1] == 'I' && b[h + 2] == 'F') {
      found = true;
      break;
    }
  }
  if (!found || h + 6 > count) return false;
  auto lower = [](std::uint8_t c) { return static_cast<char>(std::tolower(c)); };
  bool version = (b[h + 3] == '8' && (b[h + 4] == '9' || b[h + 4] == '7') && lower(b[h + 5]) == 'a');
  if (!version || h + 13 >= count) return false;

  out.screenWidth = ReadLE16(&b[h + 6]);
  out.screenHeight = ReadLE16(&b[h + 8]);
  unsigned flags = b[h + 10];
  unsigned backgroundIndex = b[h + 11];
  std::size_t pos = h + 13;
  std::vector<COLORREF> table;
  if (flags & 0x80) {
    if (!ReadColorTable(b, count, pos, flags, table)) return false;
    if (backgroundIndex < table.size()) out.background = table[backgroundIndex];
  }

  int transparentIndex = -1;
  while (pos < count) {
    std::uint8_t kind = b[pos];
    if (kind == 0x2C) {
      if (pos + 10 >= count) return false;
      out.imageLeft = ReadLE16(&b[pos + 1]);
      out.imageTop = ReadLE16(&b[pos + 3]);
      out.imageWidth = ReadLE16(&b[pos + 5]);
      out.imageHeight = ReadLE16(&b[pos + 7]);
      unsigned imageFlags = b[pos + 9];
      pos += 10;
      if (imageFlags & 0x80) {
        // A local table replaces the global one here; the background colour is already resolved,
        // so it is unaffected.
        if (!ReadColorTable(b, count, pos, imageFlags, table)) return false;
      }
      if (transparentIndex >= 0 && static_cast<std::size_t>(transparentIndex) < table.size())
        out.transparent = table[static_cast<std::size_t>(transparentIndex)];
      return true;
    }
    if (kind == 0x21 && pos + 1 < count && b[pos + 1] == 0xF9) {
      if (pos + 2 >= count) return false;
      std::size_t size = b[pos + 2];
      std::size_t terminator = pos + 3 + size;
      if (terminator >= count) return false;
      // The index is the fourth data byte, hence the size test; the terminator check above already
      // proves that byte is present.
      if (size >= 4 && (b[pos + 3] & 1)) transparentIndex = b[pos + 6];
      pos = terminator + 1;
    } else if (kind == 0x21) {
      pos += 2;
      if (!SkipSubBlocks(count, b, pos)) return false;
    } else {
      pos += 1;
      if (!SkipSubBlocks(count, b, pos)) return false;
    }
  }
  return false;
}
