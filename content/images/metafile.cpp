#include "content/images/metafile.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdlib>
#include <vector>

#include "content/images/dib.h"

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
// least 8 bytes, a multiple of 4 and inside the declared total, the record count met exactly at
// the end-of-file record, and that record's palette inside it and agreeing with the header's.
bool CheckEmf(std::span<const std::uint8_t> b) {
  if (b.size() < kEmfFixedHeaderSize || ReadLE32(&b[0]) != kEmfHeaderRecord) return false;
  std::uint32_t headerSize = ReadLE32(&b[4]);
  if (headerSize < kEmfFixedHeaderSize || headerSize % 4 != 0 || headerSize > b.size()) return false;
  std::uint32_t totalBytes = ReadLE32(&b[48]), recordCount = ReadLE32(&b[52]);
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
  std::uint32_t records = 0;
  while (pos + 8 <= totalBytes) {
    std::uint32_t type = ReadLE32(&b[pos]), size = ReadLE32(&b[pos + 4]);
    if (size < 8 || size % 4 != 0 || size > totalBytes - pos) return false;
    if (++records > recordCount) return false;
    if (type == kEmfEofRecord) {
      if (size < kEmfEofMinSize) return false;
      std::uint32_t eofEntries = ReadLE32(&b[pos + 8]), eofOffset = ReadLE32(&b[pos + 12]);
      // The palette lies between the fixed fields and the closing size field.
      if (eofEntries != 0 && !AreaInside(eofOffset, eofEntries, 4, 16, size - 4)) return false;
      return eofEntries == paletteEntries && records == recordCount;
    }
    pos += size;
  }
  return false;
}

// libwmf writes SVG without the SVG namespace, which librsvg needs to know the elements.
void AddSvgNamespace(std::string& svg) {
  std::size_t tag = svg.find("<svg");
  if (tag == std::string::npos) return;
  std::size_t end = svg.find('>', tag);
  if (svg.substr(tag, end - tag).find("xmlns=") != std::string::npos) return;
  svg.insert(tag + 4, " xmlns=\"http://www.w3.org/2000/svg\"");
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
  if (ok) AddSvgNamespace(svg);
  return ok;
}

bool EmfToSvg(std::span<const std::uint8_t> bytes, std::string& svg) {
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  options.emfplus = true;
  std::vector<char> copy(bytes.begin(), bytes.end());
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
  return DetectMetafile(bytes) == MetafileKind::kWmf ? WmfToSvg(bytes, svg) : EmfToSvg(bytes, svg);
}
