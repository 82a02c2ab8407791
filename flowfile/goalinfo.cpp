#include "flowfile/goalinfo.h"

#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

// The fixed words are part of the row the learning player reads: when the resource table has none
// yet, the program's own words are used.
std::string FixedWord(unsigned id, const char* utf8) {
  std::string word = LoadResString(id);
  return word.empty() ? platform::text::Sjis(utf8) : word;
}

}  // namespace

std::string FormatGoalRow(const GOAL_INFO* goal) {
  if (goal == nullptr) return "";
  static const std::string by_means = FixedWord(25007, "によって");
  static const std::string can_do = FixedWord(25008, "事ができる");
  return goal->prefix + goal->text + "(" + goal->bracket1 + ")" + goal->bracket2 + "(" + by_means + ")" +
         goal->bracket3 + "(" + can_do + ")";
}

GOAL_INFO ParseGoalRow(std::string_view row_text) {
  GOAL_INFO goal;
  const std::string text = TrimWhite(row_text);
  // Character start positions, so that the scan from the end never lands on a trail byte.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharSizeAt(text, i))) starts.push_back(i);

  std::string parts[2];
  int found = 0;
  std::size_t open_right = std::string::npos;  // the "(" nearest to the right of the scan
  long close_index = -1;                       // character index of the ")" that ended the search
  for (long c = static_cast<long>(starts.size()) - 1; c >= 0 && found < 2; --c) {
    const std::size_t pos = starts[static_cast<std::size_t>(c)];
    if (CharSizeAt(text, pos) != 1) continue;
    if (text[pos] == '(') {
      open_right = pos;
    } else if (text[pos] == ')' && open_right != std::string::npos) {
      parts[found++] = text.substr(pos + 1, open_right - pos - 1);
      close_index = c;
    }
  }
  if (found < 2) return goal;
  goal.bracket3 = parts[0];
  goal.bracket2 = parts[1];

  // Bracket 1 ends at the ")" where the second part began.
  long open_index = -1;
  for (long c = close_index - 1; c >= 0; --c) {
    const std::size_t pos = starts[static_cast<std::size_t>(c)];
    if (CharSizeAt(text, pos) == 1 && text[pos] == '(') {
      open_index = c;
      break;
    }
  }
  if (open_index < 0) return goal;
  const std::size_t open_pos = starts[static_cast<std::size_t>(open_index)];
  const std::size_t close_pos = starts[static_cast<std::size_t>(close_index)];
  const std::string bracket1 = text.substr(open_pos + 1, close_pos - open_pos - 1);

  std::size_t begin = 0;
  for (long c = open_index - 1; c >= 0; --c) {
    const std::size_t pos = starts[static_cast<std::size_t>(c)];
    if (CharSizeAt(text, pos) == 1 && IsBlank(text[pos])) {
      begin = pos + 1;
      break;
    }
  }
  const std::string lead = text.substr(begin, open_pos - begin);
  if (lead.size() <= 1) return GOAL_INFO{};
  goal.bracket1 = bracket1;
  goal.prefix = lead.substr(0, 2);
  goal.text = lead.substr(2);
  return goal;
}
