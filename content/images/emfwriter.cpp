/*
 * Builds an enhanced metafile in memory by appending records to bytes_. The constructor writes the
 * header record with its totals still zero, the drawing methods append theirs, and Finish adds the
 * end record and fills in the totals, so it must come last and only once. Each record opens with
 * Begin, which writes type and size and counts the record; the writes that follow must add up to
 * exactly the announced size, or a reader would miss the start of the next record. Numbers are
 * stored low byte first.
 */
#include "content/images/emfwriter.h"

#include <cstring>

namespace {

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmrSetBkMode = 18;
constexpr std::uint32_t kEmrSetTextColor = 24;
constexpr std::uint32_t kEmrSelectObject = 37;
constexpr std::uint32_t kEmrRectangle = 43;
constexpr std::uint32_t kEmrStretchDiBits = 81;
constexpr std::uint32_t kEmrExtCreateFontIndirectW = 82;
constexpr std::uint32_t kEmrExtTextOutW = 84;

// Covers the whole header record the constructor writes, type and size fields included; a field
// added there must be added here too.
constexpr std::uint32_t kHeaderSize = 108;
constexpr std::uint32_t kLogFontPanoseSize = 320;
// The top bit marks a stock object, so the pen and the brush need no create record and stay apart
// from the handles CreateFont counts up.
constexpr std::uint32_t kBlackPen = 0x80000007;
constexpr std::uint32_t kNullBrush = 0x80000005;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;

// Overwrites four bytes that must already exist, unlike Put32, which appends.
void Store32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

EmfWriter::EmfWriter(int frameWidth, int frameHeight, int deviceWidth, int deviceHeight, int pageWidth,
                     int pageHeight) {
  Begin(kEmrHeader, kHeaderSize);
  // The bounds include their last pixel: a page 800 wide ends at 799.
  PutRect({0, 0, pageWidth - 1, pageHeight - 1});  // bounds
  PutRect({0, 0, frameWidth, frameHeight});          // frame
  Put32(0x464D4520);                                 // " EMF"
  Put32(0x10000);                                    // version
  Put32(0);                                          // total bytes, set by Finish
  Put32(0);                                          // records, set by Finish
  Put32(0);                                          // handles (16 bits) and a reserved word
  Put32(0);                                          // description length
  Put32(0);                                          // description offset
  Put32(0);                                          // palette entries
  Put32(static_cast<std::uint32_t>(deviceWidth));
  Put32(static_cast<std::uint32_t>(deviceHeight));
  // The reference device at 96 dots per inch.
  const int mmWidth = static_cast<int>(std::int64_t{deviceWidth} * 2540 / 9600);
  const int mmHeight = static_cast<int>(std::int64_t{deviceHeight} * 2540 / 9600);
  Put32(static_cast<std::uint32_t>(mmWidth));
  Put32(static_cast<std::uint32_t>(mmHeight));
  Put32(0);  // pixel format size
  Put32(0);  // pixel format offset
  Put32(0);  // no OpenGL records
  // Micrometres, taken from the whole millimetres: 1080 pixels are 285.75 mm, cut to 285 and
  // written as 285000.
  Put32(static_cast<std::uint32_t>(mmWidth * 1000));
  Put32(static_cast<std::uint32_t>(mmHeight * 1000));
}

// The size counts the whole record with these first 8 bytes, so a record with a single value
// announces 12.
void EmfWriter::Begin(std::uint32_t type, std::uint32_t size) {
  Put32(type);
  Put32(size);
  ++records_;
}

void EmfWriter::Put32(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void EmfWriter::PutRect(const VRect& rect) {
  for (int v : {rect.left, rect.top, rect.right, rect.bottom}) Put32(static_cast<std::uint32_t>(v));
}

// Copies the bit pattern rather than converting the number: 1.0F is written as 0x3F800000.
void EmfWriter::PutFloat(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Put32(bits);
}

void EmfWriter::Put(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void EmfWriter::SetBkMode(int mode) {
  Begin(kEmrSetBkMode, 12);
  Put32(static_cast<std::uint32_t>(mode));
}

void EmfWriter::SetTextColor(COLORREF colour) {
  Begin(kEmrSetTextColor, 12);
  Put32(colour);
}

// Handles are given out in rising order and not reused. The font takes effect only when the
// returned handle is passed to SelectObject.
std::uint32_t EmfWriter::CreateFont(int height, int weight, std::string_view faceUtf8) {
  const std::uint32_t handle = handles_++;
  Begin(kEmrExtCreateFontIndirectW, 12 + kLogFontPanoseSize);
  Put32(handle);
  const std::size_t start = bytes_.size();
  // Zero-filled first, so the fields not set below hold 0 and both names end in a zero.
  bytes_.resize(start + kLogFontPanoseSize, 0);
  Store32(bytes_, start, static_cast<std::uint32_t>(height));
  Store32(bytes_, start + 16, static_cast<std::uint32_t>(weight));
  bytes_[start + 23] = 128;  // the Japanese character set
  // The face, at most 31 units and a terminating zero; the full name repeats it.
  const std::u16string face = Utf16Of(faceUtf8);
  for (std::size_t i = 0; i < face.size() && i < 31; ++i) {
    // The face name has room for 32 units, 64 bytes, from offset 28, which puts the full name at
    // 92.
    for (std::size_t at : {start + 28 + 2 * i, start + 92 + 2 * i}) {
      bytes_[at] = static_cast<std::uint8_t>(face[i]);
      bytes_[at + 1] = static_cast<std::uint8_t>(face[i] >> 8);
    }
  }
  return handle;
}

void EmfWriter::SelectObject(std::uint32_t handle) {
  Begin(kEmrSelectObject, 12);
  Put32(handle);
}

void EmfWriter::TextOut(int x, int y, std::string_view textUtf8, const std::vector<int>& dx, const VRect& bounds) {
  const std::u16string text = Utf16Of(textUtf8);
  const std::uint32_t chars = static_cast<std::uint32_t>(text.size());
  const std::uint32_t fixed = 76;
  // The string is padded to 4 bytes so that the advances start aligned: 3 units take 6 bytes,
  // padded to 8, and the record is 76 + 8 + 12 = 96 bytes.
  const std::uint32_t stringBytes = (chars * 2 + 3) & ~3u;
  Begin(kEmrExtTextOutW, fixed + stringBytes + chars * 4);
  PutRect(bounds);
  Put32(1);  // compatible graphics mode
  PutFloat(0.0F);
  PutFloat(0.0F);
  Put32(static_cast<std::uint32_t>(x));
  Put32(static_cast<std::uint32_t>(y));
  Put32(chars);
  // This offset and the one for the advances count from the start of the record, not of the file.
  Put32(fixed);  // the string's offset
  Put32(0x100);  // no clipping rectangle
  PutRect({0, 0, -1, -1});
  Put32(fixed + stringBytes);  // the advances' offset
  for (char16_t unit : text) {
    bytes_.push_back(static_cast<std::uint8_t>(unit));
    bytes_.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  bytes_.resize(bytes_.size() + (stringBytes - chars * 2), 0);
  // One advance per UTF-16 unit, so a character written as a surrogate pair uses two entries of
  // dx. Missing entries become 0, which keeps the record at its announced size.
  for (std::uint32_t i = 0; i < chars; ++i) Put32(static_cast<std::uint32_t>(i < dx.size() ? dx[i] : 0));
}

void EmfWriter::StretchPicture(const VRect& dest, int width, int height, const std::vector<std::uint8_t>& bgrRows) {
  // Rows are padded to 4 bytes: width 5 needs 15 bytes and takes 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t bits = stride * static_cast<std::uint32_t>(height);
  const std::uint32_t fixed = 80;
  const std::uint32_t info = 40;
  Begin(kEmrStretchDiBits, fixed + info + bits);
  // The bounds include their last pixel while dest excludes its right and bottom edges: 10 to 110
  // becomes 10 to 109.
  PutRect({dest.left, dest.top, dest.right - 1, dest.bottom - 1});
  Put32(static_cast<std::uint32_t>(dest.left));
  Put32(static_cast<std::uint32_t>(dest.top));
  Put32(0);
  Put32(0);
  Put32(static_cast<std::uint32_t>(width));
  Put32(static_cast<std::uint32_t>(height));
  Put32(fixed);
  Put32(info);
  Put32(fixed + info);
  Put32(bits);
  Put32(0);  // colours are RGB values
  Put32(kSrcCopy);
  Put32(static_cast<std::uint32_t>(dest.Width()));
  Put32(static_cast<std::uint32_t>(dest.Height()));
  // The bitmap header: bottom-up rows, 24 bits per pixel, no compression.
  Put32(info);
  Put32(static_cast<std::uint32_t>(width));
  Put32(static_cast<std::uint32_t>(height));
  // Two 16-bit fields in one value: 1 plane in the low half, 24 bits per pixel in the high half.
  Put32(1 | (24u << 16));
  Put32(0);
  Put32(bits);
  Put32(0);
  Put32(0);
  Put32(0);
  Put32(0);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  // The input rows are top-down and unpadded, so they are written last row first. A row that
  // bgrRows does not fully hold is written as zeros, black, so the bits still fill the announced
  // size.
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t from = static_cast<std::size_t>(y) * rowBytes;
    if (from + rowBytes <= bgrRows.size()) {
      Put(bgrRows.data() + from, rowBytes);
    } else {
      bytes_.resize(bytes_.size() + rowBytes, 0);
    }
    bytes_.resize(bytes_.size() + (stride - rowBytes), 0);
  }
}

// The null brush leaves the inside unfilled. Both stock objects stay selected afterwards.
void EmfWriter::FrameRect(const VRect& rect) {
  SelectObject(kBlackPen);
  SelectObject(kNullBrush);
  Begin(kEmrRectangle, 24);
  PutRect(rect);
}

std::vector<std::uint8_t> EmfWriter::Finish() {
  Begin(kEmrEof, 20);
  Put32(0);   // palette entries
  Put32(16);  // their offset
  Put32(20);  // this record's size again
  // Taken after the end record is written, so that record counts in both length and record total.
  // The offsets 48, 52 and 56 are the places the constructor left at zero.
  Store32(bytes_, 48, static_cast<std::uint32_t>(bytes_.size()));
  Store32(bytes_, 52, records_);
  Store32(bytes_, 56, handles_);
  // Moves the buffer out, so nothing may be appended to this writer afterwards.
  return std::move(bytes_);
}

std::u16string EmfWriter::Utf16Of(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // Keeps the payload bits of the first byte; each following byte adds six. E3 81 82 starts as
    // 3, becomes 0xC1 and ends as 0x3042.
    char32_t code = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= utf8.size()) {
        ok = false;
        break;
      }
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      code = (code << 6) | (c & 0x3F);
    }
    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(u'\uFFFD');
      // Steps over just one byte, so a valid character right after a broken sequence is still
      // found.
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (code >= 0x10000) {
      // Splits the code into a surrogate pair: 0x1F600 leaves 0xF600, which gives 0xD83D and
      // 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}
