#include "content/images/metafile.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "content/images/dib.h"
#include "content/images/png_glue.h"
#include "platform/text/charset.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;

// Walks the WMF records after the placeable and standard headers: each at least 3 words, inside
// the data and no longer than the header's largest record, up to the end record.
bool CheckWmf(std::span<const std::uint8_t> b) {
  if (b.size() < kPlaceableSize + kWmfHeaderSize) return false;
  const std::uint8_t* h = &b[kPlaceableSize];
  std::uint16_t type = ReadLE16(h), headerWords = ReadLE16(h + 2);
  std::uint32_t maxRecord = ReadLE32(h + 12);
  if ((type != 1 && type != 2) || headerWords != 9) return false;
  if (maxRecord < 3 || maxRecord > b.size() / 2) return false;
  std::size_t pos = kPlaceableSize + kWmfHeaderSize;
  while (pos + 6 <= b.size()) {
    std::uint32_t words = ReadLE32(&b[pos]);
    std::uint16_t function = ReadLE16(&b[pos + 4]);
    if (words < 3 || words > maxRecord || std::uint64_t{words} * 2 > b.size() - pos) return false;
    if (function == 0) return true;
    pos += std::size_t{words} * 2;
  }
  return false;
}

constexpr std::size_t kEmfFixedHeaderSize = 88;
constexpr std::size_t kEmfPixelFormatEnd = 100;  // a header this long also names a pixel format
constexpr std::uint32_t kEmfHeaderRecord = 1;
constexpr std::uint32_t kEmfEofRecord = 14;
constexpr std::uint32_t kEmfEofMinSize = 20;  // type, size, palette count and offset, last size

// Whether `count` items of `unit` bytes from `offset` lie within [from, end); an empty area must
// still start there. Wide arithmetic, so hostile counts cannot wrap.
bool AreaInside(std::uint64_t offset, std::uint64_t count, std::uint64_t unit, std::uint64_t from, std::uint64_t end) {
  return offset >= from && offset <= end && count * unit <= end - offset;
}

// Checks the EMF header and walks the records. The conversion library trusts every offset and
// count it is given, so each is held against the bytes present: the description (UTF-16 units)
// and pixel format inside the header record, the declared total inside the data, each record at
// least 8 bytes, a multiple of 4 and inside the declared total, the walk ending at the end-of-file
// record, and that record's palette inside it and agreeing with the header's. The header's record
// count is not held against the records: other programs write it one short (LibreOffice does), and
// the walk, not the count, is what the conversion follows.
bool CheckEmf(std::span<const std::uint8_t> b) {
  if (b.size() < kEmfFixedHeaderSize || ReadLE32(&b[0]) != kEmfHeaderRecord) return false;
  std::uint32_t headerSize = ReadLE32(&b[4]);
  if (headerSize < kEmfFixedHeaderSize || headerSize % 4 != 0 || headerSize > b.size()) return false;
  std::uint32_t totalBytes = ReadLE32(&b[48]);
  if (totalBytes > b.size() || totalBytes < std::uint64_t{headerSize} + kEmfEofMinSize) return false;
  std::uint32_t descriptionLength = ReadLE32(&b[60]), descriptionOffset = ReadLE32(&b[64]);
  if ((descriptionLength != 0 || descriptionOffset != 0) &&
      !AreaInside(descriptionOffset, descriptionLength, 2, kEmfFixedHeaderSize, headerSize))
    return false;
  std::uint32_t paletteEntries = ReadLE32(&b[68]);
  // The pixel-format fields exist when the header is long enough and no description starts
  // where they would be.
  if (headerSize >= kEmfPixelFormatEnd && (descriptionLength == 0 || descriptionOffset >= kEmfPixelFormatEnd)) {
    std::uint32_t formatSize = ReadLE32(&b[88]), formatOffset = ReadLE32(&b[92]);
    if ((formatSize != 0 || formatOffset != 0) &&
        !AreaInside(formatOffset, formatSize, 1, kEmfPixelFormatEnd, headerSize))
      return false;
  }
  std::size_t pos = 0;
  while (pos + 8 <= totalBytes) {
    std::uint32_t type = ReadLE32(&b[pos]), size = ReadLE32(&b[pos + 4]);
    if (size < 8 || size % 4 != 0 || size > totalBytes - pos) return false;
    if (type == kEmfEofRecord) {
      if (size < kEmfEofMinSize) return false;
      std::uint32_t eofEntries = ReadLE32(&b[pos + 8]), eofOffset = ReadLE32(&b[pos + 12]);
      // The palette lies between the fixed fields and the closing size field.
      if (eofEntries != 0 && !AreaInside(eofOffset, eofEntries, 4, 16, size - 4)) return false;
      return eofEntries == paletteEntries;
    }
    pos += size;
  }
  return false;
}

// libwmf writes SVG without the SVG namespace, which librsvg needs to know the elements, and
// without the link namespace of the bitmaps' pictures.
void AddSvgNamespace(std::string& svg) {
  std::size_t tag = svg.find("<svg");
  if (tag == std::string::npos) return;
  std::size_t end = svg.find('>', tag);
  const std::string root = svg.substr(tag, end - tag);
  if (root.find("xmlns:xlink=") == std::string::npos)
    svg.insert(tag + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
  if (root.find("xmlns=") == std::string::npos) svg.insert(tag + 4, " xmlns=\"http://www.w3.org/2000/svg\"");
}

// Text as it may stand between the tags of an XML document: the markup characters as entities and
// the control characters XML forbids as U+FFFD.
std::string XmlText(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
          out += "\xEF\xBF\xBD";
        else
          out.push_back(c);
    }
  }
  return out;
}

// The text drawing of one WMF conversion. libwmf hands the device a text record's bytes as they
// are, in the character set of the font, and writes them unescaped into an SVG document declared
// UTF-8; a text with spacing it hands over one byte at a time, so a double-byte character comes
// as its lead byte and then its trail byte. The conversion's own drawer turns the bytes into
// escaped UTF-8 first, holding a lone lead byte back until its trail arrives.
struct WmfTextDrawing {
  void (*draw)(wmfAPI*, wmfDrawText_t*) = nullptr;
  std::string lead;       // a lead byte waiting for its trail
  int lead_charset = 0;
  wmfDrawText_t lead_at{};  // where the waiting character goes
};
thread_local WmfTextDrawing* t_wmf_text = nullptr;

void DrawWmfText(wmfAPI* api, wmfDrawText_t* text) {
  WmfTextDrawing& drawing = *t_wmf_text;
  const wmfFont* font = text->dc != nullptr ? text->dc->font : nullptr;
  const int charset = font != nullptr ? font->lfCharSet : 0;
  std::string bytes = text->str != nullptr ? text->str : "";
  wmfDrawText_t at = *text;
  // A lead byte joins the bytes of the next text in the same character set; otherwise it had no
  // character to belong to and is dropped.
  if (!drawing.lead.empty() && drawing.lead_charset == charset && !bytes.empty()) {
    bytes.insert(0, drawing.lead);
    at.pt = drawing.lead_at.pt;
    at.TL = drawing.lead_at.TL;
    at.BR = drawing.lead_at.BR;
    at.bbox = drawing.lead_at.bbox;
  }
  drawing.lead.clear();
  std::size_t cut = 0;
  const std::vector<platform::text::CharsetChar> chars = platform::text::DecodeCharsetText(charset, bytes, &cut);
  if (chars.empty() && cut > 0) {
    drawing.lead = bytes;
    drawing.lead_charset = charset;
    drawing.lead_at = *text;
    return;
  }
  std::string utf8 = platform::text::CharsToUtf8(chars);
  // A string that ends inside a character: the cut character is a bad byte.
  if (cut > 0) utf8 += "\xEF\xBF\xBD";
  std::string escaped = XmlText(utf8);
  at.str = escaped.data();
  drawing.draw(api, &at);
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                            (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0) |
                            (i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0);
    out.push_back(kDigits[n >> 18 & 63]);
    out.push_back(kDigits[n >> 12 & 63]);
    out.push_back(i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? kDigits[n & 63] : '=');
  }
  return out;
}

// The bitmaps of a WMF. libwmf's SVG device writes an image element for each but, built without
// its PNG writer, leaves the picture out; so the conversion writes the element itself, with the
// bitmap's cropped pixels as an inline PNG, placed as the device places its drawing.
void DrawWmfBitmap(wmfAPI* api, wmfBMP_Draw_t* draw) {
  const wmf_svg_t* data = WMF_SVG_GetData(api);
  if (data == nullptr || data->out == nullptr || draw->bmp.data == nullptr) return;
  const unsigned width = draw->crop.w, height = draw->crop.h;
  if (width == 0 || height == 0 || std::uint64_t{draw->crop.x} + width > draw->bmp.width ||
      std::uint64_t{draw->crop.y} + height > draw->bmp.height ||
      !ImageSizeJustified(width, height, 1, kMaxImagePixels))
    return;
  const double boxWidth = static_cast<double>(data->bbox.BR.x) - data->bbox.TL.x;
  const double boxHeight = static_cast<double>(data->bbox.BR.y) - data->bbox.TL.y;
  if (!(boxWidth > 0) || !(boxHeight > 0)) return;
  // A bottom-up 24-bit DIB of the cropped pixels; libwmf counts the bitmap's rows from its bottom
  // too.
  const std::size_t stride = (std::size_t{width} * 3 + 3) & ~std::size_t{3};
  std::vector<std::uint8_t> dib(40 + stride * height, 0);
  const auto put32 = [&dib](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) dib[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  put32(0, 40);
  put32(4, width);
  put32(8, height);
  dib[12] = 1;
  dib[14] = 24;
  for (unsigned y = 0; y < height; ++y) {
    std::uint8_t* row = &dib[40 + stride * y];
    for (unsigned x = 0; x < width; ++x) {
      wmfRGB rgb{};
      wmf_ipa_bmp_color(api, &draw->bmp, &rgb, draw->crop.x + x, draw->crop.y + y);
      row[3 * x] = rgb.b;
      row[3 * x + 1] = rgb.g;
      row[3 * x + 2] = rgb.r;
    }
  }
  PngWriteParams params;
  params.path = "picture.png";  // the encoder's rules want a name, though it writes to memory
  params.dib = dib;
  std::string png;
  if (!EncodePngFromDIB(params, png)) return;
  double left = (draw->pt.x - data->bbox.TL.x) / boxWidth * data->width;
  double top = (draw->pt.y - data->bbox.TL.y) / boxHeight * data->height;
  double across = draw->pixel_width * width / boxWidth * data->width;
  double down = draw->pixel_height * height / boxHeight * data->height;
  if (across < 0) left += across, across = -across;
  if (down < 0) top += down, down = -down;
  char place[160];
  std::snprintf(place, sizeof place, "<image x=\"%f\" y=\"%f\" width=\"%f\" height=\"%f\" preserveAspectRatio=\"none\" ",
                left, top, across, down);
  std::string element = place;
  element += "xlink:href=\"data:image/png;base64,";
  element += Base64(png);
  element += "\"/>\n";
  // Straight into the stream: libwmf's own printf reuses its argument list when it grows its
  // buffer, which a long element makes it do.
  data->out->sputs(element.data(), data->out->context);
}

bool WmfToSvg(std::span<const std::uint8_t> bytes, std::string& svg) {
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  // Damaged metafiles are reported through the result, not on standard error.
  unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    return false;
  }
  WmfTextDrawing text_drawing;
  auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
  text_drawing.draw = functions->draw_text;
  if (text_drawing.draw == nullptr) {
    wmf_api_destroy(api);
    return false;
  }
  functions->draw_text = DrawWmfText;
  functions->bmp_draw = DrawWmfBitmap;
  WmfTextDrawing* outer = t_wmf_text;
  t_wmf_text = &text_drawing;
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  bool ok = false;
  if (wmf_mem_open(api, copy.data(), static_cast<long>(copy.size())) == wmf_E_None) {
    wmfD_Rect bbox{};
    if (wmf_scan(api, 0, &bbox) == wmf_E_None) {
      wmf_svg_t* data = WMF_SVG_GetData(api);
      data->out = wmf_stream_create(api, nullptr);
      data->Description = const_cast<char*>("picture");
      data->bbox = bbox;
      unsigned int width = 0, height = 0;
      wmf_display_size(api, &width, &height, 96, 96);
      data->width = width;
      data->height = height;
      if (data->out && width > 0 && height > 0 && wmf_play(api, 0, &bbox) == wmf_E_None) ok = true;
      char* text = nullptr;
      unsigned long length = 0;
      // The text belongs to libwmf's memory pool, freed with the API.
      if (data->out) wmf_stream_destroy(api, data->out, &text, &length);
      if (ok && text) svg.assign(text, length);
      ok = ok && text && length > 0;
    }
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  t_wmf_text = outer;
  if (ok) AddSvgNamespace(svg);
  return ok;
}

constexpr std::uint32_t kEmfSaveDc = 33;
constexpr std::uint32_t kEmfRestoreDc = 34;
constexpr std::uint32_t kEmfSelectObject = 37;
constexpr std::uint32_t kEmfCreateFont = 82;
constexpr std::uint32_t kEmfTextOutA = 83;
constexpr std::uint32_t kEmfTextOutW = 84;
constexpr std::uint32_t kStockObject = 0x80000000;
constexpr std::size_t kTextOutFixedSize = 76;  // up to and with the offset of the spacing
constexpr std::uint32_t kTextOutSpacingXY = 0x2000;  // two spacing values a character

// The character set of a stock font: the ANSI ones are ANSI, the OEM one OEM, the system's the
// system's (default).
int StockFontCharset(std::uint32_t object) {
  switch (object & ~kStockObject) {
    case 10: return 255;
    case 11:
    case 12: return 0;
    default: return 1;
  }
}

// An EMF text-out record with bytes (`record`, checked to lie inside the file) turned into one
// with UTF-16 text decoded from `charset`, keeping each character's spacing: a double-byte
// character takes the sum of its two bytes' values. Empty when the record's string or spacing
// does not lie inside it; it then stays as it is.
std::string WideTextOut(std::span<const std::uint8_t> record, int charset) {
  const std::uint32_t size = ReadLE32(&record[4]);
  if (size < kTextOutFixedSize) return {};
  const std::uint32_t count = ReadLE32(&record[44]), offString = ReadLE32(&record[48]);
  const std::uint32_t options = ReadLE32(&record[52]), offDx = ReadLE32(&record[72]);
  const std::uint32_t per_char = (options & kTextOutSpacingXY) != 0 ? 2 : 1;
  if (!AreaInside(offString, count, 1, kTextOutFixedSize, size)) return {};
  const bool spaced = offDx != 0;
  if (spaced && !AreaInside(offDx, count, 4ull * per_char, kTextOutFixedSize, size)) return {};
  const std::string_view text(reinterpret_cast<const char*>(&record[offString]), count);
  const std::vector<platform::text::CharsetChar> chars = platform::text::DecodeCharsetText(charset, text);
  std::string units, spacing;
  std::size_t from = 0;  // the source byte of the next character
  for (const platform::text::CharsetChar& c : chars) {
    std::uint32_t dx[2] = {0, 0};
    for (std::size_t k = 0; spaced && k < c.bytes && from + k < count; ++k)
      for (std::uint32_t axis = 0; axis < per_char; ++axis)
        dx[axis] += ReadLE32(&record[offDx + 4 * ((from + k) * per_char + axis)]);
    from += c.bytes;
    auto put_unit = [&](std::uint32_t unit, bool first) {
      units.push_back(static_cast<char>(unit & 0xFF));
      units.push_back(static_cast<char>(unit >> 8));
      for (std::uint32_t axis = 0; axis < per_char; ++axis) {
        const std::uint32_t v = first ? dx[axis] : 0;
        for (int shift = 0; shift < 32; shift += 8) spacing.push_back(static_cast<char>(v >> shift & 0xFF));
      }
    };
    const char32_t code = c.code > 0x10FFFF || (c.code >= 0xD800 && c.code <= 0xDFFF) ? 0xFFFD : c.code;
    if (code >= 0x10000) {
      put_unit(0xD800 + ((code - 0x10000) >> 10), true);
      put_unit(0xDC00 + ((code - 0x10000) & 0x3FF), false);
    } else {
      put_unit(code, true);
    }
  }
  const auto unit_count = static_cast<std::uint32_t>(units.size() / 2);
  while (units.size() % 4 != 0) units.push_back('\0');
  std::string out(reinterpret_cast<const char*>(record.data()), kTextOutFixedSize);
  const auto put = [&out](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<char>(v >> (8 * k) & 0xFF);
  };
  const auto total = static_cast<std::uint32_t>(kTextOutFixedSize + units.size() + (spaced ? spacing.size() : 0));
  put(0, kEmfTextOutW);
  put(4, total);
  put(44, unit_count);
  put(48, kTextOutFixedSize);
  put(72, spaced ? static_cast<std::uint32_t>(kTextOutFixedSize + units.size()) : 0);
  out += units;
  if (spaced) out += spacing;
  return out;
}

// The EMF with every text-out record that holds bytes (in its font's character set) turned into
// one with UTF-16 text, which the conversion library writes as UTF-8; it would otherwise pass the
// bytes on as they are. The fonts are followed through their creation, selection and the device
// context's saves and restores. `b` is a checked EMF.
std::vector<char> EmfWithWideText(std::span<const std::uint8_t> b) {
  const std::uint32_t totalBytes = ReadLE32(&b[48]);
  std::map<std::uint32_t, int> font_charsets;  // object index -> character set
  std::vector<int> saved;
  int charset = StockFontCharset(kStockObject | 13);  // the system font
  std::vector<char> out;
  out.reserve(totalBytes);
  std::size_t pos = 0;
  while (pos + 8 <= totalBytes) {
    const std::uint32_t type = ReadLE32(&b[pos]), size = ReadLE32(&b[pos + 4]);
    const std::span<const std::uint8_t> record = b.subspan(pos, size);
    std::string wide;
    if (type == kEmfCreateFont && size >= 36) {
      font_charsets[ReadLE32(&record[8])] = record[35];
    } else if (type == kEmfSelectObject && size >= 12) {
      const std::uint32_t object = ReadLE32(&record[8]);
      if ((object & kStockObject) != 0) {
        if ((object & ~kStockObject) >= 10 && (object & ~kStockObject) <= 17) charset = StockFontCharset(object);
      } else if (auto found = font_charsets.find(object); found != font_charsets.end()) {
        charset = found->second;
      }
    } else if (type == kEmfSaveDc) {
      if (saved.size() < 4096) saved.push_back(charset);
    } else if (type == kEmfRestoreDc && size >= 12) {
      const auto relative = static_cast<std::int32_t>(ReadLE32(&record[8]));
      if (relative < 0 && static_cast<std::size_t>(-static_cast<std::int64_t>(relative)) <= saved.size()) {
        saved.resize(saved.size() - static_cast<std::size_t>(-static_cast<std::int64_t>(relative) - 1));
        charset = saved.back();
        saved.pop_back();
      }
    } else if (type == kEmfTextOutA) {
      wide = WideTextOut(record, charset);
    }
    if (wide.empty())
      out.insert(out.end(), record.begin(), record.end());
    else
      out.insert(out.end(), wide.begin(), wide.end());
    if (type == kEmfEofRecord) break;
    pos += size;
  }
  const auto length = static_cast<std::uint32_t>(out.size());
  for (int k = 0; k < 4; ++k) out[48 + k] = static_cast<char>(length >> (8 * k) & 0xFF);
  return out;
}

bool EmfToSvg(std::span<const std::uint8_t> bytes, std::string& svg) {
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  options.emfplus = true;
  std::vector<char> copy = EmfWithWideText(bytes);
  char* out = nullptr;
  std::size_t length = 0;
  int ok = emf2svg(copy.data(), copy.size(), &out, &length, &options);
  if (ok && out && length > 0) svg.assign(out, length);
  std::free(out);
  return ok && !svg.empty();
}

}  // namespace

MetafileKind DetectMetafile(std::span<const std::uint8_t> b) {
  if (b.size() >= kPlaceableSize && ReadLE32(b.data()) == kPlaceableKey) return MetafileKind::kWmf;
  if (b.size() >= 88 && ReadLE32(b.data()) == 1 && ReadLE32(&b[40]) == kEmfSignature) return MetafileKind::kEmf;
  return MetafileKind::kNone;
}

bool MetafileFrameSize(std::span<const std::uint8_t> b, int& hmWidth, int& hmHeight) {
  hmWidth = hmHeight = 0;
  switch (DetectMetafile(b)) {
    case MetafileKind::kWmf: {
      if (!CheckWmf(b)) return false;
      int left = static_cast<std::int16_t>(ReadLE16(&b[6])), top = static_cast<std::int16_t>(ReadLE16(&b[8]));
      int right = static_cast<std::int16_t>(ReadLE16(&b[10])), bottom = static_cast<std::int16_t>(ReadLE16(&b[12]));
      int inch = ReadLE16(&b[14]);
      if (inch == 0) return false;
      hmWidth = static_cast<int>(std::abs(right - left) * 2540LL / inch);
      hmHeight = static_cast<int>(std::abs(bottom - top) * 2540LL / inch);
      break;
    }
    case MetafileKind::kEmf: {
      if (!CheckEmf(b)) return false;
      std::int64_t left = static_cast<std::int32_t>(ReadLE32(&b[24])), top = static_cast<std::int32_t>(ReadLE32(&b[28]));
      std::int64_t right = static_cast<std::int32_t>(ReadLE32(&b[32])), bottom = static_cast<std::int32_t>(ReadLE32(&b[36]));
      std::int64_t w = right - left, h = bottom - top;
      if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
      hmWidth = static_cast<int>(w);
      hmHeight = static_cast<int>(h);
      break;
    }
    case MetafileKind::kNone:
      return false;
  }
  return hmWidth > 0 && hmHeight > 0;
}

bool MetafileToSvg(std::span<const std::uint8_t> bytes, std::string& svg) {
  svg.clear();
  int w = 0, h = 0;
  if (!MetafileFrameSize(bytes, w, h)) return false;
  const bool ok = DetectMetafile(bytes) == MetafileKind::kWmf ? WmfToSvg(bytes, svg) : EmfToSvg(bytes, svg);
  // Whatever a library let through, the document it gives is declared UTF-8 and must be.
  if (ok) svg = platform::text::RepairUtf8(svg);
  return ok;
}

bool HasMetafileExtension(const std::string& path) {
  if (path.size() < 4 || path[path.size() - 4] != '.') return false;
  std::string extension = path.substr(path.size() - 3);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == "wmf" || extension == "emf";
}

void ReportUndrawableMetafile(const std::string& path) {
  using platform::text::Sjis;
  platform::ui::CurrentMessageUi().ShowBox(
      "Veltrin", Sjis("メタファイルを描画できません。壊れているか、読めない形式です。\n") + path,
      platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, nullptr);
}
