#include "core/fontinfo.h"

#include <gtest/gtest.h>

#include "core/bytearray.h"

#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace {

// A record whose every field differs from the defaults.
FONT_INFO Distinct() {
  FONT_INFO f;
  f.faceName = Sjis("ＭＳ 明朝");
  f.bold = 1;
  f.italic = 1;
  f.reserved = 7;
  f.underline = 1;
  f.size = 240;
  f.textColor = 0x0000FF;
  f.backFill = 0;
  f.backColor = 0x00FF00;
  f.vertical = 1;
  f.lineGap = 3;
  f.align = 2;
  return f;
}

}  // namespace

TEST(FontInfo, Defaults) {
  FONT_INFO f;
  EXPECT_EQ(f.faceName, "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");  // 13 bytes, ASCII blank
  EXPECT_EQ(f.bold, 0);
  EXPECT_EQ(f.italic, 0);
  EXPECT_EQ(f.reserved, 0);
  EXPECT_EQ(f.underline, 0);
  EXPECT_EQ(f.size, 105);
  EXPECT_EQ(f.textColor, 0u);
  EXPECT_EQ(f.backFill, 1);
  EXPECT_EQ(f.backColor, 0xFFFFFFu);
  EXPECT_EQ(f.vertical, 0);
  EXPECT_EQ(f.lineGap, 0);
  EXPECT_EQ(f.align, 0);

  FONT_INFO g = Distinct();
  EXPECT_EQ(g.Init(), 0);
  EXPECT_EQ(g, FONT_INFO());
}

TEST(FontInfo, CopyAndAssignmentKeepTheFourthStyleValue) {
  FONT_INFO source = Distinct();
  FONT_INFO copy(source);
  EXPECT_EQ(copy, source);
  FONT_INFO assigned;
  assigned = source;
  EXPECT_EQ(assigned.reserved, 7);
  EXPECT_EQ(assigned, source);
}

TEST(FontInfo, CopyMaskedCopiesExactlyTheMaskedFields) {
  const FONT_INFO source = Distinct();
  const FONT_INFO base;
  // Each bit and the fields it must move; every other field must stay as it was.
  struct Row {
    int mask;
    const char* name;
    void (*expect)(FONT_INFO& e, const FONT_INFO& s);
  } rows[] = {
      {FONT_FACE, "face", [](FONT_INFO& e, const FONT_INFO& s) { e.faceName = s.faceName; }},
      {FONT_BOLD, "bold", [](FONT_INFO& e, const FONT_INFO& s) { e.bold = s.bold; }},
      {FONT_ITALIC, "italic", [](FONT_INFO& e, const FONT_INFO& s) { e.italic = s.italic; }},
      {FONT_RESERVED, "reserved", [](FONT_INFO& e, const FONT_INFO& s) { e.reserved = s.reserved; }},
      {FONT_UNDERLINE, "underline", [](FONT_INFO& e, const FONT_INFO& s) { e.underline = s.underline; }},
      {FONT_SIZE, "size", [](FONT_INFO& e, const FONT_INFO& s) { e.size = s.size; }},
      {FONT_COLOR, "colour", [](FONT_INFO& e, const FONT_INFO& s) { e.textColor = s.textColor; }},
      {FONT_BACK, "background",
       [](FONT_INFO& e, const FONT_INFO& s) {
         e.backFill = s.backFill;
         e.backColor = s.backColor;
       }},
      {FONT_VERTICAL, "vertical", [](FONT_INFO& e, const FONT_INFO& s) { e.vertical = s.vertical; }},
      {FONT_LINEGAP, "line gap", [](FONT_INFO& e, const FONT_INFO& s) { e.lineGap = s.lineGap; }},
      {FONT_ALIGN, "alignment", [](FONT_INFO& e, const FONT_INFO& s) { e.align = s.align; }},
  };
  ASSERT_EQ(std::size(rows), 11u);
  int all = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FONT_INFO target = base;
    EXPECT_TRUE(target.CopyMasked(row.mask, &source));
    FONT_INFO expected = base;
    row.expect(expected, source);
    EXPECT_EQ(target, expected);
    all |= row.mask;
  }
  EXPECT_EQ(all, 0x7FF);

  FONT_INFO full = base;
  EXPECT_TRUE(full.CopyMasked(FONT_FULL, &source));
  FONT_INFO expected = source;
  expected.reserved = base.reserved;  // the full format leaves the fourth style value out
  EXPECT_EQ(full, expected);
}

TEST(FontInfo, CopyMaskedWithNothingToCopy) {
  const FONT_INFO source = Distinct();
  struct Row {
    int mask;
    const FONT_INFO* from;
  } rows[] = {{0, &source}, {0x800, &source}, {~0x7FF, &source}, {FONT_FULL, nullptr}, {0, nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mask);
    FONT_INFO target;
    EXPECT_FALSE(target.CopyMasked(row.mask, row.from));
    EXPECT_EQ(target, FONT_INFO());
  }
  // Undefined bits beside a defined one do not matter.
  FONT_INFO target;
  EXPECT_TRUE(target.CopyMasked(0x800 | FONT_SIZE, &source));
  EXPECT_EQ(target.size, 240);
}

// ---- Byte form -----------------------------------------------------------------------------------

namespace {

// The record of a default FONT_INFO, written by hand from the record's table: type 9, body length
// 39 (13-byte face + 26), face and its zero byte, bold, italic, underline, size 105, text colour
// 0, fill 1, background 0xFFFFFF, vertical, line gap, alignment.
const std::string kDefaultRecord = std::string(
    "\x00\x00\x00\x09"
    "\x00\x00\x00\x27"
    "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E\x00"
    "\x00\x00\x00"
    "\x00\x00\x00\x69"
    "\x00\x00\x00\x00"
    "\x01"
    "\x00\xFF\xFF\xFF"
    "\x00"
    "\x00\x00\x00\x00"
    "\x00\x00\x00\x00",
    47);

std::string Bytes(const FONT_INFO& f) {
  ByteArrayC out;
  f.Write(out);
  return out.ToBytes();
}

}  // namespace

TEST(FontInfoBytes, DefaultRecordIsTheHandWrittenOne) {
  EXPECT_EQ(Bytes(FONT_INFO()), kDefaultRecord);
  FONT_INFO read = Distinct();
  ByteArrayC data(kDefaultRecord);
  std::int64_t cursor = 0;
  EXPECT_TRUE(read.Read(cursor, data));
  EXPECT_EQ(cursor, 47);
  FONT_INFO expected;
  expected.reserved = 7;  // not in the record: kept
  EXPECT_EQ(read, expected);
}

TEST(FontInfoBytes, RoundTripOverFieldValues) {
  std::vector<FONT_INFO> cases;
  cases.push_back(FONT_INFO());
  cases.push_back(Distinct());
  FONT_INFO empty_face;
  empty_face.faceName = "";
  empty_face.size = -1;
  empty_face.align = -7;
  empty_face.textColor = 0xFFFFFFFF;
  cases.push_back(empty_face);
  FONT_INFO dbcs;
  dbcs.faceName = Sjis("ソ表示");  // trail bytes 0x5C
  dbcs.lineGap = 4;
  dbcs.align = 1;
  cases.push_back(dbcs);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string bytes = Bytes(cases[i]);
    ByteArrayC data(bytes);
    FONT_INFO read;
    read.reserved = 3;
    std::int64_t cursor = 0;
    ASSERT_TRUE(read.Read(cursor, data));
    EXPECT_EQ(cursor, static_cast<std::int64_t>(bytes.size()));
    FONT_INFO expected = cases[i];
    expected.reserved = 3;
    EXPECT_EQ(read, expected);
    EXPECT_EQ(Bytes(read), bytes);  // and written again, the same bytes
    EXPECT_EQ(bytes.size(), read.faceName.size() + 26 + 8);  // body: face + 26
  }
}

TEST(FontInfoBytes, FlagsAreWrittenAsOneAndReadAsOne) {
  FONT_INFO f;
  f.bold = 700;
  f.italic = -1;
  f.underline = 2;
  f.backFill = 5;
  f.vertical = 9;
  std::string bytes = Bytes(f);
  EXPECT_EQ(bytes.substr(22, 3), std::string("\x01\x01\x01", 3));
  // Any non-zero flag byte reads as 1.
  std::string odd = kDefaultRecord;
  odd[22] = '\x7F';
  odd[33] = '\x00';
  odd[38] = '\xFF';
  FONT_INFO read;
  std::int64_t cursor = 0;
  ByteArrayC data(odd);
  ASSERT_TRUE(read.Read(cursor, data));
  EXPECT_EQ(read.bold, 1);
  EXPECT_EQ(read.backFill, 0);
  EXPECT_EQ(read.vertical, 1);
}

TEST(FontInfoBytes, WriteReplacesTheArray) {
  ByteArrayC out(std::string("junk"));
  FONT_INFO().Write(out);
  EXPECT_EQ(out.ToBytes(), kDefaultRecord);
}

TEST(FontInfoBytes, TruncatedRecordsChangeNothing) {
  const FONT_INFO before = Distinct();
  for (size_t cut = 0; cut < kDefaultRecord.size(); ++cut) {
    SCOPED_TRACE(cut);
    ByteArrayC data(kDefaultRecord.substr(0, cut));
    FONT_INFO read = before;
    std::int64_t cursor = 0;
    EXPECT_FALSE(read.Read(cursor, data));
    EXPECT_EQ(read, before);
    // A whole header puts the cursor at the record's end, beyond the data. A length cut short
    // is made of the bytes that were there (zeros here); a cut type leaves the cursor behind it.
    if (cut >= 8) {
      EXPECT_EQ(cursor, 47);
    } else if (cut > 4) {
      EXPECT_EQ(cursor, 8);
    } else {
      EXPECT_LE(cursor, static_cast<std::int64_t>(cut));
    }
  }
}

TEST(FontInfoBytes, BodyLengthBoundsTheRead) {
  const FONT_INFO before = Distinct();
  // A body length too short for the fields, followed by more data: the body may not borrow the
  // following bytes.
  std::string shortBody = kDefaultRecord;
  shortBody[7] = '\x20';
  shortBody += std::string(16, '\0');
  ByteArrayC data(shortBody);
  FONT_INFO read = before;
  std::int64_t cursor = 0;
  EXPECT_FALSE(read.Read(cursor, data));
  EXPECT_EQ(read, before);
  EXPECT_EQ(cursor, 8 + 0x20);

  // A longer body: the fields are read and the rest of the body skipped.
  std::string longBody = kDefaultRecord.substr(0, 7) + '\x2B' + kDefaultRecord.substr(8) + "abcd";
  ByteArrayC longData(longBody);
  cursor = 0;
  EXPECT_TRUE(read.Read(cursor, longData));
  EXPECT_EQ(cursor, 8 + 0x2B);
  EXPECT_EQ(read.size, 105);

  // A face without its zero byte inside the body.
  std::string noNul = kDefaultRecord;
  noNul[7] = '\x0D';
  ByteArrayC noNulData(noNul.substr(0, 8 + 13));
  read = before;
  cursor = 0;
  EXPECT_FALSE(read.Read(cursor, noNulData));
  EXPECT_EQ(read, before);
}

TEST(FontInfoBytes, ForeignRecordIsSkipped) {
  // An empty tag record (type 7), then a font record.
  std::string stream = std::string("\x00\x00\x00\x07\x00\x00\x00\x05\x00\x00\x00\x00\x00", 13) + Bytes(Distinct());
  ByteArrayC data(stream);
  FONT_INFO read;
  std::int64_t cursor = 0;
  EXPECT_FALSE(read.Read(cursor, data));
  EXPECT_EQ(read, FONT_INFO());
  EXPECT_EQ(cursor, 13);
  EXPECT_TRUE(read.Read(cursor, data));
  EXPECT_EQ(cursor, static_cast<std::int64_t>(stream.size()));
  FONT_INFO expected = Distinct();
  expected.reserved = 0;
  EXPECT_EQ(read, expected);
  // At the end of the data: false, cursor unchanged.
  EXPECT_FALSE(read.Read(cursor, data));
  EXPECT_EQ(cursor, static_cast<std::int64_t>(stream.size()));
  std::int64_t negative = -1;
  EXPECT_FALSE(read.Read(negative, data));
  EXPECT_EQ(negative, -1);
}

TEST(FontInfoBytes, ReadBodyAlone) {
  ByteArrayC data(kDefaultRecord.substr(8));
  FONT_INFO read = Distinct();
  std::int64_t cursor = 0;
  ASSERT_TRUE(read.ReadBody(cursor, data));
  EXPECT_EQ(cursor, 39);
  EXPECT_EQ(read.faceName, FONT_INFO().faceName);
  ByteArrayC cut(kDefaultRecord.substr(8, 30));
  read = Distinct();
  cursor = 0;
  EXPECT_FALSE(read.ReadBody(cursor, cut));
  EXPECT_EQ(cursor, 0);
  EXPECT_EQ(read, Distinct());
}
