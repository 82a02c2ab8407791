/*
 * Turns stored property values into control states, lets clicks change them and folds them back
 * into one record. The FlowPropertiesFormC constructor sets the starting states, the click methods
 * keep the boxes consistent, and Finish builds the result from a copy of values_. The number field
 * lives as text in controls_: NumberChanged bounds it on each edit and Finish bounds it again.
 * After construction values_.strategy is an index into the list as shown, which may be one entry
 * short.
 */
#include "learning/flowprops.h"

#include <algorithm>
#include <climits>

#include "learning/condtable.h"
#include "platform/text/cp932.h"

namespace {

// The strategy names of the string table, one a line; the program's own when the table has none.
constexpr unsigned kStrategyNamesId = 25100;
constexpr const char* kStrategyNames[] = {"その他",   "個別教授（ﾁｭｰﾄﾘｱﾙ）",      "練習・演習（ﾄﾞﾘﾙ）",
                                          "ＭＩＲＮ", "ゲーム・シミュレーション", "問合せ"};

}  // namespace

StringList GuidanceStrategyNames() {
  StringList names;
  SplitLines(LoadResString(kStrategyNamesId), names);
  // A table with fewer than six lines is replaced as a whole, and extra lines are cut below.
  // Exactly six entries result, so ChooseStrategyList can touch entries 0 and 3 unchecked.
  if (names.size() < std::size(kStrategyNames)) {
    names.clear();
    for (const char* name : kStrategyNames) names.push_back(platform::text::Sjis(name));
  }
  names.resize(std::size(kStrategyNames));
  return names;
}

STRATEGY_CHOICE ChooseStrategyList(int unrestricted, int strategy) {
  STRATEGY_CHOICE choice;
  choice.items = GuidanceStrategyNames();
  choice.items[0].clear();
  choice.strategy = strategy;
  // Strategy 4 with unrestricted 0 leaves five items and becomes index 3, still the same text;
  // strategy 1 keeps its index.
  if (unrestricted == 0 && strategy != kQuestionSetStrategy && strategy != -1) {
    choice.items.erase(choice.items.begin() + kQuestionSetStrategy);
    if (strategy > kQuestionSetStrategy) --choice.strategy;
  }
  // A number the list does not have selects nothing, but is given back as it came.
  const bool listed = choice.strategy >= 0 && choice.strategy < static_cast<int>(choice.items.size());
  choice.selected = listed ? choice.strategy : -1;
  return choice;
}

int ReadQuestionNumber(const std::string& text) {
  if (text.empty()) return 0;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    // Capping after each digit keeps the product inside long long however many digits come. One
    // other character voids the whole text: "12a" and "-5" both read 0.
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  return static_cast<int>(value);
}

FlowPropertiesFormC::FlowPropertiesFormC(const FLOW_PROPERTY_VALUES& values) : values_(values) {
  strategies_ = ChooseStrategyList(values_.mode, values_.strategy);
  values_.strategy = strategies_.strategy;
  const int count = values_.count;
  // The mode is reset before the branch below, or the random box would open checked yet disabled.
  if (count > kMaxRandomQuestions) {
    controls_.randomEnabled = false;
    if (values_.repetitionMode == 1) values_.repetitionMode = 0;
  }
  if (values_.repetitionMode == 1) {
    controls_.randomChecked = true;
    controls_.backEnabled = false;
    controls_.allQuestions = (values_.repetitionCount & kAllQuestionsBit) != 0;
  } else {
    if (values_.repetitionMode == 2) {
      controls_.backChecked = true;
      controls_.randomEnabled = false;
    }
    controls_.allQuestions = true;
    controls_.optionsEnabled = false;
  }
  controls_.countLabel = "/ " + std::to_string(count);
  // The field is bounded from the start, as if the stored number had been typed.
  NumberChanged(std::to_string(values_.repetitionCount & 0xFF));
}

void FlowPropertiesFormC::SelectStrategy(int index) { values_.strategy = index < 0 ? 0 : index; }

void FlowPropertiesFormC::ClickBack(bool checked) {
  controls_.backChecked = checked;
  if (values_.count <= kMaxRandomQuestions) controls_.randomEnabled = !checked;
}

void FlowPropertiesFormC::ClickRandom(bool checked) {
  controls_.randomChecked = checked;
  controls_.backEnabled = !checked;
  controls_.optionsEnabled = checked;
}

void FlowPropertiesFormC::ChooseAll(bool all) { controls_.allQuestions = all; }

bool FlowPropertiesFormC::NumberChanged(const std::string& text) {
  const int count = values_.count;
  // With no questions the lower bound falls to 0, so the bounds never cross. With 30 questions
  // "45" becomes "30" and an empty text "1", while "007" stays as typed.
  const int lower = count < 1 ? count : 1;
  int value = ReadQuestionNumber(text);
  bool replaced = false;
  if (value < lower) {
    value = lower;
    replaced = true;
  } else if (value > count) {
    value = count;
    replaced = true;
  }
  controls_.number = replaced ? std::to_string(value) : text;
  return replaced;
}

FLOW_PROPERTY_VALUES FlowPropertiesFormC::Finish(const std::string& name, const std::string& entry,
                                                 const std::string& exit) const {
  FLOW_PROPERTY_VALUES out = values_;
  out.title = WidenBlanks(name);
  out.entryText = entry;
  out.exitText = exit;
  // The low byte holds the number: never more than random presentation takes.
  int number = std::min({values_.count, ReadQuestionNumber(controls_.number), kMaxRandomQuestions});
  if (number <= 0) number = 1;
  out.repetitionCount = static_cast<std::uint16_t>(number | (controls_.allQuestions ? kAllQuestionsBit : 0));
  out.repetitionMode = controls_.randomChecked ? 1 : controls_.backChecked ? 2 : 0;
  return out;
}
