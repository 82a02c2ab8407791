/*
 * Builds the flow file of a generated screen group as a list of text lines held in memory. The
 * constructor fills in the header, the row methods append below it in call order, and Finish
 * closes the list and puts it on disk in one write. Item rows take their numbers from a shared
 * counter that condition rows read but don't advance, so a row number used as a target depends on
 * how many item rows came before.
 */
#include "wizard/mirnflwobj.h"

#include <cstdio>

#include "core/pathutil.h"
#include "flowfile/goalinfo.h"
#include "platform/text/cp932.h"
#include "wizard/mirnfilejournal.h"

std::string MirnTabRun(std::size_t length) {
  // Signed arithmetic keeps a length above 15 from wrapping to a huge count. A 3-byte field gets
  // (15 - 3) / 4 = 3 tabs, an 8-byte one 1, and a 12-byte one 0, raised to 1 so that two fields
  // can't run together.
  const long long tabs = (15 - static_cast<long long>(length)) / 4;
  return std::string(static_cast<std::size_t>(tabs < 1 ? 1 : tabs), '\t');
}

namespace {

// "G01\t\t\t": the key and at least two digits; built as a string, so no number is ever cut short.
std::string Numbered(const char* key, std::size_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return key + digits + "\t\t\t";
}

}  // namespace

MirnFlwObjC::MirnFlwObjC(const std::string& folder, const std::string& file_title, const StringList& goals,
                         const StringList& categories, const std::string&, const std::string&,
                         const std::string& title, int method)
    : path_(folder + file_title + ".flw") {
  lines_.push_back(platform::text::Sjis(";目標＆ｶﾃｺﾞﾘｰ\n"));
  lines_.push_back("CODE\tjp000000000000\n");
  lines_.push_back("YELVO\t\t0\n");
  lines_.push_back("METHOD\t\t" + std::to_string(method) + "\n");
  for (std::size_t i = 0; i < goals.size(); ++i) {
    // An empty slot is left out but its number isn't reused: texts in slots 1 and 3 become G01 and
    // G03.
    if (goals[i].empty()) continue;
    // A goal of the template: "it can diagnose <goal> by the template's questions".
    GOAL_INFO goal;
    goal.prefix = "tp";
    goal.text = goals[i];
    goal.bracket1 = platform::text::Sjis("テンプレート");
    goal.bracket2 = platform::text::Sjis("問題");
    goal.bracket3 = platform::text::Sjis("診断する");
    lines_.push_back(Numbered("G", i + 1) + FormatGoalRow(&goal) + "\n");
  }
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (!categories[i].empty()) lines_.push_back(Numbered("C", i + 1) + categories[i] + "\n");
  }
  lines_.push_back(";" + title + "\n");
}

void MirnFlwObjC::AddItemRow(const std::string& first, const std::string& second) {
  char number[32];
  std::snprintf(number, sizeof number, "%8d\t", item_rows_);
  lines_.push_back(number + first + MirnTabRun(first.size()) + second + "\n");
  ++item_rows_;
}

void MirnFlwObjC::AddConditionRow(const std::string& first, const std::string& second, const std::string& third,
                                  const std::string& fourth, int offset) {
  const std::string fields[4] = {first.empty() ? std::string("Other") : first,
                                 second.empty() ? std::string("NULL") : second,
                                 third.empty() ? std::string("NULL") : third,
                                 fourth.empty() ? std::string("NULL") : fourth};
  std::string line;
  for (const std::string& field : fields) line += MirnTabRun(field.size()) + field;
  if (fields[3][0] == 'd' || fields[3][0] == 'f') {
    // item_rows_ is already the number of the next item row: after rows 0 to 4 an offset of 1
    // gives 6.
    const std::string fifth = offset != 0 ? std::to_string(item_rows_ + offset) : std::string("NULL");
    line += MirnTabRun(fifth.size()) + fifth;
  }
  lines_.push_back(line + "\n");
}

bool MirnFlwObjC::Finish(const std::string& argument, const StringList& learner_goals,
                         const StringList& learner_categories, bool ending_page) {
  AddItemRow(ending_page ? "EndD" : "End", argument);
  if (!learner_goals.empty() || !learner_categories.empty()) {
    lines_.push_back(";\n");
    lines_.push_back(";\n");
    for (std::size_t i = 0; i < learner_goals.size(); ++i) {
      if (!learner_goals[i].empty()) lines_.push_back(Numbered("A", i + 1) + learner_goals[i] + "\n");
    }
    for (std::size_t i = 0; i < learner_categories.size(); ++i) {
      if (!learner_categories[i].empty()) lines_.push_back(Numbered("B", i + 1) + learner_categories[i] + "\n");
    }
  }
  // The announcement comes first, so a refusal leaves the old file untouched and an open run has
  // its old bytes before they are replaced.
  return MirnBeforeFileWrite(path_) && WriteTextLines(path_, lines_) == 0;
}
