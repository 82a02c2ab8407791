#include "core/inifile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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
