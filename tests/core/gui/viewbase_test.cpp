// The view base under a display: it joins and leaves the main window's list of views, scrolls by
// bar codes and the wheel inside its content, keeps the display coordinates in step, and hands
// the shared commands to the derived view.
#include "core/gui/viewbase.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/print.h>

#include <memory>
#include <vector>

#include "core/commandids.h"
#include "core/commandstate.h"
#include "core/gui/commandid.h"
#include "core/gui/plaindoc.h"
#include "core/viewcommands.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_session.h"

// The one definition of the suppressions for all GUI tests of this program.
extern "C" const char* __lsan_default_suppressions() { return vt_test::kGtkLeakSuppressions; }

namespace {

struct Sent {
  unsigned message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
  bool operator==(const Sent&) const = default;
};

class RecordingMainWindow : public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    sent.push_back({message, wparam, lparam});
    return message == UM_IS_BAR_VISIBLE && wparam == 3 ? 1 : 0;
  }
  std::vector<Sent> sent;
};

// A view with content of 400 x 300 pixels that counts what reaches it.
class ContentView : public VViewBaseC {
 public:
  ContentView() { displayCoord_ = std::make_unique<VCoordC>(); }
  VRect GetContentRect() override { return VRect{0, 0, 400, 300}; }
  void UpdateScrollSizes() override {
    ++sizeUpdates;
    SetContentSize(400, 300);
  }
  void OnEditCopy() override { commands.push_back(kCommandCopy); }
  void OnEditUndo() override { commands.push_back(kCommandUndo); }
  void OnInsertFlowPart(int command) override { commands.push_back(command); }
  void OnEditProperties() override { commands.push_back(kCommandProperties); }
  bool IsViewType(int kind) override { return viewType >= 0 && kind == viewType; }
  void LayoutForPrint(VCoordC* coord) override { laidOutFor = coord; }

  int viewType = -1;  // answers no kind unless a test sets one
  VCoordC* laidOutFor = nullptr;

  int sizeUpdates = 0;
  std::vector<int> commands;

 private:
  wxDECLARE_DYNAMIC_CLASS(ContentView);
};
wxIMPLEMENT_DYNAMIC_CLASS(ContentView, VViewBaseC);

class ViewBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    top_ = new wxFrame(nullptr, wxID_ANY, "top", wxDefaultPosition, wxSize(400, 300));
    wxTheApp->SetTopWindow(top_);
    previous_ = SetMainWindowTarget(&main_);
    manager_ = new wxDocManager;
    new wxDocTemplate(manager_, "flow", "*.flw", "", "flw", "Flow", "Flow", wxCLASSINFO(PlainDocumentC),
                      wxCLASSINFO(ContentView));
  }
  void TearDown() override {
    delete manager_;
    SetMainWindowTarget(previous_);
    if (top_) top_->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }

  ContentView* Open() {
    wxDocument* doc = manager_->CreateDocument("", wxDOC_NEW);
    if (!doc) return nullptr;
    return dynamic_cast<ContentView*>(doc->GetFirstView());
  }

  vt_test::WxSession wx_;
  RecordingMainWindow main_;
  MessageTargetI* previous_ = nullptr;
  wxFrame* top_ = nullptr;
  wxDocManager* manager_ = nullptr;
};

TEST_F(ViewBaseTest, ViewJoinsTheMainWindowsListWhenMadeAndLeavesWhenClosed) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  const std::uintptr_t self = AsWParam<ViewTargetI>(view);
  // The new view joins the list, and as the window brought to the front the commands follow it.
  EXPECT_EQ(main_.sent, (std::vector<Sent>{{UM_REGISTER_VIEW, self, 1},
                                           {UM_VIEW_ACTIVATED, 1, AsLParam<ViewTargetI>(view)}}));
  ASSERT_NE(view->GetFrame(), nullptr);
  EXPECT_NE(view->GetFrame()->FindWindow(kViewVScrollBarId), nullptr);
  EXPECT_NE(view->GetFrame()->FindWindow(kViewHScrollBarId), nullptr);

  ASSERT_TRUE(manager_->CloseDocuments(true));
  EXPECT_EQ(main_.sent.back(), (Sent{UM_REGISTER_VIEW, self, 0}));
}

TEST_F(ViewBaseTest, ScrollCodesAndWheelStayInsideTheContent) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  view->OnClientSize(100, 50);
  const auto vertical = [](int code) { return (code << 8) | SB_NONE; };
  const auto horizontal = [](int code) { return (SB_NONE << 8) | code; };
  struct Step {
    const char* what;
    int code;
    int position;
    bool moves;
    VPoint after;
  };
  const Step steps[] = {
      {"page down", vertical(SB_PAGEDOWN), 0, true, {0, 50}},
      {"line down", vertical(SB_LINEDOWN), 0, true, {0, 66}},
      {"thumb position moves nothing", vertical(SB_THUMBPOSITION), 200, false, {0, 66}},
      {"thumb track", vertical(SB_THUMBTRACK), 200, true, {0, 200}},
      {"bottom end stops at content less page", vertical(SB_BOTTOM), 0, true, {0, 250}},
      {"already at the bottom", vertical(SB_LINEDOWN), 0, false, {0, 250}},
      {"right end", horizontal(SB_BOTTOM), 0, true, {300, 250}},
      {"left page", horizontal(SB_PAGEUP), 0, true, {200, 250}},
      {"top", vertical(SB_TOP), 0, true, {200, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int updates = view->sizeUpdates;
    EXPECT_EQ(view->OnScroll(step.code, step.position, true), step.moves);
    EXPECT_EQ(view->GetScrollPosition(), step.after);
    EXPECT_EQ(view->sizeUpdates, updates + (step.moves ? 1 : 0));
    EXPECT_EQ(view->GetCoord()->GetScrollPos(), step.after);
  }

  // The wheel: a notch away from the user scrolls up 16 pixels, toward the user down.
  view->OnScroll(vertical(SB_THUMBTRACK), 100, true);
  view->OnWheel(-240);
  EXPECT_EQ(view->GetScrollPosition().y, 132);
  view->OnWheel(120);
  EXPECT_EQ(view->GetScrollPosition().y, 116);
  view->OnWheel(7);
  EXPECT_EQ(view->GetScrollPosition().y, 116);

  // Without the scroll flag the move is only measured.
  EXPECT_TRUE(view->OnScrollBy(0, 10, false));
  EXPECT_EQ(view->GetScrollPosition().y, 116);
}

TEST_F(ViewBaseTest, SharedCommandsReachTheDerivedViewOrTheMainWindow) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  main_.sent.clear();
  for (int command : {kCommandCopy, kCommandUndo, kCommandNewScreen, kCommandProperties, kCommandSaveAll,
                      kCommandFrameInsertBar, kCommandTreePanel, kCommandZoom100}) {
    wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
    view->ProcessEvent(event);
  }
  EXPECT_EQ(view->commands, (std::vector<int>{kCommandCopy, kCommandUndo, kCommandNewScreen, kCommandProperties}));
  // Save all goes to the main window; a bar command asks whether the bar shows and flips it.
  EXPECT_EQ(main_.sent, (std::vector<Sent>{{UM_SAVE_ALL, 0, 0},
                                           {UM_IS_BAR_VISIBLE, 3, 0},
                                           {UM_SHOW_BAR, 3, 0},
                                           {UM_IS_BAR_VISIBLE, 9, 0},
                                           {UM_SHOW_BAR, 9, 1}}));
}

TEST_F(ViewBaseTest, KeyedMessagesFindTheViewOfTheirDocumentOnly) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  view->GetDocument()->Modify(false);
  const std::string key = view->GetDocumentKey();
  ASSERT_FALSE(key.empty());
  std::string upper = key;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  view->SendMessage(UM_VIEW_SET_MODIFIED, AsWParam("someone else"), 0);
  EXPECT_FALSE(view->IsModified());
  view->SendMessage(UM_VIEW_SET_MODIFIED, AsWParam(upper.c_str()), 0);
  EXPECT_TRUE(view->IsModified());
  int modified = 0;
  view->SendMessage(UM_VIEW_QUERY_MODIFIED, AsWParam(&modified), 0);
  EXPECT_EQ(modified, 1);
  view->SendMessage(UM_VIEW_CLEAR_MODIFIED, 0, 0);
  EXPECT_FALSE(view->IsModified());
}

std::vector<int> g_printingTold;
void RecordPrinting(int printing) { g_printingTold.push_back(printing); }

TEST_F(ViewBaseTest, PrintSetUpPlacesTheContentInsideTheMarginsAndFlagsPrintingUntilTheEnd) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  g_printingTold.clear();
  SetViewPrintingHook(&RecordPrinting);
  // 254 dots per inch: one printer pixel is one tenth of a millimetre, one logical unit.
  struct Case {
    const char* name;
    int viewType;
    ViewPrintMetrics metrics;
    int zoom;
    VPoint origin;
  };
  const Case cases[] = {
      // Default margins top 150, left 250; the unprintable offsets come off them.
      {"screen-like view keeps 100 per cent", -1, {true, 2100, 2970, 254, 254, 40, 40}, 100, {210, 110}},
      {"offsets beyond the margins stop at the paper edge", -1, {true, 400, 2970, 254, 254, 400, 200}, 100, {0, 0}},
      // An empty flowchart on paper no wider than the margins: the width ratio 0 is held to 25.
      {"flowchart fits the paper", 1, {true, 400, 2970, 254, 254, 0, 0}, 25, {250, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->viewType = c.viewType;
    view->laidOutFor = nullptr;
    view->BeginPrinting(c.metrics);
    VCoordC* coord = view->GetPrintCoord();
    ASSERT_NE(coord, nullptr);
    EXPECT_EQ(coord->GetFlags(), 1);
    EXPECT_EQ(coord->GetUnitMode(), 1);
    EXPECT_EQ(coord->GetResolutionX(), 254);
    EXPECT_EQ(coord->GetZoom(), c.zoom);
    EXPECT_EQ(coord->GetOrigin(), c.origin);
    EXPECT_EQ(view->laidOutFor, coord);
    view->EndPrinting();
  }
  EXPECT_EQ(g_printingTold, (std::vector<int>{1, 0, 1, 0, 1, 0}));

  // Without a printer only the flag goes up, and down again at the end.
  g_printingTold.clear();
  view->laidOutFor = nullptr;
  view->BeginPrinting(ViewPrintMetrics{});
  EXPECT_EQ(view->laidOutFor, nullptr);
  view->EndPrinting();
  EXPECT_EQ(g_printingTold, (std::vector<int>{1, 0}));
  SetViewPrintingHook(nullptr);

  std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
  ASSERT_NE(printout, nullptr);
  EXPECT_TRUE(printout->HasPage(1));
  EXPECT_FALSE(printout->HasPage(2));
}

TEST_F(ViewBaseTest, PreviewCountsAsPrintingUntilItsWindowCloses) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  g_printingTold.clear();
  SetViewPrintingHook(&RecordPrinting);
  wxCommandEvent preview(wxEVT_MENU, WxIdOfCommand(kCommandPrintPreview));
  view->ProcessEvent(preview);
  wxPreviewFrame* frame = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) frame = found;
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetControlBar(), nullptr);
  ASSERT_NE(frame->GetControlBar()->GetPrintPreview(), nullptr);
  EXPECT_TRUE(frame->GetControlBar()->GetPrintPreview()->RenderPage(1));
  // The pages drawn for the preview do not end printing; closing the preview does.
  ASSERT_FALSE(g_printingTold.empty());
  EXPECT_EQ(g_printingTold.back(), 1);
  frame->Close(true);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(g_printingTold.back(), 0);
  SetViewPrintingHook(nullptr);
}

std::vector<int> g_previewTold;
void RecordPreview(int previewing) { g_previewTold.push_back(previewing); }

TEST_F(ViewBaseTest, OnlyAPreviewIsToldAsAPreview) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  g_previewTold.clear();
  SetViewPreviewHook(&RecordPreview);
  // A print's set-up and end are no preview.
  view->BeginPrinting(ViewPrintMetrics{});
  view->EndPrinting();
  EXPECT_TRUE(g_previewTold.empty());

  wxCommandEvent preview(wxEVT_MENU, WxIdOfCommand(kCommandPrintPreview));
  view->ProcessEvent(preview);
  wxPreviewFrame* frame = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) frame = found;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(g_previewTold, std::vector<int>{1});
  // Drawing the preview's pages sets up printing again and again; the preview stays one.
  ASSERT_NE(frame->GetControlBar(), nullptr);
  EXPECT_TRUE(frame->GetControlBar()->GetPrintPreview()->RenderPage(1));
  EXPECT_EQ(g_previewTold, std::vector<int>{1});
  frame->Close(true);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(g_previewTold, (std::vector<int>{1, 0}));
  SetViewPreviewHook(nullptr);
}

// The shared commands as the program installs them: records which command ran for which view
// and says which are available.
class RecordingSharedCommands : public ViewSharedCommandsI {
 public:
  bool IsCommandAvailable(int command) override { return command != kCommandEnvironment; }
  bool RunCommand(int command, ViewCommandContextI& view) override {
    ran.push_back(command);
    keys.push_back(view.GetDocumentKey());
    return IsViewSharedCommand(command);
  }
  std::vector<int> ran;
  std::vector<std::string> keys;
};

bool MenuItemEnabled(VViewBaseC* view, int command) {
  wxUpdateUIEvent event(WxIdOfCommand(command));
  event.Enable(true);
  view->ProcessEvent(event);
  return event.GetEnabled();
}

TEST_F(ViewBaseTest, StartEndScreenAndCourseDialogCommandsGoToTheInstalledCommands) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  const int shared[] = {kCommandEditStartScreen, kCommandEditEndScreen, kCommandOpenStartScreen, kCommandOpenEndScreen,
                        kCommandVariableUsage,   kCommandCourseCopy,    kCommandEnvironment,     kCommandStyleSettings};
  {
    SCOPED_TRACE("nothing installed: disabled, and a command that arrives anyway does nothing");
    ASSERT_EQ(GetViewSharedCommands(), nullptr);
    for (int command : shared) {
      EXPECT_FALSE(MenuItemEnabled(view, command)) << command;
      wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
      view->ProcessEvent(event);
    }
  }
  RecordingSharedCommands commands;
  ViewSharedCommandsI* before = SetViewSharedCommands(&commands);
  // Rules that allow everything but the end screen's editing, as in a view that is no flowchart.
  const CommandStateHandler rulesBefore = SetCommandStateHandler([](CommandUpdateI* request) {
    request->Enable(request->GetCommandId() != static_cast<unsigned>(kCommandEditEndScreen));
  });
  for (int command : shared) {
    EXPECT_EQ(MenuItemEnabled(view, command), command != kCommandEnvironment && command != kCommandEditEndScreen)
        << command;
    wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
    view->ProcessEvent(event);
  }
  {
    SCOPED_TRACE("without rules nothing is offered, installed commands or not");
    SetCommandStateHandler(nullptr);
    for (int command : shared) EXPECT_FALSE(MenuItemEnabled(view, command)) << command;
  }
  SetCommandStateHandler(rulesBefore);
  SetViewSharedCommands(before);
  EXPECT_EQ(commands.ran, std::vector<int>(std::begin(shared), std::end(shared)));
  EXPECT_EQ(commands.keys, std::vector<std::string>(std::size(shared), view->GetDocumentKey()));
  EXPECT_TRUE(view->commands.empty()) << "none of them is the derived view's";
}

TEST_F(ViewBaseTest, OpenDocumentFileOpensThroughTheDocumentManager) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "f0000002.flw", "flow\r\n");
  const std::size_t before = manager_->GetDocuments().GetCount();
  EXPECT_TRUE(view->OpenDocumentFile(vt_test::InternalPath(dir / "f0000002.flw")));
  EXPECT_EQ(manager_->GetDocuments().GetCount(), before + 1);
  {
    wxLogNull quiet;  // wx would report the missing file in a box of its own
    EXPECT_FALSE(view->OpenDocumentFile(vt_test::InternalPath(dir / "missing.flw")));
  }
  EXPECT_FALSE(view->OpenDocumentFile(""));
  EXPECT_EQ(manager_->GetDocuments().GetCount(), before + 1);
  view->SetDocumentModified();
  EXPECT_TRUE(view->IsModified());
  view->GetDocument()->Modify(false);
}

}  // namespace

namespace {

// wx can delete a view while its child frame still stands (and the other way round): the drawing
// area, the bars and the frame then get events that must not reach the view any more.
TEST_F(ViewBaseTest, WindowsThatOutliveTheirViewNoLongerReachIt) {
  ContentView* view = Open();
  ASSERT_NE(view, nullptr);
  auto* frame = dynamic_cast<wxDocMDIChildFrame*>(view->GetFrame());
  auto* plainFrame = dynamic_cast<wxDocChildFrame*>(view->GetFrame());
  ASSERT_TRUE(frame || plainFrame);
  wxWindow* canvas = view->GetCanvas();
  wxWindow* vbar = view->GetFrame()->FindWindow(kViewVScrollBarId);
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(vbar, nullptr);
  ASSERT_NE(canvas->GetDropTarget(), nullptr);
  wxWindow* window = view->GetFrame();
  // The frame forgets the view and the view its frame, so that deleting the view leaves the frame.
  if (frame) frame->SetView(nullptr);
  if (plainFrame) plainFrame->SetView(nullptr);
  view->SetDocChildFrame(nullptr);
  delete view;
  EXPECT_EQ(canvas->GetDropTarget(), nullptr) << "the drop target named the view";

  wxSizeEvent size(wxSize(200, 100));
  size.SetEventObject(canvas);
  canvas->GetEventHandler()->ProcessEvent(size);
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = -120;
  canvas->GetEventHandler()->ProcessEvent(wheel);
  wxMouseEvent left(wxEVT_LEFT_DOWN);
  canvas->GetEventHandler()->ProcessEvent(left);
  wxScrollEvent scroll(wxEVT_SCROLL_LINEDOWN, kViewVScrollBarId, 0, wxVERTICAL);
  vbar->GetEventHandler()->ProcessEvent(scroll);
  wxSizeEvent frameSize(wxSize(300, 200));
  window->GetEventHandler()->ProcessEvent(frameSize);
  canvas->Refresh();
  canvas->Update();
  window->Destroy();
  wxTheApp->ProcessIdle();
}

}  // namespace
