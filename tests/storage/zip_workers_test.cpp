// Packing and expanding on worker threads: the archive's bytes never depend on the number of
// workers, a large file deflated in blocks is one valid stream for other programs, and cancelling
// or failing leaves nothing half done.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"
#include "storage/zipmanager.h"
#include "storage/zipreader.h"
#include "tests/storage/zip_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = platform::fs;
namespace sfs = std::filesystem;
using vt_test::InternalPath;
using vt_test::TempDir;
using vt_test::WriteFileBytes;
using zip_test::NoiseBytes;
using zip_test::TreeOf;

namespace {

// Text that compresses well, the same for every run.
std::string Text(std::size_t size, int seed) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += "<P>line " + std::to_string(i * seed % 977) + " of the page</P>\r\n";
  text.resize(size);
  return text;
}

// Runs of noise between runs of text: deflate makes stored and compressed blocks of it.
std::string Mixed(std::size_t size) {
  std::string bytes;
  for (int i = 0; bytes.size() < size; ++i) bytes += i % 2 ? NoiseBytes(150000 + i * 1000, i) : Text(90000, i);
  bytes.resize(size);
  return bytes;
}

// A course with many small files and (unless left out) large ones of awkward sizes: just above
// the size from which files are split into blocks, an exact number of blocks, and one block and a
// byte more.
void MakeCourse(const sfs::path& root, bool large = true) {
  for (int i = 0; i < 40; ++i) {
    std::string screen = "d" + std::to_string(1000000 + i);
    WriteFileBytes(root / screen / "text.html", Text(2000 + i * 97, i + 1));
    WriteFileBytes(root / screen / "kr.msg", Text(300, i + 2));
    if (i % 3 == 0) WriteFileBytes(root / screen / "obj00001.png", NoiseBytes(5000 + i * 13, i));
  }
  sfs::create_directories(root / "empty");
  if (!large) return;
  WriteFileBytes(root / "movies" / "movie.mpg", Mixed(3 * 1024 * 1024 + 12345));
  WriteFileBytes(root / "movies" / "blocks.bin", Mixed(10 * 128 * 1024));
  WriteFileBytes(root / "movies" / "edge.bin", Mixed((1 << 20) + 1));
}

bool Pack(const sfs::path& folder, const sfs::path& archive, int workers, ZipManagerC* with = nullptr) {
  ZipManagerC own;
  ZipManagerC& zip = with ? *with : own;
  zip.SetWorkerCount(workers);
  bool ok = zip.CompressFolder({InternalPath(folder)}, InternalPath(archive));
  EXPECT_TRUE(ok || with) << zip.GetErrorText();
  return ok;
}

// Expands `archive` with `workers` workers into `target`; false (reported) when it fails.
bool Expand(const sfs::path& archive, const sfs::path& target, int workers) {
  ZipManagerC zip;
  zip.SetWorkerCount(workers);
  const bool ok = zip.ExtractAll(InternalPath(archive), InternalPath(target), "");
  EXPECT_TRUE(ok) << zip.GetErrorText();
  return ok;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }
bool HaveProgram(const char* name) { return Shell(std::string("command -v ") + name + " >/dev/null 2>&1") == 0; }

// What a command prints, and its exit status.
std::string Capture(const std::string& command, int& status) {
  std::string out;
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) {
    status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

// The names of the temporary files the program writes through, below `root`.
std::vector<std::string> TemporaryFilesBelow(const sfs::path& root) {
  std::vector<std::string> found;
  if (!sfs::exists(root)) return found;
  for (const auto& e : sfs::recursive_directory_iterator(root)) {
    if (e.path().filename().string().rfind(".vtsave-", 0) == 0) found.push_back(e.path().string());
  }
  return found;
}

}  // namespace

TEST(ZipWorkers, TheArchiveIsTheSameBytesForAnyNumberOfWorkers) {
  TempDir dir;
  MakeCourse(dir / "c0000001");
  ASSERT_TRUE(Pack(dir / "c0000001", dir / "one.zip", 1));
  const std::string one = vt_test::ReadFileBytes(dir / "one.zip");
  ASSERT_FALSE(one.empty());
  for (int workers : {2, 3, 8, 0}) {
    SCOPED_TRACE(workers);
    const sfs::path archive = dir / ("n" + std::to_string(workers) + ".zip");
    ASSERT_TRUE(Pack(dir / "c0000001", archive, workers));
    EXPECT_TRUE(vt_test::ReadFileBytes(archive) == one) << "the bytes differ from one worker's archive";
  }
  // Whatever the number of workers expanding it, the archive gives the course back.
  for (int workers : {1, 8}) {
    SCOPED_TRACE(workers);
    const sfs::path target = dir / ("x" + std::to_string(workers));
    ASSERT_TRUE(Expand(dir / "one.zip", target, workers));
    EXPECT_EQ(TreeOf(target / "c0000001"), TreeOf(dir / "c0000001"));
  }
}

TEST(ZipWorkers, ManySmallFilesInOneFolderComeBackWithTheirBytesAndTimes) {
  // About 700 KB of small files that do not compress, read a window of the archive at a time, so
  // that some entries straddle a window's end; each with a time of its own (many share one).
  TempDir dir;
  const sfs::path folder = dir / "flat";
  std::time_t base = 1600000000;  // even: the archive keeps times in two-second steps
  std::map<std::string, std::time_t> times;
  for (int i = 0; i < 400; ++i) {
    const std::string name = "p" + std::to_string(1000 + i) + ".html";
    WriteFileBytes(folder / name, NoiseBytes(700 + static_cast<std::size_t>(i) * 5, static_cast<std::uint32_t>(i)));
    const std::time_t t = base + (i % 7) * 86400 + (i % 3) * 2;
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimes((folder / name).c_str(), tv), 0);
    times[name] = t;
  }
  ASSERT_TRUE(Pack(folder, dir / "flat.zip", 2));
  for (int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    const sfs::path target = dir / ("x" + std::to_string(workers));
    ASSERT_TRUE(Expand(dir / "flat.zip", target, workers));
    EXPECT_EQ(TreeOf(target / "flat"), TreeOf(folder));
    for (const auto& [name, t] : times) {
      struct stat st {};
      ASSERT_EQ(stat((target / "flat" / name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_mtime, t) << name;
    }
  }
}

TEST(ZipWorkers, ALargeFileDeflatedInBlocksIsOneStreamOtherProgramsRead) {
  TempDir dir;
  MakeCourse(dir / "c");
  ASSERT_TRUE(Pack(dir / "c" / "movies", dir / "m.zip", 4));
  if (HaveProgram("unzip")) {
    int status = 0;
    std::string out = Capture("unzip -t " + (dir / "m.zip").string(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
  }
  {
    int status = 0;
    std::string out = Capture("/usr/bin/python3 -m zipfile -t " + (dir / "m.zip").string(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("corrupted"), std::string::npos) << out;
    EXPECT_NE(out.find("Done testing"), std::string::npos) << out;
  }

  // Each large entry really was made in blocks: its data is not what one deflate stream of the
  // whole file gives, yet it expands to the file with the directory's CRC.
  ZipFileSource source;
  ASSERT_TRUE(source.Open(InternalPath(dir / "m.zip")));
  ZipArchiveReader reader(source);
  ASSERT_TRUE(reader.Open());
  ZipEntry entry;
  int large = 0;
  while (reader.NextEntry(entry, true)) {
    if (entry.name.back() == '/') continue;
    SCOPED_TRACE(entry.name);
    const std::string original = vt_test::ReadFileBytes(dir / "c" / entry.name);
    std::string data(entry.central.compressed_size, '\0');
    ASSERT_TRUE(source.ReadAt(entry.data_offset, data.data(), data.size()));
    EXPECT_NE(data, zip_test::RawDeflate(original));
    std::string expanded;
    ASSERT_TRUE(reader.ReadData(entry, [&](const char* p, std::size_t n) {
      expanded.append(p, n);
      return true;
    })) << reader.error_text();
    EXPECT_TRUE(expanded == original);
    EXPECT_EQ(entry.central.crc, crc32(0L, reinterpret_cast<const Bytef*>(original.data()), original.size()));
    // The blocks cost next to nothing against one stream.
    EXPECT_LT(data.size(), zip_test::RawDeflate(original).size() * 1005 / 1000);
    ++large;
  }
  EXPECT_EQ(reader.result().error, ZipError::kNone);
  EXPECT_EQ(large, 3);
}

// Every kind of file, whichever way it is deflated (whole or in blocks, compressible or not),
// comes back through our reader with the CRC and sizes both headers give, as one deflate stream
// that ends exactly where the entry's data does.
TEST(ZipWorkers, EveryKindOfFileIsOneStreamWithItsCrcAndSizes) {
  struct Case {
    const char* name;
    std::string content;
    std::size_t blocks;  // 128 KB blocks it is deflated in; 0 for a whole file
  };
  const std::size_t block = 128 * 1024;
  const std::vector<Case> cases = {
      {"empty.txt", "", 0},
      {"page.html", Text(3000, 7), 0},
      {"noise.png", NoiseBytes(30000, 3), 0},
      {"whole.bin", Mixed(1 << 20), 0},
      {"text.bin", Text(9 * block + 77, 5), 10},
      {"noise.bin", NoiseBytes(8 * block + 1, 9), 9},
      {"mixed.bin", Mixed(12 * block), 12},
  };
  TempDir dir;
  for (const Case& c : cases) WriteFileBytes(dir / "c" / c.name, c.content);
  ASSERT_TRUE(Pack(dir / "c", dir / "k.zip", 3));

  ZipFileSource source;
  ASSERT_TRUE(source.Open(InternalPath(dir / "k.zip")));
  ZipArchiveReader reader(source);
  ASSERT_TRUE(reader.Open());
  std::map<std::string, ZipEntry> entries;
  ZipEntry entry;
  while (reader.NextEntry(entry, true)) entries[entry.name] = entry;
  ASSERT_EQ(reader.result().error, ZipError::kNone) << reader.error_text();
  ASSERT_EQ(entries.size(), cases.size() + 1);  // and the folder
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = entries.find(std::string("c/") + c.name);
    ASSERT_NE(found, entries.end());
    const ZipEntry& e = found->second;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(c.content.data()), static_cast<uInt>(c.content.size())));
    std::uint8_t raw[kZipLocalHeaderSize];
    ASSERT_TRUE(source.ReadAt(e.central.local_header_offset, raw, sizeof raw));
    ZipLocalHeader local;
    ASSERT_TRUE(DecodeZipLocalHeader(raw, local));
    EXPECT_EQ(e.central.method, kZipMethodDeflated);
    EXPECT_EQ(e.central.flags, 0);
    EXPECT_EQ(local.method, kZipMethodDeflated);
    EXPECT_EQ(local.flags, 0);
    EXPECT_EQ(local.time, e.central.time);
    EXPECT_EQ(local.date, e.central.date);
    EXPECT_EQ(e.central.crc, crc);
    EXPECT_EQ(local.crc, crc);
    EXPECT_EQ(e.central.uncompressed_size, c.content.size());
    EXPECT_EQ(local.uncompressed_size, c.content.size());
    EXPECT_EQ(local.compressed_size, e.central.compressed_size);

    std::string data(e.central.compressed_size, '\0');
    ASSERT_TRUE(source.ReadAt(e.data_offset, data.data(), data.size()));
    // Inflated on its own, the data is one stream that ends with its last byte.
    z_stream z {};
    ASSERT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    std::string inflated(c.content.size() + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(inflated.data());
    z.avail_out = static_cast<uInt>(inflated.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u);
    inflated.resize(z.total_out);
    inflateEnd(&z);
    EXPECT_TRUE(inflated == c.content);
    // Each block but the last is left open with an empty stored block.
    std::size_t open_blocks = 0;
    for (std::size_t at = data.find(std::string("\0\0\xFF\xFF", 4)); at != std::string::npos;
         at = data.find(std::string("\0\0\xFF\xFF", 4), at + 1)) {
      ++open_blocks;
    }
    if (c.blocks > 0) {
      EXPECT_GE(open_blocks, c.blocks - 1);
    }

    std::string expanded;
    ASSERT_TRUE(reader.ReadData(e, [&](const char* p, std::size_t n) {
      expanded.append(p, n);
      return true;
    })) << reader.error_text();
    EXPECT_TRUE(expanded == c.content);
  }
  // And our expansion gives the files back.
  ASSERT_TRUE(Expand(dir / "k.zip", dir / "x", 2));
  EXPECT_EQ(TreeOf(dir / "x" / "c"), TreeOf(dir / "c"));
}

TEST(ZipWorkers, CancellingStopsTheJobAndLeavesNothingHalfDone) {
  TempDir dir;
  MakeCourse(dir / "c");
  WriteFileBytes(dir / "old.zip", "old archive");
  platform::ui::ScopedRecordingUi ui;
  ui.SetDefaultAnswer(platform::ui::IDYES);
  // Packing: cancelled at the n-th entry, the old archive stays and no temporary file is left.
  for (int at : {0, 5, 44}) {
    SCOPED_TRACE(at);
    ZipManagerC zip;
    zip.SetWorkerCount(4);
    int calls = 0;
    zip.SetProgressCallback([&](const std::string&, int number) {
      ++calls;
      return number == at ? 1 : 0;
    });
    EXPECT_FALSE(zip.CompressFolder({InternalPath(dir / "c")}, InternalPath(dir / "old.zip")));
    EXPECT_EQ(zip.GetResult().error, ZipError::kCancelled);
    EXPECT_FALSE(zip.GetErrorText().empty());
    EXPECT_EQ(calls, at + 1);
    EXPECT_TRUE(vt_test::ReadFileBytes(dir / "old.zip") == "old archive");
    EXPECT_TRUE(TemporaryFilesBelow(dir.path()).empty());
  }
  // Expanding: cancelled at the n-th entry; nothing after it is reported, and what was written
  // is taken back.
  ASSERT_TRUE(Pack(dir / "c", dir / "new.zip", 4));
  for (int at : {0, 3, 60}) {
    SCOPED_TRACE(at);
    ZipManagerC zip;
    zip.SetWorkerCount(4);
    std::vector<int> numbers;
    zip.SetProgressCallback([&](const std::string&, int number) {
      numbers.push_back(number);
      return number == at ? 1 : 0;
    });
    const sfs::path target = dir / ("x" + std::to_string(at));
    EXPECT_FALSE(zip.ExtractAll(InternalPath(dir / "new.zip"), InternalPath(target), ""));
    EXPECT_EQ(zip.GetResult().error, ZipError::kCancelled);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), at);
    EXPECT_FALSE(sfs::exists(target));
  }
}

TEST(ZipWorkers, AFailingWriteWhileExpandingNamesTheEntryAndLeavesNoHalfFile) {
  TempDir dir;
  MakeCourse(dir / "c", false);
  ASSERT_TRUE(Pack(dir / "c", dir / "a.zip", 4));
  std::set<std::string> names;
  {
    ZipFileSource source;
    ASSERT_TRUE(source.Open(InternalPath(dir / "a.zip")));
    ZipArchiveReader reader(source);
    ASSERT_TRUE(reader.Open());
    ZipEntry entry;
    while (reader.NextEntry(entry, false)) names.insert(entry.name);
  }
  // Every write step failing in turn (a new target folder each time, which the failure takes back,
  // and one expanded before, whose files are replaced through temporary files and stay whole).
  {
    ZipManagerC zip;
    ASSERT_TRUE(zip.ExtractAll(InternalPath(dir / "a.zip"), InternalPath(dir / "again"), "")) << zip.GetErrorText();
  }
  for (bool again : {false, true}) {
    for (int step = 1;; step += 23) {
      SCOPED_TRACE(step);
      SCOPED_TRACE(again);
      const sfs::path target = dir / (again ? "again" : ("x" + std::to_string(step)));
      ZipManagerC zip;
      zip.SetWorkerCount(4);
      fs::testing::FailWriteStep(step);
      bool ok = zip.ExtractAll(InternalPath(dir / "a.zip"), InternalPath(target), "");
      bool fired = fs::testing::WriteStepsTaken() >= step;
      fs::testing::FailWriteStep(0);
      if (ok) {
        EXPECT_FALSE(fired);
        EXPECT_EQ(TreeOf(target / "c"), TreeOf(dir / "c"));
        break;
      }
      EXPECT_EQ(zip.GetResult().error, ZipError::kWriteFailed);
      EXPECT_EQ(names.count(zip.GetResult().name), 1u) << zip.GetResult().name;
      EXPECT_NE(zip.GetErrorText().find(zip.GetResult().name), std::string::npos);
      if (again) {
        EXPECT_EQ(TreeOf(target / "c"), TreeOf(dir / "c"));
      } else {
        EXPECT_FALSE(sfs::exists(target));
      }
      ASSERT_LT(step, 2000);
      if (!again) sfs::remove_all(target);
    }
  }
}

// A file that cannot be read half way through the walk fails the whole pack by its name, whether
// a worker reads it whole or the walk reads it in blocks, and leaves no archive, new or half.
TEST(ZipWorkers, AFileThatCannotBeReadFailsThePackByNameAndLeavesNoArchive) {
  TempDir dir;
  MakeCourse(dir / "c");
  WriteFileBytes(dir / "c" / "d1000020" / "broken.html", Text(3000, 7));
  WriteFileBytes(dir / "old.zip", "old archive");
  platform::ui::ScopedRecordingUi ui;
  ui.SetDefaultAnswer(platform::ui::IDYES);
  struct Reset {
    ~Reset() { fs::testing::FailReadsOf(""); }
  } reset;
  for (const char* name : {"broken.html", "movie.mpg"}) {
    for (int workers : {1, 8}) {
      for (const char* archive : {"old.zip", "new.zip"}) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(workers) + " " + archive);
        fs::testing::FailReadsOf(name);
        ZipManagerC zip;
        EXPECT_FALSE(Pack(dir / "c", dir / archive, workers, &zip));
        fs::testing::FailReadsOf("");
        EXPECT_EQ(zip.GetResult().error, ZipError::kReadFailed);
        EXPECT_NE(zip.GetResult().name.find(name), std::string::npos) << zip.GetResult().name;
        EXPECT_NE(zip.GetErrorText().find(name), std::string::npos) << zip.GetErrorText();
        if (std::string(archive) == "old.zip") {
          EXPECT_TRUE(vt_test::ReadFileBytes(dir / archive) == "old archive");
        } else {
          EXPECT_FALSE(sfs::exists(dir / archive));
        }
        EXPECT_TRUE(TemporaryFilesBelow(dir.path()).empty());
      }
    }
  }
  // The same course packs once the file reads again.
  EXPECT_TRUE(Pack(dir / "c", dir / "new.zip", 8));
}

// Packing walks the folders on a thread of its own, ahead of the thread that writes. A failure on
// either side, or a cancel, while the walk waits for room or has run on ahead, stops both, reports
// the failure that comes first in the archive (whichever side met its failure first), and leaves
// no archive, new or half.
TEST(ZipWorkers, AFailureOrCancelWhileTheWalkRunsAheadReportsTheFirstInArchiveOrderAndLeavesNoArchive) {
  TempDir dir;
  // "a": hundreds of entries whose data goes out in several writes, so the walk fills the line
  // and waits for room; "r": a page the workers read; "z": a name the walk cannot spell.
  for (int i = 0; i < 300; ++i) WriteFileBytes(dir / "a" / ("n" + std::to_string(1000 + i) + ".bin"), NoiseBytes(8000, i));
  WriteFileBytes(dir / "r" / "broken.html", Text(3000, 7));
  WriteFileBytes(dir / "z" / "sub\\name.txt", "x");
  WriteFileBytes(dir / "old.zip", "old archive");
  platform::ui::ScopedRecordingUi ui;
  ui.SetDefaultAnswer(platform::ui::IDYES);
  struct Reset {
    ~Reset() {
      fs::testing::FailReadsOf("");
      fs::testing::FailWriteStep(0);
    }
  } reset;
  struct Row {
    const char* what;
    std::vector<const char*> folders;
    int write_step;        // 0: no write fails
    const char* bad_read;  // "": every file reads
    int cancel_at;         // -1: not cancelled
    ZipError error;
    const char* name;  // what the failure's name begins or ends with
  } rows[] = {
      {"a write fails while the walk waits for room", {"a"}, 3, "", -1, ZipError::kWriteFailed, "a/"},
      {"cancelled while the walk waits for room", {"a"}, 0, "", 150, ZipError::kCancelled, ""},
      {"a write fails before the folder the walk fails on", {"a", "z"}, 2, "", -1, ZipError::kWriteFailed, "a/"},
      {"a file fails to read before the folder the walk fails on",
       {"r", "z"}, 0, "broken.html", -1, ZipError::kReadFailed, "broken.html"},
      {"the walk fails with nothing failing before it", {"r", "z"}, 0, "", -1, ZipError::kUnsupportedName, "z"},
  };
  for (const Row& row : rows) {
    for (int workers : {1, 8}) {
      SCOPED_TRACE(std::string(row.what) + ", workers " + std::to_string(workers));
      StringList paths;
      for (const char* folder : row.folders) paths.push_back(InternalPath(dir / folder));
      ZipManagerC zip;
      zip.SetWorkerCount(workers);
      int calls = 0;
      zip.SetProgressCallback([&](const std::string&, int number) {
        ++calls;
        return number == row.cancel_at ? 1 : 0;
      });
      fs::testing::FailReadsOf(row.bad_read);
      fs::testing::FailWriteStep(row.write_step);
      EXPECT_FALSE(zip.CompressFolder(paths, InternalPath(dir / "old.zip")));
      if (row.write_step > 0) {
        EXPECT_GE(fs::testing::WriteStepsTaken(), row.write_step) << "the write never failed";
      }
      fs::testing::FailWriteStep(0);
      fs::testing::FailReadsOf("");
      EXPECT_EQ(zip.GetResult().error, row.error) << zip.GetErrorText();
      const std::string& name = zip.GetResult().name;
      const std::string wanted = row.name;
      EXPECT_TRUE(name.rfind(wanted, 0) == 0 ||
                  (name.size() >= wanted.size() && name.compare(name.size() - wanted.size(), wanted.size(), wanted) == 0))
          << name;
      EXPECT_FALSE(zip.GetErrorText().empty());
      if (row.cancel_at >= 0) {
        EXPECT_EQ(calls, row.cancel_at + 1);
      }
      EXPECT_TRUE(vt_test::ReadFileBytes(dir / "old.zip") == "old archive");
      EXPECT_TRUE(TemporaryFilesBelow(dir.path()).empty());
    }
  }
  // Nothing is left in a state that stops the next pack.
  ZipManagerC zip;
  EXPECT_TRUE(zip.CompressFolder({InternalPath(dir / "a"), InternalPath(dir / "r")}, InternalPath(dir / "old.zip")))
      << zip.GetErrorText();
}
