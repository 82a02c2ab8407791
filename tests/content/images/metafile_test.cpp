#include "content/images/metafile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/images/picture.h"
#include "image_fixtures.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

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
  std::uint16_t handles = 1;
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
  Put16(h, layout.handles);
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
      // The walk ends at the end record inside the data: a header count that disagrees with the
      // records (LibreOffice writes one short) does not matter.
      {"more records declared than present", [](EmfLayout& s) { s.recordCount = 4; }, true},
      {"fewer records declared than present", [](EmfLayout& s) { s.recordCount = 2; }, true},
      {"no records declared", [](EmfLayout& s) { s.recordCount = 0; }, true},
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

namespace {

// The text of an SVG document's text elements, in document order, run together: libwmf writes one
// element a character when the record spaces its characters, libemf2svg one a record inside CDATA.
std::string SvgText(const std::string& svg) {
  std::string text;
  for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 5)) {
    const std::size_t open = svg.find('>', at);
    const std::size_t close = svg.find("</text>", open);
    if (open == std::string::npos || close == std::string::npos) break;
    std::string inner = svg.substr(open + 1, close - open - 1);
    if (inner.rfind("<![CDATA[", 0) == 0 && inner.size() >= 12) {
      text += inner.substr(9, inner.size() - 12);
      continue;
    }
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&amp;", "&"}}) {
      for (std::size_t e = inner.find(entity); e != std::string::npos; e = inner.find(entity, e + 1))
        inner.replace(e, std::string(entity).size(), character);
    }
    text += inner;
  }
  return text;
}

std::string ReadData(const char* name) { return vt_test::ReadFileBytes(vt_test::DataFile(name)); }

// One WMF text record in `charset`, spaced character by character (so libwmf hands the bytes over
// one at a time), in a placeable WMF of its own.
std::string WmfWithText(std::uint8_t charset, const std::string& bytes) {
  std::string records;
  // The font: height, width, escapement, orientation, weight, italic, underline, strike-out, the
  // character set, precisions, quality, pitch, then the face.
  std::string font;
  for (unsigned v : {20u, 0u, 0u, 0u, 400u}) Put16(font, v);
  font += std::string{0, 0, 0, static_cast<char>(charset), 0, 0, 0, 0};
  font += std::string("Arial\0", 6);
  Put32(records, static_cast<std::uint32_t>(3 + font.size() / 2));
  Put16(records, 0x02FB);
  records += font;
  Put32(records, 4);
  Put16(records, 0x012D);  // select object 0
  Put16(records, 0);
  std::string text;
  Put16(text, 50);  // y, x
  Put16(text, 10);
  Put16(text, static_cast<unsigned>(bytes.size()));
  Put16(text, 0);  // options
  text += bytes;
  if (text.size() % 2 != 0) text.push_back('\0');
  for (std::size_t k = 0; k < bytes.size(); ++k) Put16(text, 12);
  Put32(records, static_cast<std::uint32_t>(3 + text.size() / 2));
  Put16(records, 0x0A32);
  records += text;
  Put32(records, 3);  // end
  Put16(records, 0);
  std::string wmf;
  Put32(wmf, 0x9AC6CDD7);
  Put16(wmf, 0);
  for (unsigned v : {0u, 0u, 400u, 100u, 1440u}) Put16(wmf, v);  // bounds, units per inch
  Put32(wmf, 0);
  std::uint16_t sum = 0;
  for (std::size_t k = 0; k < 20; k += 2) sum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(wmf[k]) | static_cast<unsigned char>(wmf[k + 1]) << 8);
  Put16(wmf, sum);
  std::string header;
  Put16(header, 1);
  Put16(header, 9);
  Put16(header, 0x0300);
  Put32(header, static_cast<std::uint32_t>((18 + records.size()) / 2));
  Put16(header, 1);  // objects
  Put32(header, static_cast<std::uint32_t>(3 + font.size() / 2 > 3 + text.size() / 2 ? 3 + font.size() / 2 : 3 + text.size() / 2));
  Put16(header, 0);
  return wmf + header + records;
}

// One EMF text record with bytes in `charset` (EMR_EXTTEXTOUTA), spaced character by character,
// after a font of that character set is made and selected.
std::string EmfWithText(std::uint8_t charset, const std::string& bytes) {
  std::string font;
  Put32(font, 1);  // object index
  for (std::uint32_t v : {20u, 0u, 0u, 0u, 400u}) Put32(font, v);
  font += std::string{0, 0, 0, static_cast<char>(charset), 0, 0, 0, 0};
  font += Utf16Padded("Arial") + std::string(64 - Utf16Padded("Arial").size(), '\0');
  std::string create;
  Put32(create, 82);
  Put32(create, static_cast<std::uint32_t>(8 + font.size()));
  create += font;
  std::string text;
  for (std::uint32_t v : {0u, 0u, 100u, 30u}) Put32(text, v);  // bounds
  Put32(text, 1);  // graphics mode
  Put32(text, 0);  // scales
  Put32(text, 0);
  Put32(text, 10);  // reference point
  Put32(text, 20);
  Put32(text, static_cast<std::uint32_t>(bytes.size()));
  std::string string = bytes;
  while (string.size() % 4 != 0) string.push_back('\0');
  Put32(text, 76);  // the string right after the fixed fields
  Put32(text, 0);   // options
  for (std::uint32_t v : {0u, 0u, 0u, 0u}) Put32(text, v);
  Put32(text, static_cast<std::uint32_t>(76 + string.size()));
  text += string;
  for (std::size_t k = 0; k < bytes.size(); ++k) Put32(text, 12);
  std::string out;
  Put32(out, 83);
  Put32(out, static_cast<std::uint32_t>(8 + text.size()));
  out += text;
  EmfLayout layout;
  layout.handles = 2;
  layout.records = {create, Record(37, {1}), out, Eof()};
  return Emf(layout);
}

}  // namespace

// Metafiles made by LibreOffice (tests/content/images/data, converted with "soffice --headless
// --convert-to emf|wmf" from the .fodg beside them): an 8 x 6 cm drawing with a green rectangle
// top left, a blue ellipse top right, a 2 x 2 red and blue checked bitmap bottom left and the text
// 日本語 bottom right. LibreOffice writes the EMF's record count one short and the WMF's text in
// GB2312 bytes; both load, and their drawing has each shape where the drawing has it.
TEST(Metafile, LibreOfficeMetafilesLoadAndDraw) {
  struct Spot {
    double x, y;  // fractions of the picture's width and height
    COLORREF colour;
  };
  struct Row {
    const char* file;
    std::vector<Spot> spots;
  } rows[] = {
      {"libreoffice_shapes.emf",
       {{0.21, 0.2, RGB(0, 0xC0, 0)}, {0.75, 0.23, RGB(0, 0, 0xFF)}, {0.11, 0.58, RGB(0xFF, 0, 0)},
        {0.24, 0.58, RGB(0, 0, 0xFF)}, {0.11, 0.75, RGB(0, 0, 0xFF)}, {0.24, 0.75, RGB(0xFF, 0, 0)},
        {0.5, 0.4, RGB(0xFF, 0xFF, 0xFF)}}},
      // libwmf writes each colour as the nearest SVG colour name: the green is "limegreen".
      {"libreoffice_shapes.wmf",
       {{0.21, 0.2, RGB(0x32, 0xCD, 0x32)}, {0.75, 0.23, RGB(0, 0, 0xFF)}, {0.11, 0.58, RGB(0xFF, 0, 0)},
        {0.24, 0.58, RGB(0, 0, 0xFF)}, {0.11, 0.75, RGB(0, 0, 0xFF)}, {0.24, 0.75, RGB(0xFF, 0, 0)},
        {0.5, 0.4, RGB(0xFF, 0xFF, 0xFF)}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const std::string bytes = ReadData(row.file);
    ASSERT_FALSE(bytes.empty());
    int hmWidth = 0, hmHeight = 0;
    ASSERT_TRUE(MetafileFrameSize(Bytes(bytes), hmWidth, hmHeight));
    EXPECT_NEAR(hmWidth, 8000, 10);
    EXPECT_NEAR(hmHeight, 6000, 10);
    CPicture picture;
    ASSERT_TRUE(picture.Load(vt_test::InternalPath(vt_test::DataFile(row.file)), false));
    constexpr int kWidth = 400, kHeight = 300;
    std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(kWidth, kHeight);
    ASSERT_NE(bitmap, nullptr);
    bitmap->Fill(0xFFFFFF);
    platform::gfx::Dc dc(bitmap.get());
    ASSERT_TRUE(picture.Draw(&dc, 0, 0, kWidth, kHeight));
    for (const Spot& spot : row.spots) {
      SCOPED_TRACE(testing::Message() << spot.x << ", " << spot.y);
      EXPECT_EQ(bitmap->GetPixel(static_cast<int>(spot.x * kWidth), static_cast<int>(spot.y * kHeight)), spot.colour);
    }
    // The text is drawn: dark pixels where it stands (3.2 to 7.7 cm across, from 3.4 cm down; libwmf
    // sets it about a line lower than the drawing has it).
    int dark = 0;
    for (int y = kHeight * 34 / 60; y < kHeight; ++y)
      for (int x = kWidth * 32 / 80; x < kWidth * 77 / 80; ++x)
        if (const COLORREF c = bitmap->GetPixel(x, y); GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80)
          ++dark;
    EXPECT_GT(dark, 1000);
    std::string svg;
    ASSERT_TRUE(MetafileToSvg(Bytes(bytes), svg));
    EXPECT_EQ(SvgText(svg), "日本語");
  }
}

// LibreOffice's WMF of Western, Greek and Russian lines writes each in its own font character set
// (ANSI, Greek, Russian): each reaches the SVG as the text it was.
TEST(Metafile, LibreOfficeWmfTextOfSeveralCharacterSets) {
  const std::string bytes = ReadData("libreoffice_western.wmf");
  std::string svg;
  ASSERT_TRUE(MetafileToSvg(Bytes(bytes), svg));
  EXPECT_EQ(SvgText(svg), "GrüßeΩμέγαПривет");
}

// The text records of both metafile kinds in every font character set the records name: the bytes
// are decoded from the set's code page before they reach the SVG, which is declared UTF-8, and the
// SVG draws. Bytes that decode to nothing become U+FFFD; no byte of the SVG is invalid UTF-8, and
// markup characters in the text are escaped.
TEST(Metafile, TextOfEveryCharacterSetReachesTheSvgAsUtf8) {
  const std::string bad = "\xEF\xBF\xBD";
  struct Row {
    const char* name;
    std::uint8_t charset;
    std::string bytes;
    std::string text;
    std::string wmfText;  // where the WMF's differs
  } rows[] = {
      {"ANSI", 0, "Gr\xFC\xDF" "e", "Grüße", ""},
      {"Shift_JIS", 128, "\x93\xFA\x96\x7B\x8C\xEA", "日本語", ""},
      {"Shift_JIS with half-width kana", 128, "\xB1\xB2" "A", "ｱｲA", ""},
      {"default (the system's)", 1, "\x93\xFA", "日", ""},
      {"GB2312", 134, "\xC8\xD5\xB1\xBE", "日本", ""},
      {"Hangul", 129, "\xC7\xD1", "한", ""},
      {"Big5", 136, "\xA4\xA4", "中", ""},
      {"Greek", 161, "\xD9\xEC", "Ωμ", ""},
      {"Turkish", 162, "\xFE", "ş", ""},
      {"Hebrew", 177, "\xF9", "ש", ""},
      {"Arabic", 178, "\xC7", "ا", ""},
      {"Baltic", 186, "\xE0", "ą", ""},
      {"Russian", 204, "\xCF\xF0", "Пр", ""},
      {"Eastern Europe", 238, "\xB9", "ą", ""},
      {"Thai", 222, "\xA1", "ก", ""},
      {"unknown character set", 99, "A\x80", "A" + bad, ""},
      {"byte no character starts", 128, "A\xA0" "B", "A" + bad + "B", ""},
      // libwmf hands a spaced text over a byte at a time: a lead byte the record ends with has no
      // character to be drawn with and is left out.
      {"lead byte without a trail", 128, "A\x93", "A" + bad, "A"},
      {"markup characters", 0, "a<b&c>", "a<b&c>", ""},
  };
  for (const Row& row : rows) {
    for (const bool emf : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (emf ? " EMF" : " WMF"));
      const std::string file = emf ? EmfWithText(row.charset, row.bytes) : WmfWithText(row.charset, row.bytes);
      std::string svg;
      ASSERT_TRUE(MetafileToSvg(Bytes(file), svg));
      EXPECT_EQ(SvgText(svg), emf || row.wmfText.empty() ? row.text : row.wmfText) << svg;
      // librsvg reads the document only when it is well-formed UTF-8.
      CPicture picture;
      ASSERT_TRUE(picture.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()),
                                         static_cast<long>(file.size())));
      std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(200, 50);
      ASSERT_NE(bitmap, nullptr);
      platform::gfx::Dc dc(bitmap.get());
      EXPECT_TRUE(picture.Draw(&dc, 0, 0, 200, 50));
    }
  }
}
