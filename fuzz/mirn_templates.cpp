// Question-set templates come with template sets that authors import from elsewhere: any bytes
// must split into cells, read as a question template and as a goal template, and every question
// row must read into a screen's learning control without harm. The first byte picks the options
// (bit 0 judges choices by number, bits 1-4 the number of parent goals without text); the rest
// is the file's text. The goal rows also go through the generators' message keys and the merge
// of goals into the parent's slots.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "wizard/mirngenerate.h"
#include "wizard/mirnquestionrow.h"
#include "wizard/mirntemplate.h"

namespace {

StringList LinesOf(std::string_view text) {
  StringList lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void CheckSplit(const std::string& line) {
  StringList cells{"x"};
  SplitTemplateLine(line, cells);
  Check(!cells.empty());
  std::size_t bytes = 0;
  for (const std::string& cell : cells) bytes += cell.size();
  Check(bytes <= line.size());
}

void CheckQuestionRows(MirnWizardState& state, MirnQuestionRows& rows, MirnTemplateKind kind) {
  const StringList& names = rows[0]->cells;
  Check(!names.empty() && (names.back() == "O" || names.back() == "T"));
  for (std::size_t a = 0; a < names.size(); ++a) {
    Check(!names[a].empty());
    for (std::size_t b = a + 1; b < names.size(); ++b) Check(names[a] != names[b]);
  }
  if (kind == MirnTemplateKind::kQuestionnaire) Check(rows.size() <= 33);

  // Every message slot holds texts, so that the rows go as far as their cells allow.
  MirnMessageSlots slots(kMirnMessageSlotCount, StringList{"m1", "m2"});
  MirnSeededRandomSource random(7);
  for (std::size_t r = 1; r <= rows.size() + 1; ++r) {
    StringList choices_before;
    if (r <= rows.size()) choices_before = rows[r - 1]->choices;
    CMakeFrame frame(random);
    std::string path;
    std::string question;
    std::string name;
    const int status = ReadQuestionRow(state, static_cast<int>(r), rows, slots, frame, r == rows.size(), kind, random,
                                       path, question, name);
    Check(status >= kMirnRowFailed && status <= kMirnRowColumnNames);
    Check(slots.size() == kMirnMessageSlotCount && slots[26].size() == 9 && slots[27].size() == 1);
    if (r <= rows.size()) {
      // The choices may only have been reordered.
      StringList after = rows[r - 1]->choices;
      std::sort(choices_before.begin(), choices_before.end());
      std::sort(after.begin(), after.end());
      Check(after == choices_before);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::QuietUi ui;
  const std::uint8_t options = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const StringList lines = LinesOf(text);
  for (const std::string& line : lines) CheckSplit(line);

  MirnWizardState state;
  state.judge_by_number = (options & 1) != 0;
  state.goal_map = IdentitySlotMap();
  state.category_map = IdentitySlotMap();
  state.screen_template_folder = "\\templates\\";
  const int free_goals = (options >> 1) & 0x0F;
  state.parent_goals.resize(16);
  for (int g = free_goals; g < 16; ++g) state.parent_goals[static_cast<std::size_t>(g)].text = "parent";

  MirnQuestionRows rows;
  MirnTemplateKind kind = MirnTemplateKind::kPlain;
  if (ReadQuestionTemplateLines(lines, rows, kind)) {
    Check(!rows.empty());
    CheckQuestionRows(state, rows, kind);
  }

  MirnGoalRows goal_rows;
  StringList learner_goals;
  StringList learner_categories;
  std::string title;
  std::string overview;
  if (ReadGoalTemplateLines(lines, state, goal_rows, learner_goals, learner_categories, title, overview)) {
    Check(learner_goals.size() == 16 && learner_categories.size() == 16);
    Check(state.goal_map == IdentitySlotMap());
    for (const StringList& row : goal_rows) Check(row.size() == 2);
    StringList goals;
    StringList categories;
    std::string subject;
    if (ReadGoalsAndCategories(goal_rows, goals, categories, overview, subject)) {
      Check(goals.size() == 16 && categories.size() == 16);
    }
    ReadHeaderValues(state, goal_rows);
    // The message keys of the generators, and the merge of the template's goals into the parent's.
    MirnMessageSlots slots;
    if (BuildMessageSlots(state, goal_rows, slots, kind)) Check(slots.size() == kMirnMessageSlotCount);
    StringList parent_texts;
    for (const GOAL_INFO& goal : state.parent_goals) parent_texts.push_back(goal.text);
    StringList merged = goals;
    StringList learner = learner_goals;
    StringList list = learner_goals;
    MirnSlotMap map = IdentitySlotMap();
    int failed = 0;
    if (MergeMirnSlots(parent_texts, StringList(20, std::string()), merged, learner, list, map, failed)) {
      // Every template number still sits in exactly one slot.
      MirnSlotMap sorted = map;
      std::sort(sorted.begin() + 1, sorted.end());
      Check(sorted == IdentitySlotMap());
      Check(merged.size() == 16 && learner.size() == 16 && list.size() == 16);
    } else {
      Check(failed >= 0 && failed < 16);
    }
    if (!rows.empty()) {
      // Whatever the kind, the questionnaire reader must keep its 16 and 16 slots.
      MirnSeededRandomSource random(11);
      ReadQuestionnaireGoals(state, goal_rows, rows, random, goals, categories, overview, subject);
      Check(goals.size() == 16 && categories.size() == 16);
      Check(state.free_parent_goal_slots == free_goals);
    }
  }
  return 0;
}
