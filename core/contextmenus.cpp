/*
 * Builds the fixed lists of context-menu pop-ups, one builder function for each menu kind, and
 * hands out pointers into them. ContextMenuOf builds every list together on its first call and
 * keeps them until the program ends, so callers may hold the pointers but do not own them.
 * ContextSubmenuOf goes through it to reach one pop-up. Position is the only key: a builder's
 * place in the array is the menu kind, and an entry's place in a builder's list is the pop-up
 * index. Reordering either one gives callers a different menu, while titles play no part in the
 * lookup.
 */
#include "core/contextmenus.h"

#include "core/commandids.h"

namespace {

// A constant with constant initialisers, so it is ready before a builder can run, even if another
// file's static initialiser asks for a menu early. Each list holds its own copy.
const ContextMenuItem kSeparator{0, ""};

// Items used by several pop-ups are named once so that command and text stay paired. Indices 2 and
// 3 carry the same items but remain separate entries, because the caller chooses by number.
std::vector<ContextSubmenu> CourseTree() {
  const ContextMenuItem edit{kCommandTreeEdit, "編集"},
      branches{kCommandTreeBranchConditions, "分岐条件の追加/削除..."}, rename{kCommandTreeRename, "名前の変更..."},
      remove{kCommandTreeDelete, "削除"}, properties{kCommandTreeProperties, "ﾌﾟﾛﾊﾟﾃｨ..."},
      testRun{kCommandTreeTestRun, "ここから動作確認"};
  const std::vector<ContextMenuItem> screen{edit, branches, kSeparator, remove, rename, properties, kSeparator, testRun};
  // Each pop-up offers only what the tree can do for its item: a start or end screen keeps its
  // name, a branch has no properties of its own.
  return {
      {"教材名",
       {{kCommandRenameCourse, "名前の変更..."},
        {kCommandCourseTestRun, "動作確認"},
        kSeparator,
        {kCommandCourseInfo, "教材基本情報..."}}},
      {"ﾌﾛｰ", {edit, kSeparator, remove, rename, properties, kSeparator, testRun}},
      {"画面", screen},
      {"分岐付き画面", screen},
      {"分岐", {branches, kSeparator, remove, rename}},
      {"ﾀｲﾄﾙ",
       {edit,
        kSeparator,
        remove,
        kSeparator,
        {kCommandTreeStartScreenBackground, "背景..."},
        {kCommandTreeStartScreenSound, "背景音..."}}},
      {"ｴﾝﾃﾞｨﾝｸﾞ",
       {edit,
        kSeparator,
        remove,
        kSeparator,
        {kCommandTreeEndScreenBackground, "背景..."},
        {kCommandTreeEndScreenSound, "背景音..."}}},
      {"他教材リンク", {edit, kSeparator, remove, rename, properties}},
  };
}

// Twelve pop-ups, indices 0 to 11. The lists for the connecting lines are put together in steps
// from shared pieces, and the part pop-ups are written out in the return value.
std::vector<ContextSubmenu> Flowchart() {
  // The flowchart's own delete command (kCommandDelete) stands where the other menus have the standard one.
  const ContextMenuItem cut{kCommandCut, "切り取り"}, copy{kCommandCopy, "ｺﾋﾟｰ"}, paste{kCommandPaste, "貼り付け"},
      remove{kCommandDelete, "削除"}, properties{kCommandProperties, "ﾌﾟﾛﾊﾟﾃｨ..."},
      control{kCommandLearningControl, "学習制御..."}, edit{kCommandEditPart, "編集"},
      rename{kCommandRenamePart, "名前の変更..."}, conditions{kCommandBranchConditions, "分岐条件の追加/削除..."};
  const std::vector<ContextMenuItem> insert{{kCommandNewGroup, "画面群"},
                                            {kCommandNewScreen, "画面"},
                                            {kCommandNewBranch, "分岐"},
                                            {kCommandNewQuestionSet, "Mirn画面群"},
                                            kSeparator,
                                            {kCommandInsertExistingGroup, "既存画面群の追加"},
                                            {kCommandInsertExistingScreen, "既存画面の追加"}};
  const std::vector<ContextMenuItem> line_ends{{kCommandLineEndReturn, "親画面群へ戻る"},
                                               {kCommandLineEndJump, "画面群へジャンプ"},
                                               {kCommandLineEndCourse, "教材の終了"}};
  // The seven entries of `insert` plus a separator and paste make nine.
  std::vector<ContextMenuItem> junction = insert;
  junction.push_back(kSeparator);
  junction.push_back(paste);
  // Copied only after paste has been added, so an arm offers everything a main-line point does. A
  // later change to `junction` would not reach this copy. With a separator, the join command and
  // the three line ends it comes to fourteen entries.
  std::vector<ContextMenuItem> arm = junction;
  arm.push_back(kSeparator);
  arm.push_back({kCommandJoinArm, "指定位置"});
  arm.insert(arm.end(), line_ends.begin(), line_ends.end());
  // Starts with the commands for an existing line end, then repeats the choices of where the line
  // leads; four entries here and three from `line_ends` give seven.
  std::vector<ContextMenuItem> line_end{{kCommandLineEndProperties, "ﾌﾟﾛﾊﾟﾃｨ..."},
                                        {kCommandLineEndRemove, "削除"},
                                        kSeparator,
                                        {kCommandJoinArm, "指定位置"}};
  line_end.insert(line_end.end(), line_ends.begin(), line_ends.end());
  // The last two entries are equal in title and items, yet both are needed: they answer to indices
  // 10 and 11, and dropping one would make ContextSubmenuOf return null for index 11.
  return {
      {"画面群", {edit, rename, kSeparator, cut, copy, remove, kSeparator, properties}},
      {"画面", {edit, rename, conditions, kSeparator, cut, copy, remove, kSeparator, control, properties}},
      {"分岐付き画面", {edit, rename, conditions, kSeparator, cut, copy, remove, kSeparator, control, properties}},
      {"分岐", {edit, rename, conditions, kSeparator, cut, copy, remove, kSeparator, properties}},
      {"ﾒｲﾝﾗｲﾝ上", junction},
      {"分岐先の縦線上", arm},
      {"その他", {paste}},
      {"ｽﾀｰﾄ",
       {{kCommandOpenStartScreen, "編集"},
        kSeparator,
        {kCommandStartScreenBackground, "背景..."},
        {kCommandStartScreenSound, "背景音..."},
        kSeparator,
        {kCommandDeleteStartScreen, "削除"}}},
      {"ｴﾝﾄﾞ",
       {{kCommandOpenEndScreen, "編集"},
        kSeparator,
        {kCommandEndScreenBackground, "背景..."},
        {kCommandEndScreenSound, "背景音..."},
        kSeparator,
        {kCommandDeleteEndScreen, "削除"}}},
      {"他教材リンク", {edit, rename, kSeparator, cut, copy, remove, kSeparator, properties}},
      {"Jumpの拡張", line_end},
      {"Jumpの拡張", line_end},
  };
}

// Here delete is kCommandClear, not the flowchart's kCommandDelete. Index 6 offers delete alone,
// and index 10, several frames at once, leaves out properties.
std::vector<ContextSubmenu> ScreenFrames() {
  const ContextMenuItem cut{kCommandCut, "切り取り"}, copy{kCommandCopy, "ｺﾋﾟｰ"}, remove{kCommandClear, "削除"},
      properties{kCommandProperties, "ﾌﾟﾛﾊﾟﾃｨ..."};
  const std::vector<ContextMenuItem> frame{cut, copy, remove, kSeparator, properties};
  return {
      {"文字列", frame},
      {"描画", frame},
      {"回答領域", frame},
      {"画像・写真", frame},
      {"動画", frame},
      {"ﾒｯｾｰｼﾞ領域", frame},
      {"ﾊﾟｽﾜｰﾄﾞ領域", {remove}},
      {"その他", {{kCommandPasteAtPoint, "貼り付け"}}},
      {"Web領域", frame},
      {"Javaｱﾌﾟﾚｯﾄ", frame},
      {"複数選択", {cut, copy, remove}},
  };
}

// Index 0 is for a selected range and index 1 for none, where paste is the one command left.
std::vector<ContextSubmenu> TextAreas() {
  return {
      {"領域指定時",
       {{kCommandAreaAnswerText, "回答文字指定..."},
        {kCommandAreaWebPage, "Webﾍﾟｰｼﾞ指定..."},
        {kCommandAreaObject, "ｵﾌﾞｼﾞｪｸﾄ指定..."},
        {kCommandAreaVariable, "評価変数表示..."},
        kSeparator,
        {kCommandCut, "切り取り"},
        {kCommandCopy, "ｺﾋﾟｰ"},
        {kCommandPaste, "貼り付け"},
        {kCommandClear, "削除"}}},
      {"領域指定外", {{kCommandPaste, "貼り付け"}}},
  };
}

// A single pop-up, so index 0 is the only valid one. Paste is the at-point command, as in the
// screen frames' menu.
std::vector<ContextSubmenu> Drawing() {
  return {{"描画編集中",
           {{kCommandCut, "切り取り"},
            {kCommandCopy, "ｺﾋﾟｰ"},
            {kCommandPasteAtPoint, "貼り付け"},
            {kCommandClear, "削除"}}}};
}

}  // namespace

// The array order must match the kContextMenu constants in the header. A new kind goes at the end,
// and the bound below follows the array's size by itself.
const std::vector<ContextSubmenu>* ContextMenuOf(int kind) {
  static const std::vector<ContextSubmenu> menus[] = {CourseTree(), Flowchart(), ScreenFrames(), TextAreas(),
                                                      Drawing()};
  if (kind < 0 || kind >= static_cast<int>(std::size(menus))) return nullptr;
  return &menus[kind];
}

// The kind is checked first, through ContextMenuOf, then the index against that kind's own length:
// kind 1 with index 11 gives the last flowchart pop-up, index 12 gives null.
const ContextSubmenu* ContextSubmenuOf(int kind, int index) {
  const std::vector<ContextSubmenu>* menu = ContextMenuOf(kind);
  if (!menu || index < 0 || index >= static_cast<int>(menu->size())) return nullptr;
  return &(*menu)[index];
}
