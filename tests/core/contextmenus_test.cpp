// The context menus' pop-ups: the titles of every kind in their order (which the owners of a
// right click pick by position), the text-area pop-ups item by item, and the bad picks.
#include "core/contextmenus.h"

#include "core/commandids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pins down the context-menu tables: which pop-ups a kind has, in which order, and which commands
// they hold. The tests reach a pop-up by kind and index, so inserting or moving one in the tables
// shifts the later indexes and fails here. Titles dereferences the result of ContextMenuOf, so its
// caller has to rule out null first.
std::vector<std::string> Titles(int kind) {
  std::vector<std::string> titles;
  for (const ContextSubmenu& submenu : *ContextMenuOf(kind)) titles.push_back(submenu.title);
  return titles;
}

TEST(ContextMenus, PopupsOfEveryKindInTheirOrder) {
  // The outer index is the kind. One title occurs twice in the second row, so a title cannot
  // identify a pop-up; only its position can.
  const std::vector<std::vector<std::string>> expected = {
      {"教材名", "ﾌﾛｰ", "画面", "分岐付き画面", "分岐", "ﾀｲﾄﾙ", "ｴﾝﾃﾞｨﾝｸﾞ", "他教材リンク"},
      {"画面群", "画面", "分岐付き画面", "分岐", "ﾒｲﾝﾗｲﾝ上", "分岐先の縦線上", "その他", "ｽﾀｰﾄ", "ｴﾝﾄﾞ",
       "他教材リンク", "Jumpの拡張", "Jumpの拡張"},
      {"文字列", "描画", "回答領域", "画像・写真", "動画", "ﾒｯｾｰｼﾞ領域", "ﾊﾟｽﾜｰﾄﾞ領域", "その他", "Web領域",
       "Javaｱﾌﾟﾚｯﾄ", "複数選択"},
      {"領域指定時", "領域指定外"},
      {"描画編集中"},
  };
  for (int kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE(kind);
    // A fatal check, because Titles on the next line would dereference the null pointer.
    ASSERT_NE(ContextMenuOf(kind), nullptr);
    EXPECT_EQ(Titles(kind), expected[kind]);
  }
}

TEST(ContextMenus, TextAreaPopupsOfferTheirCommands) {
  std::vector<int> commands;
  // Items whose command is 0 are left out, so the expected list names only those that trigger
  // something.
  for (const ContextMenuItem& item : ContextSubmenuOf(kContextMenuTextAreas, 0)->items)
    if (item.command != 0) commands.push_back(item.command);
  EXPECT_EQ(commands,
            (std::vector<int>{kCommandAreaAnswerText, kCommandAreaWebPage, kCommandAreaObject, kCommandAreaVariable,
                              kCommandCut, kCommandCopy, kCommandPaste, kCommandClear}));
  const auto& outside = ContextSubmenuOf(kContextMenuTextAreas, 1)->items;
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_EQ(outside[0].command, kCommandPaste);
  // The password frame's pop-up only deletes; "その他" only pastes.
  ASSERT_EQ(ContextSubmenuOf(kContextMenuScreenFrames, 6)->items.size(), 1u);
  EXPECT_EQ(ContextSubmenuOf(kContextMenuScreenFrames, 6)->items[0].command, kCommandClear);
  ASSERT_EQ(ContextSubmenuOf(kContextMenuScreenFrames, 7)->items.size(), 1u);
  EXPECT_EQ(ContextSubmenuOf(kContextMenuScreenFrames, 7)->items[0].command, kCommandPasteAtPoint);
}

TEST(ContextMenus, CourseTreePopupsOfferWhatTheTreeDoesForTheirItem) {
  // The row number is the pop-up's index. The order inside a row counts too, since whole vectors
  // are compared.
  const std::vector<std::vector<int>> expected = {
      {kCommandRenameCourse, kCommandCourseTestRun, kCommandCourseInfo},
      {kCommandTreeEdit, kCommandTreeDelete, kCommandTreeRename, kCommandTreeProperties, kCommandTreeTestRun},
      {kCommandTreeEdit, kCommandTreeBranchConditions, kCommandTreeDelete, kCommandTreeRename, kCommandTreeProperties,
       kCommandTreeTestRun},
      {kCommandTreeEdit, kCommandTreeBranchConditions, kCommandTreeDelete, kCommandTreeRename, kCommandTreeProperties,
       kCommandTreeTestRun},
      {kCommandTreeBranchConditions, kCommandTreeDelete, kCommandTreeRename},
      {kCommandTreeEdit, kCommandTreeDelete, kCommandTreeStartScreenBackground, kCommandTreeStartScreenSound},
      {kCommandTreeEdit, kCommandTreeDelete, kCommandTreeEndScreenBackground, kCommandTreeEndScreenSound},
      {kCommandTreeEdit, kCommandTreeDelete, kCommandTreeRename, kCommandTreeProperties},
  };
  for (int index = 0; index < static_cast<int>(expected.size()); ++index) {
    SCOPED_TRACE(index);
    std::vector<int> commands;
    // The items are filtered as in the text-area test: an added item with command 0 goes unnoticed
    // here, an added command does not.
    for (const ContextMenuItem& item : ContextSubmenuOf(kContextMenuCourseTree, index)->items)
      if (item.command != 0) commands.push_back(item.command);
    EXPECT_EQ(commands, expected[index]);
  }
}

TEST(ContextMenus, BadKindsAndIndexesPickNothing) {
  struct Row {
    int kind, index;
  };
  // Kind 0 has eight pop-ups, kind 3 two and kind 4 one, so 0/8, 3/2 and 4/1 are the first indexes
  // past the end. 5 is the first kind past the end, and the negative values probe the lower
  // bounds.
  for (const Row& row : {Row{5, 0}, Row{-1, 0}, Row{0, -1}, Row{0, 8}, Row{3, 2}, Row{4, 1}}) {
    SCOPED_TRACE(std::to_string(row.kind) + "/" + std::to_string(row.index));
    EXPECT_EQ(ContextSubmenuOf(row.kind, row.index), nullptr);
  }
  EXPECT_EQ(ContextMenuOf(5), nullptr);
  EXPECT_EQ(ContextMenuOf(-1), nullptr);
}

}  // namespace
