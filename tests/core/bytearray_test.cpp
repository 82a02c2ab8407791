/*
 * Compares a byte array's big-endian integers, zero-terminated strings and record framing with
 * literal bytes. The larger tests walk a table of rows, and SCOPED_TRACE tells which row failed.
 * Readers take the cursor by reference, so their tables check three results together: the return
 * value, the output and where the cursor stops. A read that starts outside the data returns false,
 * clears its output and leaves the cursor alone.
 */
#include "core/bytearray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace std::string_literals;

TEST(ByteArray, AddBigEndianWritesMostSignificantFirst) {
  // A count above four pads with zeros on the left, and a smaller one keeps the low bytes: 0x1FF
  // in one byte gives FF. Zero and negative counts write nothing. The s suffix matters because a
  // plain literal would end at its first zero byte.
  struct Row {
    int count;
    std::uint32_t value;
    std::string bytes;
  } rows[] = {
      {4, 0x01020304u, "\x01\x02\x03\x04"s},
      {2, 0x01020304u, "\x03\x04"s},
      {1, 0x1FFu, "\xFF"s},
      {6, 0xA1B2C3D4u, "\x00\x00\xA1\xB2\xC3\xD4"s},
      {4, static_cast<std::uint32_t>(-2), "\xFF\xFF\xFF\xFE"s},
      {0, 7u, ""s},
      {-3, 7u, ""s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    ByteArrayC a;
    a.AddBigEndian(row.count, row.value);
    EXPECT_EQ(a.ToBytes(), row.bytes);
  }
}

TEST(ByteArray, GetBigEndianReadsWhatIsThereAndNoMore) {
  // Five bytes, so 5 is the first cursor past the data. Asking for four at cursor 3 still succeeds
  // with the two that remain, 78 and 9A, giving 0x789A.
  const ByteArrayC data("\x12\x34\x56\x78\x9A"s);
  struct Row {
    const char* name;
    int count;
    std::int64_t cursor;
    bool ok;
    std::uint32_t value;
    std::int64_t cursor_after;
  } rows[] = {
      {"whole int", 4, 0, true, 0x12345678u, 4},
      {"one byte", 1, 4, true, 0x9Au, 5},
      {"cut by the end", 4, 3, true, 0x789Au, 5},
      {"more than four keeps the low bits", 5, 0, true, 0x3456789Au, 5},
      {"no bytes asked", 0, 2, true, 0u, 2},
      {"cursor at the end", 4, 5, false, 0u, 5},
      {"cursor beyond the end", 4, 99, false, 0u, 99},
      {"negative cursor", 4, -1, false, 0u, -1},
      {"cursor beyond int", 4, std::int64_t{1} << 40, false, 0u, std::int64_t{1} << 40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::int64_t cursor = row.cursor;
    // Starts non-zero to show that a failed read writes 0.
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(data.GetBigEndian(row.count, cursor, value), row.ok);
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(cursor, row.cursor_after);
  }
}

TEST(ByteArray, SignedReadTakesTwosComplement) {
  ByteArrayC a;
  a.AddBigEndian(4, static_cast<std::uint32_t>(-123456));
  std::int64_t cursor = 0;
  std::int32_t value = 0;
  ASSERT_TRUE(a.GetBigEndian(4, cursor, value));
  EXPECT_EQ(value, -123456);
}

TEST(ByteArray, GetStringStopsAtZeroOrEnd) {
  const ByteArrayC data("ab\0\0cd"s);
  // The cursor moves past the zero byte as well: from 0 the text is two bytes long and the cursor
  // ends at 3.
  struct Row {
    const char* name;
    std::int64_t cursor;
    bool ok;
    std::string text;
    std::int64_t cursor_after;
  } rows[] = {
      {"up to the zero byte", 0, true, "ab", 3},
      {"empty string", 3, true, "", 4},
      {"no zero byte before the end", 4, true, "cd", 6},
      {"cursor at the end", 6, false, "", 6},
      {"negative cursor", -5, false, "", -5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::int64_t cursor = row.cursor;
    std::string text = "old";
    EXPECT_EQ(data.GetString(cursor, text), row.ok);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(cursor, row.cursor_after);
  }
}

TEST(ByteArray, AddStringStopsAtItsZeroByte) {
  ByteArrayC a;
  a.AddString("ab\0cd"s);
  a.AddString("");
  EXPECT_EQ(a.ToBytes(), "ab\0\0"s);
}

// The writers' cap keeps a string's zero byte, so that what follows it still reads back.
TEST(ByteArray, AddStringCutsLongTextsBeforeTheCapAndKeepsTheZeroByte) {
  // One byte of the cap belongs to the zero byte, so this is the longest text kept.
  const std::int64_t room = kMaxStringCopy - 1;
  struct Row {
    const char* name;
    std::string text;
    std::int64_t kept;
  } rows[] = {
      {"just fits", std::string(room, 'a'), room},
      {"one over", std::string(room + 1, 'a'), room},
      // A double-byte character that would straddle the cap is left out whole.
      {"double-byte at the cut", std::string(room - 1, 'a') + "\x95\x5C" + "b", room - 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ByteArrayC a;
    a.AddString(row.text);
    // A marker behind the string: were the zero byte lost, GetString would run on into it.
    a.AddBigEndian(1, 0x7F);
    ASSERT_EQ(a.GetSize(), row.kept + 2);
    std::int64_t cursor = 0;
    std::string back;
    ASSERT_TRUE(a.GetString(cursor, back));
    EXPECT_EQ(back, row.text.substr(0, static_cast<std::size_t>(row.kept)));
    std::uint32_t next = 0;
    ASSERT_TRUE(a.GetBigEndian(1, cursor, next));
    EXPECT_EQ(next, 0x7Fu);
  }
}

TEST(ByteArray, AddAppendAndRemoveAll) {
  ByteArrayC a;
  EXPECT_EQ(a.Add(0x41), 0);
  EXPECT_EQ(a.Add(0x42), 1);
  ByteArrayC b("cd");
  a.Append(b);
  EXPECT_EQ(a.ToBytes(), "ABcd");
  EXPECT_EQ(a.GetAt(2), 'c');
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
}

TEST(ByteArray, WriteRecordReplacesTheContents) {
  ByteArrayC out("old bytes");
  // The header takes eight bytes: the type, then the body length, 3 for xyz.
  WriteRecord(out, 0x01020304u, ByteArrayC("xyz"));
  EXPECT_EQ(out.ToBytes(), "\x01\x02\x03\x04\x00\x00\x00\x03xyz"s);
}

}  // namespace
