/*
 * Fixes the byte layout of ScnAreaDataC and checks that reading undoes writing. A record is a
 * four-byte kind, high byte first, two four-byte reserved values, then a body chosen by the kind.
 * Expected bytes are spelled out by hand, except the click record, which ClickAreaInfoC writes
 * itself.
 */
#include "content/drawing/scnareadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(const ScnAreaDataC& area) {
  ByteArrayC b;
  area.WriteBytes(b);
  return b.ToBytes();
}

std::string ClickRecord(const ClickAreaInfoC& info) {
  ByteArrayC b;
  info.WriteTo(b);
  return b.ToBytes();
}

TEST(ScnAreaDataTest, ByteFormsByKind) {
  const std::string reserved(8, '\0');
  ScnAreaDataC fresh;
  ScnAreaDataC click;
  click.SetKind(ScnAreaDataC::kClickArea);
  ScnAreaDataC list;
  list.SetKind(ScnAreaDataC::kList1);
  list.SetKindAndList(5, {"a", "bc"});
  ScnAreaDataC text;
  text.SetKind(ScnAreaDataC::kText);
  text.SetText("hi");
  ScnAreaDataC other;
  other.SetKind(7);
  other.SetReserved(1, 2);
  // The byte strings hold zeros, so each literal is given an explicit length; without it
  // std::string would stop at the first zero. The list body is 4 + 4 + 2 + 3 = 13 bytes: value,
  // count, "a" and "bc" with their terminators.
  struct Case {
    const char* name;
    const ScnAreaDataC& area;
    std::string bytes;
  } cases[] = {
      {"new area", fresh, std::string("\xFF\xFF\xFF\xFF", 4) + reserved},
      {"click area with the default action", click,
       std::string("\0\0\0\2", 4) + reserved + ClickRecord(ClickAreaInfoC(1))},
      {"list of two strings", list,
       std::string("\0\0\0\1", 4) + reserved + std::string("\0\0\0\5\0\0\0\2a\0bc\0", 13)},
      {"text", text, std::string("\0\0\0\3", 4) + reserved + std::string("hi\0", 3)},
      {"unknown kind: the head only", other,
       std::string("\0\0\0\7\0\0\0\1\0\0\0\2", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bytes(c.area), c.bytes);
  }
}

TEST(ScnAreaDataTest, ReadsBackWhatItWrites) {
  ScnAreaDataC click;
  click.SetKind(ScnAreaDataC::kClickArea);
  click.SetReserved(11, -3);
  click.GetClickAreaInfo().SetTarget("answer");
  click.GetClickAreaInfo().SetRect(1, 2, 30, 40);
  ScnAreaDataC list;
  list.SetKind(ScnAreaDataC::kList0);
  // The empty string in the middle takes up just its terminator, so a reader that treated it as
  // the end of the list would lose "yz".
  list.SetKindAndList(9, {"x", "", "yz"});
  for (const ScnAreaDataC* area : {&click, &list}) {
    ByteArrayC bytes;
    area->WriteBytes(bytes);
    ScnAreaDataC read;
    std::int64_t cursor = 0;
    ASSERT_TRUE(read.ReadBytes(cursor, bytes));
    // The cursor must land exactly on the end, which shows that the whole record was consumed.
    EXPECT_EQ(cursor, bytes.GetSize());
    EXPECT_EQ(Bytes(read), bytes.ToBytes());
  }
}

TEST(ScnAreaDataTest, ReaderGivesUpOnUnknownKindsAndShortData) {
  ScnAreaDataC area;
  std::int64_t cursor = 0;
  EXPECT_FALSE(area.ReadBytes(cursor, ByteArrayC(std::string("\0\0\0\4", 4) + std::string(8, '\0'))));
  cursor = 0;
  EXPECT_FALSE(area.ReadBytes(cursor, ByteArrayC()));
  // A list count of four billion with two strings of data reads the two.
  cursor = 0;
  // The count is only an upper limit; reading stops when the data runs out. The strings sit in a
  // separate literal because a hex escape has no length limit and would swallow the "a" after
  // \xFF.
  const ByteArrayC big(std::string("\0\0\0\0", 4) + std::string(8, '\0') +
                       std::string("\0\0\0\1\xFF\xFF\xFF\xFF", 8) + std::string("a\0b\0", 4));
  ASSERT_TRUE(area.ReadBytes(cursor, big));
  EXPECT_EQ(area.GetList(), (std::vector<std::string>{"a", "b"}));
}

TEST(ScnAreaDataTest, CopiesAnActionButNotItself) {
  ClickAreaInfoC info(0);
  info.SetTarget("t");
  info.SetUrl("http://x/", 0);
  info.AddAttribute("a", "b");
  ScnAreaDataC area;
  area.SetClickAreaInfo(&info);
  EXPECT_EQ(area.GetClickAreaInfo(), info);
  area.SetClickAreaInfo(nullptr);
  // Neither null nor the object's own record may change what is stored; clearing before copying
  // would lose the target, URL and attribute here.
  area.SetClickAreaInfo(&area.GetClickAreaInfo());
  EXPECT_EQ(area.GetClickAreaInfo(), info);
  area.SetKindAndList(2, {"p"});
  area.SetKindAndList(3, {"q"});
  EXPECT_EQ(area.GetKind(), ScnAreaDataC::kNone) << "the kind is not changed";
  EXPECT_EQ(area.GetList(), (std::vector<std::string>{"p", "q"})) << "strings are appended";
  EXPECT_EQ(area.GetListValue(), 3);
}

}  // namespace
