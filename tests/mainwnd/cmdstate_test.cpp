// The command enable-state rules: the evaluator, and which commands are enabled and checked in
// each state of the program, with a fake current view and a fake program. The expected commands
// are gathered as the rules describe them ("with a course open", "in a screen view", ...), and
// every state is checked over the whole command range, so a missing rule, a wrong expression and
// a rule too many all show.
#include "mainwnd/cmdstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/commandids.h"

namespace {

// A view that answers every question the rules ask; kind 1 flowchart, 2 screen, 0 other.
class FakeView : public ViewTargetI, public ViewEditStateI, public FlowSelectionI, public ScreenViewStateI {
 public:
  // The key matters as well as the kind: FakeEnv takes a key that begins with "title" for a start
  // screen, and the default key does not.
  explicit FakeView(int kind, std::string key = "f0000001") : kind(kind), key(std::move(key)) {}
  std::intptr_t SendMessage(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  std::string GetDocumentKey() override { return key; }
  bool IsViewType(int k) override { return k == kind; }
  bool IsSelectingParts() override { return selecting; }
  bool CanUndo() override { return undo; }
  bool CanRedo() override { return redo; }
  int GetSelectedBoxKind() override { return boxKind; }
  int GetInsertWaitKind() override { return insertWait; }
  int GetZoomPercent() override { return zoom; }
  bool IsEditMode(int mode) override { return mode == editMode; }
  bool IsDrawTool(int tool) override { return tool == drawTool; }
  bool IsSelectedFrameKind(int k) override { return k == frameKind; }
  // styles is a set of bits indexed by property number. The value 1 | 32 answers true for
  // properties 0 and 5, which the rows below expect as bold and centred.
  bool GetSelectedTextStyle(int property) override { return (styles >> property) & 1; }
  int GetSelectedLayoutFlag(int flag) override { return flag == 2 ? layoutUnderline : 0; }
  bool HasTextSelection() override { return textSelection; }
  bool IsEditingText() override { return editingText; }
  bool HasAnswerFrame() override { return answerFrame; }

  int kind;
  std::string key;
  bool selecting = false, undo = false, redo = false;
  // 13 is the value for "no box selected" and for "nothing waiting to be inserted", so a fresh
  // view is an idle one at 100 percent zoom.
  int boxKind = 13, insertWait = 13, zoom = 100;
  // -1 equals none of the tool and frame numbers the rows set, so a fresh view has no drawing tool
  // and no selected frame.
  int editMode = 0, drawTool = -1, frameKind = -1, styles = 0, layoutUnderline = 0;
  bool textSelection = false, editingText = false, answerFrame = false;
};

class FakeEnv : public CmdStateEnvI {
 public:
  bool IsCourseOpen() override { return courseOpen; }
  bool IsGridShown() override { return grid; }
  // rfind with position 0 can match only at the very start, so this is a prefix test: "title0001"
  // passes, "f0000001" does not.
  bool IsTitlePageId(const std::string& id) override { return id.rfind("title", 0) == 0; }
  bool SpecialPageExists(const std::string& flowId, bool start) override {
    // The id is noted before the answer is given, so a test can see which flowchart was asked
    // about even when the page does not exist.
    asked.push_back(flowId);
    return start ? startExists : endExists;
  }
  bool HasMainWindow() override { return hasMain; }
  // The two questions answer in different ways. Bar visibility is the return value, while the
  // shared flag is written through the pointer in lparam and the return value stays 0.
  std::intptr_t SendToMain(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_IS_BAR_VISIBLE) return visibleBars.count(static_cast<int>(wparam)) ? 1 : 0;
    if (message == UM_IS_SCREEN_SHARED) {
      // The text is copied into the log, so the entry stays valid after the caller's characters
      // are gone.
      sharedAsked.push_back(FromParam<const char>(wparam));
      *FromParam<int>(lparam) = shared;
    }
    return 0;
  }

  bool courseOpen = true, grid = false, startExists = false, endExists = false, hasMain = true;
  int shared = 0;
  std::set<int> visibleBars;
  std::vector<std::string> asked, sharedAsked;
};

// An update request that records what the rules set; the check mark starts "untouched".
class Request : public CommandUpdateI {
 public:
  explicit Request(unsigned id) : id_(id) {}
  unsigned GetCommandId() override { return id_; }
  void Enable(bool e) override { enabled = e; }
  void SetCheck(int c) override { checked = c; }
  // Both results are optional so that "never set" can be told from "set to false" and "set to 0";
  // several tests depend on that difference.
  std::optional<bool> enabled;
  std::optional<int> checked;

 private:
  unsigned id_;
};

// env is declared before state because members are built in that order and state is constructed
// from env. Tests change env afterwards, and the rules see the change at the next update.
struct Rules : ::testing::Test {
  Rules() : state(env) {}
  // The enabled state and check mark of one command.
  std::pair<bool, int> Update(unsigned command) {
    Request request(command);
    state.UpdateCommandUI(&request);
    // A rule has to call Enable one way or the other. A silent request is reported here and then
    // counts as disabled, and a check mark that was not set comes back as -1.
    EXPECT_TRUE(request.enabled.has_value()) << command;
    return {request.enabled.value_or(false), request.checked.value_or(-1)};
  }
  bool Enabled(unsigned command) { return Update(command).first; }
  int Checked(unsigned command) { return Update(command).second; }

  FakeEnv env;
  CmdStateManC state;
};

TEST_F(Rules, EvaluatorEdgeCases) {
  FakeView screen(2);
  // With a screen as the current view EDIT_SCREEN is true and EDIT_FLOWCHART is false, which the
  // expressions with those names rely on.
  state.SetCurrentView(&screen);
  struct Row {
    const char* expression;
    bool courseOpen;
    bool expected;
  };
  // Grouping from the right makes "DISABLE & DISABLE | ENABLE" read as DISABLE & (DISABLE |
  // ENABLE), which is false; the usual precedence of & over | would give true. Likewise "ENABLE |
  // DISABLE & DISABLE" is true, where grouping from the left would give false.
  const Row rows[] = {
      {"ENABLE", true, true},
      {"DISABLE", true, false},
      {"", true, false},
      {" \t ", true, false},
      {"PROJECT_OPENED", true, true},
      {"PROJECT_OPENED", false, false},
      {"!PROJECT_OPENED", false, true},
      // Names are compared case-sensitively; an unknown name is false with or without "!".
      {"Project_Opened", true, false},
      {"!Project_Opened", true, false},
      {"!Project_Opened", false, false},
      {"PROJECT-OPENED", true, false},
      // A trailing operator ends the reading: what was read counts.
      {"PROJECT_OPENED &", true, true},
      {"PROJECT_OPENED &", false, false},
      {"DISABLE |", true, false},
      {"PROJECT_OPENED & & EDIT_SCREEN", true, false},
      {"ENABLE&&", true, false},
      // The blank between two names goes: one unknown name.
      {"PROJECT_OPENED EDIT_SCREEN", true, false},
      // A "!" where an operator belongs ends the reading after the first name.
      {"ENABLE !DISABLE", true, true},
      // Equal precedence, grouped from the right.
      {"ENABLE | DISABLE & DISABLE", true, true},
      {"DISABLE & DISABLE | ENABLE", true, false},
      {"DISABLE & ENABLE | ENABLE", true, false},
      {"ENABLE & DISABLE | ENABLE", true, true},
      // Parentheses group; "!" only stands before a name.
      {"(ENABLE | DISABLE) & ENABLE", true, true},
      {"(DISABLE | ENABLE) & (ENABLE & !DISABLE)", true, true},
      {"(DISABLE & ENABLE) | DISABLE", true, false},
      {"!(ENABLE)", true, false},
      {"!(DISABLE)", true, false},
      {"(ENABLE", true, false},
      {"ENABLE)", true, false},
      {"()", true, false},
      {"\tEDIT_SCREEN\t&\t!EDIT_FLOWCHART ", true, true},
      {"!", true, false},
      {"&ENABLE", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.expression + "\" course open " + (row.courseOpen ? "yes" : "no"));
    // Set before each evaluation, because PROJECT_OPENED depends on the state of the course at
    // that moment.
    env.courseOpen = row.courseOpen;
    EXPECT_EQ(state.Evaluate(row.expression), row.expected);
  }
  EXPECT_TRUE(state.EvaluateName("ENABLE"));
  EXPECT_FALSE(state.EvaluateName("enable"));
}

using Commands = std::set<int>;

// Union of two sets. The left operand is taken by value, so the named groups are never changed. A
// bare brace list cannot be an operand, which is why the groups write Commands{...} before the
// sign.
Commands operator+(Commands a, const Commands& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Difference of two sets; a command in b that a does not have is simply skipped. The state test
// uses it in both directions to find the surplus and the missing commands.
Commands operator-(Commands a, const Commands& b) {
  for (int command : b) a.erase(command);
  return a;
}

// Both ends belong to the range, and a first above last gives an empty set.
Commands Range(int first, int last) {
  Commands commands;
  for (int command = first; command <= last; ++command) commands.insert(command);
  return commands;
}

// What the rules enable, group by group.
// Always, course or not.
const Commands kAlways = Commands{kCommandNewCourse,          kCommandOpenCourse,     kCommandExit,
                                  kCommandCourseCopy,         kCommandEnvironment,    kCommandStyleSettings,
                                  kCommandServerRegistration, kCommandCompressCourse, kCommandExpandCourse,
                                  kCommandHelpTopics,         kCommandAbout} +
                         Range(kCommandRecentCourseFirst, kCommandRecentCourseLast);
// Whenever a course is open, whatever the view; among them the commands of the tree panel.
const Commands kWithCourse = {kCommandCloseCourse,
                              kCommandFileSave,
                              kCommandSaveAll,
                              kCommandCleanUpCourse,
                              kCommandFlowTestRun,
                              kCommandCourseInfo,
                              kCommandVariableUsage,
                              kCommandCut,
                              kCommandCopy,
                              kCommandPaste,
                              kCommandSelectAllParts,
                              kCommandFind,
                              kCommandFindNext,
                              kCommandReplace,
                              kCommandChangeDescription,
                              kCommandCascade,
                              kCommandTile,
                              kCommandArrangeIcons,
                              kCommandCloseAll,
                              kCommandTreeStartScreenBackground,
                              kCommandTreeStartScreenSound,
                              kCommandTreeEndScreenBackground,
                              kCommandTreeEndScreenSound,
                              kCommandFileNew,
                              kCommandFileOpen,
                              kCommandFrameProperties,
                              kCommandRenameCourse,
                              kCommandCourseTestRun,
                              kCommandTreeBranchConditions,
                              kCommandLearningControl,
                              kCommandTreeEdit,
                              kCommandTreeRename,
                              kCommandTreeDelete,
                              kCommandTreeProperties};
// The grid, the bars and the tree panel: enabled with a course, checked while shown.
const Commands kShowToggles =
    Commands{kCommandGrid, kCommandTreePanel, kCommandStatusBar} + Range(kCommandEditBar, kCommandClickTextBar);
// In a screen view, course or not.
const Commands kInScreen =
    Commands{
        kCommandSaveAsScreenTemplate, kCommandInsertTextFrame, kCommandInsertDrawingFrame, kCommandInsertPictureFrame,
        kCommandInsertMovieFrame,     kCommandInsertWebFrame,  kCommandInsertAppletFrame,  kCommandStackingList,
        kCommandBringToFront,         kCommandSendToBack,      kCommandBringForward,       kCommandSendBackward,
        kCommandEditSource,           kCommandClickAreas,      kCommandPreviewScreen,      kCommandEditFrame} +
    Range(kCommandAlignFirst, kCommandAlignLast);
// In a screen view with a course open.
const Commands kScreenWithCourse = {kCommandScreenBackground, kCommandScreenSound, kCommandScreenOptions};
// In a screen view that is not a start screen.
const Commands kNotOnStartScreen = {kCommandInsertAnswerFrame, kCommandInsertMessageFrame};
// In a screen view without an answer frame.
const Commands kPassword = {kCommandInsertPasswordFrame};
// In a flowchart view with a course open.
const Commands kInFlowchart = Commands{kCommandPrint,
                                       kCommandPrintPreview,
                                       kCommandInsertExistingGroup,
                                       kCommandInsertExistingScreen,
                                       kCommandInsertCourseJump,
                                       kCommandEditPart,
                                       kCommandRenamePart,
                                       kCommandGroupReturnValue,
                                       kCommandJoinArm,
                                       kCommandLineEndJump,
                                       kCommandLineEndCourse,
                                       kCommandBranchConditions,
                                       kCommandEditStartScreen,
                                       kCommandEditEndScreen} +
                              Range(kCommandNewGroup, kCommandNewMetafileGroup) +
                              Range(kCommandZoom25, kCommandZoom200);
// In a flowchart view with a course open, of a screen group that is not shared.
const Commands kReturnToParent = {kCommandLineEndReturn};
// In a flowchart view whose start (end) screen exists, course or not.
const Commands kStartScreenItems = {kCommandOpenStartScreen, kCommandStartScreenBackground, kCommandStartScreenSound,
                                    kCommandDeleteStartScreen};
// Kept apart from the start screen items because each group depends on its own special screen: a
// flowchart with only an end screen gets these four and none of the others.
const Commands kEndScreenItems = {kCommandOpenEndScreen, kCommandEndScreenBackground, kCommandEndScreenSound,
                                  kCommandDeleteEndScreen};
// While a drawing frame is edited.
const Commands kDrawing = Range(kCommandDrawSelect, kCommandDrawText) + Commands{kCommandDrawingColours};
// A text, answer column, message or password frame selected.
const Commands kAnyTextFrame = {kCommandTextFace, kCommandTextSize, kCommandTextColour};
// A text frame selected.
const Commands kTextFrame = {kCommandTextBold,      kCommandTextItalic, kCommandTextBackColour, kCommandTextLineSpacing,
                             kCommandTextSeparator, kCommandTextRuby,   kCommandTextStyle,      kCommandAlignLeft,
                             kCommandAlignCenter,   kCommandAlignRight};
// A text or message frame selected.
const Commands kVertical = {kCommandTextVertical};
// A text frame selected whose editor is closed or whose layout is not underlined itself.
const Commands kUnderline = {kCommandTextUnderline};
// Text selected in the editor of a text frame (the answer text not on a start screen).
const Commands kTextAreas = {kCommandAreaWebPage, kCommandAreaObject, kCommandAreaVariable};
// Separate from the three areas above, since a start screen with selected text enables those but
// not this one.
const Commands kAnswerText = {kCommandAreaAnswerText};
// With a course open: outside a flowchart view, or with a screen, screen group or course jump (or
// nothing) selected in it.
const Commands kProperties = {kCommandProperties};

// Every command number a rule could be about: the program's own, with a margin on both sides, and
// the frame's standard ones.
std::vector<int> EveryCommandNumber() {
  // The margins of 100 catch a rule that reaches beyond the intended range. A number that fell
  // into both loops would do no harm, because the results are gathered in sets.
  std::vector<int> numbers;
  for (int command = kFirstRuledCommand - 100; command <= kCommandFindNext + 100; ++command) numbers.push_back(command);
  for (int command = kFirstStandardCommand; command <= kCommandRangeLast; ++command) numbers.push_back(command);
  return numbers;
}

// One state of the program and view, and the commands enabled and checked in it.
struct StateRow {
  const char* name;
  int viewKind;  // 0 none, 1 flowchart, 2 screen
  // A plain function pointer, so the lambdas in the table cannot capture anything; they may change
  // only the view and the environment they are handed.
  void (*set)(FakeView&, FakeEnv&);
  // The complete set for this state, not a selection: a command enabled without being listed fails
  // the row just as a missing one does.
  Commands enabled;
  Commands checked;
};

TEST_F(Rules, EachStateEnablesAndChecksExactlyItsCommands) {
  const StateRow rows[] = {
      {"no course, no view", 0, [](FakeView&, FakeEnv& e) { e.courseOpen = false; }, kAlways, {}},
      {"no course, grid and every bar shown: checked, not enabled", 0,
       [](FakeView&, FakeEnv& e) {
         // The check marks do not depend on the course. The grid and the bars are marked as shown
         // while the same commands stay disabled.
         e.courseOpen = false;
         e.grid = true;
         e.visibleBars = {1, 2, 3, 4, 5, 6, 7, 8, 9};
       },
       kAlways, kShowToggles},
      {"course open, no view", 0, [](FakeView&, FakeEnv&) {}, kAlways + kWithCourse + kShowToggles + kProperties, {}},
      {"course open, grid, bars 1 and 3, status bar and tree panel shown",
       0,
       [](FakeView&, FakeEnv& e) {
         e.grid = true;
         e.visibleBars = {1, 3, 8, 9};
       },
       kAlways + kWithCourse + kShowToggles + kProperties,
       {kCommandGrid, kCommandEditBar, kCommandFrameInsertBar, kCommandStatusBar, kCommandTreePanel}},
      {"bars shown but no main window to ask",
       0,
       [](FakeView&, FakeEnv& e) {
         // The fake would still report these bars as visible if it were asked, so the empty set of
         // check marks shows that HasMainWindow is respected.
         e.visibleBars = {1, 2, 9};
         e.hasMain = false;
       },
       kAlways + kWithCourse + kShowToggles + kProperties,
       {}},
      {"flowchart, nothing selected, nothing waiting",
       1,
       [](FakeView&, FakeEnv&) {},
       kAlways + kWithCourse + kShowToggles + kInFlowchart + kReturnToParent + kProperties,
       {kCommandZoom100}},
      {"flowchart of a shared screen group, branch selected, undo and redo, a screen waiting, start screen made",
       1,
       [](FakeView& v, FakeEnv& e) {
         // Sharing takes kReturnToParent out of the expected set, and the selected branch, box
         // kind 4, takes kProperties out. The insert wait 3 and the zoom of 150 only move check
         // marks.
         e.shared = 1;
         e.startExists = true;
         v.boxKind = 4;
         v.selecting = true;
         v.undo = true;
         v.redo = true;
         v.insertWait = 3;
         v.zoom = 150;
       },
       kAlways + kWithCourse + kShowToggles + kInFlowchart + kStartScreenItems +
           Commands{kCommandDelete, kCommandUndo, kCommandRedo},
       {kCommandZoom150, kCommandNewScreen}},
      {"flowchart, sub screen group selected, end screen made, a question set waiting",
       1,
       [](FakeView& v, FakeEnv& e) {
         // Only the end screen exists here, so kStartScreenItems must stay out. Box kind 5 keeps
         // the properties command, unlike kind 4 in the state before.
         e.endExists = true;
         v.boxKind = 5;
         v.insertWait = 11;
         v.zoom = 25;
       },
       kAlways + kWithCourse + kShowToggles + kInFlowchart + kReturnToParent + kEndScreenItems + kProperties,
       {kCommandZoom25, kCommandNewQuestionSet}},
      {"flowchart without a course: only its special screens",
       1,
       [](FakeView& v, FakeEnv& e) {
         // Without a course the whole of kInFlowchart goes, the zoom commands included, yet the
         // marks on the 200 percent zoom and the waiting metafile group remain: enabling and
         // checking are decided separately.
         e.courseOpen = false;
         e.startExists = true;
         e.endExists = true;
         v.insertWait = 12;
         v.zoom = 200;
       },
       kAlways + kStartScreenItems + kEndScreenItems,
       {kCommandZoom200, kCommandNewMetafileGroup}},
      {"screen, nothing selected",
       2,
       [](FakeView&, FakeEnv&) {},
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kNotOnStartScreen + kPassword +
           kProperties,
       {}},
      {"start screen with an answer frame, no course",
       2,
       [](FakeView& v, FakeEnv& e) {
         // Three things shrink the set at once: no course removes kScreenWithCourse and
         // kProperties, the "title" key removes kNotOnStartScreen, and the answer frame removes
         // kPassword.
         e.courseOpen = false;
         v.key = "title0001";
         v.answerFrame = true;
       },
       kAlways + kInScreen,
       {}},
      {"screen, drawing frame edited with the ellipse",
       2,
       [](FakeView& v, FakeEnv&) {
         // Frame kind 1 together with edit mode 1 brings in the drawing commands, and tool 5 puts
         // the mark on the ellipse. No text group is expected, since the frame is not a text
         // frame.
         v.frameKind = 1;
         v.editMode = 1;
         v.drawTool = 5;
       },
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kNotOnStartScreen + kPassword +
           kProperties + kDrawing,
       {kCommandDrawEllipse}},
      {"screen, bold centred text frame, editor closed",
       2,
       [](FakeView& v, FakeEnv&) {
         v.frameKind = 0;
         // Bits 0 and 5 give the two marks, bold and centred. The text area commands are not
         // expected, because no text is selected.
         v.styles = 1 | 32;
       },
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kNotOnStartScreen + kPassword +
           kProperties + kAnyTextFrame + kTextFrame + kVertical + kUnderline,
       {kCommandTextBold, kCommandAlignCenter}},
      {"screen, text selected in the editor of a text frame",
       2,
       [](FakeView& v, FakeEnv&) {
         v.frameKind = 0;
         // The editor is open, but the layout flag is still 0, so underlining stays available; the
         // next state sets that flag and loses the command.
         v.editingText = true;
         v.textSelection = true;
       },
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kNotOnStartScreen + kPassword +
           kProperties + kAnyTextFrame + kTextFrame + kVertical + kUnderline + kTextAreas + kAnswerText,
       {}},
      {"start screen, text selected in an underlined layout's editor",
       2,
       [](FakeView& v, FakeEnv&) {
         // This key turns the same selection into one on a start screen, which removes
         // kNotOnStartScreen and kAnswerText from the set.
         v.key = "title0001";
         v.frameKind = 0;
         v.editingText = true;
         v.textSelection = true;
         // With the editor open and the layout itself underlined the underline command is
         // disabled, but it still shows its mark. The styles 4 | 8 set bits 2 and 3, and the marks
         // expected are underline and vertical.
         v.layoutUnderline = 1;
         v.styles = 4 | 8;
       },
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kPassword + kProperties + kAnyTextFrame +
           kTextFrame + kVertical + kTextAreas,
       {kCommandTextUnderline, kCommandTextVertical}},
      {"screen, vertical message frame",
       2,
       [](FakeView& v, FakeEnv&) {
         // A message frame shares the face, size, colour and vertical commands with a text frame,
         // but gets nothing else of kTextFrame, nor kUnderline.
         v.frameKind = 8;
         v.styles = 8;
       },
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kNotOnStartScreen + kPassword +
           kProperties + kAnyTextFrame + kVertical,
       {kCommandTextVertical}},
      {"screen, answer column selected",
       2,
       [](FakeView& v, FakeEnv&) { v.frameKind = 2; },
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kNotOnStartScreen + kPassword +
           kProperties + kAnyTextFrame,
       {}},
      {"screen with an answer frame, password frame selected",
       2,
       [](FakeView& v, FakeEnv&) {
         // The password frame is selected, yet inserting one is disabled: that depends on the
         // answer frame in the screen, not on the selection.
         v.frameKind = 9;
         v.answerFrame = true;
       },
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kNotOnStartScreen + kProperties +
           kAnyTextFrame,
       {}},
      {"screen, picture selected",
       2,
       [](FakeView& v, FakeEnv&) { v.frameKind = 3; },
       kAlways + kWithCourse + kShowToggles + kInScreen + kScreenWithCourse + kNotOnStartScreen + kPassword +
           kProperties,
       {}},
  };
  const std::vector<int> numbers = EveryCommandNumber();
  for (const StateRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Assigned in place rather than replaced by a new object, because state keeps working with
    // this very env. It clears the flags, the visible bars and the logs left by the row before.
    env = FakeEnv();
    FakeView view(row.viewKind, row.viewKind == 2 ? "s0000001" : "f0000001");
    row.set(view, env);
    // The view object exists in every row, so that set always has something to write to, but with
    // kind 0 it is not made current.
    state.SetCurrentView(row.viewKind ? &view : nullptr);
    Commands enabled, checked;
    for (int command : numbers) {
      Request request(static_cast<unsigned>(command));
      state.UpdateCommandUI(&request);
      if (request.enabled.value_or(false)) enabled.insert(command);
      // Only the value 1 counts as checked. A mark set to 0 and a mark never set are the same in
      // this table; the tests for missing rules and empty check expressions tell them apart.
      if (request.checked.value_or(0) == 1) checked.insert(command);
    }
    // Two differences instead of one comparison of the full sets, so a failure prints just the
    // command numbers that are wrong and says in which direction.
    EXPECT_EQ(enabled - row.enabled, Commands{}) << "enabled, but should not be";
    EXPECT_EQ(row.enabled - enabled, Commands{}) << "disabled, but should be enabled";
    EXPECT_EQ(checked, row.checked);
    // The view ends with this pass of the loop while state lives on in the fixture, so the pointer
    // has to be dropped here.
    state.SetCurrentView(nullptr);
  }
}

TEST(RuleTable, EveryRowIsFoundForItsIdOrItsWholeRangeAndNamesOnlyKnownConditions) {
  int rows = 0;
  // The table ends with a row whose id is 0, which is why no size is needed.
  for (const CMD_RULE* rule = kCommandRules; rule->id != 0; ++rule, ++rows) {
    SCOPED_TRACE(rule->id);
    // A lastId of 0 marks a rule for a single command; otherwise the rule covers id to lastId,
    // both included.
    const unsigned last = rule->lastId ? rule->lastId : rule->id;
    // The address is compared, not the contents. If two rows covered the same number, the search
    // could return only one of them and the check would fail for the other.
    for (unsigned id = rule->id; id <= last; ++id) EXPECT_EQ(CmdStateManC::FindRule(id), rule) << id;
    for (const char* expression : {rule->enable, rule->check}) {
      std::string name;
      // There is no end condition because the closing zero has to pass through the body as a
      // separator; otherwise the last name of an expression would never be looked up. In "A & B"
      // the blank after A triggers the lookup of A, and the zero that of B.
      for (const char* p = expression;; ++p) {
        const char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
          name += c;
          continue;
        }
        // Neighbouring separators, such as the blanks around an operator, leave the name empty,
        // and an empty expression has no name at all.
        if (!name.empty()) {
          EXPECT_NE(CmdStateManC::FindCondition(name), nullptr) << name;
        }
        name.clear();
        if (c == '\0') break;
      }
    }
  }
  // Keeps the test from passing on an empty table, where the loop above would check nothing.
  EXPECT_GT(rows, 0);
  // Numbers beside the rules have none.
  for (int id : {0, kCommandEditStartScreen - 1, kCommandRecentCourseLast + 1, kCommandAlignLast + 1,
                 kCommandTreeRename - 100, kCommandTreeProperties + 1, kCommandToolBar, kCommandCourseCsv})
    EXPECT_EQ(CmdStateManC::FindRule(static_cast<unsigned>(id)), nullptr) << id;
}

TEST_F(Rules, ACommandWithoutARuleIsDisabledAndItsCheckMarkLeftAlone) {
  FakeView screen(2);
  state.SetCurrentView(&screen);
  // 33700 lies inside the ruled range; the tool bar command and the number before the range too
  // are ruled by nothing.
  for (int command : {kCommandTreeRename - 100, kCommandToolBar, kCommandEditStartScreen - 1}) {
    SCOPED_TRACE(command);
    Request request(static_cast<unsigned>(command));
    state.UpdateCommandUI(&request);
    // Enable(false) must really have been called: a request left alone would hold an empty
    // optional and fail here. The check mark, by contrast, must still be empty.
    EXPECT_EQ(request.enabled, std::optional<bool>(false));
    EXPECT_FALSE(request.checked.has_value());
  }
  // A null request has to be ignored; the test passes this line simply by not crashing.
  state.UpdateCommandUI(nullptr);
}

TEST_F(Rules, AnEmptyCheckExpressionClearsTheCheckMark) {
  Request request(kCommandCloseCourse);
  // Set beforehand so that the 0 expected below can come only from the update. A rule with an
  // empty check expression writes 0, while a command without a rule keeps its mark.
  request.SetCheck(1);
  state.UpdateCommandUI(&request);
  EXPECT_EQ(request.checked, std::optional<int>(0));
  EXPECT_EQ(request.enabled, std::optional<bool>(true));
}

TEST_F(Rules, PropertiesInAFlowchartFollowTheSelectedBox) {
  FakeView flow(1);
  state.SetCurrentView(&flow);
  // The loop goes past the value for "nothing selected", 13, up to 14 to show that a kind beyond
  // it does not enable the command. Kind 0 is accepted like 13.
  for (int kind = 0; kind <= 14; ++kind) {
    SCOPED_TRACE(kind);
    flow.boxKind = kind;
    const bool expected = kind == 3 || kind == 5 || kind == 7 || kind == 13 || kind == 0;
    EXPECT_EQ(Enabled(kCommandProperties), expected);
  }
  // Kind 3 is one of the accepted ones, so the closed course is the only reason left for the
  // command to be disabled.
  flow.boxKind = 3;
  env.courseOpen = false;
  EXPECT_FALSE(Enabled(kCommandProperties));
}

TEST_F(Rules, TheSharedQuestionAndTheSpecialScreensUseTheViewsKey) {
  // A key other than the default, so that an id that did not come from this view could not match
  // by chance.
  FakeView flow(1, "f0000042");
  state.SetCurrentView(&flow);
  // The results are of no interest here; the three updates run for what they leave in the logs of
  // env.
  Enabled(kCommandLineEndReturn);
  Enabled(kCommandOpenStartScreen);
  Enabled(kCommandOpenEndScreen);
  // One entry for three updates: only the return command asks the shared question, and it asks
  // once. The two entries below come from the start and the end screen command, one each.
  EXPECT_EQ(env.sharedAsked, std::vector<std::string>{"f0000042"});
  EXPECT_EQ(env.asked, (std::vector<std::string>{"f0000042", "f0000042"}));
}

// Compares addresses and never looks into the view, so it may be called with a pointer to a view
// that has already been destroyed. The list is the second argument given to SetViewAliveCheck.
bool ListedOnly(void* list, ViewTargetI* view) {
  const auto* views = static_cast<std::vector<ViewTargetI*>*>(list);
  return std::find(views->begin(), views->end(), view) != views->end();
}

TEST_F(Rules, AViewThatHasGoneIsForgottenAtTheNextUpdate) {
  std::vector<ViewTargetI*> alive;
  state.SetViewAliveCheck(&ListedOnly, &alive);
  auto screen = std::make_unique<FakeView>(2);
  // Gives the undo command a reason to be enabled, so that its loss further down is due to the
  // missing view.
  screen->undo = true;
  alive.push_back(screen.get());
  state.SetCurrentView(screen.get());
  EXPECT_TRUE(Enabled(kCommandInsertTextFrame));
  EXPECT_TRUE(Enabled(kCommandUndo));
  EXPECT_TRUE(Enabled(kCommandProperties));
  alive.clear();
  // From here on state still holds the address of a destroyed view. The next update must ask the
  // alive check before it uses that address.
  screen.reset();
  EXPECT_FALSE(Enabled(kCommandInsertTextFrame));
  EXPECT_FALSE(Enabled(kCommandUndo));
  EXPECT_FALSE(state.EvaluateName("EDIT_SCREEN"));
  EXPECT_FALSE(state.EvaluateName("COND_UNDO"));
  EXPECT_FALSE(state.EvaluateName("FLW_NOTSHARED"));
  // PROPERTY stays true because no flowchart is current and the course is still open, whereas the
  // names that need a view have turned false.
  EXPECT_TRUE(state.EvaluateName("PROPERTY"));
  EXPECT_EQ(state.GetCurrentView(), nullptr);
  // A view activated again later is a current view like any other.
  FakeView flow(1);
  // The alive check is still installed, so the new view has to be in the list before it is made
  // current, or it would count as gone.
  alive.push_back(&flow);
  state.SetCurrentView(&flow);
  EXPECT_EQ(state.GetCurrentView(), &flow);
  // ForgetView acts at once, without waiting for an update, even though the view is still in the
  // list.
  state.ForgetView(&flow);
  EXPECT_EQ(state.GetCurrentView(), nullptr);
}

TEST_F(Rules, InstalledRulesDecideTheProgramsUpdateRequests) {
  // The handler is shared by the whole program, so the one in place is kept and put back at the
  // end; otherwise later tests would run with the installed rules.
  CommandStateHandler before = SetCommandStateHandler(nullptr);
  Request nobody(kCommandNewCourse);
  // The mark is set first to show that, with no handler, the request is disabled but its check
  // mark is not touched.
  nobody.SetCheck(1);
  UpdateCommandState(&nobody);
  EXPECT_EQ(nobody.enabled, std::optional<bool>(false)) << "without rules nothing is offered";
  EXPECT_EQ(nobody.checked, std::optional<int>(1));
  InstallCommandStateRules();
  // This command is enabled with or without a course, so the result does not depend on the state
  // the installed rules find.
  Request request(kCommandNewCourse);
  UpdateCommandState(&request);
  EXPECT_EQ(request.enabled, std::optional<bool>(true));
  UpdateCommandState(nullptr);
  SetCommandStateHandler(before);
}

}  // namespace
