/*
 * Decides for each command update request whether the command is enabled and whether it carries a
 * check mark, by finding the rule for the command id and evaluating its two expressions.
 * Evaluation first turns an expression into a string of digits, operators and parentheses, with
 * each name replaced by the answer of its condition method, and then reduces that string to one
 * bool. The conditions ask the current view, through whichever interface it implements, or the
 * environment object, which forwards to the application, the file manager and the main window.
 * Requests arrive here once InstallCommandStateRules has run, and then pass through
 * UpdateCommandUI, ApplyRule and Evaluate.
 */
#include "mainwnd/cmdstate.h"

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/editprofile.h"
#include "markup/screenfiles/pageskeleton.h"
#include "storage/filemanager.h"

// In the stored texts the names are joined by an operator with one blank on each side, and an
// exclamation mark stands directly before its name. Rows with a last id stand for a range.
const CMD_RULE kCommandRules[] = {
    {kCommandNewCourse, 0, "ENABLE", ""},
    {kCommandOpenCourse, 0, "ENABLE", ""},
    {kCommandCloseCourse, 0, "PROJECT_OPENED", ""},
    {kCommandFileSave, 0, "PROJECT_OPENED", ""},
    {kCommandSaveAll, 0, "PROJECT_OPENED", ""},
    {kCommandSaveAsScreenTemplate, 0, "EDIT_SCREEN", ""},
    {kCommandCleanUpCourse, 0, "PROJECT_OPENED", ""},
    {kCommandFlowTestRun, 0, "PROJECT_OPENED", ""},
    {kCommandCourseInfo, 0, "PROJECT_OPENED", ""},
    {kCommandVariableUsage, 0, "PROJECT_OPENED", ""},
    {kCommandPrint, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandPrintPreview, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandRecentCourseFirst, kCommandRecentCourseLast, "ENABLE", ""},
    {kCommandExit, 0, "ENABLE", ""},
    {kCommandUndo, 0, "PROJECT_OPENED & COND_UNDO", ""},
    {kCommandRedo, 0, "PROJECT_OPENED & COND_REDO", ""},
    {kCommandCut, 0, "PROJECT_OPENED", ""},
    {kCommandCopy, 0, "PROJECT_OPENED", ""},
    {kCommandPaste, 0, "PROJECT_OPENED", ""},
    {kCommandSelectAllParts, 0, "PROJECT_OPENED", ""},
    {kCommandFind, 0, "PROJECT_OPENED", ""},
    {kCommandFindNext, 0, "PROJECT_OPENED", ""},
    {kCommandReplace, 0, "PROJECT_OPENED", ""},
    {kCommandDelete, 0, "PROJECT_OPENED & SELECTING_PARTS", ""},
    {kCommandChangeDescription, 0, "PROJECT_OPENED", ""},
    {kCommandGrid, 0, "PROJECT_OPENED", "SHOW_GRID"},
    {kCommandEditBar, 0, "PROJECT_OPENED", "SHOW_TB_MAIN"},
    {kCommandGroupInsertBar, 0, "PROJECT_OPENED", "SHOW_TB_INSBOX"},
    {kCommandFrameInsertBar, 0, "PROJECT_OPENED", "SHOW_TB_INSFRM"},
    {kCommandStackingBar, 0, "PROJECT_OPENED", "SHOW_TB_LAYER"},
    {kCommandDrawingBar, 0, "PROJECT_OPENED", "SHOW_TB_ILLUST"},
    {kCommandTextFormatBar, 0, "PROJECT_OPENED", "SHOW_TB_TXFORM"},
    {kCommandClickTextBar, 0, "PROJECT_OPENED", "SHOW_TB_AREA"},
    {kCommandTreePanel, 0, "PROJECT_OPENED", "SHOW_PNL_TREE"},
    {kCommandStatusBar, 0, "PROJECT_OPENED", "SHOW_BAR_STATUS"},
    {kCommandNewGroup, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_FLOW"},
    {kCommandInsertExistingGroup, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandNewScreen, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_SCN"},
    {kCommandInsertExistingScreen, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandInsertCourseJump, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandNewBranch, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_BRANCH"},
    {kCommandNewQuestionSet, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_MIRN"},
    {kCommandNewMetafileGroup, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "FLWINSWAIT_WMF"},
    {kCommandEditPart, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandRenamePart, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandGroupReturnValue, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandJoinArm, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandLineEndReturn, 0, "PROJECT_OPENED & EDIT_FLOWCHART & FLW_NOTSHARED", ""},
    {kCommandLineEndJump, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandLineEndCourse, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandBranchConditions, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandZoom25, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_25"},
    {kCommandZoom50, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_50"},
    {kCommandZoom75, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_75"},
    {kCommandZoom100, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_100"},
    {kCommandZoom125, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_125"},
    {kCommandZoom150, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_150"},
    {kCommandZoom200, 0, "PROJECT_OPENED & EDIT_FLOWCHART", "DISPRATIO_200"},
    {kCommandScreenBackground, 0, "PROJECT_OPENED & EDIT_SCREEN", ""},
    {kCommandScreenSound, 0, "PROJECT_OPENED & EDIT_SCREEN", ""},
    {kCommandScreenOptions, 0, "PROJECT_OPENED & EDIT_SCREEN", ""},
    {kCommandInsertTextFrame, 0, "EDIT_SCREEN", ""},
    {kCommandInsertDrawingFrame, 0, "EDIT_SCREEN", ""},
    {kCommandInsertAnswerFrame, 0, "EDIT_SCREEN & !EDIT_SCREEN_TITLE", ""},
    {kCommandInsertPictureFrame, 0, "EDIT_SCREEN", ""},
    {kCommandInsertMovieFrame, 0, "EDIT_SCREEN", ""},
    {kCommandInsertWebFrame, 0, "EDIT_SCREEN", ""},
    {kCommandInsertMessageFrame, 0, "EDIT_SCREEN & !EDIT_SCREEN_TITLE", ""},
    {kCommandInsertPasswordFrame, 0, "EDIT_SCREEN & !EXIST_ANSTYPE_FRM", ""},
    {kCommandInsertAppletFrame, 0, "EDIT_SCREEN", ""},
    {kCommandDrawSelect, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_SLCT"},
    {kCommandDrawLine, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_LINE"},
    {kCommandDrawPolyline, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_PEN"},
    {kCommandDrawRectangle, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_RECT"},
    {kCommandDrawRoundRectangle, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_ROUND"},
    {kCommandDrawEllipse, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_OVAL"},
    {kCommandDrawPolygon, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_POLY"},
    {kCommandDrawPie, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_PIE"},
    {kCommandDrawArc, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_ARC"},
    {kCommandDrawText, 0, "EDIT_SCREEN_ILLUST", "ILSTPARTSMODE_STR"},
    {kCommandStackingList, 0, "EDIT_SCREEN", ""},
    {kCommandBringToFront, 0, "EDIT_SCREEN", ""},
    {kCommandSendToBack, 0, "EDIT_SCREEN", ""},
    {kCommandBringForward, 0, "EDIT_SCREEN", ""},
    {kCommandSendBackward, 0, "EDIT_SCREEN", ""},
    {kCommandAlignFirst, kCommandAlignLast, "EDIT_SCREEN", ""},
    {kCommandEditSource, 0, "EDIT_SCREEN", ""},
    {kCommandClickAreas, 0, "EDIT_SCREEN", ""},
    {kCommandPreviewScreen, 0, "EDIT_SCREEN", ""},
    {kCommandCourseCopy, 0, "ENABLE", ""},
    {kCommandEnvironment, 0, "ENABLE", ""},
    {kCommandStyleSettings, 0, "ENABLE", ""},
    {kCommandServerRegistration, 0, "ENABLE", ""},
    {kCommandCompressCourse, 0, "ENABLE", ""},
    {kCommandExpandCourse, 0, "ENABLE", ""},
    {kCommandCascade, 0, "PROJECT_OPENED", ""},
    {kCommandTile, 0, "PROJECT_OPENED", ""},
    {kCommandArrangeIcons, 0, "PROJECT_OPENED", ""},
    {kCommandCloseAll, 0, "PROJECT_OPENED", ""},
    {kCommandHelpTopics, 0, "ENABLE", ""},
    {kCommandAbout, 0, "ENABLE", ""},
    {kCommandEditStartScreen, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandOpenStartScreen, 0, "FLWEXIST_TITLE", ""},
    {kCommandStartScreenBackground, 0, "FLWEXIST_TITLE", ""},
    {kCommandStartScreenSound, 0, "FLWEXIST_TITLE", ""},
    {kCommandDeleteStartScreen, 0, "FLWEXIST_TITLE", ""},
    {kCommandEditEndScreen, 0, "PROJECT_OPENED & EDIT_FLOWCHART", ""},
    {kCommandOpenEndScreen, 0, "FLWEXIST_ENDING", ""},
    {kCommandEndScreenBackground, 0, "FLWEXIST_ENDING", ""},
    {kCommandEndScreenSound, 0, "FLWEXIST_ENDING", ""},
    {kCommandDeleteEndScreen, 0, "FLWEXIST_ENDING", ""},
    {kCommandTreeStartScreenBackground, 0, "PROJECT_OPENED", ""},
    {kCommandTreeStartScreenSound, 0, "PROJECT_OPENED", ""},
    {kCommandTreeEndScreenBackground, 0, "PROJECT_OPENED", ""},
    {kCommandTreeEndScreenSound, 0, "PROJECT_OPENED", ""},
    {kCommandFileNew, 0, "PROJECT_OPENED", ""},
    {kCommandFileOpen, 0, "PROJECT_OPENED", ""},
    {kCommandDrawingColours, 0, "EDIT_SCREEN_ILLUST", ""},
    {kCommandTextFace, 0,
     "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_ANSWER | SCNSLCTFRM_MESS | SCNSLCTFRM_PASS", ""},
    {kCommandTextSize, 0,
     "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_ANSWER | SCNSLCTFRM_MESS | SCNSLCTFRM_PASS", ""},
    {kCommandTextBold, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_BOLD"},
    {kCommandTextItalic, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_ITALIC"},
    {kCommandTextUnderline, 0, "SCNENABLE_ULINE", "SCNTXDECO_ULINE"},
    {kCommandTextVertical, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_MESS", "SCNTXDECO_VERT"},
    {kCommandTextColour, 0,
     "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR | SCNSLCTFRM_ANSWER | SCNSLCTFRM_MESS | SCNSLCTFRM_PASS", ""},
    {kCommandTextBackColour, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {kCommandTextLineSpacing, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {kCommandAreaAnswerText, 0, "!EDIT_SCREEN_TITLE & SCNSELECT_AREA", ""},
    {kCommandAreaWebPage, 0, "SCNSELECT_AREA", ""},
    {kCommandAreaObject, 0, "SCNSELECT_AREA", ""},
    {kCommandAreaVariable, 0, "SCNSELECT_AREA", ""},
    {kCommandTextSeparator, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {kCommandTextRuby, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {kCommandTextStyle, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", ""},
    {kCommandAlignLeft, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_LEFT"},
    {kCommandAlignCenter, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_CENTER"},
    {kCommandAlignRight, 0, "EDIT_DOC_IN_TEXTFRM | SCNSLCTFRM_STR", "SCNTXDECO_RIGHT"},
    {kCommandEditFrame, 0, "EDIT_SCREEN", ""},
    {kCommandProperties, 0, "PROJECT_OPENED & PROPERTY", ""},
    {kCommandFrameProperties, 0, "PROJECT_OPENED", ""},
    {kCommandRenameCourse, 0, "PROJECT_OPENED", ""},
    {kCommandCourseTestRun, 0, "PROJECT_OPENED", ""},
    {kCommandTreeBranchConditions, 0, "PROJECT_OPENED", ""},
    {kCommandLearningControl, 0, "PROJECT_OPENED", ""},
    {kCommandTreeEdit, 0, "PROJECT_OPENED", ""},
    {kCommandTreeRename, 0, "PROJECT_OPENED", ""},
    {kCommandTreeDelete, 0, "PROJECT_OPENED", ""},
    {kCommandTreeProperties, 0, "PROJECT_OPENED", ""},
    {0, 0, "", ""},
};

// A name that a rule uses but that has no row here counts as false without any report, so a new
// condition needs both a method and a row. Rows go before the empty one, where FindCondition
// stops. A name may hold only characters that IsNameChar accepts, or Evaluate would stop reading
// in the middle of it. The template arguments are codes passed on to the view or the main window
// and do not follow row order: the tree panel asks for bar 9, the status bar after it for 8.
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

// Holds no data of its own: each answer is fetched from the application objects at the moment of
// the question, so one instance can serve any number of CmdStateManC objects.
class ProgramEnv : public CmdStateEnvI {
 public:
  bool IsCourseOpen() override { return GetAppEnv().IsCurrentCourse(""); }
  bool IsGridShown() override {
    // GetBarFlags fills five flags at once. Just the first is wanted here, so the other four all
    // land in the same throwaway variable.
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

// Tested by explicit ranges, so the locale has no influence and bytes above 0x7F are refused.
// Because the hyphen counts, "A-B" reads as one name and not as two.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Reduces the token string (0, 1, &, |, parentheses): both operators bind alike and a chain
// groups from the right. False when it does not reduce to exactly one value.
class TokenReducer {
 public:
  // Keeps a reference, not a copy, so the token string has to outlive the reducer. In Evaluate the
  // reducer is a temporary inside one expression, which meets this.
  explicit TokenReducer(const std::string& tokens) : tokens_(tokens) {}

  // The value counts only when the whole string was used up: "1)" yields a value but leaves the
  // parenthesis unread, so it fails. The value may already be written when false is returned, so a
  // caller has to test the result first. The position is not set back, so one object serves one
  // call.
  bool Reduce(bool* value) {
    if (!Chain(value)) return false;
    return at_ == tokens_.size();
  }

 private:
  // Reads an operand and, if an operator follows, another whole chain as its right side. That
  // recursion produces the grouping: 0&0|1 is taken as 0&(0|1) and gives 0, where the C++
  // precedence of & over | would give 1. A rule that mixes both operators needs parentheses to be
  // grouped in another way.
  bool Chain(bool* value) {
    bool left = false;
    if (!Operand(&left)) return false;
    if (at_ < tokens_.size() && (tokens_[at_] == '&' || tokens_[at_] == '|')) {
      const char op = tokens_[at_++];
      bool right = false;
      // The right side is parsed even when the left one already settles the result, because the
      // position has to move past it and a malformed tail must still fail the whole string.
      if (!Chain(&right)) return false;
      *value = op == '&' ? (left && right) : (left || right);
      return true;
    }
    *value = left;
    return true;
  }

  // Takes one digit or a chain in parentheses. An operator, a closing parenthesis or the end of
  // the string in this place is a failure, which is why "()" and "1&" do not reduce.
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
    // Chain returns at the first token that is not an operator, and here that has to be the
    // matching parenthesis. Both "(1" and "(1(0)" fail at this test.
    if (at_ >= tokens_.size() || tokens_[at_] != ')') return false;
    ++at_;
    return true;
  }

  const std::string& tokens_;
  // Index of the next unread token; after a successful reduction it equals the length of the
  // string.
  std::size_t at_ = 0;
};

}  // namespace

// The object is built at the first call, so it can serve as the constructor's default argument
// whatever the order in which static objects of different files are initialised.
CmdStateEnvI& ProgramCmdStateEnv() {
  static ProgramEnv env;
  return env;
}

// The check is asked again on each call, so a view that went away without ForgetView is still
// noticed. Until the check has agreed, the pointer is merely handed over and not dereferenced.
// Once refused, it stays null until the next SetCurrentView. Conditions should fetch the view here
// and not read the field.
ViewTargetI* CmdStateManC::GetCurrentView() {
  if (current_ && alive_ && !alive_(aliveContext_, current_)) current_ = nullptr;
  return current_;
}

// A command without a rule ends up disabled, because ApplyRule returns false for it; a new command
// therefore stays grey until it has a row in the table. The check mark is set inside ApplyRule,
// before Enable is called.
void CmdStateManC::UpdateCommandUI(CommandUpdateI* request) {
  if (!request) return;
  request->Enable(ApplyRule(request->GetCommandId(), request));
}

// The first matching row wins, so a range placed ahead of a single id that it covers would hide
// that row. Both ends of a range belong to it. Command 0 gives null, since id 0 marks the end of
// the table.
const CMD_RULE* CmdStateManC::FindRule(unsigned command) {
  for (const CMD_RULE* rule = kCommandRules; rule->id != 0; ++rule) {
    if (rule->lastId == 0 ? rule->id == command : (command >= rule->id && command <= rule->lastId)) return rule;
  }
  return nullptr;
}

// The two results are independent, so a disabled command can still be checked: with no course open
// and the profile's grid flag set, the grid command is grey and carries its mark. A null request
// is allowed and leaves just the enabled state to be computed.
bool CmdStateManC::ApplyRule(unsigned command, CommandUpdateI* request) {
  const CMD_RULE* rule = FindRule(command);
  if (!rule) return false;
  const bool enabled = Evaluate(rule->enable);
  const bool checked = Evaluate(rule->check);
  if (request) request->SetCheck(checked ? 1 : 0);
  return enabled;
}

// With a course open and a screen view current, "PROJECT_OPENED & EDIT_FLOWCHART" becomes "1&0"
// and gives false. There is no short circuit, because names are tested while they are read. A
// condition therefore has to cope with a missing view even when a name before it has already ruled
// that case out.
bool CmdStateManC::Evaluate(const std::string& expression) {
  std::string text;
  // Blanks go before any name is read, so they do not separate names: "A B" would be looked up as
  // "AB".
  for (char c : expression)
    if (c != ' ' && c != '\t') text += c;
  // This is how a rule with an empty check expression comes out unchecked.
  if (text.empty()) return false;

  // Read into tokens; any character that does not fit where it stands ends the reading, and what
  // was read so far is what counts.
  std::string tokens;
  // True where a name or an exclamation mark may stand, false where an operator has to follow.
  // Parentheses are taken in either state, and misplaced ones are left for the reducer to refuse.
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
        // The mark belongs to a single name. Before a parenthesis, as in "!(A | B)", or before a
        // second mark, reading ends here.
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
      // Comparing with negate inverts the answer exactly when a mark was read. For
      // "!EDIT_SCREEN_TITLE" on an ordinary screen the test gives false, false != true holds, and
      // the token is 1.
      const bool value = condition && (this->*condition->test)() != negate;
      tokens += value ? '1' : '0';
      operandExpected = false;
      i = end;
    } else {
      // An operator at the very end is not taken over: "A &" leaves the single token for A, and
      // the result is A's own value.
      if ((c != '&' && c != '|') || i + 1 >= text.size()) break;
      tokens += c;
      operandExpected = true;
      ++i;
    }
  }
  bool value = false;
  // Tokens that do not reduce make the expression false, so such a rule disables its command and
  // does not enable it by accident.
  return TokenReducer(tokens).Reduce(&value) && value;
}

// Does no parsing: the name has to be given bare, without blanks, exclamation mark or operators,
// or it is not found and counts as false.
bool CmdStateManC::EvaluateName(const std::string& name) {
  const CMD_CONDITION* condition = FindCondition(name);
  return condition && (this->*condition->test)();
}

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const CMD_CONDITION* CmdStateManC::FindCondition(const std::string& name) {
  // Byte for byte and case-sensitively, the first equal name in table order.
  for (const CMD_CONDITION* condition = kCommandConditions; condition->name[0] != '\0'; ++condition)
    if (name == condition->name) return condition;
  return nullptr;
}

// Type 1 is a flowchart view and type 2 a screen view. CurrentFlow and CurrentScreen put these
// tests in front of their casts.
bool CmdStateManC::EditFlowchart() {
  ViewTargetI* view = GetCurrentView();
  return view && view->IsViewType(1);
}

bool CmdStateManC::EditScreen() {
  ViewTargetI* view = GetCurrentView();
  return view && view->IsViewType(2);
}

// EditScreen has to stand first: the view is dereferenced right after it without a null test, and
// the && keeps that from running when there is no view.
bool CmdStateManC::EditScreenTitle() {
  return EditScreen() && env_->IsTitlePageId(GetCurrentView()->GetDocumentKey());
}

// Edit mode 1 is the one in which the drawing tools work: their rules are enabled by this
// condition, and IllustPartsMode asks it before it asks for the tool.
bool CmdStateManC::EditScreenIllust() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->IsEditMode(1);
}

// Goes by the interface and not by the view type, so any view that implements ViewEditStateI can
// answer. A cast from null gives null, which covers the case of no view.
bool CmdStateManC::SelectingParts() {
  auto* view = dynamic_cast<ViewEditStateI*>(GetCurrentView());
  return view && view->IsSelectingParts();
}

// The view type is not tested here; the rule that uses this condition names EDIT_FLOWCHART as
// well.
bool CmdStateManC::FlowNotShared() {
  ViewTargetI* view = GetCurrentView();
  if (!view) return false;
  const std::string key = view->GetDocumentKey();
  int shared = 0;
  // The answer comes back through the pointer in the last argument, not as the return value. Both
  // the key and the variable are locals, so the message has to be finished when the call returns.
  // If nothing is written, shared stays 0 and the group counts as not shared.
  env_->SendToMain(UM_IS_SCREEN_SHARED, AsWParam(key.c_str()), AsLParam(&shared));
  return shared == 0;
}

// False also when no screen is being edited, which makes the negated form true there. The rule
// that negates it therefore names EDIT_SCREEN too.
bool CmdStateManC::AnswerFrameExists() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->HasAnswerFrame();
}

// Frame kind 0 is the one the table calls SCNSLCTFRM_STR. This is the narrower condition of the
// two, since it also demands that the text is being edited.
bool CmdStateManC::EditingTextInFrame() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->IsSelectedFrameKind(0) && screen->IsEditingText();
}

// A frame of kind 0 that is merely selected allows underlining. Once its text is being edited,
// layout flag 2 has to be 0 as well; the || keeps the flag from being asked outside text editing.
bool CmdStateManC::UnderlineAllowed() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->IsSelectedFrameKind(0) &&
         (!screen->IsEditingText() || screen->GetSelectedLayoutFlag(2) == 0);
}

// A text selection counts only in a frame of kind 0, so the area commands go grey when a frame of
// another kind is selected.
bool CmdStateManC::TextAreaSelected() {
  ScreenViewStateI* screen = CurrentScreen();
  return screen && screen->IsSelectedFrameKind(0) && screen->HasTextSelection();
}

// The undo state belongs to the view, so Undo and Redo follow whichever view was activated last. A
// view without ViewEditStateI offers neither.
bool CmdStateManC::CanUndo() {
  auto* view = dynamic_cast<ViewEditStateI*>(GetCurrentView());
  return view && view->CanUndo();
}

bool CmdStateManC::CanRedo() {
  auto* view = dynamic_cast<ViewEditStateI*>(GetCurrentView());
  return view && view->CanRedo();
}

// Restricts flowchart views alone: with no view or another view type the answer is true, and the
// rule still demands an open course. In a flowchart, box kinds 3, 5 and 7 and an empty selection
// pass, while kind 4, for instance, does not. A flowchart view without FlowSelectionI is treated
// as having nothing selected.
bool CmdStateManC::Property() {
  ViewTargetI* view = GetCurrentView();
  if (!view || !view->IsViewType(1)) return true;
  auto* flow = dynamic_cast<FlowSelectionI*>(view);
  // 13 is the flowchart's own code for no selection, 0 the selection interface's.
  const int kind = flow ? flow->GetSelectedBoxKind() : 13;
  return kind == 3 || kind == 5 || kind == 7 || kind == 13 || kind == 0;
}

// Null for a view of another type and also when the cast fails, so the callers need one null test
// for both.
FlowSelectionI* CmdStateManC::CurrentFlow() {
  return EditFlowchart() ? dynamic_cast<FlowSelectionI*>(GetCurrentView()) : nullptr;
}

// The type decides before the interface does: a view that implements ScreenViewStateI but does not
// report type 2 is not used.
ScreenViewStateI* CmdStateManC::CurrentScreen() {
  return EditScreen() ? dynamic_cast<ScreenViewStateI*>(GetCurrentView()) : nullptr;
}

// The window is tested first so that no message is sent while there is none; every bar then counts
// as hidden. Any answer other than 0 means visible.
bool CmdStateManC::IsBarVisible(int bar) {
  return env_->HasMainWindow() && env_->SendToMain(UM_IS_BAR_VISIBLE, static_cast<std::uintptr_t>(bar), 0) != 0;
}

// The document key of a flowchart view serves as the id of its screen group. EditFlowchart guards
// the dereference that follows, as in EditScreenTitle.
bool CmdStateManC::FlowSpecialPageExists(bool start) {
  return EditFlowchart() && env_->SpecialPageExists(GetCurrentView()->GetDocumentKey(), start);
}

// The installed handler asks this instance, so SetCurrentView, ForgetView and the alive check
// affect the menus only when they are called on it.
CmdStateManC& GetCmdStateMan() {
  static CmdStateManC holder;
  return holder;
}

// The lambda captures nothing and fetches the holder at each request, so no pointer to it has to
// be kept or withdrawn.
void InstallCommandStateRules() {
  SetCommandStateHandler([](CommandUpdateI* request) { GetCmdStateMan().UpdateCommandUI(request); });
}
