// The course tree panel on screen with the sample course and recording hooks: its pictures, the
// context menu of each kind of item, label editing that the items allow or refuse, and the rename
// request with its question.
#include "core/commandids.h"
#include "mainwnd/gui/coursetreepanel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/imaglist.h>

#include "core/gui/commandid.h"
#include "core/winmsg.h"
#include "mainwnd/program_hooks.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_session.h"

namespace {

// Turns the item pointer kept as a number in the model back into the control's id, so that tests
// can go from a node to its item.
wxTreeItemId TreeItemOf(TreeHandle handle) { return wxTreeItemId(reinterpret_cast<void*>(handle)); }

// One rename message as the owner got it. The name is a copy, so it stays readable after the
// sender's text is gone.
struct RenameRequest {
  std::uintptr_t node;
  std::string name;
};

// The fixture stands in for the main window: the panel's hooks write into opened_, menus_ and
// renames_, and the tests compare these lists after sending events to the tree. The hooks capture
// the fixture, so the panel has to be gone before the lists are, which TearDown sees to.
class CourseTreePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    hooks_ = InstallProgramHooks(nullptr);
    course_.WriteSample();
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course_.CapPath()));
    frame_ = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 600));
    CourseTreePanelHooks hooks;
    hooks.openObject = [this](const std::string& id) { opened_.push_back(id); };
    // Recording the commands in place of showing the popup keeps the test from waiting for a
    // choice. Separators carry no command and are left out, and the toolkit ids are turned back
    // into command numbers so that the rows can name them.
    hooks.showMenu = [this](wxMenu& menu, const wxPoint&) {
      std::vector<int> commands;
      for (const wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator()) commands.push_back(CommandOfWxId(item->GetId()));
      menus_.push_back(commands);
    };
    // The rename message carries the node in wparam and a pointer to the name in lparam. Other
    // messages are answered with 0 and not recorded.
    hooks.sendToOwner = [this](unsigned message, std::uintptr_t wparam, std::intptr_t lparam) -> std::intptr_t {
      if (message == UM_TREE_RENAME_ITEM) renames_.push_back({wparam, FromParam<const char>(lparam)});
      return 0;
    };
    panel_ = new DlgCtrlpanelTreeC(frame_, std::move(hooks));
    frame_->Show();
    panel_->SetSize(frame_->GetClientSize());
    // GetBoundingRect fails for items inside a collapsed parent, so LabelPoint needs the whole
    // tree open.
    panel_->Tree()->ExpandAll();
  }

  void TearDown() override {
    // The deletion of the frame waits for the idle pass, so ProcessIdle has to come before the
    // course folder is reset and the hooks are released.
    if (frame_) frame_->Destroy();
    wxTheApp->ProcessIdle();
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    hooks_.reset();
  }

  std::uint32_t Node(const char* key, int n = 1) const { return panel_->Model().FindNodeByKey(key, n); }

  // Hands the event straight to the tree's handlers, which have run when this returns. Work they
  // post for later is still pending then.
  void Mouse(wxEventType type, const wxPoint& at) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(panel_->Tree());
    panel_->Tree()->GetEventHandler()->ProcessEvent(event);
  }

  // Takes the rectangle of the label alone, without the picture, and aims 2 pixels inside its left
  // edge at half height: a label at (40, 20) that is 18 high gives (42, 29). A failed lookup is
  // reported with the node number, but a point is still returned.
  wxPoint LabelPoint(std::uint32_t node) const {
    wxRect rect;
    EXPECT_TRUE(panel_->Tree()->GetBoundingRect(TreeItemOf(panel_->Model().GetHandle(node)), rect, true)) << node;
    return wxPoint(rect.x + 2, rect.y + rect.height / 2);
  }

  // A finished label edit of the node's item with `label`; true when the control may take it.
  bool EndEdit(std::uint32_t node, const std::string& label, bool cancelled = false) {
    // The event is made by hand, so no edit control is needed. IsAllowed() turns false when a
    // handler vetoes the event.
    wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, panel_->Tree(), TreeItemOf(panel_->Model().GetHandle(node)));
    event.SetLabel(platform::ui::ToWx(label));
    event.SetEditCanceled(cancelled);
    panel_->Tree()->GetEventHandler()->ProcessEvent(event);
    return event.IsAllowed();
  }

  vt_test::WxSession wx_;
  vt_test::SettingsSandbox settings_{std::map<std::string, std::string>{}};
  vt_test::TempDir dir_;
  // Needs dir_ to be built first, so the order of these two members matters.
  coursetree_test::TreeCourse course_{dir_ / "c0000001"};
  std::unique_ptr<ProgramHooks> hooks_;
  // The frame belongs to the toolkit and the panel to the frame; the fixture deletes neither
  // itself.
  wxFrame* frame_ = nullptr;
  DlgCtrlpanelTreeC* panel_ = nullptr;
  std::vector<std::string> opened_;
  std::vector<std::vector<int>> menus_;
  std::vector<RenameRequest> renames_;
};

TEST_F(CourseTreePanelTest, ItemsShowTheirPicturesFromTheTenOfTheList) {
  ASSERT_NE(panel_->Tree()->GetImageList(), nullptr);
  EXPECT_EQ(panel_->Tree()->GetImageList()->GetImageCount(), 10);
  const CourseTreeModelC& model = panel_->Model();
  // Equal counts make the loop below complete: the control has no item that the model does not
  // know.
  ASSERT_EQ(panel_->Tree()->GetCount(), model.Items().size());
  for (const auto& item : model.Items()) {
    SCOPED_TRACE(item->key);
    const wxTreeItemId id = TreeItemOf(item->handle);
    EXPECT_EQ(panel_->Tree()->GetItemImage(id), model.ImageOf(*item));
    EXPECT_EQ(panel_->Tree()->GetItemText(id), platform::ui::ToWx(item->label));
  }
  EXPECT_EQ(panel_->Tree()->GetItemImage(TreeItemOf(model.GetHandle(Node("d0000001")))), 4) << "shared screen";
}

TEST_F(CourseTreePanelTest, ARightClickShowsThePopupOfTheItem) {
  // A kind of item, the node to click and the commands its menu must list, in order.
  struct Row {
    const char* name;
    std::uint32_t node;
    std::vector<int> commands;
  };
  const Row rows[] = {
      {"course", kTreeCourseNode, {kCommandRenameCourse, kCommandCourseTestRun, kCommandCourseInfo}},
      {"screen group",
       Node("f0000002"),
       {kCommandTreeEdit, kCommandTreeDelete, kCommandTreeRename, kCommandTreeProperties, kCommandTreeTestRun}},
      {"screen",
       Node("d0000003"),
       {kCommandTreeEdit, kCommandTreeBranchConditions, kCommandTreeDelete, kCommandTreeRename, kCommandTreeProperties,
        kCommandTreeTestRun}},
      {"branch", Node("B0000001"), {kCommandTreeBranchConditions, kCommandTreeDelete, kCommandTreeRename}},
      {"start screen",
       Node("t0000001"),
       {kCommandTreeEdit, kCommandTreeDelete, kCommandTreeStartScreenBackground, kCommandTreeStartScreenSound}},
      {"end screen",
       Node("e0000002"),
       {kCommandTreeEdit, kCommandTreeDelete, kCommandTreeEndScreenBackground, kCommandTreeEndScreenSound}},
      {"course jump",
       Node("C0000001"),
       {kCommandTreeEdit, kCommandTreeDelete, kCommandTreeRename, kCommandTreeProperties}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, so that the size check below proves one menu per click.
    menus_.clear();
    Mouse(wxEVT_RIGHT_DOWN, LabelPoint(row.node));
    ASSERT_EQ(menus_.size(), 1u);
    EXPECT_EQ(menus_[0], row.commands);
    // The right click also moves the selection to the item under the pointer.
    EXPECT_EQ(panel_->Tree()->GetSelection(), TreeItemOf(panel_->Model().GetHandle(row.node)));
  }
  // Outside every item: no menu, the selection stays.
  menus_.clear();
  const wxTreeItemId selected = panel_->Tree()->GetSelection();
  // Three pixels above the lower edge of the control, which counts as empty space as long as the
  // expanded sample course does not fill the window.
  Mouse(wxEVT_RIGHT_DOWN, wxPoint(5, panel_->Tree()->GetClientSize().y - 3));
  EXPECT_TRUE(menus_.empty());
  EXPECT_EQ(panel_->Tree()->GetSelection(), selected);
  EXPECT_TRUE(opened_.empty()) << "a right click opens nothing";
}

TEST_F(CourseTreePanelTest, AClickOpensTheObjectOnceTheClickIsOver) {
  Mouse(wxEVT_LEFT_DOWN, LabelPoint(Node("B0000001")));
  Mouse(wxEVT_LEFT_UP, LabelPoint(Node("B0000001")));
  EXPECT_TRUE(opened_.empty());
  // The click handler leaves the opening as a pending event, so the list is empty until this call.
  // A click on the branch B0000001 opens f0000001, not an object with the branch's own key.
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(opened_, std::vector<std::string>{"f0000001"});
}

TEST_F(CourseTreePanelTest, OnlyItemsThatMayBeRenamedStartLabelEditing) {
  wxTreeCtrl* tree = panel_->Tree();
  for (const char* key : {"t0000001", "e0000002"}) {
    SCOPED_TRACE(key);
    // A second click on the selected item would start editing: the start and end screens refuse.
    tree->SelectItem(TreeItemOf(panel_->Model().GetHandle(Node(key))));
    // EditLabel asks through the begin-edit event first; when that is vetoed, no edit control is
    // created.
    tree->EditLabel(TreeItemOf(panel_->Model().GetHandle(Node(key))));
    EXPECT_EQ(tree->GetEditControl(), nullptr);
  }
  tree->EditLabel(TreeItemOf(panel_->Model().GetHandle(kTreeCourseNode)));
  EXPECT_EQ(tree->GetEditControl(), nullptr) << "the course";
  const wxTreeItemId screen = TreeItemOf(panel_->Model().GetHandle(Node("d0000003")));
  tree->EditLabel(screen);
  EXPECT_NE(tree->GetEditControl(), nullptr);
  // Passing true discards the edit, so this must not end in a rename request. The idle pass lets
  // the edit control be cleaned up before the check.
  tree->EndEditLabel(screen, true);
  wxTheApp->ProcessIdle();
  EXPECT_TRUE(renames_.empty());
}

TEST_F(CourseTreePanelTest, AFinishedEditAsksTheMainWindowToRenameAndTheControlNeverTakesTheText) {
  // Records message boxes and answers them from a queue, so that the question cannot block the
  // test.
  platform::ui::ScopedRecordingUi ui;
  // The expected text is converted to code page 932 because the request's name is compared byte
  // for byte.
  const std::string name = platform::text::Sjis("新しい名前");
  // A screen with branch conditions: no question.
  EXPECT_FALSE(EndEdit(Node("d0000002"), name));
  // EndEdit returning false means the control refused the text; the new name travels in this
  // request alone.
  ASSERT_EQ(renames_.size(), 1u);
  EXPECT_EQ(renames_[0].node, Node("d0000002"));
  EXPECT_EQ(renames_[0].name, name);
  EXPECT_TRUE(ui.boxes().empty());

  // A screen with answers and one without: the question first; Cancel drops the name.
  for (const char* key : {"d0000001", "d0000003"}) {
    SCOPED_TRACE(key);
    renames_.clear();
    ui.Clear();
    // The answer must be queued before the edit ends, since the question is asked while the event
    // is being handled.
    ui.QueueAnswer(platform::ui::IDCANCEL);
    EXPECT_FALSE(EndEdit(Node(key), name));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, platform::text::Sjis("画面名の変更を行うとドキュメントが保存されます。\nよろしいですか？"));
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OKCANCEL | platform::ui::MB_ICONINFORMATION);
    EXPECT_TRUE(renames_.empty());
    // The same edit again, now agreed to: the label is still refused, but one request goes out.
    ui.QueueAnswer(platform::ui::IDOK);
    EXPECT_FALSE(EndEdit(Node(key), name));
    ASSERT_EQ(renames_.size(), 1u);
    EXPECT_EQ(renames_[0].node, Node(key));
  }

  // An empty name and a cancelled edit rename nothing; a branch asks nothing.
  renames_.clear();
  ui.Clear();
  // Neither edit has an answer queued, and the empty box list at the end shows that no question
  // came up for them.
  EXPECT_FALSE(EndEdit(Node("d0000003"), ""));
  EXPECT_FALSE(EndEdit(Node("d0000003"), name, true));
  EXPECT_TRUE(renames_.empty());
  EXPECT_FALSE(EndEdit(Node("B0000001"), name));
  // renames_ was empty up to here, so the one entry comes from the branch.
  EXPECT_EQ(renames_.size(), 1u);
  EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
