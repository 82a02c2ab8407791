// The flowchart view's editing commands and messages in the window: bound here and handed to the
// controller (flow/flowcommands.cpp), which holds their logic; the view repaints afterwards.
#include <wx/window.h>

#include "core/commandids.h"
#include "core/gui/choosers.h"
#include "core/gui/commandid.h"
#include "flow/gui/flowview_wx.h"

// Without a controller the command is dropped and nothing is repainted. Otherwise the command runs
// at once, before this returns, which is why callers may pass lambdas that capture locals by
// reference. The repaint follows even if the command changed nothing.
template <class F>
void VFlowChartC::RunCommand(F&& command) {
  if (!controller_) return;
  command(*controller_);
  RepaintAll();
}

// Called from the constructor, before OnCreate has made the controller. That works because the
// bound lambdas keep only `this` and the handler, and RunCommand looks up controller_ at each
// event.
void VFlowChartC::BindEditCommands() {
  auto on = [this](int command, auto handler) {
    Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { RunCommand(handler); }, WxIdOfCommand(command));
  };
  on(kCommandDelete, [](FlowChartControllerC& c) { c.OnDelete(); });
  // The branch conditions are bound before the range of the part commands, so that they take kCommandBranchConditions.
  on(kCommandBranchConditions, [](FlowChartControllerC& c) { c.OnBranchConditions(); });
  // One handler serves the whole id range and recovers the command from the event. The range is
  // compared in wx ids, so it covers the part commands only while WxIdOfCommand keeps them in
  // order between these two ends.
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        const int command = CommandOfWxId(event.GetId());
        RunCommand([command](FlowChartControllerC& c) { c.OnPartCommand(command); });
      },
      WxIdOfCommand(kCommandInsertExistingGroup), WxIdOfCommand(kCommandLineEndCourse));
  on(kCommandLineEndProperties, [](FlowChartControllerC& c) { c.OnLineEndProperties(); });
  on(kCommandLineEndRemove, [](FlowChartControllerC& c) { c.SetLineEndCommand(0); });
  // In this group the argument picks the screen: true is the start screen, false the end screen.
  on(kCommandStartScreenBackground, [](FlowChartControllerC& c) { c.OnStartEndBackground(true); });
  on(kCommandStartScreenSound, [](FlowChartControllerC& c) { c.OnStartEndBgSound(true); });
  on(kCommandDeleteStartScreen, [](FlowChartControllerC& c) { c.OnDeleteStartEndScreen(true); });
  on(kCommandEndScreenBackground, [](FlowChartControllerC& c) { c.OnStartEndBackground(false); });
  on(kCommandEndScreenSound, [](FlowChartControllerC& c) { c.OnStartEndBgSound(false); });
  on(kCommandDeleteEndScreen, [](FlowChartControllerC& c) { c.OnDeleteStartEndScreen(false); });
}

void VFlowChartC::OnInsertFlowPart(int command) {
  RunCommand([command](FlowChartControllerC& c) { c.OnInsertFlowPart(command); });
}

void VFlowChartC::OnEditProperties() {
  RunCommand([](FlowChartControllerC& c) { c.OnEditProperties(); });
}

// The letter is cleared first, so the caller reads 0 if the chooser leaves it alone. Note the
// changed order: BrowseForFolder takes the text first and the title fourth.
std::string VFlowChartC::ChooseFolder(const std::string& title, const std::string& text, int& letter) {
  letter = 0;
  return BrowseForFolder(text, std::string(), 2, title.c_str(), &letter);
}

// Returns true when the message belongs to this view, which stops SendMessage from passing it on
// to the base class. A known message with a missing string also counts as handled; it just does
// nothing.
bool VFlowChartC::HandleCommandMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  const char* text = FromParam<const char>(wparam);
  switch (message) {
    case UM_FLOW_DELETE_OBJECT:
      if (text == nullptr) return true;
      RunCommand([&](FlowChartControllerC& c) { c.OnDeleteObjectMessage(text, static_cast<std::uint32_t>(lparam)); });
      return true;
    case UM_VIEW_OBJECT_RENAMED: {
      const char* title = FromParam<const char>(lparam);
      if (text == nullptr || title == nullptr) return true;
      RunCommand([&](FlowChartControllerC& c) { c.OnObjectRenamed(text, title); });
      return true;
    }
    case UM_VIEW_RELOAD_FLOW:
      RunCommand([](FlowChartControllerC& c) { c.OnReloadFlow(); });
      return true;
    // Calls the controller directly instead of through RunCommand, so no full repaint is requested
    // here.
    case UM_VIEW_AFTER_CLEANUP:
      // The clean-up deleted files that the steps would need.
      if (controller_) controller_->OnAfterCleanup();
      return true;
    default:
      return false;
  }
}
