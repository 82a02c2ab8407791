#include "core/contextmenus.h"

namespace {

// Commands the pop-ups share.
constexpr int kCut = 57635, kCopy = 57634, kPaste = 57637, kDelete = 57632;
constexpr int kFramePaste = 33913;
constexpr int kProperties = 33600;

const ContextMenuItem kSeparator{0, ""};

std::vector<ContextSubmenu> CourseTree() {
  const ContextMenuItem edit{33606, "編集"}, branches{33604, "分岐条件の追加/削除..."},
      rename{33800, "名前の変更..."}, remove{33801, "削除"}, properties{33802, "ﾌﾟﾛﾊﾟﾃｨ..."},
      testRun{33924, "ここから動作確認"};
  const std::vector<ContextMenuItem> screen{edit, branches, kSeparator, remove, rename, properties, kSeparator, testRun};
  // Each pop-up offers only what the tree can do for its item: a start or end screen keeps its
  // name, a branch has no properties of its own.
  return {
      {"教材名", {{33602, "名前の変更..."}, {33603, "動作確認"}, kSeparator, {32777, "教材基本情報..."}}},
      {"ﾌﾛｰ", {edit, kSeparator, remove, rename, properties, kSeparator, testRun}},
      {"画面", screen},
      {"分岐付き画面", screen},
      {"分岐", {branches, kSeparator, remove, rename}},
      {"ﾀｲﾄﾙ", {edit, kSeparator, remove, kSeparator, {32668, "背景..."}, {32669, "背景音..."}}},
      {"ｴﾝﾃﾞｨﾝｸﾞ", {edit, kSeparator, remove, kSeparator, {32670, "背景..."}, {32671, "背景音..."}}},
      {"他教材リンク", {edit, kSeparator, remove, rename, properties}},
  };
}

std::vector<ContextSubmenu> Flowchart() {
  // The flowchart's own delete command (32800) stands where the other menus have the standard one.
  const ContextMenuItem cut{kCut, "切り取り"}, copy{kCopy, "ｺﾋﾟｰ"}, paste{kPaste, "貼り付け"},
      remove{32800, "削除"}, properties{kProperties, "ﾌﾟﾛﾊﾟﾃｨ..."}, control{33605, "学習制御..."},
      edit{32822, "編集"}, rename{32823, "名前の変更..."}, conditions{32826, "分岐条件の追加/削除..."};
  const std::vector<ContextMenuItem> insert{{33650, "画面群"}, {33651, "画面"}, {33652, "分岐"}, {33653, "Mirn画面群"},
                                            kSeparator, {32820, "既存画面群の追加"}, {32821, "既存画面の追加"}};
  const std::vector<ContextMenuItem> line_ends{{32828, "親画面群へ戻る"}, {32829, "画面群へジャンプ"},
                                               {32830, "教材の終了"}};
  std::vector<ContextMenuItem> junction = insert;
  junction.push_back(kSeparator);
  junction.push_back(paste);
  std::vector<ContextMenuItem> arm = junction;
  arm.push_back(kSeparator);
  arm.push_back({32825, "指定位置"});
  arm.insert(arm.end(), line_ends.begin(), line_ends.end());
  std::vector<ContextMenuItem> line_end{{33909, "ﾌﾟﾛﾊﾟﾃｨ..."}, {33910, "削除"}, kSeparator, {32825, "指定位置"}};
  line_end.insert(line_end.end(), line_ends.begin(), line_ends.end());
  return {
      {"画面群", {edit, rename, kSeparator, cut, copy, remove, kSeparator, properties}},
      {"画面", {edit, rename, conditions, kSeparator, cut, copy, remove, kSeparator, control, properties}},
      {"分岐付き画面", {edit, rename, conditions, kSeparator, cut, copy, remove, kSeparator, control, properties}},
      {"分岐", {edit, rename, conditions, kSeparator, cut, copy, remove, kSeparator, properties}},
      {"ﾒｲﾝﾗｲﾝ上", junction},
      {"分岐先の縦線上", arm},
      {"その他", {paste}},
      {"ｽﾀｰﾄ", {{32672, "編集"}, kSeparator, {32661, "背景..."}, {32662, "背景音..."}, kSeparator, {32663, "削除"}}},
      {"ｴﾝﾄﾞ", {{32673, "編集"}, kSeparator, {32665, "背景..."}, {32666, "背景音..."}, kSeparator, {32667, "削除"}}},
      {"他教材リンク", {edit, rename, kSeparator, cut, copy, remove, kSeparator, properties}},
      {"Jumpの拡張", line_end},
      {"Jumpの拡張", line_end},
  };
}

std::vector<ContextSubmenu> ScreenFrames() {
  const ContextMenuItem cut{kCut, "切り取り"}, copy{kCopy, "ｺﾋﾟｰ"}, remove{kDelete, "削除"},
      properties{kProperties, "ﾌﾟﾛﾊﾟﾃｨ..."};
  const std::vector<ContextMenuItem> frame{cut, copy, remove, kSeparator, properties};
  return {
      {"文字列", frame},
      {"描画", frame},
      {"回答領域", frame},
      {"画像・写真", frame},
      {"動画", frame},
      {"ﾒｯｾｰｼﾞ領域", frame},
      {"ﾊﾟｽﾜｰﾄﾞ領域", {remove}},
      {"その他", {{kFramePaste, "貼り付け"}}},
      {"Web領域", frame},
      {"Javaｱﾌﾟﾚｯﾄ", frame},
      {"複数選択", {cut, copy, remove}},
  };
}

std::vector<ContextSubmenu> TextAreas() {
  return {
      {"領域指定時",
       {{33675, "回答文字指定..."},
        {33676, "Webﾍﾟｰｼﾞ指定..."},
        {33677, "ｵﾌﾞｼﾞｪｸﾄ指定..."},
        {33678, "評価変数表示..."},
        kSeparator,
        {kCut, "切り取り"},
        {kCopy, "ｺﾋﾟｰ"},
        {kPaste, "貼り付け"},
        {kDelete, "削除"}}},
      {"領域指定外", {{kPaste, "貼り付け"}}},
  };
}

std::vector<ContextSubmenu> Drawing() {
  return {{"描画編集中", {{kCut, "切り取り"}, {kCopy, "ｺﾋﾟｰ"}, {kFramePaste, "貼り付け"}, {kDelete, "削除"}}}};
}

}  // namespace

const std::vector<ContextSubmenu>* ContextMenuOf(int kind) {
  static const std::vector<ContextSubmenu> menus[] = {CourseTree(), Flowchart(), ScreenFrames(), TextAreas(),
                                                      Drawing()};
  if (kind < 0 || kind >= static_cast<int>(std::size(menus))) return nullptr;
  return &menus[kind];
}

const ContextSubmenu* ContextSubmenuOf(int kind, int index) {
  const std::vector<ContextSubmenu>* menu = ContextMenuOf(kind);
  if (!menu || index < 0 || index >= static_cast<int>(menu->size())) return nullptr;
  return &(*menu)[index];
}
