// The flowchart view's editing commands without a window, on flows of a course with the
// document's own undo history, scripted dialogs, folder chooser, main window and progress window:
// each command's model afterwards, its undo steps, and what it asked of its fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <cctype>

#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchartctl.h"
#include "flow/flowcommands.h"
#include "flowfile/flowfilekind.h"
#include "flow/flowundoredo.h"
#include "flow/partcopier.h"
#include "flowfile/newflow.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/pageskeleton.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "tests/flow/flowchart_support.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace flow_test;
using platform::text::Sjis;
using platform::ui::IDNO;
using platform::ui::IDYES;

// Stands in for the command dialogs: a call is first written to calls as one line of text and then
// answered from the scripted fields. An unset optional or an empty queue means the dialog was
// cancelled. The queues pool and courses give up one entry per call, while parent_choice,
// part_code and flow_return keep answering until a test resets them.
class FakeCommandDialogs : public FlowCommandDialogsI {
 public:
  std::vector<std::string> calls;
  std::deque<std::optional<ITEMPOOL_RESULT>> pool;  // an empty entry cancels
  std::optional<int> parent_choice;
  // The positions the last return-to-parent dialog was offered. They are stored before the choice
  // is looked at, so a test can read them even when the dialog is cancelled.
  StringList parent_positions;
  std::optional<std::string> part_code;
  std::optional<std::string> flow_return;
  std::deque<std::string> courses;  // "" cancels

  // The logged line carries the arguments a test compares. Caption 26004 for a screen group, key
  // f0000050, current f0000001 with number 3 and the jump flag gives "pool 26004 group f0000050
  // [f0000001] 3 jump"; with no current object the brackets are empty.
  bool RunItemPool(int caption_id, bool screen_group, const std::string& key, const std::string& current_id,
                   int current_number, bool jump, ITEMPOOL_RESULT& result) override {
    calls.push_back("pool " + std::to_string(caption_id) + (screen_group ? " group " : " screen ") + key + " [" +
                    current_id + "] " + std::to_string(current_number) + (jump ? " jump" : ""));
    // Both an empty queue and a queued empty entry cancel, and result is then left untouched. The
    // empty entry is taken off the queue, so a cancel can be scripted between two answers.
    if (pool.empty() || !pool.front()) {
      if (!pool.empty()) pool.pop_front();
      return false;
    }
    result = *pool.front();
    pool.pop_front();
    return true;
  }
  bool RunReturnToParent(const std::string& id, const std::string& title, const StringList& positions, int current,
                         int& chosen) override {
    calls.push_back("parent " + id + " " + title + " " + std::to_string(current));
    parent_positions = positions;
    if (!parent_choice) return false;
    chosen = *parent_choice;
    return true;
  }
  bool RunInputPartsName(std::string& code) override {
    calls.push_back("parts name");
    if (!part_code) return false;
    code = *part_code;
    return true;
  }
  bool RunEditFlowReturn(const std::string& exit_text, const std::string& title, std::string& edited) override {
    calls.push_back("return [" + exit_text + "] " + title);
    if (!flow_return) return false;
    edited = *flow_return;
    return true;
  }
  bool RunSelectCourse(const std::string& start, std::string& chosen) override {
    calls.push_back("course " + start);
    if (courses.empty()) return false;
    chosen = courses.front();
    courses.pop_front();
    // A queued "" cancels exactly like an empty queue, except that it is used up and chosen has
    // been overwritten with the empty text.
    return !chosen.empty();
  }
};

// The view's window as the commands use it: the folder chooser and the view's own commands.
class FakeHost : public FlowViewWindowI {
 public:
  // Shared by both methods, so a test sees folder choosers and view commands in the order they
  // came.
  std::vector<std::string> calls;
  std::string folder;
  // Handed out on each ChooseFolder call, even when folder is empty. The empty folder alone is
  // what the commands take as a cancelled chooser.
  int letter = 0;
  std::string ChooseFolder(const std::string& title, const std::string& text, int& chosen) override {
    calls.push_back("folder " + title);
    chosen = letter;
    return folder;
  }
  void SendViewCommand(int command) override { calls.push_back("command " + std::to_string(command)); }
};

// Records the progress calls as text in the order they come, so a test can compare a whole
// sequence at once. StepInBand is the exception: it only adds to steps, because its number of
// calls depends on how many files are copied and would swamp the log.
class RecordingProgress : public ProgressWindowI {
 public:
  std::vector<std::string> log;
  int steps = 0;
  void Begin(int range, const std::string& text) override { log.push_back("Begin " + std::to_string(range) + " " + text); }
  void Step() override { log.push_back("Step"); }
  void End() override { log.push_back("End"); }
  void SetPercent(int percent) override { log.push_back("Percent " + std::to_string(percent)); }
  void SetBand(int lower, int upper, int count) override {
    log.push_back("Band " + std::to_string(lower) + " " + std::to_string(upper) + " " + std::to_string(count));
  }
  void StepInBand(int count) override { steps += count; }
};

// The main window as the commands use it: every message as a short text.
class CommandMainWindow : public MessageTargetI {
 public:
  std::vector<std::string> log;
  // The answer to UM_GET_PARENT_FLOW_ID. Left empty it means that no parent is known; a test sets
  // "Tree Root" for a flow at the root, or the id of a flow.
  std::string parent;
  // Turns the messages the tests care about into text and drops the others without a trace. It
  // returns 0 in all cases; the one answer a sender gets back travels through the string that
  // lparam points to.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    switch (message) {
      case UM_SAVE_ALL: log.push_back("save all"); break;
      case UM_REBUILD_COURSE_TREE: log.push_back("rebuild tree"); break;
      case UM_DELETE_OBJECT: log.push_back(std::string("delete ") + FromParam<const char>(wparam)); break;
      case UM_SHOW_FLOW_PROPERTIES: log.push_back(std::string("flow properties ") + FromParam<const char>(wparam)); break;
      // The sender passes the address of its own std::string in lparam and reads the parent id
      // from there once the call returns.
      case UM_GET_PARENT_FLOW_ID:
        log.push_back(std::string("parent of ") + FromParam<const char>(wparam));
        *FromParam<std::string>(lparam) = parent;
        break;
      case UM_BROADCAST_TO_VIEWS:
        // A broadcast comes in two forms. With a nonzero lparam, wparam is the message number
        // itself and the log gets for example "broadcast 222". With a zero lparam, wparam points
        // to a record whose own wparam is a text, and the log gets for example "broadcast 512
        // d0000011". Numbers are logged relative to VT_WM_USER.
        if (lparam != 0) {
          log.push_back("broadcast " + std::to_string(wparam - VT_WM_USER));
        } else {
          const auto* record = FromParam<const BROADCAST_RECORD>(wparam);
          log.push_back("broadcast " + std::to_string(record->message - VT_WM_USER) + " " +
                        FromParam<const char>(record->wparam));
        }
        break;
      default: break;
    }
    return 0;
  }
  // Counts entries equal to the whole text, not those starting with it: "broadcast 512" does not
  // count "broadcast 512 d0000011".
  int Count(const std::string& text) const { return static_cast<int>(std::count(log.begin(), log.end(), text)); }
};

// An open course with a chart controller on top and the process-wide targets (main window, command
// dialogs, progress window) pointed at this object's fakes for as long as it lives. The base class
// keeps its own dialogs and ui: names and conditions are scripted through dialogs, message box
// answers through ui, and the command dialogs through dialogs_.
class CommandCourse : public ChartCourse {
 public:
  CommandCourse() : control(chart) {
    // Clears the undo maker before the flow is opened, so that the document gets its own history.
    // History() casts to DFlowUndoRedoC and dereferences the result unchecked, so it relies on
    // this order.
    SetFlowUndoMaker({});
    control.AttachView(&host, &coord);
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and does not
    // compile in a constructor.
    EXPECT_TRUE(OpenNew("f0000050"));
    // The fakes go in after the flow is open, so whatever opening sends to the main window is not
    // in commands_main.log and a test starts with an empty log.
    previous_main = SetMainWindowTarget(&commands_main);
    previous_dialogs = SetFlowCommandDialogs(&dialogs_);
    previous_progress = SetProgressWindow(&progress);
    GetAppEnv().WriteCapString("COMMON", "CODE", "jp0123");
  }
  // Puts the former targets back in the reverse order of the constructor. This body runs before
  // the members are destroyed, so the global pointers do not outlive the fakes they point to.
  ~CommandCourse() {
    SetProgressWindow(previous_progress);
    SetFlowCommandDialogs(previous_dialogs);
    SetMainWindowTarget(previous_main);
    // Cleared whether or not the test set it: a test may install a function that refers to its own
    // local variables.
    SetCourseFormatCheck({});
  }
  DFlowUndoRedoC& History() { return *dynamic_cast<DFlowUndoRedoC*>(chart.GetUndoRedo()); }
  // Searches the box list of the current layout on each call. Tests ask again after an edit or a
  // layout instead of keeping the pointer, since a box belongs to the layout that made it.
  DOSuperC* Box(std::uint32_t item) { return control.GetBoxList(0).FindByItem(item); }
  DONodeC* JunctionBelow(std::uint32_t item, bool upper = false) {
    return Junction(0, Flow().LineMan().IndexOfMember(0, item), upper);
  }
  // The selection and the current box are separate states of the controller, and commands differ
  // in which one they read: inserting goes by the selection, renaming by the current box. Setting
  // both after clearing the old selection gives the state of a single chosen box.
  void Select(DOSuperC* box) {
    control.ClearSelection();
    control.SelectBox(true, -1, box);
    control.SetCurrentBox(box);
  }
  // The step types from the oldest to the newest, so a delete followed by a paste reads
  // {kUndoDelete, kUndoPaste}. Comparing the whole list also proves that no extra step was
  // recorded.
  std::vector<int> StepTypes() {
    std::vector<int> types;
    for (int i = 0; i < History().GetStepCount(); ++i) types.push_back(History().GetStep(i)->type);
    return types;
  }
  // Lays the flow out before dumping it, so that a text taken before an edit and one taken after
  // it both describe a flow that has been through the layout.
  std::string Model() {
    Boxes();
    return DumpModel(Flow());
  }


  // Declared before control, like host, because the controller is given the addresses of both.
  // Members are destroyed in reverse order, so the controller goes first.
  VCoordC coord;
  FakeHost host;  // outlives the controller that talks to it
  FlowChartControllerC control;
  // Not to be confused with dialogs of the base class, which answers the name and condition
  // dialogs.
  FakeCommandDialogs dialogs_;
  CommandMainWindow commands_main;
  RecordingProgress progress;
  MessageTargetI* previous_main = nullptr;
  FlowCommandDialogsI* previous_dialogs = nullptr;
  ProgressWindowI* previous_progress = nullptr;
};

// A screen with two arms (the first continuing on the main line with the next screen, the second
// holding a sub screen group), a branch with an empty arm, a course jump and one more screen.
struct BranchingFlow {
  // The main line becomes S d0000011 d0000012 B0000021 C0000031 d0000014 E. Line L1 belongs to the
  // screen, holds f0000041 and returns at the branch; line L2 belongs to the branch, is empty and
  // returns at the course jump. The arms come last because each needs the id of the item it
  // returns to. No file is made for f0000041, so a test that reads or copies that screen group
  // calls CreateFlowFile first.
  explicit BranchingFlow(CommandCourse& c) {
    c.MakeScreen("d0000011", "q");
    c.MakeScreen("d0000012", "right");
    c.MakeScreen("d0000014", "last");
    FlowBuilder build(c.Flow());
    screen = build.Add(kFlowScreen, "d0000011", "q");
    right = build.Add(kFlowScreen, "d0000012", "right");
    branch = build.Add(kFlowBranch, "B0000021", "b");
    jump = build.Add(kFlowCourse, "C0000031", "jump");
    plain = build.Add(kFlowScreen, "d0000014", "last");
    build.FirstArm(screen, "Q01=1", true);
    arm = build.Arm(screen, "Other", branch, kFlowSubFlow, "f0000041", "sub");
    build.FirstArm(branch, "Q02=1", false);
    empty_arm = build.Arm(branch, "Other", jump);
    // Lays the flow out now, so that Box() and JunctionBelow() find the new items right away.
    c.Boxes();
  }
  std::uint32_t screen, right, branch, jump, plain, arm, empty_arm;
};

// DumpModel without the order of the arm lines (an undo may bring an arm back as a new line):
// every line's text without its index, the conditions and returning lines with line references
// reduced to "arm", all sorted.
std::string Shape(const DFlwObjC& flow) {
  std::istringstream model(DumpModel(flow));
  std::vector<std::string> lines;
  for (std::string line; std::getline(model, line);) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // A line reference is an L followed by a digit at the start of the text or after a space or
      // '>'. The check of the character before it keeps an L inside a longer word from being
      // rewritten. "A->main B->L1" becomes "A->main B->arm".
      if (line[i] == 'L' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])) &&
          (i == 0 || line[i - 1] == ' ' || line[i - 1] == '>')) {
        // Only a heading "L0 " at the very start is the main line; any other reference becomes
        // "arm". The loop below then skips the digits, so L12 gives one "arm" and not "arm2".
        out += line.compare(i, 3, "L0 ") == 0 && i == 0 ? "main" : "arm";
        while (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
      } else {
        out += line[i];
      }
    }
    lines.push_back(out);
  }
  // Sorting the lines makes the order of the arms irrelevant. The order inside a line still
  // counts, so swapped conditions or moved items are noticed, but not which arm a condition leads
  // to.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// ---- New parts -----------------------------------------------------------------------------------

TEST(FlowCommands, NewScreenInAFlowOfStartAndEndGoesInAtOnceAfterTheStart) {
  CommandCourse c;
  c.Boxes();
  c.control.OnInsertFlowPart(kCommandNewScreen);
  const std::vector<std::string> main = MainLine(c.Flow());
  ASSERT_EQ(main.size(), 3u);
  // An entry of MainLine starts with the item kind and a colon. Two characters are enough because
  // the screen kind is a single digit; the rest holds the new id, which the test cannot know
  // beforehand.
  EXPECT_EQ(main[1].substr(0, 2), std::to_string(kFlowScreen) + ":");
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoInsert}));
  // 13 is the wait kind the controller reports when no part is waiting for a junction. The tests
  // below use it in the same sense.
  EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  EXPECT_TRUE(c.control.GetSelection().empty());
  // The step takes it back.
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(MainLine(c.Flow()).size(), 2u);
}

TEST(FlowCommands, NewPartTwiceWithoutAJunctionLeavesNothingWaiting) {
  CommandCourse c;
  BranchingFlow f(c);
  const std::string before = c.Model();
  // Each command works as a switch. Given once without a selected junction it leaves its part
  // waiting; given again it withdraws it. The checks after the loop show that neither press
  // touches the model or the history.
  for (int command : {kCommandNewScreen, kCommandNewBranch, kCommandNewGroup, kCommandNewQuestionSet}) {
    SCOPED_TRACE(command);
    c.control.OnInsertFlowPart(command);
    EXPECT_NE(c.control.GetInsertWaitKind(), 13);
    c.control.OnInsertFlowPart(command);
    EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  }
  EXPECT_EQ(c.Model(), before);
  EXPECT_EQ(c.History().GetStepCount(), 0);
  // A selected junction takes the part at once.
  c.Select(c.JunctionBelow(f.plain));
  c.control.OnInsertFlowPart(kCommandNewBranch);
  // GetMemberAt(0, f.plain, 1) is the member one place after f.plain on the main line, which is
  // where a part inserted at the junction below it must appear.
  EXPECT_EQ(c.Flow().DataMan().GetItemKind(c.Flow().LineMan().GetMemberAt(0, f.plain, 1)), kFlowBranch);
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoInsert}));
}

TEST(FlowCommands, InsertAtNeedsOneSelectedJunction) {
  CommandCourse c;
  BranchingFlow f(c);
  const std::string before = c.Model();
  // A wait is set up first, so that reading 13 after the refused insertion proves the refusal
  // ended it and not that there was none.
  c.control.SetInsertWait(3, 7, "", "");
  // The part itself is selected and not the junction below it; one selected box is not enough when
  // it is of the wrong sort.
  c.Select(c.Box(f.plain));
  EXPECT_FALSE(c.control.InsertAt(3, 7, "", "", "", 0));
  ASSERT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_EQ(c.ui.boxes()[0].text, Sjis("ボックス挿入先ノードを選択してください"));
  EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  EXPECT_EQ(c.Model(), before);
}

TEST(FlowCommands, WmfScreenGroupPassesTheChosenFolderAndLetterOn) {
  CommandCourse c;
  BranchingFlow f(c);
  // Cancelled chooser: nothing waits; the selection is as it was.
  c.Select(c.Box(f.plain));
  c.control.OnInsertFlowPart(kCommandNewMetafileGroup);
  EXPECT_EQ(c.host.calls, (std::vector<std::string>{"folder " + Sjis("WMFファイル群選択")}));
  EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  // An empty folder from the chooser leaves the selection alone, so the author can go on from the
  // same place.
  EXPECT_EQ(c.control.GetSelection(), (std::vector<DOSuperC*>{c.Box(f.plain)}));
  // A chosen folder waits for a junction with its letter number.
  c.host.folder = "C:\\pictures\\";
  c.host.letter = 4;
  c.control.OnInsertFlowPart(kCommandNewMetafileGroup);
  EXPECT_EQ(c.control.GetInsertWaitKind(), 12);
  EXPECT_EQ(c.control.GetWmfFolder(), "C:\\pictures\\");
  EXPECT_EQ(c.control.GetWmfLetter(), 4);
  // Given again, it stops waiting without asking.
  c.control.OnInsertFlowPart(kCommandNewMetafileGroup);
  EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  // Still two calls after three commands: the third one only ended the wait and did not open the
  // chooser.
  EXPECT_EQ(c.host.calls.size(), 2u);
}

TEST(FlowCommands, WmfScreenGroupInAFlowOfStartAndEndIsMadeAtOnceFromTheFolderWithItsLetter) {
  CommandCourse c;
  c.Boxes();
  vt_test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "slides");
  std::filesystem::copy_file(std::filesystem::path(VT_TEST_DATA_DIR) / "metafiles" / "a.emf", dir.path() / "slides" / "a.emf");
  // The learning-control file every picture screen starts from, in the program overlay.
  vt_test::ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "cfg").string());
  std::filesystem::create_directories(dir.path() / "cfg" / "yelvo" / "bin");
  std::filesystem::copy_file(c.course / "d0000001" / "frame.scn", dir.path() / "cfg" / "yelvo" / "bin" / "frame.scn");
  // The internal folder form ends with a backslash, like the paths the course itself hands out.
  c.host.folder = vt_test::InternalPath(dir.path() / "slides") + "\\";
  c.host.letter = 3;
  c.control.OnInsertFlowPart(kCommandNewMetafileGroup);
  EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  // Position 0 is the start item, so position 1 is the first part after it. The flow held nothing
  // between start and end, which is why no junction had to be selected.
  const std::uint32_t made = c.Flow().LineMan().GetMemberByPosition(0, 1);
  ASSERT_EQ(c.Flow().DataMan().GetItemKind(made), kFlowSubFlow);
  EXPECT_EQ(c.Flow().DataMan().GetItemTitle(made), "slides");
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoInsert}));
  // The picture screens are named with the chosen letter.
  auto group = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, c.Flow().DataMan().GetItemName(made));
  ASSERT_TRUE(group);
  FlowIdList members;
  group->LineMan().GetMembers(0, members);
  std::vector<std::string> titles;
  for (std::uint32_t m : members) {
    if (group->DataMan().GetItemKind(m) == kFlowScreen) titles.push_back(group->DataMan().GetItemTitle(m));
  }
  // One picture file makes one screen. Its title is the letter counted from zero, where 0 is A and
  // 3 is D, followed by the two-digit number 01.
  EXPECT_EQ(titles, (std::vector<std::string>{"D01"}));
}

// ---- Existing objects ----------------------------------------------------------------------------

TEST(FlowCommands, AnExistingScreenOfThisCourseIsInsertedWithoutACopy) {
  CommandCourse c;
  BranchingFlow f(c);
  // The first value tells where the object was chosen from: 4 with an object of this course, 6
  // with one of the other-course folder. With 4 the item takes the chosen id itself, as the check
  // on d0000001 shows.
  c.dialogs_.pool.push_back(ITEMPOOL_RESULT{4, "d0000001", "first", 0});
  c.Select(c.JunctionBelow(f.plain));
  c.control.OnPartCommand(kCommandInsertExistingScreen);
  EXPECT_EQ(c.dialogs_.calls, (std::vector<std::string>{"pool 26005 screen f0000050 [] 0"}));
  // The save request must be the very first message, since the chooser and the insertion work with
  // what is on disk.
  EXPECT_EQ(c.commands_main.log.front(), "save all");
  const std::uint32_t made = c.Flow().LineMan().GetMemberAt(0, f.plain, 1);
  EXPECT_EQ(c.Flow().DataMan().GetItemName(made), "d0000001");
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoInsertExisting}));
  EXPECT_GE(c.commands_main.Count("broadcast 222"), 1);
  // Cancel inserts nothing.
  const std::string before = c.Model();
  c.Select(c.JunctionBelow(f.plain));
  // No answer is queued in the pool, so the fake chooser cancels.
  c.control.OnPartCommand(kCommandInsertExistingGroup);
  EXPECT_EQ(c.dialogs_.calls.back(), "pool 26004 group f0000050 [] 0");
  EXPECT_EQ(c.Model(), before);
  // Without a junction the choice waits for one.
  c.dialogs_.pool.push_back(ITEMPOOL_RESULT{4, "f0000001", "group", 0});
  c.Select(c.Box(f.plain));
  c.control.OnPartCommand(kCommandInsertExistingGroup);
  int kind = 0;
  int value = 0;
  std::string text1;
  std::string text2;
  // The wait keeps everything needed to finish the insertion later without asking again: the wait
  // kind, where the object came from, its id and its title.
  c.control.GetInsertWait(&kind, &value, &text1, &text2);
  EXPECT_EQ(kind, 5);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(text1, "f0000001");
  EXPECT_EQ(text2, "group");
}

// A library folder of screen groups (the other-course folder, kind 6) holding f0000077 with the
// screen d0000078 and the nested screen group f0000079, which holds the screen d0000080.
class Library {
 public:
  // Registers a temporary directory as the other-course folder and fills it. The screens get only
  // a page in a folder of their own, which is enough to see whether a copy arrived.
  Library() {
    folder = vt_test::InternalPath(dir.path()) + "\\";
    GetAppEnv().SetOtherCourseFolder(folder);
    WriteFlow("f0000077", "outer", {{kFlowScreen, "d0000078"}, {kFlowSubFlow, "f0000079"}});
    WriteFlow("f0000079", "inner", {{kFlowScreen, "d0000080"}});
    for (const char* screen : {"d0000078", "d0000080"}) {
      std::filesystem::create_directories(dir.path() / screen);
      std::ofstream(dir.path() / screen / "text.html") << "<html><head><title>" << screen << "</title></head><body></body></html>";
    }
  }
  // Resets the setting to empty, so that it does not go on naming a directory that is removed with
  // this object.
  ~Library() { GetAppEnv().SetOtherCourseFolder(""); }
  // A void helper, because ASSERT_TRUE can only be used where the function returns nothing. A
  // part's name serves as its id and its title, and the full path set before Save decides where
  // the flow is written.
  void WriteFlow(const std::string& id, const std::string& title, const std::vector<std::pair<int, std::string>>& parts) {
    DFlwObjC flow;
    FlowBuilder build(flow);
    for (const auto& [kind, name] : parts) build.Add(kind, name, name);
    flow.SetTitle(title);
    flow.SetFullPath(folder + id + ".flw");
    ASSERT_TRUE(flow.Save());
  }
  vt_test::TempDir dir;
  std::string folder;
};

std::vector<std::string> ItemNames(const DFlwObjC& flow) {
  std::vector<std::string> names;
  FlowIdList members;
  flow.LineMan().GetMembers(0, members);
  for (std::uint32_t m : members) {
    const std::string name = flow.DataMan().GetItemName(m);
    // The start and end items have no name and are left out, so the result lists just the parts,
    // in the order of the main line.
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

TEST(FlowCommands, AScreenGroupFromALibraryIsCopiedUnderNewIdsWithItsNestedGroups) {
  CommandCourse c;
  BranchingFlow f(c);
  Library library;
  c.dialogs_.pool.push_back(ITEMPOOL_RESULT{6, "f0000077", "outer", 0});
  // The selected junction lets the copied group go in at once; without it the choice would be left
  // waiting.
  c.Select(c.JunctionBelow(f.plain));
  c.control.OnPartCommand(kCommandInsertExistingGroup);
  const std::uint32_t made = c.Flow().LineMan().GetMemberAt(0, f.plain, 1);
  ASSERT_EQ(c.Flow().DataMan().GetItemKind(made), kFlowSubFlow);
  const std::string outer = c.Flow().DataMan().GetItemName(made);
  EXPECT_TRUE(IsObjectIdForm(outer));
  EXPECT_NE(outer, "f0000077");
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoInsertExisting}));
  // The copy names copies: its screen and its nested screen group, whose screen is a copy too.
  auto copy = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, outer);
  ASSERT_TRUE(copy);
  const std::vector<std::string> names = ItemNames(*copy);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0], "d0000078");
  EXPECT_NE(names[1], "f0000079");
  // The page must exist under the new id. A flow that only named the new id without its files
  // would pass the checks above.
  EXPECT_TRUE(FileExists(c.course.Folder() + names[0] + "\\text.html"));
  auto nested = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, names[1]);
  ASSERT_TRUE(nested);
  const std::vector<std::string> inner = ItemNames(*nested);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_NE(inner[0], "d0000080");
  EXPECT_TRUE(FileExists(c.course.Folder() + inner[0] + "\\text.html"));
  // The library is left as it was.
  DFlwObjC original;
  // Loaded from disk into a fresh object and not through the file manager, so the check sees what
  // the library's file really holds.
  original.SetFullPath(library.folder + "f0000077.flw");
  ASSERT_TRUE(original.Load());
  EXPECT_EQ(ItemNames(original), (std::vector<std::string>{"d0000078", "f0000079"}));
}

TEST(FlowCommands, PartCopierRefusesRowsWithIdsOfAnotherFormBeforeCopying) {
  CommandCourse c;
  BranchingFlow f(c);
  // The rows come as the clipboard gives them: an id and a title for a plain part, or a "Branch"
  // row followed by condition rows that carry the id in the third field. The last case puts a
  // valid row first, which shows that the whole list is checked before the first copy is made.
  const struct {
    const char* name;
    PartRowList rows;
  } cases[] = {
      {"a path in a screen row", {{"..\\..\\x", "t"}}},
      {"a short id", {{"d000001", "t"}}},
      {"a bad id as a condition's item", {{"Branch", "1"}, {"Q01=1", "", "d00000x1", "t", "NULL"}}},
      {"a good row before a bad one", {{"d0000011", "q"}, {"f00000/1", "t"}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Counts the direct entries of the course folder. A copied object would add a file or folder
    // there, so an equal count afterwards means nothing was written.
    const std::size_t entries = std::distance(std::filesystem::directory_iterator(c.course.native()),
                                              std::filesystem::directory_iterator());
    c.commands_main.log.clear();
    PartCopier copier;
    PartRowList rows = k.rows;
    // A refusal leaves nothing behind: the rows keep their old ids, no pair of old and new id is
    // recorded and the main window hears nothing.
    EXPECT_FALSE(copier.CopyWithFiles(c.Boxes(), rows, 4, -1));
    EXPECT_EQ(rows, k.rows);
    EXPECT_TRUE(copier.Pairs().empty());
    EXPECT_TRUE(c.commands_main.log.empty()) << "refused before anything else";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c.course.native()), std::filesystem::directory_iterator()),
              static_cast<std::ptrdiff_t>(entries));
  }
}

// ---- Course jumps --------------------------------------------------------------------------------

// Another course in a folder of its own, beside no course of this one.
class OtherCourse {
 public:
  // Copies the fixture course into a temporary directory under the given name. The name matters,
  // because a copy made for a jump takes it over as the folder beside the present course.
  explicit OtherCourse(const std::string& name = "Jumped") {
    std::filesystem::copy(vt_test::CourseFixtureSource(), dir.path() / name, std::filesystem::copy_options::recursive);
    folder = vt_test::InternalPath(dir.path() / name) + "\\";
  }
  vt_test::TempDir dir;
  std::string folder;
};

TEST(FlowCommands, ACourseJumpToAnotherFolderAsksBeforeCopying) {
  CommandCourse c;
  BranchingFlow f(c);
  OtherCourse other;
  const std::string title = GetAppEnv().GetCourseTitle(other.folder + "course.cap");
  // Where the copy has to land: next to this course, under the other course's own folder name.
  const std::string beside = GetParentFolder(c.course.Folder()) + "Jumped";

  // Declined: nothing copied, nothing inserted.
  const std::string before = c.Model();
  c.Select(c.JunctionBelow(f.plain));
  c.dialogs_.courses.push_back(other.folder);
  c.ui.QueueAnswer(IDNO);
  c.control.OnPartCommand(kCommandInsertCourseJump);
  EXPECT_EQ(c.dialogs_.calls, (std::vector<std::string>{"course " + GetParentFolder(c.course.Folder())}));
  ASSERT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_NE(c.ui.boxes()[0].text.find(title), std::string::npos);
  EXPECT_FALSE(FolderExists(beside));
  EXPECT_EQ(c.Model(), before);
  // The progress window must not open before the question is answered with Yes.
  EXPECT_TRUE(c.progress.log.empty());

  // Accepted: the progress sequence, the copy beside the course and the jump.
  c.ui.Clear();
  c.Select(c.JunctionBelow(f.plain));
  c.dialogs_.courses.push_back(other.folder);
  c.ui.QueueAnswer(IDYES);
  c.control.OnPartCommand(kCommandInsertCourseJump);
  // Counts the source recursively, which is the same number the copy announces as its band.
  // Percent 100 follows as a call of its own, since the band itself ends at 99.
  const int entries = CountFolderEntries(other.folder, true);
  EXPECT_EQ(c.progress.log, (std::vector<std::string>{"Begin 1024 " + Sjis("『") + title + Sjis("』のコピー中..."),
                                                      "Band 0 99 " + std::to_string(entries), "Percent 100", "End"}));
  EXPECT_EQ(c.progress.steps, entries) << "one step per copied entry";
  EXPECT_TRUE(FileExists(beside + "\\course.cap"));
  const std::uint32_t made = c.Flow().LineMan().GetMemberAt(0, f.plain, 1);
  EXPECT_EQ(c.Flow().DataMan().GetItemKind(made), kFlowCourse);
  EXPECT_EQ(c.Flow().DataMan().GetItemTitle(made), title);
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoInsertExisting}));

  // A folder of that name beside the course: its message, nothing else.
  c.ui.Clear();
  const std::string after = c.Model();
  c.Select(c.JunctionBelow(f.plain));
  c.dialogs_.courses.push_back(other.folder);
  // The folder left by the accepted copy above is now in the way. No answer is queued because only
  // a message is expected and not a question.
  c.control.OnPartCommand(kCommandInsertCourseJump);
  ASSERT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_EQ(c.ui.boxes()[0].text, Sjis("既に同じ名前の教材フォルダが存在するためコピーできません。"));
  EXPECT_EQ(c.Model(), after);
}

TEST(FlowCommands, ACourseTheFormatCheckDeclinesOrAFolderWithoutCourseReopensTheChooser) {
  CommandCourse c;
  BranchingFlow f(c);
  OtherCourse other;
  std::vector<std::string> checked;
  // The format check answers 7 the first time and 6 from then on. In the command 7 sends the
  // author back to the chooser and 6 lets the course through.
  int answer = 7;
  SetCourseFormatCheck([&](const std::string& cap) {
    checked.push_back(cap);
    const int given = answer;
    answer = 6;
    return given;
  });
  c.Select(c.JunctionBelow(f.plain));
  const std::string no_course = vt_test::InternalPath(other.dir.path()) + "\\";
  // First choice: no course there, so the chooser reopens without a format check. Second: the
  // check gives 7 and it reopens. Third: the check gives 6, the copy question is answered No and
  // the command ends. The final "" is never asked for; it would stop the loop if the chooser
  // opened once more.
  c.dialogs_.courses = {no_course, other.folder, other.folder, ""};
  c.ui.QueueAnswer(IDNO);
  c.control.OnPartCommand(kCommandInsertCourseJump);
  // The chooser starts in the folder above this course and then, each time it reopens, in the
  // folder chosen last.
  EXPECT_EQ(c.dialogs_.calls, (std::vector<std::string>{"course " + GetParentFolder(c.course.Folder()),
                                                        "course " + no_course, "course " + other.folder}));
  EXPECT_EQ(checked, (std::vector<std::string>{other.folder + "course.cap", other.folder + "course.cap"}));
  EXPECT_EQ(c.ui.boxes().size(), 1u) << "the copy question after the second choice";
}

// ---- Line ends -----------------------------------------------------------------------------------

std::string LineEnd(CommandCourse& c, std::uint32_t line) {
  // Gives the kind, target and number of a line's end in one text. An end without a target shows
  // two spaces, as in "3  0"; a jump reads "2 f0000001 3".
  std::string target;
  std::int32_t number = 0;
  std::uint16_t kind = 0;
  c.Flow().LineMan().GetLineEnd(line, &target, &number, &kind);
  return std::to_string(kind) + " " + target + " " + std::to_string(number);
}

TEST(FlowCommands, EndOfCourseOnAnArmIsOneStepAndUndoRestoresTheFormerEnd) {
  CommandCourse c;
  BranchingFlow f(c);
  const std::string before = c.Model();
  // The arm has no members, so junction 0 is the only place on it that can be selected.
  c.Select(c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0));
  c.control.OnPartCommand(kCommandLineEndCourse);
  EXPECT_EQ(LineEnd(c, f.empty_arm), "3  0");
  std::string golden = before;
  const std::string arm_line = "L2 owner=B0000021 ret=C0000031 end=";
  ASSERT_NE(golden.find(arm_line + "0:"), std::string::npos) << before;
  // Replaces the arm's text and the one digit after it, which leaves the colon and the rest of the
  // dump in place. Comparing the full model shows that nothing but this line end changed.
  golden.replace(golden.find(arm_line + "0:"), arm_line.size() + 1, arm_line + "3");
  EXPECT_EQ(c.Model(), golden);
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoDestination}));
  EXPECT_TRUE(c.control.GetSelection().empty());
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.Model(), before);
  ASSERT_TRUE(c.control.OnEditRedo());
  EXPECT_EQ(LineEnd(c, f.empty_arm), "3  0");

  // Removal, from the line-end box.
  c.Boxes();
  DOSuperC* end_box = c.chart.GetBoxManager(0)->GetRowEndBox(f.empty_arm);
  ASSERT_NE(end_box, nullptr);
  c.Select(end_box);
  c.control.SetLineEndCommand(kLineEndNone);
  EXPECT_EQ(LineEnd(c, f.empty_arm), "0  0");
  // The list has two entries and not three: the undone and redone step is still the first one, and
  // only the removal added another.
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoDestination, kUndoDestination}));
}

TEST(FlowCommands, JumpLineEndTakesTheChosenScreenGroupAndNumber) {
  CommandCourse c;
  BranchingFlow f(c);
  c.Select(c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0));
  c.dialogs_.pool.push_back(ITEMPOOL_RESULT{4, "f0000001", "group", 3});
  c.control.OnPartCommand(kCommandLineEndJump);
  EXPECT_EQ(LineEnd(c, f.empty_arm), "2 f0000001 3");
  // Its properties open the same chooser with the current target and number.
  c.Boxes();
  c.Select(c.chart.GetBoxManager(0)->GetRowEndBox(f.empty_arm));
  c.dialogs_.pool.push_back(ITEMPOOL_RESULT{4, "f0000001", "group", 5});
  c.control.OnLineEndProperties();
  // The chooser opens with the end as it stands, target f0000001 and number 3, so that the author
  // changes it and does not start afresh.
  EXPECT_EQ(c.dialogs_.calls.back(), "pool 26004 group f0000050 [f0000001] 3 jump");
  EXPECT_EQ(LineEnd(c, f.empty_arm), "2 f0000001 5");
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoDestination, kUndoDestination}));
  // A part is no place for a line end.
  c.Select(c.Box(f.plain));
  c.control.OnPartCommand(kCommandLineEndCourse);
  // The count stays at two because the selected box is a part and the command therefore records
  // nothing.
  EXPECT_EQ(c.History().GetStepCount(), 2);
}

TEST(FlowCommands, ReturnToParentAsksTheMainWindowAndSavesAModifiedParent) {
  CommandCourse c;
  BranchingFlow f(c);
  DONodeC* junction = c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0);
  // No parent: nothing.
  c.Select(junction);
  c.control.OnPartCommand(kCommandLineEndReturn);
  // The main window is asked for the parent, and with an empty answer the command stops without a
  // message or a dialog.
  EXPECT_EQ(c.commands_main.log, (std::vector<std::string>{"parent of f0000050"}));
  EXPECT_TRUE(c.ui.boxes().empty());
  // The root: its message.
  c.commands_main.parent = "Tree Root";
  c.Select(junction);
  c.control.OnPartCommand(kCommandLineEndReturn);
  ASSERT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_EQ(c.ui.boxes()[0].text,
            Sjis("フロー [f0000050] はルートフローです。\n親フローが存在しませんのでこれ以上戻ることはできません。"));
  // A modified parent is saved only after Yes.
  c.commands_main.parent = "f0000001";
  auto parent = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
  ASSERT_TRUE(parent);
  // Marks the parent as changed, which is what brings up the save question in the next two rounds.
  parent->SetModified();
  c.ui.Clear();
  c.ui.QueueAnswer(IDNO);
  c.Select(junction);
  c.control.OnPartCommand(kCommandLineEndReturn);
  EXPECT_TRUE(parent->IsModified());
  // A No ends the whole command: the position dialog is not opened either, since its list would
  // come from a parent that is not saved.
  EXPECT_EQ(c.dialogs_.calls, std::vector<std::string>{});
  c.ui.QueueAnswer(IDYES);
  c.dialogs_.parent_choice = 2;
  c.Select(junction);
  c.control.OnPartCommand(kCommandLineEndReturn);
  EXPECT_FALSE(parent->IsModified());
  ASSERT_EQ(c.dialogs_.calls.size(), 1u);
  EXPECT_EQ(c.dialogs_.calls[0], "parent f0000001 " + parent->GetTitle() + " 0");
  StringList positions;
  parent->ListCallPositions(positions);
  EXPECT_EQ(c.dialogs_.parent_positions, positions);
  // A return to the parent is kind 1 with no target id; the number is the position chosen in the
  // dialog, here 2.
  EXPECT_EQ(LineEnd(c, f.empty_arm), "1  2");
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoDestination}));
}

TEST(FlowCommands, JoiningAnArmWaitsForAJunctionOfTheMainLine) {
  CommandCourse c;
  BranchingFlow f(c);
  // A junction of the main line is no arm.
  c.Select(c.JunctionBelow(f.plain));
  c.control.OnPartCommand(kCommandJoinArm);
  // -1 means no arm is waiting. The value is compared as 64 bits so that any 32-bit line id stays
  // distinct from it.
  EXPECT_EQ(c.control.GetArmToConnect(), -1);
  // A junction of an arm: the arm waits to be joined.
  c.Select(c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0));
  c.control.OnPartCommand(kCommandJoinArm);
  EXPECT_EQ(c.control.GetArmToConnect(), static_cast<std::int64_t>(f.empty_arm));
  EXPECT_EQ(c.control.GetCursorId(), 1);
  // Ends the wait by hand, so that the same arm id in the next check can only come from the new
  // command.
  c.control.SetArmToConnect(-1, false);
  // An arm's line-end box stands for the arm's last junction, which becomes current.
  c.Select(c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0));
  c.control.OnPartCommand(kCommandLineEndCourse);
  c.Boxes();
  DOSuperC* end_box = c.chart.GetBoxManager(0)->GetRowEndBox(f.empty_arm);
  ASSERT_NE(end_box, nullptr);
  c.Select(end_box);
  c.control.OnPartCommand(kCommandJoinArm);
  EXPECT_EQ(c.control.GetArmToConnect(), static_cast<std::int64_t>(f.empty_arm));
  // Index -1 asks for the last junction of the line. The command moves both the current box and
  // the selection from the line-end box to that junction.
  EXPECT_EQ(c.control.GetCurrentBox(), c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, -1));
  EXPECT_EQ(c.control.GetSelection(), (std::vector<DOSuperC*>{c.control.GetCurrentBox()}));
  EXPECT_EQ(c.History().GetStepCount(), 1) << "joining records nothing until the click";
}

// ---- Deleting ------------------------------------------------------------------------------------

TEST(FlowCommands, DeletingABranchWithTheScreensOnItsArmsAsksOnceAndIsOneStep) {
  CommandCourse c;
  BranchingFlow f(c);
  c.Boxes();
  // Compared by Shape and not by Model(), because the undo may restore the deleted arm as a new
  // line in another place.
  const std::string before = Shape(c.Flow());
  // The screen with its arms' items, as a click selects it.
  const VPoint p = c.Box(f.screen)->GetPosition();
  // HitSelect takes a device point, so the place inside the box is converted with the box's own
  // coordinates first.
  c.control.HitSelect(FlowChartControllerC::kHitPoint, 0, c.Box(f.screen)->GetCoord()->LPtoDPPoint(p.x, p.y + 75), {});
  // The screen brings along the items of its two arms: d0000012, which is the first arm although
  // it stands on the main line, and f0000041 on the arm line.
  ASSERT_EQ(c.control.GetSelection().size(), 3u);
  c.ui.QueueAnswer(IDYES);
  c.control.OnDelete();
  EXPECT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_EQ(c.ui.boxes()[0].text, Sjis("削除してもよろしいですか？"));
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoDelete}));
  EXPECT_EQ(c.Flow().DataMan().GetItem(f.screen), nullptr);
  EXPECT_EQ(c.Flow().DataMan().FindItemByName("f0000041"), nullptr);
  EXPECT_EQ(c.Flow().DataMan().FindItemByName("d0000012"), nullptr);
  // The screen's arm line is gone, so the empty arm of B0000021, formerly L2, is now dumped as L1.
  // Its owner and the place it returns to are unchanged.
  EXPECT_EQ(c.Model(),
            "L0 owner=- ret=- end=0: S B0000021 C0000031 d0000014 E\n"
            "L1 owner=B0000021 ret=C0000031 end=0:\n"
            "C B0000021 bd=0: Q02=1->main Other->L1\n"
            "R C0000031: L1\n");
  ExpectModelRules(c.Flow());
  EXPECT_EQ(c.commands_main.Count("rebuild tree"), 1);
  EXPECT_GE(c.commands_main.Count("broadcast 222"), 1);
  EXPECT_EQ(c.commands_main.Count("broadcast 512 d0000011"), 1);
  ASSERT_TRUE(c.control.OnEditUndo());
  c.Boxes();
  EXPECT_EQ(Shape(c.Flow()), before);
}

TEST(FlowCommands, DeleteAsksNothingOrDeletesNothingWithoutADeletablePart) {
  CommandCourse c;
  BranchingFlow f(c);
  const std::string before = c.Model();
  c.control.OnDelete();
  EXPECT_TRUE(c.ui.boxes().empty()) << "nothing selected: no question";
  // Only the start screen.
  c.Select(c.control.GetBoxList(0).FindByItem(c.Flow().LineMan().GetMemberByPosition(0, 0)));
  // The answer is Yes on purpose, so that the unchanged model is owed to the command's refusal to
  // delete the start screen and not to the answer.
  c.ui.QueueAnswer(IDYES);
  c.control.OnDelete();
  EXPECT_EQ(c.Model(), before);
  EXPECT_EQ(c.History().GetStepCount(), 0);
  // Answered No.
  c.Select(c.Box(f.plain));
  c.ui.QueueAnswer(IDNO);
  c.control.OnDelete();
  EXPECT_EQ(c.Model(), before);
  EXPECT_EQ(c.History().GetStepCount(), 0);
}

TEST(FlowCommands, DeletingASubScreenGroupLeavesItsTemplateFolderAndUndoBringsItBack) {
  CommandCourse c;
  BranchingFlow f(c);
  const std::filesystem::path templates = c.course / "mirntemplate" / "f0000041";
  std::filesystem::create_directories(templates);
  std::ofstream(templates / "q.txt") << "x";
  const std::string before = c.Model();
  const std::uint32_t group = c.Flow().DataMan().FindItemByName("f0000041")->GetId();
  c.Select(c.Box(group));
  c.ui.QueueAnswer(IDYES);
  c.control.OnDelete();
  EXPECT_EQ(c.Flow().DataMan().FindItemByName("f0000041"), nullptr);
  // The undo brings back only the item in the flow, so the folder has to survive the delete for
  // the restored group to find its templates again.
  EXPECT_TRUE(std::filesystem::exists(templates / "q.txt"));
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.Model(), before);
}

TEST(FlowCommands, TheTreesDeleteMessageDeletesTheItemsBoxInOneStep) {
  CommandCourse c;
  BranchingFlow f(c);
  const std::string before = c.Model();
  // Another screen group's message, or an item without a box: nothing.
  c.control.OnDeleteObjectMessage("f0000051", f.plain);
  c.control.OnDeleteObjectMessage("f0000050", 0xABCDE);
  EXPECT_EQ(c.Model(), before);
  // Makes the box about to be deleted the current one. The delete has to reset it, or the
  // controller would keep a pointer to a box that is gone.
  c.control.SetCurrentBox(c.Box(f.plain));
  // The id comes in with a capital letter and must still match the open flow, since ids are
  // compared without regard to case.
  c.control.OnDeleteObjectMessage("F0000050", f.plain);
  EXPECT_EQ(c.Flow().DataMan().GetItem(f.plain), nullptr);
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoDelete}));
  EXPECT_EQ(c.commands_main.Count("rebuild tree"), 1);
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.Model(), before);
}

// ---- Conditions, names, properties ----------------------------------------------------------------

TEST(FlowCommands, BranchConditionsAreRefusedOnAnArmAndBelowADecision) {
  CommandCourse c;
  BranchingFlow f(c);
  const std::uint32_t group = c.Flow().DataMan().FindItemByName("f0000041")->GetId();
  // The two items are refused for different reasons: the group stands on an arm line of its own,
  // while f.right stands on the main line but belongs to the first condition of the screen above
  // it.
  for (std::uint32_t item : {group, f.right}) {
    SCOPED_TRACE(item);
    c.ui.Clear();
    c.Select(c.Box(item));
    c.control.OnBranchConditions();
    ASSERT_EQ(c.ui.boxes().size(), 1u);
    EXPECT_EQ(c.ui.boxes()[0].text, Sjis("選んだ画面は分岐線上にあるので分岐を設定することはできません。"));
    EXPECT_TRUE(c.control.GetSelection().empty());
    EXPECT_TRUE(c.dialogs.condition_dialogs.empty());
  }
  // On the branch the dialog runs (and is cancelled).
  c.ui.Clear();
  c.Select(c.Box(f.branch));
  c.control.OnPartCommand(kCommandBranchConditions);
  EXPECT_TRUE(c.ui.boxes().empty());
  EXPECT_EQ(c.dialogs.condition_dialogs.size(), 1u);
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
}

TEST(FlowCommands, RenameReturnValuePropertiesAndEditPartReachTheirDialogs) {
  CommandCourse c;
  BranchingFlow f(c);
  // Rename: one step of type 8.
  c.dialogs.names.push_back({true, "renamed"});
  c.Select(c.Box(f.branch));
  c.control.OnPartCommand(kCommandRenamePart);
  EXPECT_EQ(c.Flow().DataMan().GetItemTitle(f.branch), "renamed");
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoItemRename}));
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
  // Rename needs a current box.
  c.control.ClearSelection();
  c.control.OnPartCommand(kCommandRenamePart);
  EXPECT_EQ(c.History().GetStepCount(), 1);

  // Return value: the selected sub screen group's, else this screen group's.
  const std::uint32_t group = c.Flow().DataMan().FindItemByName("f0000041")->GetId();
  // The return value is stored in the group's own flow, so its file has to exist before the
  // command can open it.
  ASSERT_TRUE(CreateFlowFile("f0000041"));
  c.dialogs_.flow_return = "RTC=1";
  c.Select(c.Box(group));
  c.control.OnPartCommand(kCommandGroupReturnValue);
  // Compares only the first ten characters, "return [] ", which show that the former value was
  // empty; the title that follows is left open.
  EXPECT_EQ(c.dialogs_.calls.back().substr(0, 10), "return [] ");
  EXPECT_EQ(GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000041")->GetExitText(), "RTC=1");
  c.control.ClearSelection();
  // Without an answer the dialog cancels, so the open flow's own return value has to stay empty.
  c.dialogs_.flow_return.reset();
  c.control.OnPartCommand(kCommandGroupReturnValue);
  EXPECT_EQ(c.dialogs_.calls.back(), "return [] " + c.Flow().GetTitle());
  EXPECT_EQ(c.Flow().GetExitText(), "");

  // Properties: of the current part, else of the screen group.
  c.Select(c.Box(group));
  c.control.OnEditProperties();
  EXPECT_EQ(c.commands_main.log.back(), "flow properties f0000041");
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
  EXPECT_TRUE(c.control.GetSelection().empty());
  c.control.ClearSelection();
  c.control.OnEditProperties();
  EXPECT_EQ(c.commands_main.log.back(), "flow properties f0000050");

  // Edit part without a current box: a part code, opened only when it is an object id.
  c.dialogs_.part_code = "..\\..\\secret";
  c.control.OnPartCommand(kCommandEditPart);
  c.dialogs_.part_code = "d0000011";
  c.control.OnPartCommand(kCommandEditPart);
  EXPECT_EQ(std::count(c.dialogs_.calls.begin(), c.dialogs_.calls.end(), "parts name"), 2);
}

// The background dialog answers OK with a red colour; the sound dialog is cancelled.
class FakeContentDialogs : public ContentDialogsI {
 public:
  std::vector<std::string> calls;
  bool PickTextColor(OwnerWindow, int, int, int, int, bool, COLORREF&, bool&) override { return false; }
  bool EditBackground(OwnerWindow, BACKGROUND_INFO& background, const std::string&) override {
    // Logged before the values are overwritten, so the text shows what the command offered as a
    // starting point and not the red chosen here.
    calls.push_back("background " + std::to_string(background.kind) + " " + std::to_string(background.color));
    background.kind = 1;
    background.color = RGB(255, 0, 0);
    return true;
  }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO&) override {
    calls.push_back("sound");
    return false;
  }
  bool EditAnswerText(OwnerWindow, std::string&) override { return false; }
  bool EditUrl(OwnerWindow, UrlValues&, bool) override { return false; }
  bool EditObject(OwnerWindow, ObjectValues&, bool) override { return false; }
};

TEST(FlowCommands, StartAndEndScreenCommandsOpenThePageAndAskTheMainWindow) {
  CommandCourse c;
  c.Boxes();
  FakeContentDialogs content;
  // CommandCourse does not look after the content dialogs, so the test keeps the former ones and
  // puts them back itself.
  ContentDialogsI* previous_content = SetContentDialogs(&content);
  // Without the page nothing opens.
  c.control.OnStartEndBackground(true);
  c.control.OnStartEndBgSound(false);
  EXPECT_TRUE(c.host.calls.empty());
  ASSERT_TRUE(PrepareSpecialPage(nullptr, "f0000050", true, true));
  c.control.OnStartEndBackground(true);
  c.control.OnStartEndBgSound(true);
  EXPECT_EQ(c.host.calls, (std::vector<std::string>{"command " + std::to_string(kCommandOpenStartScreen),
                                                    "command " + std::to_string(kCommandOpenStartScreen)}));
  // A white background without an image to start from; the changed page is repainted and marked.
  EXPECT_EQ(content.calls, (std::vector<std::string>{"background 1 " + std::to_string(RGB(255, 255, 255)), "sound"}));
  // One repaint for two commands, because the sound dialog was cancelled and only the background
  // changed the page.
  EXPECT_EQ(c.commands_main.Count("broadcast 223"), 1);
  EXPECT_EQ(c.commands_main.Count("broadcast 227 t0000050"), 1);
  SetContentDialogs(previous_content);
  // Deleting asks the main window and marks the flow modified.
  c.Flow().ClearModified();
  c.control.OnDeleteStartEndScreen(false);
  // The page ids share the digits of the flow's id: e0000050 is the end screen and t0000050 the
  // start screen of f0000050.
  EXPECT_EQ(c.commands_main.log.back(), "delete e0000050");
  EXPECT_TRUE(c.Flow().IsModified());
  c.control.OnDeleteStartEndScreen(true);
  EXPECT_EQ(c.commands_main.log.back(), "delete t0000050");
}

// ---- Copy, cut and paste end to end ---------------------------------------------------------------

TEST(FlowCommands, ACopiedBranchingScreenPastedElsewhereDuplicatesItsObjects) {
  CommandCourse c;
  BranchingFlow f(c);
  // The arm's screen group is copied along with the screen, so it needs a file to copy from.
  ASSERT_TRUE(CreateFlowFile("f0000041"));
  PartCopier copier;
  FlowPartCopierI* previous = DFlowChartC::SetPartCopier(&copier);
  c.control.SelectBox(true, -1, c.Box(f.screen));
  ASSERT_TRUE(c.control.OnEditCopy());
  c.control.ClearSelection();
  c.control.SelectBox(true, -1, c.JunctionBelow(f.plain));
  ASSERT_TRUE(c.control.OnEditPaste());
  DFlowChartC::SetPartCopier(previous);
  c.Boxes();
  const std::uint32_t pasted = c.Flow().LineMan().GetMemberAt(0, f.plain, 1);
  const std::string name = c.Flow().DataMan().GetItemName(pasted);
  EXPECT_EQ(c.Flow().DataMan().GetItemKind(pasted), kFlowScreen);
  EXPECT_NE(name, "d0000011");
  EXPECT_TRUE(FileExists(c.course.Folder() + name + "\\text.html"));
  // The copier remembers which new id replaced which old one. This is also how the copies of the
  // arms' items are found below, since the new ids are not known beforehand.
  EXPECT_EQ(copier.NewIdOf("d0000011"), name);
  // The arms' objects are copies too.
  const std::string arm_item = copier.NewIdOf("f0000041");
  ASSERT_FALSE(arm_item.empty());
  EXPECT_NE(c.Flow().DataMan().FindItemByName(arm_item), nullptr);
  EXPECT_NE(c.Flow().DataMan().FindItemByName(copier.NewIdOf("d0000012")), nullptr);
  ExpectModelRules(c.Flow());
}

TEST(FlowCommands, ACutThenPastedPartKeepsItsObjects) {
  CommandCourse c;
  BranchingFlow f(c);
  PartCopier copier;
  FlowPartCopierI* previous = DFlowChartC::SetPartCopier(&copier);
  c.control.SelectBox(true, -1, c.Box(f.plain));
  ASSERT_TRUE(c.control.OnEditCut());
  // The cut hands the selection to the delete command.
  c.ui.QueueAnswer(IDYES);
  c.control.OnDelete();
  EXPECT_EQ(c.Flow().DataMan().GetItem(f.plain), nullptr);
  c.Boxes();
  c.control.SelectBox(true, -1, c.JunctionBelow(f.jump));
  ASSERT_TRUE(c.control.OnEditPaste());
  DFlowChartC::SetPartCopier(previous);
  const std::uint32_t pasted = c.Flow().LineMan().GetMemberAt(0, f.jump, 1);
  EXPECT_EQ(c.Flow().DataMan().GetItemName(pasted), "d0000014");
  // No pairs means no copies: the cut part left the flow, so its id is free to be used again. A
  // copied part, whose original stays, gets a new id instead.
  EXPECT_TRUE(copier.Pairs().empty());
  // The cut itself records nothing. The two steps come from the delete it leads to and from the
  // paste.
  EXPECT_EQ(c.StepTypes(), (std::vector<int>{kUndoDelete, kUndoPaste}));
}

// Every way a flowchart edit writes the files of an object at once, dropped by "No" at the close:
// the course folder holds again exactly what it held at the last save, and the objects the saved
// flow names keep their files.
TEST(FlowCommands, EveryObjectADroppedEditMadeLosesItsFiles) {
  // The relative paths of everything below the folder, sorted because the directory order is not
  // specified. Only names are compared, not contents.
  const auto listing = [](const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto it = std::filesystem::recursive_directory_iterator(folder); it != std::filesystem::recursive_directory_iterator(); ++it)
      names.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  };
  struct Row {
    const char* name;
    // Returns whether the edit really took place, so a row that silently does nothing fails
    // instead of passing with an unchanged folder.
    std::function<bool(CommandCourse&, BranchingFlow&)> edit;
  };
  // Shared by the rows, as it is only the source of the copy. It lies in a temporary directory of
  // its own and so stays out of the compared listing.
  const OtherCourse other("Jumped");
  const Row rows[] = {
      {"a new screen",
       [](CommandCourse& c, BranchingFlow& f) {
         return c.Boxes().InsertPart(kBoxScreen, c.JunctionBelow(f.plain), 1, "", "", nullptr, "", 0, 0) != 0;
       }},
      {"a new screen group",
       [](CommandCourse& c, BranchingFlow& f) {
         return c.Boxes().InsertPart(kBoxSubFlow, c.JunctionBelow(f.plain), 1, "", "", nullptr, "", 0, 0) != 0;
       }},
      {"a new screen wrapped into a new screen group",
       [](CommandCourse& c, BranchingFlow& f) {
         return c.Boxes().WrapInScreenGroup({{kFlowScreen, "", "", ""}}, 0, f.plain, false, false, 0) != 0;
       }},
      {"a copy of a branching screen with the screen group of its arm, pasted",
       [](CommandCourse& c, BranchingFlow& f) {
         c.Select(c.Box(f.screen));
         if (!c.control.OnEditCopy()) return false;
         c.Select(c.JunctionBelow(f.plain));
         return c.control.OnEditPaste();
       }},
      {"a copy pasted under a branch's arm, which wraps it into a new screen group",
       [](CommandCourse& c, BranchingFlow& f) {
         c.Select(c.Box(f.plain));
         if (!c.control.OnEditCopy()) return false;
         c.Select(c.JunctionBelow(f.screen, true));
         return c.control.OnEditPaste();
       }},
      {"a course jump to a course of another folder, which is copied beside this one",
       [&other](CommandCourse& c, BranchingFlow& f) {
         c.Select(c.JunctionBelow(f.plain));
         c.dialogs_.courses.push_back(other.folder);
         c.ui.QueueAnswer(IDYES);
         c.control.OnPartCommand(kCommandInsertCourseJump);
         // The command is not asked for a result here, so the folder beside the course tells
         // whether the copy was made.
         return FolderExists(GetParentFolder(c.course.Folder()) + "Jumped");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CommandCourse c;
    BranchingFlow f(c);
    ASSERT_TRUE(CreateFlowFile("f0000041"));
    PartCopier copier;
    FlowPartCopierI* previous = DFlowChartC::SetPartCopier(&copier);
    c.Flow().SetModified();
    // Saving first fixes the state that the close has to return to. The flow is marked modified
    // beforehand so that there is something to save.
    ASSERT_TRUE(c.chart.SaveDocument());
    // (The folder beside the course takes a course copied for a jump.)
    const std::filesystem::path around = c.course.native().parent_path();
    const std::vector<std::string> saved = listing(around);
    // Questions that an edit does not expect are answered No; the course jump queues its own Yes
    // ahead of this default.
    c.ui.SetDefaultAnswer(IDNO);
    const bool edited = row.edit(c, f);
    // Put back before the assertion below, which may leave the test while the copier is still a
    // local of this loop.
    DFlowChartC::SetPartCopier(previous);
    ASSERT_TRUE(edited);
    // Guards the final comparison: if the edit had written nothing, equal listings after the close
    // would prove nothing.
    ASSERT_NE(listing(around), saved) << "the edit wrote an object's files";
    c.ui.QueueAnswer(IDNO);
    EXPECT_TRUE(c.chart.OnCloseDocument());
    EXPECT_EQ(listing(around), saved);
  }
}

}  // namespace
