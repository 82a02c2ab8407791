/*
 * Exercises the shared object that knows the current course: opening and leaving a course, reading
 * and writing its course.cap, handing out new ids and keeping the table of course jumps. Opening
 * goes through SetCourseFolder with the path of a course.cap, and an empty string leaves the
 * course. Ids and jumps live in memory while a course is open, so many tests compare what the
 * object says with what a direct read of the file says. The last test sorts paths by where they
 * lie relative to the course.
 */
#include "storage/materialman.h"

#include <gtest/gtest.h>

#include "core/inifile.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "tests/storage/course_fixture.h"

namespace {

using platform::text::Sjis;
using vt_test::CourseFixture;
using vt_test::InternalPath;

// One instance serves the whole process, so a course left open by one step is still open for the
// next call.
MaterialManC& Man() { return GetMaterialMan(); }

std::string CapValue(const CourseFixture& course, const std::string& key) {
  return ReadPrivateProfileString("succeed", key, "<none>", course.Cap());
}

TEST(MaterialMan, FixtureCourseIsCurrent) {
  CourseFixture course;
  EXPECT_EQ(Man().GetCourseFolder(), course.Cap());
  EXPECT_EQ(Man().GetCourseFolderPath(), course.Folder());
  EXPECT_EQ(Man().GetCourseTitle(""), Sjis("テスト教材"));
  EXPECT_EQ(Man().GetCapString("common", "screen", "800x600"), "640x480");
  // The default is used when the key is missing. Without a course, as checked below, the result is
  // empty even though a default is passed.
  EXPECT_EQ(Man().GetCapString("COMMON", "MISSING", "dflt"), "dflt");

  Man().SetCourseFolder("");
  EXPECT_EQ(Man().GetCourseFolderPath(), "");
  EXPECT_EQ(Man().GetCourseTitle(""), "");
  // A title can be read from a given course.cap while no course is open.
  EXPECT_EQ(Man().GetCourseTitle(course.Cap()), Sjis("テスト教材"));
  EXPECT_EQ(Man().GetCapString("COMMON", "SCREEN", "800x600"), "");
  Man().WriteCapString("COMMON", "SCREEN", "1x1");  // nothing happens without a course
  EXPECT_EQ(ReadPrivateProfileString("COMMON", "SCREEN", "", course.Cap()), "640x480");
}

// The course information sheet must know whether the header reached the file.
TEST(MaterialMan, WritingTheCourseHeaderReportsWhetherTheValueReachedTheFile) {
  CourseFixture course;
  EXPECT_TRUE(Man().WriteCapString("COMMON", "SCREEN", "1024x768"));
  EXPECT_EQ(ReadPrivateProfileString("COMMON", "SCREEN", "", course.Cap()), "1024x768");
  // A course.cap nobody may write: false, the file unchanged.
  ASSERT_TRUE(platform::fs::SetAttributes(course.Cap(), platform::fs::kAttrReadOnly));
  EXPECT_FALSE(Man().WriteCapString("COMMON", "SCREEN", "1x1"));
  EXPECT_EQ(ReadPrivateProfileString("COMMON", "SCREEN", "", course.Cap()), "1024x768");
  // Made writable again first, so the false below comes from having no course and not from the
  // attribute.
  ASSERT_TRUE(platform::fs::SetAttributes(course.Cap(), 0));
  Man().SetCourseFolder("");
  EXPECT_FALSE(Man().WriteCapString("COMMON", "SCREEN", "1x1"));
}

TEST(MaterialMan, FreshCourseFolderHandsOutTheFirstIds) {
  vt_test::TempDir root;
  // Takes the first number, so the search has to move on to c0000002.
  std::filesystem::create_directory(root / "c0000001");
  const std::string folder = Man().CreateCourseFolder(InternalPath(root.path()) + "\\");
  EXPECT_EQ(folder, InternalPath(root / "c0000002"));
  ASSERT_TRUE(std::filesystem::is_directory(root / "c0000002"));
  // CreateCourseFolder makes the folder alone; SetCourseFolder needs a course.cap in it to open.
  vt_test::WriteFileBytes(root / "c0000002" / "course.cap", "[COMMON]\r\n");
  ASSERT_TRUE(Man().SetCourseFolder(folder + "\\course.cap"));
  // Screens and flows count from 1, branches and course jumps from 0; a type outside 0 to 3 gives
  // an empty id.
  EXPECT_EQ(Man().NewId(0), "d0000001");
  EXPECT_EQ(Man().NewId(1), "f0000001");
  EXPECT_EQ(Man().NewId(2), "B0000000");
  EXPECT_EQ(Man().NewId(3), "C0000000");
  EXPECT_EQ(Man().NewId(4), "");
  EXPECT_EQ(Man().NewId(-1), "");
  Man().SetCourseFolder("");
  EXPECT_EQ(Man().NewId(0), "");
  EXPECT_EQ(Man().NewId(2), "");
}

TEST(MaterialMan, CreatingACourseFolderStopsAtTheFirstRealError) {
  vt_test::TempDir root;
  vt_test::WriteFileBytes(root / "file", "x");
  // Below a file no folder can ever be made: the first failure ends the search.
  EXPECT_EQ(Man().CreateCourseFolder(InternalPath(root / "file")), "");
  EXPECT_FALSE(std::filesystem::exists(root / "file" / "c0000001"));
}

TEST(MaterialMan, ScreenAndFlowIdsAreUniqueAgainstTheDisk) {
  CourseFixture course;
  // Folders and flow files share one list, in lower case and without extension, so D0000003.FLW
  // blocks d0000003 as a screen id as well.
  StringList names;
  Man().ListCourseNames(names);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (StringList{"common", "d0000001", "d0000002", "d0000003", "f0000001", "t0000001"}));
  // d0000002 is a folder D0000002, d0000003 a flow file D0000003.FLW.
  EXPECT_EQ(Man().NewId(0), "d0000004");
  EXPECT_EQ(Man().NewId(0), "d0000004");  // not created yet
  // Asking for a screen id reserves nothing. The number advances once something with that name is
  // on disk.
  std::filesystem::create_directory(course / "d0000004");
  EXPECT_EQ(Man().NewId(0), "d0000005");
  EXPECT_EQ(Man().NewId(1), "f0000002");

  EXPECT_EQ(Man().NewId(2), "B0000000");
  EXPECT_EQ(Man().NewId(2), "B0000001");
  // Branch numbers, in contrast, are used up by each request and can also be marked as taken.
  // After 0 and 1 were handed out, marking 3 and then 2 leaves 4 as the next, whatever the order
  // of marking.
  Man().AddBranchNumber(3);
  Man().AddBranchNumber(2);
  EXPECT_EQ(Man().NewId(2), "B0000004");

  StringList folders;
  // The flag selects folders (true) or files (false), and the names keep their case on disk; the
  // byte-wise sort therefore puts D0000002 before common.
  Man().ListFolderEntries(true, course.Folder() + "*.*", folders);
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (StringList{"D0000002", "common", "d0000001", "d0000004", "t0000001"}));
  StringList files;
  Man().ListFolderEntries(false, course.Folder() + "*.flw", files);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (StringList{"D0000003.FLW", "f0000001.flw"}));
}

TEST(MaterialMan, MediaNumbersPerScreenFolder) {
  CourseFixture course;
  // Both calls draw on one pool per folder: the file bases take 8 and 9, so the plain number that
  // follows is 10.
  EXPECT_EQ(Man().NewObjectFileBase("d0000001"), course.Folder() + "d0000001\\obj00008");
  EXPECT_EQ(Man().NewObjectFileBase("d0000001"), course.Folder() + "d0000001\\obj00009");
  EXPECT_EQ(Man().NewObjectNumber("D0000001"), 10);  // the same folder
  EXPECT_EQ(Man().NewObjectNumber("d0000009"), 1);   // no files yet
  // Leaving the course drops the pools; they are rebuilt from the disk.
  const std::string cap = course.Cap();
  Man().SetCourseFolder("");
  EXPECT_EQ(Man().NewObjectNumber("d0000001"), 0);
  Man().SetCourseFolder(cap);
  // Back to 8, because 8, 9 and 10 were handed out but no files with those numbers were made.
  EXPECT_EQ(Man().NewObjectNumber("d0000001"), 8);
}

TEST(MaterialMan, CourseJumpsAreReadUpToTheirCount) {
  CourseFixture course;
  const std::vector<SUCCEED_INFO>& entries = Man().SucceedEntries();
  // The fixture's file also holds a C0000004 key, but its item count of 2 ends the reading before
  // it.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "C0000000");
  EXPECT_EQ(entries[0].target, "c0000005");
  EXPECT_EQ(entries[0].variables, "all");
  EXPECT_EQ(entries[1].key, "C0000003");
  EXPECT_EQ(entries[1].target, "c0000009");
  // Nothing follows the colon in the file for this key, and an empty list of variables reads as
  // "all".
  EXPECT_EQ(entries[1].variables, "all");
  EXPECT_EQ(Man().FindSucceed("C0000004"), nullptr);
  EXPECT_EQ(Man().FindSucceed("c0000000"), nullptr);  // keys compare exactly

  // The first gap is used, not the number after the highest key, and the new key is an entry at
  // once, with an empty target.
  EXPECT_EQ(Man().NewId(3), "C0000001");
  std::string target, variables;
  Man().GetSucceedValues("C0000001", &target, &variables);
  EXPECT_EQ(target, "");
  EXPECT_EQ(variables, "all");
  EXPECT_TRUE(Man().SetSucceedValue1("C0000001", "c0000002"));
  Man().SetSucceedValue2("C0000001", "Q01,Q02");
  // The destination need not exist: the copy creates C0000002. A missing source gives false.
  EXPECT_TRUE(Man().CopySucceed("C0000001", "C0000002"));
  Man().GetSucceedValues("C0000002", &target, &variables);
  EXPECT_EQ(target, "c0000002");
  EXPECT_EQ(variables, "Q01,Q02");
  EXPECT_FALSE(Man().CopySucceed("C0000077", "C0000002"));
  // For an unknown key the target is emptied, not left at its old value; a null pointer skips the
  // part that is not wanted.
  Man().GetSucceedValues("C0000077", &target, nullptr);
  EXPECT_EQ(target, "");

  // C0000077 has no entry, so no key appears for it, while C0000002 is written as target, colon
  // and variables.
  EXPECT_EQ(Man().WriteSucceedEntries({"C0000002", "C0000077"}), 2);
  EXPECT_EQ(CapValue(course, "C0000002"), "c0000002:Q01,Q02");
  EXPECT_EQ(CapValue(course, "C0000077"), "<none>");
  EXPECT_TRUE(Man().IsSucceedChanged());
}

TEST(MaterialMan, SucceedValuesSplitAtTheFirstColon) {
  // Later colons belong to the variables, so c0000002:Q01:Q02 gives Q01:Q02. A missing colon or
  // nothing after it gives "all", and an empty target is allowed.
  struct Case {
    const char* value;
    const char* target;
    const char* variables;
  } cases[] = {
      {"c0000005:all", "c0000005", "all"}, {"c0000009:", "c0000009", "all"}, {"c0000002", "c0000002", "all"},
      {"c0000002:Q01:Q02", "c0000002", "Q01:Q02"}, {":Q01", "", "Q01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string target, variables;
    MaterialManC::ParseSucceedValue(c.value, target, variables);
    EXPECT_EQ(target, c.target);
    EXPECT_EQ(variables, c.variables);
  }
  EXPECT_EQ(MaterialManC::FormatSucceedValue("c1", "all"), "c1:all");
}

// A course jump leads to a folder beside the course; a value that points elsewhere is not followed.
TEST(MaterialMan, CourseJumpTargetsAreBareFolderNames) {
  // Dot names and both kinds of slash are refused. The check has to go by character, not by byte,
  // because 0x5C is also the backslash and the Japanese name must pass.
  struct Case {
    std::string target;
    bool accepted;
  } cases[] = {
      {"c0000005", true}, {"", true}, {Sjis("表示"), true},  // its second byte is 0x5C
      {"..", false},      {".", false}, {"..\\c0000001", false}, {"x/../../etc", false},
      {"\\abs", false},   {"a\\b", false}, {"a/b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(MaterialManC::IsBareFolderName(c.target), c.accepted);

    CourseFixture course(false);
    // The same target is tried by two routes, first read from the file here and then through
    // SetSucceedValue1, and both must apply the rule.
    vt_test::WriteFileBytes(course / "course.cap",
                            "[succeed]\r\nITEMCOUNT=1\r\nC0000000=" + c.target + ":all\r\n");
    ASSERT_TRUE(Man().SetCourseFolder(course.Cap()));
    std::string target, variables;
    Man().GetSucceedValues("C0000000", &target, &variables);
    // A refused target reads as empty, but the entry and its variables remain.
    EXPECT_EQ(target, c.accepted ? c.target : "");
    EXPECT_EQ(variables, "all");
    EXPECT_EQ(Man().SetSucceedValue1("C0000000", c.target), c.accepted);
  }
}

TEST(MaterialMan, HugeItemCountReadsOnlyTheKeysThatExist) {
  CourseFixture course(false);
  // Entries come out ordered by key, not in file order, and c0000007 is reported in capitals.
  // C0000003 has an empty value, C10000000 has a digit too many and CX000001 has a letter, so
  // three keys are left.
  vt_test::WriteFileBytes(course / "course.cap",
                          "[SUCCEED]\r\nITEMCOUNT=2147483647\r\nc0000007=b:x\r\nC0000002=a:\r\nC0000003=\r\n"
                          "C9999999=z:all\r\nC10000000=too:far\r\nCX000001=no:no\r\n");
  ASSERT_TRUE(Man().SetCourseFolder(course.Cap()));
  const std::vector<SUCCEED_INFO>& entries = Man().SucceedEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "C0000002");
  EXPECT_EQ(entries[1].key, "C0000007");
  EXPECT_EQ(entries[1].target, "b");
  EXPECT_EQ(entries[2].key, "C9999999");
}

TEST(MaterialMan, UnusableCourseCapOpensNoCourse) {
  struct Case {
    const char* name;
    // The length is passed because a string built from the bare literal would end at the first
    // zero byte, after 8 of the 13 bytes.
    std::string bytes;
  } cases[] = {{"zero bytes", std::string("[COMMON]\0\0\0\r\n", 13)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CourseFixture course(false);
    vt_test::WriteFileBytes(course / "course.cap", c.bytes);
    EXPECT_FALSE(Man().SetCourseFolder(course.Cap()));
    EXPECT_EQ(Man().GetCourseFolder(), "");
    // Refusing the file must not rewrite it.
    EXPECT_EQ(vt_test::ReadFileBytes(course / "course.cap"), c.bytes);
  }
  CourseFixture course(false);
  EXPECT_FALSE(Man().SetCourseFolder(course.Folder() + "missing.cap"));
  EXPECT_EQ(Man().GetCourseFolderPath(), "");
  // The path names a folder, not a file.
  EXPECT_FALSE(Man().SetCourseFolder(course.Folder() + "d0000001"));
}

TEST(MaterialMan, SwitchingToTheSameCourseInAnotherCaseDoesNothing) {
  CourseFixture course;
  Man().SetChanged(true);
  EXPECT_EQ(Man().NewId(3), "C0000001");  // in memory only
  EXPECT_TRUE(Man().SetCourseFolder(ToUpperMb(course.Cap())));
  // The first spelling is kept. A real reopening would lose the flag and the jump added above,
  // since neither is in the file.
  EXPECT_EQ(Man().GetCourseFolder(), course.Cap());
  EXPECT_TRUE(Man().IsChanged());
  EXPECT_NE(Man().FindSucceed("C0000001"), nullptr);
}

TEST(MaterialMan, LeavingACoursePrunesJumpsThatNoLongerExist) {
  CourseFixture course;
  StringList tree_ids = {"C0000003"};
  // Reports the jumps still in use when the course is left. It reads tree_ids by reference, so
  // clearing the list later changes the answer.
  Man().SetCourseJumpCollector([&](StringList& ids) { ids = tree_ids; });
  Man().MarkSucceedChanged();
  Man().SetCourseFolder("");
  EXPECT_EQ(CapValue(course, "C0000000"), "<none>");
  // The surviving value stays as it was in the file; it is not rewritten as c0000009:all.
  EXPECT_EQ(CapValue(course, "C0000003"), "c0000009:");
  EXPECT_EQ(CapValue(course, "C0000004"), "c0000010:Q01");  // never read, never touched
  EXPECT_EQ(CapValue(course, "ITEMCOUNT"), "1");

  // A tree without course jumps empties the table.
  tree_ids.clear();
  ASSERT_TRUE(Man().SetCourseFolder(course.Cap()));
  Man().MarkSucceedChanged();
  Man().SetCourseFolder("");
  EXPECT_EQ(CapValue(course, "C0000003"), "<none>");
  EXPECT_EQ(CapValue(course, "ITEMCOUNT"), "0");
}

TEST(MaterialMan, WithoutTheMainWindowTheTableIsNotPruned) {
  CourseFixture course;
  const std::string before = vt_test::ReadFileBytes(course / "course.cap");
  // This test sets no collector, so nothing can say which jumps are in use, and a table marked as
  // changed must still leave the file as it was.
  Man().MarkSucceedChanged();
  Man().SetCourseFolder("");
  EXPECT_EQ(vt_test::ReadFileBytes(course / "course.cap"), before);
}

TEST(MaterialMan, ClassifyCoursePath) {
  CourseFixture course;
  const std::string folder = course.Folder();
  // The rows show the results: -2 for no path, -1 outside the course, 1 for the course folder
  // itself, 2 inside the named subfolder or, with none named, inside a screen folder, 0 for a page
  // folder other than the named one, and 3 for other folders of the course. Case and a final
  // backslash do not matter, and whole folder names are compared, so commonx is not common.
  struct Case {
    std::string path;
    std::string subfolder;
    int expected;
  } cases[] = {
      {"", "", -2},
      {folder.substr(0, folder.size() - 1), "common", 1},
      {folder, "", 1},
      {ToUpperMb(folder) + "COMMON", "common", 2},
      {folder + "common\\x\\", "common", 2},
      {folder + "d0000001\\", "", 2},
      {folder + "D0000001", "common", 0},
      {folder + "e0000001\\sub", "common", 0},
      {folder + "T0000001", "d0000001", 0},
      {folder + "images", "common", 3},
      {folder + "commonx", "common", 3},
      {InternalPath(course.dir() / "other"), "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " | " + c.subfolder);
    EXPECT_EQ(ClassifyCoursePath(c.path, c.subfolder), c.expected);
  }
  Man().SetCourseFolder("");
  // The same path gave 1 above; with no course open it counts as outside.
  EXPECT_EQ(ClassifyCoursePath(folder, ""), -1);
}

}  // namespace
