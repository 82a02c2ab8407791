#include "platform/fs/fs.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/text/cp932.h"
#include "tests/support/scoped_env.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"

namespace fs = platform::fs;
using platform::text::Sjis;

namespace {

// The names in a folder, as the system has them.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What a look-up of a name in a folder the name-index tests watch answers: the name on disk it
// finds, the name as asked (no such file), or a refusal (names that differ only in case).
enum LookupAnswer { kFound, kAsGiven, kAmbiguous };

// Makes a file in place, as the converter stages its files.
void MakeInPlace(const std::string& path, const char* bytes) {
  fs::AtomicOutputFile out;
  ASSERT_TRUE(out.Open(path, fs::AtomicOutputFile::kCreateInPlace));
  ASSERT_TRUE(out.Write(bytes, std::strlen(bytes)));
  ASSERT_TRUE(out.Commit());
}

void ExpectLookup(const std::string& base, const std::filesystem::path& folder, const char* asked_name,
                  LookupAnswer answer, const char* found) {
  std::string native;
  const bool ok = fs::ToNative(base + "\\" + asked_name, native);
  std::string asked = asked_name;
  std::replace(asked.begin(), asked.end(), '\\', '/');
  switch (answer) {
    case kFound:
      ASSERT_TRUE(ok);
      EXPECT_EQ(native, (folder / found).string());
      break;
    case kAsGiven:
      ASSERT_TRUE(ok);
      EXPECT_EQ(native, (folder / asked).string());
      break;
    case kAmbiguous:
      EXPECT_FALSE(ok);
      EXPECT_EQ(fs::LastError().code, fs::kErrorAmbiguousName);
      break;
  }
}

}  // namespace

TEST(FsPaths, UserFormAppliesTheDriveAndUncRules) {
  const std::string hyo = Sjis("表");  // second byte 0x5C
  struct Row {
    std::string internal;
    std::string user;
  } rows[] = {
      {"C:\\courses\\c0000001", "/courses/c0000001"},
      {"c:\\", "/"},
      {"C:", "/"},
      {"D:courses\\a.txt", "/courses/a.txt"},
      {"\\\\server\\share\\x.txt", "/server/share/x.txt"},
      {"\\a\\" + hyo + "\\b", "/a/" + hyo + "/b"},
      {"a/b\\c", "a/b/c"},
      {"relative", "relative"},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.internal);
    EXPECT_EQ(fs::ToUserPath(row.internal), row.user);
  }
  EXPECT_EQ(fs::FromUserPath("/a/" + hyo + "/b"), "\\a\\" + hyo + "\\b");
}

TEST(FsPaths, AShownPathReadBackKeepsWhatTheUserDidNotChange) {
  const std::string hyo = Sjis("表");  // second byte 0x5C
  struct Row {
    const char* name;
    std::string typed;
    std::string shown_from;
    std::string read;
  } rows[] = {
      {"untouched keeps the drive", "/courses/c1", "C:\\courses\\c1", "C:\\courses\\c1"},
      {"untouched unc", "/server/share", "\\\\server\\share", "\\\\server\\share"},
      {"untouched double-byte", "/a/" + hyo, "D:\\a\\" + hyo, "D:\\a\\" + hyo},
      {"edited", "/courses/c2", "C:\\courses\\c1", "\\courses\\c2"},
      {"edited with a trail byte 0x5C", "/b/" + hyo + "/x", "C:\\a", "\\b\\" + hyo + "\\x"},
      {"cleared", "", "C:\\courses", ""},
      {"typed where nothing was", "/new", "", "\\new"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fs::FromUserPath(row.typed, row.shown_from), row.read);
  }
}

TEST(FsPaths, NativeAndInternalFormsRoundTrip) {
  const std::string hyo = Sjis("表");
  std::string native, back;
  ASSERT_TRUE(fs::ToNative("\\no-such-folder-vt\\" + hyo + "\\x.txt", native));
  EXPECT_EQ(native, "/no-such-folder-vt/表/x.txt");
  ASSERT_TRUE(fs::FromNative(native, back));
  EXPECT_EQ(back, "\\no-such-folder-vt\\" + hyo + "\\x.txt");

  EXPECT_FALSE(fs::FromNative("/home/caf\xC3\xA9", back));
  EXPECT_EQ(fs::LastError().code, fs::kErrorNoCp932Form);
  EXPECT_FALSE(fs::ToNative("\\broken\x95", native));
  EXPECT_EQ(fs::LastError().code, fs::kErrorNoNativeForm);
}

TEST(FsPaths, FoldsCaseOfSingleAndDoubleByteLetters) {
  struct Row {
    std::string a, b;
    bool same;
  } rows[] = {
      {"VtnEdit.ini", "vtnedit.ini", true},
      {"D0000002", "d0000002", true},
      {Sjis("ＡＢＣ"), Sjis("ａｂｃ"), true},
      {Sjis("Ωβ"), Sjis("ωΒ"), true},
      {Sjis("ЁЯ"), Sjis("ёя"), true},
      {Sjis("表"), Sjis("表"), true},
      {"\x83\x61", "\x83\x41", false},  // trail bytes that look like a and A are not letters
      {Sjis("ア"), Sjis("ァ"), false},
      {"a", "ab", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.a + " / " + row.b);
    EXPECT_EQ(fs::SameName(row.a, row.b), row.same);
  }
}

TEST(FsPaths, ResolvesEachComponentWithoutRegardToCase) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "Course" / "D0000001" / "Text.html", "page");
  std::string base = vt_test::InternalPath(dir.path());

  std::string native;
  ASSERT_TRUE(fs::ToNative(base + "\\course\\d0000001\\TEXT.HTML", native));
  EXPECT_EQ(native, (dir / "Course" / "D0000001" / "Text.html").string());
  std::string bytes;
  EXPECT_TRUE(fs::ReadFileBytes(base + "\\COURSE\\d0000001\\text.html", bytes));
  EXPECT_EQ(bytes, "page");

  // What does not exist yet keeps the name as given, below the spelling on disk.
  ASSERT_TRUE(fs::ToNative(base + "\\COURSE\\New\\x.TXT", native));
  EXPECT_EQ(native, (dir / "Course" / "New" / "x.TXT").string());
  ASSERT_TRUE(fs::SaveFileAtomically(base + "\\COURSE\\NewFile.txt", "x"));
  EXPECT_TRUE(std::filesystem::exists(dir / "Course" / "NewFile.txt"));

  // What a page or a settings file should name: the spelling on disk.
  std::string spelled;
  ASSERT_TRUE(fs::GetDiskSpelling(base + "\\course\\d0000001\\TEXT.HTML", spelled));
  EXPECT_EQ(spelled, base + "\\Course\\D0000001\\Text.html");
  ASSERT_TRUE(fs::GetDiskSpelling(base + "/COURSE/new/", spelled));
  EXPECT_EQ(spelled, base + "\\Course\\new\\");
}

// A file is read whole whatever its length against the read's block size and the size from which it
// is read into a block of its own, and so is one whose length the system does not give (a file of
// /proc reports 0), by both whole-file reads; the shared read ends its bytes with a NUL as a
// std::string does, and a file that cannot be read leaves nothing behind.
TEST(FsRead, FilesOfEveryLengthComeBackWhole) {
  vt_test::TempDir dir;
  const std::string base = vt_test::InternalPath(dir.path());
  // Each read as a string, "!" when it fails.
  const std::pair<const char*, std::function<std::string(const std::string&)>> reads[] = {
      {"ReadFileBytes",
       [](const std::string& path) {
         std::string bytes = "left over";
         if (!fs::ReadFileBytes(path, bytes)) return bytes.empty() ? std::string("!") : "! left " + bytes;
         return bytes;
       }},
      {"ReadFileShared", [](const std::string& path) {
         fs::SharedFileBytes bytes{std::shared_ptr<const char>(new char[1]{'x'}, std::default_delete<const char[]>()), 1};
         if (!fs::ReadFileShared(path, bytes)) {
           return bytes.data == nullptr && bytes.size == 0 ? std::string("!") : std::string("! left bytes");
         }
         if (bytes.data.get()[bytes.size] != '\0') return std::string("no NUL after the bytes");
         return std::string(bytes.data.get(), bytes.size);
       }}};
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    // From a megabyte on the shared read takes a block of whole 2 MiB steps: the lengths whose
    // bytes and NUL end just inside, on and just past a step.
    for (const std::size_t length : {0u, 1u, 65535u, 65536u, 65537u, 300001u, 1048575u, 2097151u, 2097152u, 3000001u}) {
      SCOPED_TRACE(length);
      std::string written(length, '\0');
      for (std::size_t i = 0; i < length; ++i) written[i] = static_cast<char>(i * 7 + i / 251);
      vt_test::WriteFileBytes(dir / "f.bin", written);
      EXPECT_EQ(read(base + "\\f.bin"), written);
    }
    const std::string status = read(vt_test::InternalPath("/proc/self/status"));
    EXPECT_NE(status.find("Name:"), std::string::npos);
    EXPECT_EQ(status.back(), '\n');
    EXPECT_EQ(read(base + "\\missing.bin"), "!");
  }
}

TEST(FsPaths, PrefersTheExactNameAndRefusesAmbiguousOnes) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "a.txt", "lower");
  vt_test::WriteFileBytes(dir / "A.txt", "upper");
  std::string base = vt_test::InternalPath(dir.path());
  std::string bytes;
  ASSERT_TRUE(fs::ReadFileBytes(base + "\\A.txt", bytes));
  EXPECT_EQ(bytes, "upper");
  ASSERT_TRUE(fs::ReadFileBytes(base + "\\a.txt", bytes));
  EXPECT_EQ(bytes, "lower");

  std::string native;
  EXPECT_FALSE(fs::ToNative(base + "\\A.TXT", native));
  EXPECT_EQ(fs::LastError().code, fs::kErrorAmbiguousName);
  EXPECT_NE(fs::LastError().text.find("A.TXT"), std::string::npos);
  EXPECT_FALSE(fs::ReadFileBytes(base + "\\A.TXT", bytes));
  EXPECT_FALSE(fs::SaveFileAtomically(base + "\\A.TXT", "x"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.txt"), "lower");
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "A.txt"), "upper");
}

TEST(FsWildcards, MatchLikeThePlatformsFind) {
  struct Row {
    std::string pattern, name;
    bool match;
  } rows[] = {
      {"*.*", "abc", true},
      {"*.*", "a.b", true},
      {"*.*", ".hidden", true},
      {"*", "a.b.c", true},
      {"*.txt", "a.txt", true},
      {"*.txt", "A.TXT", true},
      {"*.txt", "a.b.txt", true},
      {"*.txt", "a.txt.bak", false},
      {"*.txt", "txt", false},
      {"*.", "abc", true},
      {"*.", "a.b", false},
      {"abc.*", "abc", true},
      {"abc.*", "abc.txt", true},
      {"abc.*", "abcd", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?", "a", true},
      {"a??.txt", "ab.txt", true},
      {"obj*.*", "OBJ00001.png", true},
      {"obj*.*", "xobj1.png", false},
      {"text.html", "TEXT.HTML", true},
      {"text.html", "text.htm", false},
      {Sjis("表*"), Sjis("表示.txt"), true},
      {"?", Sjis("表"), true},
      {"??", Sjis("表"), true},
      {"*" + Sjis("ソ") + ".txt", Sjis("アソ.txt"), true},
      {Sjis("ａｂｃ.*"), Sjis("ＡＢＣ.txt"), true},
      {"\x83\x61*", "\x83\x41", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern + " ~ " + row.name);
    EXPECT_EQ(fs::MatchesWildcard(row.pattern, row.name), row.match);
  }
}

TEST(FsTextMode, ConvertsLineEndsBothWays) {
  struct Row {
    std::string disk, text;
  } reads[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb", "a\rb"},
      {"a\r\r\n", "a\r\n"},
      {"a\nb", "a\nb"},
      {"a\r\nb\x1A" "c\r\n", "a\nb"},
      {"", ""},
  };
  for (const Row& row : reads) {
    SCOPED_TRACE(row.disk);
    EXPECT_EQ(fs::FromTextMode(row.disk), row.text);
  }
  EXPECT_EQ(fs::ToTextMode("a\nb\n\n"), "a\r\nb\r\n\r\n");
  EXPECT_EQ(fs::ToTextMode(Sjis("表") + "\n"), Sjis("表") + "\r\n");

  vt_test::TempDir dir;
  std::string path = vt_test::InternalPath(dir / "t.txt");
  ASSERT_TRUE(fs::SaveFileAtomically(path, fs::ToTextMode("one\ntwo\n")));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "t.txt"), "one\r\ntwo\r\n");
  std::string text;
  ASSERT_TRUE(fs::ReadTextFile(path, text));
  EXPECT_EQ(text, "one\ntwo\n");
}

// Every write step of a save is made to fail in turn: each run ends either with the new file or
// with a failure and the old file untouched, and no temporary file is left behind.
TEST(FsAtomicSave, EveryFailingStepLeavesTheOldFile) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "f.ini", "old contents");
  vt_test::WriteFileBytes(dir / "src.bin", std::string(200000, 'n'));
  std::string path = vt_test::InternalPath(dir / "f.ini");
  std::string copy_target = vt_test::InternalPath(dir / "copy.bin");
  vt_test::WriteFileBytes(dir / "copy.bin", "old copy");
  for (bool copying : {false, true}) {
    SCOPED_TRACE(copying ? "copy" : "save");
    int failures = 0;
    for (int n = 1; n < 100; ++n) {
      SCOPED_TRACE(n);
      fs::testing::FailWriteStep(n);
      bool ok = copying ? fs::CopyFileAtomically(vt_test::InternalPath(dir / "src.bin"), copy_target)
                        : fs::SaveFileAtomically(path, "new contents");
      int steps = fs::testing::WriteStepsTaken();
      fs::testing::FailWriteStep(0);
      if (copying) {
        EXPECT_EQ(vt_test::ReadFileBytes(dir / "copy.bin"), ok ? std::string(200000, 'n') : "old copy");
      } else {
        EXPECT_EQ(vt_test::ReadFileBytes(dir / "f.ini"), ok ? "new contents" : "old contents");
      }
      EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"copy.bin", "f.ini", "src.bin"}));
      if (ok) {
        EXPECT_LT(steps, n);  // no fault fired
        break;
      }
      ++failures;
      EXPECT_FALSE(fs::LastError().text.empty());
    }
    EXPECT_GE(failures, 3);
  }
}

// Files put in place together, a write step made to fail for every step in turn: each run ends
// either with every target new (no source left, a link at a target replaced, never written
// through), or reported failed with every target as it was and every source back at its name.
// The replaced files are removed before it returns, or handed to a remover through a folder of
// replaced files that only a finished batch fills and that is gone once the remover is done.
TEST(FsMoveFilesDurably, EveryFailingStepLeavesEveryTargetAsItWas) {
  namespace sfs = std::filesystem;
  vt_test::TempDir dir;
  const sfs::path course = dir / "course";
  const sfs::path outside = dir / "outside.txt";
  const sfs::path replaced_folder = course / ".replaced";
  struct Row {
    const char* target;
    const char* old_bytes;  // null: nothing there; "->": a link to the outside file
  };
  const Row rows[] = {{"a.txt", "old a"}, {"sub/b.txt", "old b"}, {"c.txt", nullptr}, {"d.txt", "->"}};
  std::vector<fs::FileMove> moves;
  for (const Row& row : rows) {
    moves.push_back({vt_test::InternalPath(course / (std::string(row.target) + ".new")),
                     vt_test::InternalPath(course / row.target)});
  }
  auto make = [&] {
    sfs::remove_all(course);
    vt_test::WriteFileBytes(outside, "the user's own file");
    for (const Row& row : rows) {
      const sfs::path target = course / row.target;
      vt_test::WriteFileBytes(sfs::path(target.string() + ".new"), std::string("new ") + row.target);
      if (row.old_bytes == nullptr) continue;
      if (std::string(row.old_bytes) == "->") {
        sfs::create_symlink(outside, target);
      } else {
        vt_test::WriteFileBytes(target, row.old_bytes);
      }
    }
  };
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "replaced files handed to a remover" : "replaced files removed at once");
    fs::FileRemover remover;
    const fs::ReplacedFiles replaced{vt_test::InternalPath(replaced_folder), &remover};
    int failures = 0;
    for (int n = 1; n < 100; ++n) {
      SCOPED_TRACE(n);
      make();
      fs::testing::FailWriteStep(n);
      std::size_t failed = moves.size();
      const bool ok = fs::MoveFilesDurably(moves, &failed, later ? &replaced : nullptr);
      const int steps = fs::testing::WriteStepsTaken();
      fs::testing::FailWriteStep(0);
      // Whatever stands in the folder of replaced files now is an old file, never a new one.
      std::error_code error;
      for (const auto& entry : sfs::directory_iterator(replaced_folder, error)) {
        const std::string bytes = entry.is_symlink() ? "->" : vt_test::ReadFileBytes(entry.path());
        // The remover may have taken it since it was listed.
        if (bytes.empty() && !sfs::exists(sfs::symlink_status(entry.path()))) continue;
        EXPECT_TRUE(bytes == "old a" || bytes == "old b" || bytes == "->") << bytes;
      }
      remover.Wait();
      EXPECT_FALSE(sfs::exists(sfs::symlink_status(replaced_folder)));
      EXPECT_EQ(vt_test::ReadFileBytes(outside), "the user's own file");
      for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        const sfs::path target = course / row.target;
        const sfs::path source(target.string() + ".new");
        if (ok) {
          EXPECT_FALSE(sfs::is_symlink(target));
          EXPECT_EQ(vt_test::ReadFileBytes(target), std::string("new ") + row.target);
          EXPECT_FALSE(sfs::exists(sfs::symlink_status(source)));
          continue;
        }
        EXPECT_EQ(vt_test::ReadFileBytes(source), std::string("new ") + row.target);
        if (row.old_bytes == nullptr) {
          EXPECT_FALSE(sfs::exists(sfs::symlink_status(target)));
        } else if (std::string(row.old_bytes) == "->") {
          EXPECT_TRUE(sfs::is_symlink(target));
        } else {
          EXPECT_EQ(vt_test::ReadFileBytes(target), row.old_bytes);
        }
      }
      if (ok) {
        EXPECT_LT(steps, n);  // no fault fired
        EXPECT_EQ(NamesIn(course), (std::vector<std::string>{"a.txt", "c.txt", "d.txt", "sub"}));
        EXPECT_EQ(NamesIn(course / "sub"), (std::vector<std::string>{"b.txt"}));
        // The name index kept up with the renames: another spelling finds the new file.
        EXPECT_TRUE(fs::PathExists(vt_test::InternalPath(course / "C.TXT")));
        break;
      }
      ++failures;
      EXPECT_LT(failed, moves.size());
      EXPECT_FALSE(fs::LastError().text.empty());
    }
    // The sync of the data, a rename for each file, the sync of the names.
    EXPECT_GE(failures, 2 + static_cast<int>(moves.size()));
  }
}

// A remover takes the files handed to it, and the folders named once they are empty; a folder
// that still holds something else then is left as it is.
TEST(FsFileRemover, RemovesFilesThenEmptiedFolders) {
  namespace sfs = std::filesystem;
  vt_test::TempDir dir;
  for (int i = 0; i < 40; ++i) vt_test::WriteFileBytes(dir / "gone" / ("f" + std::to_string(i)), "x");
  vt_test::WriteFileBytes(dir / "kept" / "handed.txt", "x");
  vt_test::WriteFileBytes(dir / "kept" / "not handed.txt", "mine");
  sfs::create_symlink(dir / "kept" / "not handed.txt", dir / "gone" / "link");
  {
    fs::FileRemover remover;
    for (const auto& entry : sfs::directory_iterator(dir / "gone")) remover.RemoveFile(vt_test::InternalPath(entry.path()));
    remover.RemoveFile(vt_test::InternalPath(dir / "kept" / "handed.txt"));
    remover.RemoveFolderAfterwards(vt_test::InternalPath(dir / "gone"));
    remover.RemoveFolderAfterwards(vt_test::InternalPath(dir / "kept"));
    remover.Wait();
    EXPECT_FALSE(sfs::exists(dir / "gone"));
    EXPECT_EQ(NamesIn(dir / "kept"), (std::vector<std::string>{"not handed.txt"}));
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "kept" / "not handed.txt"), "mine");
    // Still usable after a wait; the destructor waits too.
    vt_test::WriteFileBytes(dir / "kept" / "later.txt", "x");
    remover.RemoveFile(vt_test::InternalPath(dir / "kept" / "later.txt"));
  }
  EXPECT_EQ(NamesIn(dir / "kept"), (std::vector<std::string>{"not handed.txt"}));
  // The name index learnt of the removals.
  EXPECT_FALSE(fs::PathExists(vt_test::InternalPath(dir / "KEPT" / "LATER.TXT")));
}

// What cannot be replaced by a file is refused before anything moves, naming the move.
TEST(FsMoveFilesDurably, RefusesWhatIsNoFileBeforeAnythingMoves) {
  namespace sfs = std::filesystem;
  struct Row {
    const char* name;
    std::function<void(const sfs::path&)> plant;  // makes the second target
    int code;
  };
  const Row rows[] = {
      {"a folder", [](const sfs::path& p) { sfs::create_directories(p / "x"); }, EISDIR},
      {"a FIFO", [](const sfs::path& p) { vt_test::MakeFifo(p); }, fs::kErrorNotAFile},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "a.txt", "old a");
    vt_test::WriteFileBytes(dir / "a.txt.new", "new a");
    vt_test::WriteFileBytes(dir / "b.txt.new", "new b");
    row.plant(dir / "b.txt");
    std::size_t failed = 9;
    EXPECT_FALSE(fs::MoveFilesDurably({{vt_test::InternalPath(dir / "a.txt.new"), vt_test::InternalPath(dir / "a.txt")},
                                       {vt_test::InternalPath(dir / "b.txt.new"), vt_test::InternalPath(dir / "b.txt")}},
                                      &failed));
    EXPECT_EQ(fs::LastError().code, row.code);
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.txt"), "old a");
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.txt.new"), "new a");
  }
}

// A whole-file read sizes its buffer from the length the open found, and still reads what the file
// holds when it grew or shrank after the open: the length is not looked at a second time.
TEST(FsInputFile, ReadsTheWholeFileWhateverItsLengthSinceTheOpen) {
  vt_test::TempDir dir;
  const std::string path = vt_test::InternalPath(dir / "page.html");
  struct Row {
    const char* name;
    std::string before;  // at the open
    std::string after;   // written over it after the open, through the same file
  };
  const Row rows[] = {
      {"unchanged", "<HTML></HTML>", ""},
      {"grown", "short", "short and then a good deal longer than before"},
      {"shrunk", "a good deal longer than after", "tiny"},
      {"empty at the open", "", "now something"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::WriteFileBytes(dir / "page.html", row.before);
    fs::InputFile in;
    ASSERT_TRUE(in.Open(path));
    EXPECT_EQ(in.SizeAtOpen(), row.before.size());
    if (!row.after.empty()) {
      // Rewritten in place (not replaced), so the open file sees the new length.
      std::ofstream out(dir / "page.html", std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
      out << row.after;
    }
    EXPECT_EQ(in.SizeAtOpen(), row.before.size()) << "the length at the open stays as it was";
    const std::string& now = row.after.empty() ? row.before : row.after;
    std::string bytes(now.size() + 8, '\0');
    std::size_t filled = 0;
    for (long long n; (n = in.Read(bytes.data() + filled, bytes.size() - filled)) > 0;) filled += static_cast<std::size_t>(n);
    bytes.resize(filled);
    EXPECT_EQ(bytes, now);
    std::string whole;
    ASSERT_TRUE(fs::ReadFileBytes(path, whole));
    EXPECT_EQ(whole, now);
    in.Close();
    EXPECT_EQ(in.SizeAtOpen(), 0u);
  }
}

// A file named by outside data is read only when the name is the file itself: opened without
// following a link at its last name, refused when it is no regular file; a copy from the opened
// file copies that file, whatever its name names by the time of the copy. A new folder is made
// only where nothing stood.
TEST(FsInputFile, OpensWithoutFollowingOnlyTheFileItself) {
  namespace sfs = std::filesystem;
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "file.png", "picture");
  sfs::create_symlink(dir / "file.png", dir / "link.png");
  sfs::create_symlink("/dev/null", dir / "null.png");
  sfs::create_directories(dir / "folder.png");
  vt_test::MakeFifo(dir / "pipe.png");
  struct Row {
    const char* name;
    int follow_code;     // opened following links: 0 when it opens
    int no_follow_code;  // opened without: 0 when it opens
  };
  const Row rows[] = {
      {"file.png", 0, 0},
      {"link.png", 0, fs::kErrorIsLink},
      {"null.png", fs::kErrorNotAFile, fs::kErrorIsLink},
      {"folder.png", EISDIR, EISDIR},
      {"pipe.png", fs::kErrorNotAFile, fs::kErrorNotAFile},
      {"missing.png", ENOENT, ENOENT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (unsigned options : {0u, static_cast<unsigned>(fs::InputFile::kNoFollow)}) {
      SCOPED_TRACE(options);
      const int expected = options == 0 ? row.follow_code : row.no_follow_code;
      fs::InputFile in;
      fs::SetLastError({});
      EXPECT_EQ(in.Open(vt_test::InternalPath(dir / row.name), options), expected == 0);
      EXPECT_EQ(in.is_open(), expected == 0);
      if (expected != 0) {
        EXPECT_EQ(fs::LastError().code, expected);
      }
    }
  }

  // The copy is of the file opened, even when its name has been given to another by then.
  fs::InputFile in;
  ASSERT_TRUE(in.Open(vt_test::InternalPath(dir / "file.png"), fs::InputFile::kNoFollow));
  sfs::rename(dir / "file.png", dir / "moved.png");
  vt_test::WriteFileBytes(dir / "file.png", "another");
  ASSERT_TRUE(fs::CopyFileAtomically(in, vt_test::InternalPath(dir / "copy.png"), 0));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "copy.png"), "picture");

  // A new folder only where nothing stands: a folder, a file or a link at the name refuse it.
  EXPECT_TRUE(fs::CreateNewFolder(vt_test::InternalPath(dir / "new")));
  for (const char* taken : {"new", "file.png", "link.png", "null.png"}) {
    SCOPED_TRACE(taken);
    EXPECT_FALSE(fs::CreateNewFolder(vt_test::InternalPath(dir / taken)));
    EXPECT_EQ(fs::LastError().code, EEXIST);
  }
}

// New files made by name in a folder held open: a free name is made at once with the usual
// rights; a name that stands already is refused with EEXIST and left as it is; a failing write
// step leaves nothing behind; lookups in another case find the made files once the folder is let go.
TEST(FsNewFilesFolder, MakesFreeNamesAndRefusesTakenOnes) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "sub" / "taken.txt", "old");
  // The folder's names are indexed before any file is made behind the index's back.
  ASSERT_TRUE(fs::PathExists(vt_test::InternalPath(dir / "SUB" / "TAKEN.TXT")));
  fs::NewFilesFolder folder;
  ASSERT_TRUE(folder.Open(vt_test::InternalPath(dir / "sub")));
  struct Row {
    const char* name;
    int fail_step;  // 0: none
    bool made;
    int code;
  };
  const Row rows[] = {
      {"new.txt", 0, true, 0},
      {"taken.txt", 0, false, EEXIST},
      {"failed.txt", 1, false, ENOSPC},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::AtomicOutputFile out;
    fs::testing::FailWriteStep(row.fail_step);
    const bool made = out.OpenNew(folder, row.name);
    fs::testing::FailWriteStep(0);
    EXPECT_EQ(made, row.made);
    if (!made) {
      EXPECT_EQ(fs::LastError().code, row.code);
      continue;
    }
    EXPECT_TRUE(out.IsInPlace());
    EXPECT_TRUE(out.Write("new", 3));
    EXPECT_TRUE(out.Commit());
  }
  folder.Close();
  EXPECT_EQ(NamesIn(dir / "sub"), (std::vector<std::string>{"new.txt", "taken.txt"}));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "sub" / "taken.txt"), "old");
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "sub" / "new.txt"), "new");
  struct stat st {};
  ASSERT_EQ(stat((dir / "sub" / "new.txt").c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
  EXPECT_TRUE(fs::PathExists(vt_test::InternalPath(dir / "SUB" / "NEW.TXT")));
}

TEST(FsAtomicSave, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "rights do not stop root; the fault loop covers this";
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "sub" / "f.txt", "old");
  std::filesystem::permissions(dir / "sub", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  fs::SaveFailure failure = fs::SaveFailure::kNone;
  EXPECT_FALSE(fs::SaveFileAtomically(vt_test::InternalPath(dir / "sub" / "f.txt"), "new", &failure));
  EXPECT_EQ(failure, fs::SaveFailure::kCreate);
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "sub" / "f.txt"), "old");
}

TEST(FsAtomicSave, KeepsTheRightsOfTheFileItReplaces) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "f.sh", "old");
  std::filesystem::permissions(dir / "f.sh", std::filesystem::perms(0750));
  ASSERT_TRUE(fs::SaveFileAtomically(vt_test::InternalPath(dir / "f.sh"), "new"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "f.sh"), "new");
  EXPECT_EQ(std::filesystem::status(dir / "f.sh").permissions(), std::filesystem::perms(0750));
}

// A save refuses a read-only file by its rights alone, so it fails the same way when the program
// runs as the superuser (as these tests often do), whom no right stops: nothing changes and no
// temporary file is left. A copy and an output opened to replace read-only files still do.
TEST(FsAtomicSave, RefusesAReadOnlyFileWhoeverRunsIt) {
  enum class Via { kSave, kCopy, kOutputReplacingReadOnly };
  struct Row {
    const char* name;
    std::filesystem::perms mode;
    Via via;
    bool replaced;
  } rows[] = {
      {"read-only for everybody", std::filesystem::perms(0444), Via::kSave, false},
      {"readable by its owner only", std::filesystem::perms(0400), Via::kSave, false},
      {"others may write, its owner not", std::filesystem::perms(0466), Via::kSave, false},
      {"no rights at all", std::filesystem::perms(0), Via::kSave, false},
      {"writable by its owner", std::filesystem::perms(0644), Via::kSave, true},
      {"written by its owner only", std::filesystem::perms(0200), Via::kSave, true},
      {"copied over", std::filesystem::perms(0444), Via::kCopy, true},
      {"replaced on purpose", std::filesystem::perms(0444), Via::kOutputReplacingReadOnly, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "Veltrin.ini", "old");
    vt_test::WriteFileBytes(dir / "src.ini", "new");
    std::filesystem::permissions(dir / "Veltrin.ini", row.mode);
    std::string path = vt_test::InternalPath(dir / "Veltrin.ini");
    fs::SaveFailure failure = fs::SaveFailure::kNone;
    bool ok = false;
    switch (row.via) {
      case Via::kSave: ok = fs::SaveFileAtomically(path, "new", &failure); break;
      case Via::kCopy: ok = fs::CopyFileAtomically(vt_test::InternalPath(dir / "src.ini"), path); break;
      case Via::kOutputReplacingReadOnly: {
        fs::AtomicOutputFile out;
        ok = out.Open(path, fs::AtomicOutputFile::kReplaceReadOnly) && out.Write("new", 3) && out.Commit();
        break;
      }
    }
    EXPECT_EQ(ok, row.replaced);
    std::filesystem::permissions(dir / "Veltrin.ini", std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "Veltrin.ini"), row.replaced ? "new" : "old");
    std::vector<std::string> names = {"Veltrin.ini", "src.ini"};
    EXPECT_EQ(NamesIn(dir.path()), names);  // no temporary file left
    if (!row.replaced) {
      EXPECT_EQ(fs::LastError().code, fs::kErrorReadOnly);
      EXPECT_NE(fs::LastError().text.find(Sjis("読み取り専用")), std::string::npos) << fs::LastError().text;
      EXPECT_EQ(failure, fs::SaveFailure::kCreate);
      EXPECT_EQ(std::filesystem::status(dir / "Veltrin.ini").permissions() & ~std::filesystem::perms::owner_read,
                row.mode & ~std::filesystem::perms::owner_read);
    }
  }
}

// No writer writes through a link at the name it writes: whatever the link pointed to (a file
// outside the course, a read-only file, nothing) stays as it was, and the new file takes the link's
// place with the usual rights.
TEST(FsWriters, ReplaceALinkAtTheirTargetInsteadOfWritingThroughIt) {
  using Writer = std::function<bool(const std::string& target, const std::string& source)>;
  struct Row {
    const char* name;
    bool dangling;
    std::filesystem::perms outside_mode;
    Writer write;
  } rows[] = {
      {"save", false, std::filesystem::perms(0750),
       [](const std::string& t, const std::string&) { return fs::SaveFileAtomically(t, "new"); }},
      {"save over a read-only outside file", false, std::filesystem::perms(0444),
       [](const std::string& t, const std::string&) { return fs::SaveFileAtomically(t, "new"); }},
      {"save over a link to nothing", true, {},
       [](const std::string& t, const std::string&) { return fs::SaveFileAtomically(t, "new"); }},
      {"output file", false, std::filesystem::perms(0640),
       [](const std::string& t, const std::string&) {
         fs::AtomicOutputFile out;
         return out.Open(t) && out.Write("new", 3) && out.Commit();
       }},
      {"copy", false, std::filesystem::perms(0750),
       [](const std::string& t, const std::string& s) { return fs::CopyFileAtomically(s, t); }},
      {"move with replace", false, std::filesystem::perms(0750),
       [](const std::string& t, const std::string& s) { return fs::MovePath(s, t, true); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    if (!row.dangling) {
      vt_test::WriteFileBytes(dir / "outside" / "f.sh", "outside");
      std::filesystem::permissions(dir / "outside" / "f.sh", row.outside_mode);
    }
    std::filesystem::create_directories(dir / "in");
    std::filesystem::create_symlink(dir / "outside" / "f.sh", dir / "in" / "link.sh");
    vt_test::WriteFileBytes(dir / "source.txt", "new");
    std::filesystem::permissions(dir / "source.txt", std::filesystem::perms(0644));
    ASSERT_TRUE(row.write(vt_test::InternalPath(dir / "in" / "link.sh"), vt_test::InternalPath(dir / "source.txt")));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "in" / "link.sh"));
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "in" / "link.sh"), "new");
    if (!row.dangling) {
      EXPECT_EQ(vt_test::ReadFileBytes(dir / "outside" / "f.sh"), "outside");
      EXPECT_EQ(std::filesystem::status(dir / "outside" / "f.sh").permissions(), row.outside_mode);
    }
    // The new file has its own rights (a copy its source's), never those of what the link pointed to.
    mode_t mask = umask(0);
    umask(mask);
    const auto mode = static_cast<mode_t>(std::filesystem::status(dir / "in" / "link.sh").permissions());
    EXPECT_TRUE(mode == (0666 & ~mask) || mode == 0644) << std::oct << mode;
    EXPECT_EQ(NamesIn(dir / "in"), std::vector<std::string>{"link.sh"});
  }
}

// Every writer that puts a file at a target (the source, a plain file, is what copies and moves
// put there).
struct TargetWriter {
  const char* name;
  std::function<bool(const std::string& target, const std::string& source)> write;
};
const TargetWriter kTargetWriters[] = {
    {"save", [](const std::string& t, const std::string&) { return fs::SaveFileAtomically(t, "x"); }},
    {"output file",
     [](const std::string& t, const std::string&) {
       fs::AtomicOutputFile out;
       return out.Open(t) && out.Write("x", 1) && out.Commit();
     }},
    {"copy", [](const std::string& t, const std::string& s) { return fs::CopyFileAtomically(s, t); }},
    {"move with replace", [](const std::string& t, const std::string& s) { return fs::MovePath(s, t, true); }},
    {"durable move",
     [](const std::string& t, const std::string& s) { return fs::MoveFilesDurably({{s, t}}); }},
};

// Aims every writer at `dir`/in/`target` and expects a refusal with `code` whose message names the
// target; the folder "in" keeps exactly `names`, the source its bytes.
void ExpectEveryWriterRefuses(const vt_test::TempDir& dir, const char* target, int code,
                              const std::vector<std::string>& names) {
  for (const TargetWriter& writer : kTargetWriters) {
    SCOPED_TRACE(writer.name);
    const std::string path = vt_test::InternalPath(dir / "in" / target);
    EXPECT_FALSE(writer.write(path, vt_test::InternalPath(dir / "source.txt")));
    EXPECT_EQ(fs::LastError().code, code);
    EXPECT_NE(fs::LastError().text.find(fs::ToUserPath(path)), std::string::npos);
    EXPECT_EQ(NamesIn(dir / "in"), names);
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "source.txt"), "new");
  }
}

// A FIFO or a socket at the target is never replaced by a plain file; a folder is refused too. The
// message names the target, and nothing is left beside it.
TEST(FsWriters, RefuseATargetThatIsNeitherAFileNorALink) {
  vt_test::TempDir dir;
  std::filesystem::create_directories(dir / "in" / "folder");
  vt_test::MakeFifo(dir / "in" / "pipe");
  const bool have_socket = vt_test::MakeSocketFile(dir / "in" / "sock");
  vt_test::WriteFileBytes(dir / "source.txt", "new");
  std::vector<std::string> names{"folder", "pipe"};
  if (have_socket) names.push_back("sock");
  struct Row {
    const char* target;
    int code;
  } rows[] = {{"pipe", fs::kErrorNotAFile}, {"folder", EISDIR}, {"sock", fs::kErrorNotAFile}};
  for (const Row& row : rows) {
    if (!have_socket && std::string(row.target) == "sock") continue;
    SCOPED_TRACE(row.target);
    ExpectEveryWriterRefuses(dir, row.target, row.code, names);
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "in" / "pipe"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "in" / "folder"));
  EXPECT_TRUE(!have_socket || std::filesystem::is_socket(dir / "in" / "sock"));
}

// A device at the target is never replaced either: run as root, nothing but this refusal stops a
// rename over a device. The device is a node of the test's own, as the machine's /dev/null is
// made (character device 1, 3): a test never aims at the machine's devices.
TEST(FsWriters, RefuseADeviceAtTheTarget) {
  vt_test::TempDir dir;
  std::filesystem::create_directories(dir / "in");
  if (mknod((dir / "in" / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (it takes root): " << std::strerror(errno);
  }
  vt_test::WriteFileBytes(dir / "source.txt", "new");
  ExpectEveryWriterRefuses(dir, "null", fs::kErrorNotAFile, {"null"});
  struct stat st {};
  ASSERT_EQ(lstat((dir / "in" / "null").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 3));
}

// The guard every test program installs keeps writes away from the machine's devices and the
// kernel's files, also through a link to a folder there; the test's own folder is open to it.
TEST(FsWriters, TheTestProgramsGuardRefusesTheMachinesDevices) {
  vt_test::TempDir dir;
  std::filesystem::create_directory_symlink("/dev", dir / "to-dev");
  std::filesystem::create_symlink("/dev/null", dir / "link-to-null");
  struct Row {
    std::filesystem::path path;
    bool refused;
  } rows[] = {
      {"/dev/null", true},
      {"/dev", true},
      {"/dev/shm/x", true},
      {"/proc/sys/kernel/x", true},
      {"/sys/x", true},
      {"//dev/null", true},
      {"/tmp/../dev/null", true},
      {dir / "to-dev" / "null", true},
      {dir / "to-dev" / ".." / "dev" / "null", true},
      {dir / "link-to-null", false},  // the link itself is replaced, never written through
      {dir / "f.txt", false},
      {dir / "device", false},
      {"/devices/x", false},
      {"dev/null", false},  // relative: in the test's working folder
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.string());
    EXPECT_EQ(vt_test::OnTheMachinesDevices(row.path), row.refused);
  }
  EXPECT_NE(fs::testing::GetWriteGuard(), nullptr);
}

// Every writer asks the installed guard before it changes anything, and changes nothing when it
// refuses; the refusal is the writer's error (EACCES).
TEST(FsWriters, EveryWriterAsksTheGuardFirst) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "kept" / "f.txt", "old");
  vt_test::WriteFileBytes(dir / "source.txt", "new");
  std::filesystem::create_directory(dir / "kept" / "sub");
  const std::string kept = vt_test::InternalPath(dir / "kept");
  const std::string source = vt_test::InternalPath(dir / "source.txt");
  static std::string refused_folder;
  refused_folder = (dir / "kept").string();
  const fs::testing::WriteGuard installed = fs::testing::GetWriteGuard();
  fs::testing::SetWriteGuard([](const std::string& native) {
    return native.compare(0, refused_folder.size(), refused_folder) != 0;
  });
  struct Row {
    const char* name;
    std::function<bool()> write;
  } rows[] = {
      {"save", [&] { return fs::SaveFileAtomically(kept + "\\f.txt", "x"); }},
      {"save of a new file", [&] { return fs::SaveFileAtomically(kept + "\\g.txt", "x"); }},
      {"copy", [&] { return fs::CopyFileAtomically(source, kept + "\\f.txt"); }},
      {"move into", [&] { return fs::MovePath(source, kept + "\\f.txt", true); }},
      {"move out", [&] { return fs::MovePath(kept + "\\f.txt", source + ".moved", false); }},
      {"durable move", [&] { return fs::MoveFilesDurably({{source, kept + "\\f.txt"}}); }},
      {"remove a file", [&] { return fs::RemoveFile(kept + "\\f.txt"); }},
      {"make a folder", [&] { return fs::CreateFolder(kept + "\\new"); }},
      {"remove a folder", [&] { return fs::RemoveFolder(kept + "\\sub"); }},
      {"read-only attribute", [&] { return fs::SetAttributes(kept + "\\f.txt", fs::kAttrReadOnly); }},
      {"modified time", [&] { return fs::SetModifiedTime(kept + "\\f.txt", 86400); }},
      {"new file in an opened folder",
       [&] {
         fs::NewFilesFolder folder;
         fs::AtomicOutputFile out;
         return folder.Open(kept) && out.OpenNew(folder, "h.txt");
       }},
  };
  const auto before = std::filesystem::last_write_time(dir / "kept" / "f.txt");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(row.write());
    EXPECT_EQ(fs::LastError().code, EACCES);
    EXPECT_EQ(NamesIn(dir / "kept"), (std::vector<std::string>{"f.txt", "sub"}));
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "kept" / "f.txt"), "old");
    EXPECT_EQ(std::filesystem::last_write_time(dir / "kept" / "f.txt"), before);
    EXPECT_TRUE((std::filesystem::status(dir / "kept" / "f.txt").permissions() & std::filesystem::perms::owner_write) !=
                std::filesystem::perms::none);
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "source.txt"), "new");
  }
  fs::testing::SetWriteGuard(installed);
  EXPECT_TRUE(fs::SaveFileAtomically(kept + "\\f.txt", "x"));
}

// Whether a place lies inside a folder is decided on disk, whatever spelling either path has: a
// link to the folder or to one of its ancestors, a drive prefix, a "\\" prefix, another case.
TEST(FsIdentity, LiesInsideFolderSeesThroughEverySpelling) {
  vt_test::TempDir dir;
  std::filesystem::create_directories(dir / "Courses" / "c1" / "sub");
  std::filesystem::create_directories(dir / "other");
  std::filesystem::create_directory_symlink(dir / "Courses", dir / "link-to-courses");
  std::filesystem::create_directory_symlink(dir.path(), dir / "other" / "link-to-top");
  std::filesystem::create_directory_symlink(dir / "Courses" / "c1" / "sub", dir / "other" / "link-to-sub");
  const std::string course = vt_test::InternalPath(dir / "Courses" / "c1");
  const std::string top = vt_test::InternalPath(dir.path());
  struct Row {
    const char* name;
    std::string path;
    bool inside;
  } rows[] = {
      {"the folder itself", course, true},
      {"a subfolder", course + "\\sub", true},
      {"a new name below it", course + "\\sub\\new\\deeper", true},
      {"another case", top + "\\courses\\C1\\SUB", true},
      {"through a link to its parent", top + "\\link-to-courses\\c1", true},
      {"through a link to an ancestor", top + "\\other\\link-to-top\\Courses\\c1\\sub", true},
      {"a link that leads into it", top + "\\other\\link-to-sub", true},
      {"a drive prefix", "C:" + course + "\\sub", true},
      {"a server prefix", "\\" + course + "\\sub", true},
      {"its parent", top + "\\Courses", false},
      {"the parent through a link", top + "\\link-to-courses", false},
      {"a sibling", top + "\\other", false},
      {"a new name beside it", top + "\\Courses\\c1-new", false},
      {"dot-dot out of it", course + "\\sub\\..\\..", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fs::LiesInsideFolder(row.path, course), row.inside);
  }
  EXPECT_TRUE(fs::IsSameFile(top + "\\link-to-courses\\C1", course));
  EXPECT_FALSE(fs::IsSameFile(top + "\\link-to-courses", course));
  EXPECT_FALSE(fs::LiesInsideFolder(course, top + "\\missing"));
  EXPECT_EQ(fs::LastError().code, ENOENT);
}

TEST(FsFolders, NamesOnDiskHoldingABackslashAreLeftOut) {
  // Such names cannot be spelt in the program's paths: "\\" would read as a separator.
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "out.txt", "outside");
  std::filesystem::create_directory(dir / "in");
  vt_test::WriteFileBytes(dir / "in" / "sub\\..\\..\\out.txt", "x");
  std::filesystem::create_directory(dir / "in" / "\\");
  vt_test::WriteFileBytes(dir / "in" / "ok.txt", "ok");
  std::vector<fs::DirEntry> entries;
  int left_out = 0;
  ASSERT_TRUE(fs::ListFolder(vt_test::InternalPath(dir / "in") + "\\*.*", entries, &left_out));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "ok.txt");
  EXPECT_EQ(left_out, 2);
  EXPECT_EQ(fs::LastError().code, fs::kErrorNoCp932Form);
}

TEST(FsFolders, ListsMatchingEntriesSortedWithTheirFacts) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "b.txt", "12345");
  vt_test::WriteFileBytes(dir / "A.TXT", "1");
  vt_test::WriteFileBytes(dir / "c.png", "");
  vt_test::WriteFileBytes(dir / ".hidden", "");
  std::filesystem::create_directory(dir / "Sub.txt");
  vt_test::WriteFileBytes(dir / "caf\xC3\xA9.txt", "");  // no CP932 form
  std::string base = vt_test::InternalPath(dir.path());

  std::vector<fs::DirEntry> entries;
  int left_out = 0;
  ASSERT_TRUE(fs::ListFolder(base + "\\*.txt", entries, &left_out));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "b.txt", "Sub.txt"}));
  EXPECT_EQ(left_out, 1);
  EXPECT_EQ(fs::LastError().code, fs::kErrorNoCp932Form);
  EXPECT_EQ(entries[1].info.size, 5u);
  EXPECT_EQ(entries[1].info.attributes, fs::kAttrArchive);
  EXPECT_TRUE(entries[2].info.is_directory);
  EXPECT_EQ(entries[2].info.attributes, fs::kAttrDirectory);

  ASSERT_TRUE(fs::ListFolder(base + "\\*.*", entries));
  EXPECT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, ".hidden");
  EXPECT_EQ(entries[0].info.attributes, fs::kAttrHidden | fs::kAttrArchive);

  ASSERT_TRUE(fs::ListFolder(base + "\\*.gif", entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(fs::ListFolder(base + "\\missing\\*.*", entries));
  EXPECT_EQ(fs::LastError().code, ENOENT);
  EXPECT_FALSE(fs::ListFolder(base + "\\", entries));
}

TEST(FsFolders, AttributesTimesAndRemoval) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "f.txt", "x");
  std::string path = vt_test::InternalPath(dir / "f.txt");
  ASSERT_TRUE(fs::SetAttributes(path, fs::kAttrReadOnly));
  fs::FileInfo info;
  ASSERT_TRUE(fs::GetFileInfo(path, info));
  EXPECT_EQ(info.attributes, fs::kAttrReadOnly | fs::kAttrArchive);
  EXPECT_FALSE(fs::RemoveFile(path));
  EXPECT_EQ(fs::LastError().code, fs::kErrorReadOnly);
  ASSERT_TRUE(fs::SetAttributes(path, 0));
  ASSERT_TRUE(fs::SetModifiedTime(path, 1000000000));
  ASSERT_TRUE(fs::GetFileInfo(path, info));
  EXPECT_EQ(info.modified, 1000000000);
  EXPECT_EQ(info.attributes, fs::kAttrArchive);

  std::string copy = vt_test::InternalPath(dir / "g.txt");
  ASSERT_TRUE(fs::CopyFileAtomically(path, copy));
  ASSERT_TRUE(fs::GetFileInfo(copy, info));
  EXPECT_EQ(info.modified, 1000000000);
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "g.txt"), "x");

  EXPECT_TRUE(fs::RemoveFile(path));
  EXPECT_FALSE(fs::PathExists(path));
  EXPECT_FALSE(fs::GetFileInfo(path, info));
  ASSERT_TRUE(fs::CreateFolder(vt_test::InternalPath(dir / "d")));
  EXPECT_TRUE(fs::CreateFolder(vt_test::InternalPath(dir / "D")));  // exists already, case aside
  EXPECT_TRUE(fs::IsDirectory(vt_test::InternalPath(dir / "d")));
  EXPECT_FALSE(fs::RemoveFile(vt_test::InternalPath(dir / "d")));
  EXPECT_TRUE(fs::RemoveFolder(vt_test::InternalPath(dir / "d")));
  EXPECT_FALSE(fs::CreateFolder(vt_test::InternalPath(dir / "x" / "y")));
}

TEST(FsFolders, MovesWithoutReplacingUnlessAsked) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "a.txt", "a");
  vt_test::WriteFileBytes(dir / "b.txt", "b");
  std::string a = vt_test::InternalPath(dir / "a.txt"), b = vt_test::InternalPath(dir / "b.txt");
  EXPECT_FALSE(fs::MovePath(a, b, false));
  EXPECT_EQ(fs::LastError().code, EEXIST);
  EXPECT_FALSE(fs::MovePath(a, vt_test::InternalPath(dir / "B.TXT"), false));
  ASSERT_TRUE(fs::MovePath(a, b, true));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "b.txt"), "a");
  // A new spelling of the same name is a rename, not a clash.
  ASSERT_TRUE(fs::MovePath(b, vt_test::InternalPath(dir / "B.txt"), false));
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"B.txt"});
}

TEST(FsFolders, DetectsLinksThatLeadBackUp) {
  vt_test::TempDir dir;
  std::filesystem::create_directories(dir / "a" / "b");
  std::filesystem::create_directory_symlink(dir / "a", dir / "a" / "b" / "up");
  std::filesystem::create_directory_symlink(dir / "a" / "b", dir / "side");
  EXPECT_TRUE(fs::IsLinkLoop(vt_test::InternalPath(dir / "a" / "b" / "up")));
  EXPECT_FALSE(fs::IsLinkLoop(vt_test::InternalPath(dir / "side")));
  EXPECT_FALSE(fs::IsLinkLoop(vt_test::InternalPath(dir / "a")));
}

// What a path names, links followed, and whether a link leads out of a folder.
TEST(FsFolders, TellsKindsOfThingsAndWhereLinksLead) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "c" / "f.txt", "f");
  vt_test::WriteFileBytes(dir / "c2" / "g.txt", "g");  // a sibling whose name begins like "c"
  std::filesystem::create_directories(dir / "c" / "sub");
  vt_test::MakeFifo(dir / "c" / "pipe");
  std::filesystem::create_symlink("f.txt", dir / "c" / "to_file");
  std::filesystem::create_directory_symlink("sub", dir / "c" / "to_sub");
  std::filesystem::create_symlink("../c2/g.txt", dir / "c" / "to_sibling");
  std::filesystem::create_symlink("pipe", dir / "c" / "to_pipe");
  std::filesystem::create_symlink("nothing", dir / "c" / "dangling");
  std::filesystem::create_symlink("circle2", dir / "c" / "circle1");
  std::filesystem::create_symlink("circle1", dir / "c" / "circle2");
  std::filesystem::create_directory_symlink("..", dir / "c" / "sub" / "up");
  const std::string c = vt_test::InternalPath(dir / "c");
  struct Row {
    const char* name;
    fs::FileType type;
    bool is_link;
    bool inside;
    int error;  // of ResolvesInside when it cannot follow the path, else 0
  } rows[] = {
      {"f.txt", fs::FileType::kFile, false, true, 0},
      {"sub", fs::FileType::kFolder, false, true, 0},
      {"pipe", fs::FileType::kSpecial, false, true, 0},
      {"to_file", fs::FileType::kFile, true, true, 0},
      {"to_sub", fs::FileType::kFolder, true, true, 0},
      {"to_sibling", fs::FileType::kFile, true, false, 0},
      {"to_pipe", fs::FileType::kSpecial, true, true, 0},
      {"dangling", fs::FileType::kMissing, true, false, ENOENT},
      {"circle1", fs::FileType::kMissing, true, false, ELOOP},
      {"sub\\up", fs::FileType::kFolder, true, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string path = c + "\\" + row.name;
    fs::FileInfo info;
    ASSERT_TRUE(fs::GetFileInfo(path, info));
    EXPECT_EQ(info.type, row.type);
    EXPECT_EQ(info.is_link, row.is_link);
    EXPECT_EQ(info.is_directory, row.type == fs::FileType::kFolder);
    fs::SetLastError({});
    EXPECT_EQ(fs::ResolvesInside(path, c), row.inside);
    EXPECT_EQ(fs::LastError().code, row.error);
  }
  // A link and what it points to are the same thing; two files are not.
  fs::FileInfo file, link, other;
  ASSERT_TRUE(fs::GetFileInfo(c + "\\f.txt", file));
  ASSERT_TRUE(fs::GetFileInfo(c + "\\to_file", link));
  ASSERT_TRUE(fs::GetFileInfo(vt_test::InternalPath(dir / "c2" / "g.txt"), other));
  EXPECT_TRUE(file.device == link.device && file.inode == link.inode);
  EXPECT_FALSE(file.device == other.device && file.inode == other.inode);
  // The folder itself, and a link up to the folder above it, which is outside.
  EXPECT_TRUE(fs::ResolvesInside(c, c));
  EXPECT_FALSE(fs::ResolvesInside(c + "\\sub\\up\\..", c));
  EXPECT_TRUE(fs::ResolvesInside(c + "\\sub\\up\\sub", c + "\\sub"));
}

TEST(FsStreams, ReadsSeeksAndWritesInPieces) {
  vt_test::TempDir dir;
  std::string path = vt_test::InternalPath(dir / "s.bin");
  {
    fs::AtomicOutputFile out;
    ASSERT_TRUE(out.Open(path));
    ASSERT_TRUE(out.Write("0123", 4));
    ASSERT_TRUE(out.Write("456789", 6));
    EXPECT_FALSE(std::filesystem::exists(dir / "s.bin"));
    ASSERT_TRUE(out.Commit());
  }
  {
    fs::AtomicOutputFile out;
    ASSERT_TRUE(out.Open(path));
    ASSERT_TRUE(out.Write("zzz", 3));
  }  // never committed
  fs::InputFile in;
  ASSERT_TRUE(in.Open(path));
  std::uint64_t size = 0;
  ASSERT_TRUE(in.Size(size));
  EXPECT_EQ(size, 10u);
  ASSERT_TRUE(in.Seek(7));
  char buffer[8] = {};
  EXPECT_EQ(in.Read(buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(in.Read(buffer, sizeof buffer), 0);
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"s.bin"});
  fs::InputFile folder;
  EXPECT_FALSE(folder.Open(vt_test::InternalPath(dir.path())));
}

// Reading opens regular files only, and opening never waits: a FIFO without a writer would keep
// an open for reading waiting for ever.
TEST(FsStreams, OpensOnlyRegularFilesAndNeverWaitsOnAFifo) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "f.txt", "contents");
  vt_test::MakeFifo(dir / "pipe");
  std::filesystem::create_symlink("pipe", dir / "to_pipe");
  bool have_socket = vt_test::MakeSocketFile(dir / "sock");
  // A device node of the test's own, as /dev/null is made (it takes root to make one).
  bool have_device = mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  struct Row {
    std::filesystem::path path;
    int error;  // 0 when it opens
  } rows[] = {
      {dir / "f.txt", 0},
      {dir.path(), EISDIR},
      {dir / "pipe", fs::kErrorNotAFile},
      {dir / "to_pipe", fs::kErrorNotAFile},
      {dir / "null", have_device ? fs::kErrorNotAFile : ENOENT},
      {dir / "sock", have_socket ? ENXIO : ENOENT},
      {dir / "missing", ENOENT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.string());
    std::string path = vt_test::InternalPath(row.path);
    auto [opened, error, bytes] = vt_test::RunBeforeFifoDeadline({dir / "pipe"}, [&] {
      fs::InputFile in;
      bool ok = in.Open(path);
      int code = fs::LastError().code;
      char buffer[16] = {};
      long long n = ok ? in.Read(buffer, sizeof buffer) : 0;
      return std::make_tuple(ok, ok ? 0 : code, std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
    });
    EXPECT_EQ(opened, row.error == 0);
    EXPECT_EQ(error, row.error);
    if (opened) {
      EXPECT_EQ(bytes, "contents");
    }
    std::string whole;
    EXPECT_EQ(vt_test::RunBeforeFifoDeadline({dir / "pipe"}, [&] { return fs::ReadFileBytes(path, whole); }),
              row.error == 0);
  }
}

TEST(FsStreams, FillsInEarlierBytesWithoutMovingTheWritePosition) {
  vt_test::TempDir dir;
  std::string path = vt_test::InternalPath(dir / "h.bin");
  fs::AtomicOutputFile out;
  ASSERT_TRUE(out.Open(path));
  ASSERT_TRUE(out.Write("....body", 8));
  ASSERT_TRUE(out.WriteAt(0, "HEAD", 4));
  ASSERT_TRUE(out.Write("-tail", 5));
  ASSERT_TRUE(out.WriteAt(9, "T", 1));
  // The temporary file beside the target is known as its own; the target and others are not.
  int temporaries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    if (out.IsTemporaryFile(vt_test::InternalPath(e.path()))) ++temporaries;
  }
  EXPECT_EQ(temporaries, 1);
  EXPECT_FALSE(out.IsTemporaryFile(path));
  ASSERT_TRUE(out.Commit());
  EXPECT_FALSE(out.IsTemporaryFile(path));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "h.bin"), "HEADbody-Tail");

  // A failing write spoils the file: nothing reaches the target.
  fs::AtomicOutputFile failing;
  ASSERT_TRUE(failing.Open(path));
  ASSERT_TRUE(failing.Write("new", 3));
  fs::testing::FailWriteStep(1);
  EXPECT_FALSE(failing.WriteAt(0, "N", 1));
  fs::testing::FailWriteStep(0);
  EXPECT_FALSE(failing.Write("more", 4));
  EXPECT_FALSE(failing.Commit());
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "h.bin"), "HEADbody-Tail");
}

TEST(FsTempFiles, MakesUniqueEmptyFilesInTheTemporaryFolder) {
  vt_test::TempDir dir;
  vt_test::ScopedEnv tmp("TMPDIR", (dir / "tmp").string() + "/");
  std::filesystem::create_directories(dir / "tmp");
  std::string folder;
  ASSERT_TRUE(fs::GetTempFolder(folder));
  EXPECT_EQ(folder, vt_test::InternalPath(dir / "tmp"));
  std::string temp, other;
  ASSERT_TRUE(fs::CreateTempFile("vtn", temp));
  ASSERT_TRUE(fs::CreateTempFile("vtn", other));
  EXPECT_NE(temp, other);
  EXPECT_EQ(temp.rfind(vt_test::InternalPath(dir / "tmp" / "vtn"), 0), 0u) << temp;
  fs::FileInfo info;
  ASSERT_TRUE(fs::GetFileInfo(temp, info));
  EXPECT_EQ(info.size, 0u);
  {
    vt_test::ScopedEnv relative("TMPDIR", "relative/tmp");
    ASSERT_TRUE(fs::GetTempFolder(folder));
    EXPECT_EQ(folder, "\\tmp");
  }
}

TEST(FsStamps, ShowEveryKindOfChange) {
  vt_test::TempDir dir;
  const std::filesystem::path file = dir / "a.ini";
  const std::string path = vt_test::InternalPath(file);
  vt_test::WriteFileBytes(file, "one");
  fs::FileStamp before, after;
  ASSERT_TRUE(fs::GetFileStamp(path, before));
  ASSERT_TRUE(fs::GetFileStamp(path, after));
  EXPECT_EQ(before, after);
  EXPECT_EQ(before.size, 3u);
  struct Row {
    const char* name;
    void (*change)(const std::filesystem::path& file);
  };
  const Row rows[] = {
      {"same size in place", [](const std::filesystem::path& f) { vt_test::WriteFileBytes(f, "two"); }},
      {"write time set back",
       [](const std::filesystem::path& f) {
         const auto written = std::filesystem::last_write_time(f);
         vt_test::WriteFileBytes(f, "six");
         std::filesystem::last_write_time(f, written);
       }},
      {"replaced by a rename",
       [](const std::filesystem::path& f) {
         vt_test::WriteFileBytes(f.string() + ".new", "ten");
         std::filesystem::rename(f.string() + ".new", f);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(fs::GetFileStamp(path, before));
    // The file system's clock moves in ticks of a few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    row.change(file);
    ASSERT_TRUE(fs::GetFileStamp(path, after));
    EXPECT_NE(before, after);
    EXPECT_EQ(after.size, 3u);
  }
  std::filesystem::remove(file);
  EXPECT_FALSE(fs::GetFileStamp(path, after));
  EXPECT_EQ(fs::LastError().code, ENOENT);
}

// Every lookup of a name that does not exist as written goes through the folder's name index;
// changes made behind the program's back (plain system calls, no pause between them and the
// lookup) and the program's own changes must show in the very next lookup.
TEST(FsNameIndex, LookupsFollowEveryChangeOfTheFolder) {
  vt_test::TempDir dir;
  const std::filesystem::path folder = dir / "Course";
  // Enough names that a lookup finds its answer among others.
  for (int i = 0; i < 200; ++i) vt_test::WriteFileBytes(folder / ("p" + std::to_string(i) + ".html"), "p");
  vt_test::WriteFileBytes(folder / "Page.html", "page");
  const std::string base = vt_test::InternalPath(folder);
  auto touch = [&](const char* name) { vt_test::WriteFileBytes(folder / name, name); };
  auto posix_rename = [&](const char* from, const char* to) {
    ASSERT_EQ(::rename((folder / from).c_str(), (folder / to).c_str()), 0);
  };
  auto posix_unlink = [&](const char* name) { ASSERT_EQ(::unlink((folder / name).c_str()), 0); };
  struct Row {
    const char* what;
    std::function<void()> change;  // made just before the lookup
    const char* asked;
    LookupAnswer answer;
    const char* found;  // the name on disk for kFound
  };
  const Row rows[] = {
      {"exact name", nullptr, "Page.html", kFound, "Page.html"},
      {"other case", nullptr, "PAGE.HTML", kFound, "Page.html"},
      {"other case again, from the index", nullptr, "page.Html", kFound, "Page.html"},
      {"no such name", nullptr, "new.txt", kAsGiven, nullptr},
      {"created behind the back", [&] { touch("NEW.TXT"); }, "new.txt", kFound, "NEW.TXT"},
      {"case-only twin created behind the back", [&] { touch("PAGE.html"); }, "page.html", kAmbiguous, nullptr},
      {"the exact name beats its twin", nullptr, "PAGE.html", kFound, "PAGE.html"},
      {"twin deleted behind the back", [&] { posix_unlink("PAGE.html"); }, "page.html", kFound, "Page.html"},
      {"renamed behind the back", [&] { posix_rename("Page.html", "pAGE.html"); }, "PAGE.HTML", kFound, "pAGE.html"},
      {"deleted behind the back", [&] { posix_unlink("pAGE.html"); }, "page.html", kAsGiven, nullptr},
      {"folder made behind the back", [&] { std::filesystem::create_directory(folder / "Sub"); }, "SUB", kFound,
       "Sub"},
      {"created by the program", [&] { ASSERT_TRUE(fs::SaveFileAtomically(base + "\\Mine.txt", "m")); }, "MINE.TXT",
       kFound, "Mine.txt"},
      {"renamed by the program",
       [&] { ASSERT_TRUE(fs::MovePath(base + "\\mine.txt", base + "\\Yours.txt", false)); }, "mine.txt", kAsGiven,
       nullptr},
      {"the new name of the program's rename", nullptr, "YOURS.txt", kFound, "Yours.txt"},
      {"the program's change, then one behind its back",
       [&] {
         ASSERT_TRUE(fs::RemoveFile(base + "\\yours.TXT"));
         touch("yOURS.txt");
       },
       "YOURS.TXT", kFound, "yOURS.txt"},
      {"a twin behind the back right after the program's own file",
       [&] {
         ASSERT_TRUE(fs::CreateFolder(base + "\\Twin"));
         std::filesystem::create_directory(folder / "TWIN");
       },
       "twin", kAmbiguous, nullptr},
      {"folder replaced behind the back",
       [&] {
         std::filesystem::remove(folder / "TWIN");
         std::filesystem::rename(folder, dir / "Old");
         std::filesystem::create_directories(folder / "twin");
       },
       "TWIN", kFound, "twin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.change) row.change();
    ExpectLookup(base, folder, row.asked, row.answer, row.found);
  }
}

// A folder listing leaves the folder's name index behind for the look-ups that follow it (the
// walks of a course open list every screen folder, then look names up in each): the index must
// then follow every change as one made by a look-up does, for CP932 names too, in every one of
// more folders than a course has screens.
TEST(FsNameIndex, TheIndexALeftListingLeavesFollowsEveryChange) {
  vt_test::TempDir dir;
  const std::filesystem::path folder = dir / "Course";
  const std::string upper = "\xEF\xBC\xA1\xEF\xBC\xA2.txt";  // full-width "AB" in UTF-8
  vt_test::WriteFileBytes(folder / upper, "ab");
  vt_test::WriteFileBytes(folder / "Page.html", "page");
  const std::string base = vt_test::InternalPath(folder);
  auto list = [&] {
    std::vector<fs::DirEntry> entries;
    ASSERT_TRUE(fs::ListFolder(base + "\\*.html", entries));
  };
  auto touch = [&](const std::string& name) {
    const int fd = ::open((folder / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  };
  struct Row {
    const char* what;
    std::function<void()> change;  // made after the listing, just before the look-up
    std::string asked;             // internal, CP932
    const char* found;             // the native name on disk; null: taken as given
  };
  const Row rows[] = {
      {"other case of a name the pattern left out", nullptr, "PAGE.HTML", "Page.html"},
      {"full-width letters without regard to case", nullptr, Sjis("ａｂ.TXT"), upper.c_str()},
      {"created behind the back", [&] { touch("New.txt"); }, "NEW.TXT", "New.txt"},
      {"renamed behind the back",
       [&] { ASSERT_EQ(::rename((folder / "New.txt").c_str(), (folder / "nEW.txt").c_str()), 0); }, "new.txt",
       "nEW.txt"},
      {"deleted behind the back", [&] { ASSERT_EQ(::unlink((folder / "nEW.txt").c_str()), 0); }, "new.txt", nullptr},
      {"a CP932 name renamed behind the back",
       [&] { ASSERT_EQ(::rename((folder / upper).c_str(), (folder / "\xEF\xBD\x81\xEF\xBD\x82.txt").c_str()), 0); },
       Sjis("ＡＢ.txt"), "\xEF\xBD\x81\xEF\xBD\x82.txt"},
      {"created by the program", [&] { ASSERT_TRUE(fs::SaveFileAtomically(base + "\\Mine.txt", "m")); }, "MINE.TXT",
       "Mine.txt"},
      {"renamed by the program", [&] { ASSERT_TRUE(fs::MovePath(base + "\\mine.txt", base + "\\Ours.txt", false)); },
       "OURS.TXT", "Ours.txt"},
      {"deleted by the program", [&] { ASSERT_TRUE(fs::RemoveFile(base + "\\ours.txt")); }, "ours.txt", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    list();
    if (row.change) row.change();
    std::string native;
    ASSERT_TRUE(fs::ToNative(base + "\\" + row.asked, native));
    std::string as_given;
    ASSERT_TRUE(platform::text::Cp932ToUtf8(row.asked, as_given));
    EXPECT_EQ(native, (folder / (row.found ? std::string(row.found) : as_given)).string());
  }
  // More folders than a thousand, each listed, then looked up in another case.
  const int kFolders = 1100;
  for (int i = 0; i < kFolders; ++i) vt_test::WriteFileBytes(dir / "many" / ("d" + std::to_string(i)) / "Text.html", "t");
  const std::string many = vt_test::InternalPath(dir / "many");
  for (int i = 0; i < kFolders; ++i) {
    std::vector<fs::DirEntry> entries;
    ASSERT_TRUE(fs::ListFolder(many + "\\d" + std::to_string(i) + "\\*", entries));
  }
  touch("../many/d0/TEXT.HTML");
  for (int i = 0; i < kFolders; i += 219) {
    SCOPED_TRACE(i);
    std::string native;
    const bool ok = fs::ToNative(many + "\\d" + std::to_string(i) + "\\text.html", native);
    if (i == 0) {
      EXPECT_FALSE(ok);  // the twin made behind the back makes the name ambiguous
      EXPECT_EQ(fs::LastError().code, fs::kErrorAmbiguousName);
    } else {
      ASSERT_TRUE(ok);
      EXPECT_EQ(native, (dir / "many" / ("d" + std::to_string(i)) / "Text.html").string());
    }
  }
}

// Many threads look names up in one folder while others create files in it: every answer is
// right, whatever the order.
TEST(FsNameIndex, LookupsFromManyThreadsAgree) {
  vt_test::TempDir dir;
  const std::string base = vt_test::InternalPath(dir.path());
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        std::string name = "F" + std::to_string(t) + "_" + std::to_string(i) + ".txt";
        if (!fs::SaveFileAtomically(base + "\\" + name, "x")) ++wrong;
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return std::tolower(c); });
        std::string native;
        if (!fs::ToNative(base + "\\" + lower, native) || native != (dir / name).string()) ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// Inside a lookup batch a folder once checked is not looked at again for every lookup: the
// program's own changes of every kind, made on the batch's thread, must keep its index true, so
// that each lookup right after one finds what stands on the disk (the answer being checked
// against a lookup outside any batch too).
TEST(FsNameIndex, ABatchKeepsItsIndexTrueThroughTheProgramsOwnChanges) {
  vt_test::TempDir dir;
  const std::filesystem::path folder = dir / "Course";
  for (int i = 0; i < 50; ++i) vt_test::WriteFileBytes(folder / ("p" + std::to_string(i) + ".html"), "p");
  vt_test::WriteFileBytes(folder / "Page.html", "page");
  vt_test::WriteFileBytes(folder / "Old.txt", "old");
  const std::string base = vt_test::InternalPath(folder);
  fs::FileRemover remover;
  struct Row {
    const char* what;
    std::function<void()> change;  // made by the program just before the lookup
    const char* asked;
    LookupAnswer answer;
    const char* found;  // the name on disk for kFound
  };
  const Row rows[] = {
      {"other case, checking the folder once", nullptr, "PAGE.HTML", kFound, "Page.html"},
      {"no such name", nullptr, "mine.txt", kAsGiven, nullptr},
      {"saved", [&] { ASSERT_TRUE(fs::SaveFileAtomically(base + "\\Mine.txt", "m")); }, "MINE.TXT", kFound,
       "Mine.txt"},
      {"made in place", [&] { MakeInPlace(base + "\\Placed.txt.new", "p"); }, "placed.TXT.NEW", kFound,
       "Placed.txt.new"},
      {"renamed", [&] { ASSERT_TRUE(fs::MovePath(base + "\\mine.txt", base + "\\Yours.txt", false)); }, "mine.txt",
       kAsGiven, nullptr},
      {"the new name of the rename", nullptr, "YOURS.txt", kFound, "Yours.txt"},
      {"copied", [&] { ASSERT_TRUE(fs::CopyFileAtomically(base + "\\yours.txt", base + "\\Copy.txt")); }, "COPY.TXT",
       kFound, "Copy.txt"},
      {"removed", [&] { ASSERT_TRUE(fs::RemoveFile(base + "\\copy.txt")); }, "Copy.txt", kAsGiven, nullptr},
      {"saved over in another case: the name on disk stays",
       [&] { ASSERT_TRUE(fs::SaveFileAtomically(base + "\\PAGE.HTML", "t")); }, "page.html", kFound, "Page.html"},
      {"put in place over an old file, which is handed to the remover",
       [&] {
         ASSERT_TRUE(fs::MovePath(base + "\\placed.txt.new", base + "\\New.txt.new", false));
         const fs::ReplacedFiles replaced{base + "\\.replaced", &remover};
         ASSERT_TRUE(fs::MoveFilesDurably({{base + "\\new.txt.new", base + "\\OLD.TXT"}}, nullptr, &replaced));
       },
       "old.txt", kFound, "Old.txt"},
      {"the put-in-place source is gone", nullptr, "NEW.TXT.NEW", kAsGiven, nullptr},
      {"a folder made", [&] { ASSERT_TRUE(fs::CreateFolder(base + "\\Sub")); }, "SUB", kFound, "Sub"},
      {"a file made in the new folder", [&] { ASSERT_TRUE(fs::SaveFileAtomically(base + "\\sub\\In.txt", "i")); },
       "SUB\\IN.TXT", kFound, "Sub/In.txt"},
      {"the folder renamed", [&] { ASSERT_TRUE(fs::MovePath(base + "\\sub", base + "\\Moved", false)); },
       "MOVED\\in.txt", kFound, "Moved/In.txt"},
      {"its old name is free", nullptr, "sub\\in.txt", kAsGiven, "sub/in.txt"},
  };
  auto check = [&](const Row& row) {
    ExpectLookup(base, folder, row.asked, row.answer, row.found);
    // A name the trusted index does not hold is missing without a look at the disk: the answer
    // must be the disk's.
    EXPECT_EQ(fs::PathExists(base + "\\" + row.asked), row.answer == kFound);
  };
  {
    fs::NameLookupBatch batch;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      if (row.change) row.change();
      check(row);
      // Another thread, outside any batch, looks at the folder as usual and must agree.
      std::thread other([&] { check(row); });
      other.join();
    }
  }
  remover.Wait();
  EXPECT_FALSE(std::filesystem::exists(folder / ".replaced"));
  EXPECT_EQ(vt_test::ReadFileBytes(folder / "Old.txt"), "p");
}

// Threads that share one lookup batch (a conversion and the threads that write and put in place
// its files) trust what any of them checked: a change made on one of them must keep the index
// true for the others, which look without looking at the disk. Each change is made on a thread
// that joined the batch; the lookup right after it is made on the batch's first thread, and is
// checked against a lookup outside any batch. The lookups of a path below a folder that is not
// there yet, and after it is made, check that a missing folder on the way is not trusted longer
// than it is missing.
TEST(FsNameIndex, ThreadsSharingABatchKeepTheirIndexesTrueForEachOther) {
  vt_test::TempDir dir;
  const std::filesystem::path folder = dir / "Course";
  vt_test::WriteFileBytes(folder / "Page.html", "page");
  vt_test::WriteFileBytes(folder / "Old.txt", "old");
  const std::string base = vt_test::InternalPath(folder);
  fs::FileRemover remover;
  struct Row {
    const char* what;
    std::function<void()> change;  // made on the joined thread just before the lookup
    const char* asked;
    LookupAnswer answer;
    const char* found;  // the name on disk for kFound
  };
  const Row rows[] = {
      {"other case, checking the folder once", nullptr, "PAGE.HTML", kFound, "Page.html"},
      {"below a folder that is not there", nullptr, "sub\\in.txt", kAsGiven, nullptr},
      {"made in place", [&] { MakeInPlace(base + "\\Staged.txt.new", "s"); }, "STAGED.TXT.NEW", kFound,
       "Staged.txt.new"},
      {"saved", [&] { ASSERT_TRUE(fs::SaveFileAtomically(base + "\\Mine.txt", "m")); }, "mine.TXT", kFound,
       "Mine.txt"},
      {"put in place over an old file, which is handed to the remover",
       [&] {
         const fs::ReplacedFiles replaced{base + "\\.replaced", &remover};
         ASSERT_TRUE(fs::MoveFilesDurably({{base + "\\staged.txt.new", base + "\\OLD.TXT"}}, nullptr, &replaced));
         remover.Wait();
       },
       "old.txt", kFound, "Old.txt"},
      {"the put-in-place source is gone", nullptr, "STAGED.txt.new", kAsGiven, nullptr},
      {"removed", [&] { ASSERT_TRUE(fs::RemoveFile(base + "\\mine.txt")); }, "MINE.TXT", kAsGiven, nullptr},
      {"a folder made", [&] { ASSERT_TRUE(fs::CreateFolder(base + "\\Sub")); }, "SUB", kFound, "Sub"},
      {"a file made in the new folder", [&] { ASSERT_TRUE(fs::SaveFileAtomically(base + "\\sub\\In.txt", "i")); },
       "SUB\\IN.TXT", kFound, "Sub/In.txt"},
      {"the folder renamed", [&] { ASSERT_TRUE(fs::MovePath(base + "\\sub", base + "\\Moved", false)); },
       "MOVED\\in.txt", kFound, "Moved/In.txt"},
      {"its old name is free", nullptr, "sub\\in.txt", kAsGiven, nullptr},
  };
  auto check = [&](const Row& row) {
    ExpectLookup(base, folder, row.asked, row.answer, row.found);
    EXPECT_EQ(fs::PathExists(base + "\\" + row.asked), row.answer == kFound);
  };
  {
    fs::NameLookupBatch batch;
    const std::shared_ptr<fs::NameLookupBatch::Shared> shared = fs::NameLookupBatch::OfThisThread();
    ASSERT_NE(shared, nullptr);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      if (row.change) {
        std::thread joined([&] {
          fs::NameLookupBatch lookups(shared);
          // The joined thread trusts what the batch checked, and its change keeps that true.
          check(rows[0]);
          row.change();
        });
        joined.join();
      }
      check(row);
      std::thread other([&] { check(row); });
      other.join();
    }
  }
  EXPECT_EQ(vt_test::ReadFileBytes(folder / "Old.txt"), "s");
  EXPECT_FALSE(std::filesystem::exists(folder / ".replaced"));
}

// A folder a lookup batch has listed and trusts, where another program then makes something at a
// name the listing saw free: what a writer in the batch meets there, and what must stay of it when
// the writer refuses.
class SomethingBehindABatch {
 public:
  using Behind = std::function<void(const std::filesystem::path&)>;  // another program's, after the listing

  SomethingBehindABatch() {
    vt_test::WriteFileBytes(folder_ / "Page.html", "page");
    base_ = vt_test::InternalPath(folder_);
  }

  static void PlainFile(const std::filesystem::path& p) { vt_test::WriteFileBytes(p, "theirs"); }
  static void ReadOnlyFile(const std::filesystem::path& p) {
    vt_test::WriteFileBytes(p, "theirs");
    std::filesystem::permissions(p, std::filesystem::perms::owner_read);
  }
  static void Fifo(const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }
  static void Folder(const std::filesystem::path& p) { std::filesystem::create_directory(p); }

  const std::filesystem::path& folder() const { return folder_; }
  // The folder's internal form.
  const std::string& base() const { return base_; }

  // Has the running batch list and trust the folder, then lets `behind` make its thing at `name`.
  void ListThenPlace(const std::string& name, const Behind& behind) const {
    std::string native;
    ASSERT_TRUE(fs::ToNative(base_ + "\\PAGE.HTML", native));
    behind(folder_ / name);
  }

  // After a writer's refusal with `error`, what stands at `name` is still what `behind` made.
  void ExpectLeftAsItWas(const std::string& name, int error) const {
    const std::filesystem::path at = folder_ / name;
    struct stat st {};
    ASSERT_EQ(lstat(at.c_str(), &st), 0);
    if (error == fs::kErrorReadOnly) {
      EXPECT_EQ(vt_test::ReadFileBytes(at), "theirs");
    } else if (error == fs::kErrorNotAFile) {
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    } else {
      EXPECT_EQ(error, EISDIR);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
  }

 private:
  vt_test::TempDir dir_;
  const std::filesystem::path folder_ = dir_ / "Course";
  std::string base_;
};

// A file made in place at a name a batch saw free: when something stands there after all (made by
// another program after the batch listed the folder), it is replaced only as an atomic save would
// replace it, never a folder, a FIFO or a read-only file.
TEST(FsAtomicSave, AFileMadeInPlaceWhereABatchSawNothingReplacesOnlyWhatASaveWould) {
  const SomethingBehindABatch course;
  using Made = SomethingBehindABatch;
  struct Row {
    const char* what;
    Made::Behind behind;
    int error;  // 0 when the new file replaces it
  };
  const Row rows[] = {
      {"a plain file", Made::PlainFile, 0},
      {"a read-only file", Made::ReadOnlyFile, fs::kErrorReadOnly},
      {"a FIFO", Made::Fifo, fs::kErrorNotAFile},
      {"a folder", Made::Folder, EISDIR},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string name = "f" + std::to_string(n++) + ".txt.new";
    fs::NameLookupBatch batch;
    ASSERT_NO_FATAL_FAILURE(course.ListThenPlace(name, row.behind));
    fs::AtomicOutputFile out;
    const bool opened = out.Open(course.base() + "\\" + name, fs::AtomicOutputFile::kCreateInPlace);
    if (row.error == 0) {
      ASSERT_TRUE(opened);
      ASSERT_TRUE(out.Write("ours", 4));
      ASSERT_TRUE(out.Commit());
      EXPECT_EQ(vt_test::ReadFileBytes(course.folder() / name), "ours");
      continue;
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(fs::LastError().code, row.error);
    course.ExpectLeftAsItWas(name, row.error);
  }
}

// The writers that rename a new file over the name refuse, inside a lookup batch, what appeared at
// a name the batch's listing saw free, as they refuse it outside one.
TEST(FsAtomicSave, ARenamingWriterInABatchRefusesWhatAppearedWhereItsListingSawNothing) {
  const SomethingBehindABatch course;
  using Made = SomethingBehindABatch;
  const std::string& base = course.base();
  vt_test::WriteFileBytes(course.folder() / "Source.txt", "ours");
  using Writer = std::function<bool(const std::string&)>;
  const Writer save = [](const std::string& path) { return fs::SaveFileAtomically(path, "ours"); };
  const Writer copy = [&base](const std::string& path) { return fs::CopyFileAtomically(base + "\\Source.txt", path); };
  const Writer move = [&base, &course](const std::string& path) {
    vt_test::WriteFileBytes(course.folder() / "Staged.txt", "ours");
    return fs::MoveFilesDurably({{base + "\\Staged.txt", path}});
  };
  struct Row {
    const char* what;
    const Writer& write;
    Made::Behind behind;
    int error;
  };
  const Row rows[] = {
      {"a save over a read-only file", save, Made::ReadOnlyFile, fs::kErrorReadOnly},
      {"a save over a FIFO", save, Made::Fifo, fs::kErrorNotAFile},
      {"a copy over a FIFO", copy, Made::Fifo, fs::kErrorNotAFile},
      {"a durable move over a FIFO", move, Made::Fifo, fs::kErrorNotAFile},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string name = "w" + std::to_string(n++) + ".txt";
    fs::NameLookupBatch batch;
    ASSERT_NO_FATAL_FAILURE(course.ListThenPlace(name, row.behind));
    EXPECT_FALSE(row.write(base + "\\" + name));
    EXPECT_EQ(fs::LastError().code, row.error);
    course.ExpectLeftAsItWas(name, row.error);
  }
}

// What another program changes in a folder while a batch trusts its index is seen by every other
// thread at once, and by the batch's own thread as soon as the batch ends, whatever the program
// itself changed there meanwhile.
TEST(FsNameIndex, ChangesBehindTheBackShowOutsideTheBatchAndAfterIt) {
  vt_test::TempDir dir;
  const std::filesystem::path folder = dir / "Course";
  const std::string base = vt_test::InternalPath(folder);
  struct Row {
    const char* what;
    std::function<void()> behind;  // another program's change, made while the batch lives
    const char* asked;
    const char* found;  // the name on disk, or null when the name is to be taken as given
  };
  const Row rows[] = {
      {"created", [&] { vt_test::WriteFileBytes(folder / "NEW.TXT", "n"); }, "new.txt", "NEW.TXT"},
      {"renamed",
       [&] { ASSERT_EQ(::rename((folder / "Page.html").c_str(), (folder / "pAGE.HTML").c_str()), 0); },
       "page.html", "pAGE.HTML"},
      {"deleted", [&] { ASSERT_EQ(::unlink((folder / "Page.html").c_str()), 0); }, "PAGE.HTML", nullptr},
      {"a folder made", [&] { std::filesystem::create_directory(folder / "Sub"); }, "SUB", "Sub"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(folder);
    vt_test::WriteFileBytes(folder / "Page.html", "page");
    auto expect_seen = [&] {
      std::string native;
      ASSERT_TRUE(fs::ToNative(base + "\\" + row.asked, native));
      EXPECT_EQ(native, (folder / (row.found != nullptr ? row.found : row.asked)).string());
    };
    {
      fs::NameLookupBatch batch;
      fs::NameLookupBatch nested;
      std::string native;
      // The folder is checked and trusted, then changed by the program and behind its back.
      ASSERT_TRUE(fs::ToNative(base + "\\PAGE.HTML", native));
      ASSERT_TRUE(fs::SaveFileAtomically(base + "\\Mine.txt", "m"));
      row.behind();
      std::thread other(expect_seen);
      other.join();
    }
    expect_seen();
  }
}

// Counting a folder's files from the listing alone must count just what a full listing would call
// no folder, and a listing of kinds must list just what the full listing lists, each entry of the
// same kind: every kind of entry, links of every sort, names the program cannot use, and a folder
// that can be read but not searched.
TEST(FsFolders, ListingsThatLookAtFewerEntriesAgreeWithTheFullListing) {
  namespace sfs = std::filesystem;
  vt_test::TempDir dir;
  const sfs::path kinds = dir / "kinds";
  for (const char* n : {"a.txt", "B.TXT", "noext", ".hidden"}) vt_test::WriteFileBytes(kinds / n, "x");
  sfs::create_directories(kinds / "Sub" / "deeper");
  vt_test::WriteFileBytes(kinds / "Sub" / "in.txt", "x");
  ASSERT_EQ(mkfifo((kinds / "pipe").c_str(), 0644), 0);
  sfs::create_directory_symlink(kinds / "Sub", kinds / "to-sub");
  sfs::create_directory_symlink(dir / "outside", kinds / "to-outside");
  sfs::create_directories(dir / "outside");
  sfs::create_symlink(kinds / "a.txt", kinds / "to-file");
  sfs::create_symlink(dir / "nothing", kinds / "dangling");
  sfs::create_symlink(kinds / "self", kinds / "self");
  vt_test::WriteFileBytes(kinds / "caf\xC3\xA9.txt", "");  // no CP932 form
  vt_test::WriteFileBytes(kinds / "back\\slash", "");
  sfs::create_directories(kinds / ("caf\xC3\xA9"));  // a folder with no CP932 form
  sfs::create_directories(dir / "empty");
  const sfs::path blind = dir / "blind";
  vt_test::WriteFileBytes(blind / "f.txt", "x");
  sfs::create_directories(blind / "g");
  sfs::permissions(blind, sfs::perms::owner_read | sfs::perms::group_read | sfs::perms::others_read);

  const std::string base = vt_test::InternalPath(dir.path());
  const struct {
    std::string folder;
    int files;  // what the full listing says, kept here too so that both cannot drift together
    std::vector<std::string> folders;
  } rows[] = {
      {base + "\\kinds", 8, {"Sub", "to-outside", "to-sub"}},
      {base + "\\kinds\\", 8, {"Sub", "to-outside", "to-sub"}},
      {base + "\\kinds\\Sub", 1, {"deeper"}},
      {base + "\\empty", 0, {}},
      {base + "\\blind", -1, {}},  // as many as the full listing finds where it can look
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.folder);
    const std::string pattern = row.folder + (row.folder.back() == '\\' ? "" : "\\") + "*.*";
    std::vector<fs::DirEntry> listed;
    int left_out = -1;
    ASSERT_TRUE(fs::ListFolder(pattern, listed, &left_out));
    std::vector<fs::DirEntry> kinds = {fs::DirEntry{"stale", {}}};
    int kinds_left_out = -1;
    ASSERT_TRUE(fs::ListFolderKinds(pattern, kinds, &kinds_left_out));
    EXPECT_EQ(kinds_left_out, left_out);
    ASSERT_EQ(kinds.size(), listed.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      SCOPED_TRACE(listed[i].name);
      EXPECT_EQ(kinds[i].name, listed[i].name);
      EXPECT_EQ(kinds[i].info.is_directory, listed[i].info.is_directory);
      EXPECT_EQ(kinds[i].info.is_link, listed[i].info.is_link);
      EXPECT_EQ(kinds[i].info.type, listed[i].info.type);
    }
    int listed_files = 0;
    std::vector<std::string> listed_folders;
    for (const fs::DirEntry& e : listed) {
      if (e.info.is_directory) {
        listed_folders.push_back(e.name);
      } else {
        ++listed_files;
      }
    }
    int files = -2;
    std::vector<fs::DirEntry> folders = {fs::DirEntry{"stale", {}}};
    ASSERT_TRUE(fs::CountFolderFiles(row.folder, files, folders));
    std::vector<std::string> names;
    for (const fs::DirEntry& e : folders) {
      names.push_back(e.name);
      EXPECT_TRUE(e.info.is_directory) << e.name;
    }
    EXPECT_EQ(files, listed_files);
    EXPECT_EQ(names, listed_folders);
    if (row.files >= 0) {
      EXPECT_EQ(files, row.files);
      EXPECT_EQ(names, row.folders);
    }
  }
  // A link to a folder carries what it leads to, as the listing tells it.
  std::vector<fs::DirEntry> folders;
  int files = 0;
  ASSERT_TRUE(fs::CountFolderFiles(base + "\\kinds", files, folders));
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_TRUE(folders[2].info.is_link);
  EXPECT_FALSE(folders[0].info.is_link);
  EXPECT_EQ(folders[2].info.inode, folders[0].info.inode);

  EXPECT_FALSE(fs::CountFolderFiles(base + "\\missing", files, folders));
  EXPECT_EQ(fs::LastError().code, ENOENT);
  sfs::permissions(blind, sfs::perms::owner_all);
}

// ---- Roots ----

namespace {

// A course folder "course" beside a folder "outside", each holding the same few entries (a file,
// one to remove, one to move, an empty folder) in "course/inside" and "outside"; "course/src.txt"
// and "course/staged.txt" are sources. `way` becomes "course/sub", or "course/deep/sub" below a
// real folder: a link out, a relative link inside, an absolute link inside.
enum class Way { kOut, kInside, kAbsoluteInside };

struct RootedCourse {
  vt_test::TempDir dir;
  std::filesystem::path course = dir / "course";
  std::string sub;  // internal path of the linked folder

  RootedCourse(Way way, bool deep) {
    namespace sfs = std::filesystem;
    for (const sfs::path& folder : {dir / "outside", course / "inside"}) {
      vt_test::WriteFileBytes(folder / "f.txt", "old");
      vt_test::WriteFileBytes(folder / "gone.txt", "gone");
      vt_test::WriteFileBytes(folder / "from.txt", "from");
      sfs::create_directories(folder / "emptydir");
    }
    vt_test::WriteFileBytes(course / "src.txt", "new");
    vt_test::WriteFileBytes(course / "staged.txt", "new");
    const sfs::path at = deep ? course / "deep" / "sub" : course / "sub";
    sfs::create_directories(at.parent_path());
    switch (way) {
      case Way::kOut: sfs::create_directory_symlink(dir / "outside", at); break;
      case Way::kInside: sfs::create_directory_symlink(deep ? "../inside" : "inside", at); break;
      case Way::kAbsoluteInside: sfs::create_directory_symlink(course / "inside", at); break;
    }
    sub = vt_test::InternalPath(at);
  }
  std::string In(const char* name) const { return sub + "\\" + name; }
  std::string Course(const char* name) const { return vt_test::InternalPath(course / name); }
};

}  // namespace

// Every writer of the file system, aimed through a folder of an open root that is a link: one that
// leads out fails with the link named and leaves the outside as it was, in both ways the root
// resolves (the kernel's resolution beneath a folder, and the walk up from where an open landed,
// for kernels without it); links that stay inside, relative or absolute, work as plain folders.
TEST(FsRoot, NoWriterLeavesTheRootThroughALinkAndLinksInsideWork) {
  using Writer = std::function<bool(const RootedCourse& c)>;
  struct Row {
    const char* name;
    Writer write;
  } rows[] = {
      {"save", [](const RootedCourse& c) { return fs::SaveFileAtomically(c.In("f.txt"), "new"); }},
      {"save of a new file", [](const RootedCourse& c) { return fs::SaveFileAtomically(c.In("n.txt"), "new"); }},
      {"output file in place",
       [](const RootedCourse& c) {
         fs::AtomicOutputFile out;
         return out.Open(c.In("n.txt"), fs::AtomicOutputFile::kCreateInPlace) && out.Write("new", 3) && out.Commit();
       }},
      {"copy", [](const RootedCourse& c) { return fs::CopyFileAtomically(c.Course("src.txt"), c.In("f.txt")); }},
      {"move in", [](const RootedCourse& c) { return fs::MovePath(c.Course("src.txt"), c.In("f.txt"), true); }},
      {"move out", [](const RootedCourse& c) { return fs::MovePath(c.In("from.txt"), c.Course("back.txt"), false); }},
      {"rename", [](const RootedCourse& c) { return fs::MovePath(c.In("from.txt"), c.In("to.txt"), false); }},
      {"remove file", [](const RootedCourse& c) { return fs::RemoveFile(c.In("gone.txt")); }},
      {"remove folder", [](const RootedCourse& c) { return fs::RemoveFolder(c.In("emptydir")); }},
      {"create folder", [](const RootedCourse& c) { return fs::CreateFolder(c.In("made")); }},
      {"read-only", [](const RootedCourse& c) { return fs::SetAttributes(c.In("f.txt"), fs::kAttrReadOnly); }},
      {"modified time", [](const RootedCourse& c) { return fs::SetModifiedTime(c.In("f.txt"), 1000000); }},
      {"durable batch",
       [](const RootedCourse& c) {
         return fs::MoveFilesDurably({{c.Course("staged.txt"), c.In("f.txt")}, {c.Course("src.txt"), c.In("n.txt")}});
       }},
      {"new files folder",
       [](const RootedCourse& c) {
         fs::NewFilesFolder folder;
         if (!folder.Open(c.sub)) return false;
         fs::AtomicOutputFile out;
         return out.OpenNew(folder, "n.txt") && out.Write("new", 3) && out.Commit();
       }},
      {"nested root",
       [](const RootedCourse& c) {
         fs::Root inner;
         return inner.Open(c.sub) && fs::SaveFileAtomically(c.In("f.txt"), "new");
       }},
  };
  for (const bool fallback : {false, true}) {
    fs::testing::ForceRootFallback(fallback);
    for (const bool deep : {false, true}) {
      for (const Way way : {Way::kOut, Way::kInside, Way::kAbsoluteInside}) {
        for (const Row& row : rows) {
          SCOPED_TRACE(std::string(row.name) + (fallback ? ", fallback" : "") + (deep ? ", deep" : "") +
                       (way == Way::kOut ? ", link out" : way == Way::kInside ? ", link inside" : ", absolute link inside"));
          RootedCourse c(way, deep);
          fs::Root root;
          ASSERT_TRUE(root.Open(vt_test::InternalPath(c.course))) << fs::LastError().text;
          const vt_test::TreeSnapshot outside = vt_test::SnapshotTree(c.dir / "outside");
          const vt_test::TreeSnapshot inside = vt_test::SnapshotTree(c.course / "inside");
          fs::SetLastError({});
          const bool written = row.write(c);
          if (way == Way::kOut) {
            EXPECT_FALSE(written);
            EXPECT_EQ(fs::LastError().code, fs::kErrorLinkOutside);
            EXPECT_NE(fs::LastError().text.find(fs::ToUserPath(c.sub)), std::string::npos) << fs::LastError().text;
            EXPECT_EQ(vt_test::SnapshotTree(c.dir / "outside"), outside);
          } else {
            EXPECT_TRUE(written) << fs::LastError().text;
            EXPECT_NE(vt_test::SnapshotTree(c.course / "inside"), inside);
          }
        }
      }
    }
  }
  fs::testing::ForceRootFallback(false);
}

// A path that climbs out of the root by "..", and the files a remover takes, stay inside too; a
// closed root confines nothing any more.
TEST(FsRoot, DotDotAndRemoversStayInsideAndAClosedRootEnds) {
  for (const bool fallback : {false, true}) {
    SCOPED_TRACE(fallback ? "fallback" : "kernel");
    fs::testing::ForceRootFallback(fallback);
    RootedCourse c(Way::kOut, false);
    fs::Root root;
    ASSERT_TRUE(root.Open(vt_test::InternalPath(c.course)));
    const vt_test::TreeSnapshot outside = vt_test::SnapshotTree(c.dir / "outside");
    EXPECT_FALSE(fs::SaveFileAtomically(c.Course("inside") + "\\..\\..\\outside\\f.txt", "new"));
    EXPECT_EQ(fs::LastError().code, fs::kErrorLinkOutside);
    EXPECT_FALSE(fs::RemoveFile(c.Course("inside") + "\\..\\..\\outside\\gone.txt"));
    {
      fs::FileRemover remover;
      remover.RemoveFile(c.In("gone.txt"));
      remover.RemoveFolderAfterwards(c.In("emptydir"));
    }
    EXPECT_EQ(vt_test::SnapshotTree(c.dir / "outside"), outside);
    // Inside, the remover works.
    {
      fs::FileRemover remover;
      remover.RemoveFile(c.Course("inside\\gone.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(c.course / "inside" / "gone.txt"));
    root.Close();
    EXPECT_TRUE(fs::SaveFileAtomically(c.In("f.txt"), "new"));
    EXPECT_EQ(vt_test::ReadFileBytes(c.dir / "outside" / "f.txt"), "new");
  }
  fs::testing::ForceRootFallback(false);
}

// A root's folder moved away, replaced by a file or removed and made anew after the root was
// opened takes no write meant for its old path: the moved folder stays as it was, a file at the
// path fails the write, and a new folder at the path takes it.
TEST(FsRoot, AFolderMovedAwayFromItsPathTakesNoWriteMeantForThePath) {
  struct Row {
    const char* name;
    bool remade;  // a new folder stands at the path afterwards (else a file)
  } rows[] = {{"replaced by a file", false}, {"made anew", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    const std::filesystem::path folder = dir / "course";
    std::filesystem::create_directories(folder);
    fs::Root root;
    ASSERT_TRUE(root.Open(vt_test::InternalPath(folder)));
    std::filesystem::rename(folder, dir / "moved");
    if (row.remade) {
      std::filesystem::create_directories(folder);
    } else {
      vt_test::WriteFileBytes(folder, "a file");
    }
    const std::string target = vt_test::InternalPath(folder) + "\\f.txt";
    EXPECT_EQ(fs::SaveFileAtomically(target, "new"), row.remade);
    EXPECT_FALSE(std::filesystem::exists(dir / "moved" / "f.txt"));
    if (row.remade) {
      EXPECT_EQ(vt_test::ReadFileBytes(folder / "f.txt"), "new");
    }
  }
}

// Saves through a root fail step by step as elsewhere: each failing step leaves the old file whole
// and nothing beside it.
TEST(FsRoot, EveryFailingStepOfASaveThroughARootLeavesTheOldFile) {
  RootedCourse c(Way::kInside, true);
  fs::Root root;
  ASSERT_TRUE(root.Open(vt_test::InternalPath(c.course)));
  for (int step = 1;; ++step) {
    SCOPED_TRACE(step);
    fs::testing::FailWriteStep(step);
    const bool saved = fs::SaveFileAtomically(c.In("f.txt"), "new");
    const int taken = fs::testing::WriteStepsTaken();
    fs::testing::FailWriteStep(0);
    if (saved) {
      EXPECT_LT(taken, step);
      EXPECT_EQ(vt_test::ReadFileBytes(c.course / "inside" / "f.txt"), "new");
      break;
    }
    EXPECT_EQ(vt_test::ReadFileBytes(c.course / "inside" / "f.txt"), "old");
    EXPECT_EQ(NamesIn(c.course / "inside"), (std::vector<std::string>{"emptydir", "f.txt", "from.txt", "gone.txt"}));
    ASSERT_LT(step, 20);
  }
}
