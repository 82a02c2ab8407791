#include "core/program_strings.h"

#include "platform/text/cp932.h"

std::map<unsigned, std::string> ProgramStringTable() {
  static const struct {
    unsigned id;
    const char* text;
  } rows[] = {
      // Labels of the flowchart's start and end boxes.
      {20020, "開始"},
      {20021, "終了"},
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
      // File-chooser filters: the extension, a line feed, the description.
      {20110, "bmp\n画像、写真"},
      {20111, "dib\n画像、写真"},
      {20112, "png\n描画"},
      {20113, "jpg\n画像、写真"},
      {20114, "jpeg\n画像、写真"},
      {20115, "gif\n画像、写真"},
      {20116, "gif\n動画"},
      {20117, "mpg\n動画"},
      {20118, "mpeg\n動画"},
      {20119, "mov\n動画"},
      {20120, "avi\n動画"},
      {20121, "wmv\n動画"},
      {20123, "wav\n音声"},
      {20124, "txt\nﾃｷｽﾄ"},
      {20125, "*\nすべてのﾌｧｲﾙ"},
      // The prompt of the grids' new-entry row.
      {25001, "＜新規データ＞"},
      // Captions of the chooser of an existing screen group or screen.
      {26004, "既存他画面群選択"},
      {26005, "既存画面選択"},
  };
  std::map<unsigned, std::string> table;
  for (const auto& row : rows) table[row.id] = platform::text::Sjis(row.text);
  return table;
}
