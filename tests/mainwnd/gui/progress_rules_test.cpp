// The progress window on screen as a job drives it, and menu items whose enabled state and check
// mark come from the command enable-state rules with a fake current view.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/dialog.h>

#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "core/gui/commandupdate.h"
#include "mainwnd/cmdstate.h"
#include "mainwnd/gui/progressdlg.h"
#include "mainwnd/progresswindow.h"
#include "platform/text/cp932.h"
#include "tests/support/wx_session.h"

namespace {

// The cast gives null when the control under that id is no gauge. The dialog has a window only
// between Begin and End, so call this and Text() within that span.
wxGauge* Bar(DlgProgressBarC& display) {
  return dynamic_cast<wxGauge*>(display.GetWindow()->FindWindow(kProgressBarId));
}

// Both lookups are used unchecked: the window has to exist and hold a static text under this id.
wxString Text(DlgProgressBarC& display) {
  return dynamic_cast<wxStaticText*>(display.GetWindow()->FindWindow(kProgressTextId))->GetLabel();
}

TEST(ProgressWindowGui, AJobsBeginBandAdvanceAndEndAreShown) {
  vt_test::WxSession wx;
  ASSERT_TRUE(wx.started());
  // The immediate repaints go through a running loop, as in the program.
  wxEventLoop loop;
  // Makes `loop` the active event loop for the rest of the test and puts the former one back when
  // it is destroyed.
  wxEventLoopActivator active(&loop);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
  frame->Show();
  {
    // The inner scope destroys the display and the progress object while their parent frame still
    // exists; the frame goes only after the block.
    DlgProgressBarC display(frame);
    ProgressWindowC progress;
    progress.SetDisplay(&display);
    // The former target is kept so that the global pointer can be put back before `progress` goes
    // out of scope.
    ProgressWindowI* before = SetProgressWindow(&progress);
    EXPECT_EQ(display.GetWindow(), nullptr);

    // What a long job does through the progress interface.
    ProgressWindowI& job = CurrentProgressWindow();
    job.Begin(1024, platform::text::Sjis("教材を開いています"));
    ASSERT_NE(display.GetWindow(), nullptr);
    EXPECT_TRUE(display.GetWindow()->IsShown());
    EXPECT_EQ(display.GetWindow()->GetParent(), frame);
    EXPECT_EQ(Text(display).utf8_string(), "教材を開いています");
    EXPECT_EQ(Bar(display)->GetRange(), 1024);
    EXPECT_EQ(Bar(display)->GetValue(), 0);
    EXPECT_FALSE(display.GetWindow()->HasFlag(wxSYSTEM_MENU)) << "no close box";

    job.SetBand(45, 85, 5);
    job.SetText("phase");
    job.StepInBand(1);
    // One of five steps through the band 45 to 85 is 8 percent, so the bar stands at 53 percent:
    // 1024 * 53 / 100 = 542.72, cut to 542.
    EXPECT_EQ(Bar(display)->GetValue(), 542);
    EXPECT_EQ(Text(display), "phase");
    for (int i = 0; i < 4; ++i) job.StepInBand(1);
    // The fifth step ends the band at 85 percent: 1024 * 85 / 100 = 870.4, cut to 870.
    EXPECT_EQ(Bar(display)->GetValue(), 870);
    job.SetPercent(100);
    EXPECT_EQ(Bar(display)->GetValue(), 1024);
    job.SetTitle("title");
    EXPECT_EQ(display.GetWindow()->GetTitle(), "title");

    // Only the end removes the window: a close request is refused.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, display.GetWindow()->GetId());
    // A veto only counts on an event that may be vetoed; without this GetVeto() would be false
    // whatever the handler did.
    close.SetCanVeto(true);
    close.SetEventObject(display.GetWindow());
    display.GetWindow()->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(close.GetVeto());
    EXPECT_TRUE(display.GetWindow()->IsShown());

    job.End();
    EXPECT_EQ(display.GetWindow(), nullptr);
    EXPECT_FALSE(progress.IsOpen());
    // A late step from a job must not bring the window back once End has removed it.
    job.StepInBand(1);
    EXPECT_EQ(display.GetWindow(), nullptr) << "nothing after the end";
    SetProgressWindow(before);
  }
  // Destroy() on a top-level window only queues the deletion; the idle pass below carries it out
  // before the session ends.
  frame->Destroy();
  wxTheApp->ProcessIdle();
}

// One object stands behind all three view interfaces, so whichever of them the rules question, the
// answers describe the same view. Only the kind and `undo` vary; the other queries answer no, zero
// or a fixed key.
class FakeScreen : public ViewTargetI, public ViewEditStateI, public ScreenViewStateI {
 public:
  explicit FakeScreen(int kind) : kind_(kind) {}
  std::intptr_t SendMessage(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  std::string GetDocumentKey() override { return "d0000001"; }
  bool IsViewType(int kind) override { return kind == kind_; }
  bool IsSelectingParts() override { return false; }
  bool CanUndo() override { return undo; }
  bool CanRedo() override { return false; }
  bool IsEditMode(int) override { return false; }
  bool IsDrawTool(int) override { return false; }
  bool IsSelectedFrameKind(int) override { return false; }
  bool GetSelectedTextStyle(int) override { return false; }
  int GetSelectedLayoutFlag(int) override { return 0; }
  bool HasTextSelection() override { return false; }
  bool IsEditingText() override { return false; }
  bool HasAnswerFrame() override { return false; }
  bool undo = false;

 private:
  int kind_;
};

// A course is open and there is a main window throughout; `grid` and `bars` are what a test
// changes between two menu updates.
class FakeEnv : public CmdStateEnvI {
 public:
  bool IsCourseOpen() override { return true; }
  bool IsGridShown() override { return grid; }
  bool IsTitlePageId(const std::string&) override { return false; }
  bool SpecialPageExists(const std::string&, bool) override { return false; }
  bool HasMainWindow() override { return true; }
  // Only the visibility question about a bar listed in `bars` gets 1; any other message or bar
  // number gets 0.
  std::intptr_t SendToMain(unsigned message, std::uintptr_t wparam, std::intptr_t) override {
    return message == UM_IS_BAR_VISIBLE && bars.count(static_cast<int>(wparam)) ? 1 : 0;
  }
  bool grid = false;
  std::set<int> bars;
};

// The handler lambda captures nothing and reaches the rules through this pointer, so it must be
// set for as long as that handler is installed.
CmdStateManC* g_rules = nullptr;

TEST(CommandRulesGui, MenuItemsAreEnabledAndCheckedByTheRules) {
  vt_test::WxSession wx;
  ASSERT_TRUE(wx.started());
  FakeEnv env;
  CmdStateManC rules(env);
  g_rules = &rules;
  CommandStateHandler before = SetCommandStateHandler([](CommandUpdateI* request) { g_rules->UpdateCommandUI(request); });

  // A number of the ruled range (33700) that no command has.
  constexpr int kNoRule = kCommandTreeRename - 100;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "rules");
  auto* menu = new wxMenu;
  menu->AppendCheckItem(WxIdOfCommand(kCommandGrid), "grid");
  menu->AppendCheckItem(WxIdOfCommand(kCommandFrameInsertBar), "frame bar");
  menu->AppendCheckItem(WxIdOfCommand(kNoRule), "no rule");
  menu->Append(WxIdOfCommand(kCommandInsertTextFrame), "text frame");
  menu->Append(WxIdOfCommand(kCommandUndo), "undo");
  auto* bar = new wxMenuBar;
  bar->Append(menu, "edit");
  frame->SetMenuBar(bar);
  // As every view binds them.
  BindCommandStateRange(*frame, kFirstRuledCommand, kLastRuledCommand);
  BindCommandStateList(*frame, {kCommandUndo});
  frame->Show();

  auto item = [&](int command) { return bar->FindItem(WxIdOfCommand(command)); };
  // Checked by hand before the first update, so that the later expectation can tell a mark left
  // alone from one the rules cleared.
  item(kNoRule)->Check(true);
  // Two views of different kinds: the screen (2) can undo, the other (1) cannot.
  FakeScreen screen(2), flow(1);
  screen.undo = true;
  env.grid = true;
  env.bars = {3};
  rules.SetCurrentView(&screen);
  // Asks for the menu updates directly, as no event loop runs here to do it in idle time.
  frame->UpdateWindowUI();
  EXPECT_TRUE(item(kCommandGrid)->IsEnabled());
  EXPECT_TRUE(item(kCommandGrid)->IsChecked());
  EXPECT_TRUE(item(kCommandFrameInsertBar)->IsChecked());
  EXPECT_TRUE(item(kCommandInsertTextFrame)->IsEnabled());
  EXPECT_TRUE(item(kCommandUndo)->IsEnabled());
  EXPECT_FALSE(item(kNoRule)->IsEnabled());
  EXPECT_TRUE(item(kNoRule)->IsChecked()) << "a command without a rule keeps its check mark";

  // The second pass turns each condition round, which shows that items are also unchecked and
  // disabled again, not merely set once.
  env.grid = false;
  env.bars.clear();
  rules.SetCurrentView(&flow);
  frame->UpdateWindowUI();
  EXPECT_FALSE(item(kCommandGrid)->IsChecked());
  EXPECT_FALSE(item(kCommandFrameInsertBar)->IsChecked());
  // The environment still reports an open course, so the changed view is what disables this item.
  EXPECT_FALSE(item(kCommandInsertTextFrame)->IsEnabled());
  EXPECT_FALSE(item(kCommandUndo)->IsEnabled());

  // The former handler goes back before the pointer is cleared; in the other order an update in
  // between would go through a null `g_rules`.
  SetCommandStateHandler(before);
  g_rules = nullptr;
  frame->Destroy();
  wxTheApp->ProcessIdle();
}

}  // namespace
