// The flowchart view in wx's document/view frame without the main window: installed as document
// type 0, opened through a template on a flow of a course, it paints, tells focus to the main
// window, hands Delete with a selection to the delete command, runs the test from an object, and
// its document answers the view base's requests.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/utils.h>

#include <filesystem>

#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "core/gui/doctypes.h"
#include "core/winmsg.h"
#include "flow/flowbox.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "flow/gui/flowview_wx.h"
#include "markup/screenfiles/filekinds.h"
#include "platform/gui/wx_paths.h"
#include "storage/filemanager.h"
#include "tests/storage/course_access_environment.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/gtk_leaks.h"
#include "tests/support/wx_session.h"

extern "C" const char* __lsan_default_suppressions() { return vt_test::kGtkLeakSuppressions; }

namespace {

const auto* const kCourseAccess = ::testing::AddGlobalTestEnvironment(new vt_test::CourseAccessEnvironment);

class RecordingMain : public MessageTargetI {
 public:
  std::vector<unsigned> sent;
  std::vector<std::uintptr_t> wparams;
  std::vector<std::intptr_t> lparams;
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_IS_SCREEN_SHARED) return 0;
    sent.push_back(message);
    wparams.push_back(wparam);
    lparams.push_back(lparam);
    return 0;
  }
  int Count(unsigned message) const { return static_cast<int>(std::count(sent.begin(), sent.end(), message)); }
};

class RecordingTestRun : public FlowCourseTestRunI {
 public:
  std::vector<std::string> runs;
  // "flow id:name of the item" ("" for no item).
  void RunCourseTest(DFlowChartC& chart, std::uint32_t item) override {
    DFlowLineManC* lines = nullptr;
    DFlowDataManC* items = nullptr;
    const std::string name = item != 0 && chart.GetManagers(&lines, &items) ? items->GetItemName(item) : "";
    runs.push_back(chart.GetObjectId() + ":" + name);
  }
};

class FlowViewGui : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    top_ = new wxFrame(nullptr, wxID_ANY, "top", wxDefaultPosition, wxSize(700, 600));
    wxTheApp->SetTopWindow(top_);
    previous_main_ = SetMainWindowTarget(&main_);
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
  }
  void TearDown() override {
    GetFileManager().DiscardAll();
    SetMainWindowTarget(previous_main_);
    if (top_) top_->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }

  vt_test::WxSession wx_;
  wxFrame* top_ = nullptr;
  RecordingMain main_;
  MessageTargetI* previous_main_ = nullptr;
};

TEST_F(FlowViewGui, InstallMakesTheFlowchartTypeUseTheFlowchartClasses) {
  wxClassInfo* document = GetDocumentClass(kFlowchartDocType);
  wxClassInfo* view = GetViewClass(kFlowchartDocType);
  InstallFlowchartGui();
  EXPECT_EQ(GetDocumentClass(kFlowchartDocType), wxCLASSINFO(FlowChartDocumentC));
  EXPECT_EQ(GetViewClass(kFlowchartDocType), wxCLASSINFO(VFlowChartC));
  SetDocumentClasses(kFlowchartDocType, document, view);
}

TEST_F(FlowViewGui, TheViewOpensPaintsAndForwardsItsEvents) {
  vt_test::CourseFixture course;
  std::filesystem::copy_file(std::filesystem::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "branches.flw",
                             course / "f0000009.flw");
  auto* manager = new wxDocManager;
  new wxDocTemplate(manager, "flow", "*.flw", "", "flw", "Flowchart", "Flowchart", wxCLASSINFO(FlowChartDocumentC),
                    wxCLASSINFO(VFlowChartC));
  auto* doc = dynamic_cast<FlowChartDocumentC*>(
      manager->CreateDocument(platform::ui::WxPathOf(course.Folder() + "f0000009.flw"), wxDOC_SILENT));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<VFlowChartC*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  FlowChartControllerC* control = view->Controller();
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(view->IsViewType(1));
  EXPECT_FALSE(view->IsViewType(2));
  EXPECT_EQ(doc->GetDocumentKey(), "f0000009");
  EXPECT_EQ(view->GetViewDocument(), doc);
  EXPECT_EQ(doc->Chart().GetFlowView(), control) << "the boxes register with the controller";
  EXPECT_GT(control->GetBoxList(0).GetCount(), 5);
  const VRect extent = doc->GetContentExtent();
  EXPECT_GT(extent.bottom - extent.top, 0);
  EXPECT_EQ(view->GetSelectedBoxKind(), 13);
  EXPECT_EQ(view->GetInsertWaitKind(), 13);
  EXPECT_EQ(view->GetZoomPercent(), 100);

  // A paint copies the controller's picture of the boxes to the window.
  wxWindow* canvas = view->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  canvas->SetSize(500, 400);
  canvas->Refresh(false);
  // The window paints once the display has shown it.
  for (int wait = 0; wait < 200 && control->GetOffscreen().width() == 0; ++wait) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
    canvas->Update();
  }
  EXPECT_EQ(control->GetOffscreen().width(), canvas->GetClientSize().x);
  EXPECT_GT(control->GetBoxList(0).LastDrawn(), 0);

  // Focus gained and lost go to the main window with the view.
  for (bool gained : {true, false}) {
    main_.sent.clear();
    wxFocusEvent focus(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, canvas->GetId());
    focus.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(focus);
    ASSERT_EQ(main_.Count(UM_VIEW_ACTIVATED), 1);
    EXPECT_EQ(main_.wparams.back(), gained ? 1u : 0u);
    EXPECT_EQ(main_.lparams.back(), AsLParam<ViewTargetI>(view));
  }

  // Delete runs the delete command only with a selection.
  int deletes = 0;
  view->Bind(wxEVT_MENU, [&deletes](wxCommandEvent&) { ++deletes; }, WxIdOfCommand(kCommandDelete));
  auto press_delete = [&] {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_DELETE;
    key.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(key);
  };
  press_delete();
  EXPECT_EQ(deletes, 0);
  view->OnEditSelectAll();
  EXPECT_EQ(view->GetSelectedBoxKind(), kBoxScreen);
  EXPECT_TRUE(view->IsSelectingParts());
  press_delete();
  EXPECT_EQ(deletes, 1);
  // Cut hands the selection to the same command.
  view->OnEditCut();
  EXPECT_EQ(deletes, 2);

  // The test run from an object: selected by its id, then the run with it.
  RecordingTestRun run;
  FlowCourseTestRunI* previous_run = SetFlowCourseTestRun(&run);
  view->SendMessage(UM_FLOW_TEST_RUN_FROM, AsWParam("d0000003"), 0);
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(view->GetSelectedBoxKind(), kBoxScreen);
  EXPECT_EQ(run.runs, (std::vector<std::string>{"f0000009:d0000003"}));
  SetFlowCourseTestRun(previous_run);

  // Zoom through the view base's command.
  wxCommandEvent zoom(wxEVT_MENU, WxIdOfCommand(kCommandZoom200));
  view->ProcessEvent(zoom);
  EXPECT_EQ(view->GetZoomPercent(), 200);

  // The titles the layout took from the course leave the flow modified; nothing is to be saved.
  doc->Chart().GetFlow()->ClearModified();
  manager->CloseDocuments(true);
  delete manager;
}

}  // namespace
