/*
 * Checks AppEnvManC and the free functions beside it: settings values, the recent-course list,
 * folders by kind, screen sizes, margins and shared drawing objects. Tests that touch files build
 * a SettingsFolder before the environment, so that paths lead into the fixture, and a
 * ScopedRecordingUi collects the message boxes, whose count and text are part of the contract.
 * Results are often read twice, through the environment and from the file bytes or the profile
 * functions, so that a value which reads back right but harms its surroundings still fails.
 * Answers that depend on a course come from FakeCourse, whose folder and values a test changes
 * between calls.
 */
#include "core/appenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "core/appprofile.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/core/settings_fixture.h"

using platform::text::Sjis;
using platform::ui::ScopedRecordingUi;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;
using vt_test::SettingsFolder;
using vt_test::WriteFileBytes;

namespace {

// A course manager stand-in: one open course folder and its "course.cap" values.
class FakeCourse : public CourseAccessI {
 public:
  // Empty means that no course is open. The tests set it with its trailing separator.
  std::string folder;
  // Keyed as "section/key", for example "COMMON/SCREEN". The look-up respects case, unlike that of
  // the settings file.
  std::map<std::string, std::string> cap;
  std::string GetCourseFolderPath() override { return folder; }
  // A closed course answers with empty text even when the caller passes a default; the default is
  // for a key missing from an open course. ScreenSize relies on the difference.
  std::string GetCapString(const std::string& section, const std::string& key, const std::string& def) override {
    if (folder.empty()) return "";
    auto it = cap.find(section + "/" + key);
    return it == cap.end() ? def : it->second;
  }
};

// Inserts the path as given, so the caller passes it already in the form the user sees.
std::string NotExistText(const std::string& path) {
  return Sjis("コンピュータ管理者へ\n") + path + Sjis("にアクセスする事が出来ません。");
}

}  // namespace

// In a folder key the placeholder gives way to the home folder wherever it stands, as the second
// home in BackupCourseDir shows. Section and key are found whatever their case: the third row
// reads the same value as the second.
TEST(AppEnv, FolderKeysNameTheHomeFolder) {
  SettingsFolder folder;
  AppEnvManC env;
  const std::string home = InternalPath(folder.home());
  struct Row {
    const char* section;
    const char* key;
    std::string value;
  } rows[] = {
      {"System", "ItemPoolSystemPath", home + "\\yelvo\\system"},
      {"System", "DefaultCourseDir", home + Sjis("\\教材\\コース")},
      {"SYSTEM", "defaultcoursedir", home + Sjis("\\教材\\コース")},
      {"System", "BackupCourseDir", home + "\\backup\\" + home},
      // Not a folder key: unchanged.
      {"System", "UploadURL", "http://example.jp/%USERPROFILE%/upload"},
      // Matched with its case only.
      {"System", "ZipCourseDir", "%userprofile%\\zip"},
      {"System", "DefaultMirnDir", Sjis("\\srv\\表\\mirn")},
      {"System", "GuidancePath", "\\opt\\veltrin\\system\\guidance"},
      {"System", "DefaultObjDir", ""},
      {"System", "NoSuchKey", ""},
      {"CODE", "SCHOOL", Sjis("小学校")},
  };
  ScopedRecordingUi ui;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(env.GetIniString(row.section, row.key), row.value);
  }
  // An unknown key is no error: it reads as empty text without a box.
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(AppEnv, LongValuesAreReadWhole) {
  SettingsFolder folder;
  AppEnvManC env;
  // 1500 characters, to catch a reader that cuts values at a fixed buffer size.
  EXPECT_EQ(env.GetIniString("System", "LongNote"), std::string(1500, 'x'));
  // A long value survives being read and written back.
  std::string value = std::string(3000, 'y') + Sjis("表");
  // 3002 bytes, the last of them 0x5C, the trail byte of 表, which must not be taken for a
  // backslash at the end of the value.
  ASSERT_TRUE(env.WriteIniString("System", "GuidancePath", value));
  EXPECT_EQ(env.GetIniString("System", "GuidancePath"), value);
}

TEST(AppEnv, WritesOneValueAndKeepsTheRest) {
  SettingsFolder folder;
  // The whole file is kept for comparison, so a change to another line, to the order or to the
  // line ends fails the test.
  const std::string before = ReadFileBytes(folder.ini());
  AppEnvManC env;
  ScopedRecordingUi ui;
  // Written unchanged: "%USERPROFILE%" is not put back.
  ASSERT_TRUE(env.WriteIniString("System", "GuidancePath", "\\data\\guide"));
  std::string expected = before;
  const std::string old = "GuidancePath=\\opt\\veltrin\\system\\guidance";
  // Needs the old line to be in the fixture's file exactly as spelled: if find returned npos,
  // replace would throw.
  expected.replace(expected.find(old), old.size(), "GuidancePath=\\data\\guide");
  EXPECT_EQ(ReadFileBytes(folder.ini()), expected);

  // An empty value removes the key.
  ASSERT_TRUE(env.WriteIniString("CODE", "SCHOOL", ""));
  // Looks at the bytes because reading the value cannot tell a removed key from one left with an
  // empty value; both give "".
  EXPECT_EQ(ReadFileBytes(folder.ini()).find("SCHOOL="), std::string::npos);
  EXPECT_EQ(env.GetIniString("CODE", "SCHOOL"), "");
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(AppEnv, DefaultObjDirLosesOneTrailingSeparator) {
  SettingsFolder folder;
  AppEnvManC env;
  struct Row {
    std::string set, read;
  } rows[] = {
      {"\\data\\obj\\", "\\data\\obj"},
      {"\\data\\obj\\\\", "\\data\\obj\\"},
      {Sjis("\\data\\表"), Sjis("\\data\\表")},  // the trail byte 0x5C is no separator
      {"%USERPROFILE%\\obj", InternalPath(folder.home()) + "\\obj"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    // Each row overwrites the value of the row before, in the same file. The last row shows that
    // this key, too, has its placeholder replaced on reading.
    env.SetDefaultObjDir(row.set);
    EXPECT_EQ(env.GetDefaultObjDir(), row.read);
  }
}

TEST(AppEnv, MissingSettingsFileIsReportedOnEveryAccess) {
  // The argument false leaves the settings file out.
  SettingsFolder folder(false);
  AppEnvManC env;
  ScopedRecordingUi ui;
  const std::string path = platform::fs::ToUserPath(InternalPath(folder.ini()));
  EXPECT_EQ(env.GetIniString("System", "GuidancePath"), "");
  EXPECT_EQ(env.GetIniString("System", "GuidancePath"), "");
  EXPECT_FALSE(env.WriteIniString("System", "GuidancePath", "x"));
  EXPECT_FALSE(std::filesystem::exists(folder.ini()));  // never created
  // Two reads and one write give three boxes: a failure is not remembered to silence the next one.
  ASSERT_EQ(ui.boxes().size(), 3u);
  for (const auto& box : ui.boxes()) {
    EXPECT_EQ(box.caption, Sjis("確認"));
    EXPECT_EQ(box.text, NotExistText(path));
  }
}

TEST(AppEnv, NoSettingsFolderAtAll) {
  SettingsFolder folder;
  // The settings path depends on the profile path; with that empty, GetIniPath is empty as well.
  SetProfilePath("");
  AppEnvManC env;
  ScopedRecordingUi ui;
  EXPECT_EQ(env.GetIniPath(), "");
  EXPECT_EQ(env.GetIniString("System", "GuidancePath"), "");
  EXPECT_FALSE(env.WriteIniString("System", "GuidancePath", "x"));
  ASSERT_EQ(ui.boxes().size(), 2u);
  // With no folder to name, the message falls back to the bare file name.
  EXPECT_EQ(ui.boxes()[0].text, NotExistText("vtnedit.ini"));
  // Nothing relative to the working folder is read or made.
  EXPECT_FALSE(std::filesystem::exists("vtnedit.ini"));
}

TEST(AppEnv, RecentCourses) {
  SettingsFolder folder;
  AppEnvManC env;
  // Reads all four places in order, newest first. Indexes start at 0 while the profile's keys
  // start at 1, so index 1 is "Course2".
  auto list = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) out.push_back(env.GetRecentCourse(i));
    return out;
  };
  using L = std::vector<std::string>;
  EXPECT_EQ(list(), (L{"", "", "", ""}));
  // The trailing separator is dropped on the way in, so the same folder with and without it counts
  // as one entry.
  env.AddRecentCourse("\\c\\a\\");
  env.AddRecentCourse("\\c\\b");
  env.AddRecentCourse("\\c\\c");
  EXPECT_EQ(list(), (L{"\\c\\c", "\\c\\b", "\\c\\a", ""}));
  env.AddRecentCourse("\\c\\c\\");  // already first
  EXPECT_EQ(list(), (L{"\\c\\c", "\\c\\b", "\\c\\a", ""}));
  env.AddRecentCourse("\\c\\d");
  env.AddRecentCourse("\\c\\e");  // the fifth drops the oldest
  EXPECT_EQ(list(), (L{"\\c\\e", "\\c\\d", "\\c\\c", "\\c\\b"}));
  env.AddRecentCourse("\\C\\B");  // differs only in case: replaces that entry
  EXPECT_EQ(list(), (L{"\\C\\B", "\\c\\e", "\\c\\d", "\\c\\c"}));
  // Neither the empty text nor a lone separator names a course, so the list stays as it is.
  env.AddRecentCourse("");
  env.AddRecentCourse("\\");
  EXPECT_EQ(list(), (L{"\\C\\B", "\\c\\e", "\\c\\d", "\\c\\c"}));

  // Removing an entry moves the later ones up, so no gap is left in the middle.
  env.RemoveRecentCourse(1);
  EXPECT_EQ(list(), (L{"\\C\\B", "\\c\\d", "\\c\\c", ""}));
  // Valid indexes are 0 to 3. Outside them removing and setting do nothing, and reading gives
  // empty text.
  env.RemoveRecentCourse(4);
  env.RemoveRecentCourse(-1);
  env.SetRecentCourse(4, "\\x");
  EXPECT_EQ(list(), (L{"\\C\\B", "\\c\\d", "\\c\\c", ""}));
  EXPECT_EQ(env.GetRecentCourse(4), "");
  EXPECT_EQ(env.GetRecentCourse(-1), "");
  // The list lives in the profile.
  EXPECT_EQ(GetProfileString("RecentCourse", "Course2", ""), "\\c\\d");
  // The default "absent" does not come back, so the vacated last place is stored as an empty value
  // rather than left out.
  EXPECT_EQ(GetProfileString("RecentCourse", "Course4", "absent"), "");
}

TEST(AppEnv, AddingACourseClearsEntriesBehindAGap) {
  // A hand-edited profile: the list shows nothing (it ends at the empty first entry).
  SettingsFolder folder;
  // Written straight into the profile, since adding and removing through the environment leave no
  // gap.
  WriteProfileString("RecentCourse", "Course1", "");
  WriteProfileString("RecentCourse", "Course2", "\\c\\x");
  WriteProfileString("RecentCourse", "Course3", "\\c\\y");
  AppEnvManC env;
  // The added course already stands behind the gap. If the old places were kept, \c\x would show
  // twice and \c\y would reappear.
  env.AddRecentCourse("\\c\\x");
  std::vector<std::string> list;
  for (int i = 0; i < 4; ++i) list.push_back(env.GetRecentCourse(i));
  EXPECT_EQ(list, (std::vector<std::string>{"\\c\\x", "", "", ""}));
}

TEST(AppEnv, PruningDropsCoursesWithoutHeader) {
  SettingsFolder folder;
  AppEnvManC env;
  // Makes a course folder with or without its course.cap and returns its internal path.
  auto course = [&](const std::string& name, bool withHeader) {
    std::filesystem::path dir = folder.dir() / "courses" / name;
    std::filesystem::create_directories(dir);
    if (withHeader) WriteFileBytes(dir / "course.cap", "[COMMON]\r\n");
    return InternalPath(dir);
  };
  std::string keep1 = course("keep1", true), gone1 = course("gone1", false);
  // This folder is never made, so pruning meets both cases: a folder without a header and no
  // folder at all.
  std::string gone2 = InternalPath(folder.dir() / "courses" / "deleted");
  std::string keep2 = course("keep2", true);
  // The last one added comes first, so the list reads keep1, gone1, gone2, keep2. With two
  // neighbours to drop, a loop that moves on after a removal would skip the second.
  for (const std::string& c : {keep2, gone2, gone1, keep1}) env.AddRecentCourse(c);
  env.PruneRecentCourses();
  EXPECT_EQ(env.GetRecentCourse(0), keep1);
  EXPECT_EQ(env.GetRecentCourse(1), keep2);
  EXPECT_EQ(env.GetRecentCourse(2), "");
  EXPECT_EQ(env.GetRecentCourse(3), "");

  // Now the entries to drop stand at the front: gone2, gone1, keep1, keep2.
  for (const std::string& c : {gone1, gone2}) env.AddRecentCourse(c);
  env.PruneRecentCourses();
  EXPECT_EQ(env.GetRecentCourse(0), keep1);
  EXPECT_EQ(env.GetRecentCourse(1), keep2);
}

// The root is the program folder without its last component, with the separator before it kept.
// Where no separator precedes that component, as in "bin\" or "\", the text comes back unchanged.
TEST(AppEnv, InstallationRoot) {
  struct Row {
    std::string program, root;
  } rows[] = {
      {"\\opt\\veltrin\\bin\\", "\\opt\\veltrin\\"},
      {"\\bin\\", "\\"},
      {"\\", "\\"},
      {"bin\\", "bin\\"},
      {"", ""},
      {Sjis("\\a\\表\\"), "\\a\\"},       // 表 ends in 0x5C
      {Sjis("\\表\\bin\\"), Sjis("\\表\\")},
      {Sjis("\\x表\\"), "\\"},  // the trail byte 0x5C of 表 is no separator
      {"C:\\Program Files\\Veltrin\\", "C:\\Program Files\\"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.program);
    EXPECT_EQ(InstallationRoot(row.program), row.root);
  }
}

TEST(AppEnv, FoldersByKind) {
  SettingsFolder folder;
  AppEnvManC env;
  const std::string program = platform::fs::GetProgramFolder();
  ASSERT_FALSE(program.empty());
  // Derived rather than spelled out, because the program folder depends on where the test runs.
  const std::string root = InstallationRoot(program);
  EXPECT_EQ(env.GetPath(3), program);
  // Kind 0 and kinds without a folder of their own all answer with the installation root.
  for (int kind : {0, 9, -1, 7}) EXPECT_EQ(env.GetPath(kind), root) << kind;
  EXPECT_EQ(env.GetPath(1), root + "system\\");
  EXPECT_EQ(env.GetPath(2), root + "user\\");

  // No course open.
  EXPECT_EQ(env.GetPath(4), "");
  EXPECT_EQ(env.GetPath(5), "");
  EXPECT_EQ(env.GetCourseFile(0), "");
  EXPECT_EQ(env.GetCourseSubFolder("media"), "");
  FakeCourse course;
  env.SetCourseAccess(&course);
  // An installed course access is not enough; its folder is still empty, so no course is open.
  EXPECT_EQ(env.GetPath(4), "");
  // Set after the access was installed: the environment asks for the folder at each call and keeps
  // no copy.
  course.folder = "\\courses\\c0000001\\";
  EXPECT_EQ(env.GetPath(4), "\\courses\\c0000001\\");
  EXPECT_EQ(env.GetPath(5), "\\courses\\c0000001\\common\\");
  EXPECT_EQ(env.GetCourseFile(0), "\\courses\\c0000001\\course.cap");
  EXPECT_EQ(env.GetCourseFile(1), "\\courses\\c0000001\\course.krm");
  EXPECT_EQ(env.GetCourseFile(2), "\\courses\\c0000001\\outline.txt");
  EXPECT_EQ(env.GetCourseFile(3), "");
  EXPECT_EQ(env.GetCourseFile(-1), "");
  EXPECT_EQ(env.GetCourseSubFolder("d0000002"), "\\courses\\c0000001\\d0000002\\");
  // An empty name gives empty text, not the course folder itself.
  EXPECT_EQ(env.GetCourseSubFolder(""), "");

  EXPECT_EQ(env.GetPath(6), "");
  // Kind 6 does not depend on the open course, and no separator is added to it, unlike the other
  // folders.
  env.SetOtherCourseFolder("\\other\\c0000009");
  EXPECT_EQ(env.GetPath(6), "\\other\\c0000009");  // as stored
  // The fake is declared after env and so destroyed first; detaching it leaves env no pointer to a
  // dead object.
  env.SetCourseAccess(nullptr);
}

// A missing number counts as 0, blanks around the "x" are ignored, and a number too large for an
// int stops at INT_MAX.
TEST(AppEnv, ScreenSize) {
  struct Row {
    const char* value;
    int width, height;
  } rows[] = {
      {"1024x768", 1024, 768}, {"640x480", 640, 480}, {"800", 800, 0},
      {"", 0, 0},              {"x600", 0, 600},      {"1024 x 768", 1024, 768},
      {"99999999999x1", INT_MAX, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    // Starting from -1 shows that both outputs are written even when the result is 0.
    int w = -1, h = -1;
    ParseScreenSize(row.value, &w, &h);
    EXPECT_EQ(w, row.width);
    EXPECT_EQ(h, row.height);
  }
  // A double-byte character between the numbers is stepped over whole, even when its trail byte
  // is a digit ("ｘ" is 0x82 0x98, "０" 0x82 0x4F; "P" of 0x83 0x50 is no digit either).
  int w = -1, h = -1;
  ParseScreenSize("640" + Sjis("ｘ") + "480", &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // Read byte by byte, the '5' would join the second number and give a height of 5480.
  ParseScreenSize("640" + std::string("\x81\x35") + "480", &w, &h);  // trail byte '5'
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);

  AppEnvManC env;
  FakeCourse course;
  env.SetCourseAccess(&course);
  env.GetScreenSize(&w, &h);  // no course open: the empty text, not the default
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  course.folder = "\\c\\";
  // The course is open but has no SCREEN value, so the default of 800x600 applies.
  env.GetScreenSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  course.cap["COMMON/SCREEN"] = "640x480";
  // Either output may be left out.
  env.GetScreenSize(&w, nullptr);
  EXPECT_EQ(w, 640);
}

TEST(AppEnv, HandleSizeAndMargins) {
  AppEnvManC env;
  struct Row {
    int mode, size;
  } rows[] = {{1, 3}, {2, 5}, {3, 7}, {0, 3}, {7, 3}};
  // Modes 1, 2 and 3 give 3, 5 and 7; another mode is kept as set but uses the smallest size.
  for (const Row& row : rows) {
    env.SetHandleMode(row.mode);
    EXPECT_EQ(env.GetHandleMode(), row.mode);
    EXPECT_EQ(env.GetHandleSize(), row.size) << row.mode;
  }
  int top = 0, bottom = 0, left = 0, right = 0;
  env.GetPrintMargins(&top, &bottom, &left, &right);
  EXPECT_EQ(top, 150);
  EXPECT_EQ(bottom, 150);
  EXPECT_EQ(left, 250);
  EXPECT_EQ(right, 150);
  env.GetPrintMargins(nullptr, nullptr, &left, nullptr);
  EXPECT_EQ(left, 250);

  // The grid is stored in the edit profile, so it is read back from there.
  env.SetGrid(20, 25, 0x808080);
  int x = 0, y = 0;
  COLORREF c = 0;
  env.GetEditProfile()->GetGrid(&x, &y, &c);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 25);
  EXPECT_EQ(c, 0x808080u);
}

TEST(AppEnv, ProfileSectionsAreSavedOnRequest) {
  SettingsFolder folder(false);
  WriteFileBytes(folder.profile(), "");
  AppEnvManC env;
  // Loading from an empty profile gives the defaults; the Width of 640 checked at the end comes
  // from here.
  env.GetEditProfile()->Load();
  FONT_INFO font;
  env.GetCommForm().GetFormat(&font);
  // Sizes are in tenths: 140 is saved as "14.0".
  font.size = 140;
  env.GetCommForm().SetFormat(FONT_SIZE, font);
  ASSERT_TRUE(env.SaveProfileSections());
  std::string text = ReadFileBytes(folder.profile());
  size_t edit = text.find("[Edit]"), font_at = text.find("[Font]");
  ASSERT_NE(edit, std::string::npos);
  ASSERT_NE(font_at, std::string::npos);
  EXPECT_LT(edit, font_at);  // "Edit" first, as at exit
  EXPECT_EQ(GetProfileString("Font", "FontSize", ""), "14.0");
  EXPECT_EQ(GetProfileString("Edit", "Width", ""), "640");
}

TEST(AppEnv, FailedWriteIsReportedAndKeepsTheOldFile) {
  // Fail the n-th write step for n = 1, 2, ... until a write runs without a fault: every run ends
  // either with the new value or with a message and the old file unchanged.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    // A fresh fixture for each round, so that one round's outcome cannot colour the next.
    SettingsFolder folder;
    const std::string before = ReadFileBytes(folder.ini());
    AppEnvManC env;
    ScopedRecordingUi ui;
    platform::fs::testing::FailWriteStep(n);
    bool written = env.WriteIniString("System", "GuidancePath", "\\new\\guide");
    // Fewer steps than n means the fault was never reached. If a write takes four steps, round 5
    // is the first without a fault and ends the loop.
    bool faultFired = platform::fs::testing::WriteStepsTaken() >= n;
    // Disarmed before the checks, so that it cannot strike anything but the write under test.
    platform::fs::testing::FailWriteStep(0);
    // Branches on the result, not on whether the fault fired, since a write may succeed in spite
    // of a failed step.
    if (written) {
      EXPECT_TRUE(ui.boxes().empty());
      EXPECT_EQ(env.GetIniString("System", "GuidancePath"), "\\new\\guide");
    } else {
      EXPECT_EQ(ReadFileBytes(folder.ini()), before);
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text,
                Sjis("ファイル(") + platform::fs::ToUserPath(InternalPath(folder.ini())) + Sjis(")を作成できませんでした。"));
    }
    if (!faultFired) {
      EXPECT_TRUE(written);
      break;
    }
    // Keeps the loop finite should every round report a fault.
    ASSERT_LT(n, 100);
  }
}

// A read-only settings file in a writable folder is not saved over, whoever runs the program (the
// superuser too: the file's rights decide). The write fails and the file stays as it was; where a
// failed write is reported, the message is the one for a file that cannot be written.
TEST(AppEnv, AReadOnlySettingsFileIsNotSavedOver) {
  struct Row {
    const char* name;
    bool profile;  // the application profile rather than the settings file
    // Performs the write and returns its result, which must be false in every row.
    std::function<bool(AppEnvManC&)> write;
    bool reported;
  } rows[] = {
      {"a value of the settings file", false,
       [](AppEnvManC& env) { return env.WriteIniString("System", "GuidancePath", "\\new\\guide"); }, true},
      {"a key removed from the settings file", false,
       [](AppEnvManC& env) { return env.WriteIniString("CODE", "SCHOOL", ""); }, true},
      {"a value of the profile", true, [](AppEnvManC&) { return WriteProfileString("Edit", "Left", "99"); }, false},
      {"the profile's sections", true,
       [](AppEnvManC& env) {
         env.GetEditProfile()->Load();
         FONT_INFO font;
         env.GetCommForm().GetFormat(&font);
         font.size = 140;
         env.GetCommForm().SetFormat(FONT_SIZE, font);
         return env.SaveProfileSections();
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SettingsFolder folder;
    const std::filesystem::path file = row.profile ? folder.profile() : folder.ini();
    const std::string before = ReadFileBytes(file);
    // Rights are taken away only after the old contents have been read for comparison.
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    AppEnvManC env;
    ScopedRecordingUi ui;
    EXPECT_FALSE(row.write(env));
    EXPECT_EQ(ReadFileBytes(file), before);
    // Unchanged rights also rule out that a new file was put in its place with other rights.
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0444));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.ini().parent_path())) {
      names.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order. In byte order "V" comes before "v".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Veltrin.ini", "vtnedit.ini"}));  // no temporary file left
    if (row.reported) {
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text,
                Sjis("ファイル(") + platform::fs::ToUserPath(InternalPath(file)) + Sjis(")を作成できませんでした。"));
    } else {
      EXPECT_TRUE(ui.boxes().empty());
    }
  }
}

TEST(AppEnv, SharedDrawingObjectsComeFromTheProgramWideCaches) {
  AppEnvManC env;
  EXPECT_EQ(&env.GetFontList(), &FontListC::Instance());
  const platform::gfx::Pen* pen = env.GetPen(2, 3, 0x0000FF);
  ASSERT_NE(pen, nullptr);
  // The same pointer from both sides shows that the environment hands out the cache's object and
  // makes none of its own.
  EXPECT_EQ(GdiObjCacheC::Instance().GetPen(2, 3, 0x0000FF), pen);
  const platform::gfx::Brush* brush = env.GetBrush(1, 0x00FF00);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(GdiObjCacheC::Instance().GetBrush(1, 0x00FF00), brush);
  // An unknown brush kind gives null, as does a cursor index past 16.
  EXPECT_EQ(env.GetBrush(99, 0), nullptr);
  EXPECT_EQ(env.GetCursor(0), GdiObjCacheC::Instance().GetCursor(0));
  EXPECT_NE(env.GetCursor(16), nullptr);
  EXPECT_EQ(env.GetCursor(17), nullptr);
}
