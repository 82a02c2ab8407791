// The curriculum content code: its layout rules, the two-step choice through the guideline
// dialogs, the codes a screen may inherit from its screen group and what a code button does.
#include "learning/lecturecode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/appenv.h"
#include "core/inifile.h"
#include "core/message.h"
#include "core/winmsg.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/learning/guideline_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// A code is 14 characters: two for the country, one for the school, three for the subject, then
// two each for the grade and the three contents. So jp1002030405 reads as jp, 1, 002, 03, 04, 05,
// and the third content, which lies past the end, is 0.
TEST(LectureCode, SplitsEveryCodeIntoItsParts) {
  struct Row {
    const char* code;
    const char* school;
    int subject, grade, content1, content2, content3;
    bool valid;
  };
  // In these rows a code is invalid exactly when its school comes out as "0". Bad digits do not
  // make it invalid: in jp1ab0030000 the subject ab0 becomes 0 while school 1 and grade 03 still
  // stand.
  const Row rows[] = {
      {"jp1002030405", "1", 2, 3, 4, 5, 0, true},  // twelve characters: the rest is zeros
      {"", "0", 0, 0, 0, 0, 0, false},
      {"jp000000000000", "0", 0, 0, 0, 0, 0, false},
      {"xx3004050607", "3", 4, 5, 6, 7, 0, true},  // the country is always "jp"
      {"jpA012991213", "A", 12, 99, 12, 13, 0, true},
      {"jp1ab0030000", "1", 0, 3, 0, 0, 0, true},  // a subject that does not read is 0
      {"j", "0", 0, 0, 0, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // The results start from values that no row expects, so a part that SplitCode leaves unwritten
    // shows as a mismatch, for the invalid codes too.
    std::string country = "?", school = "?";
    int subject = -1, grade = -1, c1 = -1, c2 = -1, c3 = -1;
    EXPECT_EQ(DlgPropScnCommonC::SplitCode(row.code, country, school, subject, grade, c1, c2, c3), row.valid);
    EXPECT_EQ(country, "jp");
    EXPECT_EQ(school, row.school);
    EXPECT_EQ(subject, row.subject);
    EXPECT_EQ(grade, row.grade);
    EXPECT_EQ(c1, row.content1);
    EXPECT_EQ(c2, row.content2);
    EXPECT_EQ(c3, row.content3);
    EXPECT_EQ(DlgPropScnCommonC::CheckCode(row.code), row.valid);
  }
  // The text form keeps the leading zeros that the numbers lose: 002 rather than 2. The
  // twelve-character code is filled up here too, so the last content is 00 and not an empty
  // string.
  std::string country, school, subject, grade, c1, c2, c3;
  DlgPropScnCommonC::SplitCodeText("jp1002030405", country, school, subject, grade, c1, c2, c3);
  EXPECT_EQ(subject, "002");
  EXPECT_EQ(grade, "03");
  EXPECT_EQ(c3, "00");
  EXPECT_EQ(DlgPropScnCommonC().GetCode(), "jp000000000000");
}

// Joining pads the numbers to their fields: 2, 3, 4, 5, 6 become 002, 03, 04, 05, 06. The subject
// may run from 0 to 999, the grade and the contents up to 99; a value outside gives an empty
// string.
TEST(LectureCode, JoinsPartsAndRefusesValuesWiderThanTheirFields) {
  struct Row {
    const char* country;
    const char* school;
    int subject, grade, content1, content2, content3;
    const char* code;  // "" refused
  };
  // The country passes through as given, JP and us included, whereas SplitCode reports jp. The
  // school is cut to one character, so "12" counts as "1", and an empty or double-byte school
  // becomes "1" as well.
  const Row rows[] = {
      {"JP", "", 12, 3, 0, 0, 0, "JP101203000000"},
      {"jp", "1", 2, 3, 4, 5, 6, "jp100203040506"},
      {"us", "2", 999, 99, 99, 99, 99, "jp299999999999"},
      {"jp", "12", 1, 1, 0, 0, 0, "jp100101000000"},
      {"jp", "\x82\xa0", 5, 1, 0, 0, 0, "jp100501000000"},  // a double-byte school: the default kind
      {"jp", "1", 1000, 1, 0, 0, 0, ""},
      {"jp", "1", 1, 100, 0, 0, 0, ""},
      {"jp", "1", 1, 1, 100, 0, 0, ""},
      {"jp", "1", 1, 1, 0, 0, 100, ""},
      {"jp", "1", -1, 1, 0, 0, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(DlgPropScnCommonC::JoinCode(row.country, row.school, row.subject, row.grade, row.content1,
                                          row.content2, row.content3),
              row.code);
  }
}

// The two dialogs of a choice as a script.
class ScriptedLectureDialogs : public LectureDialogsI {
 public:
  // A step left empty acts as a cancelled dialog, because the overrides test the function before
  // they call it.
  std::function<bool(std::string&, std::string&, int&, int&)> guideline;
  std::function<bool(int&, int&, int&)> contents;
  std::function<bool(const std::string&, const std::string&, const StringList&, std::string&)> pick;
  int guideline_runs = 0;
  int contents_runs = 0;
  std::string school_given;

  bool ChooseGuideline(platform::ui::OwnerWindow, std::string& country, std::string& school, int& subject,
                       int& grade) override {
    ++guideline_runs;
    // Copied before the step runs, since the step may overwrite school; the tests read here what
    // EditCode proposed.
    school_given = school;
    return guideline && guideline(country, school, subject, grade);
  }
  bool ChooseContents(platform::ui::OwnerWindow, const std::string&, const std::string&, int, int, int& content1,
                      int& content2, int& content3) override {
    ++contents_runs;
    return contents && contents(content1, content2, content3);
  }
  bool PickCode(platform::ui::OwnerWindow, const std::string& caption, const std::string& current,
                const StringList& codes, std::string& chosen) override {
    return pick && pick(caption, current, codes, chosen);
  }
  bool ShowCodeDetail(platform::ui::OwnerWindow, std::string&) override { return false; }
};

// Builds a guideline step that accepts with fixed values and leaves the country alone. The lambda
// copies the school pointer, not the text, so the text must outlive the returned function; the
// string literals used here do.
std::function<bool(std::string&, std::string&, int&, int&)> Choose(const char* school, int subject, int grade) {
  return [=](std::string&, std::string& s, int& sub, int& g) {
    s = school;
    sub = subject;
    g = grade;
    return true;
  };
}

// A field with contents goes on to the contents dialog; cancelling it goes back to the guideline
// selection; the choice is joined into the code and remembered in the settings.
TEST(LectureCode, EditCodeRunsBothStepsAndRemembersTheChoice) {
  vt_test::GuidelineFixture guideline;
  platform::ui::ScopedRecordingUi ui;
  ScriptedLectureDialogs dialogs;
  int rounds = 0;
  dialogs.guideline = [&](std::string& c, std::string& s, int& sub, int& g) {
    ++rounds;
    return Choose("1", 2, 3)(c, s, sub, g);
  };
  int contents_tries = 0;
  dialogs.contents = [&](int& c1, int& c2, int& c3) {
    EXPECT_EQ(c1 + c2 + c3, 0) << "the contents start from none";
    if (++contents_tries == 1) return false;  // back to the selection
    c1 = 4;
    c2 = 5;
    c3 = 6;
    return true;
  };
  std::string code = "jp000000000000";
  ASSERT_TRUE(DlgPropScnCommonC::EditCode(nullptr, code, &dialogs));
  EXPECT_EQ(code, "jp100203040506");
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(dialogs.contents_runs, 2);
  const std::string ini = vt_test::InternalPath(guideline.ini_path());
  EXPECT_EQ(GetIniString("CODE", "SCHOOL", "", ini), "1");
  EXPECT_EQ(GetIniString("CODE", "SUBJECT", "", ini), "2");
  EXPECT_EQ(GetIniString("CODE", "GRADE", "", ini), "3");

  // School "0" starts from the remembered school; a field without contents needs no second step.
  ScriptedLectureDialogs second;
  second.guideline = Choose("1", 2, 4);
  code = "jp000000000000";
  ASSERT_TRUE(DlgPropScnCommonC::EditCode(nullptr, code, &second));
  EXPECT_EQ(second.school_given, "1");
  EXPECT_EQ(second.contents_runs, 0);
  EXPECT_EQ(code, "jp100204000000");

  // Cancel, and a choice wider than a code: nothing changes, nothing is remembered.
  struct Row {
    const char* name;
    std::function<bool(std::string&, std::string&, int&, int&)> step;
  };
  // The cancel row has no function, so the guideline step returns false. The other two accept but
  // go one past the limits of 999 and 99, for which JoinCode gives an empty string.
  const Row rows[] = {{"cancel", nullptr}, {"subject 1000", Choose("1", 1000, 3)}, {"grade 100", Choose("1", 2, 100)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedLectureDialogs refused;
    refused.guideline = row.step;
    // A twelve-character code is passed in: if a refusal still split and rejoined it, it would
    // come back with two more zeros.
    code = "jp1002030405";
    EXPECT_FALSE(DlgPropScnCommonC::EditCode(nullptr, code, &refused));
    EXPECT_EQ(code, "jp1002030405");
    EXPECT_EQ(GetIniString("CODE", "GRADE", "", ini), "4");
  }
  EXPECT_TRUE(ui.boxes().empty());
}

// The main window as the code buttons ask it for the screen group of a screen.
class ParentFlowWindow : public MessageTargetI {
 public:
  // SetMainWindowTarget installs this object and hands back the target it replaces, which the
  // destructor restores. answer_ is declared before previous_, so it is already built when
  // messages can arrive.
  explicit ParentFlowWindow(std::string answer) : answer_(std::move(answer)), previous_(SetMainWindowTarget(this)) {}
  ~ParentFlowWindow() override { SetMainWindowTarget(previous_); }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    // The request carries the screen id as a C string in wparam and the address of a std::string
    // for the answer in lparam. The return value is 0 for other messages too, so the answer
    // travels through the string alone.
    if (message != UM_GET_PARENT_FLOW_ID) return 0;
    asked = reinterpret_cast<const char*>(wparam);
    *reinterpret_cast<std::string*>(lparam) = answer_;
    return 0;
  }
  std::string asked;

 private:
  std::string answer_;
  MessageTargetI* previous_;
};

// A course with the screen group f0000001 of six screens and their codes, and f0000002 of three of
// them.
class CodeCourse : public ::testing::Test {
 protected:
  // The course is opened before the screens are written, because Save is given no folder, just the
  // id set on the object.
  CodeCourse() {
    vt_test::WriteFileBytes(dir.path() / "c" / "course.cap", "[COMMON]\r\nCOURSE=test\r\n");
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(dir.path() / "c" / "course.cap")));
    // The first two codes differ in the case of the country, the third is empty and the fourth is
    // all zeros, so a collector has to drop three of the six. What is left is d0000001, d0000005
    // and d0000006.
    const char* codes[][2] = {{"d0000001", "jp1002030405"}, {"d0000002", "JP1002030405"},
                              {"d0000003", ""},             {"d0000004", "JP000000000000"},
                              {"d0000005", "jp1003040000"}, {"d0000006", "jp2001010000"}};
    std::string flow = Sjis(";目標＆ｶﾃｺﾞﾘｰ\r\n;title\r\n       0\tStart\r\n");
    int n = 1;
    for (const auto& [id, code] : codes) {
      vt_test::WriteFileBytes(dir.path() / "c" / id / "text.html", "<html></html>");
      DScnObjC control;
      control.SetId(id);
      SCN_HEAD_INFO head;
      head.status = '1';
      head.code = code;
      control.SetHeadInfo(head);
      EXPECT_TRUE(control.Save());
      flow += "       " + std::to_string(n++) + "\t" + id + "\tx\r\n";
    }
    flow += "       " + std::to_string(n) + "\tEnd\r\n;\r\n;\r\n";
    vt_test::WriteFileBytes(dir.path() / "c" / "f0000001.flw", flow);
    // A second screen group whose other screens share one code.
    vt_test::WriteFileBytes(dir.path() / "c" / "f0000002.flw",
                            Sjis(";目標＆ｶﾃｺﾞﾘｰ\r\n;two\r\n       0\tStart\r\n       1\td0000001\tx\r\n"
                                 "       2\td0000002\tx\r\n       3\td0000005\tx\r\n       4\tEnd\r\n;\r\n;\r\n"));
  }
  ~CodeCourse() override {
    // The managers outlive the fixture, so the cached files are dropped and the course closed
    // before the next test uses the same screen ids in another folder. The temporary folder still
    // exists here, since members are destroyed after this body.
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }

  vt_test::TempDir dir;
  platform::ui::ScopedRecordingUi ui;
};

TEST_F(CodeCourse, CollectsEachCodeOnceWithoutTheEmptyOneAndTheSkippedScreen) {
  EXPECT_EQ(DlgPropScnCommonC::ReadScreenCode("d0000001"), "jp1002030405");
  EXPECT_EQ(DlgPropScnCommonC::ReadScreenCode("d0000099"), "");
  EXPECT_EQ(ui.boxes().size(), 1u) << "the file cache says which file it could not read";
  ui.Clear();
  StringList codes{"stale"};
  // The skipped screen is given with a capital D and still matches d0000006, so its jp2001010000
  // is left out. The stale entry must go too: the list is replaced, not extended.
  DlgPropScnCommonC::CollectCodes("f0000001", "D0000006", codes);
  EXPECT_EQ(codes, (StringList{"jp1002030405", "jp1003040000"}));
  DlgPropScnCommonC::CollectCodes("f0000001", "", codes);
  EXPECT_EQ(codes, (StringList{"jp1002030405", "jp1003040000", "jp2001010000"}));
  DlgPropScnCommonC::CollectCodes("f0000077", "", codes);
  EXPECT_TRUE(codes.empty());

  struct Row {
    const char* parent;  // what the main window answers
    const char* own;
    StringList expected;
  };
  const Row rows[] = {
      {"f0000001", "jp9999999999", {"jp1002030405", "jp1003040000"}},  // the group's codes replace the own one
      {"Tree Root", "jp9999999999", {}},                               // no such screen group
      {"", "jp9999999999", {"jp9999999999"}},                          // no answer: the own code alone
      {"", "", {}},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.parent);
    ParentFlowWindow window(row.parent);
    DlgPropScnCommonC common;
    common.SetCode(row.own);
    StringList list{"stale"};
    common.OnCodeButton("d0000006", list);
    EXPECT_EQ(window.asked, "d0000006");
    EXPECT_EQ(list, row.expected);
  }
  EXPECT_TRUE(ui.boxes().empty());
}

// A code button: the question only when there are codes to inherit, then the only code, the picked
// one, or the guideline choice.
TEST_F(CodeCourse, TheCodeButtonInheritsOrChooses) {
  vt_test::GuidelineFixture guideline;
  struct Row {
    const char* name;
    const char* parent;
    int answer;  // to the question, 0 when none is expected
    bool pick_ok;
    bool changed;
    const char* code;
  };
  const Row rows[] = {
      {"no codes: straight to the choice", "Tree Root", 0, false, true, "jp100204000000"},
      {"No: the choice", "f0000001", platform::ui::IDNO, false, true, "jp100204000000"},
      {"Yes with several: the picked one", "f0000001", platform::ui::IDYES, true, true, "jp1003040000"},
      {"Yes with several, sheet cancelled", "f0000001", platform::ui::IDYES, false, false, "jp000000000000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui.Clear();
    ParentFlowWindow window(row.parent);
    ScriptedLectureDialogs dialogs;
    // Grade 4 has no contents, so the contents step can stay empty. With grade 3 that step would
    // cancel and the guideline step would accept again without end.
    dialogs.guideline = Choose("1", 2, 4);
    std::string caption;
    StringList offered;
    // chosen is written even when the row cancels, so the cancelled row proves that RunCodeButton
    // goes by the return value. The last code offered is jp1003040000, because d0000006 asks and
    // its own code is left out.
    dialogs.pick = [&](const std::string& c, const std::string& current, const StringList& codes, std::string& chosen) {
      caption = c;
      offered = codes;
      EXPECT_EQ(current, "");
      chosen = codes.back();
      return row.pick_ok;
    };
    DlgPropScnCommonC common;
    common.SetCode(row.answer == 0 ? "jp000000000000" : "");
    if (row.answer != 0) ui.QueueAnswer(row.answer);
    const std::string before = common.GetCode();
    EXPECT_EQ(RunCodeButton(common, "d0000006", Sjis("画面"), nullptr, &dialogs), row.changed);
    EXPECT_EQ(common.GetCode(), row.changed ? std::string(row.code) : before);
    ASSERT_EQ(ui.boxes().size(), row.answer != 0 ? 1u : 0u);
    if (row.answer != 0) {
      EXPECT_EQ(ui.boxes()[0].text, Sjis("目標コードを継承しますか？"));
    }
    if (row.answer == platform::ui::IDYES) {
      EXPECT_EQ(caption, Sjis("ｺｰﾄﾞ選択 - 画面"));
      EXPECT_EQ(offered, (StringList{"jp1002030405", "jp1003040000"}));
    }
  }

  // One code to inherit: Yes takes it.
  ui.Clear();
  // For d0000005 the group leaves d0000001 and d0000002, whose codes are equal apart from case, so
  // one code remains. No pick step is set: a selection sheet would count as cancelled and the call
  // would return false.
  ParentFlowWindow window("f0000002");
  ScriptedLectureDialogs dialogs;
  DlgPropScnCommonC common;
  common.SetCode("");
  ui.QueueAnswer(platform::ui::IDYES);
  EXPECT_TRUE(RunCodeButton(common, "d0000005", "", nullptr, &dialogs));
  EXPECT_EQ(common.GetCode(), "jp1002030405");
  EXPECT_EQ(dialogs.guideline_runs, 0);

  // The code display: an invalid code acts as the code button, a valid one opens its detail.
  ui.Clear();
  common.SetCode("jp000000000000");
  ui.QueueAnswer(platform::ui::IDNO);
  dialogs.guideline = Choose("1", 2, 4);
  EXPECT_TRUE(RunCodeDisplayButton(common, "d0000005", "", nullptr, &dialogs));
  EXPECT_EQ(common.GetCode(), "jp100204000000");
  EXPECT_EQ(ui.boxes().size(), 1u);
  // The code is valid now, so the detail dialog opens instead, and the script cancels it. The
  // guideline count staying at 1 shows that the code button path was not taken again.
  EXPECT_FALSE(RunCodeDisplayButton(common, "d0000005", "", nullptr, &dialogs)) << "the detail dialog was cancelled";
  EXPECT_EQ(dialogs.guideline_runs, 1);
}

}  // namespace
