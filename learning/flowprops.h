// The rules of the screen-group property dialog "画面群ﾌﾟﾛﾊﾟﾃｨ - " that need no window: the
// guidance-strategy list it offers (with "ＭＩＲＮ" left out where a question set may not be chosen),
// how the back button, random presentation and the number of questions enable and check each
// other, how the number typed is kept within the screen group's questions, and what OK gives back.
// The wx dialog in learning/gui loads its controls from FlowPropertiesFormC, hands it every click
// and reads the values back from it.
#pragma once

#include <cstdint>
#include <string>

#include "core/strutil.h"
#include "course/coursetreecommands.h"

// The six guidance strategies by number (CP932): "その他" (shown as an empty entry),
// "個別教授（ﾁｭｰﾄﾘｱﾙ）", "練習・演習（ﾄﾞﾘﾙ）", "ＭＩＲＮ", "ゲーム・シミュレーション", "問合せ".
StringList GuidanceStrategyNames();

// The strategy that generates a question set; offered only where it may be chosen.
inline constexpr int kQuestionSetStrategy = 3;
// Random presentation takes at most this many questions.
inline constexpr int kMaxRandomQuestions = 200;
// Bit 15 of the question choice: all questions (the low byte is the number otherwise).
inline constexpr std::uint16_t kAllQuestionsBit = 0x8000;

// The list the strategy box shows, the strategy as an index into it and the item selected (-1:
// none, for -1 or a number the list does not have). Unless `unrestricted`, a strategy that is
// neither the question set nor -1 loses "ＭＩＲＮ" from the list, and the strategies after it move
// up one place.
struct STRATEGY_CHOICE {
  StringList items;
  int strategy = -1;
  int selected = -1;
};
STRATEGY_CHOICE ChooseStrategyList(int unrestricted, int strategy);

// The state of the presentation controls: the back-button box, the random box, the all/number pair
// with the number field and the count label (enabled together as the random options).
struct FLOW_PRESENTATION_CONTROLS {
  bool backChecked = false;
  bool backEnabled = true;
  bool randomChecked = false;
  bool randomEnabled = true;
  bool allQuestions = true;  // "全問" is the checked one of the pair, else "問題数指定"
  bool optionsEnabled = true;
  std::string number;      // the number field
  std::string countLabel;  // "/ %d" with the question count
};

// The dialog's values from open to OK: loaded from what the caller passes, changed by the author's
// clicks, and read back by Finish.
class FlowPropertiesFormC {
 public:
  // Takes every value; a screen group of more questions than random presentation takes has random
  // presentation disabled and a stored random mode read as plain.
  explicit FlowPropertiesFormC(const FLOW_PROPERTY_VALUES& values);

  const STRATEGY_CHOICE& Strategies() const { return strategies_; }
  const FLOW_PRESENTATION_CONTROLS& Controls() const { return controls_; }
  const FLOW_PROPERTY_VALUES& Values() const { return values_; }

  // The strategy box's selection changed: the index as shown (-1, nothing selected, counts as 0).
  void SelectStrategy(int index);
  // The back-button box was clicked: random presentation is open exactly while it is unchecked
  // (never when the screen group has too many questions).
  void ClickBack(bool checked);
  // The random box was clicked: the back button is open exactly while it is unchecked, the random
  // options exactly while it is checked.
  void ClickRandom(bool checked);
  // "全問" (true) or "問題数指定" (false) was chosen.
  void ChooseAll(bool all);
  // The number field changed to `text`: a number below 1 (an empty or non-numeric text reads 0)
  // becomes 1, one above the question count becomes the count. True when the field must show
  // Controls().number instead of what was typed.
  bool NumberChanged(const std::string& text);

  // OK: the name with its half-width blanks made full-width, the entry and exit texts, the strategy
  // as shown, the presentation mode (1 random, else 2 back button, else 0) and the question choice
  // (the number, at least 1 and at most the count and 200, with bit 15 for all questions).
  FLOW_PROPERTY_VALUES Finish(const std::string& name, const std::string& entry, const std::string& exit) const;

 private:
  FLOW_PROPERTY_VALUES values_;
  STRATEGY_CHOICE strategies_;
  FLOW_PRESENTATION_CONTROLS controls_;
};

// The number field read as an unsigned number: 0 for an empty or non-numeric text, saturated at
// the largest int for more digits than that holds.
int ReadQuestionNumber(const std::string& text);
