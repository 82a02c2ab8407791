#include "content/images/metafile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image_fixtures.h"

using fixtures::Put16;
using fixtures::Put32;

namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// One EMF record: type, size, then the 32-bit parameters.
std::string Record(std::uint32_t type, const std::vector<std::uint32_t>& params) {
  std::string s;
  Put32(s, type);
  Put32(s, static_cast<std::uint32_t>(8 + 4 * params.size()));
  for (std::uint32_t p : params) Put32(s, p);
  return s;
}

// The end-of-file record with `palette` entries right after its fixed fields.
std::string Eof(const std::vector<std::uint32_t>& palette = {}) {
  std::vector<std::uint32_t> params{static_cast<std::uint32_t>(palette.size()), palette.empty() ? 0u : 16u};
  params.insert(params.end(), palette.begin(), palette.end());
  params.push_back(static_cast<std::uint32_t>(20 + 4 * palette.size()));
  return Record(14, params);
}

// The fields of an EMF header, laid out little-endian as the format has them. Sizes, the total
// and the record count left empty are computed from what is really there.
struct EmfLayout {
  std::optional<std::uint32_t> headerSize;
  std::optional<std::uint32_t> totalBytes;
  std::optional<std::uint32_t> recordCount;
  std::uint32_t descriptionLength = 0;  // UTF-16 units
  std::uint32_t descriptionOffset = 0;
  std::uint32_t paletteEntries = 0;
  std::string headerTail;  // inside the header record, after its 88 fixed bytes
  std::vector<std::string> records{Record(43, {0, 0, 9, 9}), Eof()};
  std::string trailing;  // after the declared total
};

std::string Emf(const EmfLayout& layout) {
  std::string body;
  for (const std::string& r : layout.records) body += r;
  std::uint32_t headerSize = layout.headerSize.value_or(static_cast<std::uint32_t>(88 + layout.headerTail.size()));
  std::string h;
  Put32(h, 1);  // header record
  Put32(h, headerSize);
  for (std::uint32_t v : {0u, 0u, 9u, 9u}) Put32(h, v);        // bounds, device units
  for (std::uint32_t v : {0u, 0u, 264u, 264u}) Put32(h, v);    // frame, 0.01 mm
  Put32(h, 0x464D4520);
  Put32(h, 0x10000);
  Put32(h, layout.totalBytes.value_or(static_cast<std::uint32_t>(88 + layout.headerTail.size() + body.size())));
  Put32(h, layout.recordCount.value_or(static_cast<std::uint32_t>(1 + layout.records.size())));
  Put16(h, 1);  // handles
  Put16(h, 0);
  Put32(h, layout.descriptionLength);
  Put32(h, layout.descriptionOffset);
  Put32(h, layout.paletteEntries);
  for (std::uint32_t v : {1024u, 768u, 271u, 203u}) Put32(h, v);  // device in pixels and millimetres
  return h + layout.headerTail + body + layout.trailing;
}

// `text` as UTF-16LE padded to a multiple of 4 bytes.
std::string Utf16Padded(const std::string& text) {
  std::string s;
  for (char c : text) Put16(s, static_cast<unsigned char>(c));
  while (s.size() % 4 != 0) s.push_back('\0');
  return s;
}

// The pixel-format extension of the header: size and offset of the descriptor, OpenGL flag.
std::string PixelFormat(std::uint32_t size, std::uint32_t offset) {
  std::string s;
  Put32(s, size);
  Put32(s, offset);
  Put32(s, 0);
  return s;
}

}  // namespace

TEST(Metafile, EmfHeaderOffsetsAndCountsMustLieInsideTheData) {
  std::string bareEof;
  Put32(bareEof, 14);
  Put32(bareEof, 8);
  std::string shortRecord;
  Put32(shortRecord, 43);
  Put32(shortRecord, 4);
  std::string oddRecord = Record(43, {0, 0, 9, 9});
  oddRecord[4] = 26;
  std::string longRecord = Record(43, {0, 0, 9, 9});
  longRecord[4] = 100;
  const std::string rect = Record(43, {0, 0, 9, 9});
  struct Case {
    const char* name;
    std::function<void(EmfLayout&)> change;
    bool valid;
  } cases[] = {
      {"plain", [](EmfLayout&) {}, true},
      {"description inside the header",
       [](EmfLayout& s) {
         s.descriptionLength = 12;
         s.descriptionOffset = 88;
         s.headerTail = Utf16Padded(std::string("Veltrin\0pic\0", 12));
       },
       true},
      {"palette in the end record",
       [&](EmfLayout& s) {
         s.paletteEntries = 2;
         s.records = {rect, Eof({0xFF, 0xFF00})};
       },
       true},
      {"pixel format inside the header",
       [](EmfLayout& s) { s.headerTail = PixelFormat(8, 108) + std::string(16, '\0'); }, true},
      {"description after the pixel format",
       [](EmfLayout& s) {
         s.descriptionLength = 4;
         s.descriptionOffset = 108;
         s.headerTail = PixelFormat(0, 0) + std::string(8, '\0') + Utf16Padded("abc");
       },
       true},
      {"padding after the declared total", [](EmfLayout& s) { s.trailing = std::string(12, '\0'); }, true},
      {"the 96-byte one: description past the end and a bare end record",
       [&](EmfLayout& s) {
         s.descriptionLength = 10;
         s.descriptionOffset = 0x1000;
         s.records = {bareEof};
       },
       false},
      {"description past the end",
       [](EmfLayout& s) {
         s.descriptionLength = 10;
         s.descriptionOffset = 0x1000;
       },
       false},
      {"description offset past the end with no length", [](EmfLayout& s) { s.descriptionOffset = 5000; }, false},
      {"description running past the header record",
       [](EmfLayout& s) {
         s.descriptionLength = 8;
         s.descriptionOffset = 88;
         s.headerTail = Utf16Padded("abc");
       },
       false},
      {"description length that overflows bytes",
       [](EmfLayout& s) {
         s.descriptionLength = 0x80000002;
         s.descriptionOffset = 88;
         s.headerTail = Utf16Padded("abc");
       },
       false},
      {"description over the fixed header",
       [](EmfLayout& s) {
         s.descriptionLength = 4;
         s.descriptionOffset = 40;
       },
       false},
      {"pixel format past the header", [](EmfLayout& s) { s.headerTail = PixelFormat(40, 4000); }, false},
      {"pixel format over its own fields",
       [](EmfLayout& s) { s.headerTail = PixelFormat(8, 88) + std::string(8, '\0'); }, false},
      {"header size below the fixed header", [](EmfLayout& s) { s.headerSize = 84; }, false},
      {"header size not a multiple of 4",
       [](EmfLayout& s) {
         s.headerSize = 90;
         s.headerTail = std::string(4, '\0');
       },
       false},
      {"header size past the data", [](EmfLayout& s) { s.headerSize = 4096; }, false},
      {"total bytes past the data", [](EmfLayout& s) { s.totalBytes = 4096; }, false},
      {"total bytes cutting off the end record", [](EmfLayout& s) { s.totalBytes = 88 + 24 + 8; }, false},
      {"total bytes below the header", [](EmfLayout& s) { s.totalBytes = 40; }, false},
      {"more records declared than present", [](EmfLayout& s) { s.recordCount = 4; }, false},
      {"fewer records declared than present", [](EmfLayout& s) { s.recordCount = 2; }, false},
      {"no records declared", [](EmfLayout& s) { s.recordCount = 0; }, false},
      {"header palette without one in the end record", [](EmfLayout& s) { s.paletteEntries = 16; }, false},
      {"end record palette past the record",
       [&](EmfLayout& s) {
         s.paletteEntries = 2;
         s.records = {rect, Record(14, {2, 4000, 0, 0, 28})};
       },
       false},
      {"end record palette over its closing size",
       [&](EmfLayout& s) {
         s.paletteEntries = 3;
         s.records = {rect, Record(14, {3, 16, 1, 2, 28})};
       },
       false},
      {"end record shorter than its fields", [&](EmfLayout& s) { s.records = {rect, bareEof}; }, false},
      {"record shorter than 8 bytes", [&](EmfLayout& s) { s.records = {shortRecord, Eof()}; }, false},
      {"record size not a multiple of 4", [&](EmfLayout& s) { s.records = {oddRecord, Eof()}; }, false},
      {"record past the end", [&](EmfLayout& s) { s.records = {longRecord, Eof()}; }, false},
      {"no end record", [&](EmfLayout& s) { s.records = {rect}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmfLayout layout;
    c.change(layout);
    std::string emf = Emf(layout);
    ASSERT_EQ(DetectMetafile(Bytes(emf)), MetafileKind::kEmf);
    int w = -1, h = -1;
    EXPECT_EQ(MetafileFrameSize(Bytes(emf), w, h), c.valid);
    EXPECT_EQ(w, c.valid ? 264 : 0);
    EXPECT_EQ(h, c.valid ? 264 : 0);
    std::string svg;
    EXPECT_EQ(MetafileToSvg(Bytes(emf), svg), c.valid);
    EXPECT_EQ(svg.find("<svg") != std::string::npos, c.valid);
  }
}

TEST(Metafile, EmfCutAnywhereIsRejected) {
  std::string emf = fixtures::EmfFile(20, 10, 0xFF);
  int w = 0, h = 0;
  ASSERT_TRUE(MetafileFrameSize(Bytes(emf), w, h));
  for (std::size_t size = 0; size < emf.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(MetafileFrameSize(Bytes(emf.substr(0, size)), w, h));
  }
}
