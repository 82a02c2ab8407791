// The course folder dialogs' rules and the course chooser's, on a fake mount table whose drive is
// a temporary folder of courses: the start folder, the course test with and without the exclude
// flag, course names, the information line, opening rows, the up button and OK.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/appprofile.h"
#include "course/selectproj.h"
#include "platform/text/cp932.h"
#include "storage/materialman.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::WriteFileBytes;

class RecordingDialog : public ProjDialogHostI {
 public:
  void ShowList(const std::vector<PROJ_LIST_ITEM>& items, int selected) override {
    names.clear();
    for (const PROJ_LIST_ITEM& item : items) names.push_back(item.name);
    shown_selection = selected;
  }
  void PostOk() override { ++oks; }
  std::vector<std::string> names;
  int shown_selection = -2;
  int oks = 0;
};

// Counts the derived dialog's hooks.
class CountingChooser : public SelectProjModelC {
 public:
  using SelectProjModelC::SelectProjModelC;
  void OnSelectionChanged() override { ++changes; }
  void OnListFilled() override { ++fills; }
  int changes = 0;
  int fills = 0;
};

class ProjDialog : public testing::Test {
 protected:
  void SetUp() override {
    sfs::create_directories(dir_ / "disk" / "courses" / "plain" / "inner");
    sfs::create_directories(dir_ / "Desktop");
    WriteFileBytes(dir_ / "disk" / "courses" / "c1" / "course.cap", "[COMMON]\r\nCOURSE=" + Sjis("算数") + "\r\n");
    WriteFileBytes(dir_ / "disk" / "courses" / "c2" / "course.cap", "[COMMON]\r\nMAIN=f0000001.flw\r\n");
    WriteFileBytes(dir_ / "disk" / "courses" / "Open" / "course.cap", "[COMMON]\r\nCOURSE=Open\r\n");
    sfs::create_directories(dir_ / "disk" / "courses" / "fake" / "course.cap");  // a folder, not a file
    volumes_.table = "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + (dir_ / "disk").string() + " ext4 rw 0 0\n";
    chooser_.SetDesktopFolder(InternalPath(dir_ / "Desktop"));
    rules_.SetHost(&dialog_);
  }
  void TearDown() override { GetMaterialMan().SetCourseFolder(""); }

  // Starts the dialog in the courses folder and selects the row named `name`.
  void StartInCourses(bool exclude) {
    rules_.SetStartFolder(courses_, exclude);
    rules_.Start();
  }
  int Row(const std::string& name) const {
    for (size_t i = 0; i < rules_.entries().size(); ++i)
      if (rules_.entries()[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return -1;
  }

  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_{"HOME", "/nonexistent-home"};
  vt_test::SettingsSandbox settings_{{}};
  vt_test::FakeVolumes volumes_;
  DirSlctModelC chooser_{volumes_};
  CountingChooser rules_{chooser_};
  RecordingDialog dialog_;
  std::string disk_ = InternalPath(dir_ / "disk");
  std::string courses_ = InternalPath(dir_ / "disk" / "courses");
};

TEST_F(ProjDialog, TheStartFolderSetsTheLocation) {
  struct Start {
    const char* name;
    std::string folder;
    std::vector<unsigned> stack;
    std::string current;
  };
  const Start rows[] = {
      {"a local folder", courses_, {0, 1, 6}, courses_},
      {"a network path", "\\\\server\\share\\courses", {}, ""},
      {"nothing", "", {}, ""},
  };
  for (const Start& row : rows) {
    SCOPED_TRACE(row.name);
    rules_.SetStartFolder(row.folder, true);
    EXPECT_EQ(rules_.stack(), row.stack);
    EXPECT_EQ(rules_.current_folder(), row.current);
    EXPECT_TRUE(rules_.group().empty());
    EXPECT_TRUE(rules_.exclude_open_course());
  }
  // The empty location shows the desktop.
  rules_.Start();
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0}));
  EXPECT_EQ(dialog_.names, (std::vector<std::string>{Sjis("ﾏｲ ｺﾝﾋﾟｭｰﾀ"), Sjis("ﾏｲ ﾈｯﾄﾜｰｸ")}));
  EXPECT_EQ(chooser_.location(), (DirLocation{0}));
}

TEST_F(ProjDialog, CoursesAreFoldersWithACourseCapAndTheOpenOneMayBeRefused) {
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(InternalPath(dir_ / "disk" / "courses" / "Open" / "course.cap")));
  struct Flag {
    const char* name;
    bool exclude;
    bool open_is_course_for_ok;
  };
  for (const Flag& row : {Flag{"without the flag", false, true}, Flag{"with the flag", true, false}}) {
    SCOPED_TRACE(row.name);
    StartInCourses(row.exclude);
    EXPECT_EQ(dialog_.names, (std::vector<std::string>{"c1", "c2", "fake", "Open", "plain"}));
    struct Case {
      const char* row;
      bool course;          // for the information
      bool course_for_ok;   // for images, OK and opening
    };
    const Case cases[] = {{"c1", true, true},
                          {"c2", true, true},
                          {"fake", false, false},
                          {"plain", false, false},
                          {"Open", true, row.open_is_course_for_ok}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.row);
      const int index = Row(c.row);
      EXPECT_EQ(rules_.IsCourse(index, false), c.course);
      EXPECT_EQ(rules_.IsCourse(index, true), c.course_for_ok);
      EXPECT_EQ(rules_.GetItemImage(index), c.course_for_ok ? DirSlctModelC::kImageCourse : 7);
      rules_.SetSelectedIndex(index);
      const SELECT_PROJ_INFO info = rules_.Information();
      EXPECT_EQ(info.folder_name, c.row);
      EXPECT_EQ(info.details_enabled, c.course);
      EXPECT_EQ(info.ok_enabled, c.course_for_ok);
      if (!c.course) {
        EXPECT_EQ(info.info, Sjis("教材ではありません"));
      }
    }
    EXPECT_FALSE(rules_.IsCourse(-1, false));
    EXPECT_FALSE(rules_.IsCourse(100, false));
  }
  // No row is selected: nothing to describe or open.
  rules_.SetSelectedIndex(-1);
  const SELECT_PROJ_INFO none = rules_.Information();
  EXPECT_EQ(none.folder_name, "");
  EXPECT_FALSE(none.ok_enabled);
  EXPECT_FALSE(none.details_enabled);
  EXPECT_EQ(rules_.DetailsCap(), "");
  // At my computer no row is a course.
  rules_.OpenEntry(-1);
  rules_.Up();
  rules_.Up();
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1}));
  for (size_t i = 0; i < rules_.entries().size(); ++i) EXPECT_FALSE(rules_.IsCourse(static_cast<int>(i), false));
}

TEST_F(ProjDialog, CourseNamesComeFromTheCourseCap) {
  StartInCourses(false);
  rules_.SetSelectedIndex(Row("c1"));
  EXPECT_EQ(rules_.InfoLabel(), Sjis("教材名"));
  EXPECT_EQ(rules_.Information().info, Sjis("算数"));
  rules_.SetSelectedIndex(Row("c2"));
  EXPECT_EQ(rules_.Information().info, "");
  const int fills = rules_.fills;
  rules_.ShowCourseNames(true);
  EXPECT_EQ(rules_.fills, fills + 1);
  // Courses show their names (empty without a COURSE key); other folders their folder names.
  EXPECT_EQ(dialog_.names, (std::vector<std::string>{Sjis("算数"), "", "fake", "Open", "plain"}));
  EXPECT_EQ(dialog_.shown_selection, 1);
  EXPECT_EQ(rules_.selected_index(), 1);
  EXPECT_EQ(rules_.InfoLabel(), Sjis("ﾌｫﾙﾀﾞ:"));
  EXPECT_EQ(rules_.Information().info, "c2");
  EXPECT_EQ(rules_.DetailsCap(), courses_ + "\\c2\\course.cap");

  // The choice goes to the profile and comes back from it.
  rules_.StoreProfile();
  EXPECT_EQ(GetProfileInt("System", "DispCourseName", -1), 1);
  CountingChooser other(chooser_);
  other.LoadProfile();
  EXPECT_TRUE(other.course_names());
  rules_.ShowCourseNames(false);
  rules_.StoreProfile();
  EXPECT_EQ(GetProfileInt("System", "DispCourseName", -1), 0);
  other.LoadProfile();
  EXPECT_FALSE(other.course_names());
}

TEST_F(ProjDialog, OpeningARowEntersFoldersAndChoosesCourses) {
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(InternalPath(dir_ / "disk" / "courses" / "Open" / "course.cap")));
  StartInCourses(true);
  // A course is chosen at once, as OK.
  rules_.OpenEntry(Row("c1"));
  EXPECT_EQ(dialog_.oks, 1);
  EXPECT_EQ(rules_.current_folder(), courses_);
  // The open course is entered instead; then its (empty) contents are the list.
  const int changes = rules_.changes;
  rules_.OpenEntry(Row("Open"));
  EXPECT_EQ(dialog_.oks, 1);
  EXPECT_EQ(rules_.current_folder(), courses_ + "\\Open");
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1, 6}));
  EXPECT_EQ(rules_.changes, changes + 1);
  EXPECT_TRUE(dialog_.names.empty());
  EXPECT_EQ(chooser_.current(), courses_ + "\\Open");
  // No row: nothing.
  rules_.OpenEntry(-1);
  EXPECT_EQ(rules_.changes, changes + 1);

  // From the desktop a folder is a drive's folder; my computer is pushed, a drive too.
  rules_.SetStartFolder("", false);
  rules_.Start();
  rules_.OpenEntry(0);  // my computer
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1}));
  rules_.OpenEntry(1);  // the second drive
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1, 6}));
  EXPECT_EQ(rules_.current_folder(), disk_);
  EXPECT_EQ(dialog_.names, (std::vector<std::string>{"courses"}));
  sfs::create_directories(dir_ / "Desktop" / "mine");
  chooser_.Pick(0);  // the desktop, in the box
  rules_.OnChooserPicked();
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0}));
  EXPECT_EQ(rules_.current_folder(), InternalPath(dir_ / "Desktop"));
  ASSERT_EQ(dialog_.names, (std::vector<std::string>{Sjis("ﾏｲ ｺﾝﾋﾟｭｰﾀ"), Sjis("ﾏｲ ﾈｯﾄﾜｰｸ"), "mine"}));
  rules_.OpenEntry(2);
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1, 6}));
  EXPECT_EQ(rules_.current_folder(), InternalPath(dir_ / "Desktop" / "mine"));
}

TEST_F(ProjDialog, TheUpButtonClimbsToMyComputerAndStopsAtTheDesktop) {
  rules_.SetStartFolder(courses_ + "\\plain\\inner", false);
  rules_.Start();
  struct Step {
    std::vector<unsigned> stack;
    std::string current;
  };
  const Step steps[] = {
      {{0, 1, 6}, courses_ + "\\plain"},
      {{0, 1, 6}, courses_},
      {{0, 1, 6}, disk_},               // the drive's root
      {{0, 1}, ""},                     // my computer
      {{0}, InternalPath(dir_ / "Desktop")},
      {{0}, InternalPath(dir_ / "Desktop")},  // nothing more at the desktop
  };
  int changes = rules_.changes;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.current);
    rules_.Up();
    EXPECT_EQ(rules_.stack(), step.stack);
    EXPECT_EQ(rules_.current_folder(), step.current);
    EXPECT_EQ(chooser_.location(), DirLocation(step.stack.begin(), step.stack.end()));
    EXPECT_EQ(chooser_.current(), step.current);
  }
  EXPECT_EQ(rules_.changes, changes + 5);
  // The root drive climbs folder by folder to its root "\".
  rules_.SetStartFolder("\\usr", false);
  rules_.Up();
  EXPECT_EQ(rules_.current_folder(), "\\");
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1, 6}));
  rules_.Up();
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1}));
}

TEST_F(ProjDialog, OkTakesTheSelectedRowsParentAndTheTypedName) {
  StartInCourses(false);
  // Nothing selected: the dialog stays.
  EXPECT_FALSE(rules_.Accept("c1"));
  rules_.SetSelectedIndex(Row("c2"));
  EXPECT_TRUE(rules_.Accept("typed"));
  std::string chosen;
  rules_.GetSelectedPath(chosen);
  EXPECT_EQ(chosen, courses_ + "\\typed");
  // At my computer nothing can be chosen.
  rules_.SetStartFolder(courses_, false);
  rules_.Start();
  rules_.Up();
  rules_.Up();
  rules_.SetSelectedIndex(0);
  EXPECT_FALSE(rules_.Accept("x"));
}

TEST_F(ProjDialog, TheChoosersPickAndTheListsKeysReachTheRules) {
  StartInCourses(false);
  const int changes = rules_.changes;
  // Picking "my computer" in the box.
  int index = -1;
  for (size_t i = 0; i < chooser_.items().size(); ++i)
    if (chooser_.items()[i].type == DirSlctModelC::kMyComputer) index = static_cast<int>(i);
  chooser_.Pick(index);
  rules_.OnChooserPicked();
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(rules_.current_folder(), "");
  EXPECT_EQ(dialog_.names.size(), 2u);
  EXPECT_EQ(rules_.changes, changes + 1);
  // A key other than Enter only reports; Enter opens the selected row.
  rules_.OnListKeyUp(40);
  EXPECT_EQ(rules_.changes, changes + 2);
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1}));
  rules_.SetSelectedIndex(1);
  rules_.OnListKeyUp(ProjDialogModelC::kEnterKey);
  EXPECT_EQ(rules_.stack(), (std::vector<unsigned>{0, 1, 6}));
  EXPECT_EQ(rules_.current_folder(), disk_);
}

}  // namespace
