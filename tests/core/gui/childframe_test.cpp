// The child frame of both editing views under a display: activating one tells the main window to
// follow with its property item, a screen's frame opens sized for the course's base screen, and a
// screen opened while the print manager prints stays hidden.
#include "core/gui/childframe.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include <map>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/gui/doctypes.h"
#include "core/gui/plaindoc.h"
#include "core/gui/viewbase.h"
#include "core/scnprintman.h"
#include "core/winmsg.h"
#include "tests/support/wx_session.h"

namespace {

class CountingMainWindow : public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t) override {
    ++counts[message];
    return 0;
  }
  std::map<unsigned, int> counts;
};

// One open course (or none) whose "course.cap" gives the base screen size.
class OneCourse : public CourseAccessI {
 public:
  std::string folder;
  std::string screen;
  std::string GetCourseFolderPath() override { return folder; }
  std::string GetCapString(const std::string& section, const std::string& key, const std::string& def) override {
    if (folder.empty()) return "";
    return section == "COMMON" && key == "SCREEN" && !screen.empty() ? screen : def;
  }
};

class ChildFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    previousTarget_ = SetMainWindowTarget(&main_);
    previousAccess_ = GetAppEnv().GetCourseAccess();
    GetAppEnv().SetCourseAccess(&course_);
    manager_ = new wxDocManager;
    top_ = new wxDocMDIParentFrame(manager_, nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(1200, 900));
    top_->Show();
    wxTheApp->SetTopWindow(top_);
    flowTemplate_ = new wxDocTemplate(manager_, "flow", "*.flw", "", "flw", "Flow", "Flow",
                                      wxCLASSINFO(PlainDocumentC), wxCLASSINFO(VViewBaseC));
    screenTemplate_ = new wxDocTemplate(manager_, "screen", "*.html", "", "html", "Screen", "Screen",
                                        wxCLASSINFO(PlainDocumentC), wxCLASSINFO(VViewBaseC));
    SetDocumentTemplate(kFlowchartDocType, flowTemplate_);
    SetDocumentTemplate(kScreenDocType, screenTemplate_);
  }
  void TearDown() override {
    GetScnPrintMan().printing = false;
    if (manager_) manager_->CloseDocuments(true);
    SetDocumentTemplate(kFlowchartDocType, nullptr);
    SetDocumentTemplate(kScreenDocType, nullptr);
    if (top_) top_->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
    delete manager_;
    GetAppEnv().SetCourseAccess(previousAccess_);
    SetMainWindowTarget(previousTarget_);
  }

  ChildFrameC* Open(wxDocTemplate* docTemplate) {
    wxDocument* doc = docTemplate->CreateDocument("", wxDOC_NEW);
    if (!doc) return nullptr;
    doc->OnNewDocument();
    return dynamic_cast<ChildFrameC*>(doc->GetFirstView() ? doc->GetFirstView()->GetFrame() : nullptr);
  }

  // Lets the window system run for a while, as the program's loop would.
  static void Settle() {
    for (int i = 0; i < 20; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
  }

  // Whether the frame was shown. The main window holds its children as tabs, and the window system
  // counts only the tab in front as shown; the frame's own flag says whether it was shown or hidden.
  static bool WasShown(wxWindow* frame) { return frame->wxWindowBase::IsShown(); }

  static void Activate(wxFrame* frame, bool active) {
    wxActivateEvent event(wxEVT_ACTIVATE, active, frame->GetId());
    event.SetEventObject(frame);
    frame->HandleWindowEvent(event);
  }

  vt_test::WxSession wx_;
  CountingMainWindow main_;
  OneCourse course_;
  MessageTargetI* previousTarget_ = nullptr;
  CourseAccessI* previousAccess_ = nullptr;
  wxDocManager* manager_ = nullptr;
  wxDocMDIParentFrame* top_ = nullptr;
  wxDocTemplate* flowTemplate_ = nullptr;
  wxDocTemplate* screenTemplate_ = nullptr;
};

TEST_F(ChildFrameTest, BothTemplatesGetTheFrameAndItsActivationReachesTheMainWindow) {
  const struct {
    const char* name;
    wxDocTemplate* docTemplate;
    ChildFrameC::Kind kind;
  } rows[] = {
      {"flowchart", flowTemplate_, ChildFrameC::Kind::kFlowchart},
      {"screen", screenTemplate_, ChildFrameC::Kind::kScreen},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ChildFrameC* frame = Open(row.docTemplate);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->kind(), row.kind);
    EXPECT_TRUE(WasShown(frame));
    EXPECT_FALSE(frame->IsForPrintOnly());
    main_.counts.clear();
    Activate(frame, false);
    EXPECT_EQ(main_.counts[UM_UPDATE_PROPERTY_MENU], 0) << "a deactivation is not told";
    Activate(frame, true);
    EXPECT_EQ(main_.counts[UM_UPDATE_PROPERTY_MENU], 1);
    // The view still hears of its activation.
    EXPECT_EQ(manager_->GetCurrentView(), frame->GetView());
  }
}

TEST_F(ChildFrameTest, AScreenFrameOpensWithTheClientAreaOfTheCoursesBaseScreen) {
  const struct {
    const char* name;
    const char* folder;
    const char* screen;
    wxSize client;
  } rows[] = {
      {"a course of 640x480", "\\courses\\c0000001\\", "640x480", {650, 416}},
      {"no course", "", "", {810, 536}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    course_.folder = row.folder;
    course_.screen = row.screen;
    ChildFrameC* frame = Open(screenTemplate_);
    ASSERT_NE(frame, nullptr);
    // The size the frame opens with. (The main window of this platform holds its children as tabs
    // and lays the one in front out at the tab area's size once the window system runs.)
    EXPECT_EQ(frame->GetClientSize(), row.client);
  }
}

TEST_F(ChildFrameTest, AScreenOpenedWhilePrintingNeverShows) {
  course_.folder = "\\courses\\c0000001\\";
  course_.screen = "640x480";
  GetScnPrintMan().printing = true;
  ChildFrameC* printed = Open(screenTemplate_);
  ASSERT_NE(printed, nullptr);
  EXPECT_TRUE(printed->IsForPrintOnly());
  EXPECT_FALSE(WasShown(printed));
  EXPECT_FALSE(printed->Show(true)) << "showing is refused";
  // Brought to the front as a print run's view would be: still not shown.
  printed->Activate();
  printed->GetView()->Activate(true);
  Settle();
  EXPECT_FALSE(WasShown(printed));
  EXPECT_FALSE(printed->IsShown());
  EXPECT_NE(top_->GetActiveChild(), printed);

  // A flowchart opened meanwhile is no print run's.
  ChildFrameC* flow = Open(flowTemplate_);
  ASSERT_NE(flow, nullptr);
  EXPECT_FALSE(flow->IsForPrintOnly());
  EXPECT_TRUE(WasShown(flow));

  // Once printing ends, screens show again; the printed one stays hidden.
  GetScnPrintMan().printing = false;
  ChildFrameC* shown = Open(screenTemplate_);
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->IsForPrintOnly());
  shown->Activate();
  Settle();
  EXPECT_TRUE(shown->IsShown());
  EXPECT_FALSE(WasShown(printed));
  EXPECT_FALSE(printed->IsShown());
}

}  // namespace
