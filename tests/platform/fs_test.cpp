#include "platform/fs/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/text/cp932.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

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
  ASSERT_TRUE(fs::SaveTextFileAtomically(path, "one\ntwo\n"));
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

TEST(FsAtomicSave, KeepsRightsAndWritesThroughLinks) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "f.sh", "old");
  std::filesystem::permissions(dir / "f.sh", std::filesystem::perms(0750));
  std::filesystem::create_symlink(dir / "f.sh", dir / "link.sh");
  ASSERT_TRUE(fs::SaveFileAtomically(vt_test::InternalPath(dir / "link.sh"), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.sh"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "f.sh"), "new");
  EXPECT_EQ(std::filesystem::status(dir / "f.sh").permissions(), std::filesystem::perms(0750));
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
