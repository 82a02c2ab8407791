#include "core/inifile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;

namespace {


// The fixture's bytes with one exact piece replaced; fails the test when the piece is not there once.
std::string FixtureWith(const std::string& fixture, const std::string& from, const std::string& to) {
  size_t at = fixture.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(fixture.find(from, at + 1), std::string::npos) << from;
  std::string out = fixture;
  if (at != std::string::npos) out.replace(at, from.size(), to);
  return out;
}

// A copy of the hand-written settings file in a fresh folder.
class IniFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = vt_test::ReadFileBytes(vt_test::DataFile("vtnedit_fixture.ini"));
    ASSERT_FALSE(original_.empty());
    vt_test::WriteFileBytes(dir_ / "vtnedit.ini", original_);
    path_ = vt_test::InternalPath(dir_ / "vtnedit.ini");
  }
  std::string OnDisk() const { return vt_test::ReadFileBytes(dir_ / "vtnedit.ini"); }

  vt_test::TempDir dir_;
  std::string original_;
  std::string path_;
};

}  // namespace

TEST_F(IniFixture, ReadsValuesAsTheProfileReaderDoes) {
  struct Row {
    std::string section;
    std::string key;
    std::string expected;
  } rows[] = {
      {"System", "DefaultCourseDir", "%USERPROFILE%\\My Documents\\" + Sjis("教材")},
      {"system", "itempoolsystempath", "C:\\Program Files\\Veltrin\\system"},  // blanks trimmed
      {"SYSTEM", "GuidancePath", "C:\\Program Files\\Veltrin\\system\\" + Sjis("指導要領") + "\\20020401"},
      {"System", "ORGANName", Sjis("ソフト表示研究会")},  // single quotes stripped
      {"System", "EditCourse", ""},
      {"System", "UrlView", "ON"},                 // the first [System] wins over [SYSTEM]
      {"System", "BackupCourse", "(default)"},     // only in the second one
      {"Object1", "Extension", "avi, mpg ,wmv"},
      {"Object0", "NAME", ""},
      {Sjis("ゾーン表"), Sjis("メモ"), Sjis("ーソ")},
      {"code", "SCHOOL", Sjis("小学校")},
      {"State", "MirnType", "0"},  // the last line has no line end
      {"State", "Missing", "(default)"},
      {"Nowhere", "UrlView", "(default)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.section + "/" + row.key);
    EXPECT_EQ(ReadPrivateProfileString(row.section, row.key, "(default)", path_), row.expected);
  }
  EXPECT_EQ(ReadPrivateProfileInt("System", "ObjectTag", 0, path_), 2);
  EXPECT_EQ(ReadPrivateProfileInt("System", "EditCourse", 7, path_), 7);  // empty value
  EXPECT_EQ(ReadPrivateProfileInt("System", "UrlView", 7, path_), 0);     // not a number
  EXPECT_EQ(ReadPrivateProfileInt("State", "GoalContentColumnWidth", 0, path_), 120);
  EXPECT_EQ(GetIniString("system", "urlview", "", path_), "ON");
  EXPECT_EQ(GetIniString("CODE", "none", "def  ", path_), "def");  // a default loses trailing blanks
}

TEST_F(IniFixture, WritingAValueChangesOnlyItsLine) {
  ASSERT_TRUE(WriteIniString("System", "UrlView", "OFF", path_));
  EXPECT_EQ(OnDisk(), FixtureWith(original_, "UrlView=ON\r\n", "UrlView=OFF\r\n"));

  // The spelling and blanks before the value stay; the quotes of the old value go with it.
  ASSERT_TRUE(WriteIniString("System", "ItemPoolSystemPath", Sjis("D:\\表"), path_));
  ASSERT_TRUE(WriteIniString("System", "GuidancePath", "x", path_));
  std::string expected = FixtureWith(original_, "UrlView=ON\r\n", "UrlView=OFF\r\n");
  expected = FixtureWith(expected, "ItemPoolSystemPath = C:\\Program Files\\Veltrin\\system \r\n",
                         "ItemPoolSystemPath = " + Sjis("D:\\表") + "\r\n");
  expected = FixtureWith(expected, "GuidancePath=\"C:\\Program Files\\Veltrin\\system\\" + Sjis("指導要領") +
                                       "\\20020401\"\r\n",
                         "GuidancePath=x\r\n");
  EXPECT_EQ(OnDisk(), expected);

  // A value in the section whose lines end in LF alone keeps that line end.
  ASSERT_TRUE(WriteIniString("State", "GoalContentColumnWidth", "80", path_));
  expected = FixtureWith(expected, "GoalContentColumnWidth=120\n", "GoalContentColumnWidth=80\n");
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_EQ(GetIniString("State", "GoalContentColumnWidth", "", path_), "80");

  // Writing the value that is there already leaves the file alone.
  ASSERT_TRUE(WriteIniString("CODE", "SCHOOL", Sjis("小学校"), path_));
  EXPECT_EQ(OnDisk(), expected);
}

TEST_F(IniFixture, NewKeysAndSectionsAreWrittenInUpperCase) {
  ASSERT_TRUE(WriteIniString("code", "grade", "3", path_));
  std::string expected =
      FixtureWith(original_, "SUBJECT=" + Sjis("算数") + "\r\n", "SUBJECT=" + Sjis("算数") + "\r\nGRADE=3\r\n");
  EXPECT_EQ(OnDisk(), expected);

  // A new key goes behind the section's last entry, before its comment and blank line.
  ASSERT_TRUE(WriteIniString("Object1", "src", "file", path_));
  expected = FixtureWith(expected, "wmv\r\n; a comment", "wmv\r\nSRC=file\r\n; a comment");
  EXPECT_EQ(OnDisk(), expected);

  // A new section goes to the end; the last line first gets its line end.
  ASSERT_TRUE(WriteIniString("succeed", "ItemCount", "0", path_));
  expected += "\r\n[SUCCEED]\r\nITEMCOUNT=0\r\n";
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_EQ(GetIniString("Succeed", "itemcount", "", path_), "0");
}

TEST_F(IniFixture, DeletesKeysAndSections) {
  ASSERT_TRUE(DeletePrivateProfileKey("system", "URLVIEW", path_));
  EXPECT_EQ(OnDisk(), FixtureWith(original_, "UrlView=ON\r\n", ""));
  // The key of the first [System] is gone; reads now find none there.
  EXPECT_EQ(ReadPrivateProfileString("System", "UrlView", "gone", path_), "gone");

  ASSERT_TRUE(DeletePrivateProfileSection("system", path_));
  std::string after = OnDisk();
  EXPECT_EQ(after.find("[System]"), std::string::npos);
  EXPECT_EQ(after.find("[SYSTEM]"), std::string::npos);
  EXPECT_EQ(after.find("BackupCourse"), std::string::npos);
  EXPECT_NE(after.find("[Object0]"), std::string::npos);
  EXPECT_EQ(after.rfind("; Veltrin editor settings", 0), 0u);

  EXPECT_TRUE(DeletePrivateProfileKey("Nowhere", "x", path_));
  EXPECT_TRUE(DeletePrivateProfileSection("Nowhere", vt_test::InternalPath(dir_ / "missing.ini")));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.ini"));
}

TEST_F(IniFixture, AFailedWriteLeavesTheOldFile) {
  // Every write step of the save fails in turn (this works for every user, root included).
  int failures = 0;
  for (int n = 1; n < 50; ++n) {
    SCOPED_TRACE(n);
    platform::fs::testing::FailWriteStep(n);
    bool ok = WriteIniString("System", "UrlView", "OFF", path_);
    platform::fs::testing::FailWriteStep(0);
    if (ok) break;
    ++failures;
    EXPECT_EQ(OnDisk(), original_);
  }
  EXPECT_GE(failures, 3);
  EXPECT_EQ(OnDisk(), FixtureWith(original_, "UrlView=ON\r\n", "UrlView=OFF\r\n"));

  // A settings file below something that is not a folder cannot be written at all.
  vt_test::WriteFileBytes(dir_ / "plain", "x");
  EXPECT_FALSE(WriteIniString("System", "A", "1", vt_test::InternalPath(dir_ / "plain" / "x.ini")));
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "plain"), "x");
}

TEST_F(IniFixture, AReadOnlyFolderRefusesTheWrite) {
  if (geteuid() == 0) GTEST_SKIP() << "rights do not stop root; the fault loop covers this";
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(WriteIniString("System", "UrlView", "OFF", path_));
  EXPECT_EQ(OnDisk(), original_);
}

TEST(IniWrite, CreatesTheFileWithUpperCaseNames) {
  vt_test::TempDir dir;
  std::string path = vt_test::InternalPath(dir / "course.cap");
  ASSERT_TRUE(WriteIniString("common", "course", Sjis("算数の教材"), path));
  ASSERT_TRUE(WriteIniString("Common", "Screen", "800x600", path));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "course.cap"),
            "[COMMON]\r\nCOURSE=" + Sjis("算数の教材") + "\r\nSCREEN=800x600\r\n");
}

TEST(IniWrite, EmptyNamesAndPathsDoNothing) {
  vt_test::TempDir dir;
  std::string path = vt_test::InternalPath(dir / "a.ini");
  EXPECT_FALSE(WriteIniString("", "K", "v", path));
  EXPECT_FALSE(WriteIniString("S", "", "v", path));
  EXPECT_FALSE(WriteIniString("S", "K", "v", ""));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.ini"));
  ASSERT_TRUE(WriteIniString("S", "K", "v", path));
  EXPECT_EQ(GetIniString("", "K", "d", path), "");
  EXPECT_EQ(GetIniString("S", "", "d", path), "");
  EXPECT_EQ(GetIniString("S", "K", "d", ""), "");
  EXPECT_EQ(GetIniString("S", "K", "d", path), "v");
  EXPECT_EQ(GetIniString("S", "X", "d", vt_test::InternalPath(dir / "none.ini")), "d");
}

TEST(IniWrite, RefusesWhatWouldChangeTheFilesStructure) {
  vt_test::TempDir dir;
  std::string path = vt_test::InternalPath(dir / "a.ini");
  ASSERT_TRUE(WriteIniString("S", "K", "v", path));
  std::string before = vt_test::ReadFileBytes(dir / "a.ini");
  struct Row {
    std::string section, key, value;
  } rows[] = {
      {"S", "K", "line\r\n[EVIL]"}, {"S", "K", "a\nb"}, {"S", "K=X", "v"}, {"S]X", "K", "v"},
      {"S", ";K", "v"},             {"S", "[K", "v"},   {"S\n", "K", "v"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.section + "/" + row.key + "/" + row.value);
    EXPECT_FALSE(WritePrivateProfileString(row.section, row.key, row.value, path));
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.ini"), before);
  }
  // A "]" or "=" that is the trail byte of a double-byte character is no such character.
  ASSERT_TRUE(WritePrivateProfileString(Sjis("ゾ"), Sjis("ソ"), "v", path));
  EXPECT_EQ(ReadPrivateProfileString(Sjis("ゾ"), Sjis("ソ"), "", path), "v");
}

TEST(IniRead, LongValuesFollowTheGrowingBuffer) {
  vt_test::TempDir dir;
  std::string path = vt_test::InternalPath(dir / "long.ini");
  struct Row {
    size_t length;
    bool kept;
  } rows[] = {{1022, true}, {1023, true}, {2047, true}, {64510, true}, {64511, false}, {70000, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.length);
    std::string value(row.length, 'v');
    ASSERT_TRUE(WriteIniString("S", "K", value, path));
    EXPECT_EQ(GetIniString("S", "K", "", path), row.kept ? value : "");
    EXPECT_EQ(ReadPrivateProfileString("S", "K", "", path), value);
  }
  // A caller's buffer cuts the value, never inside a double-byte character.
  ASSERT_TRUE(WriteIniString("S", "K", "ab" + Sjis("表") + "c", path));
  EXPECT_EQ(ReadPrivateProfileString("S", "K", "", path, 5), "ab" + Sjis("表"));
  EXPECT_EQ(ReadPrivateProfileString("S", "K", "", path, 4), "ab");
  EXPECT_EQ(ReadPrivateProfileString("S", "K", "", path, 3), "ab");
}

TEST(IniFile, ParsesAndSerializesAnyBytesUnchanged) {
  const std::string inputs[] = {
      "",
      "no line end",
      "[A]\r\nk=v\r\n",
      "[A]\nk=v\n\n\n",
      "\r\r\n\n\r",
      "[unclosed\r\nk=v",
      "=novalue\r\n  ;c=1\r\n[A]x=1]\r\n",
      std::string("\0[A]\0\r\nk\0=\0v", 13),
      "\x81",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    IniFile file;
    file.Parse(input);
    EXPECT_EQ(file.Serialize(), input);
  }
}

TEST(IniFile, FirstMatchWinsAndLinesWithoutNamesDoNotCount) {
  IniFile file;
  file.Parse(
      "k=before any section\r\n"
      "[A]\r\n"
      ";k=comment\r\n"
      "k\r\n"
      "=v\r\n"
      "K = \"first\" \r\n"
      "k=second\r\n"
      "[a]\r\n"
      "k=third\r\n"
      "[B] trailing]\r\n"
      "q='a\"\r\n"
      "e=\"\"\r\n"
      "[unclosed\r\n"
      "x=in B\r\n");
  std::string value;
  ASSERT_TRUE(file.Get("a", "K", value));
  EXPECT_EQ(value, "first");
  ASSERT_TRUE(file.Get("B] trailing", "q", value));
  EXPECT_EQ(value, "'a\"");  // quotes that do not match stay
  ASSERT_TRUE(file.Get("B] trailing", "e", value));
  EXPECT_EQ(value, "");
  ASSERT_TRUE(file.Get("B] trailing", "x", value));
  EXPECT_EQ(value, "in B");
  EXPECT_FALSE(file.Get("A", ";k", value));
  EXPECT_FALSE(file.Get("unclosed", "x", value));

  ASSERT_TRUE(file.DeleteKey("A", "k"));
  EXPECT_FALSE(file.Get("A", "k", value));  // every k of the first [A] went
  ASSERT_TRUE(file.Set("A", "k", "new"));
  ASSERT_TRUE(file.Get("A", "k", value));
  EXPECT_EQ(value, "new");
  ASSERT_TRUE(file.DeleteSection("A"));
  EXPECT_FALSE(file.Get("A", "k", value));
  EXPECT_EQ(file.Serialize().rfind("k=before any section\r\n[B] trailing]\r\n", 0), 0u);
}

TEST(IniFile, ListsTheKeysOfTheFirstMatchingSection) {
  IniFile file;
  file.Parse("[S]\r\n;c=comment\r\nC0000002=a\r\n k = b \r\n=v\r\nc0000002=dup\r\n[s]\r\nlater=x\r\n");
  std::vector<std::string> keys;
  ASSERT_TRUE(file.GetKeys("s", keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"C0000002", "k", "c0000002"}));
  EXPECT_FALSE(file.GetKeys("none", keys));
  EXPECT_TRUE(keys.empty());
}

// ---- Files kept in memory between calls ----

namespace {

// The file system's clock moves in ticks (a few milliseconds): a rewrite to the same size within
// the tick of the read before it is the one change a file's stamp cannot show. The tests below
// change files a tick later, as any other program or person would.
void LetTheClockTick() { std::this_thread::sleep_for(std::chrono::milliseconds(25)); }

// Writes a file in place, keeping its identity (as an editor that does not save atomically does).
void RewriteInPlace(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

// The write steps (creating, writing, syncing and renaming a temporary file) of what `run` does.
template <class Fn>
int WriteStepsOf(Fn run) {
  platform::fs::testing::FailWriteStep(0);
  run();
  return platform::fs::testing::WriteStepsTaken();
}

// A section of the given name with `fillers` keys in front of the named entries, long enough (from
// 32 lines) for its keys to be indexed, or short enough to be searched line by line.
std::string SectionText(const std::string& name, int fillers, const std::string& entries) {
  std::string text = "[" + name + "]\r\n";
  for (int i = 0; i < fillers; ++i) text += "Filler" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  return text + entries;
}

}  // namespace

TEST(IniCache, ReadsSeeEveryKindOfChangeOnDisk) {
  struct Row {
    const char* name;
    void (*change)(const std::filesystem::path& file);
    std::string expected;
  };
  const Row rows[] = {
      {"rewritten in place to the same size", [](const std::filesystem::path& f) { RewriteInPlace(f, "[S]\r\nK=2\r\n"); },
       "2"},
      {"grown", [](const std::filesystem::path& f) { RewriteInPlace(f, "[S]\r\nK=22\r\n"); }, "22"},
      {"replaced by a rename",
       [](const std::filesystem::path& f) {
         vt_test::WriteFileBytes(f.string() + ".new", "[S]\r\nK=3\r\n");
         std::filesystem::rename(f.string() + ".new", f);
       },
       "3"},
      {"same size with the write time set back",
       [](const std::filesystem::path& f) {
         const auto written = std::filesystem::last_write_time(f);
         RewriteInPlace(f, "[S]\r\nK=4\r\n");
         std::filesystem::last_write_time(f, written);
       },
       "4"},
      {"removed", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, "(default)"},
      {"a folder in its place",
       [](const std::filesystem::path& f) {
         std::filesystem::remove(f);
         std::filesystem::create_directory(f);
       },
       "(default)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    const std::string path = vt_test::InternalPath(dir / "a.ini");
    vt_test::WriteFileBytes(dir / "a.ini", "[S]\r\nK=1\r\n");
    ASSERT_EQ(ReadPrivateProfileString("S", "K", "(default)", path), "1");
    LetTheClockTick();
    row.change(dir / "a.ini");
    EXPECT_EQ(ReadPrivateProfileString("S", "K", "(default)", path), row.expected);
    // A write goes onto what is on disk now, not onto what was read before.
    if (row.expected != "(default)") {
      ASSERT_TRUE(WritePrivateProfileString("S", "L", "x", path));
      EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.ini"), "[S]\r\nK=" + row.expected + "\r\nL=x\r\n");
    }
  }
}

TEST(IniCache, PathsThatNameOneFileShareWhatWasWritten) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "Veltrin.ini", "[S]\r\nK=1\r\n");
  const std::string path = vt_test::InternalPath(dir / "Veltrin.ini");
  std::string other = vt_test::InternalPath(dir / "VELTRIN.INI");
  std::replace(other.begin(), other.end(), '\\', '/');
  ASSERT_EQ(ReadPrivateProfileString("S", "K", "", other), "1");
  IniWriteBatch batch;
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", path));
  EXPECT_EQ(ReadPrivateProfileString("S", "K", "", other), "2");
  ASSERT_TRUE(batch.Commit());
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "Veltrin.ini"), "[S]\r\nK=2\r\n");
}

// Every change a batch can hold, made once with and once without a batch: the same bytes, from
// one save instead of one per change.
TEST(IniCache, WritesInABatchAreSavedOnceWithTheBytesOfSingleWrites) {
  const std::string start = "; settings\r\n[Edit]\r\nLeft=0\r\nTop = 5\r\n\r\n[Old]\r\nX=1\r\n[Font]\r\nFaceName=x";
  auto changes = [](const std::string& path) {
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(WritePrivateProfileString("Edit", "Left", std::to_string(i), path));
    ASSERT_TRUE(WritePrivateProfileString("edit", "TOP", "7", path));
    ASSERT_TRUE(WritePrivateProfileString("Edit", "Width", "640", path));
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", "\\c\\f0000001.flw", path));
    ASSERT_TRUE(WriteIniString("System", "Maximized", "0", path));
    ASSERT_TRUE(DeletePrivateProfileSection("Old", path));
    ASSERT_TRUE(DeletePrivateProfileKey("Font", "FaceName", path));
    ASSERT_TRUE(WritePrivateProfileString("Font", "Weight", "1", path));
  };
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "single.ini", start);
  vt_test::WriteFileBytes(dir / "batch.ini", start);
  const std::string single = vt_test::InternalPath(dir / "single.ini");
  const std::string batched = vt_test::InternalPath(dir / "batch.ini");

  const int one_save = WriteStepsOf([&] { ASSERT_TRUE(WritePrivateProfileString("Probe", "K", "v", single)); });
  ASSERT_GE(one_save, 3);
  ASSERT_TRUE(DeletePrivateProfileSection("Probe", single));
  const int unbatched = WriteStepsOf([&] { changes(single); });
  EXPECT_GE(unbatched, 30 * one_save);

  IniWriteBatch batch;
  EXPECT_EQ(WriteStepsOf([&] { changes(batched); }), 0);
  // Nothing reached the disk yet, but reads see the new values.
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "batch.ini"), start);
  EXPECT_EQ(ReadPrivateProfileString("Edit", "Left", "", batched), "24");
  EXPECT_EQ(ReadPrivateProfileString("Old", "X", "gone", batched), "gone");
  EXPECT_EQ(GetIniString("system", "maximized", "", batched), "0");
  EXPECT_EQ(WriteStepsOf([&] { EXPECT_TRUE(batch.Commit()); }), one_save);
  EXPECT_TRUE(batch.FailedPaths().empty());
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "batch.ini"), vt_test::ReadFileBytes(dir / "single.ini"));
  // Committing again, or the end of the batch, saves nothing more.
  EXPECT_EQ(WriteStepsOf([&] { EXPECT_TRUE(batch.Commit()); }), 0);
}

TEST(IniCache, NestedBatchesSaveOnceWhenTheOutermostEnds) {
  vt_test::TempDir dir;
  const std::string a = vt_test::InternalPath(dir / "a.ini"), b = vt_test::InternalPath(dir / "b.ini");
  IniWriteBatch outer;
  {
    IniWriteBatch inner;
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "1", a));
    EXPECT_TRUE(inner.Commit());
  }
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", b));
  // A file made by a batch is not there before the batch saves it, but reads see it.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.ini"));
  EXPECT_EQ(ReadPrivateProfileString("S", "K", "", a), "1");
  // One save for each of the two files.
  const int steps = WriteStepsOf([&] { EXPECT_TRUE(outer.Commit()); });
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.ini"), "[S]\r\nK=1\r\n");
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "b.ini"), "[S]\r\nK=2\r\n");
  const int one_save = WriteStepsOf([&] { ASSERT_TRUE(WritePrivateProfileString("S", "K", "3", a)); });
  EXPECT_EQ(steps, 2 * one_save);
}

TEST(IniCache, ABatchGoesOntoAFileChangedMeanwhile) {
  vt_test::TempDir dir;
  const std::string path = vt_test::InternalPath(dir / "a.ini");
  vt_test::WriteFileBytes(dir / "a.ini", "[S]\r\nK=1\r\n");
  IniWriteBatch batch;
  ASSERT_TRUE(WritePrivateProfileString("S", "Mine", "m", path));
  LetTheClockTick();
  RewriteInPlace(dir / "a.ini", "[S]\r\nK=2\r\nTheirs=t\r\n");
  ASSERT_TRUE(batch.Commit());
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.ini"), "[S]\r\nK=2\r\nTheirs=t\r\nMine=m\r\n");
}

TEST(IniCache, AFailedBatchSaveIsReportedAndKeepsTheOldFile) {
  const std::string original = "[S]\r\nK=old\r\n";
  // Each write step of the save fails in turn (for every user, root included).
  int failures = 0;
  for (int n = 1; n < 50; ++n) {
    SCOPED_TRACE(n);
    vt_test::TempDir dir;
    const std::string path = vt_test::InternalPath(dir / "a.ini");
    vt_test::WriteFileBytes(dir / "a.ini", original);
    IniWriteBatch batch;
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "new", path));
    ASSERT_TRUE(WritePrivateProfileString("S", "L", "added", path));
    platform::fs::testing::FailWriteStep(n);
    const bool saved = batch.Commit();
    platform::fs::testing::FailWriteStep(0);
    if (saved) {
      EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.ini"), "[S]\r\nK=new\r\nL=added\r\n");
      break;
    }
    ++failures;
    EXPECT_EQ(batch.FailedPaths(), std::vector<std::string>{path});
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "a.ini"), original);
    // The changes are gone with the failed save: reads give what the disk has.
    EXPECT_EQ(ReadPrivateProfileString("S", "K", "", path), "old");
    EXPECT_EQ(ReadPrivateProfileString("S", "L", "(none)", path), "(none)");
  }
  EXPECT_GE(failures, 3);

  // A settings folder that is a file: nothing below it can be written.
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "settings", "not a folder");
  const std::string below = vt_test::InternalPath(dir / "settings" / "Veltrin.ini");
  const std::string fine = vt_test::InternalPath(dir / "fine.ini");
  IniWriteBatch batch;
  EXPECT_TRUE(WritePrivateProfileString("Edit", "Left", "1", below));
  EXPECT_TRUE(WritePrivateProfileString("Edit", "Top", "2", below));
  EXPECT_TRUE(WritePrivateProfileString("Edit", "Left", "1", fine));
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(batch.FailedPaths(), std::vector<std::string>{below});
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "settings"), "not a folder");
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "fine.ini"), "[Edit]\r\nLeft=1\r\n");
  EXPECT_EQ(ReadPrivateProfileString("Edit", "Left", "(none)", below), "(none)");
}

// Every form of name and value the program writes reads back as written, from memory and from a
// fresh read of the disk, with and without a batch.
TEST(IniCache, ValuesWrittenReadBackForEveryKeyAndSectionForm) {
  struct Row {
    std::string section, key, value;
    std::string read_section, read_key;  // how a later read names them
    std::string expected;
  };
  const std::string path_value = "C:\\Program Files\\Veltrin\\" + Sjis("表示") + "\\f0000001.flw";
  const Row rows[] = {
      {"Edit", "Left", "30", "Edit", "Left", "30"},
      {"Edit", "Width", "-1", "EDIT", "width", "-1"},
      {"Recent File List", "File1", path_value, "recent file list", "FILE1", path_value},
      {"RecentCourse", "Course4", "\\courses\\c0000001", "RecentCourse", "Course4", "\\courses\\c0000001"},
      {"ToolBarState-Bar7", "Pos", "0", "toolbarstate-bar7", "POS", "0"},
      {"System", "Maximized", "1", " System ", " Maximized ", "1"},
      {"Font", "FaceName", Sjis("ＭＳ 明朝"), "Font", "FaceName", Sjis("ＭＳ 明朝")},
      {Sjis("表"), Sjis("ソ"), Sjis("予"), Sjis("表"), Sjis("ソ"), Sjis("予")},  // trail bytes 0x5C
      {Sjis("ゾーン"), Sjis("ゾ"), "v", Sjis("ゾーン"), Sjis("ゾ"), "v"},        // trail bytes 0x5D
      {"A B", "c d", "e f", "a b", "C D", "e f"},
      {"Values", "Empty", "", "Values", "Empty", ""},
      {"Values", "Quoted", "\"quoted\"", "Values", "Quoted", "quoted"},
      {"Values", "Signs", "a=b;c[d]", "Values", "Signs", "a=b;c[d]"},
      {"Values", "Blanks", "  inner  blanks  ", "Values", "Blanks", "inner  blanks"},
      {"Values", "Long", std::string(70000, 'v'), "Values", "Long", std::string(70000, 'v')},
  };
  for (bool batched : {false, true}) {
    for (int fillers : {0, 40}) {
      SCOPED_TRACE(std::string(batched ? "in a batch" : "alone") + ", fillers " + std::to_string(fillers));
      vt_test::TempDir dir;
      const std::string path = vt_test::InternalPath(dir / "Veltrin.ini");
      // With fillers the sections are there and long; without, the writes make every section.
      std::string start;
      std::vector<std::string> made;
      for (const Row& row : rows) {
        if (fillers == 0 || std::find(made.begin(), made.end(), row.section) != made.end()) continue;
        made.push_back(row.section);
        start += SectionText(row.section, fillers, "");
      }
      vt_test::WriteFileBytes(dir / "Veltrin.ini", start);
      {
        IniWriteBatch batch;
        if (!batched) {
          ASSERT_TRUE(batch.Commit());  // the writes below then save one by one
        }
        for (const Row& row : rows) ASSERT_TRUE(WritePrivateProfileString(row.section, row.key, row.value, path));
        ASSERT_TRUE(batch.Commit());
      }
      IniFile disk;
      ASSERT_TRUE(disk.Load(path));
      for (const Row& row : rows) {
        SCOPED_TRACE(row.section + "/" + row.key);
        EXPECT_EQ(ReadPrivateProfileString(row.read_section, row.read_key, "(none)", path), row.expected);
        std::string value;
        ASSERT_TRUE(disk.Get(row.read_section, row.read_key, value));
        EXPECT_EQ(value, row.expected);
      }
      EXPECT_EQ(ReadPrivateProfileInt("Edit", "Width", 0, path), -1);
    }
  }
}

// Long sections are searched through an index and many sections through another; what they find
// is what a search line by line finds.
TEST(IniFile, LongSectionsAndManySectionsFindWhatShortOnesFind) {
  for (int fillers : {0, 31, 200}) {
    SCOPED_TRACE(fillers);
    std::string text = "k=before any section\r\n";
    for (int i = 0; i < fillers; ++i) text += SectionText("Other" + std::to_string(i), 0, "k=other\r\n");
    text += SectionText("A", fillers, "K = \"first\" \r\nk=second\r\n" + Sjis("ソ") + "=so\r\n; trailing\r\n\r\n");
    text += SectionText("a", 0, "k=third\r\n");
    IniFile file;
    file.Parse(text);
    EXPECT_EQ(file.Serialize(), text);
    std::string value;
    ASSERT_TRUE(file.Get("a", "K", value));
    EXPECT_EQ(value, "first");
    ASSERT_TRUE(file.Get("A", Sjis("ソ"), value));
    EXPECT_EQ(value, "so");
    EXPECT_FALSE(file.Get("A", Sjis("ゾ"), value));
    EXPECT_FALSE(file.Get("A", "Filler" + std::to_string(fillers), value));

    // A new key goes behind the last entry, before the trailing comment; then it is found.
    ASSERT_TRUE(file.Set("A", "New", "n"));
    EXPECT_NE(file.Serialize().find(Sjis("ソ") + "=so\r\nNew=n\r\n; trailing\r\n"), std::string::npos);
    ASSERT_TRUE(file.Get("a", "new", value));
    EXPECT_EQ(value, "n");
    // A change replaces the first spelling only.
    ASSERT_TRUE(file.Set("A", "k", "changed"));
    EXPECT_NE(file.Serialize().find("K = changed\r\nk=second\r\n"), std::string::npos);
    // A deletion takes every spelling; then the next Set adds the key again.
    ASSERT_TRUE(file.DeleteKey("A", "K"));
    EXPECT_FALSE(file.Get("A", "k", value));
    ASSERT_TRUE(file.Get("a", Sjis("ソ"), value));
    ASSERT_TRUE(file.Set("A", "K", "again"));
    ASSERT_TRUE(file.Get("A", "k", value));
    EXPECT_EQ(value, "again");
    // Removing the first [A] makes the second one count.
    ASSERT_TRUE(file.Set("B", "x", "1"));
    ASSERT_TRUE(file.Get("b", "X", value));
    ASSERT_TRUE(file.DeleteSection("A"));
    EXPECT_FALSE(file.Get("A", "k", value));
    ASSERT_TRUE(file.Get("B", "x", value));
    ASSERT_TRUE(file.Set("A", "k", "new"));
    ASSERT_TRUE(file.Get("A", "k", value));
    EXPECT_EQ(value, "new");
    IniFile reparsed;
    reparsed.Parse(file.Serialize());
    EXPECT_EQ(reparsed.Serialize(), file.Serialize());
    ASSERT_TRUE(reparsed.Get("A", "k", value));
    EXPECT_EQ(value, "new");
  }
}

TEST(IniFile, ChangeCountMovesOnlyWhenTheBytesChange) {
  IniFile file;
  file.Parse("[S]\r\nK = 1\r\n");
  const std::uint64_t start = file.ChangeCount();
  std::string value;
  ASSERT_TRUE(file.Set("s", "k", "1"));  // the value that is there
  EXPECT_FALSE(file.DeleteKey("S", "none"));
  EXPECT_FALSE(file.DeleteSection("none"));
  EXPECT_FALSE(file.Set("S", "", "x"));
  file.Get("S", "K", value);
  EXPECT_EQ(file.ChangeCount(), start);
  ASSERT_TRUE(file.Set("S", "K", "2"));
  EXPECT_GT(file.ChangeCount(), start);
}
