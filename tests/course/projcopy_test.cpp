// The course copy dialog's rules on a fake mount table whose drive is a temporary folder: where a
// copy goes (never over a course), what the exclusions leave out, when "ｺﾋﾟｰ" can be pressed, the
// target pane's new folder, delete and rename with what they refuse, and what the user is told
// when a copy, a new course folder or a new folder fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/appenv.h"
#include "core/progress.h"
#include "course/projcopy.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/storage/zip_fixture.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"

namespace {

namespace sfs = std::filesystem;
namespace ui = platform::ui;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::WriteFileBytes;
using zip_test::TreeOf;
using zip_test::Utf8;

class RecordingPane : public ProjCopyPaneHostI {
 public:
  void ShowList(const std::vector<PROJ_LIST_ITEM>& items, int) override {
    names.clear();
    images.clear();
    for (const PROJ_LIST_ITEM& item : items) {
      names.push_back(item.name);
      images.push_back(item.image);
    }
    ++fills;
  }
  void PostOk() override { ++oks; }
  void ShowLabel(const std::string& folder) override { label = folder; }
  std::vector<std::string> names;
  std::vector<int> images;
  std::string label;
  int fills = 0;
  int oks = 0;
};

class RecordingProgress : public ProgressWindowI {
 public:
  RecordingProgress() : previous_(SetProgressWindow(this)) {}
  ~RecordingProgress() override { SetProgressWindow(previous_); }
  void Begin(int range, const std::string&) override {
    this->range = range;
    ++begun;
  }
  void Step() override { ++steps; }
  void End() override { ++ended; }
  int range = 0, steps = 0, begun = 0, ended = 0;

 private:
  ProgressWindowI* previous_;
};

// The program's course access whose new course folders cannot be made.
class NoNewCourseFolders : public MaterialCourseAccessC {
 public:
  NoNewCourseFolders() : MaterialCourseAccessC(GetMaterialMan(), GetFileManager()) {
    previous_ = GetAppEnv().GetCourseAccess();
    GetAppEnv().SetCourseAccess(this);
  }
  ~NoNewCourseFolders() override { GetAppEnv().SetCourseAccess(previous_); }
  std::string CreateCourseFolder(const std::string&) override { return ""; }

 private:
  CourseAccessI* previous_;
};

class ProjCopy : public testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(Courses() / "c1" / "course.cap", "[COMMON]\r\nCOURSE=Sums\r\n");
    WriteFileBytes(Courses() / "c1" / "d0000001" / "text.html", "<html>");
    WriteFileBytes(Courses() / "c1" / "d0000001" / "a.wmf", "w");
    WriteFileBytes(Courses() / "c1" / "d0000001" / "b.ILS", "i");
    WriteFileBytes(Courses() / "c1" / "c.emf", "e");
    WriteFileBytes(Courses() / "c1" / "keep.png", "p");
    WriteFileBytes(Courses() / "c1" / "mirntemplate" / "t.txt", "t");
    WriteFileBytes(Courses() / "c1" / "sub" / "MirnTemplate" / "u.txt", "u");
    WriteFileBytes(Courses() / "nameless" / "course.cap", "[COMMON]\r\nMAIN=f0000001.flw\r\n");
    sfs::create_directories(Courses() / "plain");
    sfs::create_directories(Target());
    volumes_.table = "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + (dir_ / "disk").string() + " ext4 rw 0 0\n";
    source_chooser_.SetDesktopFolder(InternalPath(dir_ / "Desktop"));
    target_chooser_.SetDesktopFolder(InternalPath(dir_ / "Desktop"));
    sfs::create_directories(dir_ / "Desktop");
    copy_.source().SetPaneHost(&source_);
    copy_.target().SetPaneHost(&target_);
  }
  void TearDown() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  sfs::path Courses() const { return dir_ / "disk" / "courses"; }
  sfs::path Target() const { return dir_ / "disk" / "target"; }

  // Both panes start in the courses folder; the target pane then goes to `target` when given.
  void Start(const sfs::path& target = {}) {
    copy_.SetStartFolder(InternalPath(Courses()));
    copy_.source().Start();
    copy_.target().Start();
    if (!target.empty()) {
      copy_.target().SetStartFolder(InternalPath(target), false);
      copy_.target().Start();
    }
  }
  static int Row(const ProjCopyPaneC& pane, const std::string& name) {
    for (size_t i = 0; i < pane.entries().size(); ++i)
      if (pane.entries()[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return -1;
  }
  void SelectSource(const std::string& name) { copy_.source().SetSelectedIndex(Row(copy_.source(), name)); }
  void SelectTarget(const std::string& name) { copy_.target().SetSelectedIndex(Row(copy_.target(), name)); }

  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_{"HOME", "/nonexistent-home"};
  vt_test::SettingsSandbox settings_{{}};
  ui::ScopedRecordingUi ui_;
  vt_test::FakeVolumes volumes_;
  DirSlctModelC source_chooser_{volumes_};
  DirSlctModelC target_chooser_{volumes_};
  ProjectCopyModelC copy_{source_chooser_, target_chooser_};
  RecordingPane source_;
  RecordingPane target_;
};

TEST_F(ProjCopy, ACopyNeverGoesOverACourse) {
  Start(Target());
  SelectSource("c1");
  ASSERT_TRUE(copy_.CopyPathsValid());
  const auto original = TreeOf(Courses() / "c1");
  // Into an empty folder under its own name, then into a new course folder beside it.
  struct Step {
    const char* name;
    sfs::path expected;
  };
  for (const Step& step : {Step{"first", Target() / "c1"}, Step{"second", Target() / "c0000001"},
                           Step{"third", Target() / "c0000002"}}) {
    SCOPED_TRACE(step.name);
    ui_.Clear();
    ASSERT_TRUE(copy_.RunCopy(false, false));
    EXPECT_EQ(copy_.last_copy().status, COURSE_COPY_RESULT::kCopied);
    EXPECT_EQ(copy_.last_copy().destination, InternalPath(step.expected));
    EXPECT_EQ(TreeOf(step.expected), original);
    copy_.ReportCopy();
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].caption, Sjis("確認"));
    EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材ｺﾋﾟｰが完了しました。"));
    EXPECT_EQ(ui_.boxes()[0].style, ui::MB_OK | ui::MB_ICONINFORMATION);
  }
  // The first copy was not touched by the later ones, and the target list shows them all.
  EXPECT_EQ(TreeOf(Target() / "c1"), original);
  EXPECT_EQ(target_.names, (std::vector<std::string>{"c0000001", "c0000002", "c1"}));
  EXPECT_EQ(target_.images, (std::vector<int>{13, 13, 13}));
}

TEST_F(ProjCopy, ACopyIntoItsOwnFolderMakesASiblingAndRefillsBothLists) {
  Start();
  SelectSource("c1");
  const int source_fills = source_.fills;
  RecordingProgress progress;
  ASSERT_TRUE(copy_.RunCopy(false, false));
  EXPECT_EQ(copy_.last_copy().destination, InternalPath(Courses() / "c0000001"));
  EXPECT_EQ(TreeOf(Courses() / "c0000001"), TreeOf(Courses() / "c1"));
  EXPECT_GT(source_.fills, source_fills);
  EXPECT_EQ(source_.names, (std::vector<std::string>{"c0000001", "c1", "nameless", "plain"}));
  // File by file through the progress window, which is closed again.
  EXPECT_EQ(progress.begun, 1);
  EXPECT_EQ(progress.ended, 1);
  EXPECT_GE(progress.range, 11);
  EXPECT_EQ(progress.steps, 12);
}

TEST_F(ProjCopy, TheExclusionsLeaveOutWorkFilesAndTemplateFolders) {
  struct Case {
    bool work, templates;
    std::vector<std::string> missing;
  };
  const Case cases[] = {
      {false, false, {}},
      {true, false, {"d0000001/a.wmf", "d0000001/b.ILS", "c.emf"}},
      {false, true, {"mirntemplate", "mirntemplate/t.txt", "sub/MirnTemplate", "sub/MirnTemplate/u.txt"}},
      {true,
       true,
       {"d0000001/a.wmf", "d0000001/b.ILS", "c.emf", "mirntemplate", "mirntemplate/t.txt", "sub/MirnTemplate",
        "sub/MirnTemplate/u.txt"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.work << c.templates);
    const sfs::path target = Target() / std::to_string(++n);
    sfs::create_directories(target);
    const COURSE_COPY_RESULT result =
        CopyCourseFolder(InternalPath(Courses() / "c1"), InternalPath(target), c.work, c.templates);
    ASSERT_EQ(result.status, COURSE_COPY_RESULT::kCopied);
    auto expected = TreeOf(Courses() / "c1");
    for (const std::string& gone : c.missing) ASSERT_EQ(expected.erase(gone), 1u) << gone;
    EXPECT_EQ(TreeOf(target / "c1"), expected);
  }
}

// A target that leads into the course by any spelling (a link to the course, to one of its folders)
// is refused before anything is written; links out of the course and FIFOs are not copied and are
// named in the one text the user gets; the progress never runs past its range.
TEST_F(ProjCopy, TheCopyStaysOutOfItselfAndFollowsNoLink) {
  const sfs::path course = Courses() / "c1";
  const auto before = TreeOf(course);
  sfs::create_directories(Target());
  sfs::create_directory_symlink(course, Target() / "to-course");
  sfs::create_directory_symlink(course / "sub", Target() / "to-sub");
  for (const char* link : {"to-course", "to-sub"}) {
    SCOPED_TRACE(link);
    RecordingProgress progress;
    const COURSE_COPY_RESULT result =
        CopyCourseFolder(InternalPath(course), InternalPath(Target() / link), false, false);
    EXPECT_EQ(result.status, COURSE_COPY_RESULT::kFailed);
    EXPECT_NE(result.error.find(link), std::string::npos);
    EXPECT_EQ(TreeOf(course), before) << "nothing written into the course";
    EXPECT_EQ(progress.begun, 0);
  }

  WriteFileBytes(Target() / "outside" / "doc.txt", "outside");
  sfs::create_directory_symlink(Target() / "outside", course / "docs");
  ASSERT_EQ(mkfifo((course / "pipe").c_str(), 0644), 0);
  sfs::create_directories(Target() / "to");
  RecordingProgress progress;
  const COURSE_COPY_RESULT result = CopyCourseFolder(InternalPath(course), InternalPath(Target() / "to"), false, false);
  EXPECT_EQ(result.status, COURSE_COPY_RESULT::kCopied);
  EXPECT_FALSE(sfs::exists(Target() / "to" / "c1" / "docs"));
  EXPECT_FALSE(sfs::exists(Target() / "to" / "c1" / "pipe"));
  EXPECT_NE(result.error.find("docs"), std::string::npos);
  EXPECT_NE(result.error.find("pipe"), std::string::npos) << "the FIFO is named";
  EXPECT_LE(progress.steps, progress.range);
  sfs::remove(course / "docs");
  sfs::remove(course / "pipe");
  EXPECT_EQ(TreeOf(Target() / "to" / "c1"), before);

  // The course's own name in the target taken by a link, out of the target or to a folder inside
  // it: the copy goes into a new folder beside it and nothing the link leads to changes.
  for (const bool out : {true, false}) {
    SCOPED_TRACE(out ? "link out" : "link inside");
    const sfs::path into = Target() / (out ? "linked-out" : "linked-inside");
    const sfs::path linked = out ? Target() / "outside" : into / "inside";
    sfs::create_directories(into);
    sfs::create_directories(linked);
    sfs::create_directory_symlink(linked, into / "c1");
    const vt_test::TreeSnapshot linked_before = vt_test::SnapshotTree(linked);
    const COURSE_COPY_RESULT copied = CopyCourseFolder(InternalPath(course), InternalPath(into), false, false);
    EXPECT_EQ(copied.status, COURSE_COPY_RESULT::kCopied);
    EXPECT_EQ(vt_test::SnapshotTree(linked), linked_before);
    EXPECT_TRUE(sfs::is_symlink(into / "c1"));
    const std::string name = copied.destination.substr(copied.destination.rfind('\\') + 1);
    EXPECT_EQ(copied.destination, InternalPath(into / name));
    EXPECT_EQ(TreeOf(into / name), before) << name;
  }
}

// A copy that fails half way says so and takes away what it wrote, never what stood in the target
// before (a course at the copy's own name, beside which the copy goes): a write failing at step N
// for every N until one copy runs whole, a file that cannot be read, and a source folder or file
// that vanishes while the copy runs.
TEST_F(ProjCopy, AFailedCopyTakesAwayWhatItWroteAndNothingElse) {
  const sfs::path course = Courses() / "c1";
  const auto original = TreeOf(course);
  struct Vanishing : RecordingProgress {
    std::function<void()> at_step;
    int when = 0;
    void Step() override {
      RecordingProgress::Step();
      if (steps == when && at_step) at_step();
    }
  };
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "the course's name taken in the target" : "the target empty");
    sfs::remove_all(Target());
    sfs::create_directories(Target());
    if (taken) WriteFileBytes(Target() / "c1" / "mine.txt", "someone's");
    const auto before = TreeOf(Target());
    const sfs::path copied = Target() / (taken ? "c0000001" : "c1");
    auto expect_rolled_back = [&](const COURSE_COPY_RESULT& result) {
      EXPECT_EQ(result.status, COURSE_COPY_RESULT::kFailed);
      EXPECT_FALSE(result.error.empty());
      EXPECT_EQ(TreeOf(Target()), before) << "nothing of the copy stays, nothing before it goes";
      EXPECT_FALSE(sfs::exists(copied));
    };

    int failures = 0;
    for (int n = 1; n < 100; ++n) {
      SCOPED_TRACE(n);
      platform::fs::testing::FailWriteStep(n);
      const COURSE_COPY_RESULT result = CopyCourseFolder(InternalPath(course), InternalPath(Target()), false, false);
      const int steps = platform::fs::testing::WriteStepsTaken();
      platform::fs::testing::FailWriteStep(0);
      if (result.status == COURSE_COPY_RESULT::kCopied) {
        EXPECT_LT(steps, n) << "no fault fired";
        EXPECT_EQ(TreeOf(copied), original);
        break;
      }
      ++failures;
      expect_rolled_back(result);
    }
    EXPECT_GE(failures, 3);
    sfs::remove_all(copied);

    {
      SCOPED_TRACE("a file that cannot be read");
      platform::fs::testing::FailReadsOf("keep.png");
      const COURSE_COPY_RESULT result = CopyCourseFolder(InternalPath(course), InternalPath(Target()), false, false);
      platform::fs::testing::FailReadsOf("");
      expect_rolled_back(result);
      EXPECT_NE(result.error.find("keep.png"), std::string::npos) << result.error;
    }

    // The source loses a folder, then a file, at each step of the walk in turn; a step after the
    // last one reached loses nothing the copy still needed, and the copy is whole.
    struct Loss {
      const char* name;
      sfs::path path;
    };
    for (const Loss& loss : {Loss{"a folder", course / "sub"}, Loss{"a file", course / "keep.png"}}) {
      for (int when = 1; when < 40; ++when) {
        SCOPED_TRACE(testing::Message() << loss.name << " vanishing at step " << when);
        sfs::remove_all(Courses() / "saved");
        sfs::copy(course, Courses() / "saved", sfs::copy_options::recursive);
        Vanishing progress;
        progress.when = when;
        bool vanished = false;
        progress.at_step = [&] {
          sfs::remove_all(loss.path);
          vanished = true;
        };
        const COURSE_COPY_RESULT result = CopyCourseFolder(InternalPath(course), InternalPath(Target()), false, false);
        sfs::remove_all(course);
        sfs::rename(Courses() / "saved", course);
        if (!vanished) {
          // The walk ended before the step: the copy is whole, and goes for the next loss.
          EXPECT_EQ(result.status, COURSE_COPY_RESULT::kCopied);
          EXPECT_EQ(TreeOf(copied), original);
          sfs::remove_all(copied);
          break;
        }
        if (result.status == COURSE_COPY_RESULT::kCopied) {
          // Gone after the copy took it: the copy is whole.
          EXPECT_EQ(TreeOf(copied), original);
          sfs::remove_all(copied);
          continue;
        }
        expect_rolled_back(result);
      }
    }
    EXPECT_EQ(TreeOf(course), original);
  }
}

TEST_F(ProjCopy, CopyIsPossibleOnlyForACourseAndAFolderToCopyInto) {
  Start(Target());
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool valid;
  };
  const Case cases[] = {
      {"no source row", [&] { copy_.source().SetSelectedIndex(-1); }, false},
      {"a plain folder", [&] { SelectSource("plain"); }, false},
      {"a course", [&] { SelectSource("c1"); }, true},
      {"a course without a name", [&] { SelectSource("nameless"); }, true},
      {"the target at my computer",
       [&] {
         copy_.target().SetStartFolder("", false);
         copy_.target().Start();
         copy_.target().OpenEntry(0);  // "ﾏｲ ｺﾝﾋﾟｭｰﾀ"
         ASSERT_EQ(copy_.target().CurrentKind(), 1u);
       },
       false},
      {"the target at the network level",
       [&] {
         copy_.target().SetStartFolder("", false);
         copy_.target().Start();
         copy_.target().OpenEntry(1);  // "ﾏｲ ﾈｯﾄﾜｰｸ"
         ASSERT_EQ(copy_.target().CurrentKind(), 2u);
       },
       false},
      {"the target back at a folder",
       [&] {
         copy_.target().SetStartFolder(InternalPath(Target()), false);
         copy_.target().Start();
       },
       true},
      {"the target folder gone", [&] { sfs::remove_all(Target()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    EXPECT_EQ(copy_.CopyPathsValid(), c.valid);
    if (!c.valid) {
      EXPECT_FALSE(copy_.RunCopy(true, true));
      EXPECT_TRUE(ui_.boxes().empty());
    }
  }
}

TEST_F(ProjCopy, APaneNeverEntersACourseAndShowsNamesOnlyWhenTheyAreThere) {
  Start();
  EXPECT_EQ(source_.label, InternalPath(Courses()));
  EXPECT_EQ(source_.images, (std::vector<int>{13, 13, 7}));
  copy_.source().OpenEntry(Row(copy_.source(), "c1"));
  EXPECT_EQ(copy_.source().current_folder(), InternalPath(Courses()));
  EXPECT_EQ(source_.oks, 0);
  copy_.source().SetCourseNames(true);
  copy_.source().FillList(true);
  EXPECT_EQ(source_.names, (std::vector<std::string>{"Sums", "nameless", "plain"}));
  // A plain folder is entered with the location kind kept.
  copy_.source().OpenEntry(Row(copy_.source(), "plain"));
  EXPECT_EQ(copy_.source().current_folder(), InternalPath(Courses() / "plain"));
  EXPECT_EQ(copy_.source().stack(), (std::vector<unsigned>{0, 1, 6}));
  EXPECT_EQ(source_.label, InternalPath(Courses() / "plain"));
}

TEST_F(ProjCopy, NewFoldersAreNumberedAndSelected) {
  Start(Target());
  const std::string base = Sjis("新しいフォルダ");
  for (const std::string& expected : {base, base + " (1)", base + " (2)"}) {
    SCOPED_TRACE(Utf8(expected));
    ASSERT_TRUE(copy_.TargetMenuState().new_folder);
    const int row = copy_.NewFolder();
    ASSERT_GE(row, 0);
    EXPECT_EQ(target_.names[row], expected);
    EXPECT_EQ(copy_.target().selected_index(), row);
    EXPECT_TRUE(sfs::is_directory(Target() / Utf8(expected)));
  }
  EXPECT_TRUE(ui_.boxes().empty());
  // A file of the next name is stepped over too.
  WriteFileBytes(Target() / Utf8(base + " (3)"), "");
  EXPECT_EQ(target_.names[copy_.NewFolder()], base + " (4)");
}

TEST_F(ProjCopy, RenameIsRefusedForACourseWhileCourseNamesShowAndForBadNames) {
  Start();
  ProjCopyPaneC& target = copy_.target();
  struct Case {
    const char* name;
    bool names;
    const char* row;
    bool allowed;
  };
  for (const Case& c : {Case{"a course, names shown", true, "c1", false},
                        Case{"a folder, names shown", true, "plain", true},
                        Case{"a course, folder names", false, "c1", true}}) {
    SCOPED_TRACE(c.name);
    target.SetCourseNames(c.names);
    target.FillList();
    SelectTarget(c.row);
    EXPECT_EQ(copy_.TargetMenuState().rename, c.allowed);
    EXPECT_EQ(copy_.BeginRename(), c.allowed);
    EXPECT_TRUE(copy_.TargetMenuState().remove);
  }
  target.SetCourseNames(false);
  target.FillList();

  struct Name {
    std::string typed;
    bool cancelled;
    bool renamed;
    size_t boxes;
  };
  const Name names[] = {
      {"moved", true, false, 0},         {"PLAIN", false, false, 0},  {"", false, false, 1},
      {"..", false, false, 1},           {"a\\b", false, false, 1},   {"..\\up", false, false, 1},
      {"x/y", false, false, 1},          {"c1", false, false, 1},     {Sjis("表"), false, true, 0},
  };
  std::string current = "plain";
  for (const Name& n : names) {
    SCOPED_TRACE(Utf8(n.typed));
    ui_.Clear();
    SelectTarget(current);
    ASSERT_TRUE(copy_.BeginRename());
    EXPECT_EQ(copy_.EndRename(n.typed, n.cancelled), n.renamed);
    EXPECT_EQ(ui_.boxes().size(), n.boxes);
    if (n.renamed) current = n.typed;
    EXPECT_TRUE(sfs::is_directory(Courses() / Utf8(current)));
  }
  // The trail byte 0x5C of "表" is no separator: the folder was renamed in place.
  EXPECT_FALSE(sfs::exists(Courses() / "plain"));
  EXPECT_EQ(target_.names, (std::vector<std::string>{"c1", "nameless", Sjis("表")}));
  EXPECT_TRUE(sfs::exists(Courses() / "c1" / "course.cap"));
}

TEST_F(ProjCopy, DeleteAsksAndNeverTakesTheOpenCourse) {
  WriteFileBytes(Courses() / "plain" / "deep" / "x.txt", "x");
  WriteFileBytes(Courses() / "holder" / "open" / "course.cap", "[COMMON]\r\nCOURSE=Open\r\n");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(InternalPath(Courses() / "holder" / "open" / "course.cap")));
  Start();
  // The open course and a folder holding it cannot be deleted or renamed.
  SelectTarget("holder");
  EXPECT_FALSE(copy_.TargetMenuState().remove);
  EXPECT_FALSE(copy_.TargetMenuState().rename);
  EXPECT_FALSE(copy_.DeleteSelected());
  EXPECT_TRUE(ui_.boxes().empty());
  copy_.target().OpenEntry(Row(copy_.target(), "holder"));
  SelectTarget("open");
  EXPECT_FALSE(copy_.TargetMenuState().remove);
  // Nor by another spelling: a link to the folder that holds it.
  sfs::create_directory_symlink(Courses() / "holder", Courses() / "via-link");
  copy_.target().SetStartFolder(InternalPath(Courses()), false);
  copy_.target().Start();
  SelectTarget("via-link");
  EXPECT_FALSE(copy_.TargetMenuState().remove);
  EXPECT_FALSE(copy_.TargetMenuState().rename);
  sfs::remove(Courses() / "via-link");
  copy_.target().Start();

  // "No" keeps the folder.
  SelectTarget("plain");
  ui_.QueueAnswer(ui::IDNO);
  EXPECT_FALSE(copy_.DeleteSelected());
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].style, ui::MB_YESNO | ui::MB_ICONQUESTION);
  EXPECT_TRUE(sfs::exists(Courses() / "plain" / "deep" / "x.txt"));
  // "Yes" takes it with everything in it, a read-only file too.
  sfs::permissions(Courses() / "plain" / "deep" / "x.txt", sfs::perms::owner_read);
  ui_.QueueAnswer(ui::IDYES);
  EXPECT_TRUE(copy_.DeleteSelected());
  EXPECT_FALSE(sfs::exists(Courses() / "plain"));
  EXPECT_EQ(ui_.boxes().size(), 2u);
  EXPECT_EQ(target_.names, (std::vector<std::string>{"c1", "holder", "nameless"}));
}

TEST_F(ProjCopy, DeletingALargeFolderShowsProgress) {
  struct Case {
    const char* name;
    int files;
    int begun;
  };
  for (const Case& c : {Case{"small", 200, 0}, Case{"large", 201, 1}}) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.files; ++i) WriteFileBytes(Target() / c.name / ("f" + std::to_string(i)), "x");
    Start(Target());
    SelectTarget(c.name);
    RecordingProgress progress;
    ui_.QueueAnswer(ui::IDYES);
    EXPECT_TRUE(copy_.DeleteSelected());
    EXPECT_FALSE(sfs::exists(Target() / c.name));
    EXPECT_EQ(progress.begun, c.begun);
    EXPECT_EQ(progress.ended, c.begun);
    if (c.begun != 0) {
      EXPECT_EQ(progress.range, c.files);
      EXPECT_EQ(progress.steps, c.files);
    }
  }
}

TEST_F(ProjCopy, AReadOnlyFolderOffersNeitherNewFoldersNorChangesInIt) {
  Start(Target());
  sfs::create_directories(Target() / "inner");
  copy_.target().FillList();
  SelectTarget("inner");
  EXPECT_TRUE(copy_.TargetMenuState().new_folder);
  EXPECT_TRUE(copy_.TargetMenuState().remove);
  ASSERT_TRUE(platform::fs::SetAttributes(InternalPath(Target()), platform::fs::kAttrReadOnly));
  const COPY_MENU_STATE state = copy_.TargetMenuState();
  platform::fs::SetAttributes(InternalPath(Target()), 0);
  EXPECT_FALSE(state.new_folder);
  EXPECT_FALSE(state.remove);
  EXPECT_FALSE(state.rename);
}

TEST_F(ProjCopy, FailuresAreToldAndNothingSeemsCopied) {
  const std::string failed = Sjis("教材ｺﾋﾟｰに失敗しました。");
  Start(Target());
  SelectSource("c1");
  ASSERT_TRUE(copy_.RunCopy(true, true));
  ui_.Clear();
  {
    // The course's name is taken and no course folder can be made.
    NoNewCourseFolders no_folders;
    ASSERT_TRUE(copy_.RunCopy(true, true));
    EXPECT_EQ(copy_.last_copy().status, COURSE_COPY_RESULT::kNoNewFolder);
    copy_.ReportCopy();
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].caption, failed);
    EXPECT_EQ(ui_.boxes()[0].style, ui::MB_OK | ui::MB_ICONSTOP);
    EXPECT_NE(ui_.boxes()[0].text.find(platform::fs::ToUserPath(InternalPath(Target()))), std::string::npos);
    EXPECT_EQ(target_.names, std::vector<std::string>{"c1"});
  }
  // A file where the copy's folder would go: the copy fails with the system's reason.
  ui_.Clear();
  sfs::remove_all(Target() / "c1");
  WriteFileBytes(Target() / "c1", "a file");
  ASSERT_TRUE(copy_.RunCopy(true, true));
  EXPECT_EQ(copy_.last_copy().status, COURSE_COPY_RESULT::kFailed);
  copy_.ReportCopy();
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].caption, failed);
  EXPECT_FALSE(ui_.boxes()[0].text.empty());
  EXPECT_EQ(ui_.boxes()[0].text, copy_.last_copy().error);
  EXPECT_EQ(ui_.boxes()[0].style, ui::MB_OK | ui::MB_ICONSTOP);

  // A new folder that cannot be made (the folder went away since it was listed) is told.
  ui_.Clear();
  sfs::remove_all(Target());
  EXPECT_EQ(copy_.NewFolder(), -1);
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].style, ui::MB_OK | ui::MB_ICONSTOP);
  EXPECT_NE(ui_.boxes()[0].text.find(Sjis("新しいフォルダ")), std::string::npos);
}

}  // namespace
