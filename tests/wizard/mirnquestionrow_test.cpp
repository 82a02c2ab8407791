// The question-row reader: one row with every kind of column, then a table of rows with scripted
// draws (the shuffle of the choices, answers naming choices by number, bad answers, the retry
// slot without a try-count column, ignored columns, a row without a question).
#include "wizard/mirnquestionrow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_ui.h"
#include "tests/wizard/scripted_random.h"
#include "tests/wizard/template_support.h"

namespace {

using platform::ui::ScopedRecordingUi;
using wizard_test::Box;
using wizard_test::ExpectBoxes;
using wizard_test::Joined;
using wizard_test::S;
using wizard_test::ScriptedRandomSource;

// The reader hands back CP932 bytes, while the literals in this file are UTF-8, so texts are
// converted before they are compared.
std::string U(const std::string& cp932) { return platform::text::ToUtf8Lossy(cp932); }

// Message slots with `count` texts in each of the given slots.
MirnMessageSlots SlotsWith(const std::vector<std::pair<int, int>>& counts) {
  // All the slots exist from the start and hold empty lists; only those named in `counts` get
  // texts, "m1", "m2" and so on, so {1, 4} puts four texts in slot 1.
  MirnMessageSlots slots(kMirnMessageSlotCount);
  for (auto [s, count] : counts) {
    for (int i = 0; i < count; ++i) slots[static_cast<std::size_t>(s)].push_back("m" + std::to_string(i + 1));
  }
  return slots;
}

// With identity maps a goal or category number from the template is also its slot number, so the
// expected values can be read straight from the cells. A test that needs another placement changes
// the map afterwards.
MirnWizardState IdentityState() {
  MirnWizardState state;
  state.goal_map = IdentitySlotMap();
  state.category_map = IdentitySlotMap();
  state.screen_template_folder = "C:\\templates\\";
  return state;
}

// The slots of the record that hold expected answers, as "slot:code:message slot:answers".
std::string FilledSlots(const MirnScnObjC& record) {
  std::string out;
  for (int s = 0; s < kMirnAnswerSlotCount; ++s) {
    const MirnAnswerSlot& slot = record.Slot(s);
    // Only an empty list is skipped. A slot holding one empty text still counts as filled and
    // prints as "1:R:1: ", which is how the cases tell an empty retry answer from none at all.
    if (slot.answers.empty()) continue;
    out += std::to_string(s) + ":" + std::string(1, slot.code) + ":" + std::to_string(slot.message_slot) + ":" +
           Joined(slot.answers) + " ";
  }
  return out;
}

}  // namespace

TEST(MirnQuestionRow, RowWithEveryKindOfColumn) {
  // Row numbers count from 1 and the column names are row 1, so the question line read below is
  // row 2, stored at index 1.
  MirnQuestionRows rows = wizard_test::RowsOf(
      {"id\t属性\t配点\t目標A\t目標B\t画面\t問題\t画面名\t回答待ち時間\t最大試行回数\t選択肢1\t選択肢2\t選択肢3\t正答\t"
       "応答カテゴリー1\t選択肢1に対するメッセージ\t選択肢2に対するメッセージ\t選択肢3に対するメッセージ\t最終メッセージ\tZ",
       "1\tA\t5\t2\t0\ts1.html\tどれ？\t画面1\t30\t2\tいぬ\tねこ\tとり\t2\t3\tはずれ\tちがいます\tおしい\tおわり\tz"});
  MirnWizardState state = IdentityState();
  std::swap(state.goal_map[2], state.goal_map[5]);  // template goal 2 sits in slot 5
  // The counts matter for the draws: slot 1 holds four texts, so the draw of 7 made for 正答 gives 7
  // mod 4 + 1 = 4, checked below as "DECIME".
  MirnMessageSlots slots = SlotsWith({{0, 3}, {1, 4}, {2, 2}});
  // Drawn before: ｉｄ, 選択肢１-３, 正答, 応答カテゴリー１, the three messages, 最終メッセージ, Ｚ, O and T.
  ScriptedRandomSource random({0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0});
  CMakeFrame frame(random);
  ScopedRecordingUi ui;
  std::string path;
  std::string question;
  std::string name;
  EXPECT_EQ(ReadQuestionRow(state, 2, rows, slots, frame, false, MirnTemplateKind::kPlain, random, path, question, name),
            kMirnRowRead);
  // The script has thirteen values, one for each draw listed above; a column that stopped drawing
  // would leave a value over and fail here.
  random.ExpectAllDrawn();
  ExpectBoxes(ui, {});
  EXPECT_EQ(path, "C:\\templates\\s1.html");
  EXPECT_EQ(U(question), "どれ？");
  EXPECT_EQ(U(name), "画面1");
  const MirnScnObjC& record = *frame.Record();
  EXPECT_EQ(record.GetValue("BL"), 'A');
  EXPECT_EQ(record.GetValue("SP"), 5);
  // The cell says goal 2, and the swapped map sends 2 to slot 5. Goal B's 0 stays 0.
  EXPECT_EQ(record.GetValue("GOALA"), 5);
  EXPECT_EQ(record.GetValue("GOALB"), 0);
  EXPECT_EQ(record.GetValue("WT"), 30);
  EXPECT_EQ(record.GetValue("CN"), 2);
  EXPECT_EQ(record.GetValue("DECIME"), 4);  // 7 mod 4 + 1 from the later-try messages
  EXPECT_EQ(record.GetValue("DECIMS"), 2);
  EXPECT_EQ(record.GetAnswerKind(), 1);
  // The correct choice, its retry, category 1 naming choice 3, and the message row of choice 1
  // (choices 2 and 3 are answered already).
  EXPECT_EQ(FilledSlots(record), "0:C:0:ねこ 1:R:1:ねこ 2:1:2:とり 26:g:26:いぬ ");
  // The slot is laid out with nine places whatever the number of choices: three messages, then six
  // empty texts, hence the eight separators.
  EXPECT_EQ(Joined(slots[26]), "はずれ|ちがいます|おしい||||||");
  EXPECT_EQ(Joined(slots[27]), "おわり");
  // The answer cell was filled in, so the choices keep the order of the template; the cases below
  // show that an empty one shuffles them.
  EXPECT_EQ(Joined(rows[1]->choices), "いぬ|ねこ|とり");
}

TEST(MirnQuestionRow, RowsWithScriptedDraws) {
  // 正答 is the eighth column here, which is why the messages for bad answers name 8(H).
  const std::vector<std::string> four_choices{"id\t問題\t回答待ち時間\t選択肢1\t選択肢2\t選択肢3\t選択肢4\t正答"};
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    // Counts from 1. Row 1 is the column names, and with two lines row 3 lies beyond the end.
    int row;
    // Chooses whether an answer is stored as the choice's position or as its text: the cell "13"
    // becomes "1","3" by number and "A","C" by text.
    bool by_number;
    MirnTemplateKind kind;
    // The shuffle results fit taking one choice per draw from those still left. Draws 1, 1, 0, 0
    // on A, B, C, D take B, then C from A, C, D, then A, then D. The correct choice A ends up
    // third, so it is stored as 3 by number. Draws 3, 0, 1, 0 give D, A, C, B in the same way.
    std::vector<int> draws;
    int status;
    std::string filled;   // FilledSlots of the record
    std::string choices;  // the row's choices afterwards
    // In these cases the kind follows the choices named by digit: "1" gives 1, "13" and "21" give
    // 2, while an empty cell or a choice's own text gives 0. A failed row leaves it at 0.
    int answer_kind;
    std::vector<Box> boxes;
  } cases[] = {
      // Draws: ｉｄ, four choices, 正答, then 4 for the shuffle, then O.
      {"empty answer: first choice, shuffled, by number", {four_choices[0], "1\tq\t\tA\tB\tC\tD\t"}, 2, true,
       MirnTemplateKind::kPlain, {0, 0, 0, 0, 0, 5, 1, 1, 0, 0, 0}, kMirnRowRead, "0:C:0:3 1:R:1: ", "B|C|A|D", 0, {}},
      {"empty answer: first choice, shuffled, by text", {four_choices[0], "1\tq\t\tA\tB\tC\tD\t"}, 2, false,
       MirnTemplateKind::kPlain, {0, 0, 0, 0, 0, 5, 3, 0, 1, 0, 0}, kMirnRowRead, "0:C:0:A 1:R:1: ", "D|A|C|B", 0, {}},
      {"13 of four choices by number", {four_choices[0], "1\tq\t\tA\tB\tC\tD\t13"}, 2, true, MirnTemplateKind::kPlain,
       {0, 0, 0, 0, 0, 0, 0}, kMirnRowRead, "0:C:0:\"1\",\"3\" 1:R:1: ", "A|B|C|D", 2, {}},
      {"13 of four choices by text", {four_choices[0], "1\tq\t\tA\tB\tC\tD\t13"}, 2, false, MirnTemplateKind::kPlain,
       {0, 0, 0, 0, 0, 0, 0}, kMirnRowRead, "0:C:0:\"A\",\"C\" 1:R:1: ", "A|B|C|D", 2, {}},
      {"a choice's text by number", {four_choices[0], "1\tq\t\tA\tB\tC\tD\tC"}, 2, true, MirnTemplateKind::kPlain,
       {0, 0, 0, 0, 0, 0, 0}, kMirnRowRead, "0:C:0:3 1:R:1: ", "A|B|C|D", 0, {}},
      {"5 of four choices", {four_choices[0], "1\tq\t\tA\tB\tC\tD\t5"}, 2, true, MirnTemplateKind::kPlain,
       {0, 0, 0, 0, 0, 0}, kMirnRowFailed, "", "A|B|C|D", 0,
       {{"確認", "問題テンプレート2行8(H)列の正答 5 は選択肢の中にはありません", 0}}},
      {"0 names no choice", {four_choices[0], "1\tq\t\tA\tB\tC\tD\t10"}, 2, true, MirnTemplateKind::kPlain,
       {0, 0, 0, 0, 0, 0}, kMirnRowFailed, "", "A|B|C|D", 0,
       {{"確認", "問題テンプレート2行8(H)列の正答 10 は選択肢の中にはありません", 0}}},
      {"a row too short for the answer column", {four_choices[0], "1\tq\t\tA\tB\tC\tD"}, 2, true,
       MirnTemplateKind::kPlain, {0, 0, 0, 0, 0, 0}, kMirnRowFailed, "", "A|B|C|D", 0,
       {{"確認", "問題テンプレート2行8(H)列の 正答  は認識できません。", platform::ui::MB_ICONQUESTION}}},
      {"no try-count column: an empty retry answer", {"id\t問題\t回答待ち時間\t正答", "1\tq\t\tx"}, 2, false,
       MirnTemplateKind::kWrongMessage, {0, 0, 0}, kMirnRowRead, "0:C:0:x 1:R:1: ", "", 0, {}},
      {"columns Z, O and T are ignored but drawn for", {"id\t問題\t回答待ち時間\tZ\tO\tT", "1\tq\t5\tz\to\tt"}, 2, false,
       MirnTemplateKind::kWrongMessage, {0, 0, 0, 0, 0, 0}, kMirnRowRead, "", "", 0, {}},
      {"a category answer by number", {"id\t問題\t回答待ち時間\t選択肢1\t選択肢2\t応答カテゴリー2", "1\tq\t\tA\tB\tB"}, 2,
       true, MirnTemplateKind::kPlain, {0, 0, 0, 0, 0}, kMirnRowRead, "3:2:3:2 ", "A|B", 0, {}},
      {"a category answer naming two choices", {"id\t問題\t回答待ち時間\t選択肢1\t選択肢2\t応答カテゴリー2", "1\tq\t\tA\tB\t21"},
       2, false, MirnTemplateKind::kPlain, {0, 0, 0, 0, 0}, kMirnRowRead, "3:2:3:\"B\",\"A\" ", "A|B", 2, {}},
      {"a bad category answer", {"id\t問題\t回答待ち時間\t選択肢1\t選択肢2\t応答カテゴリー2", "1\tq\t\tA\tB\t3"}, 2, false,
       MirnTemplateKind::kPlain, {0, 0, 0, 0}, kMirnRowFailed, "", "A|B", 0,
       {{"確認", "問題テンプレート2行6(F)列の応答カテゴリー２ 3 は選択肢の中にはありません", 0}}},
      {"a choice message by number",
       {"id\t問題\t回答待ち時間\t選択肢1\t選択肢2\t正答\t選択肢2に対するメッセージ", "1\tq\t\tA\tB\t1\tm2"}, 2, true,
       MirnTemplateKind::kPlain, {0, 0, 0, 0, 0, 0}, kMirnRowRead, "0:C:0:1 1:R:1: 27:h:26:2 ", "A|B", 1, {}},
      {"goal number out of range", {"id\t問題\t回答待ち時間\t目標A", "1\tq\t\t17"}, 2, false,
       MirnTemplateKind::kWrongMessage, {0}, kMirnRowFailed, "", "", 0,
       {{"確認", "目標は数字1～8および空白で入力してください。", 0}}},
      {"a bad point ends the row", {"id\t問題\t回答待ち時間\t配点\t正答", "1\tq\t\t100\tx"}, 2, false,
       MirnTemplateKind::kWrongMessage, {0}, kMirnRowFailed, "", "", 0,
       {{"確認", "配点は数字(0～99)または空白で入力してください。", 0}}},
      {"the column-name row", {four_choices[0], "1\tq\t\tA\tB\tC\tD\t1"}, 1, true, MirnTemplateKind::kPlain, {},
       kMirnRowColumnNames, "", "", 0, {}},
      {"a row beyond the rows", {four_choices[0], "1\tq\t\tA\tB\tC\tD\t1"}, 3, true, MirnTemplateKind::kPlain, {},
       kMirnRowNoQuestion, "", "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirnQuestionRows rows = wizard_test::RowsOf(c.lines);
    MirnWizardState state = IdentityState();
    // This has to be set before the row is read, because the answers are turned into numbers or
    // texts while reading.
    state.judge_by_number = c.by_number;
    MirnMessageSlots slots = SlotsWith({{0, 2}, {3, 1}});
    ScriptedRandomSource random(c.draws);
    CMakeFrame frame(random);
    ScopedRecordingUi ui;
    std::string path;
    std::string question;
    std::string name;
    EXPECT_EQ(ReadQuestionRow(state, c.row, rows, slots, frame, false, c.kind, random, path, question, name), c.status);
    // The number of draws also shows where a row stopped. A good answer among four choices takes
    // seven, while a bad one takes six because the row ends at 正答, before the draw for O.
    random.ExpectAllDrawn();
    // Failed rows expect an empty string here: no answer may stay in the record, not even one from
    // a later column, such as the "x" after the bad point of 100.
    EXPECT_EQ(FilledSlots(*frame.Record()), c.filled);
    // The column-name row has no choices to compare, and a row beyond the end has no element to
    // index.
    if (c.row <= static_cast<int>(rows.size()) && c.row > 1) {
      EXPECT_EQ(Joined(rows[static_cast<std::size_t>(c.row - 1)]->choices), c.choices);
    }
    EXPECT_EQ(frame.Record()->GetAnswerKind(), c.answer_kind);
    ExpectBoxes(ui, c.boxes);
    // Slots 26 and 27 are made afresh for every row.
    EXPECT_EQ(slots[26].size(), 9u);
    EXPECT_EQ(slots[27].size(), 1u);
  }
}

TEST(MirnQuestionRow, EmptyQuestionCellGivesStatus2) {
  MirnQuestionRows rows = wizard_test::RowsOf({"id\t問題\t回答待ち時間\t正答", "1\tq\t\tx"});
  // The row is built by hand with an empty question cell. Its "y" under 正答 must never be reached,
  // since the row ends at the question.
  auto empty = std::make_unique<CmirnItemTP>();
  empty->cells = {"2", "", "", "y"};
  rows.push_back(std::move(empty));
  MirnWizardState state = IdentityState();
  MirnMessageSlots slots = SlotsWith({{0, 1}});
  ScriptedRandomSource random({0});  // only ｉｄ is drawn for: the row ends at its question
  CMakeFrame frame(random);
  ScopedRecordingUi ui;
  // The outputs start with a value so that the checks below prove they are cleared even when the
  // row gives no question.
  std::string path = "old";
  std::string question = "old";
  std::string name = "old";
  EXPECT_EQ(ReadQuestionRow(state, 3, rows, slots, frame, true, MirnTemplateKind::kWrongMessage, random, path,
                            question, name),
            kMirnRowNoQuestion);
  random.ExpectAllDrawn();
  EXPECT_EQ(path, "");
  EXPECT_EQ(question, "");
  EXPECT_EQ(name, "");
  ExpectBoxes(ui, {});
}

TEST(MirnQuestionRow, ShortSlotListsAreGrown) {
  MirnQuestionRows rows = wizard_test::RowsOf({"id\t問題\t回答待ち時間\t最終メッセージ", "1\tq\t\tend"});
  MirnWizardState state = IdentityState();
  // The list starts without a single slot, unlike in the other tests, so the reader itself has to
  // make room before it stores the final message in slot 27.
  MirnMessageSlots slots;
  ScriptedRandomSource random({0, 0, 0});
  CMakeFrame frame(random);
  std::string path;
  std::string question;
  std::string name;
  EXPECT_EQ(ReadQuestionRow(state, 2, rows, slots, frame, false, MirnTemplateKind::kPlain, random, path, question, name),
            kMirnRowRead);
  // This must stop the test on failure, because the next check indexes slot 27.
  ASSERT_EQ(slots.size(), static_cast<std::size_t>(kMirnMessageSlotCount));
  EXPECT_EQ(slots[27], StringList{"end"});
}
