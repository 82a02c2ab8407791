// The context menus as wx menus: their items carry the commands' wx ids and texts, and a bad
// pick shows nothing.
#include "core/gui/contextmenu.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "tests/support/wx_session.h"

namespace {

class ContextMenuTest : public ::testing::Test {
 protected:
  // When wx did not start, this fatal failure keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(wx_.started()); }

  vt_test::WxSession wx_;
};

TEST_F(ContextMenuTest, PopupItemsCarryTheCommandsAndTheirTexts) {
  std::unique_ptr<wxMenu> menu = LoadContextMenu(kContextMenuTextAreas, 0);
  ASSERT_NE(menu, nullptr);
  const ContextSubmenu* submenu = ContextSubmenuOf(kContextMenuTextAreas, 0);
  ASSERT_EQ(menu->GetMenuItemCount(), submenu->items.size());
  for (size_t i = 0; i < submenu->items.size(); ++i) {
    SCOPED_TRACE(i);
    const wxMenuItem* item = menu->FindItemByPosition(i);
    // Command 0 marks a separator, which has no command id or text to compare.
    if (submenu->items[i].command == 0) {
      EXPECT_TRUE(item->IsSeparator());
      continue;
    }
    // Item i of the menu stands for entry i of the submenu, and its wx id must map back to the
    // same command. The check after the loop goes the other way, from command to wx id.
    EXPECT_EQ(CommandOfWxId(item->GetId()), submenu->items[i].command);
    EXPECT_EQ(item->GetItemLabelText().utf8_string(), submenu->items[i].text);
  }
  EXPECT_NE(menu->FindItem(WxIdOfCommand(kCommandAreaAnswerText)), nullptr);
}

TEST_F(ContextMenuTest, BadPicksShowNothing) {
  EXPECT_EQ(LoadContextMenu(5, 0), nullptr);
  EXPECT_EQ(LoadContextMenu(0, -1), nullptr);
  EXPECT_FALSE(TrackContextMenu(10, 10, 5, 0));
  EXPECT_FALSE(TrackContextMenu(10, 10, 1, -1));
  EXPECT_FALSE(TrackContextMenu(10, 10, 3, 2));
}

TEST_F(ContextMenuTest, NothingShowsWithoutAMainWindow) {
  std::unique_ptr<wxMenu> menu = LoadContextMenu(kContextMenuDrawing, 0);
  ASSERT_NE(menu, nullptr);
  // The menu itself loaded, so the false comes from there being no main window to show it on, not
  // from a bad pick.
  EXPECT_FALSE(TrackPopupMenu(*menu, 10, 10));
}

}  // namespace
