// Builds the courses the browser tests of the learning player play, with the program's own writers:
// the pages, learning-control files and message files of its screens, its screen groups, the
// player files copied from the program folder as course creation copies them, and the test-run
// page "debug.html" with the player applet's PARAM elements as a test run writes them.
//
//   make_player_course <course folder> <program folder> [--generated | --shipped TEMPLATES |
//                      --converted FIXTURES]
//                      [--start VALUE] [--no-title] [--restart] [--no-timer] [--damaged-control]
//                      [--no-messages] [--attempts] [--time-limit] [--jump] [--random N | --back]
//
// The course (screen groups f0000001 and f0000002):
//
//   f0000001  start (with its start page t0000001)
//             d0000001  a one-line answer m_5_1: "4" category C, 10 points; "5" category A; the
//                       decisions "RC" (a right answer at the second attempt: "２回目で正解です。"),
//                       "C" (message "正解です。") and "N" (message "答えを入れてください。")
//             B0000001  branch: "SCR>5" goes on; "Other" sets I01 to (SCR+3)*2 and shows d0000003
//                       first
//             d0000002  the same answer; the decisions "=SCR>15,'CA'" (message "２問とも正解です。")
//                       and "='C'=1" (message "１問正解です。"); its condition "C" shows d0000004,
//                       "Other" calls f0000002
//             d0000004  links that show a picture and play a sound
//             d0000005  shows SCR in FONT "SstSCR"
//             end (with its end page e0000001)
//   f0000002  start; B0000002: "T" (the time ran out) goes on to d0000007, "Other" shows d0000006
//             and returns ("Ret"); end
//
// With --damaged-control the learning-control file of d0000001 is cut off inside its answer column;
// with --no-messages its message file is gone.
// With --attempts d0000001 takes two answers and gets the last decision "Other" with the retry mark,
// the message "ちがいます。もう一度。" before the retry and "ざんねんです。" at the end. With
// --time-limit d0000002 must be answered within 30 seconds and gets the first decision "T" with the
// message "時間切れです。". With --jump a course jump C0000000 stands before d0000005; it goes to the
// course "c0000002" beside this one: d0000001, then a branch whose "Other" arm shows d0000002 and
// returns, and d0000003, which the return passes over; no start or end pages. With --random N or
// --back f0000001 holds only d0000003, d0000006 and d0000007 between its start and end, marked
// "random" with N (N of them in a random order) or "backPermit".
//
// --shipped TEMPLATES makes the course with the question-set generator from the template set the
// installation ships in the folder TEMPLATES ("目標テンプレート.txt", "問題テンプレート.txt", its screen
// templates and evaluation pages), with the same screens and retry as --generated.
// --generated makes the course with the question-set generator instead: three questions on goal 1
// (answers "7", "4", "14"; "5" for question 2 is response category 1) with title, evaluation and
// retry screens and "retry only the wrong questions". --converted makes old material (version 1.3)
// from the converter's old pages in FIXTURES: the start and end page t0000001 and e0000001 and the
// screen d0000001 with its media, a learning-control file and a flow written by the program, and
// converts it as Tralmet does.
// Exit status 0 when everything was written; any message box the writers show is a failure.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "converter/conv_batch.h"
#include "core/appprofile.h"
#include "flowfile/flwobj.h"
#include "mainwnd/program_hooks.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/krmobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "formats/scnanswer.h"
#include "markup/screenfiles/scnobj.h"
#include "markup/screenfiles/screenupkeep.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "wizard/mirngenerate.h"
#include "wizard/mirnrandom.h"

namespace fs = platform::fs;
using platform::text::Sjis;

// The question pages look up the fonts their templates name through fontconfig, which keeps the
// parts of its patterns as offsets rather than pointers: the leak checker reports the patterns its
// caches still hold at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Every message box is a fault of the fixture: it is printed and counted.
class FailingUi : public platform::ui::MessageUi {
 public:
  int ShowBox(const std::string& caption, const std::string& text, std::uint32_t, platform::ui::OwnerWindow) override {
    std::fprintf(stderr, "message box: %s: %s\n", platform::text::ToUtf8Lossy(caption).c_str(),
                 platform::text::ToUtf8Lossy(text).c_str());
    ++count;
    return platform::ui::IDCANCEL;
  }
  int count = 0;
};

bool Fail(const std::string& what) {
  std::fprintf(stderr, "make_player_course: %s\n", what.c_str());
  return false;
}

void Quoted(MLManagerC& ml, TAG_NODE* node, const std::string& name, const std::string& value) {
  ml.SetAttribute(node, name, 1, value, 1);
}

// A decision row: its condition, its final message and, for a row with the retry mark, the message
// shown before the learner answers again (UTF-8; "" for none).
struct Decision {
  std::string condition;
  std::string final_message;
  std::string before_retry = "";
  bool retry = false;
};

// What a screen of the course shows and asks.
struct Screen {
  std::string id;
  std::string title;  // UTF-8
  std::string text;   // UTF-8, the text frame's content
  bool answer = false;        // the one-line answer m_5_1
  bool show_score = false;    // the text frame shows SCR
  std::vector<Decision> decisions;
  bool media_links = false;   // the text frame has links to a picture and a sound
  int attempts = 1;           // answers the learner may give
  int wait = 0;               // seconds to answer, 0 for no limit
};

// The positioned DIV of a frame, as the frames write their element.
void Place(DHtmlObjC& page, TAG_NODE* div, int left, int top, int width, int height) {
  page.SetStyle(div, "position", "absolute");
  page.SetStyle(div, "left", std::to_string(left) + "px");
  page.SetStyle(div, "top", std::to_string(top) + "px");
  if (width > 0) page.SetStyle(div, "width", std::to_string(width) + "px");
  if (height > 0) page.SetStyle(div, "height", std::to_string(height) + "px");
}

void FontStyle(DHtmlObjC& page, TAG_NODE* node) {
  page.SetStyle(node, "font-family", Sjis("ＭＳ ゴシック"));
  page.SetStyle(node, "color", "#000000");
  page.SetStyle(node, "font-size", "14px");
}

// The page a new screen starts with, or the start or end page of the screen group.
bool WriteSkeleton(const Screen& s, bool special) {
  if (!special) return WritePageSkeleton(s.id) || Fail("no page " + s.id);
  std::string path;
  return PrepareSpecialPage(&path, "f" + s.id.substr(1), s.id[0] == 't', true) || Fail("no special page " + s.id);
}

// The page's frames: a text frame, the answer column, the message frame, and the script block.
bool WritePage(const Screen& s, bool special) {
  DHtmlObjC page;
  page.SetId(s.id);
  if (!page.Load()) return Fail("cannot read the page of " + s.id);
  page.SetTitle(Sjis(s.title));
  MLManagerC& ml = *page.GetML();
  TAG_NODE* body = page.GetBodyNode();
  if (body == nullptr) return Fail("no BODY in " + s.id);

  // Screens keep their frames in the answer form; start and end pages have none.
  if (!special && page.FindAnswerForm(body) == nullptr) {
    TAG_NODE* form = ml.InsertTag(body, "FORM", -1, 1);
    Quoted(ml, form, "NAME", "answercolumn");
    Quoted(ml, form, "onSubmit", "return decisionAnswer(0)");
  }

  // The text frame: its text, with SCR in a variable-display area when asked.
  TAG_NODE* text = page.MakeForm(kPageFormAnswer);
  ml.SetAttribute(text, "ID", 1, "text1", 0);
  page.SetStyle(text, "margin", "0px 0px 0px 0px;");
  Place(page, text, 20, 40, 600, 40);
  page.SetStyle(text, "text-align", "left");
  FontStyle(page, text);
  ml.InsertText(text, Sjis(s.text), 1, -1);
  StringList script;
  if (s.show_score) {
    TAG_NODE* font = ml.InsertTag(text, "FONT", -1, 1);
    ml.SetAttribute(font, "id", 1, "SstSCR", 0);
    ml.InsertText(font, "SCR", 1, -1);
    script = {"\tfunction screenVariable() {",
              "\t\treplaceHtml('SstSCR',top.document.TolvexCAI.getSstV('SCR'));", "\t}"};
  }
  if (s.media_links) {
    // Link areas with object actions: a picture in a window of its own, a sound played in place.
    for (const char* call : {"execWinObject('picture','a.png')", "audioPlay('s.wav')"}) {
      TAG_NODE* link = ml.InsertTag(text, "A", -1, 1);
      Quoted(ml, link, "onClick", call);
      page.SetStyle(link, "CURSOR", "hand");
      page.SetStyle(link, "text-decoration", "none");
      page.SetStyle(link, "color", "#000000");
      ml.InsertText(link, call[0] == 'e' ? Sjis("［絵］") : Sjis("［音］"), 1, -1);
    }
  }

  if (s.answer) {
    // A one-line answer, the first answer frame: form code 5, position 1.
    TAG_NODE* div = page.MakeForm(kPageFormAnswer);
    Place(page, div, 20 - 3, 100 - 4, 0, 0);
    FontStyle(page, div);
    TAG_NODE* input = ml.InsertTag(div, "INPUT", -1, 0);
    Quoted(ml, input, "TYPE", "text");
    Quoted(ml, input, "NAME", "m_5_1");
    Quoted(ml, input, "SIZE", "10");
    Quoted(ml, input, "AUTOCOMPLETE", "OFF");
    Quoted(ml, input, "VALUE", "");
    FontStyle(page, input);
  }
  if (!s.decisions.empty()) {
    TAG_NODE* div = page.MakeForm(kPageFormMessage);
    Place(page, div, 20, 140, 400, 24);
    TAG_NODE* span = ml.InsertTag(div, "SPAN", -1, 1);
    FontStyle(page, span);
    ml.SetAttribute(span, "id", 1, "yelvomsg", 0);
  }
  if (!FillScriptBlock(&page, page.FindScriptBlock(), script)) return Fail("no script block in " + s.id);
  if (!page.Save()) return Fail("cannot write the page of " + s.id);
  return true;
}

// The learning-control file and the message file.
bool WriteControl(const Screen& s) {
  if (!CreateScreenControlFile(s.id)) return Fail("no learning-control file for " + s.id);
  DScnObjC control;
  control.SetId(s.id);
  if (!control.Load()) return Fail("cannot read the learning-control file of " + s.id);
  DKrmObjC messages;
  messages.SetId(s.id);
  if (s.answer) {
    FDScnAnssC columns;
    FDScnAnswerC column;
    ANS_FORMAT format;
    format.form_code = 5;
    column.SetFormat(&format);
    column.AddExpected(EXPANS_ITEM{'C', ' ', ' ', 10, "4", ""});
    column.AddExpected(EXPANS_ITEM{'A', ' ', ' ', 0, "5", ""});
    columns.AddCopy(&column);
    control.SetAnswers(&columns, nullptr);
    SCN_HEAD_INFO head;
    control.GetHeadInfo(head);
    head.status = '0';
    control.SetHeadInfo(head);
    SCN_FRAME_INFO frame;
    control.GetFrameInfo(frame);
    frame.attempts = s.attempts;
    frame.wait_time = s.wait;
    control.SetFrameInfo(frame);
  }
  auto message_number = [&](const std::string& text) {
    if (text.empty()) return 0;
    messages.AddMessage(Sjis(text));
    return messages.GetNumberAt(messages.GetCount() - 1);
  };
  std::vector<DECISION_INFO> decisions;
  for (const Decision& d : s.decisions) {
    DECISION_INFO row;
    row.condition = d.condition;
    row.message_before_retry = message_number(d.before_retry);
    row.final_message = message_number(d.final_message);
    row.retry_mark = d.retry ? 1 : 0;
    decisions.push_back(row);
  }
  control.SetControlList(decisions);
  if (!control.Save()) return Fail("cannot write the learning-control file of " + s.id);
  if (!messages.Save()) return Fail("cannot write the message file of " + s.id);
  return true;
}

// Builds screen groups in code: start and end on the main line, items put before the end.
class FlowWriter {
 public:
  explicit FlowWriter(const std::string& id) {
    flow_.SetId(id);
    DFlowLineManC& lines = flow_.LineMan();
    DFlowDataManC& items = flow_.DataMan();
    lines.Clear();
    items.Clear();
    const std::uint32_t main = lines.CreateLine(0);
    lines.SetLineReturn(main, -1);
    lines.InsertMember(0, items.CreateItem(kFlowStart, 0));
    end_ = items.CreateItem(kFlowEnd, 0);
    lines.InsertMember(0, end_);
  }
  std::uint32_t Add(int kind, const std::string& name, const std::string& title) {
    const std::uint32_t id = flow_.DataMan().CreateItem(kind, 0);
    flow_.LineMan().InsertMember(0, id, end_);
    flow_.DataMan().GetItem(id)->SetName(name);
    flow_.DataMan().GetItem(id)->SetTitle(Sjis(title));
    return id;
  }
  // The first arm: it goes on on the main line, through the next main-line item when `take_next`.
  void FirstArm(std::uint32_t owner, const std::string& expression, const std::string& explanation, bool take_next) {
    DDBranchC* b = flow_.DataMan().GetBranching(owner);
    b->InsertCondition(0, BRANCH_CONDITION{Sjis(explanation), expression, "", 0});
    if (take_next) b->SetBranchData(1);
  }
  // An arm with a line of its own holding one item; `ret` makes the line return from the group.
  void Arm(std::uint32_t owner, const std::string& expression, const std::string& explanation, int kind,
           const std::string& name, const std::string& title, bool ret, const std::string& execute = "") {
    DFlowLineManC& lines = flow_.LineMan();
    const std::uint32_t line = lines.CreateLine(owner);
    flow_.DataMan().GetBranching(owner)->AddCondition(expression, Sjis(explanation), execute, line);
    const std::uint32_t id = flow_.DataMan().CreateItem(kind, line);
    lines.InsertMember(line, id);
    flow_.DataMan().GetItem(id)->SetName(name);
    flow_.DataMan().GetItem(id)->SetTitle(Sjis(title));
    if (ret) lines.SetLineEnd(line, nullptr, 0, 1);
  }
  void SetRepetition(std::uint16_t mode, std::uint16_t count) { flow_.SetRepetition(mode, count); }
  bool Save(const std::string& title) {
    flow_.SetTitle(Sjis(title));
    return flow_.Save() || Fail("cannot write the screen group " + flow_.GetId());
  }

 private:
  DFlwObjC flow_;
  std::uint32_t end_ = 0;
};

// What the fixture builds: the course above; a question set made by the question-set generator;
// or old material made playable by the converter.
enum class Kind { kPlain, kGenerated, kConverted };

struct Options {
  Kind kind = Kind::kPlain;
  std::string start = "1";
  bool title = true;
  bool restart = false;
  bool timer = true;
  bool damaged_control = false;
  bool no_messages = false;  // d0000001 has lost its message file
  bool attempts = false;    // d0000001 takes two answers: a retry message, then a retry condition
  bool time_limit = false;  // d0000002 must be answered within 30 seconds
  bool jump = false;        // a course jump to the course "c0000002" beside this one, which comes back
  int random = 0;           // f0000001 is three screens shown in a random order, this many of them
  bool back = false;        // f0000001 is three screens the learner may go back through
  std::string fixtures;     // the converted kind: the folder of the converter's old pages
  std::string shipped;      // the generated kind: the installation's template folder (native)
};

// The screen group of --random and --back: d0000003, d0000006 and d0000007 between the start and
// the end, in a random order or with going back allowed.
bool WriteOrderedFlow(const Options& o) {
  FlowWriter main("f0000001");
  main.Add(kFlowScreen, "d0000003", "復習");
  main.Add(kFlowScreen, "d0000006", "補習の画面");
  main.Add(kFlowScreen, "d0000007", "通らない画面");
  main.SetRepetition(o.back ? kRepeatBackPermit : kRepeatRandom, static_cast<std::uint16_t>(o.random));
  return main.Save("順序");
}

bool WriteFlows(const Options& o) {
  if (o.random > 0 || o.back) return WriteOrderedFlow(o);
  FlowWriter main("f0000001");
  main.Add(kFlowScreen, "d0000001", "問題１");
  const std::uint32_t branch = main.Add(kFlowBranch, "B0000001", "得点で分ける");
  main.FirstArm(branch, "SCR>5", "得点が５より大きい", false);
  main.Arm(branch, "Other", "それ以外", kFlowScreen, "d0000003", "復習", false, "A(I01=(SCR+3)*2)");
  const std::uint32_t second = main.Add(kFlowScreen, "d0000002", "問題２");
  main.FirstArm(second, "C", "正解", true);
  main.Add(kFlowScreen, "d0000004", "よくできました");
  main.Arm(second, "Other", "不正解", kFlowSubFlow, "f0000002", "補習", false);
  if (o.jump) main.Add(kFlowCourse, "C0000000", "別のコース");
  main.Add(kFlowScreen, "d0000005", "まとめ");
  if (!main.Save("メイン")) return false;

  FlowWriter sub("f0000002");
  const std::uint32_t choice = sub.Add(kFlowBranch, "B0000002", "補習の分岐");
  sub.FirstArm(choice, "T", "時間切れ", false);
  sub.Arm(choice, "Other", "補習へ", kFlowScreen, "d0000006", "補習の画面", true);
  sub.Add(kFlowScreen, "d0000007", "通らない画面");
  return sub.Save("補習");
}

// The player files of the program folder that course creation and every open copy into a course.
constexpr const char* kPlayerFiles[] = {
    "start.html", "frame.html", "system.html", "audio.html", "yvtent.gif", "yvnext.gif", "yvexit.gif",
    "corvix.jar", "yelvo.js", "iyelvo.gif", "yelvotime.html", "yvback.gif", "dmy.png", "iyelvo.html", "yelvo.html",
};
// The test-run pages that come with "debug.html".
constexpr const char* kTestRunPages[] = {
    "begin.html", "dyelvo.html", "sst.html", "sst1.html", "sst2.html", "sst3.html",
    "sst4.html", "sst30.html", "sst40.html", "sst31.html", "sst41.html",
};

// "debug.html" with the PARAM elements of the player applet.
bool WriteTestRun(const std::string& program, const std::string& course, const Options& o) {
  if (!fs::CopyFileAtomically(program + "debug.html", course + "debug.html")) return Fail("cannot copy debug.html");
  DHtmlObjC page;
  page.SetFullPath(course + "debug.html");
  if (!page.Load()) return Fail("cannot read debug.html");
  TAG_NODE* applet = page.FindPlayerApplet();
  if (applet == nullptr) return Fail("debug.html has no player applet");
  MLManagerC& ml = *page.GetML();
  auto param = [&](const std::string& name, const std::string& value) {
    TAG_NODE* node = ml.InsertTag(applet, "PARAM", -1, 0);
    Quoted(ml, node, "NAME", name);
    Quoted(ml, node, "VALUE", value);
  };
  param("Start frame", o.start == "1" ? "f0000001" : "f0000001 " + o.start);
  param("course", "start");
  if (o.restart) param("End Restart", "true");
  if (!o.title) param("Title presentation", "false");
  if (!o.timer) param("Time control", "false");
  if (o.start.size() > 1) param("Title presentation", "false");
  if (!page.Save()) return Fail("cannot write debug.html");
  for (const char* name : kTestRunPages) {
    if (!fs::CopyFileAtomically(program + name, course + name)) return Fail(std::string("cannot copy ") + name);
  }
  return true;
}

// An empty course folder opened as the current course, with its course.cap and the player files.
bool OpenNewCourse(const std::string& course_native, const std::string& program, const std::string& version,
                   std::string& course) {
  if (!fs::FromNative(course_native, course)) return Fail("the course folder has no internal form");
  course += "\\";
  std::error_code ec;
  std::filesystem::create_directories(course_native, ec);
  if (!std::filesystem::is_empty(course_native, ec)) return Fail("the course folder is not empty");
  if (!fs::SaveFileAtomically(course + "course.cap", "")) return Fail("cannot create course.cap");
  MaterialManC& manager = GetMaterialMan();
  if (!manager.SetCourseFolder(course + "course.cap")) return Fail("cannot open the course");
  const std::pair<const char*, std::string> cap[] = {
      {"COURSE", Sjis("学習プレーヤーの確認")}, {"VER", version}, {"MAIN", "f0000001.flw"},
      {"SCREEN", "800x600"}, {"CONTROL", Sjis("標準")},
  };
  for (const auto& [key, value] : cap) manager.WriteCapString("COMMON", key, value);
  for (const char* name : kPlayerFiles) {
    if (!fs::CopyFileAtomically(program + name, course + name)) return Fail(std::string("cannot copy ") + name);
  }
  return true;
}

void CloseCourse() {
  GetFileManager().DiscardAll();
  GetMaterialMan().SetCourseFolder("");
}

// The course a course jump of the first course goes to: a screen, a branch whose "Other" arm shows
// a screen and returns ("Ret"), a screen the return passes over, and no start or end pages.
bool BuildJumpTarget(const std::string& course_native, const std::string& program) {
  std::string course;
  if (!OpenNewCourse(course_native, program, "2.3", course)) return false;
  const std::vector<Screen> screens = {
      {"d0000001", "別のコース", "別のコースです。", false, false, {}},
      {"d0000002", "戻る前", "元のコースに戻ります。", false, false, {}},
      {"d0000003", "通らない画面", "この画面は表示されません。", false, false, {}},
  };
  for (const Screen& s : screens) {
    if (!WriteSkeleton(s, false) || !WriteControl(s) || !WritePage(s, false)) return false;
  }
  FlowWriter main("f0000001");
  main.Add(kFlowScreen, "d0000001", "別のコース");
  const std::uint32_t back = main.Add(kFlowBranch, "B0000001", "戻る");
  main.FirstArm(back, "SCR>100", "通らない", false);
  main.Arm(back, "Other", "戻る", kFlowScreen, "d0000002", "戻る前", true);
  main.Add(kFlowScreen, "d0000003", "通らない画面");
  if (!main.Save("別のコース")) return false;
  CloseCourse();
  return true;
}

bool BuildPlain(const std::string& course_native, const std::string& program, const Options& options) {
  std::string course;
  if (!OpenNewCourse(course_native, program, "2.3", course)) return false;
  Screen first = {"d0000001", "問題１", "2 + 2 は？", true, false,
                  {{"RC", "２回目で正解です。"}, {"C", "正解です。"}, {"N", "答えを入れてください。"}}};
  if (options.attempts) {
    first.attempts = 2;
    first.decisions.push_back({"Other", "ざんねんです。", "ちがいます。もう一度。", true});
  }
  Screen second = {"d0000002", "問題２", "3 + 1 は？", true, false,
                   {{"=SCR>15,'CA'", "２問とも正解です。"}, {"='C'=1", "１問正解です。"}}};
  if (options.time_limit) {
    second.wait = 30;
    second.decisions.insert(second.decisions.begin(), {"T", "時間切れです。"});
  }
  const std::vector<Screen> screens = {
      first,
      second,
      {"d0000003", "復習", "もう一度考えましょう。", false, false, {}},
      {"d0000004", "よくできました", "よくできました。", false, false, {}, true},
      {"d0000005", "まとめ", "あなたの得点：", false, true, {}},
      {"d0000006", "補習の画面", "補習です。", false, false, {}},
      {"d0000007", "通らない画面", "この画面は表示されません。", false, false, {}},
  };
  // Start and end pages have no learning-control files.
  const std::vector<Screen> pages = {
      {"t0000001", "始め", "学習を始めます。", false, false, {}},
      {"e0000001", "終わり", "学習を終わります。", false, false, {}},
  };
  for (const Screen& s : screens) {
    if (!WriteSkeleton(s, false) || !WriteControl(s) || !WritePage(s, false)) return false;
  }
  for (const Screen& s : pages) {
    if (!WriteSkeleton(s, true) || !WritePage(s, true)) return false;
  }
  if (options.jump) {
    MaterialManC& manager = GetMaterialMan();
    manager.WriteCapString("succeed", "ITEMCOUNT", "1");
    manager.WriteCapString("succeed", "C0000000", "c0000002:all");
  }
  if (!WriteFlows(options)) return false;
  if (!WriteTestRun(program, course, options)) return false;
  if (options.damaged_control) {
    std::string bytes;
    const std::string file = course + "d0000001\\frame.scn";
    if (!fs::ReadFileBytes(file, bytes) || bytes.size() < 100 || !fs::SaveFileAtomically(file, bytes.substr(0, 100))) {
      return Fail("cannot cut the learning-control file of d0000001");
    }
  }
  if (options.no_messages && !fs::RemoveFile(course + "d0000001\\kr.msg")) {
    return Fail("cannot remove the message file of d0000001");
  }
  CloseCourse();
  if (options.jump) {
    const std::filesystem::path target = std::filesystem::path(course_native).parent_path() / "c0000002";
    if (!BuildJumpTarget(target.string(), program)) return false;
  }
  return true;
}

bool WriteNativeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string internal;
  return (fs::FromNative(file.string(), internal) && fs::SaveFileAtomically(internal, bytes)) ||
         Fail("cannot write " + file.string());
}

// UTF-8 lines as a CP932 text with CR LF line ends, as the templates are stored.
std::string TemplateText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += Sjis(line) + "\r\n";
  return out;
}

// The fixture's template set: three questions on goal 1; question 2's answer "5" is response
// category 1.
bool WriteFixtureTemplates(const std::filesystem::path& templates) {
  std::error_code ec;
  std::filesystem::create_directories(templates, ec);
  const std::string goal_template = TemplateText({
      "教材コード\tjp000000000000", "教材名\tさんすう", "画面タイトル\tさんすうドリル",
      "学習者用目標１\tたし算ができる", "学習者用応答カテゴリー１\tくり上がりをわすれる",
      "目標１\tたし算", "応答カテゴリー１\tくり上がり", "正答へのメッセージ１\tよくできました",
      "応答カテゴリー１へのメッセージ１\tくり上がりに気をつけよう", "最終メッセージ１\tこたえをみましょう",
      "コース最後の正答メッセージ\tぜんぶできました",
  });
  const std::string question_template = TemplateText({
      "id\t画面\t問題\t画面名\t回答待ち時間\t正答\t目標Ａ\t応答カテゴリー１",
      "1\tq.html\t3+4は？\t問題1\t\t7\t1\t",
      "2\t\t9-4は？\t問題2\t\t4\t1\t5",
      "3\t\t8+6は？\t問題3\t\t14\t1\t",
  });
  // The screen template: the player's page contract, the question text and a one-line answer.
  const std::string screen_template = TemplateText({
      "<HTML>", "<HEAD>", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">",
      "<TITLE>問題</TITLE>", "<SCRIPT language=\"JavaScript1.2\" src=\"../yelvo.js\"></SCRIPT>", "</HEAD>",
      "<BODY onLoad=\"frameInit()\" BGCOLOR=\"#FFFFFF\">",
      "<DIV TOLVEXCAI=\"B\" style=\"position:absolute; left:0; top:0\">",
      "<INPUT TYPE=\"button\" VALUE=\"次へ\" onclick=\"decisionAnswer(0)\"></DIV>",
      "<DIV style=\"position:absolute; left:20px; top:40px\"><SPAN TolvexMIRN=\"item\">問題文</SPAN></DIV>",
      "<FORM NAME=\"answercolumn\" onSubmit=\"return decisionAnswer(0)\">",
      "<DIV style=\"position:absolute; left:20px; top:100px\">"
      "<INPUT TYPE=\"text\" NAME=\"m_5_1\" SIZE=\"10\" TolvexMIRN=\"intact\"></DIV>",
      "</FORM>", "<DIV style=\"position:absolute; left:20px; top:140px\"><SPAN id=\"yelvomsg\"></SPAN></DIV>",
      "</BODY>", "</HTML>",
  });
  return WriteNativeFile(templates / "goals.txt", goal_template) &&
         WriteNativeFile(templates / "questions.txt", question_template) &&
         WriteNativeFile(templates / "q.html", screen_template);
}

// A question set generated with title, evaluation and retry screens and "retry only the wrong
// questions": with --shipped from the template set of the installation's folder given (its own
// evaluation pages included: the folder is the settings' template folder, as the seeded user
// folder is), otherwise from the fixture's template set above.
bool BuildGenerated(const std::string& course_native, const std::string& program, const Options& options) {
  std::string course;
  if (!OpenNewCourse(course_native, program, "2.3", course)) return false;
  const bool shipped = !options.shipped.empty();
  const std::filesystem::path templates =
      shipped ? std::filesystem::path(options.shipped) : std::filesystem::path(course_native).parent_path() / "templates";
  if (!shipped && !WriteFixtureTemplates(templates)) return false;
  std::string folder;
  if (!fs::FromNative(templates.string(), folder)) return Fail("the template folder has no internal form");
  folder += "\\";
  // The wizard reads the editor settings: a settings folder of the fixture's own, with a
  // "vtnedit.ini" that names the shipped template folder or nothing, and an empty application
  // profile beside it.
  const std::filesystem::path settings = std::filesystem::path(course_native).parent_path() / "settings";
  std::string profile;
  const std::string ini = shipped ? "[SYSTEM]\r\nDefaultMirnDir=" + folder + "\r\n" : "[SYSTEM]\r\n";
  if (!WriteNativeFile(settings / "vtnedit.ini", ini) || !WriteNativeFile(settings / "Veltrin.ini", "") ||
      !fs::FromNative((settings / "Veltrin.ini").string(), profile)) {
    return Fail("cannot make the settings folder");
  }
  SetProfilePath(profile);
  const std::string goals = shipped ? Sjis("目標テンプレート.txt") : "goals.txt";
  const std::string questions = shipped ? Sjis("問題テンプレート.txt") : "questions.txt";
  MirnWizardState state;
  SetMirnRunData(state, folder + goals, folder + questions, folder, course + "f0000001", {}, {}, {}, {});
  state.program_folder = program;
  state.title_screens = true;
  state.evaluation_screens = true;
  state.retry = true;
  state.wrong_questions_only = true;
  MirnSeededRandomSource random(1);
  const bool generated = GenerateFromTemplates(state, random);
  SetProfilePath("");
  if (!generated) return Fail("the question set was not generated");
  if (!WriteTestRun(program, course, options)) return false;
  CloseCourse();
  return true;
}

// Old material: the converter's old start and screen pages, media files beside the screen, a
// learning-control file and a flow written by the program; then converted as Tralmet converts it.
bool BuildConverted(const std::string& course_native, const std::string& program, const Options& options) {
  std::string course;
  if (!OpenNewCourse(course_native, program, "1.3", course)) return false;
  std::string old_screen, old_start;
  if (!fs::ReadFileBytes(options.fixtures + "screen_old.html", old_screen) ||
      !fs::ReadFileBytes(options.fixtures + "start_old.html", old_start)) {
    return Fail("cannot read the converter's old pages in " + options.fixtures);
  }
  const std::filesystem::path root(course_native);
  if (!WriteNativeFile(root / "d0000001" / "text.html", old_screen) ||
      !WriteNativeFile(root / "d0000001" / "movie.mpg", "") || !WriteNativeFile(root / "d0000001" / "anim.swf", "") ||
      !WriteNativeFile(root / "t0000001" / "text.html", old_start) ||
      !WriteNativeFile(root / "e0000001" / "text.html", old_start)) {
    return false;
  }
  if (!CreateScreenControlFile("d0000001")) return Fail("no learning-control file for d0000001");
  FlowWriter main("f0000001");
  main.Add(kFlowScreen, "d0000001", "画面１");
  if (!main.Save("古い教材")) return false;
  CloseCourse();

  ConvBatchSink sink;
  CConvBatch batch(program);
  if (batch.ConvertMaterial(course + "course.cap", sink) != 0) return Fail("the converter did not convert the course");
  if (!WriteTestRun(program, course, options)) return false;
  GetFileManager().DiscardAll();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s COURSE_FOLDER PROGRAM_FOLDER [--generated | --shipped TEMPLATES | --converted FIXTURES] [--start VALUE] "
                 "[--no-title] [--restart] [--no-timer] [--damaged-control] [--no-messages] [--attempts] [--time-limit] [--jump] "
                 "[--random N | --back]\n",
                 argv[0]);
    return 2;
  }
  Options options;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--start") == 0 && i + 1 < argc) {
      options.start = argv[++i];
    } else if (std::strcmp(argv[i], "--generated") == 0) {
      options.kind = Kind::kGenerated;
    } else if (std::strcmp(argv[i], "--shipped") == 0 && i + 1 < argc) {
      options.kind = Kind::kGenerated;
      options.shipped = argv[++i];
    } else if (std::strcmp(argv[i], "--converted") == 0 && i + 1 < argc) {
      options.kind = Kind::kConverted;
      if (!fs::FromNative(argv[++i], options.fixtures)) return 2;
      options.fixtures += "\\";
    } else if (std::strcmp(argv[i], "--no-title") == 0) {
      options.title = false;
    } else if (std::strcmp(argv[i], "--restart") == 0) {
      options.restart = true;
    } else if (std::strcmp(argv[i], "--no-timer") == 0) {
      options.timer = false;
    } else if (std::strcmp(argv[i], "--damaged-control") == 0) {
      options.damaged_control = true;
    } else if (std::strcmp(argv[i], "--no-messages") == 0) {
      options.no_messages = true;
    } else if (std::strcmp(argv[i], "--attempts") == 0) {
      options.attempts = true;
    } else if (std::strcmp(argv[i], "--time-limit") == 0) {
      options.time_limit = true;
    } else if (std::strcmp(argv[i], "--jump") == 0) {
      options.jump = true;
    } else if (std::strcmp(argv[i], "--random") == 0 && i + 1 < argc) {
      options.random = std::atoi(argv[++i]);
      if (options.random < 1 || options.random > 200) return 2;
    } else if (std::strcmp(argv[i], "--back") == 0) {
      options.back = true;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  std::string program;
  if (!fs::FromNative(argv[2], program)) return 2;
  program += "\\";
  FailingUi ui;
  platform::ui::SetMessageUi(&ui);
  auto hooks = InstallProgramHooks(nullptr);
  bool built = false;
  switch (options.kind) {
    case Kind::kPlain: built = BuildPlain(argv[1], program, options); break;
    case Kind::kGenerated: built = BuildGenerated(argv[1], program, options); break;
    case Kind::kConverted: built = BuildConverted(argv[1], program, options); break;
  }
  hooks.reset();
  platform::ui::SetMessageUi(nullptr);
  return built && ui.count == 0 ? 0 : 1;
}
