// Choosing a course jump's target with a scripted chooser over course trees in a temporary folder:
// a course beside the current one, folders that are no course, declined courses, copies with their
// progress, refusals and a copy that fails.
#include "learning/jumpcoursechoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/progress.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using platform::text::Sjis;

// Answers with the queued folders in turn ("" cancels; so does an empty queue) and notes where it
// was opened.
class ScriptedChooser : public JumpCourseChooserI {
 public:
  std::deque<std::string> answers;
  std::vector<std::string> starts;
  bool ChooseCourse(const std::string& start_folder, std::string& chosen) override {
    starts.push_back(start_folder);
    if (answers.empty()) return false;
    chosen = answers.front();
    answers.pop_front();
    return !chosen.empty();
  }
};

class RecordingProgress : public ProgressWindowI {
 public:
  RecordingProgress() : previous_(SetProgressWindow(this)) {}
  ~RecordingProgress() override { SetProgressWindow(previous_); }
  std::vector<std::string> log;
  int steps = 0;
  void Begin(int range, const std::string& text) override {
    log.push_back("Begin " + std::to_string(range) + " " + text);
  }
  void Step() override { log.push_back("Step"); }
  void End() override { log.push_back("End"); }
  void SetPercent(int percent) override { log.push_back("Percent " + std::to_string(percent)); }
  void SetBand(int lower, int upper, int count) override {
    log.push_back("Band " + std::to_string(lower) + " " + std::to_string(upper) + " " + std::to_string(count));
  }
  void StepInBand(int count) override { steps += count; }

 private:
  ProgressWindowI* previous_;
};

// Courses under a temporary root: Home/Current (the course being edited), Home/Beside, Far/Away
// (a course elsewhere with a screen and a flow file), Far/Loose (no course) with Loose/Deep,
// Far/Beside (a second "Beside"), Home/Old (a course the check declines) and Home/a:b.
class JumpChoice : public ::testing::Test {
 protected:
  JumpChoice() {
    Course("Home/Current", "今の教材");
    Course("Home/Beside", "隣の教材");
    Course("Far/Away", "遠くの教材");
    vt_test::WriteFileBytes(dir_ / "Far/Away/d0000001/text.html", "<html></html>");
    vt_test::WriteFileBytes(dir_ / "Far/Away/f0000001.flw", "flow");
    fs::create_directories(dir_ / "Far/Loose");
    Course("Far/Loose/Deep", "深い教材");
    Course("Far/Beside", "別の隣");
    Course("Home/Old", "古い教材");
    Course("Home/a:b", "コロン");
    choice_.SetCheckCourse([this](const std::string& cap) {
      checked.push_back(cap);
      return cap == Path("Home/Old") + "\\course.cap" ? ui::IDNO : ui::IDYES;
    });
  }

  void Course(const std::string& folder, const std::string& title) {
    vt_test::WriteFileBytes(dir_ / folder / "course.cap", "[COMMON]\r\nCOURSE=" + Sjis(title) + "\r\n");
  }
  std::string Path(const std::string& relative) const { return vt_test::InternalPath(dir_ / relative); }
  bool Run(JUMP_COURSE_TARGET& target) { return choice_.Run(Path("Home/Current"), Sjis("今の教材"), target); }

  vt_test::TempDir dir_;
  ScriptedChooser chooser;
  ui::ScopedRecordingUi ui;
  RecordingProgress progress;
  std::vector<std::string> checked;
  JumpCourseChoiceC choice_{chooser};
};

TEST_F(JumpChoice, TheChooserDecidesOrIsRefused) {
  struct Row {
    const char* name;
    std::vector<std::string> chosen;  // relative folders ("" cancels)
    std::vector<int> answers;         // to the boxes shown
    bool result;
    const char* title;  // UTF-8
    const char* folder;
    std::vector<std::string> starts;  // relative folders the chooser opened at
    std::vector<std::string> boxes;   // UTF-8 texts
  };
  const std::string question =
      "編集中の教材と同一フォルダにある教材しかジャンプできません。\n選択された教材『遠くの教材』を編集中の『今の教材』"
      "と同じフォルダにコピーしますか？";
  const Row rows[] = {
      {"cancelled", {""}, {}, false, "", "", {"Home"}, {}},
      {"a course beside: at once", {"Home/Beside"}, {}, true, "隣の教材", "Beside", {"Home"}, {}},
      {"a folder without a course reopens there",
       {"Far/Loose", "Far/Loose/Deep", ""},
       {ui::IDNO},
       false,
       "",
       "",
       {"Home", "Far/Loose"},
       {"編集中の教材と同一フォルダにある教材しかジャンプできません。\n選択された教材『深い教材』を編集中の『今の教材』"
        "と同じフォルダにコピーしますか？"}},
      {"a declined course reopens the chooser",
       {"Home/Old", "Home/Beside"},
       {},
       true,
       "隣の教材",
       "Beside",
       {"Home", "Home"},
       {}},
      {"a name that exists beside is refused",
       {"Far/Beside"},
       {},
       false,
       "",
       "",
       {"Home"},
       {"既に同じ名前の教材フォルダが存在するためコピーできません。"}},
      {"a copy declined", {"Far/Away"}, {ui::IDNO}, false, "", "", {"Home"}, {question}},
      {"a name with a colon is refused",
       {"Home/a:b"},
       {},
       false,
       "",
       "",
       {"Home"},
       {"教材フォルダの名前『a:b』に「:」が含まれているため、ジャンプ先にできません。"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    chooser.answers.clear();
    for (const std::string& folder : row.chosen) chooser.answers.push_back(folder.empty() ? "" : Path(folder));
    chooser.starts.clear();
    ui.Clear();
    for (int answer : row.answers) ui.QueueAnswer(answer);
    JUMP_COURSE_TARGET target{"old title", "Old"};
    EXPECT_EQ(Run(target), row.result);
    EXPECT_EQ(target.title, row.result ? Sjis(row.title) : "old title");
    EXPECT_EQ(target.folderName, row.result ? row.folder : "Old");
    std::vector<std::string> starts;
    for (const std::string& start : row.starts) starts.push_back(Path(start));
    EXPECT_EQ(chooser.starts, starts);
    std::vector<std::string> boxes;
    for (const auto& box : ui.boxes()) boxes.push_back(box.text);
    std::vector<std::string> expected;
    for (const std::string& text : row.boxes) expected.push_back(Sjis(text));
    EXPECT_EQ(boxes, expected);
    EXPECT_TRUE(progress.log.empty()) << "nothing was copied";
    EXPECT_FALSE(fs::exists(dir_ / "Home/Away"));
    EXPECT_FALSE(fs::exists(dir_ / "Home/Deep"));
  }
  EXPECT_NE(std::find(checked.begin(), checked.end(), Path("Home/Old") + "\\course.cap"), checked.end());
}

// Yes to the question: the course is copied beside the current one with the progress window's
// steps, and taken as the target.
TEST_F(JumpChoice, ACourseElsewhereIsCopiedBesideWithProgress) {
  chooser.answers = {Path("Far/Away")};
  ui.QueueAnswer(ui::IDYES);
  JUMP_COURSE_TARGET target;
  ASSERT_TRUE(Run(target));
  EXPECT_EQ(target.title, Sjis("遠くの教材"));
  EXPECT_EQ(target.folderName, "Away");
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].style, ui::MB_YESNO | ui::MB_ICONINFORMATION);
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "Home/Away/f0000001.flw"), "flow");
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "Home/Away/d0000001/text.html"), "<html></html>");
  EXPECT_TRUE(fs::exists(dir_ / "Far/Away/course.cap")) << "the course chosen stays where it was";
  // Three files and a folder below the course.
  const std::vector<std::string> log{"Begin 1024 " + Sjis("『遠くの教材』のコピー中..."), "Band 0 99 4", "Percent 100",
                                     "End"};
  EXPECT_EQ(progress.log, log);
  EXPECT_EQ(progress.steps, 4);
}

// A copy that fails part-way takes away the folder it made and changes nothing; the next attempt is
// not refused as a name that exists.
TEST_F(JumpChoice, AFailedCopyLeavesNoPartialFolderAndMayBeRetried) {
  choice_.SetCopyTree(
      [](const std::string& source, const std::string& target, const ProgressStepFn& step, TreeCopyReport& report) {
        // The first entries arrive, then the disk gives up.
        EXPECT_TRUE(CopyFolderTree(source, target, nullptr, 0, nullptr, false, step, &report));
        report.AddFailure(target + "\\f0000001.flw", Sjis("ディスクがいっぱいです"));
        return false;
      });
  chooser.answers = {Path("Far/Away")};
  ui.QueueAnswer(ui::IDYES);
  JUMP_COURSE_TARGET target{"old title", "Old"};
  EXPECT_FALSE(Run(target));
  EXPECT_EQ(target.folderName, "Old");
  EXPECT_FALSE(fs::exists(dir_ / "Home/Away")) << "the partial copy is gone";
  ASSERT_EQ(ui.boxes().size(), 2u);
  const std::string failed = Sjis("選択された教材『遠くの教材』のコピーに失敗しました。");
  EXPECT_EQ(ui.boxes()[1].text.substr(0, failed.size()), failed);
  EXPECT_NE(ui.boxes()[1].text.find(Sjis("ディスクがいっぱいです")), std::string::npos) << "with the reason";
  EXPECT_EQ(ui.boxes()[1].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  ASSERT_FALSE(progress.log.empty());
  EXPECT_EQ(progress.log.back(), "End");
  EXPECT_EQ(std::count(progress.log.begin(), progress.log.end(), "Percent 100"), 0);

  // The retry with a copy that works.
  choice_.SetCopyTree(
      [](const std::string& source, const std::string& target, const ProgressStepFn& step, TreeCopyReport& report) {
        return CopyFolderTree(source, target, nullptr, 0, nullptr, false, step, &report);
      });
  ui.Clear();
  chooser.answers = {Path("Far/Away")};
  ui.QueueAnswer(ui::IDYES);
  ASSERT_TRUE(Run(target));
  EXPECT_EQ(target.folderName, "Away");
  ASSERT_EQ(ui.boxes().size(), 1u) << "only the question";
  EXPECT_TRUE(fs::exists(dir_ / "Home/Away/course.cap"));
}

// A course that holds the current one cannot be copied beside it: the copy would copy itself.
TEST(JumpChoiceInside, ACourseHoldingTheCurrentOneIsRefused) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "Outer/course.cap", "[COMMON]\r\nCOURSE=" + Sjis("外の教材") + "\r\n");
  vt_test::WriteFileBytes(dir / "Outer/Inner/Current/course.cap", "[COMMON]\r\nCOURSE=x\r\n");
  ScriptedChooser chooser;
  chooser.answers = {vt_test::InternalPath(dir / "Outer")};
  ui::ScopedRecordingUi ui;
  ui.SetDefaultAnswer(ui::IDYES);
  RecordingProgress progress;
  JumpCourseChoiceC choice(chooser);
  choice.SetCheckCourse([](const std::string&) { return ui::IDYES; });
  JUMP_COURSE_TARGET target;
  EXPECT_FALSE(choice.Run(vt_test::InternalPath(dir / "Outer/Inner/Current"), "x", target));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text,
            Sjis("選択された教材『外の教材』のフォルダの中に編集中の教材があるため、コピーできません。"));
  EXPECT_TRUE(progress.log.empty());
  EXPECT_FALSE(fs::exists(dir / "Outer/Inner/Outer"));
  EXPECT_TRUE(target.folderName.empty());
}

TEST(JumpChoiceFolders, HomeIsTheFolderAboveTheCourse) {
  EXPECT_EQ(JumpHomeFolder("C:\\a\\b"), "C:\\a\\");
  EXPECT_EQ(JumpHomeFolder("C:\\a\\b\\"), "C:\\a\\");
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "C/course.cap", "[COMMON]\r\nCOURSE=" + Sjis("題") + "\r\n");
  EXPECT_EQ(CourseTitleIn(vt_test::InternalPath(dir / "C")), Sjis("題"));
  EXPECT_EQ(CourseTitleIn(vt_test::InternalPath(dir / "C") + "\\"), Sjis("題"));
  EXPECT_EQ(CourseTitleIn(vt_test::InternalPath(dir / "none")), "");
}

}  // namespace
