// An archive without entries: its end record alone, which says 0 entries and an empty directory.
// Such an archive is read as empty; an end record of 0 entries with a directory is still refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "storage/zipmanager.h"
#include "storage/zipreader.h"
#include "tests/support/temp_dir.h"

using vt_test::InternalPath;
using vt_test::TempDir;
using vt_test::WriteFileBytes;

namespace {

// An end record: entries on this disk and in total, directory size and offset, no comment.
std::string EndRecord(std::uint16_t on_disk, std::uint16_t total, std::uint32_t size, std::uint32_t offset) {
  std::string r("PK\x05\x06", 4);
  r += std::string(4, '\0');  // disk numbers
  auto put16 = [&](std::uint16_t v) { r += static_cast<char>(v & 0xFF), r += static_cast<char>(v >> 8); };
  auto put32 = [&](std::uint32_t v) { put16(static_cast<std::uint16_t>(v)), put16(static_cast<std::uint16_t>(v >> 16)); };
  put16(on_disk);
  put16(total);
  put32(size);
  put32(offset);
  put16(0);
  return r;
}

}  // namespace

TEST(ZipEmptyArchive, TheEndRecordAloneIsAnArchiveWithoutEntries) {
  struct Row {
    const char* what;
    std::string bytes;
    int count;  // CountEntries
  } rows[] = {
      {"the end record alone", EndRecord(0, 0, 0, 0), 0},
      {"behind a prefix", "MZ..." + EndRecord(0, 0, 0, 0), 0},
      {"no entries but a directory", std::string(46, 'x') + EndRecord(0, 0, 46, 0), -1},
      {"none on this disk, one in total", EndRecord(0, 1, 0, 0), -1},
      {"one entry and no directory", EndRecord(1, 1, 0, 0), 1},  // the end record alone is checked
      {"21 bytes", EndRecord(0, 0, 0, 0).substr(0, 21), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    WriteFileBytes(dir / "a.zip", row.bytes);
    ZipManagerC zip;
    EXPECT_EQ(zip.CountEntries(InternalPath(dir / "a.zip")), row.count);
  }
}

TEST(ZipEmptyArchive, ReadingAndExpandingFindNothing) {
  const std::string bytes = EndRecord(0, 0, 0, 0);
  ZipMemorySource source(bytes);
  ZipArchiveReader reader(source);
  ASSERT_TRUE(reader.Open());
  EXPECT_EQ(reader.entry_count(), 0);
  EXPECT_TRUE(reader.AtEnd());
  ZipEntry entry;
  EXPECT_FALSE(reader.NextEntry(entry, true));
  EXPECT_EQ(reader.result().error, ZipError::kNone);

  TempDir dir;
  WriteFileBytes(dir / "a.zip", bytes);
  ZipManagerC zip;
  EXPECT_FALSE(zip.ListEntries(InternalPath(dir / "a.zip")));
  EXPECT_FALSE(zip.FindEntry(InternalPath(dir / "a.zip"), "course.cap"));
  EXPECT_TRUE(zip.ExtractAll(InternalPath(dir / "a.zip"), InternalPath(dir / "out"), ""));
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}
