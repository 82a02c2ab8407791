/*
 * Parses the text of a flow file line by line into tables indexed by number, then turns the filled
 * entries into CSV rows. Reading and writing meet only in those public tables, so a read must come
 * before Write for rows to appear under the headings.
 */
#include "course/csvexport/variable_list.h"

#include <cstdio>

#include "course/csvexport/csv_text.h"
#include "formats/flowrows.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

CGoalCateList::CGoalCateList(const std::string& folder, const std::string& flow_name)
    : path_(folder + "\\" + flow_name) {}

int CGoalCateList::Read() {
  std::string text;
  if (!platform::fs::ReadTextFile(path_, text)) return 0;
  return ReadText(text);
}

int CGoalCateList::ReadText(std::string_view text) {
  csvexport::TextLines lines{std::string(text)};
  std::string line;
  while (lines.Next(line)) {
    const std::vector<std::string> tokens = SplitFlowTokens(line);
    const std::string& t = tokens[0];
    if (t.empty()) continue;
    // The two characters after the letter are the number: "G05" gives 5, and "I07,text" gives 7.
    // Tokens under three characters get 0, which every range check below rejects.
    const int n = t.size() >= 3 ? csvexport::LeadingInt(std::string_view(t).substr(1, 2)) : 0;
    if (t.size() == 3 && (t[0] == 'G' || t[0] == 'C')) {
      auto& table = t[0] == 'G' ? goals : categories;
      // A goal or category line without a second token blanks its entry, and a repeated number
      // keeps the last text.
      if (n >= 1 && n <= 16) table[n] = tokens.size() > 1 ? tokens[1] : std::string();
      continue;
    }
    // Here number and explanation share the first token: "I07,text" has its comma at index 3 and
    // its text from index 4.
    if (t.size() < 4 || t[3] != ',') continue;
    const std::string rest = t.substr(4);
    switch (t[0]) {
      case 'I': if (n >= 1 && n <= 56) i_variables[n] = rest; break;
      case 'U': if (n >= 1 && n <= 40) u_variables[n] = rest; break;
      case 'D': if (n >= 1 && n <= 8) d_variables[n] = rest; break;
      case 'F': if (n >= 1 && n <= 16) flags[n] = rest; break;
      default: break;
    }
  }
  return 0;
}

namespace {

template <std::size_t N>
void WriteRows(std::string& out, const char* letter, const std::array<std::string, N>& table) {
  for (std::size_t n = 1; n < N; ++n) {
    // Entries without text get no row, while the group headings in Write always appear.
    if (table[n].empty()) continue;
    char cell[16];
    std::snprintf(cell, sizeof cell, "%s%02zu", letter, n);
    out += std::string(cell) + "," + csvexport::Quoted(table[n]) + "\n";
  }
}

}  // namespace

void CGoalCateList::Write(std::string& out) const {
  out += Sjis("SST変数,意味\n");
  out += Sjis("目標,\n");
  WriteRows(out, "G", goals);
  out += Sjis("ｶﾃｺﾞﾘ,\n");
  WriteRows(out, "C", categories);
  out += Sjis("2値,\n");
  WriteRows(out, "F", flags);
  out += Sjis("ｵｰｻ評価変数,\n");
  WriteRows(out, "I", i_variables);
  WriteRows(out, "U", u_variables);
  WriteRows(out, "D", d_variables);
}
