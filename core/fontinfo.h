// The one description of a text format: the default text format of the settings, the default
// font of rich text and its format units, answer columns, drawing texts and the text-format tool
// bar all hold a FONT_INFO. A change of format travels as a FONT_INFO plus a mask of the fields
// that count.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

class ByteArrayC;

// Mask bits naming the fields of a FONT_INFO, in masked copies and in the override masks of
// rich-text format units. FONT_BACK always moves the fill flag and the background colour together.
enum : int {
  FONT_FACE = 0x001,
  FONT_BOLD = 0x002,
  FONT_ITALIC = 0x004,
  FONT_RESERVED = 0x008,
  FONT_UNDERLINE = 0x010,
  FONT_SIZE = 0x020,
  FONT_COLOR = 0x040,
  FONT_BACK = 0x080,
  FONT_VERTICAL = 0x100,
  FONT_LINEGAP = 0x200,
  FONT_ALIGN = 0x400,
  // Every field that a format carries; the fourth style value is left out.
  FONT_FULL = 0x7F7,
};

// The default face "ＭＳ ゴシック" as CP932 bytes (13 bytes: its blank is single-byte).
const std::string& DefaultFontFaceName();

struct FONT_INFO {
  // Type of the font's tagged byte record.
  static constexpr std::uint32_t kRecordType = 9;

  std::string faceName;
  int bold = 0;             // a flag: weight 700 when set, 400 when clear
  int italic = 0;
  int reserved = 0;         // fourth style value: copied and masked, never stored
  int underline = 0;
  int size = 105;           // tenths of a point
  COLORREF textColor = 0;
  int backFill = 1;         // 1: the background is filled with backColor; 0: transparent
  COLORREF backColor = 0xFFFFFF;
  int vertical = 0;         // vertical writing
  int lineGap = 0;          // extra line space in quarters of the size, 0 to 4
  int align = 0;            // 0 left, 1 centre, 2 right

  FONT_INFO();

  // Gives every field its default again; records built inside other objects are reset with it.
  int Init();

  // Copies the fields selected by `mask` from `source`. True when the mask selected at least one
  // of the eleven fields; false for a null source, which copies nothing.
  bool CopyMasked(int mask, const FONT_INFO* source);

  // The mask bits of the fields in which `other` differs: faces compared without regard to the
  // case of single-byte letters; FONT_BACK when the fill flag or the background colour differs.
  int Compare(const FONT_INFO& other) const;

  // Replaces the array's contents with the type-9 record: type, body length, then face, bold,
  // italic, underline (bytes 0/1), size, text colour (BE32), fill (byte), background colour
  // (BE32), vertical (byte), line gap, alignment (BE32). The fourth style value is not written.
  void Write(ByteArrayC& bytes) const;

  // Reads one tagged record at `cursor`. A type-9 record whose body is whole sets the fields (the
  // fourth style value stays) and gives true; the body never takes bytes beyond its own length.
  // Another type, a body cut short or a header cut short gives false and changes no field. The
  // cursor ends right behind the record (its start + 8 + body length, which may lie beyond the
  // data), or behind the header bytes that were there.
  bool Read(std::int64_t& cursor, const ByteArrayC& bytes);

  // Reads a type-9 body at `cursor`. The fields change only when the whole body was there (true,
  // the cursor then behind it); otherwise false with fields and cursor unchanged.
  bool ReadBody(std::int64_t& cursor, const ByteArrayC& bytes);

  friend bool operator==(const FONT_INFO&, const FONT_INFO&) = default;
};
