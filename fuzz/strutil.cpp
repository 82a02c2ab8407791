// Feeds arbitrary bytes to the string utilities' readers and checks that positions and pieces
// stay consistent with each other, whatever double-byte characters are broken or cut.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/message.h"
#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "platform/ui/message_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose a separator and a number of decimals; the rest is the text.
  const char separator = static_cast<char>(data[0]);
  const int decimals = data[1] % 12;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const int len = static_cast<int>(text.size());

  // Positions: every character boundary maps back and forth.
  const int chars = CountChars(text, 0, -1);
  int walked = 0;
  for (int pos = 0; pos < len; pos += CharSizeAt(text, static_cast<std::size_t>(pos)), ++walked) {
    Check(CharPosToBytePos(text, walked, false) == pos);
    Check(BytePosToCharPos(text, pos, false) == walked);
    Check(!GetCharAt(text, walked).empty());
  }
  Check(walked == chars);
  Check(BytePosToCharPos(text, len, false) == -1);
  Check(MidChars(text, 0, -1) == text);
  std::string copy = text;
  Check(DeleteChars(copy, 1, chars) == (chars > 1 ? chars - 1 : 0));
  StringMatchesAt(text, std::string(1, separator), true, chars / 2);

  // Splitting never loses a byte that is not white space or a separator.
  StringList pieces;
  SplitString(text, (data[1] & 0x80) != 0, separator, pieces);
  Check(!pieces.empty());
  StringList lines;
  bool continued = (data[1] & 0x40) != 0;
  SplitLines(text, lines, &continued);
  std::size_t line_bytes = 0;
  for (const std::string& line : lines) line_bytes += line.size();
  Check(line_bytes <= text.size());

  // Quoted texts: the position only moves forward and stays within the text.
  int pos = 0;
  std::string quoted;
  for (int steps = 0; steps <= len; ++steps) {
    int before = pos;
    bool found = FindNextCharOf(text, pos, std::string_view("'\"\\") , quoted);
    Check(pos >= before && pos <= len);
    if (!found) break;
    Check(pos > before);
  }
  pos = 0;
  while (pos < len) {
    int before = pos;
    ReadQuotedText(text, pos, quoted);
    Check(pos > before && pos <= len);
  }

  // Numbers.
  int value = 0;
  ParseFixedPoint(text, value, decimals);
  std::uint32_t hex = 0;
  ParseHex(text, hex);
  GetTabbedWidth(text, decimals);

  // Searching and replacing, with a search text taken from the input itself.
  const std::string search = MidChars(text, 0, data[1] % 4);
  std::string out;
  const std::string replacement = "<>";
  bool replaced = ReplaceAll(text, search, (data[1] & 1) != 0, &out, &replacement, (data[1] & 2) != 0);
  Check(replaced == ReplaceAll(text, search, (data[1] & 1) != 0));
  if (!replaced) Check(out == text);
  int at = FindSubstring(text, search);
  Check(at < 0 || BytePosToCharPos(text, at, false) >= 0);

  // Other conversions must keep every double-byte character whole.
  Check(CountChars(DigitsToHalfWidth(DigitsToFullWidth(text))) == chars);
  ToFullWidth(text);
  RemoveChar(text, separator);
  TrimWhite(text);
  SortStringArray(pieces);

  // Message filling with the input as parameter text.
  platform::ui::ScopedRecordingUi ui;
  ShowMessage("MID_MirnDlg_RangeError", &text);
  return 0;
}
