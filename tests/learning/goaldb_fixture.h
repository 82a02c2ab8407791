// A small goal database as the goal page reads it: types 概念 (levels 知識 with the actions 説明する
// "c1" and 比較する "c2", and 技能 whose action 操作する has no code and whose 組み立てる has a code
// too long to keep), 手続き (実行, 計算する "m1"), 事実 (記憶, 再生する "f1") and MIRN (診断, 診断する
// "t1"), with a comment and blank lines between the elements.
#pragma once

#include <string>

#include "platform/text/cp932.h"

namespace vt_test {

inline std::string GoalDatabaseBytes() {
  return platform::text::Sjis(
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<goaldb>\r\n"
      "<!-- types, levels, actions -->\r\n"
      "<概念>\r\n<知識>\r\n<説明する>c1</説明する>\r\n<比較する> c2 </比較する>\r\n</知識>\r\n"
      "<技能><操作する></操作する><組み立てる>c1234</組み立てる></技能>\r\n</概念>\r\n\r\n"
      "<手続き><実行><計算する>m1</計算する></実行></手続き>\r\n"
      "<事実><記憶><再生する>f1</再生する></記憶></事実>\r\n"
      "<MIRN><診断><診断する>t1</診断する></診断></MIRN>\r\n"
      "</goaldb>\r\n");
}

}  // namespace vt_test
