// The command enable-state rules: whether a menu item or tool bar button is enabled and whether it
// carries a check mark comes from one table of rules, each naming a command (or a range) and two
// expressions over named conditions; the conditions ask the program's state, mostly the view that
// was activated last. Nothing is cached: every update request evaluates afresh.
#pragma once

#include <cstdint>
#include <string>

#include "core/commandstate.h"
#include "core/winmsg.h"

class CmdStateManC;

// One row of the rule table: a command (last id 0) or the inclusive range id .. last id, its
// enable expression and its check expression (empty: no check mark).
struct CMD_RULE {
  std::uint32_t id;
  std::uint32_t lastId;
  char enable[100];
  char check[100];
};

// One row of the condition table: a name of the expressions and its test.
struct CMD_CONDITION {
  char name[100];
  bool (CmdStateManC::*test)();
};

// The rows, in table order, each table ended by an empty row.
extern const CMD_RULE kCommandRules[];
extern const CMD_CONDITION kCommandConditions[];

// What the conditions ask of the program beyond the current view (the program's own answers by
// default; tests give their own).
class CmdStateEnvI {
 public:
  virtual ~CmdStateEnvI() = default;
  // True while a course is open.
  virtual bool IsCourseOpen() = 0;
  // The editor profile's grid flag.
  virtual bool IsGridShown() = 0;
  // True for a start screen's id.
  virtual bool IsTitlePageId(const std::string& id) = 0;
  // True when the start screen (`start`) or end screen of the screen group exists; nothing made.
  virtual bool SpecialPageExists(const std::string& flowId, bool start) = 0;
  // False when the program has no main window.
  virtual bool HasMainWindow() = 0;
  // A message to the main window and its answer.
  virtual std::intptr_t SendToMain(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
};

// The program's answers: the application environment, the file cache and the main window.
CmdStateEnvI& ProgramCmdStateEnv();

class CmdStateManC {
 public:
  explicit CmdStateManC(CmdStateEnvI& env = ProgramCmdStateEnv()) : env_(&env) {}

  // The view that was activated last (not owned; null for none).
  void SetCurrentView(ViewTargetI* view) { current_ = view; }
  // The current view while it is still alive; a view that has gone is forgotten here.
  ViewTargetI* GetCurrentView();
  // Tells whether a view still exists (the main window's view list); without one every view
  // counts as alive. Not owned.
  using ViewAlive = bool (*)(void* context, ViewTargetI* view);
  void SetViewAliveCheck(ViewAlive check, void* context) {
    alive_ = check;
    aliveContext_ = context;
  }
  // The context of the installed check (null for none).
  void* ViewAliveContext() const { return aliveContext_; }
  // Forgets the current view at once when it is `view` (a view that closes).
  void ForgetView(ViewTargetI* view) {
    if (current_ == view) current_ = nullptr;
  }

  // The entry point: enables or disables the request by its rule (null: nothing).
  void UpdateCommandUI(CommandUpdateI* request);
  // Finds the rule of the command and evaluates it: the check mark is set from the check
  // expression and the enabled state returned. Without a rule: false, check mark untouched.
  bool ApplyRule(unsigned command, CommandUpdateI* request);
  // The rule of a command; null when it has none.
  static const CMD_RULE* FindRule(unsigned command);
  // Evaluates an expression of condition names joined by & and |, with ! and parentheses.
  bool Evaluate(const std::string& expression);
  // The value of one condition; false for an unknown name.
  bool EvaluateName(const std::string& name);
  // The condition of that name; null for none.
  static const CMD_CONDITION* FindCondition(const std::string& name);

  // ---- The conditions, in table order ----------------------------------------------------------
  bool Enable() { return true; }
  bool Disable() { return false; }
  bool ProjectOpened() { return env_->IsCourseOpen(); }
  bool EditFlowchart();
  bool EditScreen();
  bool EditScreenTitle();
  bool EditScreenIllust();
  bool SelectingParts();
  bool ShowGrid() { return env_->IsGridShown(); }
  template <int Bar>
  bool ShowBar() {
    return IsBarVisible(Bar);
  }
  template <int Kind>
  bool FlowInsertWait() {
    FlowSelectionI* flow = CurrentFlow();
    return flow && flow->GetInsertWaitKind() == Kind;
  }
  bool FlowTitleExists() { return FlowSpecialPageExists(true); }
  bool FlowEndingExists() { return FlowSpecialPageExists(false); }
  bool FlowNotShared();
  template <int Percent>
  bool DisplayRatio() {
    FlowSelectionI* flow = CurrentFlow();
    return flow && flow->GetZoomPercent() == Percent;
  }
  template <int Tool>
  bool IllustPartsMode() {
    ScreenViewStateI* screen = EditScreenIllust() ? CurrentScreen() : nullptr;
    return screen && screen->IsDrawTool(Tool);
  }
  template <int Kind>
  bool SelectedFrame() {
    ScreenViewStateI* screen = CurrentScreen();
    return screen && screen->IsSelectedFrameKind(Kind);
  }
  template <int Property>
  bool TextDecoration() {
    ScreenViewStateI* screen = CurrentScreen();
    return screen && screen->GetSelectedTextStyle(Property);
  }
  bool AnswerFrameExists();
  bool EditingTextInFrame();
  bool UnderlineAllowed();
  bool TextAreaSelected();
  bool CanUndo();
  bool CanRedo();
  bool Property();

 private:
  // The current view as a flowchart view's selection (null unless it is a flowchart view).
  FlowSelectionI* CurrentFlow();
  // The current view as a screen view (null unless it is a screen view).
  ScreenViewStateI* CurrentScreen();
  bool IsBarVisible(int bar);
  bool FlowSpecialPageExists(bool start);

  CmdStateEnvI* env_;
  ViewTargetI* current_ = nullptr;
  ViewAlive alive_ = nullptr;
  void* aliveContext_ = nullptr;
};

// The program's one holder; the update handlers of the windows reach it through
// InstallCommandStateRules.
CmdStateManC& GetCmdStateMan();
// Makes the program's holder decide every update request (UpdateCommandState).
void InstallCommandStateRules();
