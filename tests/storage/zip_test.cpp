#include "storage/zipmanager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "core/pathutil.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/storage/zip_fixture.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace fs = platform::fs;
namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::TempDir;
using vt_test::WriteFileBytes;
using zip_test::BuildArchive;
using zip_test::RawEntry;
using zip_test::TreeOf;
using zip_test::Utf8;

namespace {

// 2021-03-04 05:06:08 local time, DOS date 0x5264 and time 0x28C4.
std::time_t FixedTime() {
  struct tm t {};
  t.tm_year = 121;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 5;
  t.tm_min = 6;
  t.tm_sec = 8;
  t.tm_isdst = -1;
  return mktime(&t);
}

void SetTime(const sfs::path& p, std::time_t t) {
  struct timeval tv[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimes(p.c_str(), tv), 0) << p;
}

// A small course: text, a page, noise, a file of exactly 1024 bytes and one of 64 KB, an empty
// file, an empty folder and Japanese names whose second byte is 0x5C.
void MakeCourse(const sfs::path& root) {
  WriteFileBytes(root / "course.cap", "[COMMON]\r\nVER=2.4\r\nCOURSE=test\r\n");
  std::string page = "<HTML><TITLE>t</TITLE>\r\n";
  for (int i = 0; i < 500; ++i) page += "<P>line " + std::to_string(i) + "</P>\r\n";
  WriteFileBytes(root / "d0000001" / "text.html", page);
  WriteFileBytes(root / "d0000001" / "obj00001.png", zip_test::NoiseBytes(70000, 7));
  WriteFileBytes(root / "d0000001" / "block.bin", std::string(1024, 'k'));
  WriteFileBytes(root / "d0000001" / "block64k.bin", zip_test::NoiseBytes(65536, 3));
  WriteFileBytes(root / "d0000001" / "empty.txt", "");
  sfs::create_directories(root / "empty");
  WriteFileBytes(root / Utf8(Sjis("表示")) / Utf8(Sjis("ソ表.txt")), Sjis("表ソ能"));
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Capture(const std::string& command) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

bool HaveProgram(const char* name) { return Shell(std::string("command -v ") + name + " >/dev/null 2>&1") == 0; }

// The paths below `root` that are symbolic links, relative with "/".
std::vector<std::string> LinksBelow(const sfs::path& root) {
  std::vector<std::string> links;
  for (const auto& e : sfs::recursive_directory_iterator(root)) {
    if (e.is_symlink()) links.push_back(sfs::relative(e.path(), root).generic_string());
  }
  return links;
}

}  // namespace

// ---- The writer, byte for byte ----

TEST(ZipWriter, WritesTheRecordsByteForByte) {
  TempDir dir;
  WriteFileBytes(dir / "c1" / "a.txt", "");
  SetTime(dir / "c1" / "a.txt", FixedTime());
  SetTime(dir / "c1", FixedTime());
  ZipManagerC zip;
  ASSERT_TRUE(zip.CompressFolder({InternalPath(dir / "c1")}, InternalPath(dir / "out.zip"))) << zip.GetErrorText();

  const unsigned char expected[] = {
      // local header of "c1/": signature, needed 20, flags 0, method 0, time, date, crc, sizes,
      // name length 3, extra length 0, then the name
      0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC4, 0x28, 0x64, 0x52,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
      'c', '1', '/',
      // local header of "c1/a.txt" at 33: method 8, CRC 0, compressed 2, uncompressed 0, name 8
      0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00, 0xC4, 0x28, 0x64, 0x52,
      0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,
      'c', '1', '/', 'a', '.', 't', 'x', 't',
      0x03, 0x00,  // the empty raw-deflate stream
      // central header of "c1/" at 73: made by 0, needed 20, flags, method, time, date, crc,
      // sizes, name 3, extra 0, comment 0, disk 0, internal 0, external 0x10, local offset 0
      0x50, 0x4B, 0x01, 0x02, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC4, 0x28, 0x64, 0x52,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      'c', '1', '/',
      // central header of "c1/a.txt": method 8, compressed 2, external 0x20, local offset 33
      0x50, 0x4B, 0x01, 0x02, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00, 0xC4, 0x28, 0x64, 0x52,
      0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x21, 0x00, 0x00, 0x00,
      'c', '1', '/', 'a', '.', 't', 'x', 't',
      // end record: disks 0, 2 entries twice, directory size 103, offset 73, no comment
      0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00,
      0x67, 0x00, 0x00, 0x00, 0x49, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "out.zip"),
            std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(ZipWriter, RoundTripsACourseWithEveryKindOfFile) {
  TempDir dir;
  MakeCourse(dir / "c0000001");
  std::vector<std::string> names;
  std::vector<int> numbers;
  ZipManagerC zip;
  zip.SetProgressCallback([&](const std::string& name, int number) {
    names.push_back(name);
    numbers.push_back(number);
    return 0;
  });
  ASSERT_TRUE(zip.CompressFolder({InternalPath(dir / "c0000001") + "\\"}, InternalPath(dir / "a" / "out.zip")))
      << zip.GetErrorText();
  // Progress moves entry by entry, numbered by the entries already written.
  ASSERT_EQ(names.size(), 11u);
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i));
  EXPECT_EQ(names[0], "c0000001/");
  EXPECT_EQ(zip.CountEntries(InternalPath(dir / "a" / "out.zip")), 11);

  names.clear();
  numbers.clear();
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "a" / "out.zip"), InternalPath(dir / "x"), ""))
      << zip.GetErrorText();
    EXPECT_EQ(TreeOf(dir / "x" / "c0000001"), TreeOf(dir / "c0000001"));
  ASSERT_EQ(numbers.size(), 11u);
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i));
  // Names with a trail byte 0x5C come back whole.
  EXPECT_TRUE(sfs::exists(dir / "x" / "c0000001" / Utf8(Sjis("表示")) / Utf8(Sjis("ソ表.txt"))));
}

TEST(ZipWriter, KeepsTheLastWriteTimeInTwoSecondSteps) {
  TempDir dir;
  WriteFileBytes(dir / "c" / "f.txt", "x");
  SetTime(dir / "c" / "f.txt", FixedTime() + 1);
  ZipManagerC zip;
  ASSERT_TRUE(zip.CompressFolder({InternalPath(dir / "c")}, InternalPath(dir / "o.zip")));
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "o.zip"), InternalPath(dir / "x"), ""));
  struct stat st {};
  ASSERT_EQ(stat((dir / "x" / "c" / "f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, FixedTime());
}

TEST(ZipWriter, LeavesOutSkippedExtensionsAndTemplateFolders) {
  TempDir dir;
  WriteFileBytes(dir / "c" / "a.WMF", "1");
  WriteFileBytes(dir / "c" / "b.ils", "2");
  WriteFileBytes(dir / "c" / "c.Emf", "3");
  WriteFileBytes(dir / "c" / "d.html", "4");
  WriteFileBytes(dir / "c" / "MirnTemplate" / "t.html", "5");
  WriteFileBytes(dir / "c" / "sub" / "mirntemplate" / "t.html", "6");
  WriteFileBytes(dir / "MIRNTEMPLATE" / "top.html", "7");
  ZipManagerC zip;
  zip.SetSkipExtensions("WMF,ils,emf");
  zip.SetSkipTemplateFolders(true);
  ASSERT_TRUE(zip.CompressFolder({InternalPath(dir / "c"), InternalPath(dir / "MIRNTEMPLATE")},
                                 InternalPath(dir / "o.zip")));
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "o.zip"), InternalPath(dir / "x"), ""));
  std::map<std::string, std::string> expected = {
      {"c", "<dir>"}, {"c/d.html", "4"}, {"c/sub", "<dir>"}, {"MIRNTEMPLATE", "<dir>"}, {"MIRNTEMPLATE/top.html", "7"}};
  EXPECT_EQ(TreeOf(dir / "x"), expected);

  // Without the settings everything goes in.
  ZipManagerC plain;
  ASSERT_TRUE(plain.CompressFolder({InternalPath(dir / "c")}, InternalPath(dir / "p.zip")));
  EXPECT_EQ(plain.CountEntries(InternalPath(dir / "p.zip")), 10);
}

TEST(ZipWriter, PacksListedFilesAndPassesOverMissingPaths) {
  TempDir dir;
  WriteFileBytes(dir / "one.txt", "1");
  WriteFileBytes(dir / "f" / "two.txt", "2");
  ZipManagerC zip;
  ASSERT_TRUE(zip.CompressFolder({InternalPath(dir / "missing"), InternalPath(dir / "one.txt"), InternalPath(dir / "f")},
                                 InternalPath(dir / "o.zip")));
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "o.zip"), InternalPath(dir / "x"), ""));
  std::map<std::string, std::string> expected = {{"one.txt", "1"}, {"f", "<dir>"}, {"f/two.txt", "2"}};
  EXPECT_EQ(TreeOf(dir / "x"), expected);

  EXPECT_FALSE(zip.CompressFolder({}, InternalPath(dir / "e.zip")));
  EXPECT_EQ(zip.GetResult().error, ZipError::kNone);
  EXPECT_FALSE(zip.CompressFolder({InternalPath(dir / "missing")}, InternalPath(dir / "e.zip")));
  EXPECT_EQ(zip.GetResult().error, ZipError::kNothingToPack);
  EXPECT_FALSE(sfs::exists(dir / "e.zip"));
}

TEST(ZipWriter, AsksBeforeReplacingAnArchiveAndNeverLeavesHalfOfOne) {
  TempDir dir;
  MakeCourse(dir / "c");
  WriteFileBytes(dir / "o.zip", "old archive");
  std::string archive = InternalPath(dir / "o.zip");
  {
    platform::ui::ScopedRecordingUi ui;
    ui.QueueAnswer(platform::ui::IDNO);
    ZipManagerC zip;
    EXPECT_FALSE(zip.CompressFolder({InternalPath(dir / "c")}, archive));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, fs::ToUserPath(archive) + Sjis("\n\n　は既に存在します。上書きしてもよろしいですか？"));
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION);
    EXPECT_TRUE(vt_test::ReadFileBytes(dir / "o.zip") == "old archive");
  }
  // Every write step failing in turn: either the old archive or a whole new one, never anything else.
  platform::ui::ScopedRecordingUi ui;
  ui.SetDefaultAnswer(platform::ui::IDYES);
  for (int step = 1;; ++step) {
    SCOPED_TRACE(step);
    ZipManagerC zip;
    fs::testing::FailWriteStep(step);
    bool ok = zip.CompressFolder({InternalPath(dir / "c")}, archive);
    bool fired = fs::testing::WriteStepsTaken() >= step;
    fs::testing::FailWriteStep(0);
    if (ok) {
      EXPECT_FALSE(fired);
      ASSERT_TRUE(zip.ExtractAll(archive, InternalPath(dir / "x"), ""));
      EXPECT_EQ(TreeOf(dir / "x" / "c"), TreeOf(dir / "c"));
      break;
    }
    EXPECT_FALSE(zip.GetErrorText().empty());
    EXPECT_EQ(zip.GetResult().error, ZipError::kWriteFailed);
    EXPECT_TRUE(vt_test::ReadFileBytes(dir / "o.zip") == "old archive");
    ASSERT_LT(step, 500);
  }
  // No temporary file is left beside the archive.
  int files = 0;
  for (const auto& e : sfs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST(ZipWriter, PackingAFolderIntoAnArchiveInsideItLeavesOutTheArchiveBeingWritten) {
  TempDir dir;
  WriteFileBytes(dir / "c" / "a.txt", "a");
  ZipManagerC zip;
  ASSERT_TRUE(zip.CompressFolder({InternalPath(dir / "c")}, InternalPath(dir / "c" / "c.zip")));
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "c" / "c.zip"), InternalPath(dir / "x"), ""));
  std::map<std::string, std::string> expected = {{"c", "<dir>"}, {"c/a.txt", "a"}};
  EXPECT_EQ(TreeOf(dir / "x"), expected);
}

// A name on disk holding a backslash cannot be spelt in the program's paths: packing refuses the
// folder rather than reading such a name as a path (into a folder beside it, or into itself).
TEST(ZipWriter, RefusesAFolderHoldingANameWithABackslash) {
  struct Row {
    const char* what;
    sfs::path name;  // below c/sub
    bool folder;
  } rows[] = {
      {"a file named like a way out", "sub\\..\\..\\out.txt", false},
      {"a folder named by the separator alone", "\\", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    WriteFileBytes(dir / "out.txt", "outside");
    WriteFileBytes(dir / "c" / "sub" / "a.txt", "a");
    if (row.folder) {
      sfs::create_directories(dir / "c" / "sub" / row.name);
    } else {
      WriteFileBytes(dir / "c" / "sub" / row.name, "x");
    }
    ZipManagerC zip;
    EXPECT_FALSE(zip.CompressFolder({InternalPath(dir / "c")}, InternalPath(dir / "o.zip")));
    EXPECT_FALSE(sfs::exists(dir / "o.zip"));
  }
}

TEST(ZipWriter, RefusesAFileOf4GigabytesWithoutReadingIt) {
  TempDir dir;
  // A file of 4 GB (sparse, so nothing is written to disk).
  sfs::create_directories(dir / "big");
  {
    std::FILE* f = std::fopen((dir / "big" / "huge.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), 0x100000000LL), 0);
    std::fclose(f);
  }
  WriteFileBytes(dir / "o.zip", "old");
  platform::ui::ScopedRecordingUi ui;
  ui.SetDefaultAnswer(platform::ui::IDYES);
  ZipManagerC zip;
  EXPECT_FALSE(zip.CompressFolder({InternalPath(dir / "big")}, InternalPath(dir / "o.zip")));
  EXPECT_NE(zip.GetErrorText().find("huge.bin"), std::string::npos) << zip.GetErrorText();
  EXPECT_NE(zip.GetErrorText().find("4GB"), std::string::npos);
  EXPECT_EQ(zip.GetResult().error, ZipError::kFileTooLarge);
  EXPECT_EQ(zip.GetResult().name, InternalPath(dir / "big" / "huge.bin"));
  EXPECT_TRUE(vt_test::ReadFileBytes(dir / "o.zip") == "old");
}

// Packing takes files and folders only: whatever else a course folder holds is left out and named,
// and a FIFO never makes it wait. A link is packed as what it points to when that lies inside the
// folder being packed; a link out of it, a link back into a folder being packed, a circle of links
// and a broken link are left out and named.
TEST(ZipWriter, PacksFilesAndFoldersOnlyAndNamesWhatItLeavesOut) {
  TempDir dir;
  const sfs::path c = dir / "c";
  WriteFileBytes(c / "real.txt", "real");
  WriteFileBytes(c / "sub" / "s.txt", "s");
  WriteFileBytes(dir / "outside.txt", "outside");
  WriteFileBytes(dir / "outdir" / "o.txt", "o");
  WriteFileBytes(dir / "c2" / "x.txt", "x");  // beside the course, its name beginning like it
  vt_test::MakeFifo(c / "pipe");
  bool have_socket = vt_test::MakeSocketFile(c / "sock");
  sfs::create_symlink("real.txt", c / "to_real");
  sfs::create_directory_symlink("sub", c / "to_sub");
  sfs::create_symlink(dir / "outside.txt", c / "to_outside");
  sfs::create_directory_symlink(dir / "outdir", c / "to_outdir");
  sfs::create_symlink("../c2/x.txt", c / "to_c2");
  sfs::create_symlink("pipe", c / "to_pipe");
  sfs::create_directory_symlink("..", c / "sub" / "up");
  sfs::create_symlink("circle2", c / "circle1");
  sfs::create_symlink("circle1", c / "circle2");
  sfs::create_symlink("nothing", c / "dangling");

  // What is left out, in the order the walk meets it.
  struct Row {
    std::string path;
    ZipSkip reason;
  } rows[] = {
      {"circle1", ZipSkip::kLinkLoop},
      {"circle2", ZipSkip::kLinkLoop},
      {"dangling", ZipSkip::kBrokenLink},
      {"pipe", ZipSkip::kNotAFileOrFolder},
      {"sock", ZipSkip::kNotAFileOrFolder},
      {"sub\\up", ZipSkip::kLinkLoop},
      {"to_c2", ZipSkip::kLinkOutside},
      {"to_outdir", ZipSkip::kLinkOutside},
      {"to_outside", ZipSkip::kLinkOutside},
      {"to_pipe", ZipSkip::kNotAFileOrFolder},
      {"to_sub\\up", ZipSkip::kLinkLoop},
  };
  std::vector<Row> expected_skips;
  for (const Row& row : rows) {
    if (row.path != "sock" || have_socket) expected_skips.push_back(row);
  }

  ZipManagerC zip;
  const std::string course = InternalPath(c);
  bool packed = vt_test::RunBeforeFifoDeadline(
      {c / "pipe"}, [&] { return zip.CompressFolder({course}, InternalPath(dir / "o.zip")); });
  ASSERT_TRUE(packed) << zip.GetErrorText();
  ASSERT_EQ(zip.GetSkipped().size(), expected_skips.size()) << zip.GetSkippedText();
  std::string lines;
  for (std::size_t i = 0; i < expected_skips.size(); ++i) {
    SCOPED_TRACE(expected_skips[i].path);
    const ZipSkipped& skipped = zip.GetSkipped()[i];
    EXPECT_EQ(skipped.path, course + "\\" + expected_skips[i].path);
    EXPECT_EQ(skipped.reason, expected_skips[i].reason);
    EXPECT_EQ(skipped.text.find(Sjis("「") + fs::ToUserPath(skipped.path) + Sjis("」")), 0u) << skipped.text;
    lines += (i == 0 ? "" : "\n") + skipped.text;
  }
  EXPECT_EQ(zip.GetSkippedText(), lines);

  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "o.zip"), InternalPath(dir / "x"), "")) << zip.GetErrorText();
  std::map<std::string, std::string> expected = {
      {"c", "<dir>"},      {"c/real.txt", "real"}, {"c/sub", "<dir>"},         {"c/sub/s.txt", "s"},
      {"c/to_real", "real"}, {"c/to_sub", "<dir>"}, {"c/to_sub/s.txt", "s"},
  };
  EXPECT_EQ(TreeOf(dir / "x"), expected);
  // No temporary file was left beside the archive.
  std::vector<std::string> names;
  for (const auto& e : sfs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"c", "c2", "o.zip", "outdir", "outside.txt", "x"}));

  // A FIFO given to be packed is left out as well; with nothing else there is nothing to pack.
  packed = vt_test::RunBeforeFifoDeadline(
      {c / "pipe"}, [&] { return zip.CompressFolder({course + "\\pipe"}, InternalPath(dir / "p.zip")); });
  EXPECT_FALSE(packed);
  EXPECT_EQ(zip.GetResult().error, ZipError::kNothingToPack);
  ASSERT_EQ(zip.GetSkipped().size(), 1u);
  EXPECT_EQ(zip.GetSkipped()[0].reason, ZipSkip::kNotAFileOrFolder);
  EXPECT_FALSE(sfs::exists(dir / "p.zip"));
}

// The limits lowered, so that a test reaches them with a few small files.
class SmallLimitsZip : public ZipManagerC {
 public:
  SmallLimitsZip(std::size_t max_entries, std::uint64_t max_size) { SetFormatLimits(max_entries, max_size); }
};

TEST(ZipWriter, RefusesMoreEntriesOrBytesThanTheFormatHolds) {
  TempDir dir;
  for (int i = 0; i < 4; ++i) WriteFileBytes(dir / "c" / ("f" + std::to_string(i)), std::string(100, 'a' + i));
  // "c/" and four files: 5 entries, and the archive's size with nothing to spare.
  ZipManagerC plain;
  ASSERT_TRUE(plain.CompressFolder({InternalPath(dir / "c")}, InternalPath(dir / "exact.zip")));
  std::uint64_t size = sfs::file_size(dir / "exact.zip");
  WriteFileBytes(dir / "o.zip", "old");
  platform::ui::ScopedRecordingUi ui;
  ui.SetDefaultAnswer(platform::ui::IDYES);
  struct Row {
    std::size_t max_entries;
    std::uint64_t max_size;
    bool ok;
    const char* message;
    ZipError error;
  } rows[] = {
      {5, size, true, "", ZipError::kNone},
      {4, size, false, "65,535", ZipError::kTooManyEntries},
      {5, size - 1, false, "4GB", ZipError::kArchiveTooLarge},   // the end record does not fit
      {5, size - 60, false, "4GB", ZipError::kArchiveTooLarge},  // the directory does not fit
      {5, 60, false, "4GB", ZipError::kArchiveTooLarge},         // the first file's header does not fit
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.max_entries);
    SCOPED_TRACE(row.max_size);
    SmallLimitsZip zip(row.max_entries, row.max_size);
    EXPECT_EQ(zip.CompressFolder({InternalPath(dir / "c")}, InternalPath(dir / "o.zip")), row.ok);
    EXPECT_NE(zip.GetErrorText().find(row.message), std::string::npos) << zip.GetErrorText();
    EXPECT_EQ(zip.GetResult().error, row.error);
    if (row.ok) {
      EXPECT_EQ(sfs::file_size(dir / "o.zip"), size);
      WriteFileBytes(dir / "o.zip", "old");
    } else {
      EXPECT_TRUE(vt_test::ReadFileBytes(dir / "o.zip") == "old");
    }
  }
}

// ---- Other programs read our archives, and we read theirs ----

TEST(ZipInterchange, InfoZipTestsAndListsOurArchives) {
  if (!HaveProgram("unzip") || !HaveProgram("zipinfo")) GTEST_SKIP() << "Info-ZIP unzip is not installed";
  TempDir dir;
  MakeCourse(dir / "c0000001");
  ZipManagerC zip;
  ASSERT_TRUE(zip.CompressFolder({InternalPath(dir / "c0000001")}, InternalPath(dir / "o.zip")));
  std::string archive = (dir / "o.zip").string();
  EXPECT_EQ(Shell("unzip -t -qq '" + archive + "' >/dev/null 2>&1"), 0);
  std::string info = Capture("zipinfo -v '" + archive + "' 2>&1");
  for (const char* line : {"version of encoding software:                   0.0",
                           "minimum software version required to extract:   2.0",
                           "compression method:                             deflated",
                           "compression method:                             none (stored)",
                           "file system or operating system of origin:      MS-DOS, OS/2 or NT FAT",
                           "extended local header:                          no",
                           "length of extra field:                          0 bytes",
                           "MS-DOS file attributes (20 hex):                arc",
                           "MS-DOS file attributes (10 hex):                dir",
                           "There is no file comment."}) {
    EXPECT_NE(info.find(line), std::string::npos) << line;
  }
  // unzip expands it to the same tree.
  EXPECT_EQ(Shell("cd '" + (dir / "u").string() + "' 2>/dev/null || mkdir '" + (dir / "u").string() + "'"), 0);
  EXPECT_EQ(Shell("unzip -qq -d '" + (dir / "u").string() + "' '" + archive + "' 2>/dev/null"), 0);
  // unzip spells CP932 names as it likes; the ASCII part of the tree must match.
  auto ours = TreeOf(dir / "c0000001");
  auto theirs = TreeOf(dir / "u" / "c0000001");
  for (const auto& [name, content] : ours) {
    if (name.find("d0000001") == 0 || name == "course.cap" || name == "empty") {
      EXPECT_EQ(theirs[name], content) << name;
    }
  }
}

TEST(ZipInterchange, ExpandsArchivesOfInfoZipAndPython) {
  struct Row {
    const char* fixture;
    std::size_t files;
  } rows[] = {{"infozip.zip", 7}, {"infozip_stream.zip", 7}, {"python_zipfile.zip", 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fixture);
    TempDir dir;
    ZipManagerC zip;
    ASSERT_TRUE(zip.ExtractAll(InternalPath(vt_test::DataFile(std::string("zip/") + row.fixture)),
                               InternalPath(dir / "x"), ""))
        << zip.GetErrorText();
    auto tree = TreeOf(dir / "x");
    EXPECT_EQ(tree.size(), row.files);
    EXPECT_EQ(tree["c0000005/course.cap"], "[COMMON]\r\nVER=2.4\r\nCOURSE=test\r\n");
    // Japanese names stored as UTF-8 arrive as the same names.
    std::string kyozai = Utf8(Sjis("教材"));
    std::string hyo = Utf8(Sjis("表.txt"));
    EXPECT_EQ(tree.count("c0000005/" + kyozai + "/" + hyo), 1u);
  }
}

TEST(ZipInterchange, ExpandsWhatInfoZipPacksFromATree) {
  if (!HaveProgram("zip")) GTEST_SKIP() << "Info-ZIP zip is not installed";
  TempDir dir;
  MakeCourse(dir / "src" / "c0000001");
  std::string src = (dir / "src").string();
  ASSERT_EQ(Shell("cd '" + src + "' && LC_ALL=C.UTF-8 zip -q -r -6 ../iz.zip c0000001"), 0);
  ASSERT_EQ(Shell("cd '" + src + "' && LC_ALL=C.UTF-8 zip -q -r -6 - c0000001 | cat > ../izs.zip"), 0);
  for (const char* name : {"iz.zip", "izs.zip"}) {
    SCOPED_TRACE(name);
    ZipManagerC zip;
    ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / name), InternalPath(dir / "x" / name), "")) << zip.GetErrorText();
    EXPECT_EQ(TreeOf(dir / "x" / name), TreeOf(dir / "src"));
  }
}

// ---- Reading ----

TEST(ZipReader, ReadsPastBytesInFrontOfTheArchive) {
  zip_test::BuiltArchive a = BuildArchive({{"c/", ""}, {"c/a.txt", "hello", true}, {"c/b.txt", "stored"}},
                                          std::string(30, 'J'));
  TempDir dir;
  WriteFileBytes(dir / "p.zip", a.bytes);
  ZipManagerC zip;
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "p.zip"), InternalPath(dir / "x"), "")) << zip.GetErrorText();
  std::map<std::string, std::string> expected = {{"c", "<dir>"}, {"c/a.txt", "hello"}, {"c/b.txt", "stored"}};
  EXPECT_EQ(TreeOf(dir / "x"), expected);
}

TEST(ZipReader, PutsTheTopFolderNameInPlaceOfTheFirstComponent) {
  zip_test::BuiltArchive a = BuildArchive(
      {{"c0000005/", ""}, {"c0000005/d0000001/text.html", "page", true}, {"readme.txt", "top"}});
  TempDir dir;
  WriteFileBytes(dir / "c0000009.zip", a.bytes);
  ZipManagerC zip;
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "c0000009.zip"), InternalPath(dir / "t") + "\\", "c0000009\\"));
  std::map<std::string, std::string> expected = {{"c0000009", "<dir>"},
                                                 {"c0000009/d0000001", "<dir>"},
                                                 {"c0000009/d0000001/text.html", "page"},
                                                 {"readme.txt", "top"}};
  EXPECT_EQ(TreeOf(dir / "t"), expected);
}

TEST(ZipReader, AFileWhoseNameEndsInATrailByte5CIsExpandedAsAFile) {
  // 表 and ソ end in the byte 0x5C, which is "\" on its own: such a file is no folder.
  zip_test::BuiltArchive a = BuildArchive({{"c0000005/", ""},
                                           {"c0000005/" + Sjis("一覧表"), "list"},
                                           {"c0000005/" + Sjis("ソ") + "/", ""},
                                           {"c0000005/" + Sjis("ソ") + "/" + Sjis("表"), "inner"}});
  TempDir dir;
  WriteFileBytes(dir / "c0000005.zip", a.bytes);
  ZipManagerC zip;
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "c0000005.zip"), InternalPath(dir / "t"), "")) << zip.GetErrorText();
  const sfs::path course = dir / "t" / "c0000005";
  ASSERT_TRUE(sfs::is_regular_file(course / Utf8(Sjis("一覧表"))));
  EXPECT_EQ(vt_test::ReadFileBytes(course / Utf8(Sjis("一覧表"))), "list");
  ASSERT_TRUE(sfs::is_directory(course / Utf8(Sjis("ソ"))));
  EXPECT_EQ(vt_test::ReadFileBytes(course / Utf8(Sjis("ソ")) / Utf8(Sjis("表"))), "inner");
}

TEST(ZipReader, CountsListsAndFindsEntries) {
  TempDir dir;
  auto write = [&](const char* name, const std::vector<RawEntry>& entries) {
    WriteFileBytes(dir / name, BuildArchive(entries).bytes);
    return InternalPath(dir / name);
  };
  std::string one = write("one.zip", {{"c0000005/", ""}, {"c0000005/course.cap", "x"}, {"C0000005\\d/oldcourse.cap", "y"}});
  std::string two = write("two.zip", {{"c0000001/a", ""}, {"c0000002/b", ""}});
  std::string bare = write("bare.zip", {{"course.cap", ""}});
  std::string named = write("named.zip", {{"", ""}, {"c1/x", ""}, {"c1/y", ""}});
  ZipManagerC zip;
  EXPECT_EQ(zip.CountEntries(one), 3);
  EXPECT_FALSE(zip.ListEntries(one));
  EXPECT_TRUE(zip.ListEntries(two));
  EXPECT_FALSE(zip.ListEntries(named));  // an entry without a name is passed over
  EXPECT_FALSE(zip.ListEntries(InternalPath(dir / "missing.zip")));
  EXPECT_EQ(zip.GetResult().error, ZipError::kOpenFailed);
  EXPECT_EQ(zip.GetResult().name, InternalPath(dir / "missing.zip"));

  struct Row {
    std::string archive;
    std::string name;
    bool found;
  } rows[] = {
      {one, "course.cap", true},        {one, "COURSE.CAP", true},     {one, "c0000005", true},
      {one, "c0000005/", true},         {one, "d\\oldcourse.cap", true}, {one, "ourse.cap", false},
      {one, "c0000005/course", false},  {one, "", false},              {bare, "course.cap", true},
      {two, "course.cap", false},       {one, "0000005", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(zip.FindEntry(row.archive, row.name), row.found);
  }
}

TEST(ZipReader, RefusesAnInconsistentEndRecord) {
  zip_test::BuiltArchive a = BuildArchive({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  struct Row {
    const char* what;
    std::size_t at;
    std::uint16_t value;
  } rows[] = {
      {"3 on this disk, 4 in total", a.end_offset + 10, 4},
      {"no entries", a.end_offset + 8, 0},
      {"directory larger than the space before the record", a.end_offset + 12, 0x7FFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string bytes = a.bytes;
    zip_test::Poke16(bytes, row.at, row.value);
    if (row.value == 0) zip_test::Poke16(bytes, row.at + 2, 0);
    TempDir dir;
    WriteFileBytes(dir / "e.zip", bytes);
    ZipManagerC zip;
    EXPECT_EQ(zip.CountEntries(InternalPath(dir / "e.zip")), -1);
    EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "e.zip"), InternalPath(dir / "x"), ""));
    EXPECT_FALSE(zip.GetErrorText().empty());
    EXPECT_EQ(zip.GetResult().error, ZipError::kBadEndRecord);
    EXPECT_EQ(zip.GetResult().name, "");
    EXPECT_EQ(zip.GetErrorOffset(), a.end_offset);
    EXPECT_FALSE(sfs::exists(dir / "x"));
  }
}

TEST(ZipReader, RefusesNamesThatReachOutsideTheTargetBeforeWritingAnything) {
  const char* names[] = {"../evil.txt", "c/../../evil.txt", "/abs/evil.txt", "\\abs\\evil.txt",
                         "C:/evil.txt", "c:evil.txt", "c\\..\\..\\evil.txt", "c/..", "..\\evil.txt"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    zip_test::BuiltArchive a = BuildArchive({{"c/good.txt", "fine"}, {name, "evil"}});
    WriteFileBytes(dir / "h.zip", a.bytes);
    ZipManagerC zip;
    EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "h.zip"), InternalPath(dir / "t" / "in"), ""));
    EXPECT_NE(zip.GetErrorText().find(BackslashToSlash(name)), std::string::npos) << zip.GetErrorText();
    EXPECT_EQ(zip.GetResult().error, ZipError::kUnsafeName);
    EXPECT_EQ(zip.GetResult().name, BackslashToSlash(name));
    // where the second entry's directory record starts
    EXPECT_EQ(zip.GetErrorOffset(), a.directory_offset + kZipCentralHeaderSize + std::strlen("c/good.txt"));
    // Nothing at all was written, inside or outside.
    EXPECT_FALSE(sfs::exists(dir / "t"));
    EXPECT_FALSE(sfs::exists("/abs/evil.txt"));
    EXPECT_FALSE(sfs::exists("/evil.txt"));
  }
  // A top-folder name cannot lead outside either.
  TempDir dir;
  WriteFileBytes(dir / "h.zip", BuildArchive({{"c/x.txt", "x"}}).bytes);
  ZipManagerC zip;
  EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "h.zip"), InternalPath(dir / "t" / "in"), ".."));
  EXPECT_EQ(zip.GetResult().error, ZipError::kUnsafeName);
  EXPECT_EQ(zip.GetResult().name, "c/x.txt");
  EXPECT_FALSE(sfs::exists(dir / "t"));
  // The same names made safe expand.
  WriteFileBytes(dir / "ok.zip", BuildArchive({{"c/..x/y..", "z"}, {"./c/z", "z"}}).bytes);
  EXPECT_TRUE(zip.ExtractAll(InternalPath(dir / "ok.zip"), InternalPath(dir / "ok"), "")) << zip.GetErrorText();
}

// Two entries that would be written to one place on a disk whose names compare without regard to
// case: the later would silently replace the earlier. The archive is refused before anything is
// written, naming both. Names compare as the disk's names do (full-width letters fold too); names
// that only look alike (double-byte characters whose trail bytes differ as letters do) and a
// folder given twice in two cases expand.
TEST(ZipReader, RefusesEntriesThatMeetWithoutRegardToCaseBeforeWritingAnything) {
  struct Row {
    const char* what;
    std::vector<std::string> names;
    std::string top;     // the top folder put in place of the first component
    int first, second;   // the entries named; -1 when the archive expands
  };
  const std::vector<Row> rows = {
      {"two files in two cases", {"c/a.txt", "c/Page.html", "c/page.HTML"}, "", 1, 2},
      {"the same name twice", {"c/a.txt", "c/a.txt"}, "", 0, 1},
      {"folders in two cases, then the same file", {"c/Sub/a.txt", "c/sub/A.TXT"}, "", 0, 1},
      {"a file where another entry needs a folder", {"c/x", "c/X/y.txt"}, "", 0, 1},
      {"a folder entry, then a file of its name", {"c/d/", "c/D"}, "", 0, 1},
      {"a file, then a folder entry of its name", {"c/D", "c/d/"}, "", 0, 1},
      {"a \".\" on the way", {"c/./a.txt", "c/A.txt"}, "", 0, 1},
      {"a double-byte name with a letter in two cases", {Sjis("c/表A.txt"), Sjis("c/表a.txt")}, "", 0, 1},
      {"first components in two cases under one top folder", {"a/x.txt", "A/X.txt"}, "t", 0, 1},
      {"trail bytes that differ as letters do", {Sjis("c/ア"), Sjis("c/ヂ")}, "", -1, -1},
      {"full-width letters in two cases", {Sjis("c/Ａ.txt"), Sjis("c/ａ.txt")}, "", 0, 1},
      {"one folder given in two cases", {"c/Sub/", "c/sub/a.txt", "C/SUB/b.txt"}, "", -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<RawEntry> entries;
    for (const std::string& name : row.names) entries.emplace_back(name, name.back() == '/' ? "" : "data of " + name);
    TempDir dir;
    zip_test::BuiltArchive a = BuildArchive(entries);
    WriteFileBytes(dir / "h.zip", a.bytes);
    ZipManagerC zip;
    const bool ok = zip.ExtractAll(InternalPath(dir / "h.zip"), InternalPath(dir / "t"), row.top);
    if (row.first < 0) {
      EXPECT_TRUE(ok) << zip.GetErrorText();
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(zip.GetResult().error, ZipError::kNameCollision);
    const std::string& first = row.names[static_cast<std::size_t>(row.first)];
    const std::string& second = row.names[static_cast<std::size_t>(row.second)];
    EXPECT_EQ(zip.GetResult().name, second);
    EXPECT_EQ(zip.GetErrorOffset(), a.directory_offset + static_cast<std::size_t>(row.second) * kZipCentralHeaderSize +
                                        [&] {
                                          std::size_t n = 0;
                                          for (int i = 0; i < row.second; ++i) n += row.names[static_cast<std::size_t>(i)].size();
                                          return n;
                                        }());
    EXPECT_EQ(zip.GetErrorText().find(Sjis("「") + first + Sjis("」と「") + second + Sjis("」")), 0u)
        << zip.GetErrorText();
    EXPECT_FALSE(sfs::exists(dir / "t"));
  }
}

// A name ending in half a double-byte character is shown with "?" in its place, so that the
// bracket closing the name in the message stays a bracket instead of becoming that character's
// second byte.
TEST(ZipReader, MessagesKeepTheirBracketsAroundBrokenNames) {
  struct Row {
    const char* what;
    std::string name, shown;
  } rows[] = {
      {"plain", "c/a.txt", "c/a.txt"},
      {"a lone lead byte at the end", "c/a\x82", "c/a?"},
      {"a whole character, then a lone lead byte", Sjis("c/表") + "\x95", Sjis("c/表") + "?"},
      {"a lead byte before a byte that cannot follow it", "c/\x82\x0a.txt", "c/??.txt"},
      {"a control character", "c/a\x01.txt", "c/a?.txt"},
      {"a trail byte 0x5C stays", Sjis("c/表ソ"), Sjis("c/表ソ")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(ZipNameForMessage(row.name), row.shown);
  }
  // The messages of the reader and of the expansion, for an entry whose name ends in a lead byte.
  TempDir dir;
  RawEntry damaged("c/bad\x82", "content");
  damaged.crc = 1;
  WriteFileBytes(dir / "d.zip", BuildArchive({damaged}).bytes);
  WriteFileBytes(dir / "u.zip", BuildArchive({{"../x\x82", "evil"}}).bytes);
  WriteFileBytes(dir / "c.zip", BuildArchive({{"c/a\x82", "1"}, {"c/A\x82", "2"}}).bytes);
  ZipManagerC zip;
  EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "d.zip"), InternalPath(dir / "t"), ""));
  EXPECT_EQ(zip.GetErrorText().find(Sjis("「c/bad?」")), 0u) << zip.GetErrorText();
  EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "u.zip"), InternalPath(dir / "t"), ""));
  EXPECT_EQ(zip.GetErrorText().find(Sjis("「../x?」")), 0u) << zip.GetErrorText();
  EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "c.zip"), InternalPath(dir / "t"), ""));
  EXPECT_EQ(zip.GetErrorText().find(Sjis("「c/a?」と「c/A?」")), 0u) << zip.GetErrorText();
  const std::string bytes = BuildArchive({damaged}).bytes;
  ZipMemorySource source(bytes);
  ZipArchiveReader reader(source);
  ASSERT_TRUE(reader.Open());
  ZipEntry entry;
  ASSERT_TRUE(reader.NextEntry(entry, true));
  EXPECT_FALSE(reader.ReadData(entry, [](const char*, std::size_t) { return true; }));
  EXPECT_EQ(reader.error_text().find(Sjis("「c/bad?」")), 0u) << reader.error_text();
}

// A failed expansion takes back the files and folders it made, whichever write step fails, and
// nothing that stood in the target before: a file it did not touch, an empty folder, and a file it
// replaced (which holds either its old bytes or the entry's, whole).
TEST(ZipReader, AFailedExpansionTakesBackWhatItMadeAndNothingElse) {
  TempDir dir;
  WriteFileBytes(dir / "a.zip", BuildArchive({{"c/one.txt", "new one"},
                                              {"c/new/two.txt", "2"},
                                              {"c/three.txt", std::string(5000, '3'), true},
                                              {"c/new/deep/", ""},
                                              {"c/new/deep/four.txt", "4"},
                                              {"c/old/five.txt", "5"}})
                                    .bytes);
  auto prepare = [&](const sfs::path& target) {
    sfs::remove_all(target);
    WriteFileBytes(target / "c" / "keep.txt", "keep");
    WriteFileBytes(target / "c" / "one.txt", "old one");
    sfs::create_directories(target / "c" / "old");
  };
  for (const bool fresh : {true, false}) {
    for (int step = 1;; ++step) {
      SCOPED_TRACE(testing::Message() << (fresh ? "fresh target, " : "course there before, ") << "step " << step);
      const sfs::path target = dir / "t";
      sfs::remove_all(target);
      if (!fresh) prepare(target);
      const std::map<std::string, std::string> before = TreeOf(target);
      ZipManagerC zip;
      zip.SetWorkerCount(2);
      fs::testing::FailWriteStep(step);
      const bool ok = zip.ExtractAll(InternalPath(dir / "a.zip"), InternalPath(target), "");
      const bool fired = fs::testing::WriteStepsTaken() >= step;
      fs::testing::FailWriteStep(0);
      if (ok) {
        EXPECT_FALSE(fired);
        EXPECT_EQ(vt_test::ReadFileBytes(target / "c" / "new" / "deep" / "four.txt"), "4");
        break;
      }
      EXPECT_EQ(zip.GetResult().error, ZipError::kWriteFailed);
      if (fresh) {
        EXPECT_FALSE(sfs::exists(target));
      } else {
        std::map<std::string, std::string> after = TreeOf(target);
        ASSERT_EQ(after.count("c/one.txt"), 1u);
        EXPECT_TRUE(after["c/one.txt"] == "old one" || after["c/one.txt"] == "new one") << after["c/one.txt"];
        after["c/one.txt"] = "old one";
        EXPECT_EQ(after, before);
      }
      ASSERT_LT(step, 200);
    }
  }
}

TEST(ZipReader, RefusesDamagedEntriesAndNamesTheEntry) {
  std::string page(5000, 'p');
  for (std::size_t i = 0; i < page.size(); i += 7) page[i] = static_cast<char>('a' + i % 26);
  // The second entry, "c/bad.txt", changed by `change`.
  auto bad = [&](bool deflated, const std::function<void(RawEntry&)>& change) {
    RawEntry e("c/bad.txt", page, deflated);
    change(e);
    return std::vector<RawEntry>{RawEntry("c/a.txt", "ok"), e};
  };
  // Where the reading stops: at the second local header, at its data, at the end of its data, or
  // somewhere inside the data.
  enum Where { kHeader, kData, kDataEnd, kInside };
  struct Row {
    const char* what;
    std::vector<RawEntry> entries;
    ZipError error;
    Where where;
    // a change to the built bytes: offset relative to the second local header, and a value
    int local_field = -1;
    std::uint32_t value = 0;
  } rows[] = {
      {"bad CRC in both headers", bad(true, [](RawEntry& e) { e.crc = 0x12345678; }), ZipError::kCrcMismatch, kDataEnd},
      {"size bomb: far more data than the directory says",
       bad(true, [](RawEntry& e) { e.content = std::string(1 << 20, '\0'); e.size = 10; }), ZipError::kSizeMismatch,
       kInside},
      {"expands to less than the directory says", bad(true, [](RawEntry& e) { e.size = 6000; }),
       ZipError::kSizeMismatch, kDataEnd},
      {"stored with two sizes", bad(false, [](RawEntry& e) { e.size = 10; }), ZipError::kSizeMismatch, kData},
      {"encrypted", bad(false, [](RawEntry& e) { e.flags = 1; }), ZipError::kEncrypted, kData},
      {"unknown method", bad(false, [](RawEntry& e) { e.method = 12; }), ZipError::kUnsupportedMethod, kData},
      {"not deflate data", bad(false, [](RawEntry& e) { e.method = 8; }), ZipError::kBadData, kInside},
      {"local CRC differs", bad(true, [](RawEntry&) {}), ZipError::kLocalHeaderMismatch, kHeader, 14, 1},
      {"local method differs", bad(true, [](RawEntry&) {}), ZipError::kLocalHeaderMismatch, kHeader, 8, 0},
      {"local time differs", bad(true, [](RawEntry&) {}), ZipError::kLocalHeaderMismatch, kHeader, 10, 0x1111},
      {"local signature broken", bad(true, [](RawEntry&) {}), ZipError::kNoLocalHeader, kHeader, 0, 0x04034b51},
      {"local name differs", bad(true, [](RawEntry&) {}), ZipError::kLocalHeaderMismatch, kHeader, 30, 0x5F5F5F5F},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    zip_test::BuiltArchive a = BuildArchive(row.entries);
    std::string bytes = a.bytes;
    if (row.local_field >= 0) {
      std::size_t at = a.local_offsets[1] + static_cast<std::size_t>(row.local_field);
      if (row.local_field == 8 || row.local_field == 10) {
        zip_test::Poke16(bytes, at, static_cast<std::uint16_t>(row.value));
      } else {
        zip_test::Poke32(bytes, at, row.local_field == 14 ? zip_test::Crc(page) + row.value : row.value);
      }
    }
    TempDir dir;
    WriteFileBytes(dir / "d.zip", bytes);
    ZipManagerC zip;
    EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "d.zip"), InternalPath(dir / "t"), ""));
    EXPECT_NE(zip.GetErrorText().find("c/bad.txt"), std::string::npos) << zip.GetErrorText();
    EXPECT_GE(zip.GetErrorOffset(), a.local_offsets[1]);
    EXPECT_EQ(zip.GetResult().error, row.error);
    EXPECT_EQ(zip.GetResult().name, "c/bad.txt");
    const std::uint64_t data = a.local_offsets[1] + kZipLocalHeaderSize + std::strlen("c/bad.txt");
    switch (row.where) {
      case kHeader: EXPECT_EQ(zip.GetErrorOffset(), a.local_offsets[1]); break;
      case kData: EXPECT_EQ(zip.GetErrorOffset(), data); break;
      case kDataEnd: EXPECT_EQ(zip.GetErrorOffset(), a.directory_offset); break;
      case kInside:
        EXPECT_GT(zip.GetErrorOffset(), data);
        EXPECT_LE(zip.GetErrorOffset(), a.directory_offset);
        break;
    }
    // The expansion takes back what it wrote: the entry before, its folder, the target folder it
    // made, and of the damaged one no file, whole or half.
    EXPECT_FALSE(sfs::exists(dir / "t"));
  }
}

TEST(ZipReader, RefusesTruncatedArchivesWhereverTheyAreCut) {
  zip_test::BuiltArchive a = BuildArchive({{"c/", ""}, {"c/a.txt", std::string(3000, 'a') + "b", true}, {"c/b.txt", "bbb"}});
  for (std::size_t length = 0; length < a.bytes.size(); length += (length < 200 ? 1 : 37)) {
    SCOPED_TRACE(length);
    TempDir dir;
    WriteFileBytes(dir / "t.zip", a.bytes.substr(0, length));
    ZipManagerC zip;
    EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "t.zip"), InternalPath(dir / "x"), ""));
    // Any cut takes the end record with it: the search for it ran down from the cut.
    EXPECT_EQ(zip.GetResult().error, ZipError::kNotAZip);
    EXPECT_EQ(zip.GetErrorOffset(), length);
    EXPECT_EQ(zip.CountEntries(InternalPath(dir / "t.zip")), -1);
  }
}

TEST(ZipReader, ChecksDataDescriptorsWithAndWithoutSignature) {
  for (bool signature : {false, true}) {
    SCOPED_TRACE(signature);
    RawEntry e("c/a.txt", "descriptor data", true);
    e.descriptor = true;
    e.descriptor_signature = signature;
    zip_test::BuiltArchive a = BuildArchive({e, RawEntry("c/b.txt", "after")});
    TempDir dir;
    WriteFileBytes(dir / "d.zip", a.bytes);
    ZipManagerC zip;
    ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "d.zip"), InternalPath(dir / "x"), "")) << zip.GetErrorText();
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "x" / "c" / "a.txt"), "descriptor data");
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "x" / "c" / "b.txt"), "after");
    // A descriptor that disagrees with the directory is refused.
    std::string bytes = a.bytes;
    std::size_t descriptor = a.local_offsets[1] - 12;
    bytes[descriptor] ^= 1;
    WriteFileBytes(dir / "bad.zip", bytes);
    EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "bad.zip"), InternalPath(dir / "y"), ""));
    EXPECT_NE(zip.GetErrorText().find("c/a.txt"), std::string::npos);
    EXPECT_EQ(zip.GetResult().error, ZipError::kLocalHeaderMismatch);
    EXPECT_EQ(zip.GetResult().name, "c/a.txt");
    EXPECT_EQ(zip.GetErrorOffset(), a.local_offsets[1] - (signature ? 16 : 12));
  }
}

TEST(ZipReader, TakesUtf8NamesWhenTheEntrySaysSo) {
  std::string utf8 = Utf8(Sjis("教材/表.txt"));
  std::string cp932 = Sjis("教材/表.txt");
  RawEntry flagged(utf8, "u");
  flagged.flags = kZipFlagUtf8Name;
  RawEntry dos(cp932, "c");
  // An Info-ZIP Unicode path field made for the stored name.
  RawEntry with_field("old/name.txt", "f");
  {
    std::string body = std::string(1, '\x01');
    std::uint32_t crc = zip_test::Crc("old/name.txt");
    for (int i = 0; i < 4; ++i) body += static_cast<char>(crc >> (8 * i));
    body += Utf8(Sjis("新/名前.txt"));
    with_field.extra = std::string("\x75\x70", 2) + static_cast<char>(body.size()) + '\0' + body;
  }
  RawEntry stale_field = with_field;  // made for another name: not used
  stale_field.name = "stale.txt";
  TempDir dir;
  WriteFileBytes(dir / "u.zip", BuildArchive({flagged}).bytes);
  WriteFileBytes(dir / "c.zip", BuildArchive({dos}).bytes);
  WriteFileBytes(dir / "f.zip", BuildArchive({with_field, stale_field}).bytes);
  ZipManagerC zip;
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "u.zip"), InternalPath(dir / "x"), "")) << zip.GetErrorText();
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "c.zip"), InternalPath(dir / "x"), "")) << zip.GetErrorText();
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "x" / Utf8(Sjis("教材")) / Utf8(Sjis("表.txt"))), "c");
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "f.zip"), InternalPath(dir / "y"), "")) << zip.GetErrorText();
  std::map<std::string, std::string> expected = {
      {Utf8(Sjis("新")), "<dir>"}, {Utf8(Sjis("新/名前.txt")), "f"}, {"stale.txt", "f"}};
  EXPECT_EQ(TreeOf(dir / "y"), expected);
  // A UTF-8 name with no CP932 form is refused by name.
  RawEntry emoji("\xF0\x9F\x98\x80.txt", "e");
  emoji.flags = kZipFlagUtf8Name;
  WriteFileBytes(dir / "e.zip", BuildArchive({emoji}).bytes);
  EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "e.zip"), InternalPath(dir / "z"), ""));
  EXPECT_FALSE(zip.GetErrorText().empty());
  EXPECT_EQ(zip.GetResult().error, ZipError::kUnsupportedName);
  EXPECT_EQ(zip.GetResult().name, emoji.name);
  EXPECT_EQ(zip.GetErrorOffset(), BuildArchive({emoji}).directory_offset);
  EXPECT_FALSE(sfs::exists(dir / "z"));
}

TEST(ZipReader, AFailingEntryFailsTheWholeExpansionByName) {
  TempDir dir;
  WriteFileBytes(dir / "a.zip", BuildArchive({{"c/one.txt", "1"}, {"c/sub/two.txt", "2"}, {"c/three.txt", "3"}}).bytes);
  // A file stands where the archive needs a folder.
  WriteFileBytes(dir / "t" / "c" / "sub", "in the way");
  ZipManagerC zip;
  EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "a.zip"), InternalPath(dir / "t"), ""));
  EXPECT_NE(zip.GetErrorText().find("c/sub/two.txt"), std::string::npos) << zip.GetErrorText();
  EXPECT_EQ(zip.GetResult().error, ZipError::kWriteFailed);
  EXPECT_EQ(zip.GetResult().name, "c/sub/two.txt");
  EXPECT_FALSE(sfs::exists(dir / "t" / "c" / "three.txt"));
  // What the expansion wrote before is taken back; what stood there before stays.
  EXPECT_FALSE(sfs::exists(dir / "t" / "c" / "one.txt"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "t" / "c" / "sub"), "in the way");
}

// A link standing in the target folder where an entry goes is replaced by the entry's file or
// folder; nothing is written through it, so what it points to outside the target stays as it was.
TEST(ZipReader, ReplacesLinksInTheTargetInsteadOfWritingThroughThem) {
  zip_test::BuiltArchive a = BuildArchive({{"c/", ""},
                                           {"c/a.txt", "entry a", true},
                                           {"c/sub/", ""},
                                           {"c/sub/s.txt", "entry s"},
                                           {"c/empty/", ""}});
  const std::map<std::string, std::string> expected = {
      {"c", "<dir>"},     {"c/a.txt", "entry a"}, {"c/sub", "<dir>"},
      {"c/sub/s.txt", "entry s"}, {"c/empty", "<dir>"}};
  struct Row {
    const char* name;
    const char* link;    // below the target folder
    const char* points;  // below the outside folder
  } rows[] = {
      {"a link to an outside file named like a file entry", "c/a.txt", "file.txt"},
      {"a link to an outside folder named like a file entry", "c/a.txt", "dir"},
      {"a link to nothing named like a file entry", "c/a.txt", "none.txt"},
      {"a link to an outside folder named like a folder entry", "c/sub", "dir"},
      {"a link to an outside folder named like an empty folder entry", "c/empty", "dir"},
      {"a link to an outside folder in place of the top folder", "c", "dir"},
      {"a link to an outside file named like a folder entry", "c/sub", "file.txt"},
      {"a link to nothing named like a folder entry", "c/sub", "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    WriteFileBytes(dir / "a.zip", a.bytes);
    WriteFileBytes(dir / "outside" / "file.txt", "outside file");
    WriteFileBytes(dir / "outside" / "dir" / "a.txt", "outside a");
    WriteFileBytes(dir / "outside" / "dir" / "s.txt", "outside s");
    const auto outside_before = TreeOf(dir / "outside");
    sfs::create_directories((dir / "t" / row.link).parent_path());
    sfs::create_symlink(dir / "outside" / row.points, dir / "t" / row.link);
    ZipManagerC zip;
    ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "a.zip"), InternalPath(dir / "t"), "")) << zip.GetErrorText();
    EXPECT_EQ(TreeOf(dir / "outside"), outside_before);
    EXPECT_EQ(TreeOf(dir / "t"), expected);
    EXPECT_EQ(LinksBelow(dir / "t"), std::vector<std::string>{});
    EXPECT_TRUE(sfs::is_regular_file(sfs::symlink_status(dir / "t" / "c" / "a.txt")));
  }
}

// A target folder whose name ends in half a double-byte character names no folder (a "\" after it
// would be read as its trail byte): the expansion says so instead of calling every entry one that
// reaches outside it. A name ending in a whole character whose trail byte is 0x5C is a folder.
TEST(ZipReader, ATargetFolderThatCannotBeNamedIsRefusedAsSuch) {
  zip_test::BuiltArchive a = BuildArchive({{"c/", ""}, {"c/a.txt", "a"}});
  TempDir dir;
  WriteFileBytes(dir / "a.zip", a.bytes);
  const std::string base = InternalPath(dir.path()) + "\\";
  const std::string lone = Sjis("教材") + "\x95";  // the lead byte of 表 without its trail byte 0x5C
  struct Row {
    std::string target;
    bool ok;
  } rows[] = {
      {base + lone, false},
      {base + lone + "\\" + lone, false},
      {base + Sjis("教材表"), true},
      {base + Sjis("教材表") + "\\", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    ZipManagerC zip;
    EXPECT_EQ(zip.ExtractAll(InternalPath(dir / "a.zip"), row.target, ""), row.ok) << zip.GetErrorText();
    if (row.ok) {
      EXPECT_EQ(vt_test::ReadFileBytes(dir / Utf8(Sjis("教材表")) / "c" / "a.txt"), "a");
    } else {
      EXPECT_EQ(zip.GetResult().error, ZipError::kWriteFailed);
      EXPECT_EQ(zip.GetErrorText().find(Sjis("外を指して")), std::string::npos) << zip.GetErrorText();
      EXPECT_NE(zip.GetErrorText().find(Sjis("解凍できません")), std::string::npos) << zip.GetErrorText();
      EXPECT_FALSE(sfs::exists(dir / Utf8(Sjis("教材表"))));
    }
    sfs::remove_all(dir / Utf8(Sjis("教材表")));
  }
}

TEST(ZipReader, SetsTheReadOnlyAttributeOfWindowsEntriesOnly) {
  RawEntry dos("r.txt", "r");
  dos.made_by = 0x0014;
  RawEntry unix_made("u.txt", "u");
  unix_made.made_by = 0x0314;
  TempDir dir;
  zip_test::BuiltArchive a = BuildArchive({dos, unix_made});
  // external attributes 0x21 (read-only, archive) for both
  zip_test::Poke32(a.bytes, a.directory_offset + 38, 0x21);
  zip_test::Poke32(a.bytes, a.directory_offset + 46 + 5 + 38, 0x21);
  WriteFileBytes(dir / "a.zip", a.bytes);
  ZipManagerC zip;
  ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "a.zip"), InternalPath(dir / "x"), "")) << zip.GetErrorText();
  fs::FileInfo info;
  ASSERT_TRUE(fs::GetFileInfo(InternalPath(dir / "x" / "r.txt"), info));
  EXPECT_TRUE(info.attributes & fs::kAttrReadOnly);
  ASSERT_TRUE(fs::GetFileInfo(InternalPath(dir / "x" / "u.txt"), info));
  EXPECT_FALSE(info.attributes & fs::kAttrReadOnly);
}

// ---- Every failure with its kind, entry and place ----

TEST(ZipReader, ReportsEveryDamageWithItsKindEntryAndPlace) {
  const std::string page = zip_test::NoiseBytes(5000, 11);
  const std::vector<RawEntry> good = {RawEntry("c/a.txt", "ok"), RawEntry("c/b.txt", page, true)};
  // The archive with its second entry changed by `change`.
  auto second = [&](const std::function<void(RawEntry&)>& change) {
    std::vector<RawEntry> entries = good;
    change(entries[1]);
    return BuildArchive(entries);
  };
  // The second entry's local header, its data, and its directory record ("c/a.txt" comes first).
  auto local = [](const zip_test::BuiltArchive& a) { return a.local_offsets[1]; };
  auto data = [](const zip_test::BuiltArchive& a) { return a.local_offsets[1] + kZipLocalHeaderSize + 7; };
  auto record = [](const zip_test::BuiltArchive& a) { return a.directory_offset + kZipCentralHeaderSize + 7; };

  const zip_test::BuiltArchive base = BuildArchive(good);
  auto poked = [&](std::size_t at, std::uint32_t value, int width) {
    std::string bytes = base.bytes;
    if (width == 16) {
      zip_test::Poke16(bytes, at, static_cast<std::uint16_t>(value));
    } else {
      zip_test::Poke32(bytes, at, value);
    }
    return bytes;
  };
  // The second entry's data claimed to run one byte into the directory, in both headers alike.
  std::string overlong = base.bytes;
  const auto reach = static_cast<std::uint32_t>(base.directory_offset - data(base) + 1);
  zip_test::Poke32(overlong, local(base) + 18, reach);
  zip_test::Poke32(overlong, record(base) + 20, reach);
  // A deflate stream cut in half, its headers claiming the half is all there is.
  const std::string stream = zip_test::RawDeflate(page);
  const zip_test::BuiltArchive cut = second([&](RawEntry& e) {
    e = RawEntry("c/b.txt", stream.substr(0, stream.size() / 2));
    e.method = kZipMethodDeflated;
    e.crc = zip_test::Crc(page);
    e.size = static_cast<std::int64_t>(page.size());
  });
  const zip_test::BuiltArchive encrypted = second([](RawEntry& e) { e.flags = kZipFlagEncrypted; });
  const zip_test::BuiltArchive method = second([](RawEntry& e) { e.method = 12; });
  const zip_test::BuiltArchive garbage = second([](RawEntry& e) {
    e = RawEntry("c/b.txt", std::string(16, '\xFF'));  // a final block of the reserved type
    e.method = kZipMethodDeflated;
  });
  const zip_test::BuiltArchive sizes = second([](RawEntry& e) {
    e.deflate = false;
    e.size = 10;
  });
  const zip_test::BuiltArchive crc = second([](RawEntry& e) { e.crc = 1; });
  const std::string emoji = "\xF0\x9F\x98\x80.txt";
  const zip_test::BuiltArchive unspellable = second([&](RawEntry& e) {
    e.name = emoji;
    e.flags = kZipFlagUtf8Name;
  });
  const zip_test::BuiltArchive outside = second([](RawEntry& e) { e.name = "c/../../b.txt"; });

  struct Row {
    const char* what;
    std::string bytes;
    ZipError error;
    std::string name;
    std::uint64_t offset;
  } rows[] = {
      {"no records at all", "plain text, not an archive", ZipError::kNotAZip, "", 26},
      {"end record cut short", base.bytes.substr(0, base.bytes.size() - 1), ZipError::kNotAZip, "",
       base.bytes.size() - 1},
      {"end record counts disagree", poked(base.end_offset + 8, 1, 16), ZipError::kBadEndRecord, "", base.end_offset},
      {"directory record without its signature", poked(base.directory_offset, 0x02014b51, 32),
       ZipError::kBadCentralDirectory, "", base.directory_offset},
      {"directory record's name runs past the directory", poked(record(base) + 28, 0x7FFF, 16),
       ZipError::kBadCentralDirectory, "", record(base)},
      {"local header without its signature", poked(local(base), 0x04034b51, 32), ZipError::kNoLocalHeader, "c/b.txt",
       local(base)},
      {"local header disagrees with the directory", poked(local(base) + 8, kZipMethodStored, 16),
       ZipError::kLocalHeaderMismatch, "c/b.txt", local(base)},
      {"data runs into the directory", overlong, ZipError::kTruncated, "c/b.txt", data(base)},
      {"deflate stream cut short", cut.bytes, ZipError::kTruncated, "c/b.txt", cut.directory_offset},
      {"encrypted", encrypted.bytes, ZipError::kEncrypted, "c/b.txt", data(encrypted)},
      {"unknown method", method.bytes, ZipError::kUnsupportedMethod, "c/b.txt", data(method)},
      {"broken deflate data", garbage.bytes, ZipError::kBadData, "c/b.txt", data(garbage) + 1},
      {"stored with two sizes", sizes.bytes, ZipError::kSizeMismatch, "c/b.txt", data(sizes)},
      {"CRC mismatch", crc.bytes, ZipError::kCrcMismatch, "c/b.txt", crc.directory_offset},
      {"UTF-8 name without a CP932 form", unspellable.bytes, ZipError::kUnsupportedName, emoji, record(unspellable)},
      {"name reaching outside the target", outside.bytes, ZipError::kUnsafeName, "c/../../b.txt", record(outside)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    WriteFileBytes(dir / "d.zip", row.bytes);
    ZipManagerC zip;
    EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "d.zip"), InternalPath(dir / "t"), ""));
    EXPECT_EQ(zip.GetResult().error, row.error);
    EXPECT_EQ(zip.GetResult().name, row.name);
    EXPECT_EQ(zip.GetErrorOffset(), row.offset);
    EXPECT_FALSE(zip.GetErrorText().empty());
    EXPECT_FALSE(sfs::exists(dir / "t" / "c" / "b.txt"));

    // The reader alone, from memory, finds the same; names are judged by the one who writes them.
    if (row.error == ZipError::kUnsupportedName || row.error == ZipError::kUnsafeName) continue;
    ZipMemorySource source(row.bytes);
    ZipArchiveReader reader(source);
    ZipEntry entry;
    bool ok = reader.Open();
    while (ok && reader.NextEntry(entry, true)) {
      ok = reader.ReadData(entry, [](const char*, std::size_t) { return true; });
    }
    EXPECT_EQ(reader.result().error, row.error);
    EXPECT_EQ(reader.result().name, row.name);
    EXPECT_EQ(reader.error_offset(), row.offset);
    EXPECT_EQ(reader.error_text(), zip.GetErrorText());
  }
}

namespace {

// An archive in memory whose reads starting at one offset fail, as a bad disk block would.
class FailingReadSource : public ZipSource {
 public:
  FailingReadSource(std::string_view bytes, std::uint64_t fail_at) : memory_(bytes), fail_at_(fail_at) {}
  std::uint64_t Size() const override { return memory_.Size(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    return offset != fail_at_ && memory_.ReadAt(offset, buffer, count);
  }

 private:
  ZipMemorySource memory_;
  std::uint64_t fail_at_;
};

}  // namespace

TEST(ZipReader, ReportsAFailedReadOrWriteWithItsPlace) {
  const zip_test::BuiltArchive a = BuildArchive({RawEntry("c/a.txt", "ok"), RawEntry("c/b.txt", "stored data")});
  const std::uint64_t second_data = a.local_offsets[1] + kZipLocalHeaderSize + 7;
  struct Row {
    const char* what;
    std::uint64_t fail_at;
    bool sink_takes;
    ZipError error;
    std::string name;
    std::uint64_t offset;
  } rows[] = {
      {"the directory cannot be read", a.directory_offset, true, ZipError::kReadFailed, "", a.directory_offset},
      {"an entry's data cannot be read", second_data, true, ZipError::kReadFailed, "c/b.txt", second_data},
      {"a local header cannot be read", a.local_offsets[1], true, ZipError::kNoLocalHeader, "c/b.txt",
       a.local_offsets[1]},
      {"the data cannot be written", a.bytes.size() + 1, false, ZipError::kWriteFailed, "c/a.txt",
       a.local_offsets[0] + kZipLocalHeaderSize + 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FailingReadSource source(a.bytes, row.fail_at);
    ZipArchiveReader reader(source);
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.result().error, ZipError::kNone);
    ZipEntry entry;
    bool ok = true;
    while (ok && reader.NextEntry(entry, true)) {
      ok = reader.ReadData(entry, [&](const char*, std::size_t) { return row.sink_takes; });
    }
    EXPECT_EQ(reader.result().error, row.error);
    EXPECT_EQ(reader.result().name, row.name);
    EXPECT_EQ(reader.error_offset(), row.offset);
    EXPECT_FALSE(reader.error_text().empty());
  }
}

// ---- Reading through a window read ahead ----

namespace {

// An archive in memory that counts the reads made of it; any read that reaches into
// [bad_from, bad_to) fails, as a bad disk block would.
class CountingSource : public ZipSource {
 public:
  explicit CountingSource(std::string_view bytes, std::uint64_t bad_from = 0, std::uint64_t bad_to = 0)
      : memory_(bytes), bad_from_(bad_from), bad_to_(bad_to) {}
  std::uint64_t Size() const override { return memory_.Size(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
    ++reads;
    if (offset < bad_to_ && offset + count > bad_from_) return false;
    return memory_.ReadAt(offset, buffer, count);
  }
  int reads = 0;

 private:
  ZipMemorySource memory_;
  std::uint64_t bad_from_;
  std::uint64_t bad_to_;
};

}  // namespace

TEST(ZipCachedSource, GivesTheArchivesOwnBytesWhateverItsWindow) {
  const std::string bytes = zip_test::NoiseBytes(1000, 5);
  ZipMemorySource plain(bytes);
  for (std::size_t window : {0, 1, 7, 64, 4096}) {
    SCOPED_TRACE("window " + std::to_string(window));
    CountingSource archive(bytes);
    ZipCachedSource cached(archive, window);
    for (std::uint64_t offset : {0, 1, 63, 64, 500, 993, 999, 1000, 1001}) {
      for (std::size_t count : {0, 1, 7, 64, 65, 1000}) {
        SCOPED_TRACE(std::to_string(offset) + " + " + std::to_string(count));
        std::string want(count, '\0');
        std::string got(count, '\1');
        const bool ok = plain.ReadAt(offset, want.data(), count);
        ASSERT_EQ(cached.ReadAt(offset, got.data(), count), ok);
        if (ok) {
          EXPECT_EQ(got, want);
        }
      }
    }
  }
  // Read in order in small pieces, the archive is read a window at a time.
  for (std::size_t window : {0, 256, 4096}) {
    SCOPED_TRACE("in order, window " + std::to_string(window));
    CountingSource archive(bytes);
    ZipCachedSource cached(archive, window);
    std::string got;
    for (std::uint64_t offset = 0; offset < bytes.size(); offset += 10) {
      char piece[10];
      ASSERT_TRUE(cached.ReadAt(offset, piece, sizeof piece));
      got.append(piece, sizeof piece);
    }
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(archive.reads, window == 0 ? 100 : window == 256 ? 4 : 1);
  }
}

TEST(ZipCachedSource, SharesItsWindowAndServesABlockHandedOn) {
  const std::string bytes = zip_test::NoiseBytes(1000, 9);
  CountingSource archive(bytes);
  ZipCachedSource cached(archive, 256);
  std::uint64_t at = 0;
  ZipCachedSource::Block block = cached.Share(100, 50, at);
  ASSERT_TRUE(block);
  EXPECT_EQ(at, 100u);
  EXPECT_EQ(*block, bytes.substr(100, 256));
  // A range the window already holds shares it without a read; one it does not, a new window.
  EXPECT_EQ(cached.Share(300, 56, at), block);
  EXPECT_EQ(archive.reads, 1);
  ZipCachedSource::Block next = cached.Share(300, 57, at);
  ASSERT_TRUE(next);
  EXPECT_EQ(at, 300u);
  EXPECT_EQ(*next, bytes.substr(300, 256));
  // More than a window, or past the end: nothing to share.
  EXPECT_FALSE(cached.Share(0, 257, at));
  EXPECT_FALSE(cached.Share(900, 101, at));
  // The first block, handed to a reader without a window, serves the reads inside it alone.
  CountingSource other(bytes);
  ZipCachedSource held(other);
  held.Hold(block, 100);
  char piece[20];
  ASSERT_TRUE(held.ReadAt(120, piece, sizeof piece));
  EXPECT_EQ(std::string(piece, sizeof piece), bytes.substr(120, 20));
  EXPECT_EQ(other.reads, 0);
  ASSERT_TRUE(held.ReadAt(350, piece, sizeof piece));
  EXPECT_EQ(std::string(piece, sizeof piece), bytes.substr(350, 20));
  EXPECT_EQ(other.reads, 1);
  EXPECT_FALSE(held.ReadAt(990, piece, sizeof piece));
}

TEST(ZipCachedSource, AWindowThatCannotBeReadLeavesTheReadToTheArchive) {
  const std::string bytes = zip_test::NoiseBytes(1000, 11);
  CountingSource archive(bytes, 600, 610);
  ZipCachedSource cached(archive, 256);
  char piece[50];
  // The window from 500 reaches the bad bytes; the read itself does not.
  ASSERT_TRUE(cached.ReadAt(500, piece, sizeof piece));
  EXPECT_EQ(std::string(piece, sizeof piece), bytes.substr(500, 50));
  EXPECT_FALSE(cached.ReadAt(580, piece, 21));
  EXPECT_FALSE(cached.ReadAt(609, piece, 1));
  ASSERT_TRUE(cached.ReadAt(610, piece, sizeof piece));
  EXPECT_EQ(std::string(piece, sizeof piece), bytes.substr(610, 50));
}

TEST(ZipReader, AnEntryAfterOneThatFailedIsInflatedFromItsOwnStart) {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "<P>line " + std::to_string(i) + "</P>\r\n";
  struct Row {
    const char* what;
    RawEntry first;
    bool sink_takes;
  } rows[] = {
      {"the first entry's data is refused halfway", RawEntry("c/a.txt", text, true), false},
      {"the first entry says it is smaller than it is", RawEntry("c/a.txt", text, true), true},
  };
  rows[1].first.size = 1000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const zip_test::BuiltArchive a = BuildArchive({row.first, RawEntry("c/b.txt", text.substr(7, 200000), true)});
    ZipMemorySource source(a.bytes);
    ZipArchiveReader reader(source);
    ASSERT_TRUE(reader.Open());
    ZipEntry entry;
    ASSERT_TRUE(reader.NextEntry(entry, true));
    EXPECT_FALSE(reader.ReadData(entry, [&](const char*, std::size_t) { return row.sink_takes; }));
    ASSERT_TRUE(reader.NextEntry(entry, true));
    std::string got;
    EXPECT_TRUE(reader.ReadData(entry, [&](const char* data, std::size_t size) {
      got.append(data, size);
      return true;
    })) << reader.error_text();
    EXPECT_EQ(got, text.substr(7, 200000));
  }
}

// ---- One reading of the directory for counting, listing and expanding ----

TEST(ZipReader, AnOpenedArchiveIsOpenedOnceForCountListingAndExpansion) {
  TempDir dir;
  WriteFileBytes(dir / "a.zip",
                 BuildArchive({{"c0000005/", ""}, {"c0000005/a.txt", "a", true}, {"readme.txt", "r"}}).bytes);
  const std::string archive = InternalPath(dir / "a.zip");
  zip_test::OpenCounter opens(dir / "a.zip");
  ASSERT_TRUE(opens.watching());
  std::vector<std::string> names;
  ZipManagerC zip;
  zip.SetProgressCallback([&](const std::string& name, int number) {
    EXPECT_EQ(number, static_cast<int>(names.size()));
    names.push_back(name);
    return 0;
  });

  ASSERT_TRUE(zip.OpenArchive(archive)) << zip.GetErrorText();
  EXPECT_EQ(zip.OpenArchiveEntryCount(), 3);
  EXPECT_TRUE(zip.OpenArchiveHasSeveralTops());
  ASSERT_TRUE(zip.ExtractOpenArchive(InternalPath(dir / "x"), "")) << zip.GetErrorText();
  EXPECT_EQ(opens.Take(), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"c0000005/", "c0000005/a.txt", "readme.txt"}));
  std::map<std::string, std::string> expected = {{"c0000005", "<dir>"}, {"c0000005/a.txt", "a"}, {"readme.txt", "r"}};
  EXPECT_EQ(TreeOf(dir / "x"), expected);

  // The expansion closed the archive.
  EXPECT_FALSE(zip.ExtractOpenArchive(InternalPath(dir / "y"), ""));
  EXPECT_EQ(opens.Take(), 0);
  EXPECT_FALSE(sfs::exists(dir / "y"));
  // The forms that name the archive answer alike, one opening each.
  EXPECT_EQ(zip.CountEntries(archive), 3);
  EXPECT_TRUE(zip.ListEntries(archive));
  EXPECT_EQ(opens.Take(), 2);
}

TEST(ZipReader, AnOpenedArchiveReportsItsFailureWhenExpanded) {
  TempDir dir;
  // Three entries of four-byte names; the third directory record lost its signature.
  auto damaged = [](const std::vector<RawEntry>& entries) {
    zip_test::BuiltArchive a = BuildArchive(entries);
    zip_test::Poke32(a.bytes, a.directory_offset + 2 * (kZipCentralHeaderSize + 4), 0);
    return a;
  };
  auto second_record = [](const zip_test::BuiltArchive& a) { return a.directory_offset + kZipCentralHeaderSize + 4; };
  const zip_test::BuiltArchive tops = damaged({{"c1/a", "1"}, {"c2/b", "2"}, {"c3/c", "3"}});
  const zip_test::BuiltArchive one_top = damaged({{"c1/a", "1"}, {"c1/b", "2"}, {"c3/c", "3"}});
  const zip_test::BuiltArchive unsafe = damaged({{"c1/a", "1"}, {"../b", "2"}, {"c3/c", "3"}});
  WriteFileBytes(dir / "tops.zip", tops.bytes);
  WriteFileBytes(dir / "one.zip", one_top.bytes);
  WriteFileBytes(dir / "unsafe.zip", unsafe.bytes);
  struct Row {
    const char* what;
    std::string archive;
    int count;
    bool several_tops;
    ZipError open_error;
    ZipError error;  // what the expansion reports
    std::uint64_t offset;
  } rows[] = {
      // Names that differ before the damage still tell the layout, as ListEntries says.
      {"damaged after two tops", "tops.zip", 3, true, ZipError::kBadCentralDirectory, ZipError::kBadCentralDirectory,
       second_record(tops) + kZipCentralHeaderSize + 4},
      {"damaged after one top", "one.zip", 3, false, ZipError::kBadCentralDirectory, ZipError::kBadCentralDirectory,
       second_record(one_top) + kZipCentralHeaderSize + 4},
      // A bad name before the damage is what a reading entry by entry meets first.
      {"unsafe name before the damage", "unsafe.zip", 3, true, ZipError::kBadCentralDirectory, ZipError::kUnsafeName,
       second_record(unsafe)},
      {"missing", "missing.zip", -1, false, ZipError::kOpenFailed, ZipError::kOpenFailed, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string archive = InternalPath(dir / row.archive);
    ZipManagerC zip;
    EXPECT_FALSE(zip.OpenArchive(archive));
    EXPECT_EQ(zip.GetResult().error, row.open_error);
    EXPECT_EQ(zip.OpenArchiveEntryCount(), row.count);
    EXPECT_EQ(zip.CountEntries(archive), row.count);
    EXPECT_EQ(zip.OpenArchiveHasSeveralTops(), row.several_tops);
    EXPECT_EQ(zip.ListEntries(archive), row.several_tops);
    // Other operations between leave the opening's failure for the expansion to report.
    EXPECT_FALSE(zip.ExtractOpenArchive(InternalPath(dir / "t"), ""));
    EXPECT_EQ(zip.GetResult().error, row.error);
    EXPECT_EQ(zip.GetErrorOffset(), row.offset);
    EXPECT_FALSE(sfs::exists(dir / "t"));
    // Exactly what expanding it by name reports.
    const ZipResult opened = zip.GetResult();
    const std::string text = zip.GetErrorText();
    EXPECT_FALSE(zip.ExtractAll(archive, InternalPath(dir / "t"), ""));
    EXPECT_EQ(zip.GetResult().error, opened.error);
    EXPECT_EQ(zip.GetResult().name, opened.name);
    EXPECT_EQ(zip.GetErrorOffset(), opened.offset);
    EXPECT_EQ(zip.GetErrorText(), text);
  }
}
