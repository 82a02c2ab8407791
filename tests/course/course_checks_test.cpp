// The course checks before a course opens and the removal of curriculum codes, over the
// hand-written course of tests/course/data/listcourse (the screens d0000001, d0000003 and d0000006
// are reached from the main screen group; d0000005 is not) and the hand-written guidelines of
// tests/markup/data/guidance (2002 and 2008, the latter the default one).
#include "course/course_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/appenv.h"
#include "core/inifile.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace sfs = std::filesystem;
namespace ui = platform::ui;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

namespace {

constexpr char kNoCode[] = "jp000000000000  ";

// The curriculum code of each screen of the course as the test starts.
const std::pair<const char*, const char*> kCodes[] = {
    {"d0000001", "jp110102000000"},  // entry YELVO1 (the code in another letter case)
    {"d0000002", "jp000000000000"},  // no code
    {"d0000003", "JP110102000000"},  // the same code as d0000001
    {"d0000005", "jp120205010000"},  // a screen the course does not reach
    {"d0000006", "jp130305000000"},  // a code no entry names
};

class CourseCheckTest : public ::testing::Test {
 protected:
  CourseCheckTest()
      : settings_({{"ItemPoolSystemPath", InternalPath(dir_ / "pool") + "\\"},
                   {"DefaultGuidancePath", InternalPath(dir_ / "pool" / "courseofyelvo2008")},
                   {"GuidancePath", InternalPath(dir_ / "pool" / "courseofyelvo2008")}}) {
    sfs::copy(sfs::path(VT_SOURCE_DIR) / "tests/markup/data/guidance", dir_ / "pool", sfs::copy_options::recursive);
    sfs::copy(vt_test::DataFile("listcourse"), course(), sfs::copy_options::recursive);
    for (const auto& [id, code] : kCodes) {
      DScnObjC control;
      control.SetFullPath(InternalPath(course() / id / "frame.scn"));
      SCN_HEAD_INFO head;
      head.code = code;
      control.SetHeadInfo(head);
      EXPECT_TRUE(control.CreateFolder());
      EXPECT_TRUE(control.Save());
    }
    SetOpenDocument([this](const std::string& path) { opened_.push_back(path); });
    GetAppEnv().FreeGuidance();
  }
  ~CourseCheckTest() override {
    SetOpenDocument({});
    GetAppEnv().FreeGuidance();
  }

  sfs::path course() const { return dir_ / "c0000001"; }
  std::string Cap() const { return InternalPath(course() / "course.cap"); }
  // A course.cap of that version with `entries` curriculum entries (0 to 2) and that guideline date.
  void WriteCap(const std::string& version, int entries, const std::string& guidance) {
    std::string cap = "[COMMON]\r\nVER=" + version + "\r\nMAIN=f0000001.flw\r\nYELVONUM=" + std::to_string(entries) +
                      "\r\n";
    if (!guidance.empty()) cap += "GUIDANCE=" + guidance + "\r\n";
    if (entries >= 1) {
      cap += "[YELVO1]\r\nCODE=JP110102000000\r\nSCHOOL=A1\r\nSUBJECT=3\r\nGRADE=2\r\nDETAIL1=1\r\nDETAIL2=1\r\n"
             "DETAIL3=5\r\n";
    }
    if (entries >= 2) cap += "[YELVO2]\r\nCODE=jp990000000000\r\nSCHOOL=B1\r\n";
    WriteFileBytes(course() / "course.cap", cap);
  }
  std::string CapValue(const char* section, const char* key) { return GetIniString(section, key, "<none>", Cap()); }
  std::string Setting(const char* key) { return GetAppEnv().GetIniString("SYSTEM", key); }
  std::string ScreenCode(const char* id) {
    DScnObjC control;
    control.SetFullPath(InternalPath(course() / id / "frame.scn"));
    EXPECT_TRUE(control.Load());
    SCN_HEAD_INFO head;
    control.GetHeadInfo(head);
    return head.code;
  }
  // True when every screen the course reaches lost its code; false when each kept it.
  bool CodesRemoved() {
    bool removed[2] = {false, false};
    for (const char* id : {"d0000001", "d0000003", "d0000006"}) {
      std::string scn = ReadFileBytes(course() / id / "frame.scn");
      removed[scn.find(kNoCode) != std::string::npos] = true;
    }
    EXPECT_NE(removed[0], removed[1]) << "some codes were removed, some not";
    EXPECT_EQ(ScreenCode("d0000005"), "jp120205010000") << "a screen the course does not reach";
    return removed[1];
  }
  std::string Pool(const char* name) { return InternalPath(dir_ / "pool" / name); }

  vt_test::TempDir dir_;
  vt_test::SettingsSandbox settings_;
  ui::ScopedRecordingUi boxes_;
  std::vector<std::string> opened_;
};

const char kRemovedNote[] = "削除した指導要領値が指定してあった画面情報を開きます。";

}  // namespace

TEST_F(CourseCheckTest, RefusesCoursesOfANewerVersion) {
  for (const char* version : {"2.35", "2.5", "3", "2.4.1"}) {
    SCOPED_TRACE(version);
    boxes_.Clear();
    WriteCap(version, 0, "");
    EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDNO);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text,
              Sjis("このライターより新しいライターで作成された教材ですので、このライターでは編集できません。"));
  }
}

TEST_F(CourseCheckTest, OpensACurrentCourseWithoutCodesUnderTheDefaultGuideline) {
  for (const char* version : {"2.3", "2.4"}) {
    SCOPED_TRACE(version);
    WriteCap(version, 0, "19990101");
    GetAppEnv().WriteIniString("SYSTEM", "GuidancePath", Pool("courseofyelvo2002"));
    EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDYES);
    EXPECT_TRUE(boxes_.boxes().empty());
    EXPECT_EQ(CapValue("COMMON", "GUIDANCE"), "20080401");
    EXPECT_EQ(Setting("GuidancePath"), Pool("courseofyelvo2008"));
    EXPECT_FALSE(CodesRemoved());
  }
}

TEST_F(CourseCheckTest, OpensACourseOfTheDefaultGuidelineAtOnce) {
  WriteCap("2.4", 1, "20080401");
  EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDYES);
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "1");
  EXPECT_FALSE(CodesRemoved());
}

TEST_F(CourseCheckTest, AnotherInstalledGuidelineIsKeptOrItsCodesRemoved) {
  const std::string question =
      Sjis("選択した教材は、標準の指導要領「平成２１年４月施行」ではなく「20020401施行」が指定されています。\n\n"
           "この教材の指導要領値を削除して指導要領「平成２１年４月施行」として編集しますか？\n\n"
           "[  は い ]：指定された指導要領値を削除して編集する（バックアップして下さい）\n\n"
           "[ いいえ ]：指導要領を「20020401施行」のまま編集する\n\n[ｷｬﾝｾﾙ]：編集をやめる");
  struct Row {
    const char* what;
    std::vector<int> answers;
    int result;
    std::size_t boxes;
    bool removed;
  } rows[] = {
      {"No: edited with its own guideline", {ui::IDNO}, ui::IDYES, 1, false},
      {"Cancel: not opened", {ui::IDCANCEL}, ui::IDNO, 1, false},
      {"Yes, but no backup: not opened", {ui::IDYES, ui::IDNO}, ui::IDNO, 3, false},
      {"Yes and a backup: the codes go", {ui::IDYES, ui::IDYES}, ui::IDYES, 3, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    boxes_.Clear();
    opened_.clear();
    WriteCap("2.4", 1, "20020401");
    for (int answer : row.answers) boxes_.QueueAnswer(answer);
    EXPECT_EQ(CheckOldCourseFormat(Cap()), row.result);
    ASSERT_EQ(boxes_.boxes().size(), row.boxes);
    EXPECT_EQ(boxes_.boxes()[0].text, question);
    EXPECT_EQ(boxes_.boxes()[0].style, ui::MB_YESNOCANCEL | ui::MB_ICONEXCLAMATION);
    if (row.boxes == 3) {
      EXPECT_EQ(boxes_.boxes()[1].text, Sjis("選択された教材の指導要領値を削除します。\n\nバックアップはしていますか？"));
      EXPECT_EQ(boxes_.boxes()[1].style, ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
      EXPECT_EQ(boxes_.boxes()[2].text, row.removed ? Sjis(kRemovedNote)
                                                    : Sjis("この教材のバックアップをした後にもう一度トライしてください。"));
    }
    EXPECT_EQ(CodesRemoved(), row.removed);
    if (row.removed) {
      EXPECT_EQ(CapValue("COMMON", "GUIDANCE"), "20080401");
      EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "0");
      EXPECT_EQ(CapValue("YELVO1", "CODE"), "<none>");
      EXPECT_EQ(Setting("GuidancePath"), Pool("courseofyelvo2008"));
      EXPECT_EQ(opened_, std::vector<std::string>{InternalPath(course()) + "\\courseofyelvo.txt"});
    } else {
      // The course keeps its guideline, which is now the selected one.
      EXPECT_EQ(CapValue("COMMON", "GUIDANCE"), "20020401");
      EXPECT_EQ(CapValue("YELVO1", "CODE"), "JP110102000000");
      EXPECT_EQ(Setting("GuidancePath"), Pool("courseofyelvo2002"));
      EXPECT_TRUE(opened_.empty());
    }
  }
}

TEST_F(CourseCheckTest, AGuidelineThatIsNotInstalledHasItsCodesRemovedOrTheCourseStaysShut) {
  struct Row {
    const char* date;
    const char* shown;
  } dates[] = {{"20020401", "平成１４年４月施行"}, {"20080401", "平成２１年４月施行"}, {"19990401", "19990401"}};
  sfs::remove_all(dir_ / "pool" / "courseofyelvo2002");                      // 2002 is not installed here,
  sfs::rename(dir_ / "pool" / "courseofyelvo2008", dir_ / "pool" / "std");  // nor is the default one
  GetAppEnv().WriteIniString("SYSTEM", "DefaultGuidancePath", Pool("std"));
  for (const auto& date : dates) {
    SCOPED_TRACE(date.date);
    boxes_.Clear();
    WriteCap("2.4", 1, date.date);
    boxes_.QueueAnswer(ui::IDCANCEL);
    EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDNO);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text,
              Sjis("選択した教材は、このライターにはインストールされていない指導要領「") + Sjis(date.shown) +
                  Sjis("」が指定されています。\n\n教材の指導要領値を削除して指導要領「平成２１年４月施行」として編集しますか？\n\n"
                       "[   OK   ]：指定された指導要領値を削除して編集する（バックアップして下さい）\n\n[ｷｬﾝｾﾙ]：編集をやめる"));
    EXPECT_EQ(boxes_.boxes()[0].style, ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION);
  }
  // OK, but no backup: the hint, and the course stays shut.
  boxes_.Clear();
  boxes_.QueueAnswer(ui::IDOK);
  boxes_.QueueAnswer(ui::IDNO);
  EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDNO);
  ASSERT_EQ(boxes_.boxes().size(), 3u);
  EXPECT_EQ(boxes_.boxes()[2].text, Sjis("この教材のバックアップをした後にもう一度トライしてください。"));
  EXPECT_FALSE(CodesRemoved());
  // OK and a backup: the codes go, the course opens.
  boxes_.Clear();
  boxes_.QueueAnswer(ui::IDOK);
  boxes_.QueueAnswer(ui::IDYES);
  EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDYES);
  EXPECT_TRUE(CodesRemoved());
  EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "0");
  ASSERT_EQ(boxes_.boxes().size(), 3u);
  EXPECT_EQ(boxes_.boxes()[2].text, Sjis(kRemovedNote));
}

TEST_F(CourseCheckTest, OffersTheConversionOfAnOlderCourse) {
  const std::string installed_question =
      Sjis("旧タイプの教材です。このままでは編集できません。\nデータコンバートしてから読込みますか？\n"
           "（コンバートする場合は必ずバックアップしてから編集してください）");
  const std::string missing_question =
      Sjis("旧タイプの教材です。このままでは編集できません。\n\nデータコンバートしてから読込みますか？\n"
           "但し、このライターにはインストールされていない指導要領「19990401」が指定されていますので、\n"
           "データコンバートで指定された指導要領値を削除します。\n"
           "（コンバートする場合は必ずバックアップしてから編集してください）\n\nバックアップはしていますか？");
  struct Row {
    const char* what;
    int entries;
    const char* guidance;
    const std::string& question;
  } rows[] = {
      {"no codes", 0, "", installed_question},
      {"codes of an installed guideline", 1, "20020401", installed_question},
      {"codes of a guideline that is not installed", 1, "19990401", missing_question},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    boxes_.Clear();
    WriteCap("2.2", row.entries, row.guidance);
    boxes_.QueueAnswer(ui::IDNO);
    EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDNO);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, row.question);
    EXPECT_EQ(boxes_.boxes()[0].style, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    EXPECT_EQ(CapValue("COMMON", "VER"), "2.2");
    EXPECT_FALSE(CodesRemoved());
  }

  // Yes to codes of an installed guideline: converted, the codes stay.
  boxes_.Clear();
  WriteCap("2.2", 1, "20020401");
  boxes_.QueueAnswer(ui::IDYES);
  EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDYES);
  EXPECT_EQ(CapValue("COMMON", "VER"), "2.3");
  EXPECT_FALSE(CodesRemoved());
  EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "1");

  // Yes to codes of a missing guideline: converted in place, and the codes go.
  boxes_.Clear();
  WriteCap("2.2", 1, "19990401");
  boxes_.QueueAnswer(ui::IDYES);
  EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDYES);
  EXPECT_EQ(CapValue("COMMON", "VER"), "2.3");
  EXPECT_TRUE(CodesRemoved());
  EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "0");
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[1].text, Sjis(kRemovedNote));

  // A conversion that fails keeps the course shut: here course.cap is not a settings file the
  // converter can rewrite (a folder stands where its new copy goes).
  boxes_.Clear();
  WriteCap("2.2", 0, "");
  sfs::create_directories(course() / "course.cap.new" / "x");
  boxes_.QueueAnswer(ui::IDYES);
  EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDNO);
  EXPECT_EQ(CapValue("COMMON", "VER"), "2.2");
}

// A conversion that fails midway (a read-only page after others were rewritten) keeps the course
// old, its pages as they were, and shut; the box names the page.
TEST_F(CourseCheckTest, AConversionFailingMidwayLeavesTheCourseOld) {
  WriteCap("2.0", 0, "");
  const std::string first = ReadFileBytes(course() / "d0000001" / "text.html");
  ASSERT_FALSE(first.empty());
  sfs::permissions(course() / "d0000003" / "text.html", sfs::perms::owner_read | sfs::perms::group_read);
  boxes_.QueueAnswer(ui::IDYES);
  EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDNO);
  sfs::permissions(course() / "d0000003" / "text.html", sfs::perms::owner_read | sfs::perms::owner_write);
  EXPECT_EQ(CapValue("COMMON", "VER"), "2.0");
  EXPECT_EQ(ReadFileBytes(course() / "d0000001" / "text.html"), first);
  EXPECT_FALSE(sfs::exists(course() / "d0000001" / "text.html.old"));
  EXPECT_FALSE(sfs::exists(course() / "course.cap.new"));
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_NE(boxes_.boxes()[1].text.find((course() / "d0000003" / "text.html").string()), std::string::npos);
}

TEST_F(CourseCheckTest, RemovingCodesWritesTheReport) {
  WriteCap("2.4", 2, "20020401");
  ASSERT_TRUE(RemoveCurriculumCodes(Cap()));
  // Screen lines: the id, the page title and the id again (the pages of d0000003 and d0000006 have
  // no title). No entry names d0000006's code: only its screen's line.
  const std::string to = Sjis("】←（展開メニュー→パーツの編集→「");
  const std::string tail = Sjis("」を入力後[ok]で画面を直接開く事ができます。）\r\n");
  const std::string expected = "JP110102000000\tA1\t3\t2\t1\t1\t5\r\n"
                               "\td0000001\t" + Sjis("【画面一") + to + "d0000001" + tail +
                               "\td0000003\t" + Sjis("【") + to + "d0000003" + tail +
                               "\td0000006\t" + Sjis("【") + to + "d0000006" + tail;
  EXPECT_EQ(ReadFileBytes(course() / "courseofyelvo.txt"), expected);
  EXPECT_TRUE(CodesRemoved());
  EXPECT_EQ(ScreenCode("d0000002"), "jp000000000000");
  EXPECT_EQ(CapValue("YELVO1", "CODE"), "<none>");
  EXPECT_EQ(CapValue("YELVO2", "CODE"), "<none>");
  EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "0");
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, Sjis(kRemovedNote));
  EXPECT_EQ(opened_, std::vector<std::string>{InternalPath(course()) + "\\courseofyelvo.txt"});
}

TEST_F(CourseCheckTest, EntriesStayWhenNoScreenCarriesACode) {
  for (const char* id : {"d0000001", "d0000003", "d0000006"}) {
    DScnObjC control;
    control.SetFullPath(InternalPath(course() / id / "frame.scn"));
    SCN_HEAD_INFO head;
    head.code = "jp000000000000";
    control.SetHeadInfo(head);
    ASSERT_TRUE(control.Save());
  }
  WriteCap("2.4", 1, "20020401");
  ASSERT_TRUE(RemoveCurriculumCodes(Cap()));
  EXPECT_EQ(ReadFileBytes(course() / "courseofyelvo.txt"), "");
  EXPECT_EQ(CapValue("YELVO1", "CODE"), "JP110102000000");
  EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "1");
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_TRUE(opened_.empty());
}

TEST_F(CourseCheckTest, AReportThatCannotBeWrittenLeavesTheCourseAsItWas) {
  WriteCap("2.4", 1, "20020401");
  sfs::create_directories(course() / "courseofyelvo.txt" / "x");  // a folder stands in the report's place
  EXPECT_FALSE(RemoveCurriculumCodes(Cap()));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_NE(boxes_.boxes()[0].text.find("courseofyelvo.txt"), std::string::npos) << boxes_.boxes()[0].text;
  EXPECT_FALSE(CodesRemoved());
  EXPECT_EQ(CapValue("YELVO1", "CODE"), "JP110102000000");
  EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "1");
  EXPECT_TRUE(opened_.empty());

  // Through the course check, with the course's guideline installed: the course opens with it,
  // GUIDANCE unchanged.
  boxes_.Clear();
  boxes_.QueueAnswer(ui::IDYES);
  boxes_.QueueAnswer(ui::IDYES);
  EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDYES);
  EXPECT_EQ(CapValue("COMMON", "GUIDANCE"), "20020401");
  EXPECT_EQ(Setting("GuidancePath"), Pool("courseofyelvo2002"));
  EXPECT_FALSE(CodesRemoved());

  // With a guideline that is not installed, or after converting an older course, it stays shut
  // rather than open with codes nothing can read.
  struct Row {
    const char* what;
    const char* version;
    int answer;
  } rows[] = {{"current course", "2.4", ui::IDOK}, {"older course", "2.2", ui::IDYES}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    boxes_.Clear();
    WriteCap(row.version, 1, "19990401");
    boxes_.QueueAnswer(row.answer);
    boxes_.QueueAnswer(ui::IDYES);
    EXPECT_EQ(CheckOldCourseFormat(Cap()), ui::IDNO);
    EXPECT_FALSE(CodesRemoved());
    EXPECT_EQ(CapValue("COMMON", "YELVONUM"), "1");
    EXPECT_EQ(CapValue("COMMON", "GUIDANCE"), "19990401");
  }
}

TEST_F(CourseCheckTest, SelectsTheInstalledGuidelineOfTheCourse) {
  std::string date;
  WriteCap("2.4", 1, "");
  EXPECT_TRUE(SelectCourseGuidance(Cap(), date));
  EXPECT_EQ(date, "20020401");  // the default date
  EXPECT_EQ(Setting("GuidancePath"), Pool("courseofyelvo2002"));
  EXPECT_FALSE(IsDefaultCourseGuidance(Cap()));
  WriteCap("2.4", 1, "20080401");
  EXPECT_TRUE(IsDefaultCourseGuidance(Cap()));
  WriteCap("2.4", 1, "20110401");
  EXPECT_FALSE(SelectCourseGuidance(Cap(), date));
  EXPECT_EQ(date, "20110401");
  EXPECT_EQ(Setting("GuidancePath"), Pool("courseofyelvo2002"));  // unchanged
}
