// The course tree panel with a course whose tree is larger than its groups (each screen group
// calls the next one twice): places of a screen group that wait for their children show an
// expander, and expanding one in the control has the model build its children under it.
#include "mainwnd/gui/coursetreepanel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "mainwnd/program_hooks.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_session.h"

namespace {

using coursetree_test::NumberedId;

// The model's handle carries the control's item pointer as a number, and the cast makes an item id
// of it again. A zero handle gives an id whose IsOk() is false, which the test asserts before it
// touches the control.
wxTreeItemId TreeItemOf(TreeHandle handle) { return wxTreeItemId(reinterpret_cast<void*>(handle)); }

class CourseTreeExpandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    hooks_ = InstallProgramHooks(nullptr);
    // The course files must be written before SetCourseFolder names them, and the folder must be
    // set before the panel is made: no later call here loads a course.
    course_.WriteFan(kGroups);
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course_.CapPath()));
    frame_ = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 600));
    CourseTreePanelHooks hooks;
    hooks.sendToOwner = [](unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; };
    panel_ = new DlgCtrlpanelTreeC(frame_, std::move(hooks));
    frame_->Show();
    panel_->SetSize(frame_->GetClientSize());
  }

  void TearDown() override {
    // A SetUp that stopped at an assertion leaves frame_ null. Destroy() of a shown frame only
    // schedules the deletion; the idle pass carries it out, and the panel goes with its parent
    // before the course and the hooks are taken away.
    if (frame_) frame_->Destroy();
    wxTheApp->ProcessIdle();
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    hooks_.reset();
  }

  std::vector<std::string> ChildLabels(const wxTreeItemId& item) const {
    std::vector<std::string> labels;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = panel_->Tree()->GetFirstChild(item, cookie); child.IsOk();
         child = panel_->Tree()->GetNextChild(item, cookie))
      labels.push_back(platform::ui::FromWx(panel_->Tree()->GetItemText(child)));
    return labels;
  }

  // Number of screen groups in the written course; the last one closes the ring by calling G1.
  static constexpr int kGroups = 12;
  vt_test::WxSession wx_;
  vt_test::SettingsSandbox settings_{std::map<std::string, std::string>{}};
  vt_test::TempDir dir_;
  // Built from dir_, so it must stay declared after it.
  coursetree_test::TreeCourse course_{dir_ / "c0000001"};
  std::unique_ptr<ProgramHooks> hooks_;
  wxFrame* frame_ = nullptr;
  DlgCtrlpanelTreeC* panel_ = nullptr;
};

TEST_F(CourseTreeExpandTest, AWaitingPlaceShowsAnExpanderAndGetsItsChildrenWhenExpanded) {
  CourseTreeModelC& model = panel_->Model();
  wxTreeCtrl* tree = panel_->Tree();
  int waiting = 0;
  for (int group = 2; group <= kGroups; ++group) {
    SCOPED_TRACE(group);
    for (std::uint32_t node : model.ListNodesByKey(NumberedId('f', group))) {
      // Places whose children are already built are passed over; what is left is the first waiting
      // place of the group.
      if (!model.FindNode(node)->childrenPending) continue;
      ++waiting;
      const wxTreeItemId item = TreeItemOf(model.GetHandle(node));
      ASSERT_TRUE(item.IsOk());
      EXPECT_TRUE(tree->ItemHasChildren(item)) << "the expander shows";
      // The control claims children while it holds none, so the expander comes from a flag on the
      // item and not from real child items.
      EXPECT_EQ(tree->GetChildrenCount(item, false), 0u);
      // Expand() sends the expanding event before it returns, so the next lines can check the
      // built children without running the event loop.
      tree->Expand(item);
      EXPECT_FALSE(model.FindNode(node)->childrenPending);
      const std::string screen = "S" + std::to_string(group);
      // Group 3 expects S3, G4, G4. Group 12 has no successor and expects S12 and a single G1.
      const std::string next = group < kGroups ? "G" + std::to_string(group + 1) : "G1";
      if (group < kGroups)
        EXPECT_EQ(ChildLabels(item), (std::vector<std::string>{screen, next, next}));
      else
        EXPECT_EQ(ChildLabels(item), (std::vector<std::string>{screen, next}));
      EXPECT_TRUE(tree->IsExpanded(item));
      break;
    }
  }
  // Without this check the test would pass with nothing tested if no place were waiting.
  EXPECT_GT(waiting, 0) << "the course leaves places waiting";
}

}  // namespace
