#include "mainwnd/cmdstate.h"

#include "core/appenv.h"
#include "core/editprofile.h"
#include "markup/screenfiles/pageskeleton.h"
#include "storage/filemanager.h"

// In the stored texts the names are joined by an operator with one blank on each side, and an
// exclamation mark stands directly before its name. Rows with a last id stand for a range.
const CMD_RULE kCommandRules[] = {
    {32770, 0, "ENABLE", ""},
    {32771, 0, "ENABLE", ""},
    {32772, 0, "PROJECT_OPENED", ""},
    {57603, 0, "PROJECT_OPENED", ""},
    {32773, 0, "PROJECT_OPENED", ""},
    {32774, 0, "EDIT_SCREEN", ""},
    {32775, 0, "PROJECT_OPENED", ""},
    {32776, 0, "PROJECT_OPENED", ""},
    {32777, 0, "PROJECT_OPENED", ""},
    {32778, 0, "PROJECT_OPENED", ""},
    {57607, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {57609, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32780, 32783, "ENABLE", ""},
    {57665, 0, "ENABLE", ""},
    {57643, 0, "PROJECT_OPENED & COND_UNDO", ""},
    {57644, 0, "PROJECT_OPENED & COND_REDO", ""},
    {57635, 0, "PROJECT_OPENED", ""},
    {57634, 0, "PROJECT_OPENED", ""},
    {57637, 0, "PROJECT_OPENED", ""},
    {32801, 0, "PROJECT_OPENED", ""},
    {57636, 0, "PROJECT_OPENED", ""},
    {33925, 0, "PROJECT_OPENED", ""},
    {57641, 0, "PROJECT_OPENED", ""},
    {32800, 0, "PROJECT_OPENED & SELECTING_PARTS", ""},
    {32803, 0, "PROJECT_OPENED", ""},
    {33000, 0, "PROJECT_OPENED", "SHOW_GRID"},
    {33010, 0, "PROJECT_OPENED", "SHOW_TB_MAIN"},
    {33011, 0, "PROJECT_OPENED", "SHOW_TB_INSBOX"},
    {33012, 0, "PROJECT_OPENED", "SHOW_TB_INSFRM"},
    {33013, 0, "PROJECT_OPENED", "SHOW_TB_LAYER"},
    {33014, 0, "PROJECT_OPENED", "SHOW_TB_ILLUST"},
    {33015, 0, "PROJECT_OPENED", "SHOW_TB_TXFORM"},
    {33016, 0, "PROJECT_OPENED", "SHOW_TB_AREA"},
    {33020, 0, "PROJECT_OPENED", "SHOW_PNL_TREE"},
    {59393, 0, "PROJECT_OPENED", "SHOW_BAR_STATUS"},
    {33650, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_FLOW"},
    {32820, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {33651, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_SCN"},
    {32821, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32827, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {33652, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_BRANCH"},
    {33653, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_MIRN"},
    {33654, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_WMF"},
    {32822, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32823, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32824, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32825, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32828, 0, "PROJECT_OPENED & EDIT_FLOWCHART & FLW_NOTSHARED", ""},
    {32829, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32830, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32826, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {33021, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_25"},
    {33022, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_50"},
    {33023, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_75"},
    {33024, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_100"},
    {33025, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_125"},
    {33026, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_150"},
    {33027, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_200"},
    {32870, 0, "PROJECT_OPENED & EDIT_SCREEN", ""},
    {32871, 0, "PROJECT_OPENED & EDIT_SCREEN", ""},
    {32872, 0, "PROJECT_OPENED & EDIT_SCREEN", ""},
    {32910, 0, "EDIT_SCREEN", ""},
    {32911, 0, "EDIT_SCREEN", ""},
    {32912, 0, "EDIT_SCREEN & !EDIT_SCREEN_TITLE", ""},
    {32913, 0, "EDIT_SCREEN", ""},
    {32914, 0, "EDIT_SCREEN", ""},
    {32917, 0, "EDIT_SCREEN", ""},
    {32918, 0, "EDIT_SCREEN & !EDIT_SCREEN_TITLE", ""},
    {32919, 0, "EDIT_SCREEN & !EXIST_ANSTYPE_FRM", ""},
    {32920, 0, "EDIT_SCREEN", ""},
    {32890, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_SLCT"},
    {32891, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_LINE"},
    {32892, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_PEN"},
    {32893, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_RECT"},
    {32894, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_ROUND"},
    {32895, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_OVAL"},
    {32896, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_POLY"},
    {32897, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_PIE"},
    {32898, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_ARC"},
    {32899, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_STR"},
    {32921, 0, "EDIT_SCREEN", ""},
    {32922, 0, "EDIT_SCREEN", ""},
    {32923, 0, "EDIT_SCREEN", ""},
    {32924, 0, "EDIT_SCREEN", ""},
    {32925, 0, "EDIT_SCREEN", ""},
    {32940, 32947, "EDIT_SCREEN", ""},
    {32962, 0, "EDIT_SCREEN", ""},
    {32963, 0, "EDIT_SCREEN", ""},
    {32964, 0, "EDIT_SCREEN", ""},
    {33200, 0, "ENABLE", ""},
    {33201, 0, "ENABLE", ""},
    {33203, 0, "ENABLE", ""},
    {33204, 0, "ENABLE", ""},
    {33205, 0, "ENABLE", ""},
    {33206, 0, "ENABLE", ""},
    {57650, 0, "PROJECT_OPENED", ""},
    {57651, 0, "PROJECT_OPENED", ""},
    {57649, 0, "PROJECT_OPENED", ""},
    {33400, 0, "PROJECT_OPENED", ""},
    {57667, 0, "ENABLE", ""},
    {57664, 0, "ENABLE", ""},
    {32660, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32672, 0, "FLWEXIST_TITLE", ""},
    {32661, 0, "FLWEXIST_TITLE", ""},
    {32662, 0, "FLWEXIST_TITLE", ""},
    {32663, 0, "FLWEXIST_TITLE", ""},
    {32664, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {32673, 0, "FLWEXIST_ENDING", ""},
    {32665, 0, "FLWEXIST_ENDING", ""},
    {32666, 0, "FLWEXIST_ENDING", ""},
    {32667, 0, "FLWEXIST_ENDING", ""},
    {32668, 0, "PROJECT_OPENED", ""},
    {32669, 0, "PROJECT_OPENED", ""},
    {32670, 0, "PROJECT_OPENED", ""},
    {32671, 0, "PROJECT_OPENED", ""},
    {57600, 0, "PROJECT_OPENED", ""},
    {57601, 0, "PROJECT_OPENED", ""},
    {33660, 0, "EDIT_SCREEN_ILLUST", ""},
    {33666, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_ANSWER | SCNSLCTFRM_MESS | SCNSLCTFRM_PASS", ""},
    {33667, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_ANSWER | SCNSLCTFRM_MESS | SCNSLCTFRM_PASS", ""},
    {33668, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_BOLD"},
    {33669, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_ITALIC"},
    {33670, 0, "SCNENABLE_ULINE", "SCNTXDECO_ULINE"},
    {33671, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_MESS", "SCNTXDECO_VERT"},
    {33672, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_ANSWER | SCNSLCTFRM_MESS | SCNSLCTFRM_PASS", ""},
    {33673, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {33674, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {33675, 0, "!EDIT_SCREEN_TITLE & SCNSELECT_AREA", ""},
    {33676, 0, "SCNSELECT_AREA", ""},
    {33677, 0, "SCNSELECT_AREA", ""},
    {33678, 0, "SCNSELECT_AREA", ""},
    {33679, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {33680, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {33681, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {33682, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_LEFT"},
    {33683, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_CENTER"},
    {33684, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_RIGHT"},
    {32802, 0, "EDIT_SCREEN", ""},
    {33600, 0, "PROJECT_OPENED & PROPERTY", ""},
    {33601, 0, "PROJECT_OPENED", ""},
    {33602, 0, "PROJECT_OPENED", ""},
    {33603, 0, "PROJECT_OPENED", ""},
    {33604, 0, "PROJECT_OPENED", ""},
    {33605, 0, "PROJECT_OPENED", ""},
    {33606, 0, "PROJECT_OPENED", ""},
    {33800, 0, "PROJECT_OPENED", ""},
    {33801, 0, "PROJECT_OPENED", ""},
    {33802, 0, "PROJECT_OPENED", ""},
    {0, 0, "", ""},
};

const CMD_CONDITION kCommandConditions[] = {
    {"ENABLE", &CmdStateManC::Enable},
    {"DISABLE", &CmdStateManC::Disable},
    {"PROJECT_OPENED", &CmdStateManC::ProjectOpened},
    {"EDIT_FLOWCHART", &CmdStateManC::EditFlowchart},
    {"EDIT_SCREEN", &CmdStateManC::EditScreen},
    {"EDIT_SCREEN_TITLE", &CmdStateManC::EditScreenTitle},
    {"EDIT_SCREEN_ILLUST", &CmdStateManC::EditScreenIllust},
    {"SELECTING_PARTS", &CmdStateManC::SelectingParts},
    {"SHOW_GRID", &CmdStateManC::ShowGrid},
    {"SHOW_TB_MAIN", &CmdStateManC::ShowBar<1>},
    {"SHOW_TB_INSBOX", &CmdStateManC::ShowBar<2>},
    {"SHOW_TB_INSFRM", &CmdStateManC::ShowBar<3>},
    {"SHOW_TB_LAYER", &CmdStateManC::ShowBar<4>},
    {"SHOW_TB_ILLUST", &CmdStateManC::ShowBar<5>},
    {"SHOW_TB_TXFORM", &CmdStateManC::ShowBar<6>},
    {"SHOW_TB_AREA", &CmdStateManC::ShowBar<7>},
    {"SHOW_PNL_TREE", &CmdStateManC::ShowBar<9>},
    {"SHOW_BAR_STATUS", &CmdStateManC::ShowBar<8>},
    {"FLWINSWAIT_FLOW", &CmdStateManC::FlowInsertWait<5>},
    {"FLWINSWAIT_SCN", &CmdStateManC::FlowInsertWait<3>},
    {"FLWINSWAIT_BRANCH", &CmdStateManC::FlowInsertWait<4>},
    {"FLWINSWAIT_MIRN", &CmdStateManC::FlowInsertWait<11>},
    {"FLWINSWAIT_WMF", &CmdStateManC::FlowInsertWait<12>},
    {"FLWEXIST_TITLE", &CmdStateManC::FlowTitleExists},
    {"FLWEXIST_ENDING", &CmdStateManC::FlowEndingExists},
    {"FLW_NOTSHARED", &CmdStateManC::FlowNotShared},
    {"DISPRATIO_25", &CmdStateManC::DisplayRatio<25>},
    {"DISPRATIO_50", &CmdStateManC::DisplayRatio<50>},
    {"DISPRATIO_75", &CmdStateManC::DisplayRatio<75>},
    {"DISPRATIO_100", &CmdStateManC::DisplayRatio<100>},
    {"DISPRATIO_125", &CmdStateManC::DisplayRatio<125>},
    {"DISPRATIO_150", &CmdStateManC::DisplayRatio<150>},
    {"DISPRATIO_200", &CmdStateManC::DisplayRatio<200>},
    {"ILSTPARTSMODE_SLCT", &CmdStateManC::IllustPartsMode<0>},
    {"ILSTPARTSMODE_LINE", &CmdStateManC::IllustPartsMode<1>},
    {"ILSTPARTSMODE_PEN", &CmdStateManC::IllustPartsMode<2>},
    {"ILSTPARTSMODE_RECT", &CmdStateManC::IllustPartsMode<3>},
    {"ILSTPARTSMODE_ROUND", &CmdStateManC::IllustPartsMode<4>},
    {"ILSTPARTSMODE_OVAL", &CmdStateManC::IllustPartsMode<5>},
    {"ILSTPARTSMODE_POLY", &CmdStateManC::IllustPartsMode<6>},
    {"ILSTPARTSMODE_PIE", &CmdStateManC::IllustPartsMode<7>},
    {"ILSTPARTSMODE_ARC", &CmdStateManC::IllustPartsMode<8>},
    {"ILSTPARTSMODE_STR", &CmdStateManC::IllustPartsMode<9>},
    {"SCNSLCTFRM_STR", &CmdStateManC::SelectedFrame<0>},
    {"SCNSLCTFRM_ILLUST", &CmdStateManC::SelectedFrame<1>},
    {"SCNSLCTFRM_ANSWER", &CmdStateManC::SelectedFrame<2>},
    {"SCNSLCTFRM_BMP", &CmdStateManC::SelectedFrame<3>},
    {"SCNSLCTFRM_AVI", &CmdStateManC::SelectedFrame<4>},
    {"SCNSLCTFRM_WAV", &CmdStateManC::SelectedFrame<6>},
    {"SCNSLCTFRM_TEXT", &CmdStateManC::SelectedFrame<7>},
    {"SCNSLCTFRM_MESS", &CmdStateManC::SelectedFrame<8>},
    {"SCNSLCTFRM_PASS", &CmdStateManC::SelectedFrame<9>},
    {"SCNSLCTFRM_APPLET", &CmdStateManC::SelectedFrame<10>},
    {"SCNTXDECO_BOLD", &CmdStateManC::TextDecoration<0>},
    {"SCNTXDECO_ITALIC", &CmdStateManC::TextDecoration<1>},
    {"SCNTXDECO_ULINE", &CmdStateManC::TextDecoration<2>},
    {"SCNTXDECO_VERT", &CmdStateManC::TextDecoration<3>},
    {"SCNTXDECO_LEFT", &CmdStateManC::TextDecoration<4>},
    {"SCNTXDECO_CENTER", &CmdStateManC::TextDecoration<5>},
    {"SCNTXDECO_RIGHT", &CmdStateManC::TextDecoration<6>},
    {"EXIST_ANSTYPE_FRM", &CmdStateManC::AnswerFrameExists},
    {"EDIT_DOC_IN_TEXTFRM", &CmdStateManC::EditingTextInFrame},
    {"SCNENABLE_ULINE", &CmdStateManC::UnderlineAllowed},
    {"SCNSELECT_AREA", &CmdStateManC::TextAreaSelected},
    {"COND_UNDO", &CmdStateManC::CanUndo},
    {"COND_REDO", &CmdStateManC::CanRedo},
    {"PROPERTY", &CmdStateManC::Property},
    {"", nullptr},
};

namespace {

class ProgramEnv : public CmdStateEnvI {
 public:
  bool IsCourseOpen() override { return GetAppEnv().IsCurrentCourse(""); }
  bool IsGridShown() override {
    bool grid = false, unused = false;
    GetAppEnv().GetEditProfile()->GetBarFlags(&grid, &unused, &unused, &unused, &unused);
    return grid;
  }
  bool IsTitlePageId(const std::string& id) override { return FFileManagerC::IsTitlePageId(id); }
  bool SpecialPageExists(const std::string& flowId, bool start) override {
    return PrepareSpecialPage(nullptr, flowId, start, false);
  }
  bool HasMainWindow() override { return GetMainWindowTarget() != nullptr; }
  std::intptr_t SendToMain(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    return SendToMainWindow(message, wparam, lparam);
  }
};

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Reduces the token string (0, 1, &, |, parentheses): both operators bind alike and a chain
// groups from the right. False when it does not reduce to exactly one value.
class TokenReducer {
 public:
  explicit TokenReducer(const std::string& tokens) : tokens_(tokens) {}

  bool Reduce(bool* value) {
    if (!Chain(value)) return false;
    return at_ == tokens_.size();
  }

 private:
  bool Chain(bool* value) {
    bool left = false;
    if (!Operand(&left)) return false;
    if (at_ < tokens_.size() && (tokens_[at_] == '&' || tokens_[at_] == '|')) {
      const char op = tokens_[at_++];
      bool right = false;
      if (!Chain(&right)) return false;
      *value = op == '&' ? (left && right) : (left || right);
      return true;
    }
    *value = left;
    return true;
  }

  bool Operand(bool* value) {
    if (at_ >= tokens_.size()) return false;
    const char c = tokens_[at_];
    if (c == '0' || c == '1') {
      *value = c == '1';
      ++at_;
      return true;
    }
    if (c != '(') return false;
    ++at_;
    if (!Chain(value)) return false;
    if (at_ >= tokens_.size() || tokens_[at_] != ')') return false;
    ++at_;
    return true;
  }

  const std::string& tokens_;
  std::size_t at_ = 0;
};

}  // namespace

CmdStateEnvI& ProgramCmdStateEnv() {
  static ProgramEnv env;
  return env;
}

ViewTargetI* CmdStateManC::GetCurrentView() {
  if (current_ && alive_ && !alive_(aliveContext_, current_)) current_ = nullptr;
  return current_;
}

void CmdStateManC::UpdateCommandUI(CommandUpdateI* request) {
  if (!request) return;
  request->Enable(ApplyRule(request->GetCommandId(), request));
}

const CMD_RULE* CmdStateManC::FindRule(unsigned command) {
  for (const CMD_RULE* rule = kCommandRules; rule->id != 0; ++rule) {
    if (rule->lastId == 0 ? rule->id == command : (command >= rule->id && command <= rule->lastId)) return rule;
  }
  return nullptr;
}

bool CmdStateManC::ApplyRule(unsigned command, CommandUpdateI* request) {
  const CMD_RULE* rule = FindRule(command);
  if (!rule) return false;
  const bool enabled = Evaluate(rule->enable);
  const bool checked = Evaluate(rule->check);
  if (request) request->SetCheck(checked ? 1 : 0);
  return enabled;
}

bool CmdStateManC::Evaluate(const std::string& expression) {
  std::string text;
  for (char c : expression)
    if (c != ' ' && c != '\t') text += c;
  if (text.empty()) return false;

  // Read into tokens; any character that does not fit where it stands ends the reading, and what
  // was read so far is what counts.
  std::string tokens;
  bool operandExpected = true;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '(') {
      tokens += c;
      operandExpected = true;
      ++i;
    } else if (c == ')') {
      tokens += c;
      operandExpected = false;
      ++i;
    } else if (operandExpected) {
      bool negate = false;
      if (c == '!') {
        if (i + 1 >= text.size() || !IsNameChar(text[i + 1])) break;
        negate = true;
        ++i;
      }
      if (!IsNameChar(text[i])) break;
      std::size_t end = i;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      const std::string name = text.substr(i, end - i);
      // An unknown name is false, with or without the exclamation mark.
      const CMD_CONDITION* condition = FindCondition(name);
      const bool value = condition && (this->*condition->test)() != negate;
      tokens += value ? '1' : '0';
      operandExpected = false;
      i = end;
    } else {
      if ((c != '&' && c != '|') || i + 1 >= text.size()) break;
      tokens += c;
      operandExpected = true;
      ++i;
    }
  }
  bool value = false;
  return TokenReducer(tokens).Reduce(&value) && value;
}

bool CmdStateManC::EvaluateName(const std::string& name) {
  const CMD_CONDITION* condition = FindCondition(name);
  return condition && (this->*condition->test)();
}

const CMD_CONDITION* CmdStateManC::FindCondition(const std::string& name) {
  // Byte for byte and case-sensitively, the first equal name in table order.
  for (const CMD_CONDITION* condition = kCommandConditions; condition->name[0] != '\0'; ++condition)
    if (name == condition->name) return condition;
  return nullptr;
}

bool CmdStateManC::EditFlowchart() {
  ViewTargetI* view = GetCurrentView();
  return view && view->IsViewType(1);
}

bool CmdStateManC::EditScreen() {
  ViewTargetI* view = GetCurrentView();
  return view && view->IsViewType(2);
}

bool CmdStateManC::EditScreenTitle() {
  return EditScreen() && env_->IsTitlePageId(GetCurrentView()->GetDocumentKey());
}

bool CmdStateManC::EditScreenIllust() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->IsEditMode(1);
}

bool CmdStateManC::SelectingParts() {
  auto* view = dynamic_cast<ViewEditStateI*>(GetCurrentView());
  return view && view->IsSelectingParts();
}

bool CmdStateManC::FlowNotShared() {
  ViewTargetI* view = GetCurrentView();
  if (!view) return false;
  const std::string key = view->GetDocumentKey();
  int shared = 0;
  env_->SendToMain(UM_IS_SCREEN_SHARED, AsWParam(key.c_str()), AsLParam(&shared));
  return shared == 0;
}

bool CmdStateManC::AnswerFrameExists() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->HasAnswerFrame();
}

bool CmdStateManC::EditingTextInFrame() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->IsSelectedFrameKind(0) && screen->IsEditingText();
}

bool CmdStateManC::UnderlineAllowed() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->IsSelectedFrameKind(0) &&
         (!screen->IsEditingText() || screen->GetSelectedLayoutFlag(2) == 0);
}

bool CmdStateManC::TextAreaSelected() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->IsSelectedFrameKind(0) && screen->HasTextSelection();
}

bool CmdStateManC::CanUndo() {
  auto* view = dynamic_cast<ViewEditStateI*>(GetCurrentView());
  return view && view->CanUndo();
}

bool CmdStateManC::CanRedo() {
  auto* view = dynamic_cast<ViewEditStateI*>(GetCurrentView());
  return view && view->CanRedo();
}

bool CmdStateManC::Property() {
  ViewTargetI* view = GetCurrentView();
  if (!view || !view->IsViewType(1)) return true;
  auto* flow = dynamic_cast<FlowSelectionI*>(view);
  // 13 is the flowchart's own code for no selection, 0 the selection interface's.
  const int kind = flow ? flow->GetSelectedBoxKind() : 13;
  return kind == 3 || kind == 5 || kind == 7 || kind == 13 || kind == 0;
}

FlowSelectionI* CmdStateManC::CurrentFlow() {
  return EditFlowchart() ? dynamic_cast<FlowSelectionI*>(GetCurrentView()) : nullptr;
}

ScreenViewStateI* CmdStateManC::CurrentScreen() {
  return EditScreen() ? dynamic_cast<ScreenViewStateI*>(GetCurrentView()) : nullptr;
}

bool CmdStateManC::IsBarVisible(int bar) {
  return env_->HasMainWindow() && env_->SendToMain(UM_IS_BAR_VISIBLE, static_cast<std::uintptr_t>(bar), 0) != 0;
}

bool CmdStateManC::FlowSpecialPageExists(bool start) {
  return EditFlowchart() && env_->SpecialPageExists(GetCurrentView()->GetDocumentKey(), start);
}

CmdStateManC& GetCmdStateMan() {
  static CmdStateManC holder;
  return holder;
}

void InstallCommandStateRules() {
  SetCommandStateHandler([](CommandUpdateI* request) { GetCmdStateMan().UpdateCommandUI(request); });
}
