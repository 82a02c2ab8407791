// The screen-group property dialog's rules without a window: the strategy list, the presentation
// controls as they open and as the author clicks them, the number field's bounds and what OK gives
// back.
#include "learning/flowprops.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// The parameter mode is the presentation: 0 plain, 1 random, 2 back button. In choice, bit 15
// means all questions and the rest is the number, so 0x8005 is "all" with 5 kept in the field.
// values.mode is something else, the switch for the strategy list, and is set by the test that
// needs it.
FLOW_PROPERTY_VALUES Values(int strategy, std::uint16_t mode, std::uint16_t choice, int count) {
  FLOW_PROPERTY_VALUES values;
  values.title = "Group";
  values.path = "C:\\courses\\c0000001";
  values.strategy = strategy;
  values.repetitionMode = mode;
  values.repetitionCount = choice;
  values.count = count;
  values.goals = {GOAL_INFO{"goal", "a", "b", "c", "ce"}};
  values.categories = {"cat"};
  return values;
}

// The items are in code page 932, so the wanted text is converted before the comparison.
bool Offers(const STRATEGY_CHOICE& choice, const std::string& utf8) {
  for (const std::string& item : choice.items)
    if (item == Sjis(utf8)) return true;
  return false;
}

TEST(FlowProperties, TheStrategyListLeavesOutTheQuestionSetWhereItMayNotBeChosen) {
  // The question set is item 3 of the full list of six. It is offered when the group already has
  // it, when the group has no strategy (-1) or when the list is unrestricted. Without it the later
  // items move up one place, so the game, strategy 4, is shown as item 3.
  struct Row {
    const char* name;
    int unrestricted;
    int strategy;
    bool mirn;     // "ＭＩＲＮ" offered
    int selected;  // the item shown selected
    int returned;  // what the dialog gives back untouched
  };
  const Row rows[] = {
      {"a game in a tree call", 0, 4, false, 3, 3},
      {"an inquiry in a tree call", 0, 5, false, 4, 4},
      {"below the question set", 0, 2, false, 2, 2},
      {"plain", 0, 0, false, 0, 0},
      {"the question set itself", 0, 3, true, 3, 3},
      {"none (an empty group)", 0, -1, true, -1, -1},
      {"unrestricted", 1, 4, true, 4, 4},
      {"a number the list lacks is kept", 0, 7, false, -1, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FLOW_PROPERTY_VALUES values = Values(row.strategy, 0, 0x8001, 5);
    // Any restriction hangs on this value: with 1 even a game gets the full list and stays at item
    // 4.
    values.mode = row.unrestricted;
    FlowPropertiesFormC form(values);
    const STRATEGY_CHOICE& choice = form.Strategies();
    EXPECT_EQ(Offers(choice, "ＭＩＲＮ"), row.mirn);
    EXPECT_EQ(choice.items.size(), row.mirn ? 6u : 5u);
    EXPECT_EQ(choice.items[0], "") << "item 0 is shown empty";
    EXPECT_EQ(choice.selected, row.selected);
    EXPECT_EQ(form.Finish("Group", "", "").strategy, row.returned);
  }
  // The game selected as item 3 of the short list stays the game: "ゲーム・シミュレーション".
  FlowPropertiesFormC game(Values(4, 0, 0x8001, 5));
  EXPECT_EQ(game.Strategies().items[3], Sjis("ゲーム・シミュレーション"));
  // A choice made by the author is its index; nothing selected counts as 0.
  game.SelectStrategy(1);
  EXPECT_EQ(game.Finish("Group", "", "").strategy, 1);
  // Clearing the selection counts as a choice and gives 0. This differs from a group that came
  // with -1 and was not touched, which gives -1 back.
  game.SelectStrategy(-1);
  EXPECT_EQ(game.Finish("Group", "", "").strategy, 0);
}

TEST(FlowProperties, PresentationControlsOpenFromTheStoredModeAndCount) {
  // Random and the back button disable each other, and the options are open just while random is
  // checked. The number is the stored word without bit 15, lowered to the count where it is
  // larger: 30 of 12 shows "12". Random is allowed up to 200 questions; with 250 a stored random
  // mode opens unchecked.
  struct Row {
    const char* name;
    std::uint16_t mode;
    std::uint16_t choice;
    int count;
    bool randomChecked, randomEnabled, backChecked, backEnabled, all, options;
    const char* number;
    const char* countLabel;
    std::uint16_t modeAfterOk;
  };
  const Row rows[] = {
      {"plain", 0, 0x8001, 12, false, true, false, true, true, false, "1", "/ 12", 0},
      {"random, all questions", 1, 0x8005, 12, true, true, false, false, true, true, "5", "/ 12", 1},
      {"random, a number", 1, 7, 12, true, true, false, false, false, true, "7", "/ 12", 1},
      {"back button", 2, 0x8003, 12, false, false, true, true, true, false, "3", "/ 12", 2},
      {"250 questions: random is closed and read as plain", 1, 0x8005, 250, false, false, false, true, true, false, "5",
       "/ 250", 0},
      {"exactly 200 questions may still be random", 1, 0x8005, 200, true, true, false, false, true, true, "5", "/ 200",
       1},
      {"a stored number above the count shows the count", 1, 30, 12, true, true, false, false, false, true, "12",
       "/ 12", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlowPropertiesFormC form(Values(0, row.mode, row.choice, row.count));
    const FLOW_PRESENTATION_CONTROLS& c = form.Controls();
    EXPECT_EQ(c.randomChecked, row.randomChecked);
    EXPECT_EQ(c.randomEnabled, row.randomEnabled);
    EXPECT_EQ(c.backChecked, row.backChecked);
    EXPECT_EQ(c.backEnabled, row.backEnabled);
    EXPECT_EQ(c.allQuestions, row.all);
    EXPECT_EQ(c.optionsEnabled, row.options);
    EXPECT_EQ(c.number, row.number);
    EXPECT_EQ(c.countLabel, row.countLabel);
    // Finish reads the controls as they opened, with no click before it, so a stored mode 1 that
    // could not be shown comes back as 0.
    EXPECT_EQ(form.Finish("Group", "", "").repetitionMode, row.modeAfterOk);
  }
}

// 250 questions with a stored random mode: OK gives 0, or 2 once the author checks the back button.
TEST(FlowProperties, TooManyQuestionsForRandomGiveThePlainOrBackButtonMode) {
  FlowPropertiesFormC form(Values(0, 1, 0x8005, 250));
  EXPECT_EQ(form.Finish("Group", "", "").repetitionMode, 0);
  form.ClickBack(true);
  EXPECT_FALSE(form.Controls().randomEnabled) << "random stays closed with too many questions";
  EXPECT_EQ(form.Finish("Group", "", "").repetitionMode, 2);
  // Unchecking the back button normally opens random again, as the next test shows with 12
  // questions. With 250 the limit still holds.
  form.ClickBack(false);
  EXPECT_FALSE(form.Controls().randomEnabled);
}

// Random presentation and the back button exclude each other while the dialog is open.
TEST(FlowProperties, RandomAndTheBackButtonCloseEachOther) {
  FlowPropertiesFormC form(Values(0, 0, 0x8001, 12));
  form.ClickRandom(true);
  EXPECT_FALSE(form.Controls().backEnabled);
  EXPECT_TRUE(form.Controls().optionsEnabled);
  form.ChooseAll(false);
  // False means that the typed text was accepted as it stands and the field need not be rewritten.
  EXPECT_FALSE(form.NumberChanged("4"));
  FLOW_PROPERTY_VALUES out = form.Finish("Group", "", "");
  EXPECT_EQ(out.repetitionMode, 1);
  // ChooseAll(false) cleared bit 15, so the word is the plain number.
  EXPECT_EQ(out.repetitionCount, 4) << "a number without bit 15";
  form.ClickRandom(false);
  EXPECT_TRUE(form.Controls().backEnabled);
  EXPECT_FALSE(form.Controls().optionsEnabled);
  form.ClickBack(true);
  EXPECT_FALSE(form.Controls().randomEnabled);
  out = form.Finish("Group", "", "");
  EXPECT_EQ(out.repetitionMode, 2);
  form.ClickBack(false);
  EXPECT_TRUE(form.Controls().randomEnabled);
  EXPECT_EQ(form.Finish("Group", "", "").repetitionMode, 0);
}

TEST(FlowProperties, TheNumberStaysWithinTheQuestions) {
  // The number is kept between 1 and the count, and replaced says whether the field had to be
  // rewritten. Empty text, zero and letters become 1, and twenty digits end at the count instead
  // of overflowing. With no questions the field shows 0 but OK gives 1. A 230 of 250 may stand in
  // the field, yet OK lowers it to the 200 that random takes.
  struct Row {
    const char* name;
    int count;
    const char* typed;
    bool replaced;
    const char* shown;
    std::uint16_t choice;  // after OK, "問題数指定" chosen
  };
  const Row rows[] = {
      {"within", 12, "7", false, "7", 7},
      {"above the count", 12, "30", true, "12", 12},
      {"empty", 12, "", true, "1", 1},
      {"zero", 12, "0", true, "1", 1},
      {"not a number", 12, "x", true, "1", 1},
      {"far too many digits", 12, "99999999999999999999", true, "12", 12},
      {"no questions at all", 0, "5", true, "0", 1},
      {"more than random takes", 250, "230", false, "230", 200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlowPropertiesFormC form(Values(0, 1, 0x8001, row.count));
    // Without this the stored 0x8001 would keep "all questions" chosen, and the word returned
    // would carry bit 15.
    form.ChooseAll(false);
    EXPECT_EQ(form.NumberChanged(row.typed), row.replaced);
    EXPECT_EQ(form.Controls().number, row.shown);
    EXPECT_EQ(form.Finish("Group", "", "").repetitionCount, row.choice);
  }
}

// Mode 1 with bit 15 and 5, OK without a change: the same word and mode, the goals carried through.
TEST(FlowProperties, OkWithoutChangesGivesBackWhatCame) {
  // Strategy 2 lies before the question set, so its place is the same in the short and the full
  // list.
  const FLOW_PROPERTY_VALUES given = Values(2, 1, 0x8005, 12);
  FlowPropertiesFormC form(given);
  const FLOW_PROPERTY_VALUES out = form.Finish(given.title, "in", "out");
  EXPECT_EQ(out.repetitionMode, 1);
  EXPECT_EQ(out.repetitionCount, 0x8005);
  EXPECT_EQ(out.strategy, 2);
  EXPECT_EQ(out.entryText, "in");
  EXPECT_EQ(out.exitText, "out");
  // The dialog has no control for goals and categories in this test, so they must come out equal
  // to what went in and not empty.
  EXPECT_EQ(out.goals, given.goals);
  EXPECT_EQ(out.categories, given.categories);
}

TEST(FlowProperties, HalfWidthBlanksOfTheNameBecomeFullWidth) {
  FlowPropertiesFormC form(Values(0, 0, 0x8001, 3));
  // Each half-width blank of the name is replaced singly, and the result is compared in code page
  // 932.
  EXPECT_EQ(form.Finish(Sjis("たし算 の 練習"), "a b", "").title, Sjis("たし算　の　練習"));
  EXPECT_EQ(form.Finish(Sjis("たし算 の 練習"), "a b", "").entryText, "a b") << "only the name is widened";
}

}  // namespace
