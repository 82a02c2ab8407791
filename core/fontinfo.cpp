/*
 * Copies, compares and serialises a text format. Compare reports differences in the same FONT_*
 * bits that CopyMasked takes, so its result can be used to carry over just the fields that differ.
 * Write puts the fields into a record of its own type; Read takes such a record back, and ReadBody
 * takes the same body without the header. Both readers go through one bounded parser, whose field
 * order must match Write's.
 */
#include "core/fontinfo.h"

#include <algorithm>

#include "core/bytearray.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

const std::string& DefaultFontFaceName() {
  static const std::string face = platform::text::Sjis("ＭＳ ゴシック");
  return face;
}

FONT_INFO::FONT_INFO() : faceName(DefaultFontFaceName()) {}

int FONT_INFO::Init() {
  *this = FONT_INFO();
  return 0;
}

bool FONT_INFO::CopyMasked(int mask, const FONT_INFO* source) {
  if (source == nullptr) return false;
  if (mask & FONT_FACE) faceName = source->faceName;
  if (mask & FONT_BOLD) bold = source->bold;
  if (mask & FONT_ITALIC) italic = source->italic;
  if (mask & FONT_RESERVED) reserved = source->reserved;
  if (mask & FONT_UNDERLINE) underline = source->underline;
  if (mask & FONT_SIZE) size = source->size;
  if (mask & FONT_COLOR) textColor = source->textColor;
  // The fill switch and its colour share one bit and travel together, as they do in Compare.
  if (mask & FONT_BACK) {
    backFill = source->backFill;
    backColor = source->backColor;
  }
  if (mask & FONT_VERTICAL) vertical = source->vertical;
  if (mask & FONT_LINEGAP) lineGap = source->lineGap;
  if (mask & FONT_ALIGN) align = source->align;
  // Tells whether the mask selected something, not whether a value changed.
  return (mask & 0x7FF) != 0;
}

int FONT_INFO::Compare(const FONT_INFO& other) const {
  int mask = 0;
  // Faces that differ only in letter case count as equal.
  if (!EqualsNoCaseMb(faceName, other.faceName)) mask |= FONT_FACE;
  if (bold != other.bold) mask |= FONT_BOLD;
  if (italic != other.italic) mask |= FONT_ITALIC;
  if (reserved != other.reserved) mask |= FONT_RESERVED;
  if (underline != other.underline) mask |= FONT_UNDERLINE;
  if (size != other.size) mask |= FONT_SIZE;
  if (textColor != other.textColor) mask |= FONT_COLOR;
  if (backFill != other.backFill || backColor != other.backColor) mask |= FONT_BACK;
  if (vertical != other.vertical) mask |= FONT_VERTICAL;
  if (lineGap != other.lineGap) mask |= FONT_LINEGAP;
  if (align != other.align) mask |= FONT_ALIGN;
  return mask;
}

namespace {

// Reads the type-9 body at `cursor` without reaching `end`. Every field must be whole: a face
// without its zero byte, or an integer or flag cut off, makes the body incomplete.
bool ReadBoundedBody(FONT_INFO& font, std::int64_t& cursor, const ByteArrayC& bytes, std::int64_t end) {
  // A record end beyond the array is cut back to the array's size, so the raw pointer reads below
  // stay inside it.
  end = std::min(end, bytes.GetSize());
  std::int64_t pos = cursor;
  if (pos < 0 || pos >= end) return false;
  const std::uint8_t* data = bytes.GetData();
  auto flag = [&](int& out) {
    if (pos + 1 > end) return false;
    out = data[pos++] != 0 ? 1 : 0;
    return true;
  };
  auto be32 = [&](std::uint32_t& out) {
    if (pos + 4 > end) return false;
    return bytes.GetBigEndian(4, pos, out);
  };
  const std::uint8_t* nul = std::find(data + pos, data + end, 0);
  if (nul == data + end) return false;
  // Parsed into a copy, so an incomplete body leaves both the font and the cursor as they were.
  // Starting from the present font also keeps `reserved`, which the body does not carry.
  FONT_INFO read = font;
  read.faceName.assign(reinterpret_cast<const char*>(data + pos), nul - (data + pos));
  pos = (nul - data) + 1;
  std::uint32_t size = 0, textColor = 0, backColor = 0, lineGap = 0, align = 0;
  // The order is the layout itself, and the first field cut off ends the chain. With an empty face
  // the shortest body is 1 + 5 flags + 5 x 4 = 26 bytes.
  if (!flag(read.bold) || !flag(read.italic) || !flag(read.underline) || !be32(size) ||
      !be32(textColor) || !flag(read.backFill) || !be32(backColor) || !flag(read.vertical) ||
      !be32(lineGap) || !be32(align))
    return false;
  read.size = static_cast<std::int32_t>(size);
  read.textColor = textColor;
  read.backColor = backColor;
  read.lineGap = static_cast<std::int32_t>(lineGap);
  read.align = static_cast<std::int32_t>(align);
  font = std::move(read);
  cursor = pos;
  return true;
}

}  // namespace

void FONT_INFO::Write(ByteArrayC& bytes) const {
  ByteArrayC body;
  body.AddString(faceName);
  body.Add(bold != 0 ? 1 : 0);
  body.Add(italic != 0 ? 1 : 0);
  body.Add(underline != 0 ? 1 : 0);
  body.AddBigEndian(4, static_cast<std::uint32_t>(size));
  body.AddBigEndian(4, textColor);
  body.Add(backFill != 0 ? 1 : 0);
  body.AddBigEndian(4, backColor);
  body.Add(vertical != 0 ? 1 : 0);
  body.AddBigEndian(4, static_cast<std::uint32_t>(lineGap));
  body.AddBigEndian(4, static_cast<std::uint32_t>(align));
  WriteRecord(bytes, kRecordType, body);
}

bool FONT_INFO::Read(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int64_t end = 0;
  if (!ReadRecordHeader(bytes, cursor, kRecordType, end)) return false;
  // The body may not borrow bytes of the record after it.
  bool ok = ReadBoundedBody(*this, cursor, bytes, end);
  // Moved to the record's end even when the body was incomplete or longer than the known fields,
  // so the next record can still be read.
  cursor = end;
  return ok;
}

// Here only the array's size bounds the body, and the cursor stops right after the last field, or
// stays put on failure.
bool FONT_INFO::ReadBody(std::int64_t& cursor, const ByteArrayC& bytes) {
  return ReadBoundedBody(*this, cursor, bytes, bytes.GetSize());
}
