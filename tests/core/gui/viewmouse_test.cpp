// The view base's drawing area hands every button of the mouse, its moves, the double click and the
// loss of the capture to the derived view, with the key and button flags and client points.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "core/gui/plaindoc.h"
#include "core/gui/viewbase.h"
#include "tests/support/wx_session.h"

namespace {

// Answers 0 to every message, so a view has a main window target to talk to while the test looks
// only at the mouse calls.
class QuietMainWindow : public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
};

// Writes down every mouse call as "<what> <flags> <x>,<y>".
class MouseRecordingView : public VViewBaseC {
 public:
  // The document template makes the view through its class info, which takes no arguments, so the
  // constructor itself must supply the display coordinates.
  MouseRecordingView() { displayCoord_ = std::make_unique<VCoordC>(); }
  void OnLButtonDown(unsigned flags, VPoint p) override { Note("ldown", flags, p); }
  void OnLButtonUp(unsigned flags, VPoint p) override { Note("lup", flags, p); }
  void OnLButtonDblClk(unsigned flags, VPoint p) override { Note("ldbl", flags, p); }
  void OnMouseMove(unsigned flags, VPoint p) override { Note("move", flags, p); }
  void OnRButtonDown(unsigned flags, VPoint p) override { Note("rdown", flags, p); }
  void OnRButtonUp(unsigned flags, VPoint p) override { Note("rup", flags, p); }
  void OnCaptureLost() override { calls.push_back("lost"); }

  std::vector<std::string> calls;

 private:
  // The flags are written as a decimal sum: left button 1, right button 2, control key 8. A move
  // to 12,20 with control and left held becomes "move 9 12,20".
  void Note(const char* what, unsigned flags, VPoint p) {
    calls.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                    std::to_string(p.y));
  }
  wxDECLARE_DYNAMIC_CLASS(MouseRecordingView);
};
wxIMPLEMENT_DYNAMIC_CLASS(MouseRecordingView, VViewBaseC);

TEST(ViewBaseMouse, TheDrawingAreaHandsTheWholeMouseToTheView) {
  // Declared first and so destroyed last: the windows, the manager and the idle call at the end
  // need wx running.
  vt_test::WxSession wx;
  ASSERT_TRUE(wx.started());
  auto* top = new wxFrame(nullptr, wxID_ANY, "top", wxDefaultPosition, wxSize(400, 300));
  wxTheApp->SetTopWindow(top);
  QuietMainWindow main;
  MessageTargetI* previous = SetMainWindowTarget(&main);
  auto* manager = new wxDocManager;
  // The manager takes ownership of the template, so the pointer is not kept. As the only template
  // it is used without asking the user to choose.
  new wxDocTemplate(manager, "flow", "*.flw", "", "flw", "Flow", "Flow", wxCLASSINFO(PlainDocumentC),
                    wxCLASSINFO(MouseRecordingView));
  wxDocument* doc = manager->CreateDocument("", wxDOC_NEW);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<MouseRecordingView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);

  // Each row has its own x, so a lost, repeated or swapped call shows in the comparison. The
  // button fields give the state after the event: on a release the button is already up, so the
  // left release with control held expects 8, not 9.
  const struct {
    wxEventType type;
    bool control;
    bool left;
    bool right;
    int x;
    const char* call;
  } events[] = {
      {wxEVT_LEFT_DOWN, false, true, false, 10, "ldown 1 10,20"},
      {wxEVT_MOTION, false, true, false, 11, "move 1 11,20"},
      {wxEVT_MOTION, true, true, false, 12, "move 9 12,20"},
      {wxEVT_LEFT_UP, true, false, false, 13, "lup 8 13,20"},
      {wxEVT_LEFT_DCLICK, false, true, false, 14, "ldbl 1 14,20"},
      {wxEVT_RIGHT_DOWN, false, false, true, 15, "rdown 2 15,20"},
      {wxEVT_RIGHT_UP, false, false, false, 16, "rup 0 16,20"},
  };
  std::vector<std::string> expected;
  for (const auto& e : events) {
    wxMouseEvent event(e.type);
    event.SetPosition(wxPoint(e.x, 20));
    event.SetControlDown(e.control);
    event.SetLeftDown(e.left);
    event.SetRightDown(e.right);
    event.SetEventObject(canvas);
    // Processed at once, without the event queue or a real pointer, so the view's calls are
    // complete when the loop ends.
    canvas->GetEventHandler()->ProcessEvent(event);
    expected.push_back(e.call);
  }
  wxMouseCaptureLostEvent lost(canvas->GetId());
  lost.SetEventObject(canvas);
  canvas->GetEventHandler()->ProcessEvent(lost);
  expected.push_back("lost");
  // Comparing the whole list also checks the order and that no extra call came in.
  EXPECT_EQ(view->calls, expected);

  // The documents close while the quiet main window is still the target. The earlier target must
  // return before that local object goes out of scope.
  manager->CloseDocuments(true);
  delete manager;
  SetMainWindowTarget(previous);
  top->Destroy();
  // Destroying a frame only marks it for deletion; idle processing carries it out.
  wxTheApp->ProcessIdle();
}

}  // namespace
