// The byte form of rich text: records written by hand from the format's tables, round trips,
// and damaged data that must change nothing.
#include <gtest/gtest.h>

#include "content/richtext/docdata.h"
#include "doc_fixtures.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;
using vt_test::Be32;
using vt_test::DescribeParts;
using vt_test::TestDoc;

namespace {

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }
// The length counts the body alone, not the 8 bytes of type and length before it, so an empty body
// still makes an 8-byte record.
std::string Record(std::uint32_t type, const std::string& body) {
  return Be32(type) + Be32(static_cast<std::uint32_t>(body.size())) + body;
}

// The font record of the default format: "ＭＳ ゴシック" (13 bytes, its blank single-byte) and
// its zero, bold, italic, underline, size 105, colour 0, fill 1, background white, horizontal,
// line gap 0, left.
const std::string kDefaultFontRecord =
    Be32(9) + Be32(39) + "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E" + Byte(0) + Byte(0) + Byte(0) +
    Byte(0) + Be32(105) + Be32(0) + Byte(1) + Be32(0xFFFFFF) + Byte(0) + Be32(0) + Be32(0);

std::string Bytes(const DocPartsSuperC& part) {
  ByteArrayC bytes;
  part.WriteBytes(bytes);
  return bytes.ToBytes();
}

// A document with every kind of part: formats, a separator, breaks, text areas with and without
// attribute, a label, double-byte text.
void FillRich(DocDataC& doc) {
  // Positions count characters and breaks, not bytes: "abc" is 0 to 2, the three double-byte
  // characters 3 to 5, the break 6, "line two" 7 to 14 and the last break 15. The ranges below
  // rely on this.
  doc.InsertText(Sjis("abc日本語\r\nline two\r\n"));
  FONT_INFO f;
  f.bold = 1;
  f.size = 160;
  f.textColor = 0x336699;
  doc.SetCaretAndAnchor(5, 1);
  doc.SetFormat(FONT_BOLD | FONT_SIZE | FONT_COLOR, &f);
  doc.SetCaretAndAnchor(9, 7);
  // Covers [7, 9), the letters "li", and becomes area 1; the second area covers [10, 12) and
  // becomes area 2.
  const int id = doc.AddTextAreaFromSelection();
  auto attribute = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
  attribute->SetChoices({"one", "two"});
  doc.SetTextAreaData(id, std::move(attribute));
  doc.SetCaretAndAnchor(12, 10);
  doc.AddTextAreaFromSelection();
  doc.SetCaretAndAnchor(6, -1);
  // The separator takes a position of its own at 6 and moves everything behind it by one, so it is
  // added after the ranges above have been used.
  doc.ToggleSeparator();
  doc.SetLineGap(3);
  doc.SetWrapWidth(400);
  doc.Relayout();
}

}  // namespace

TEST(DocBytes, PartRecordsByHand) {
  DocPartsAreaC start(true, 5);
  DocPartsAreaC labelled_end(false, 0);
  labelled_end.SetLabel("L");
  DocPartsUniC line_break(DocPartsUniC::kLineBreak);
  DocPartsTxC run("ab");
  // The text run's bytes are given with an explicit length because they contain zeros. Their
  // literal is split before "ab", since a hex escape would otherwise take those letters as digits.
  // The run's length of 3 includes the closing zero.
  struct Row {
    const char* name;
    const DocPartsSuperC* part;
    std::string bytes;
  } rows[] = {
      {"text run", &run, std::string("\0\0\0\x02\0\0\0\x03" "ab\0", 11)},
      {"start marker, empty label", &start, Record(4, Byte(1) + Be32(5) + Byte(1) + Byte(0))},
      {"end marker with a label", &labelled_end, Record(4, Byte(0) + Be32(0) + Byte(1) + "L" + Byte(0))},
      {"line break", &line_break, Record(3, Byte(3) + Be32(0) + kDefaultFontRecord)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Bytes(*row.part), row.bytes);
  }
  // Sizes the format's tables give for the default face.
  EXPECT_EQ(Record(4, Byte(1) + Be32(5) + Byte(1) + Byte(0)).size(), 8u + 7u);
  // 8 bytes of header and 39 of body: 13 for the name, 4 for its zero and the three flags, 4 for
  // the size, 4 for the colour, 1 for the fill, 4 for the background, 1 for the direction, 4 for
  // the line gap and 4 for the alignment.
  EXPECT_EQ(kDefaultFontRecord.size(), 47u);
  // 8 bytes of header, 1 for the unit kind, 4 for the mask and the 47-byte font record.
  EXPECT_EQ(Bytes(line_break).size(), 60u);
  ByteArrayC font;
  FONT_INFO().Write(font);
  EXPECT_EQ(font.ToBytes(), kDefaultFontRecord);
}

TEST(DocBytes, TheDefaultDocument) {
  TestDoc t;
  ByteArrayC bytes;
  t.doc.WriteBytes(bytes);
  // A fresh document has no parts, yet its byte form carries one format unit with the default font
  // inside the parts record.
  const std::string unit = Record(3, Byte(0) + Be32(0xF7) + kDefaultFontRecord);
  const std::string expected = kDefaultFontRecord + Be32(0) + Be32(0) + Be32(0) + Record(1, unit);
  EXPECT_EQ(bytes.ToBytes(), expected);
  // The font record, three 32-bit values, the header of the parts record and the format unit: 127
  // bytes in all.
  EXPECT_EQ(bytes.GetSize(), 47 + 12 + 8 + 60);
}

TEST(DocBytes, PartsReadBack) {
  FONT_INFO f;
  f.faceName = Sjis("ＭＳ 明朝");
  f.italic = 1;
  f.underline = 9;  // any non-zero flag reads back as 1
  DocPartsUniC format(DocPartsUniC::kFormat, FONT_ITALIC | FONT_UNDERLINE | FONT_ALIGN, f);
  DocPartsUniC read;
  std::int64_t cursor = 0;
  const ByteArrayC bytes(Bytes(format));
  ASSERT_TRUE(read.ReadBytes(cursor, bytes));
  EXPECT_EQ(cursor, bytes.GetSize());
  EXPECT_EQ(read.GetUnitKind(), DocPartsUniC::kFormat);
  // Only the low eight bits of the mask have room: alignment (0x400) is lost.
  EXPECT_EQ(read.GetMask(), FONT_ITALIC | FONT_UNDERLINE);
  int mask = 0;
  FONT_INFO font;
  read.GetFont(mask, font);
  EXPECT_EQ(mask, FONT_ITALIC | FONT_UNDERLINE);
  EXPECT_EQ(font.faceName, f.faceName);
  EXPECT_EQ(font.underline, 1);

  DocPartsAreaC marker;
  cursor = 0;
  // The flag bytes 7 and 0x10 show that a set flag need not be 1: the first still means a start
  // marker, and the second reads back as 1.
  ASSERT_TRUE(marker.ReadBytes(cursor, ByteArrayC(Record(4, Byte(7) + Be32(12) + Byte(0x10) + Sjis("ラベル") + Byte(0)))));
  EXPECT_TRUE(marker.IsStart());
  EXPECT_EQ(marker.GetId(), 12);
  EXPECT_EQ(marker.GetSecondFlag(), 1);
  EXPECT_EQ(marker.GetLabel(), Sjis("ラベル"));
}

// A failed read still moves the cursor behind the record by the length its header declares, so
// that a list reader can go on with the next one. This holds even past the end of the data: a
// declared length of 50 gives 8 + 50 = 58 although there are 11 bytes. With a cut header the
// cursor stops at the end of the data.
TEST(DocBytes, DamagedPartRecordsAreNotTaken) {
  struct Row {
    const char* name;
    std::string bytes;
    std::int64_t cursor_after;
  } rows[] = {
      {"text of another type", Record(3, "ab" + Byte(0)), 11},
      {"text without its zero", Record(2, "ab"), 10},
      {"length past the data", Be32(2) + Be32(50) + "ab" + Byte(0), 58},
      {"header cut", Be32(2) + std::string(2, '\0'), 6},
      {"unit with a font record of another type",
       Record(3, Byte(0) + Be32(2) + Record(8, kDefaultFontRecord.substr(8))), 8 + 5 + 47},
      {"unit whose font reaches past the unit", Record(3, Byte(0) + Be32(2) + kDefaultFontRecord.substr(0, 30)),
       8 + 5 + 30},
      {"marker cut", Record(4, Byte(1) + Be32(5)), 13},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ByteArrayC bytes(row.bytes);
    std::unique_ptr<DocPartsSuperC> part;
    // The type is big-endian, so its low byte is the fourth one; it chooses the class that reads
    // the record.
    switch (row.bytes.size() >= 4 ? row.bytes[3] : 2) {
      case 3: part = std::make_unique<DocPartsUniC>(); break;
      case 4: part = std::make_unique<DocPartsAreaC>(); break;
      default: part = std::make_unique<DocPartsTxC>("kept"); break;
    }
    // The part's own byte form serves as a snapshot, to show that a failed read has altered none
    // of the fields that are written.
    const std::string before = Bytes(*part);
    std::int64_t cursor = 0;
    EXPECT_FALSE(part->ReadBytes(cursor, bytes));
    EXPECT_EQ(cursor, row.cursor_after);
    EXPECT_EQ(Bytes(*part), before);
  }
}

TEST(DocBytes, RoundTrip) {
  TestDoc t;
  FillRich(t.doc);
  ASSERT_EQ(t.doc.areas().entries().size(), 2u);
  ByteArrayC bytes;
  t.doc.WriteBytes(bytes);

  TestDoc u;
  u.doc.Empty();
  std::int64_t cursor = 0;
  ASSERT_TRUE(u.doc.ReadBytes(cursor, bytes));
  EXPECT_EQ(cursor, bytes.GetSize());
  ByteArrayC again;
  u.doc.WriteBytes(again);
  // Equal bytes after a second writing cover whatever the format stores; the checks that follow
  // compare what is derived from it, such as line texts and the font at a position.
  EXPECT_EQ(again, bytes);
  StringList texts_a, texts_b;
  t.doc.GetLineTexts(texts_a);
  u.doc.GetLineTexts(texts_b);
  EXPECT_EQ(texts_b, texts_a);
  EXPECT_EQ(u.doc.GetLineGap(), 3);
  EXPECT_EQ(u.doc.GetWrapWidth(), 400);
  std::string a, b;
  t.doc.GetPlainText(a, true);
  u.doc.GetPlainText(b, true);
  EXPECT_EQ(b, a);
  // The total itself is included because the caret can stand behind the last character and has a
  // font there too.
  for (int pos = 0; pos <= t.doc.GetTotal(); ++pos) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(u.doc.GetFontAt(pos), t.doc.GetFontAt(pos));
  }
  // The restored areas keep their ids, and a new one gets a fresh id.
  u.doc.SetCaretAndAnchor(2, 1);
  EXPECT_EQ(u.doc.AddTextAreaFromSelection(), 3);
}

TEST(DocBytes, EveryCutOfADocumentIsRefusedAndChangesNothing) {
  TestDoc t;
  FillRich(t.doc);
  ByteArrayC full;
  t.doc.WriteBytes(full);
  const std::string bytes = full.ToBytes();

  TestDoc u;
  u.doc.InsertText("keep me");
  const std::string before = DescribeParts(u.doc);
  ByteArrayC state_before;
  u.doc.WriteBytes(state_before);
  // Each prefix is tried, from no bytes to all but the last. A document must therefore be read
  // completely before anything is replaced, because the damage may show up only in the final
  // bytes.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    std::int64_t cursor = 0;
    EXPECT_FALSE(u.doc.ReadBytes(cursor, ByteArrayC(bytes.substr(0, n))));
    ByteArrayC state;
    u.doc.WriteBytes(state);
    // ASSERT, because after one changed state the comparisons for longer prefixes would mean
    // nothing.
    ASSERT_EQ(state, state_before);
  }
  EXPECT_EQ(DescribeParts(u.doc), before);
}

TEST(DocBytes, APartsRecordOfAnotherTypeGivesNoParts) {
  TestDoc t;
  FONT_INFO f;
  f.size = 240;
  t.doc.SetDefaultFont(FONT_SIZE, &f);
  t.doc.SetLineGap(2);
  t.doc.SetWrapWidth(300);
  t.doc.InsertText("text");
  t.doc.SetCaretAndAnchor(3, 1);
  t.doc.AddTextAreaFromSelection();
  ByteArrayC bytes;
  t.doc.WriteBytes(bytes);
  std::string raw = bytes.ToBytes();
  // The parts record is the last one; make its type 2.
  ByteArrayC parts;
  t.doc.WritePartsBytes(parts, true);
  // The parts are written again on their own to learn their size; counting back from the end gives
  // the offset of their type field.
  const std::size_t at = raw.size() - static_cast<std::size_t>(parts.GetSize());
  // The type changes but the length stays, so the reader can still step over the record and finish
  // at the end of the data.
  raw.replace(at, 4, Be32(2));

  TestDoc u;
  u.doc.Empty();
  std::int64_t cursor = 0;
  ASSERT_TRUE(u.doc.ReadBytes(cursor, ByteArrayC(raw)));
  EXPECT_EQ(cursor, static_cast<std::int64_t>(raw.size()));
  EXPECT_EQ(u.doc.GetDefaultFont().size, 240);
  EXPECT_EQ(u.doc.GetLineGap(), 2);
  EXPECT_EQ(u.doc.GetWrapWidth(), 300);
  // The area entry survives without any markers, so it is stored apart from the parts record.
  EXPECT_EQ(u.doc.areas().entries().size(), 1u);
  EXPECT_TRUE(u.doc.parts().empty());
}

TEST(DocBytes, APartsListDropsPartsItCannotReadButNotTheRest) {
  const std::string text_a = Record(2, "a" + Byte(0));
  const std::string bad_unit = Record(3, Byte(0) + Be32(2) + Record(8, "xx"));
  const std::string unknown = Record(9, "whatever");
  const std::string text_b = Record(2, "b" + Byte(0));
  const std::string list = Record(1, text_a + bad_unit + unknown + text_b);
  DocPartList parts;
  std::int64_t cursor = 0;
  // The unreadable unit and the record of unknown type both have a sound length, which is what
  // lets the reader skip them and reach "b".
  ASSERT_TRUE(DocDataC::ReadPartsRecord(cursor, ByteArrayC(list), parts));
  EXPECT_EQ(cursor, static_cast<std::int64_t>(list.size()));
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(static_cast<const DocPartsTxC*>(parts[1].get())->GetText(), "b");

  // A part record reaching past the list's end: the whole list is dropped.
  const std::string overrun = Record(1, text_a + Be32(2) + Be32(40) + "b" + Byte(0)) + std::string(40, 'x');
  cursor = 0;
  // The 40 bytes this part declares do exist in the array, thanks to the trailing x characters,
  // but they lie outside the list. The two parts left over from the first call must be gone as
  // well.
  EXPECT_FALSE(DocDataC::ReadPartsRecord(cursor, ByteArrayC(overrun), parts));
  EXPECT_TRUE(parts.empty());
  // An empty list is read as no parts.
  cursor = 0;
  EXPECT_TRUE(DocDataC::ReadPartsRecord(cursor, ByteArrayC(Record(1, "")), parts));
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(cursor, 8);
}

TEST(DocBytes, InsertedFragmentLeavesTheCaretBeforeIt) {
  TestDoc source;
  source.doc.InsertText("XY");
  FONT_INFO bold;
  bold.bold = 1;
  source.doc.SetCaretAndAnchor(2, 0);
  source.doc.SetFormat(FONT_BOLD, &bold);
  ByteArrayC fragment;
  source.doc.WritePartsBytes(fragment, false);
  ASSERT_FALSE(fragment.IsEmpty());

  // In the last row the selection [1, 3) is replaced: "bc" goes, the fragment enters at 1, and the
  // caret stays there.
  struct Row {
    const char* name;
    int caret;
    int anchor;
    std::string text;
    int caret_after;
  } rows[] = {
      {"inside a run", 2, -1, "abXYcd", 2},
      {"at the start", 0, -1, "XYabcd", 0},
      {"at the end", 4, -1, "abcdXY", 4},
      {"over a selection", 3, 1, "aXYd", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDoc t;
    t.doc.InsertText("abcd");
    t.doc.SetCaretAndAnchor(row.caret, row.anchor);
    std::int64_t cursor = 0;
    ASSERT_TRUE(t.doc.InsertPartsBytes(cursor, fragment));
    std::string text;
    t.doc.GetPlainText(text, true);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(t.doc.GetCaret(), row.caret_after);
    // The pasted letters are bold, the text behind them is not.
    const int x = static_cast<int>(text.find('X'));
    EXPECT_EQ(t.doc.GetFontAt(x).bold, 1);
    EXPECT_EQ(t.doc.GetFontAt(x + 1).bold, 1);
    // When the fragment was put at the end, x + 2 equals the total of 6 and no letter follows it.
    if (x + 2 < t.doc.GetTotal()) {
      EXPECT_EQ(t.doc.GetFontAt(x + 2).bold, 0);
    }
  }
  // Nothing without a selection; a block of another type inserts nothing.
  source.doc.SetCaretAndAnchor(1, -1);
  ByteArrayC none;
  source.doc.WritePartsBytes(none, false);
  EXPECT_TRUE(none.IsEmpty());
  TestDoc t;
  t.doc.InsertText("ab");
  std::int64_t cursor = 0;
  // A single text record is a valid part, but a fragment has to be a parts record, which has type
  // 1.
  EXPECT_FALSE(t.doc.InsertPartsBytes(cursor, ByteArrayC(Record(2, "zz" + Byte(0)))));
  EXPECT_EQ(DescribeParts(t.doc), "T(ab)");
}

// The text is capped at 9,999,999 bytes, which with its zero makes a body of 10,000,000. For
// double-byte text that cap would fall inside a character, so one byte less is kept. The declared
// length must match the shortened text, or a reader would lose its place.
TEST(DocBytes, AStringOfTenMillionBytesKeepsItsRecordConsistent) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t kept;
  } rows[] = {
      {"single-byte", std::string(10'000'000, 'a'), 9'999'999},
      // Never cut inside a double-byte character.
      {"double-byte", [] {
         std::string s;
         for (int i = 0; i < 5'000'000; ++i) s += "\x82\xA0";
         return s;
       }(), 9'999'998},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DocPartsTxC run(row.text);
    ByteArrayC bytes;
    run.WriteBytes(bytes);
    // Starts behind the 4-byte type, at the length field.
    std::int64_t pos = 4;
    std::uint32_t length = 0;
    bytes.GetBigEndian(4, pos, length);
    EXPECT_EQ(static_cast<std::int64_t>(length) + 8, bytes.GetSize());
    EXPECT_EQ(length, row.kept + 1);
    DocPartsTxC read;
    std::int64_t cursor = 0;
    ASSERT_TRUE(read.ReadBytes(cursor, bytes));
    EXPECT_EQ(cursor, bytes.GetSize());
    EXPECT_EQ(read.GetText().size(), row.kept);
  }
}
