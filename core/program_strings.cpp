#include "core/program_strings.h"

#include "platform/text/cp932.h"

std::map<unsigned, std::string> ProgramStringTable() {
  static const struct {
    unsigned id;
    const char* text;
  } rows[] = {
      // Line styles of drawings and frames, in list order.
      {20070, "実線"},
      {20071, "破線"},
      {20072, "点線"},
      {20073, "一点鎖線"},
      {20074, "二点鎖線"},
      {20075, "なし"},
      // Fill styles.
      {20080, "ベタ"},
      {20081, "右上がり斜線"},
      {20082, "格子"},
      {20083, "斜め格子"},
      {20084, "右下がり斜線"},
      {20085, "水平線"},
      {20086, "垂直線"},
      {20087, "なし"},
  };
  std::map<unsigned, std::string> table;
  for (const auto& row : rows) table[row.id] = platform::text::Sjis(row.text);
  return table;
}
