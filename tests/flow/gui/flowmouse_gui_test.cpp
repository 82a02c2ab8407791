// The flowchart view's mouse in wx's document/view frame: mouse events sent into the drawing area
// move a part to another junction and, with Ctrl, copy it; the right button shows the part's
// pop-up of the flowchart's context menu; the double click sends the edit command; and a part icon
// handed to the drawing area's drop target over a junction is inserted there. (The program's
// course access and the leak suppressions come from flowview_gui_test.cpp, in the same program.)
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/commandids.h"
#include "core/contextmenus.h"
#include "core/gui/commandid.h"
#include "core/gui/contextmenu.h"
#include "core/gui/panelicondrag.h"
#include "core/winmsg.h"
#include "flow/flowbox.h"
#include "flow/flowboxman.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flowlineman.h"
#include "flow/flowundoredo.h"
#include "flowfile/flwobj.h"
#include "flow/gui/flowview_wx.h"
#include "markup/screenfiles/filekinds.h"
#include "platform/gui/wx_paths.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/gui_click.h"
#include "tests/support/wx_session.h"

namespace {

using namespace std::string_literals;
using vt_test::ClickAt;

// Stands in as the main window's message target and answers every message with 0. The fixture
// installs it by address, so TearDown must put the previous target back before this member is
// destroyed.
class QuietMain : public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
};

// Duplicates screens under new ids ("d00000" + n becomes "d00009" + n).
class RenamingCopier : public FlowPartCopierI {
 public:
  // Changes the rows in place: "d0000032" keeps its last two characters and becomes "d0000932".
  // Rows with fewer than two fields, or with another prefix, pass through unchanged.
  bool CopyWithFiles(DFlowBoxManC&, PartRowList& rows, int, int) override {
    for (PartRow& row : rows) {
      if (row.size() >= 2 && row[0].rfind("d00000", 0) == 0) row[0] = "d00009" + row[0].substr(6);
    }
    return true;
  }
};

// The commands of the pop-up menus the view showed.
std::vector<std::vector<int>> g_menus;

// Separators are left out and wx ids are turned back into command numbers. The recorded and the
// expected menu both go through here, so they compare entry by entry.
std::vector<int> ItemsOf(wxMenu& menu) {
  std::vector<int> ids;
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (!item->IsSeparator()) ids.push_back(CommandOfWxId(item->GetId()));
  }
  return ids;
}

// Takes the place of showing the pop-up, which would otherwise wait for a user, and keeps only the
// menu's commands.
bool RecordMenu(wxMenu& menu, int, int) {
  g_menus.push_back(ItemsOf(menu));
  return true;
}

class FlowMouseGui : public ::testing::Test {
 protected:
  // The message target, file kinds, copier and menu tracker are in place before the document is
  // created. Each replaced hook is kept so that TearDown can restore it.
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    top_ = new wxFrame(nullptr, wxID_ANY, "top", wxDefaultPosition, wxSize(700, 600));
    wxTheApp->SetTopWindow(top_);
    previous_main_ = SetMainWindowTarget(&main_);
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
    previous_copier_ = DFlowChartC::SetPartCopier(&copier_);
    previous_tracker_ = VFlowChartC::SetMenuTracker(RecordMenu);
    // The list is global and outlives a test, so it starts empty for each one.
    g_menus.clear();
    // Start, three screens, end: a new screen group's file with three screens put in.
    std::ifstream in(std::filesystem::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / "new_flow_f0000009.flw",
                     std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t end = text.find("       1\tEnd");
    // Without this check a missing end line would make the replace below throw.
    ASSERT_NE(end, std::string::npos);
    // The screens take positions 1 to 3 and the end moves from 1 to 4; with the start at 0 the
    // main line has five members.
    text.replace(end, 13,
                 "       1\td0000031\tone\r\n       2\td0000032\ttwo\r\n       3\td0000033\tthree\r\n       4\tEnd");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the document opens it.
    std::ofstream(course_ / "f0000010.flw", std::ios::binary) << text;
    manager_ = new wxDocManager;
    // The manager takes ownership of the template and deletes it with itself.
    new wxDocTemplate(manager_, "flow", "*.flw", "", "flw", "Flowchart", "Flowchart", wxCLASSINFO(FlowChartDocumentC),
                      wxCLASSINFO(VFlowChartC));
    doc_ = dynamic_cast<FlowChartDocumentC*>(
        manager_->CreateDocument(platform::ui::WxPathOf(course_.Folder() + "f0000010.flw"), wxDOC_SILENT));
    ASSERT_NE(doc_, nullptr);
    view_ = dynamic_cast<VFlowChartC*>(doc_->GetFirstView());
    ASSERT_NE(view_, nullptr);
    control_ = view_->Controller();
    canvas_ = view_->GetCanvas();
    ASSERT_NE(canvas_, nullptr);
    canvas_->SetSize(600, 500);
  }
  // gtest also runs this when an assertion in SetUp failed, hence the null checks.
  void TearDown() override {
    // Must come before the documents are closed, since closing destroys the document; a flow
    // without changes leaves nothing to save.
    if (doc_ != nullptr) doc_->Chart().GetFlow()->ClearModified();
    if (manager_ != nullptr) {
      manager_->CloseDocuments(true);
      delete manager_;
    }
    VFlowChartC::SetMenuTracker(previous_tracker_);
    DFlowChartC::SetPartCopier(previous_copier_);
    GetFileManager().DiscardAll();
    SetMainWindowTarget(previous_main_);
    if (top_) top_->Destroy();
    // Destroy only schedules a top-level window for deletion; idle processing carries it out.
    if (wxTheApp) wxTheApp->ProcessIdle();
  }

  std::vector<std::string> Main() {
    std::vector<std::string> names;
    const DFlwObjC& flow = *doc_->Chart().GetFlow();
    FlowIdList members;
    flow.LineMan().GetMembers(0, members);
    for (std::uint32_t id : members) names.push_back(flow.DataMan().GetItemName(id));
    return names;
  }
  // Position 0 is the start, so the first screen is at 1. A position names another item after a
  // move, so it is looked up on each call.
  std::uint32_t Item(int position) { return doc_->Chart().GetFlow()->LineMan().GetMemberByPosition(0, position); }
  // A client point inside the box of the main-line item at `position`.
  wxPoint AtItem(int position) {
    DOSuperC* box = control_->GetBoxList(0).FindByItem(Item(position));
    EXPECT_NE(box, nullptr);
    // A missing box has already failed the test; the point outside the canvas avoids a null
    // access, as ASSERT cannot be used in a function that returns a value.
    if (box == nullptr) return {-100, -100};
    // The offset of 75 is added in logical units, before the conversion to device pixels.
    const VPoint p = box->GetCoord()->LPtoDPPoint(box->GetPosition().x, box->GetPosition().y + 75);
    return {p.x, p.y};
  }
  // Junction n is the gap after member n: a part dropped on junction 3 lands behind the third
  // screen.
  wxPoint AtJunction(int index) {
    DONodeC* junction = doc_->Chart().GetBoxManager(0)->GetJunction(0, index);
    EXPECT_NE(junction, nullptr);
    if (junction == nullptr) return {-100, -100};
    const VPoint p = junction->GetCoord()->LPtoDPPoint(junction->GetPosition().x, junction->GetPosition().y + 20);
    return {p.x, p.y};
  }
  // The event goes straight to the canvas's handler and is processed before this returns, without
  // the real pointer. `left` is the button state the event reports, so it is true while dragging
  // and false on release.
  void Mouse(wxEventType type, wxPoint at, bool control = false, bool left = false) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetControlDown(control);
    event.SetLeftDown(left);
    event.SetEventObject(canvas_);
    canvas_->GetEventHandler()->ProcessEvent(event);
  }
  // Reaches the target in two motions, the first ending 30 pixels above it. Ctrl keeps the same
  // state from press to release.
  void Drag(wxPoint from, wxPoint to, bool control) {
    Mouse(wxEVT_LEFT_DOWN, from, control, true);
    Mouse(wxEVT_MOTION, wxPoint(to.x, to.y - 30), control, true);
    Mouse(wxEVT_MOTION, to, control, true);
    Mouse(wxEVT_LEFT_UP, to, control);
  }
  DFlowUndoRedoC& History() { return *dynamic_cast<DFlowUndoRedoC*>(doc_->Chart().GetUndoRedo()); }
  PanelIconDropTarget* Target() { return dynamic_cast<PanelIconDropTarget*>(canvas_->GetDropTarget()); }

  // Declared first and so destroyed last, after the other members.
  vt_test::WxSession wx_;
  vt_test::CourseFixture course_;
  wxFrame* top_ = nullptr;
  QuietMain main_;
  MessageTargetI* previous_main_ = nullptr;
  RenamingCopier copier_;
  FlowPartCopierI* previous_copier_ = nullptr;
  VFlowChartC::MenuTracker previous_tracker_ = nullptr;
  wxDocManager* manager_ = nullptr;
  FlowChartDocumentC* doc_ = nullptr;
  VFlowChartC* view_ = nullptr;
  FlowChartControllerC* control_ = nullptr;
  wxWindow* canvas_ = nullptr;
};

// The drop of parts goes through the paste, which puts its text on the clipboard.
TEST_F(FlowMouseGui, ClipboardAMouseDragMovesAPartAndACtrlDragCopiesIt) {
  ASSERT_EQ(Main(), (std::vector<std::string>{"", "d0000031", "d0000032", "d0000033", ""}));
  ClickAt(canvas_, AtItem(1));
  ASSERT_EQ(control_->GetSelection().size(), 1u);
  Drag(AtItem(1), AtJunction(3), false);
  EXPECT_EQ(Main(), (std::vector<std::string>{"", "d0000032", "d0000033", "d0000031", ""}));
  // The move leaves two steps in the history; the copy below adds one more.
  EXPECT_EQ(History().GetStepCount(), 2);
  EXPECT_FALSE(canvas_->HasCapture());
  EXPECT_EQ(control_->GetMouseMode(), 0);

  // With Ctrl the part stays and a copy with a new object goes to the junction.
  ClickAt(canvas_, AtItem(1));
  // Item 1 is now d0000032, so the copier names its copy d0000932, and junction 2 puts it behind
  // d0000033.
  Drag(AtItem(1), AtJunction(2), true);
  EXPECT_EQ(Main(), (std::vector<std::string>{"", "d0000032", "d0000033", "d0000932", "d0000031", ""}));
  EXPECT_EQ(History().GetStepCount(), 3);
  // One undo takes back the copy alone; the earlier move stays.
  view_->OnEditUndo();
  EXPECT_EQ(Main(), (std::vector<std::string>{"", "d0000032", "d0000033", "d0000031", ""}));
}

TEST_F(FlowMouseGui, AMouseBandSelectsWhatItTouches) {
  // The press hits no part, so it starts a band instead of a drag.
  Mouse(wxEVT_LEFT_DOWN, wxPoint(2, 2), false, true);
  const wxPoint below = AtItem(2);
  Mouse(wxEVT_MOTION, wxPoint(20, 20), false, true);
  VRect band;
  EXPECT_TRUE(view_->GetRubberBand(band));
  Mouse(wxEVT_MOTION, below, false, true);
  ASSERT_TRUE(view_->GetRubberBand(band));
  // The band's corner follows the pointer in client coordinates.
  EXPECT_EQ(band.right, below.x);
  Mouse(wxEVT_LEFT_UP, below);
  EXPECT_FALSE(view_->GetRubberBand(band));
  // A lower bound, as the band may touch more than the two boxes; the main line must keep its five
  // members.
  EXPECT_GE(control_->GetSelection().size(), 2u);
  EXPECT_EQ(Main().size(), 5u);
}

TEST_F(FlowMouseGui, TheRightButtonShowsThePartsPopUpAndTheDoubleClickEditsIt) {
  // No click comes first: the right button itself has to select the part.
  Mouse(wxEVT_RIGHT_DOWN, AtItem(2));
  Mouse(wxEVT_RIGHT_UP, AtItem(2));
  DOSuperC* box = control_->GetBoxList(0).FindByItem(Item(2));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsSelected());
  bool gray = false;
  const int index = doc_->Chart().GetBoxManager(0)->ContextMenuIndex(box, &gray);
  std::unique_ptr<wxMenu> expected = LoadContextMenu(kContextMenuFlowchart, index);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(g_menus.size(), 1u);
  EXPECT_EQ(g_menus[0], ItemsOf(*expected));
  EXPECT_EQ(index, 1) << "the screen's pop-up";
  EXPECT_NE(std::find(g_menus[0].begin(), g_menus[0].end(), kCommandLearningControl), g_menus[0].end());

  std::vector<int> sent;
  // The two other commands are bound as well, so a wrong one would show up in `sent`. Each handler
  // captures its command by value because the loop variable changes.
  for (int command : {kCommandEditPart, kCommandOpenStartScreen, kCommandOpenEndScreen}) {
    view_->Bind(wxEVT_MENU, [&sent, command](wxCommandEvent&) { sent.push_back(command); }, WxIdOfCommand(command));
  }
  ClickAt(canvas_, AtItem(2));
  // wx reports a double click's second press as this event, so a full click goes before it and a
  // release follows.
  Mouse(wxEVT_LEFT_DCLICK, AtItem(2), false, true);
  Mouse(wxEVT_LEFT_UP, AtItem(2));
  EXPECT_EQ(sent, (std::vector<int>{kCommandEditPart}));
}

TEST_F(FlowMouseGui, AnIconDroppedOverAJunctionInsertsItsPart) {
  PanelIconDropTarget* target = Target();
  ASSERT_NE(target, nullptr);
  const wxPoint junction = AtJunction(1);
  const wxPoint part = AtItem(2);
  // A part is no place to drop; only the junction accepts the icon and is highlighted, until the
  // drag leaves.
  EXPECT_EQ(target->OnEnter(part.x, part.y, wxDragCopy), wxDragNone);
  EXPECT_EQ(target->OnDragOver(part.x, part.y, wxDragCopy), wxDragNone);
  EXPECT_EQ(target->OnDragOver(junction.x, junction.y, wxDragCopy), wxDragCopy);
  EXPECT_NE(control_->GetHighlightedJunction(), nullptr);
  target->OnLeave();
  EXPECT_EQ(control_->GetHighlightedJunction(), nullptr);

  // The s suffix keeps the zero bytes, which would end a plain C string. The refused payloads come
  // first, so the checks after the loop also show that they inserted nothing.
  const struct {
    const char* name;
    std::string bytes;
    wxDragResult result;
  } drops[] = {
      {"the view base's own icon", "\x02\x00\x00\x00"s, wxDragNone},
      {"two bytes", "\x03\x00"s, wxDragNone},
      {"a screen", "\x03\x00\x00\x00"s, wxDragCopy},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.name);
    // OnDrop accepts the place even for payloads refused later; the data is judged in DeliverData,
    // after SetData has filled the object.
    EXPECT_TRUE(target->OnDrop(junction.x, junction.y));
    target->GetDataObject()->SetData(PanelIconFormat(), drop.bytes.size(), drop.bytes.data());
    EXPECT_EQ(target->DeliverData(junction.x, junction.y, wxDragCopy), drop.result);
  }
  const std::vector<std::string> main = Main();
  ASSERT_EQ(main.size(), 6u);
  EXPECT_EQ(main[1], "d0000031");
  // The new screen stands between d0000031 and d0000032. Its id is not fixed here, so the test
  // checks that it differs and that its kind is a screen.
  EXPECT_NE(main[2], "d0000032");
  EXPECT_EQ(doc_->Chart().GetFlow()->DataMan().GetItemKind(Item(2)), kFlowScreen);
  // Three drops, one undo step: the refused ones leave no trace in the history.
  EXPECT_EQ(History().GetStepCount(), 1);
}

}  // namespace
