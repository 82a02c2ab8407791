// New objects with their files, and the copies of screens and screen groups from a library folder
// or the course itself into new ids, in temporary folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/appenv.h"
#include "flow/flowboxman.h"
#include "core/pathutil.h"
#include "tests/flow/flowchart_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace flow_test;
namespace fs = std::filesystem;

// Counts files and folders at every depth, without the starting folder itself. The tests take the
// count before and after an operation, so an unchanged number means that nothing was left behind.
// The folder must exist, as the iterator throws otherwise.
int CountEntries(const fs::path& folder) {
  int n = 0;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) ++n;
  return n;
}

// A library folder (the environment's other-course folder) for the time of a test.
class Library {
 public:
  Library() { GetAppEnv().SetOtherCourseFolder(vt_test::InternalPath(root_)); }
  // Clears the process-wide setting and does not put an earlier folder back, so two libraries must
  // not overlap in one test.
  ~Library() { GetAppEnv().SetOtherCourseFolder(""); }
  fs::path operator/(const std::string& relative) const { return root_ / relative; }
  // Makes the parent folders first, so a test can name a nested path straight away. The library
  // root itself comes into being with the first file written.
  void Write(const std::string& relative, const std::string& bytes) const {
    fs::create_directories((root_ / relative).parent_path());
    vt_test::WriteFileBytes(root_ / relative, bytes);
  }
  // The folder that holds the library root. Tests use it to place a file just outside the library,
  // where a link must not reach.
  const vt_test::TempDir& dir() const { return dir_; }

 private:
  vt_test::TempDir dir_;
  // Initialised from dir_, so it has to stay declared after it. Both are ready before the
  // constructor body reads root_.
  fs::path root_ = dir_ / "lib";
};

TEST(FlowBoxCopy, IdsThatMayNameFiles) {
  // The accepted form is one letter and exactly seven digits. The row with the dots and
  // backslashes is also eight characters long, so a check of the length alone would let it through
  // as a path out of the course folder.
  const std::pair<const char*, bool> rows[] = {
      {"d0000001", true},  {"F1234567", true},   {"B0000001", true},  {"d000001", false},
      {"d00000011", false}, {"d..\\..\\1", false}, {"10000001", false}, {"d000000x", false},
      {"", false},
  };
  for (const auto& [id, ok] : rows) EXPECT_EQ(IsObjectIdForm(id), ok) << id;
}

TEST(FlowBoxCopy, NewPartsGetNewObjectsWithTheirFiles) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  struct Row {
    int kind;
    char letter;
    const char* title;     // expected; "=" the id
    const char* file;      // relative to the course folder after the id; "" none
  };
  const Row rows[] = {
      {3, 'd', "=", "\\text.html"},
      {5, 'f', "=", ".flw"},
      {4, 'B', "", ""},
      {7, 'C', "Other course", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    DFlowBoxManC& boxes = c.Boxes();
    // Taken anew for each row, because the rows before it have already added their files to the
    // same course.
    const int entries = CountEntries(c.course.native());
    // The same title and course id are passed for each kind. The rows show that only kind 7 takes
    // them over: kinds 3 and 5 are titled by their new id, and kind 4 gets an empty title.
    const std::uint32_t id =
        boxes.InsertPart(row.kind, c.Junction(0, 0), 0, "", "Other course", nullptr, "c0000002", 0, 0);
    ASSERT_NE(id, 0u);
    const std::string name = c.Flow().DataMan().GetItemName(id);
    ASSERT_TRUE(IsObjectIdForm(name)) << name;
    EXPECT_EQ(name[0], row.letter);
    EXPECT_EQ(c.Flow().DataMan().GetItemTitle(id), std::string(row.title) == "=" ? name : row.title);
    if (*row.file != 0) {
      EXPECT_TRUE(FileExists(c.course.Folder() + name + row.file));
    } else {
      EXPECT_EQ(CountEntries(c.course.native()), entries);
    }
    if (row.kind == 3) {
      EXPECT_TRUE(FileExists(c.course.Folder() + name + "\\frame.scn"));
    }
    // A course jump makes no file. The target course is kept in the environment under the new
    // object's id, so it is read back from there.
    if (row.kind == 7) {
      std::string value;
      GetAppEnv().GetSucceedValues(name, &value, nullptr);
      EXPECT_EQ(value, "c0000002");
    }
  }
}

TEST(FlowBoxCopy, AWrapOfAPartThatCannotStandInAScreenGroupWritesNothing) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  DFlowBoxManC& boxes = c.Boxes();
  const int entries = CountEntries(c.course.native());
  const std::string before = DumpModel(c.Flow());
  // The screen alone could be wrapped, but the kFlowNone part beside it makes the whole call
  // return 0. The checks that follow prove that no file was written for the first part before the
  // second was refused.
  EXPECT_EQ(boxes.WrapInScreenGroup({{kFlowScreen, "", "", ""}, {kFlowNone, "", "", ""}}, 0, 0, false, false, 0), 0u);
  EXPECT_EQ(CountEntries(c.course.native()), entries);
  EXPECT_EQ(DumpModel(c.Flow()), before);
}

TEST(FlowBoxCopy, ALibraryScreenBringsTheFilesItLinksInsideTheLibrary) {
  ChartCourse c;
  Library lib;
  lib.Write("d0000007/text.html",
            "<HTML><HEAD><TITLE>lib</TITLE></HEAD><BODY>"
            "<IMG SRC=\"../shared/pic.png\"><IMG SRC=\"../shared/kept.png\"><IMG SRC=\"../../outside.png\">"
            "<IMG SRC=\"own.png\"></BODY></HTML>\r\n");
  lib.Write("d0000007/own.png", "OWN");
  lib.Write("shared/pic.png", "PIC");
  lib.Write("shared/kept.png", "LIB");
  // The file really exists above the library root, where "../../outside.png" leads from d0000007.
  // Its absence from the course afterwards is therefore due to the refused link and not to a
  // missing source.
  vt_test::WriteFileBytes(lib.dir() / "outside.png", "OUT");
  fs::create_directories(c.course / "shared");
  vt_test::WriteFileBytes(c.course / "shared/kept.png", "COURSE");
  const fs::path working = fs::current_path();

  EXPECT_EQ(DFlowBoxManC::CopyScreenFiles("d0000007", "d0000099", 6, 0), 1);
  // The current folder belongs to the whole process, so a copy that changed it would disturb later
  // relative paths.
  EXPECT_EQ(fs::current_path(), working);
  EXPECT_EQ(vt_test::ReadFileBytes(c.course / "d0000099/own.png"), "OWN");
  EXPECT_TRUE(fs::exists(c.course / "d0000099/text.html"));
  EXPECT_EQ(vt_test::ReadFileBytes(c.course / "shared/pic.png"), "PIC");
  // A file of that name in the course stays; a link out of the library is not followed.
  EXPECT_EQ(vt_test::ReadFileBytes(c.course / "shared/kept.png"), "COURSE");
  // The two places where a followed link could have ended: above the course, as seen from the new
  // screen's folder, or in the course folder itself.
  EXPECT_FALSE(fs::exists(c.course.native().parent_path() / "outside.png"));
  EXPECT_FALSE(fs::exists(c.course / "outside.png"));
}

TEST(FlowBoxCopy, ACourseScreenCopiesOnlyItsFolder) {
  ChartCourse c;
  const int screen_entries = CountEntries(c.course / "d0000001");
  const int entries = CountEntries(c.course.native());
  EXPECT_EQ(DFlowBoxManC::CopyObjectFiles("d0000001", "d0000098", 4, 0), 1);
  EXPECT_EQ(CountEntries(c.course / "d0000098"), screen_entries);
  // The extra one is the new folder, which CountEntries leaves out when it starts there. A screen
  // folder with two entries makes the course grow by three.
  EXPECT_EQ(CountEntries(c.course.native()), entries + screen_entries + 1);
}

// The start and end screens share the digits of their group and differ in the letter, so f0000003
// goes with t0000003 and e0000003. Copying to f0000077 has to rename the start screen's folder to
// t0000077 as well.
TEST(FlowBoxCopy, AScreenGroupBringsItsStartAndEndScreens) {
  ChartCourse c;
  Library lib;
  const std::string flow = vt_test::ReadFileBytes(c.course / "f0000001.flw");
  lib.Write("f0000003.flw", flow);
  lib.Write("t0000003/text.html", "<HTML><HEAD><TITLE>start</TITLE></HEAD><BODY></BODY></HTML>\r\n");
  lib.Write("t0000003/obj00001.png", "PNG");
  // No end screen folder: skipped.
  EXPECT_EQ(DFlowBoxManC::CopyObjectFiles("f0000003", "f0000077", 6, 1), 1);
  EXPECT_EQ(vt_test::ReadFileBytes(c.course / "f0000077.flw"), flow);
  EXPECT_TRUE(fs::exists(c.course / "t0000077/text.html"));
  EXPECT_EQ(vt_test::ReadFileBytes(c.course / "t0000077/obj00001.png"), "PNG");
  EXPECT_FALSE(fs::exists(c.course / "e0000077"));

  // A missing source fails.
  EXPECT_EQ(DFlowBoxManC::CopyFlowFiles("f0000004", "f0000078", 6, 1), 0);
  EXPECT_FALSE(fs::exists(c.course / "f0000078.flw"));
}

TEST(FlowBoxCopy, MalformedIdsAndEscapingNamesAreRefused) {
  ChartCourse c;
  Library lib;
  lib.Write("d0000007/text.html", "<HTML><BODY></BODY></HTML>\r\n");
  lib.Write("f0000003.flw", "x");
  const int entries = CountEntries(c.course.native());
  struct Row {
    const char* source;
    const char* target;
  };
  // Both good sources exist on disk, so the rows that use them fail because of the ids. The rows
  // cover paths in either id, a wrong digit count, letters that differ between source and target,
  // and a branch, which has no files to copy. Each pair goes through all three functions, so none
  // relies on another to check the ids.
  const Row rows[] = {
      {"d0000007", "d..\\..\\1"}, {"..\\..\\x", "d0000099"}, {"d000007", "d0000099"}, {"d0000007", "f0000099"},
      {"f0000003", "d0000099"},   {"B0000001", "B0000002"}, {"f0000003", "f..\\0001"}, {"", ""},
      {"d0000008", "d0000099"},  // no such screen
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.source) + " -> " + row.target);
    EXPECT_EQ(DFlowBoxManC::CopyObjectFiles(row.source, row.target, 6, 0), 0);
    EXPECT_EQ(DFlowBoxManC::CopyScreenFiles(row.source, row.target, 6, 0), 0);
    EXPECT_EQ(DFlowBoxManC::CopyFlowFiles(row.source, row.target, 6, 1), 0);
  }
  EXPECT_EQ(CountEntries(c.course.native()), entries);
}

}  // namespace
