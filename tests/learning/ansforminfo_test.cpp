// The rules of the answer-format page that need no window: kinds and codes, the enable rules, the
// response-code lists, goals, points, expected answers, dropped choices and the page's own search.
#include "learning/ansforminfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "flowfile/flwobj.h"
#include "platform/text/cp932.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

TEST(AnsformKinds, CodesAndKindsMapBothWaysWithUnknownValues) {
  struct Row {
    int kind;
    int code;
    int radio;
  };
  // Neither mapping is a fixed offset: kind 4 has code 8 and kind 8 has code 10, and the radio ids
  // of kinds 8 and 9 are swapped against the kind order.
  const Row rows[] = {{0, 1, 1324}, {1, 2, 1325}, {2, 3, 1326}, {3, 4, 1327},  {4, 8, 1328},  {5, 5, 1329},
                      {6, 6, 1330}, {7, 7, 1331}, {8, 10, 1333}, {9, 9, 1332}, {10, 11, 1334}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(AnswerKindToCode(row.kind), row.code);
    EXPECT_EQ(AnswerCodeToKind(row.code), row.kind);
    EXPECT_EQ(AnswerKindRadioId(row.kind), row.radio);
  }
  // Unknown values fall back to the first kind in both directions, kind 0 and code 1, which map to
  // each other.
  for (int code : {-1, 0, 12, 255}) EXPECT_EQ(AnswerCodeToKind(code), 0) << code;
  for (int kind : {-1, 11, 99}) EXPECT_EQ(AnswerKindToCode(kind), 1) << kind;
}

TEST(AnsformKinds, EnableAndShowRulesForEveryKind) {
  struct Row {
    int kind;
    std::vector<int> radios;  // the kinds whose radios are enabled
    bool choices, width, height, vertical, judge, horizontal, buttonsShown;
  };
  // The radios form closed groups: 0, 2, 3; 1, 4; 5, 6; 8, 9; and 7 and 10 alone. A kind can
  // change only within its group, so each member of a group lists the same radios, its own
  // included.
  const Row rows[] = {
      {0, {0, 2, 3}, true, false, false, true, true, true, true},
      {1, {1, 4}, true, false, false, true, true, true, true},
      {2, {0, 2, 3}, true, false, false, false, true, false, true},
      {3, {0, 2, 3}, true, false, true, false, true, false, true},
      {4, {1, 4}, true, false, true, false, true, false, true},
      {5, {5, 6}, false, true, false, true, false, false, true},
      {6, {5, 6}, false, true, true, true, false, false, true},
      {7, {7}, true, false, false, false, false, false, false},
      {8, {8, 9}, true, false, false, false, true, false, true},
      {9, {8, 9}, false, false, false, true, false, false, true},
      {10, {10}, false, false, false, false, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    const ANSFORM_CONTROL_STATE state = AnsformControlState(row.kind, false);
    // All kinds are checked, not just the listed ones, so a radio that is wrongly enabled fails
    // too.
    for (int k = 0; k < kAnswerKindCount; ++k) {
      const bool expected = std::find(row.radios.begin(), row.radios.end(), k) != row.radios.end();
      EXPECT_EQ(state.radioEnabled[static_cast<std::size_t>(k)], expected) << "radio of kind " << k;
    }
    EXPECT_EQ(state.choicesEditable, row.choices);
    EXPECT_EQ(state.choiceButtonsEnabled, row.choices);
    // Shown and enabled are separate states: kind 7 has editable choices and enabled buttons, yet
    // the buttons are hidden.
    EXPECT_EQ(state.choiceButtonsShown, row.buttonsShown);
    EXPECT_EQ(state.widthEnabled, row.width);
    EXPECT_EQ(state.heightEnabled, row.height);
    EXPECT_EQ(state.verticalEnabled, row.vertical);
    EXPECT_EQ(state.judgeByNumberEnabled, row.judge);
    EXPECT_EQ(state.horizontalEnabled, row.horizontal);
  }
  // A one-line input may become multi-line but never a radio button.
  const ANSFORM_CONTROL_STATE line = AnsformControlState(5, false);
  EXPECT_TRUE(line.radioEnabled[6]);
  EXPECT_FALSE(line.radioEnabled[0]);
  // Vertical writing closes the horizontal arrangement.
  EXPECT_FALSE(AnsformControlState(0, true).horizontalEnabled);
  // Kinds 0 and 1 are the two whose horizontal arrangement is open without vertical writing, so
  // both are tried with it.
  EXPECT_FALSE(AnsformControlState(1, true).horizontalEnabled);
}

TEST(AnsformResponseCodes, ListsComeFromSystemIniAndTheMainFlowsCategories) {
  vt_test::TempDir dir;
  const std::string ini =
      "[match_category]\r\nsize=3\r\n1=" + Sjis("(空白):なし") + "\r\n2=\r\n3=Z:" + Sjis("該当なし") +
      "\r\n[match_type]\r\nsize=2\r\n2=B:second\r\n1=A:first\r\n"
      "[match_status]\r\nsize=1\r\n1=S:only\r\n2=T:beyond the size\r\n"
      "[match_custom]\r\nsize=2\r\n1=" + std::string(300, 'x') + "\r\n";
  vt_test::WriteFileBytes(dir / "system.ini", ini);
  // A category's code comes from its position: the first gets 1, the tenth 0, the sixteenth f and
  // the seventeenth a blank. Unnamed categories are left out without shifting the codes of later
  // ones.
  StringList categories(17);
  categories[0] = Sjis("正解");
  categories[9] = "ten";
  categories[15] = "sixteen";
  categories[16] = "seventeen";
  const RESPONSE_CODE_LISTS lists = ReadResponseCodeLists(vt_test::InternalPath(dir / "system.ini"), categories);
  // The items of system.ini come first and the categories follow. The empty key 2 adds no item.
  EXPECT_EQ(lists.lists[0], (StringList{Sjis("(空白):なし"), "Z:" + Sjis("該当なし"), "1:(C01)" + Sjis("正解"),
                                        "0:(C10)ten", "f:(C16)sixteen", " :(C17)seventeen"}));
  EXPECT_EQ(lists.lists[1], (StringList{"A:first", "B:second"})) << "in number order";
  EXPECT_EQ(lists.lists[2], StringList{"S:only"}) << "keys beyond the size are not read";
  ASSERT_EQ(lists.lists[3].size(), 1u);
  // A value of 300 characters comes back cut to 259. Key 2 is within the size but absent, and it
  // adds no item.
  EXPECT_EQ(lists.lists[3][0].size(), 259u);
  EXPECT_TRUE(lists.Any());

  struct Item {
    std::string item;
    std::string code;
  };
  // The code is what stands before the colon, except that the (空白) item gives an empty string. The
  // blank of the seventeenth category is a code of its own and must not be trimmed into that empty
  // one.
  for (const Item& row : {Item{Sjis("(空白):なし"), ""}, Item{"Z:" + Sjis("該当なし"), "Z"}, Item{" :(C17)x", " "},
                          Item{"1:(C01)a", "1"}}) {
    SCOPED_TRACE(row.item);
    EXPECT_EQ(ResponseCodeOfItem(row.item), row.code);
  }
}

TEST(AnsformResponseCodes, AHugeSizeReadsOnlyTheKeysPresent) {
  vt_test::TempDir dir;
  // Counting up to this size would take billions of lookups, so the reader has to go by the keys
  // that exist. Keys such as 01, -1 and x are not taken for numbers in the list. The second size
  // does not even fit a 64-bit integer, and the read must still return.
  vt_test::WriteFileBytes(dir / "system.ini",
                          "[match_type]\r\nsize=2147483647\r\n1=A\r\n5=E\r\n01=zero-led\r\n-1=minus\r\nx=y\r\n"
                          "[match_status]\r\nsize=99999999999999999999\r\n3=C\r\n");
  const RESPONSE_CODE_LISTS lists = ReadResponseCodeLists(vt_test::InternalPath(dir / "system.ini"), {});
  EXPECT_EQ(lists.lists[1], (StringList{"A", "E"}));
  EXPECT_TRUE(lists.lists[0].empty());
}

// An item ending on half a double-byte character loses the half; one that was only that half is
// no item.
TEST(AnsformResponseCodes, AnItemEndingOnALeadByteLosesIt) {
  vt_test::TempDir dir;
  // 0x96 is a lead byte in cp932 and has no second half here. Item 1 keeps its A, item 2 has
  // nothing left, and B moves up to second place.
  vt_test::WriteFileBytes(dir / "system.ini", "[match_type]\r\nsize=3\r\n1=A\x96\r\n2=\x96\r\n3=B\r\n");
  const RESPONSE_CODE_LISTS lists = ReadResponseCodeLists(vt_test::InternalPath(dir / "system.ini"), {});
  EXPECT_EQ(lists.lists[1], (StringList{"A", "B"}));
}

TEST(AnsformResponseCodes, NoFileAndNoCategoriesGiveNoMenu) {
  vt_test::TempDir dir;
  // The directory is empty, so a missing system.ini counts as one without items. Two unnamed
  // categories add nothing either.
  EXPECT_FALSE(ReadResponseCodeLists(vt_test::InternalPath(dir / "system.ini"), {"", ""}).Any());
  const RESPONSE_CODE_LISTS only = ReadResponseCodeLists(vt_test::InternalPath(dir / "system.ini"), {"", "b"});
  // The code is 2 although this is the only item, because it follows the category's position and
  // not its place in the menu.
  EXPECT_EQ(only.lists[0], StringList{"2:(C02)b"});
}

TEST(AnsformResponseCodes, TheShippedSystemIniHasABlankItemInEveryList) {
  const std::filesystem::path shipped = std::filesystem::path(VT_SOURCE_DIR) / "resources" / "bin" / "system.ini";
  // With no categories passed, the first list too holds only what the shipped file gives.
  const RESPONSE_CODE_LISTS lists = ReadResponseCodeLists(vt_test::InternalPath(shipped), {});
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(lists.lists[i].empty());
    EXPECT_EQ(ResponseCodeOfItem(lists.lists[i][0]), "");
  }
}

TEST(AnsformGoals, LabelsAndThePicker) {
  GoalList goals(3);
  // The fifth part, "ce", does not show up in the sentence. A goal with no parts gives an empty
  // sentence, not bare brackets.
  goals[0] = {Sjis("文章を"), "a", "b", "c", "ce"};
  goals[2] = {"  text", "x", "y", "z", "me"};
  const StringList sentences = GoalSentences(goals);
  ASSERT_EQ(sentences.size(), 3u);
  EXPECT_EQ(sentences[0], Sjis("文章を(a)b(によって)c(事ができる)"));
  EXPECT_EQ(sentences[1], "");
  EXPECT_EQ(sentences[2], Sjis("text(x)y(によって)z(事ができる)")) << "leading blanks trimmed";

  // Goal values count from 1, with 0 for none: value 3 is the sentence at index 2, and 4 is past
  // the end.
  EXPECT_EQ(GoalLabelText(sentences, 0), "");
  EXPECT_EQ(GoalLabelText(sentences, 3), sentences[2]);
  EXPECT_EQ(GoalLabelText(sentences, 4), "");

  struct Row {
    int current;
    int preselect;
  };
  // The preselection is an index into the entries, not a goal value. Goal 2 is empty and has no
  // entry, so value 3 sits at index 2 and value 2 gives -1. A negative value picks the "none"
  // entry like 0.
  for (const Row& row : {Row{0, 0}, Row{1, 1}, Row{2, -1}, Row{3, 2}, Row{-4, 0}}) {
    SCOPED_TRACE(row.current);
    const GOAL_PICK_LIST pick = MakeGoalPickList(sentences, row.current);
    EXPECT_EQ(pick.entries, (StringList{Sjis("　　　なし"), sentences[0], sentences[2]}));
    EXPECT_EQ(pick.values, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(pick.preselect, row.preselect);
  }
  // Value 17 reads as 16.
  StringList sixteen(16);
  for (int i = 0; i < 16; ++i) sixteen[static_cast<std::size_t>(i)] = "goal " + std::to_string(i + 1);
  const GOAL_PICK_LIST pick = MakeGoalPickList(sixteen, 17);
  // Without this check a preselection of -1 would turn into a huge index on the next line.
  ASSERT_GE(pick.preselect, 0);
  EXPECT_EQ(pick.values[static_cast<std::size_t>(pick.preselect)], 16);
}

TEST(AnsformGoals, TheMainScreenGroupGivesGoalsAndCategories) {
  vt_test::CourseFixture course;
  GoalList goals;
  // Filled beforehand to show that a failed read empties the categories.
  StringList categories = {"stale"};
  EXPECT_FALSE(ReadMainFlowGoals(goals, categories)) << "no MAIN entry";
  EXPECT_TRUE(categories.empty());

  // The entry names the file with its extension, while the file manager is asked for it without.
  ASSERT_TRUE(GetAppEnv().WriteCapString("COMMON", "MAIN", "f0000001.flw"));
  std::shared_ptr<DFlwObjC> flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
  ASSERT_NE(flow, nullptr);
  GoalList stored(1);
  stored[0] = {"text", "a", "b", "c", "ce"};
  // The goals are set on the object the file manager hands out and no save is called here, so the
  // read below has to go through the same manager.
  flow->SetGoals(stored, {"first", "", "third"});
  ASSERT_TRUE(ReadMainFlowGoals(goals, categories));
  EXPECT_EQ(goals, stored);
  EXPECT_EQ(categories, (StringList{"first", "", "third"}));
  // The file manager is reached through a global function, so the changed flow is dropped here
  // instead of being left for later tests.
  GetFileManager().DiscardAll();
}

TEST(AnsformPoints, EmptyTakesTheLargestScoreAndADifferentValueAsks) {
  // The largest score is 5. The "x" is no number and does not count.
  const std::vector<ExpectedRow> rows = {{"", "", "", "3", "a", ""}, {"", "", "", "5", "b", ""},
                                         {"", "", "", "2", "c", ""}, {"", "", "", "x", "d", ""}};
  struct Row {
    std::string cell;
    bool answer;
    int points;
    int asked;  // the largest score shown in the question, 0 when not asked
  };
  // An empty cell, "0" and "abc" all count as no points given and take 5 without a question. Only
  // 4, a real value that differs from 5, asks: a yes takes 5 and a no keeps 4.
  for (const Row& row : {Row{"", false, 5, 0}, Row{"0", true, 5, 0}, Row{"4", false, 4, 5}, Row{"4", true, 5, 5},
                         Row{"5", false, 5, 0}, Row{"abc", false, 5, 0}}) {
    SCOPED_TRACE(row.cell);
    // Reset for every row, so 0 after the call means the question was never put.
    int asked = 0;
    EXPECT_EQ(ResolvePoints(row.cell, rows, [&](int largest) {
                asked = largest;
                return row.answer;
              }),
              row.points);
    EXPECT_EQ(asked, row.asked);
  }
  EXPECT_EQ(ResolvePoints("7", {}, [](int) { return true; }), 7) << "no scores: nothing to ask";
}

TEST(AnsformExpected, RowsBackToExpectedAnswersWithQuoting) {
  EXPANS_ITEM item;
  item.flag1 = '1';
  item.flag2 = ' ';
  item.flag3 = '0';
  item.value = 0;
  item.text1 = "x";
  item.text2 = "memo";
  // Blank flags, a third flag of '0' and a score of 0 are all shown as empty cells.
  EXPECT_EQ(ExpectedToRow(item), (ExpectedRow{"1", "", "", "", "x", "memo"}));
  item.value = 4;
  EXPECT_EQ(ExpectedToRow(item)[kExpScore], "4");

  struct Row {
    int kind;
    std::string content;
    std::string stored;
  };
  // Kinds 1 and 6 store their content in quotes, and content that already has them is not quoted
  // twice. The other kinds tried store it as typed.
  for (const Row& row : {Row{1, "a", "\"a\""}, Row{1, "\"a\",\"b\"", "\"a\",\"b\""}, Row{6, "b", "\"b\""},
                         Row{0, "a", "a"}, Row{4, "a", "a"}, Row{5, "a", "a"}}) {
    SCOPED_TRACE(row.kind);
    FDScnExpAnssC out;
    // A flag cell longer than one character keeps only its first, so "ST" becomes 'S', and an
    // empty cell becomes a blank.
    RowsToExpected({{"A", "", "ST", "12", row.content, "free"}}, row.kind, out);
    EXPANS_ITEM back;
    ASSERT_TRUE(out.GetAt(0, &back));
    EXPECT_EQ(out.GetCount(), 1);
    EXPECT_EQ(back.flag1, 'A');
    EXPECT_EQ(back.flag2, ' ');
    EXPECT_EQ(back.flag3, 'S');
    EXPECT_EQ(back.value, 12);
    EXPECT_EQ(back.text1, row.stored);
    EXPECT_EQ(back.text2, "free");
  }
}

TEST(AnsformDrop, NumberOrTextQuotedAndAppendedForCodes2And8) {
  struct Row {
    std::string cell;
    bool byNumber;
    int code;
    std::string result;
  };
  // The choice index 1 counts from 0, so by number it is written as 2. Codes 2 and 8 quote it and
  // append it after a comma: "pear" becomes "pear","apple". The other codes replace the cell, so
  // "old" is lost. The last argument is a code, not a kind as in RowsToExpected: kind 4 is code 8.
  for (const Row& row : {Row{"", false, 1, "apple"}, Row{"old", false, 1, "apple"}, Row{"", true, 3, "2"},
                         Row{"", false, 2, "\"apple\""}, Row{"\"pear\"", false, 2, "\"pear\",\"apple\""},
                         Row{"\"1\"", true, 8, "\"1\",\"2\""}, Row{"", true, 8, "\"2\""}}) {
    SCOPED_TRACE(row.cell + "/" + std::to_string(row.code));
    EXPECT_EQ(ComposeDroppedChoice(row.cell, 1, "apple", row.byNumber, row.code), row.result);
  }
}

TEST(AnsformGroup, SelectionWithoutTheOwnColumn) {
  // Indexes 0, 1 and 3 are selected and 1 is the own column, which leaves 0 and 3, stored counting
  // from 1 as 1 and 4.
  EXPECT_EQ(GroupFromSelection({true, true, false, true}, 1), (std::vector<unsigned>{1, 4}));
  EXPECT_TRUE(GroupFromSelection({false, true}, 1).empty());
}

// The lower-case "cat" occurs in one choice, in the content of the first expected row and in the
// free text of the second. "Cat food" matches only when case is ignored, so one sample serves the
// searches with and without case.
ANSFORM_TEXTS SampleTexts(bool editable) {
  ANSFORM_TEXTS texts;
  texts.choices = {"cat", "dog", "Cat food"};
  texts.choicesEditable = editable;
  texts.expected = {{"", "", "", "", "a cat", "no"}, {"", "", "", "", "none", "cat again"}};
  return texts;
}

TEST(AnsformSearch, FindsInChoicesThenExpectedContentAndFreeText) {
  ANSFORM_TEXTS texts = SampleTexts(false);
  FIND_PARAMS params;
  params.searchText = "cat";
  params.matchCase = 1;
  ANSFORM_PLACE place;
  // A place holds the part, 0 for choices and 1 for expected answers, then the column and the row.
  const std::vector<ANSFORM_PLACE> expected = {{0, 0, 0}, {1, kExpContent, 0}, {1, kExpFree, 1}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    // The place is both where the search starts and where its hit is written, so repeated calls
    // walk through the hits. A default place starts at the top.
    ASSERT_TRUE(AnsformSearchStep(texts, params, LearnSearchFrom::kAfterPosition, place));
    EXPECT_EQ(place, expected[i]);
  }
  EXPECT_FALSE(AnsformSearchStep(texts, params, LearnSearchFrom::kAfterPosition, place));
  EXPECT_EQ(place, expected.back()) << "a miss keeps the place";

  params.matchCase = 0;
  place = {0, 0, 0};
  // The search begins behind the given place, so the "cat" at row 0 is not found again.
  ASSERT_TRUE(AnsformSearchStep(texts, params, LearnSearchFrom::kAfterPosition, place));
  EXPECT_EQ(place, (ANSFORM_PLACE{0, 0, 2})) << "without case \"Cat food\" matches";

  // Only before the place: from the start up to it.
  place = {1, kExpContent, 0};
  // The place itself also holds a match but is left out. The hit is the first one counted from the
  // start, not "Cat food", which lies closer to the place.
  ASSERT_TRUE(AnsformSearchStep(texts, params, LearnSearchFrom::kBeforePosition, place));
  EXPECT_EQ(place, (ANSFORM_PLACE{0, 0, 0}));
  place = {0, 0, 0};
  EXPECT_FALSE(AnsformSearchStep(texts, params, LearnSearchFrom::kBeforePosition, place));
  place = {};
  EXPECT_FALSE(AnsformSearchStep(texts, params, LearnSearchFrom::kBeforePosition, place)) << "no place: nothing before";
  ASSERT_TRUE(AnsformSearchStep(texts, params, LearnSearchFrom::kStart, place));
  EXPECT_EQ(place, (ANSFORM_PLACE{0, 0, 0}));
}

TEST(AnsformSearch, ReplaceAllIsOnePassAndLeavesClosedChoices) {
  for (bool editable : {false, true}) {
    SCOPED_TRACE(editable);
    ANSFORM_TEXTS texts = SampleTexts(editable);
    FIND_PARAMS params;
    params.searchText = "cat";
    params.replaceText = "bobcat";  // holds the search text
    params.mode = 2;
    ANSFORM_PLACE place;
    // One call replaces everything. Each text is passed over once, so the "cat" inside a fresh
    // "bobcat" is not replaced again. Case is ignored by default here, which is why "Cat food"
    // changes too. Closed choices are skipped, and the call still succeeds through the expected
    // answers.
    ASSERT_TRUE(AnsformSearchStep(texts, params, LearnSearchFrom::kAfterPosition, place));
    EXPECT_EQ(texts.choices[0], editable ? "bobcat" : "cat");
    EXPECT_EQ(texts.choices[2], editable ? "bobcat food" : "Cat food");
    EXPECT_EQ(texts.expected[0][kExpContent], "a bobcat");
    EXPECT_EQ(texts.expected[1][kExpFree], "bobcat again");
    EXPECT_EQ(texts.expected[0][kExpFree], "no");
  }
}

TEST(AnsformSearch, ReplaceAtThePlace) {
  ANSFORM_TEXTS texts = SampleTexts(false);
  FIND_PARAMS params;
  params.searchText = "cat";
  params.replaceText = "cow";
  params.mode = 1;
  // The choice does match, but the list is closed. This gets its own result, so a caller can tell
  // it from a place without a match.
  EXPECT_EQ(AnsformReplaceAt(texts, params, {0, 0, 0}), PlaceReplace::kNotEditable);
  EXPECT_EQ(texts.choices[0], "cat");
  texts.choicesEditable = true;
  EXPECT_EQ(AnsformReplaceAt(texts, params, {0, 0, 0}), PlaceReplace::kReplaced);
  EXPECT_EQ(texts.choices[0], "cow");
  texts.expected[1][kExpFree] = "cat cat";
  EXPECT_EQ(AnsformReplaceAt(texts, params, {1, kExpFree, 1}), PlaceReplace::kReplaced);
  EXPECT_EQ(texts.expected[1][kExpFree], "cow cat") << "the first occurrence only";
  EXPECT_EQ(AnsformReplaceAt(texts, params, {1, kExpScore, 1}), PlaceReplace::kNoMatch) << "only columns 4 and 5";
  // The content of this row is "none", so nothing is replaced there although the free text beside
  // it still holds a "cat".
  EXPECT_EQ(AnsformReplaceAt(texts, params, {1, kExpContent, 1}), PlaceReplace::kNoMatch);
  // A default place points at no text, so it gives no match.
  EXPECT_EQ(AnsformReplaceAt(texts, params, {}), PlaceReplace::kNoMatch);
}

}  // namespace
