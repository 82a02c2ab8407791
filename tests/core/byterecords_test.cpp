// The three core records of the byte scheme: golden bytes written by hand from the format's
// tables, round trips, and where the cursor stands after every kind of failure.
#include "core/byterecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/clickarea.h"
#include "platform/text/cp932.h"

namespace {

using namespace std::string_literals;
using platform::text::Sjis;

// name "SRC", value "a.gif": type 6, length 3 + 5 + 2.
const std::string kDataUnitBytes =
    "\x00\x00\x00\x06"
    "\x00\x00\x00\x0A"
    "SRC\x00"
    "a.gif\x00"s;

// An empty tag: type 7, length 5, empty name, count 0.
const std::string kEmptyTagBytes =
    "\x00\x00\x00\x07"
    "\x00\x00\x00\x05"
    "\x00"
    "\x00\x00\x00\x00"s;

// A default click action: type 8, length 58.
const std::string kDefaultClickAreaBytes =
    "\x00\x00\x00\x08"
    "\x00\x00\x00\x3A"
    "\x00\x00\x00\x02"  // area word (shape): text link
    "\x00\x00\x00\x01"  // action kind: send an answer
    "\x00"              // target text
    "http://\x00"       // URL
    "\x00"              // object file
    "\x01\x01\x01"      // URL underline, object underline, external player
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"  // top left bottom right
    "\x00\x00\x00\x00\x00\x00\x00\x00"                                  // width height
    "\x00\x00\x00\x07\x00\x00\x00\x05\x00\x00\x00\x00\x00"s;            // empty tag

// One reader and writer of each record type, behind one face for the tables below.
struct RecordKind {
  const char* name;
  std::uint32_t type;
  // Builds a new record on each call, so nothing carries over from one table row to the next.
  // Returns what ReadFrom returned and moves the caller's cursor.
  std::function<bool(std::int64_t&, const ByteArrayC&)> read;
};

// A reader listed here is put through all the failure rows of CursorContractOnFailure.
std::vector<RecordKind> Readers() {
  return {
      {"DATA_UNIT", kRecordDataUnit,
       [](std::int64_t& c, const ByteArrayC& d) { DATA_UNIT u; return u.ReadFrom(c, d); }},
      {"TAG_UNIT", kRecordTagUnit,
       [](std::int64_t& c, const ByteArrayC& d) { TAG_UNIT t; return t.ReadFrom(c, d); }},
      {"ClickAreaInfoC", kRecordClickArea,
       [](std::int64_t& c, const ByteArrayC& d) { ClickAreaInfoC a(1); return a.ReadFrom(c, d); }},
  };
}

// The eight bytes in front of a record's body. The length counts the body alone, and callers may
// pass one that doesn't match their data to build damaged records.
std::string Header(std::uint32_t type, std::uint32_t length) {
  ByteArrayC a;
  a.AddBigEndian(4, type);
  a.AddBigEndian(4, length);
  return a.ToBytes();
}

// Works for any type with a WriteTo that fills a ByteArrayC.
template <class Record>
std::string Bytes(const Record& record) {
  ByteArrayC out;
  record.WriteTo(out);
  return out.ToBytes();
}

TEST(ByteRecords, WritersGiveTheHandWrittenBytes) {
  EXPECT_EQ(Bytes(DATA_UNIT{"SRC", "a.gif"}), kDataUnitBytes);
  // The sizes guard the hand-written literals themselves: 8 header bytes plus the stated length,
  // so 8 + 10 here, 8 + 5 for the empty tag and 8 + 58 for the click action.
  EXPECT_EQ(kDataUnitBytes.size(), 18u);
  EXPECT_EQ(Bytes(TAG_UNIT{}), kEmptyTagBytes);
  EXPECT_EQ(kEmptyTagBytes.size(), 13u);
  EXPECT_EQ(Bytes(ClickAreaInfoC(1)), kDefaultClickAreaBytes);
  EXPECT_EQ(kDefaultClickAreaBytes.size(), 66u);
}

TEST(ByteRecords, TagWithAttributesNestsWholeRecords) {
  const TAG_UNIT tag{"IMG", {{"SRC", "a.gif"}, {"W", ""}}};
  // The tag's length covers its name with the zero byte (4), the count (4) and both attribute
  // records with their own headers: 18 for SRC, and 11 for W, which is 8 + 2 + 1. That makes 37.
  const std::string expected = Header(7, 4 + 4 + 18 + 11) + "IMG\x00"s + "\x00\x00\x00\x02"s +
                               kDataUnitBytes + Header(6, 3) + "W\x00\x00"s;
  EXPECT_EQ(Bytes(tag), expected);
}

TEST(ByteRecords, WritersReplaceWhatTheArrayHeld) {
  ByteArrayC out("leftover");
  DATA_UNIT{"SRC", "a.gif"}.WriteTo(out);
  EXPECT_EQ(out.ToBytes(), kDataUnitBytes);
}

// Gives the round trip a click action with all its parts filled in: double-byte texts, a negative
// coordinate and a tag with two attributes. The copy flag's default is 0 here, which the reset
// test relies on when it compares with ClickAreaInfoC(0).
ClickAreaInfoC FullClickArea() {
  ClickAreaInfoC a(0);
  a.SetShape(kClickAreaCircle);
  a.SetOption(kClickActionShowObject);
  a.SetTarget(Sjis("答え"));
  a.SetUrl("http://example.org/x?a=1", 0);
  // The two numbers are the object underline and the external player flag, in that order.
  a.SetObjectFile(Sjis("C:\\教材\\obj00001.swf"), 0, 1);
  a.SetRect(-10, 20, 300, 400);
  a.SetWindowSize(640, 480);
  a.SetTagName("EMBED");
  a.AddAttribute("SRC", "obj00001.swf");
  a.AddAttribute("WIDTH", "640px");
  return a;
}

TEST(ByteRecords, RoundTripsKeepEveryFieldAndEveryByte) {
  struct Row {
    const char* name;
    std::function<std::string()> write;
    // Reads the bytes back into a fresh object, compares it and writes it again.
    std::function<std::string(const ByteArrayC&, std::int64_t&, bool&)> reread;
  };
  // The row builders capture the expected record by value, because the stored functions run after
  // the builder's parameter is gone.
  auto data_row = [](const char* name, DATA_UNIT u) {
    return Row{name, [u] { return Bytes(u); },
               [u](const ByteArrayC& d, std::int64_t& c, bool& same) {
                 // Holds other values beforehand, so a field the reader skipped would make the
                 // comparison fail.
                 DATA_UNIT back{"x", "y"};
                 EXPECT_TRUE(back.ReadFrom(c, d));
                 same = back == u;
                 return Bytes(back);
               }};
  };
  auto tag_row = [](const char* name, TAG_UNIT t) {
    return Row{name, [t] { return Bytes(t); },
               [t](const ByteArrayC& d, std::int64_t& c, bool& same) {
                 // The old attribute must vanish: a reader that appended to the list would end up
                 // with one too many.
                 TAG_UNIT back{"OLD", {{"a", "b"}}};
                 EXPECT_TRUE(back.ReadFrom(c, d));
                 same = back == t;
                 return Bytes(back);
               }};
  };
  auto area_row = [](const char* name, ClickAreaInfoC a) {
    return Row{name, [a] { return Bytes(a); },
               [a](const ByteArrayC& d, std::int64_t& c, bool& same) {
                 // The copy flag isn't in the bytes, and a read sets it back to the constructor's
                 // value, so the target is built with the original's flag.
                 ClickAreaInfoC back(a.GetCopyFlag());
                 back.SetTarget("stale");
                 back.AddAttribute("old", "1");
                 back.SetRect(9, 9, 9, 9);
                 EXPECT_TRUE(back.ReadFrom(c, d));
                 same = back == a;
                 return Bytes(back);
               }};
  };
  // In code page 932 the second byte of 表 and of ソ is 0x5C, the same as a backslash. The
  // double-byte pair shows that such bytes pass through unchanged, even with a real backslash
  // after them.
  const Row rows[] = {
      data_row("pair", {"SRC", "a.gif"}),
      data_row("empty pair", {}),
      data_row("double-byte pair", {Sjis("表示"), Sjis("ソ\\")}),
      tag_row("empty tag", {}),
      tag_row("tag with attributes", {"IMG", {{"SRC", "a.gif"}, {"", ""}, {"ALT", Sjis("画像")}}}),
      area_row("default action", ClickAreaInfoC(1)),
      area_row("every field set", FullClickArea()),
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string bytes = row.write();
    // Records are read inside longer data: put something before and after.
    const ByteArrayC data("pre" + bytes + "post");
    // Skips the three bytes of "pre". The 18-byte pair must therefore leave the cursor at 21, with
    // "post" unread.
    std::int64_t cursor = 3;
    bool same = false;
    // Writing the reread record again checks the bytes apart from operator==, so a difference that
    // the comparison overlooked would still show if it is stored.
    EXPECT_EQ(row.reread(data, cursor, same), bytes);
    EXPECT_TRUE(same);
    EXPECT_EQ(cursor, 3 + static_cast<std::int64_t>(bytes.size()));
  }
}

TEST(ByteRecords, ClickAreaFlagsAreStoredAsOneOrZero) {
  ClickAreaInfoC a(1);
  a.SetUrl("u", 5);
  // Negative numbers count as set too: -1 is stored as 1.
  a.SetObjectFile("f", -1, 0);
  ClickAreaInfoC back(1);
  std::int64_t cursor = 0;
  const ByteArrayC data(Bytes(a));
  ASSERT_TRUE(back.ReadFrom(cursor, data));
  std::string text;
  // The 7 shows that GetObjectFile really writes the 0 expected below.
  int underline = 0, object_underline = 0, external = 7;
  back.GetUrl(text, underline);
  back.GetObjectFile(text, object_underline, external);
  EXPECT_EQ(underline, 1);
  EXPECT_EQ(object_underline, 1);
  EXPECT_EQ(external, 0);

  // Any non-zero flag byte reads as 1.
  std::string raw = kDefaultClickAreaBytes;
  // Offset 26, the URL underline: header 8, area word 4, action 4, empty target 1, URL with its
  // zero byte 8, empty object file 1.
  raw[8 + 4 + 4 + 1 + 8 + 1] = '\x05';
  cursor = 0;
  ASSERT_TRUE(back.ReadFrom(cursor, ByteArrayC(raw)));
  back.GetUrl(text, underline);
  EXPECT_EQ(underline, 1);
}

TEST(ByteRecords, ClickAreaRectangleIsStoredTopLeftBottomRight) {
  ClickAreaInfoC a(1);
  a.SetRect(1, 2, 3, 4);  // left, top, right, bottom
  const std::string bytes = Bytes(a);
  // Offset 29, just past the three flag bytes. SetRect takes left first but the bytes start with
  // top, so 1, 2, 3, 4 is stored as 2, 1, 4, 3.
  EXPECT_EQ(bytes.substr(8 + 4 + 4 + 1 + 8 + 1 + 3, 16),
            "\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x00\x03"s);
}

TEST(ByteRecords, ClickAreaKeepsAnyAreaWord) {
  // The reader doesn't limit the word to the named shapes: 77 comes back as 77.
  for (int shape : {int{kClickAreaRectangle}, int{kClickAreaCircle}, int{kClickAreaWholePicture}, 77}) {
    SCOPED_TRACE(shape);
    ClickAreaInfoC a(1);
    a.SetShape(shape);
    ClickAreaInfoC back(1);
    std::int64_t cursor = 0;
    ASSERT_TRUE(back.ReadFrom(cursor, ByteArrayC(Bytes(a))));
    EXPECT_EQ(back.GetShape(), shape);
  }
}

TEST(ByteRecords, ClickAreaCopyFlagIsNotPartOfTheBytesAndResetsToTheProfileDefault) {
  ClickAreaInfoC a(1);
  a.SetCopyFlag(0);
  EXPECT_EQ(Bytes(a), kDefaultClickAreaBytes);
  ClickAreaInfoC back(0);
  // Moves the flag away from its default, so that the 0 found after the read proves a reset. The
  // constructor's argument is the value that both ReadFrom and Reset return to.
  back.SetCopyFlag(1);
  std::int64_t cursor = 0;
  ASSERT_TRUE(back.ReadFrom(cursor, ByteArrayC(kDefaultClickAreaBytes)));
  EXPECT_EQ(back.GetCopyFlag(), 0);
  back.SetCopyFlag(1);
  back.Reset();
  EXPECT_EQ(back.GetCopyFlag(), 0);
}

TEST(ByteRecords, ClickAreaResetAndClearAttributes) {
  ClickAreaInfoC a = FullClickArea();
  a.ClearAttributes();
  EXPECT_EQ(a.GetTag(), TAG_UNIT{});
  a = FullClickArea();
  a.Reset();
  EXPECT_EQ(a, ClickAreaInfoC(0));
  std::string url;
  int underline = 0;
  a.GetUrl(url, underline);
  EXPECT_EQ(url, "http://");
  EXPECT_EQ(a.GetRect(), VRect{});
}

// Where the cursor stands after each kind of failure, for every reader.
TEST(ByteRecords, CursorContractOnFailure) {
  for (const RecordKind& kind : Readers()) {
    SCOPED_TRACE(kind.name);
    // Must differ from the type under test, or the reader would take the record as its own.
    const std::uint32_t foreign = kind.type == 9 ? 10 : 9;
    // Once type and length are read, a failure puts the cursor at the end the header states, even
    // past the data: a body of 40 at cursor 2 gives 50. A foreign record also returns false but
    // leaves the cursor on the next one. If the header itself is cut, the cursor stays after the
    // bytes that were there. The huge lengths need a 64-bit cursor, since 8 + 0xFFFFFFFF doesn't
    // fit in 32 bits.
    struct Row {
      const char* name;
      std::string data;
      std::int64_t cursor;
      std::int64_t cursor_after;
    } rows[] = {
        {"foreign type skipped to the next record", "ab" + Header(foreign, 3) + "xyz" + "next", 2,
         2 + 8 + 3},
        {"cursor at the end", "abc", 3, 3},
        {"cursor beyond the end", "abc", 10, 10},
        {"negative cursor", "abc", -1, -1},
        {"empty data", "", 0, 0},
        {"data ends inside the type", "\x00\x00"s, 0, 2},
        {"data ends after the type", "\x00\x00\x00"s + static_cast<char>(kind.type), 0, 4},
        {"body cut short", "ab" + Header(kind.type, 40), 2, 2 + 8 + 40},
        {"body cut inside its first field", Header(kind.type, 40) + "\x01", 0, 8 + 40},
        {"huge length, own type", Header(kind.type, 0xFFFFFFFFu), 0, 8 + std::int64_t{0xFFFFFFFF}},
        {"huge length, foreign type", "x" + Header(foreign, 0xFFFFFFFFu) + "z", 1,
         1 + 8 + std::int64_t{0xFFFFFFFF}},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      std::int64_t cursor = row.cursor;
      EXPECT_FALSE(kind.read(cursor, ByteArrayC(row.data)));
      EXPECT_EQ(cursor, row.cursor_after);
    }
  }
}

TEST(ByteRecords, ReaderSkipsForeignRecordsOfAList) {
  // The tag gets an array of its own because WriteTo replaces the contents, so records can't be
  // collected by writing them into one array.
  ByteArrayC tag_bytes;
  TAG_UNIT{"A", {{"n", "v"}}}.WriteTo(tag_bytes);
  const ByteArrayC data(Bytes(DATA_UNIT{"one", "1"}) + tag_bytes.ToBytes() + Bytes(ClickAreaInfoC(1)) +
                        Bytes(DATA_UNIT{"two", "2"}));
  std::vector<DATA_UNIT> found;
  std::int64_t cursor = 0;
  // False doesn't mean the end of the list, as a skipped foreign record returns it too, so the
  // cursor alone ends the loop. It also stops when a damaged length carries the cursor past the
  // data.
  while (cursor >= 0 && cursor < data.GetSize()) {
    // Made anew on each pass, since a failed read can leave some fields filled.
    DATA_UNIT u;
    if (u.ReadFrom(cursor, data)) found.push_back(u);
  }
  EXPECT_EQ(found, (std::vector<DATA_UNIT>{{"one", "1"}, {"two", "2"}}));
  EXPECT_EQ(cursor, data.GetSize());
}

TEST(ByteRecords, FailedReadsKeepTheFieldsReadSoFar) {
  // A name without a value: the name stays, the value is empty.
  DATA_UNIT u{"x", "y"};
  std::int64_t cursor = 0;
  // The body claims ten bytes but holds three. The name has no zero byte and ends with the data,
  // which still counts as read; the value then starts at the end, fails and is cleared. The cursor
  // goes to 8 + 10.
  EXPECT_FALSE(u.ReadFrom(cursor, ByteArrayC(Header(6, 10) + "SRC"s)));
  EXPECT_EQ(u.name, "SRC");
  EXPECT_EQ(u.value, "");
  EXPECT_EQ(cursor, 18);

  // A click action cut after its action kind and target text.
  std::string cut = kDefaultClickAreaBytes.substr(0, 8 + 4 + 4);
  // Puts 3 in the area word and 2 in the action kind, so both differ from the default bytes and
  // must have come from this data.
  cut.replace(8, 4, "\x00\x00\x00\x03"s);
  cut.replace(12, 4, "\x00\x00\x00\x02"s);
  cut += "go\x00"s;
  ClickAreaInfoC a(1);
  a.SetRect(1, 2, 3, 4);
  cursor = 0;
  EXPECT_FALSE(a.ReadFrom(cursor, ByteArrayC(cut)));
  // The header still states 58, so the cursor goes to 8 + 58 although the data has only 19 bytes.
  EXPECT_EQ(cursor, 66);
  EXPECT_EQ(a.GetShape(), 3);
  EXPECT_EQ(a.GetOption(), 2);
  EXPECT_EQ(a.GetTarget(), "go");
  EXPECT_EQ(a.GetRect(), VRect{});  // reset first, never read
}

TEST(ByteRecords, TagReadFailuresEndAtTheTagsRecordEnd) {
  const std::string attr = Bytes(DATA_UNIT{"SRC", "a.gif"});
  struct Row {
    const char* name;
    std::string body;
    // Only elements read completely are kept, and reading stops at the first that fails. With a
    // count of 0xFFFFFFFF and one real attribute the list ends with one entry. An element that has
    // its name but no value is dropped whole.
    std::size_t attributes_kept;
  } rows[] = {
      {"foreign element", "T\x00"s + "\x00\x00\x00\x02"s + attr + Header(9, 2) + "zz", 1},
      {"fewer elements than counted", "T\x00"s + "\x00\x00\x00\x03"s + attr + attr, 2},
      {"forged huge count", "T\x00"s + "\xFF\xFF\xFF\xFF"s + attr, 1},
      {"element cut in its header", "T\x00"s + "\x00\x00\x00\x02"s + attr + "\x00\x00\x00"s, 1},
      {"element without its value", "T\x00"s + "\x00\x00\x00\x01"s + Header(6, 9) + "name\x00"s, 0},
      {"no count", "T\x00"s, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The body length claims more than there is, so the end lies beyond the data.
    const std::uint32_t length = static_cast<std::uint32_t>(row.body.size()) + 100;
    const ByteArrayC data("##" + Header(7, length) + row.body);
    // The old attribute must be gone even when the read fails, or the kept counts would be one too
    // high.
    TAG_UNIT tag{"OLD", {{"old", "1"}}};
    std::int64_t cursor = 2;
    EXPECT_FALSE(tag.ReadFrom(cursor, data));
    // The tag's own stated end wins over wherever the failing element left the cursor. For "no
    // count" the body is 2 and the length 102, so the cursor ends at 112.
    EXPECT_EQ(cursor, 2 + 8 + static_cast<std::int64_t>(length));
    EXPECT_EQ(tag.name, "T");
    ASSERT_EQ(tag.attributes.size(), row.attributes_kept);
    for (const DATA_UNIT& a : tag.attributes) EXPECT_EQ(a, (DATA_UNIT{"SRC", "a.gif"}));
  }
}

TEST(ByteRecords, TagReadsExactlyItsCountAndLeavesExtraBodyBytes) {
  const std::string body = "T\x00"s + "\x00\x00\x00\x01"s + Bytes(DATA_UNIT{"n", "v"}) + "extra";
  const ByteArrayC data(Header(7, static_cast<std::uint32_t>(body.size())) + body);
  TAG_UNIT tag;
  std::int64_t cursor = 0;
  EXPECT_TRUE(tag.ReadFrom(cursor, data));
  // After a successful read the cursor stands behind the last counted element, not at the end the
  // header states: 26 of 31 bytes, with "extra" unread.
  EXPECT_EQ(cursor, data.GetSize() - 5);
  EXPECT_EQ(tag.attributes, (DataUnitList{{"n", "v"}}));
}

TEST(ByteRecords, ClickAreaFailsWhenItsTagFails) {
  // Each tail takes the place of the 13-byte empty tag that closes the default click action. The
  // last one keeps the tag's header and empty name but loses its count.
  struct Row {
    const char* name;
    std::string tail;
  } rows[] = {
      {"no tag at all", ""},
      {"foreign record in place of the tag", Bytes(DATA_UNIT{"a", "b"})},
      {"tag cut short", kEmptyTagBytes.substr(0, 9)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string bytes = kDefaultClickAreaBytes.substr(0, 66 - 13) + row.tail;
    const std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - 8);
    // Header(0, length).substr(4) is just the four length bytes. Patching them in keeps the outer
    // length true to the data, 45 for the empty tail, so the failure comes from the tag and not
    // from a short outer record.
    bytes.replace(4, 4, Header(0, length).substr(4));
    ClickAreaInfoC a(1);
    std::int64_t cursor = 0;
    EXPECT_FALSE(a.ReadFrom(cursor, ByteArrayC(bytes)));
    EXPECT_EQ(cursor, 8 + static_cast<std::int64_t>(length));
    std::string url;
    int underline = 0;
    a.GetUrl(url, underline);
    // The fields in front of the tag stay usable after the failure.
    EXPECT_EQ(url, "http://");
  }
}

TEST(ByteRecords, SplitNameValueAtTheFirstSingleByteEquals) {
  // Spaces, tabs and line ends are trimmed from both parts after the split, so blanks around the
  // equals sign go as well: " \tWIDTH =  320px \r\n" gives WIDTH and 320px.
  struct Row {
    const char* name;
    std::string text;
    bool ok;
    std::string want_name;
    std::string want_value;
  } rows[] = {
      {"plain", "SRC=a.gif", true, "SRC", "a.gif"},
      {"trimmed both sides", " \tWIDTH =  320px \r\n", true, "WIDTH", "320px"},
      {"only the first equals splits", "a=b=c", true, "a", "b=c"},
      {"empty name and value", "=", true, "", ""},
      {"no equals", "SRC", false, "", ""},
      {"empty text", "", false, "", ""},
      // A lead byte takes the byte after it whatever it is, so this "=" is no separator.
      {"trail byte is not an equals", "\x81\x3D" "x", false, "", ""},
      {"after a double-byte name", Sjis("名") + "=" + Sjis("値"), true, Sjis("名"), Sjis("値")},
      {"full-width space is not trimmed", Sjis("　a") + "=b", true, Sjis("　a"), "b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Filled beforehand to show that a text without a separator clears both parts.
    DATA_UNIT pair{"old", "old"};
    // The return value alone tells "=" from an empty text, as both leave two empty strings.
    EXPECT_EQ(SplitNameValue(row.text, pair), row.ok);
    EXPECT_EQ(pair.name, row.want_name);
    EXPECT_EQ(pair.value, row.want_value);
  }
}

}  // namespace
