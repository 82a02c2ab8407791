// The command enable-state rules: the evaluator, the two tables as they must stand, and the
// enabled state and check mark of the commands with a fake current view and a fake program.
#include "mainwnd/cmdstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A view that answers every question the rules ask; kind 1 flowchart, 2 screen, 0 other.
class FakeView : public ViewTargetI, public ViewEditStateI, public FlowSelectionI, public ScreenViewStateI {
 public:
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
  bool GetSelectedTextStyle(int property) override { return (styles >> property) & 1; }
  int GetSelectedLayoutFlag(int flag) override { return flag == 2 ? layoutUnderline : 0; }
  bool HasTextSelection() override { return textSelection; }
  bool IsEditingText() override { return editingText; }
  bool HasAnswerFrame() override { return answerFrame; }

  int kind;
  std::string key;
  bool selecting = false, undo = false, redo = false;
  int boxKind = 13, insertWait = 13, zoom = 100;
  int editMode = 0, drawTool = -1, frameKind = -1, styles = 0, layoutUnderline = 0;
  bool textSelection = false, editingText = false, answerFrame = false;
};

class FakeEnv : public CmdStateEnvI {
 public:
  bool IsCourseOpen() override { return courseOpen; }
  bool IsGridShown() override { return grid; }
  bool IsTitlePageId(const std::string& id) override { return id.rfind("title", 0) == 0; }
  bool SpecialPageExists(const std::string& flowId, bool start) override {
    asked.push_back(flowId);
    return start ? startExists : endExists;
  }
  bool HasMainWindow() override { return hasMain; }
  std::intptr_t SendToMain(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_IS_BAR_VISIBLE) return visibleBars.count(static_cast<int>(wparam)) ? 1 : 0;
    if (message == UM_IS_SCREEN_SHARED) {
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
  std::optional<bool> enabled;
  std::optional<int> checked;

 private:
  unsigned id_;
};

struct Rules : ::testing::Test {
  Rules() : state(env) {}
  // The enabled state and check mark of one command.
  std::pair<bool, int> Update(unsigned command) {
    Request request(command);
    state.UpdateCommandUI(&request);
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
  state.SetCurrentView(&screen);
  struct Row {
    const char* expression;
    bool courseOpen;
    bool expected;
  };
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
    env.courseOpen = row.courseOpen;
    EXPECT_EQ(state.Evaluate(row.expression), row.expected);
  }
  EXPECT_TRUE(state.EvaluateName("ENABLE"));
  EXPECT_FALSE(state.EvaluateName("enable"));
}

// The condition names in table order.
const char* const kConditionNames[] = {
    "ENABLE", "DISABLE", "PROJECT_OPENED", "EDIT_FLOWCHART", "EDIT_SCREEN", "EDIT_SCREEN_TITLE",
    "EDIT_SCREEN_ILLUST", "SELECTING_PARTS", "SHOW_GRID", "SHOW_TB_MAIN", "SHOW_TB_INSBOX", "SHOW_TB_INSFRM",
    "SHOW_TB_LAYER", "SHOW_TB_ILLUST", "SHOW_TB_TXFORM", "SHOW_TB_AREA", "SHOW_PNL_TREE", "SHOW_BAR_STATUS",
    "FLWINSWAIT_FLOW", "FLWINSWAIT_SCN", "FLWINSWAIT_BRANCH", "FLWINSWAIT_MIRN", "FLWINSWAIT_WMF",
    "FLWEXIST_TITLE", "FLWEXIST_ENDING", "FLW_NOTSHARED", "DISPRATIO_25", "DISPRATIO_50", "DISPRATIO_75",
    "DISPRATIO_100", "DISPRATIO_125", "DISPRATIO_150", "DISPRATIO_200", "ILSTPARTSMODE_SLCT",
    "ILSTPARTSMODE_LINE", "ILSTPARTSMODE_PEN", "ILSTPARTSMODE_RECT", "ILSTPARTSMODE_ROUND", "ILSTPARTSMODE_OVAL",
    "ILSTPARTSMODE_POLY", "ILSTPARTSMODE_PIE", "ILSTPARTSMODE_ARC", "ILSTPARTSMODE_STR", "SCNSLCTFRM_STR",
    "SCNSLCTFRM_ILLUST", "SCNSLCTFRM_ANSWER", "SCNSLCTFRM_BMP", "SCNSLCTFRM_AVI", "SCNSLCTFRM_WAV",
    "SCNSLCTFRM_TEXT", "SCNSLCTFRM_MESS", "SCNSLCTFRM_PASS", "SCNSLCTFRM_APPLET", "SCNTXDECO_BOLD",
    "SCNTXDECO_ITALIC", "SCNTXDECO_ULINE", "SCNTXDECO_VERT", "SCNTXDECO_LEFT", "SCNTXDECO_CENTER",
    "SCNTXDECO_RIGHT", "EXIST_ANSTYPE_FRM", "EDIT_DOC_IN_TEXTFRM", "SCNENABLE_ULINE", "SCNSELECT_AREA",
    "COND_UNDO", "COND_REDO", "PROPERTY"};

TEST(RuleTables, ConditionTableHoldsTheSixtySevenNamesInOrder) {
  std::vector<std::string> names;
  for (const CMD_CONDITION* c = kCommandConditions; c->name[0] != '\0'; ++c) {
    names.emplace_back(c->name);
    EXPECT_NE(c->test, nullptr) << c->name;
  }
  EXPECT_EQ(names, std::vector<std::string>(std::begin(kConditionNames), std::end(kConditionNames)));
  EXPECT_EQ(names.size(), 67u);
}

// The expected rows, gathered by their expressions: {first, last (0 single), enable, check}.
struct ExpectedRow {
  unsigned id;
  unsigned last;
  std::string enable;
  std::string check;
};

std::vector<ExpectedRow> ExpectedRows() {
  std::vector<ExpectedRow> rows;
  auto each = [&](std::initializer_list<unsigned> ids, const char* enable, const char* check = "") {
    for (unsigned id : ids) rows.push_back({id, 0, enable, check});
  };
  const char* P = "PROJECT_OPENED";
  const char* PF = "PROJECT_OPENED & EDIT_FLOWCHART";
  const char* T = "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR";
  each({32770, 32771, 57665, 33200, 33201, 33203, 33204, 33205, 33206, 57667, 57664}, "ENABLE");
  rows.push_back({32780, 32783, "ENABLE", ""});
  each({32772, 57603, 32773, 32775, 32776, 32777, 32778, 57635, 57634, 57637, 32801, 57636, 33925, 57641, 32803,
        57650, 57651, 57649, 33400, 32668, 32669, 32670, 32671, 57600, 57601, 33601, 33602, 33603, 33604, 33605,
        33606, 33800, 33801, 33802},
       P);
  each({32774, 32910, 32911, 32913, 32914, 32917, 32920, 32962, 32963, 32964, 32802, 32921, 32922, 32923, 32924,
        32925},
       "EDIT_SCREEN");
  rows.push_back({32940, 32947, "EDIT_SCREEN", ""});
  each({57607, 57609, 32820, 32821, 32827, 32822, 32823, 32824, 32825, 32829, 32830, 32826, 32660, 32664}, PF);
  each({57643}, "PROJECT_OPENED & COND_UNDO");
  each({57644}, "PROJECT_OPENED & COND_REDO");
  each({32800}, "PROJECT_OPENED & SELECTING_PARTS");
  each({33000}, P, "SHOW_GRID");
  const char* bars[] = {"SHOW_TB_MAIN", "SHOW_TB_INSBOX", "SHOW_TB_INSFRM", "SHOW_TB_LAYER",
                        "SHOW_TB_ILLUST", "SHOW_TB_TXFORM", "SHOW_TB_AREA"};
  for (unsigned i = 0; i < 7; ++i) each({33010 + i}, P, bars[i]);
  each({33020}, P, "SHOW_PNL_TREE");
  each({59393}, P, "SHOW_BAR_STATUS");
  each({33650}, PF, "FLWINSWAIT_FLOW");
  each({33651}, PF, "FLWINSWAIT_SCN");
  each({33652}, PF, "FLWINSWAIT_BRANCH");
  each({33653}, PF, "FLWINSWAIT_MIRN");
  each({33654}, PF, "FLWINSWAIT_WMF");
  each({32828}, "PROJECT_OPENED & EDIT_FLOWCHART & FLW_NOTSHARED");
  const char* ratios[] = {"DISPRATIO_25", "DISPRATIO_50", "DISPRATIO_75", "DISPRATIO_100",
                          "DISPRATIO_125", "DISPRATIO_150", "DISPRATIO_200"};
  for (unsigned i = 0; i < 7; ++i) each({33021 + i}, PF, ratios[i]);
  each({32870, 32871, 32872}, "PROJECT_OPENED & EDIT_SCREEN");
  each({32912, 32918}, "EDIT_SCREEN & !EDIT_SCREEN_TITLE");
  each({32919}, "EDIT_SCREEN & !EXIST_ANSTYPE_FRM");
  const char* tools[] = {"SLCT", "LINE", "PEN", "RECT", "ROUND", "OVAL", "POLY", "PIE", "ARC", "STR"};
  for (unsigned i = 0; i < 10; ++i)
    each({32890 + i}, "EDIT_SCREEN_ILLUST", (std::string("ILSTPARTSMODE_") + tools[i]).c_str());
  each({33660}, "EDIT_SCREEN_ILLUST");
  each({32672, 32661, 32662, 32663}, "FLWEXIST_TITLE");
  each({32673, 32665, 32666, 32667}, "FLWEXIST_ENDING");
  each({33666, 33667, 33672}, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_ANSWER | SCNSLCTFRM_MESS | SCNSLCTFRM_PASS");
  each({33668}, T, "SCNTXDECO_BOLD");
  each({33669}, T, "SCNTXDECO_ITALIC");
  each({33670}, "SCNENABLE_ULINE", "SCNTXDECO_ULINE");
  each({33671}, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_MESS", "SCNTXDECO_VERT");
  each({33673, 33674, 33679, 33680, 33681}, T);
  each({33675}, "!EDIT_SCREEN_TITLE & SCNSELECT_AREA");
  each({33676, 33677, 33678}, "SCNSELECT_AREA");
  each({33682}, T, "SCNTXDECO_LEFT");
  each({33683}, T, "SCNTXDECO_CENTER");
  each({33684}, T, "SCNTXDECO_RIGHT");
  each({33600}, "PROJECT_OPENED & PROPERTY");
  return rows;
}

// The first command of every row, in table order.
const unsigned kTableOrder[] = {
    32770, 32771, 32772, 57603, 32773, 32774, 32775, 32776, 32777, 32778, 57607, 57609, 32780, 57665, 57643,
    57644, 57635, 57634, 57637, 32801, 57636, 33925, 57641, 32800, 32803, 33000, 33010, 33011, 33012, 33013,
    33014, 33015, 33016, 33020, 59393, 33650, 32820, 33651, 32821, 32827, 33652, 33653, 33654, 32822, 32823,
    32824, 32825, 32828, 32829, 32830, 32826, 33021, 33022, 33023, 33024, 33025, 33026, 33027, 32870, 32871,
    32872, 32910, 32911, 32912, 32913, 32914, 32917, 32918, 32919, 32920, 32890, 32891, 32892, 32893, 32894,
    32895, 32896, 32897, 32898, 32899, 32921, 32922, 32923, 32924, 32925, 32940, 32962, 32963, 32964, 33200,
    33201, 33203, 33204, 33205, 33206, 57650, 57651, 57649, 33400, 57667, 57664, 32660, 32672, 32661, 32662,
    32663, 32664, 32673, 32665, 32666, 32667, 32668, 32669, 32670, 32671, 57600, 57601, 33660, 33666, 33667,
    33668, 33669, 33670, 33671, 33672, 33673, 33674, 33675, 33676, 33677, 33678, 33679, 33680, 33681, 33682,
    33683, 33684, 32802, 33600, 33601, 33602, 33603, 33604, 33605, 33606, 33800, 33801, 33802};

TEST(RuleTables, RuleTableHoldsTheHundredFortyEightRowsVerbatimInOrder) {
  std::map<unsigned, ExpectedRow> expected;
  for (const ExpectedRow& row : ExpectedRows()) EXPECT_TRUE(expected.emplace(row.id, row).second) << row.id;
  std::vector<unsigned> order;
  for (const CMD_RULE* rule = kCommandRules; rule->id != 0; ++rule) {
    SCOPED_TRACE(rule->id);
    order.push_back(rule->id);
    auto it = expected.find(rule->id);
    ASSERT_NE(it, expected.end());
    EXPECT_EQ(rule->lastId, it->second.last);
    EXPECT_EQ(std::string(rule->enable), it->second.enable);
    EXPECT_EQ(std::string(rule->check), it->second.check);
  }
  EXPECT_EQ(order, std::vector<unsigned>(std::begin(kTableOrder), std::end(kTableOrder)));
  EXPECT_EQ(order.size(), 148u);
  EXPECT_EQ(expected.size(), 148u);
}

TEST(RuleTables, EveryRowIsFoundForItsIdOrItsWholeRangeAndNothingBeside) {
  for (const CMD_RULE* rule = kCommandRules; rule->id != 0; ++rule) {
    SCOPED_TRACE(rule->id);
    const unsigned last = rule->lastId ? rule->lastId : rule->id;
    for (unsigned id = rule->id; id <= last; ++id) EXPECT_EQ(CmdStateManC::FindRule(id), rule) << id;
    // Every name of both expressions is a condition.
    for (const char* expression : {rule->enable, rule->check}) {
      std::string name;
      for (const char* p = expression;; ++p) {
        const char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
          name += c;
          continue;
        }
        if (!name.empty()) {
          EXPECT_NE(CmdStateManC::FindCondition(name), nullptr) << name;
        }
        name.clear();
        if (c == '\0') break;
      }
    }
  }
  for (unsigned id : {0u, 32659u, 32784u, 32948u, 33700u, 33803u, 59392u, 33914u})
    EXPECT_EQ(CmdStateManC::FindRule(id), nullptr) << id;
}

TEST_F(Rules, ACommandWithoutARuleIsDisabledAndItsCheckMarkLeftAlone) {
  FakeView screen(2);
  state.SetCurrentView(&screen);
  for (unsigned command : {33700u, 59392u, 32659u}) {
    SCOPED_TRACE(command);
    Request request(command);
    state.UpdateCommandUI(&request);
    EXPECT_EQ(request.enabled, std::optional<bool>(false));
    EXPECT_FALSE(request.checked.has_value());
  }
  state.UpdateCommandUI(nullptr);
}

TEST_F(Rules, AnEmptyCheckExpressionClearsTheCheckMark) {
  Request request(32772);
  request.SetCheck(1);
  state.UpdateCommandUI(&request);
  EXPECT_EQ(request.checked, std::optional<int>(0));
  EXPECT_EQ(request.enabled, std::optional<bool>(true));
}

// Each row: a command, the kind of current view (0 none, 1 flowchart, 2 screen), how the view
// and program are set, and the expected enabled state (and check mark, -1: cleared to 0 too).
TEST_F(Rules, CommandsFollowTheCurrentViewAndTheProgram) {
  struct Row {
    const char* name;
    unsigned command;
    int viewKind;
    std::function<void(FakeView&, FakeEnv&)> set;
    bool enabled;
    int checked;
  };
  auto none = [](FakeView&, FakeEnv&) {};
  const Row rows[] = {
      {"new course without a course", 32770, 0, [](FakeView&, FakeEnv& e) { e.courseOpen = false; }, true, 0},
      {"recent course range", 32782, 0, [](FakeView&, FakeEnv& e) { e.courseOpen = false; }, true, 0},
      {"close course needs a course", 32772, 0, [](FakeView&, FakeEnv& e) { e.courseOpen = false; }, false, 0},
      {"find with a course", 57636, 0, none, true, 0},
      {"insert text frame in a screen", 32910, 2, none, true, 0},
      {"insert text frame in a flowchart", 32910, 1, none, false, 0},
      {"insert text frame without a view", 32910, 0, none, false, 0},
      {"drawing frame in a screen", 32911, 2, none, true, 0},
      {"picture in a screen", 32913, 2, none, true, 0},
      {"movie in a flowchart", 32914, 1, none, false, 0},
      {"web area in a screen", 32917, 2, none, true, 0},
      {"applet without a view", 32920, 0, none, false, 0},
      {"alignment range in a screen", 32944, 2, none, true, 0},
      {"print in a flowchart", 57607, 1, none, true, 0},
      {"print in a screen", 57607, 2, none, false, 0},
      {"print without a course", 57607, 1, [](FakeView&, FakeEnv& e) { e.courseOpen = false; }, false, 0},
      {"undo when the view can", 57643, 2, [](FakeView& v, FakeEnv&) { v.undo = true; }, true, 0},
      {"undo when it cannot", 57643, 2, none, false, 0},
      {"redo when the view can", 57644, 1, [](FakeView& v, FakeEnv&) { v.redo = true; }, true, 0},
      {"delete with parts selected", 32800, 1, [](FakeView& v, FakeEnv&) { v.selecting = true; }, true, 0},
      {"delete without", 32800, 1, none, false, 0},
      {"grid shown", 33000, 0, [](FakeView&, FakeEnv& e) { e.grid = true; }, true, 1},
      {"grid hidden", 33000, 0, none, true, 0},
      {"bar 3 visible", 33012, 0, [](FakeView&, FakeEnv& e) { e.visibleBars = {3}; }, true, 1},
      {"bar 3 hidden", 33012, 0, [](FakeView&, FakeEnv& e) { e.visibleBars = {2, 4}; }, true, 0},
      {"bar 7", 33016, 0, [](FakeView&, FakeEnv& e) { e.visibleBars = {7}; }, true, 1},
      {"tree panel is bar 9", 33020, 0, [](FakeView&, FakeEnv& e) { e.visibleBars = {9}; }, true, 1},
      {"status bar is bar 8", 59393, 0, [](FakeView&, FakeEnv& e) { e.visibleBars = {8}; }, true, 1},
      {"bars without a main window", 33010, 0, [](FakeView&, FakeEnv& e) { e.visibleBars = {1}; e.hasMain = false; },
       true, 0},
      {"insert screen group waiting", 33650, 1, [](FakeView& v, FakeEnv&) { v.insertWait = 5; }, true, 1},
      {"insert screen waiting", 33651, 1, [](FakeView& v, FakeEnv&) { v.insertWait = 3; }, true, 1},
      {"insert branch not waiting", 33652, 1, [](FakeView& v, FakeEnv&) { v.insertWait = 3; }, true, 0},
      {"question set waiting", 33653, 1, [](FakeView& v, FakeEnv&) { v.insertWait = 11; }, true, 1},
      {"metafile group waiting", 33654, 1, [](FakeView& v, FakeEnv&) { v.insertWait = 12; }, true, 1},
      {"insert in a screen view", 33651, 2, [](FakeView& v, FakeEnv&) { v.insertWait = 3; }, false, 0},
      {"return to parent, not shared", 32828, 1, none, true, 0},
      {"return to parent, shared", 32828, 1, [](FakeView&, FakeEnv& e) { e.shared = 1; }, false, 0},
      {"zoom 150", 33026, 1, [](FakeView& v, FakeEnv&) { v.zoom = 150; }, true, 1},
      {"zoom 25 at 150", 33021, 1, [](FakeView& v, FakeEnv&) { v.zoom = 150; }, true, 0},
      {"zoom 200", 33027, 1, [](FakeView& v, FakeEnv&) { v.zoom = 200; }, true, 1},
      {"screen settings", 32872, 2, none, true, 0},
      {"answer area on a start screen", 32912, 2, [](FakeView& v, FakeEnv&) { v.key = "title0001"; }, false, 0},
      {"answer area on an end screen", 32912, 2, [](FakeView& v, FakeEnv&) { v.key = "ending0001"; }, true, 0},
      {"message area on a start screen", 32918, 2, [](FakeView& v, FakeEnv&) { v.key = "title0001"; }, false, 0},
      {"password with an answer frame", 32919, 2, [](FakeView& v, FakeEnv&) { v.answerFrame = true; }, false, 0},
      {"password without", 32919, 2, none, true, 0},
      {"ellipse tool while drawing", 32895, 2, [](FakeView& v, FakeEnv&) { v.editMode = 1; v.drawTool = 5; }, true, 1},
      {"line tool while drawing with ellipse", 32891, 2,
       [](FakeView& v, FakeEnv&) { v.editMode = 1; v.drawTool = 5; }, true, 0},
      {"tools outside drawing", 32890, 2, [](FakeView& v, FakeEnv&) { v.drawTool = 0; }, false, 0},
      {"drawing colours while drawing", 33660, 2, [](FakeView& v, FakeEnv&) { v.editMode = 1; }, true, 0},
      {"start screen exists", 32672, 1, [](FakeView&, FakeEnv& e) { e.startExists = true; }, true, 0},
      {"start screen missing", 32663, 1, [](FakeView&, FakeEnv& e) { e.endExists = true; }, false, 0},
      {"end screen exists", 32667, 1, [](FakeView&, FakeEnv& e) { e.endExists = true; }, true, 0},
      {"special screens outside a flowchart", 32673, 2, [](FakeView&, FakeEnv& e) { e.endExists = true; }, false, 0},
      {"font on a message frame", 33666, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 8; }, true, 0},
      {"font on a password frame", 33672, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 9; }, true, 0},
      {"font on a picture", 33667, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 3; }, false, 0},
      {"bold on a bold text", 33668, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 0; v.styles = 1; }, true, 1},
      {"italic on a bold text", 33669, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 0; v.styles = 1; }, true, 0},
      {"underline, editor closed", 33670, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 0; v.styles = 4; }, true, 1},
      {"underline, editor open, layout underlined", 33670, 2,
       [](FakeView& v, FakeEnv&) { v.frameKind = 0; v.editingText = true; v.layoutUnderline = 1; }, false, 0},
      {"underline, editor open, layout plain", 33670, 2,
       [](FakeView& v, FakeEnv&) { v.frameKind = 0; v.editingText = true; }, true, 0},
      {"vertical on a message", 33671, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 8; v.styles = 8; }, true, 1},
      {"vertical on an answer column", 33671, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 2; }, false, 0},
      {"answer text with a selection", 33675, 2,
       [](FakeView& v, FakeEnv&) { v.frameKind = 0; v.textSelection = true; }, true, 0},
      {"answer text on a start screen", 33675, 2,
       [](FakeView& v, FakeEnv&) { v.frameKind = 0; v.textSelection = true; v.key = "title1"; }, false, 0},
      {"web page link without a selection", 33676, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 0; }, false, 0},
      {"centred", 33683, 2, [](FakeView& v, FakeEnv&) { v.frameKind = 0; v.styles = 32; }, true, 1},
      {"right aligned in the editor", 33684, 2,
       [](FakeView& v, FakeEnv&) { v.frameKind = 1; v.editingText = true; v.styles = 64; }, false, 1},
      {"tree properties", 33605, 0, none, true, 0},
      {"properties without a view", 33600, 0, none, true, 0},
      {"properties in a screen", 33600, 2, none, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    env = FakeEnv();
    FakeView view(row.viewKind);
    row.set(view, env);
    state.SetCurrentView(row.viewKind ? &view : nullptr);
    const auto [enabled, checked] = Update(row.command);
    EXPECT_EQ(enabled, row.enabled);
    EXPECT_EQ(checked, row.checked);
    state.SetCurrentView(nullptr);
  }
}

TEST_F(Rules, PropertiesInAFlowchartFollowTheSelectedBox) {
  FakeView flow(1);
  state.SetCurrentView(&flow);
  for (int kind = 0; kind <= 14; ++kind) {
    SCOPED_TRACE(kind);
    flow.boxKind = kind;
    const bool expected = kind == 3 || kind == 5 || kind == 7 || kind == 13 || kind == 0;
    EXPECT_EQ(Enabled(33600), expected);
  }
  flow.boxKind = 3;
  env.courseOpen = false;
  EXPECT_FALSE(Enabled(33600));
}

TEST_F(Rules, TheSharedQuestionAndTheSpecialScreensUseTheViewsKey) {
  FakeView flow(1, "f0000042");
  state.SetCurrentView(&flow);
  Enabled(32828);
  Enabled(32672);
  Enabled(32673);
  EXPECT_EQ(env.sharedAsked, std::vector<std::string>{"f0000042"});
  EXPECT_EQ(env.asked, (std::vector<std::string>{"f0000042", "f0000042"}));
}

bool ListedOnly(void* list, ViewTargetI* view) {
  const auto* views = static_cast<std::vector<ViewTargetI*>*>(list);
  return std::find(views->begin(), views->end(), view) != views->end();
}

TEST_F(Rules, AViewThatHasGoneIsForgottenAtTheNextUpdate) {
  std::vector<ViewTargetI*> alive;
  state.SetViewAliveCheck(&ListedOnly, &alive);
  auto screen = std::make_unique<FakeView>(2);
  screen->undo = true;
  alive.push_back(screen.get());
  state.SetCurrentView(screen.get());
  EXPECT_TRUE(Enabled(32910));
  EXPECT_TRUE(Enabled(57643));
  EXPECT_TRUE(Enabled(33600));
  alive.clear();
  screen.reset();
  EXPECT_FALSE(Enabled(32910));
  EXPECT_FALSE(Enabled(57643));
  EXPECT_FALSE(state.EvaluateName("EDIT_SCREEN"));
  EXPECT_FALSE(state.EvaluateName("COND_UNDO"));
  EXPECT_FALSE(state.EvaluateName("FLW_NOTSHARED"));
  EXPECT_TRUE(state.EvaluateName("PROPERTY"));
  EXPECT_EQ(state.GetCurrentView(), nullptr);
  // A view activated again later is a current view like any other.
  FakeView flow(1);
  alive.push_back(&flow);
  state.SetCurrentView(&flow);
  EXPECT_EQ(state.GetCurrentView(), &flow);
  state.ForgetView(&flow);
  EXPECT_EQ(state.GetCurrentView(), nullptr);
}

TEST_F(Rules, InstalledRulesDecideTheProgramsUpdateRequests) {
  CommandStateHandler before = SetCommandStateHandler(nullptr);
  Request nobody(32770);
  nobody.SetCheck(1);
  UpdateCommandState(&nobody);
  EXPECT_EQ(nobody.enabled, std::optional<bool>(false)) << "without rules nothing is offered";
  EXPECT_EQ(nobody.checked, std::optional<int>(1));
  InstallCommandStateRules();
  Request request(32770);
  UpdateCommandState(&request);
  EXPECT_EQ(request.enabled, std::optional<bool>(true));
  UpdateCommandState(nullptr);
  SetCommandStateHandler(before);
}

}  // namespace
