// The cell checks of question rows (point, screen, wait time, try count, correct answer,
// response category), the question order, the first free screen and screen-group ids and the
// column labels of messages.
#include "wizard/mirncells.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/wizard/scripted_random.h"
#include "tests/wizard/template_support.h"

namespace {

using platform::ui::ScopedRecordingUi;
using wizard_test::Box;
using wizard_test::ExpectBoxes;
using wizard_test::Joined;
using wizard_test::S;

// Drives the cell readers of the question template, and a few helpers around them, through tables
// of cases. A cell test builds a frame and calls one reader, then compares the return value, the
// text or number handed back, what the frame's record now holds, and the exact message boxes
// shown. Refused input is checked as closely as accepted input, since a reader must leave the
// record without a half-made entry. The id tests work on real files in a temporary folder.
// Expected texts are written in UTF-8, while the program's own strings are converted before the
// comparison.
constexpr std::uint32_t kQuestion = platform::ui::MB_ICONQUESTION;

// A template whose column 3 holds `cells` in rows 2, 3, ...
MirnQuestionRows ColumnRows(const std::vector<std::string>& cells) {
  // The heading is row 1 and rows count from 1, so cells[i] lies in row i + 2; columns count from
  // 0, so column 3 is the fourth field. With cells {"10", ""}, row 3 is the empty cell below the
  // 10.
  std::vector<std::string> lines{"id\t問題\t回答待ち時間\tc"};
  for (std::size_t i = 0; i < cells.size(); ++i) lines.push_back(std::to_string(i + 1) + "\tq\t5\t" + cells[i]);
  return wizard_test::RowsOf(lines);
}

// Every slot leads to itself, as if no category had been moved; a case that needs a moved one
// exchanges entries afterwards.
MirnWizardState IdentityState() {
  MirnWizardState state;
  state.goal_map = IdentitySlotMap();
  state.category_map = IdentitySlotMap();
  return state;
}

}  // namespace

// An empty cell takes the nearest filled value above it: with {"30", "", ""} row 4 reads 30. With
// nothing above, the readers differ: points and wait time give 0, the try count gives 1, and the
// screen is refused. The points are judged after rounding, so 99.5 fails as 100 while 1.4 is
// stored as 1, though the text handed back stays "1.4".
TEST(MirnCells, PointWaitTimeTryCountAndScreenCells) {
  enum Check { kPoint, kWait, kTry, kScreen };
  struct Case {
    const char* name;
    Check check;
    std::vector<std::string> cells;  // rows 2, 3, ... of the column
    int row;
    bool ok;
    int stored;  // SP, WT or CN as the record holds it; the try count for kTry
    // The text the reader hands back, which for refused points and wait times is still the refused
    // text. Left empty for the try count, whose reader returns no text.
    std::string value;
    std::vector<Box> boxes;
  } cases[] = {
      {"point", kPoint, {"10"}, 2, true, 10, "10", {}},
      {"empty point under a row with 10", kPoint, {"10", ""}, 3, true, 10, "10", {}},
      {"point 99.5 rounds to 100", kPoint, {"99.5"}, 2, false, 0, "99.5",
       {{"確認", "配点は数字(0～99)または空白で入力してください。", 0}}},
      {"point -1", kPoint, {"-1"}, 2, false, 0, "-1", {{"確認", "配点は数字(0～99)または空白で入力してください。", 0}}},
      {"point with a letter", kPoint, {"1a"}, 2, false, 0, "1a",
       {{"確認", "配点は数字(0～99)または空白で入力してください。", 0}}},
      {"point 99", kPoint, {"99"}, 2, true, 99, "99", {}},
      {"point 1.4", kPoint, {"1.4"}, 2, true, 1, "1.4", {}},
      {"no point anywhere", kPoint, {"", ""}, 3, true, 0, "", {}},
      {"wait time", kWait, {"120"}, 2, true, 120, "120", {}},
      {"empty wait time carried down", kWait, {"30", "", ""}, 4, true, 30, "30", {}},
      {"no wait time", kWait, {""}, 2, true, 0, "", {}},
      {"wait time of four digits", kWait, {"1234"}, 2, false, 0, "1234",
       {{"確認", "回答待ち時間は半角数字３文字以内で入力してください。", 0}}},
      {"wait time with a letter", kWait, {"12a"}, 2, false, 0, "12a",
       {{"確認", "回答待ち時間は半角の数字で入力してください。", 0}}},
      {"wait time in full-width digits", kWait, {"１２"}, 2, false, 0, "１２",
       {{"確認", "回答待ち時間は半角の数字で入力してください。", 0}}},
      {"try count empty everywhere", kTry, {"", ""}, 3, true, 1, "", {}},
      {"try count 0", kTry, {"0"}, 2, true, 0, "", {}},
      {"try count carried down", kTry, {"3", ""}, 3, true, 3, "", {}},
      {"try count 10", kTry, {"10"}, 2, false, -1, "",
       {{"確認", "最大試行回数は半角数字1文字(1～9)で入力してください", 0}}},
      {"try count letter", kTry, {"a"}, 2, false, -1, "",
       {{"確認", "最大試行回数は半角数字1文字(1～9)で入力してください", 0}}},
      {"screen carried down", kScreen, {"s1.html", ""}, 3, true, 0, "s1.html", {}},
      {"no screen", kScreen, {""}, 2, false, 0, "",
       {{"確認", "問題テンプレート2行目の画面欄が記入されていません。", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirnQuestionRows rows = ColumnRows(c.cells);
    ScopedRecordingUi ui;
    wizard_test::ScriptedRandomSource random;
    CMakeFrame frame(random);
    // Both outputs start with values that no case expects, so a reader that forgets to set its
    // output is noticed, also where the right result is an empty text.
    std::string value = "left over";
    int try_count = 77;
    bool ok = false;
    int stored = 0;
    switch (c.check) {
      case kPoint:
        ok = ReadPointCell(frame, c.row, 3, rows, value);
        stored = frame.Record()->GetValue("SP");
        break;
      case kWait:
        ok = ReadWaitTimeCell(frame, c.row, 3, rows, value);
        stored = frame.Record()->GetValue("WT");
        break;
      case kTry:
        ok = ReadTryCountCell(frame, c.row, 3, rows, try_count);
        stored = try_count;
        // An accepted count must reach the record as well as the output; for a refused one the
        // output is -1.
        if (ok) {
          EXPECT_EQ(frame.Record()->GetValue("CN"), try_count);
        }
        // This reader does not get the text, so the start value is cleared to match the table.
        value = "";
        break;
      case kScreen:
        // The screen reader works without the frame, so there is no record value to compare and
        // stored stays 0.
        ok = ReadScreenCell(c.row, 3, rows, value);
        break;
    }
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(platform::text::ToUtf8Lossy(value), c.value);
    ExpectBoxes(ui, c.boxes);
  }
}

// The correct message number is the draw reduced by the number of texts, plus 1: 7 with three
// texts gives 7 % 3 + 1 = 2. From the second try on c1 counts instead of c0. The case with c1 = 2
// also gives 2, so it is the next one, with c1 = 0 and result 0, that tells the two counts apart.
// Both true/false kinds turn signs such as Ｔ or ０ into ○ or × and, like the questionnaire, pass
// without any message.
TEST(MirnCells, CorrectAnswerCell) {
  struct Case {
    const char* name;
    MirnTemplateKind kind;
    std::string answer;
    // The draw is handed to the reader as an argument, which is why the random source below gets
    // no script.
    int random;
    int try_count;
    bool last;
    // Numbers of texts for the correct answer, for the correct answer on a later try, and for the
    // last question of the course. The last one is asked for only when `last` is set, and not for
    // a questionnaire.
    int c0, c1, c14;
    bool ok;
    std::string answer_out;
    int decime;
    std::string slot0;  // answers of the correct slot, joined
    std::string slot1;  // answers of the retry slot, joined
    std::vector<Box> boxes;
  } cases[] = {
      {"Ｔ becomes ○", MirnTemplateKind::kWrongMessage, "Ｔ", 0, 0, false, 1, 0, 0, true, "○", 1, "○", "", {}},
      {"f becomes ×", MirnTemplateKind::kWrongMessage, "f", 0, 0, false, 1, 0, 0, true, "×", 1, "×", "", {}},
      {"正 becomes ○", MirnTemplateKind::kQuestionMark, "正", 0, 0, false, 1, 0, 0, true, "○", 1, "○", "", {}},
      {"０ becomes ×", MirnTemplateKind::kQuestionMark, "０", 0, 0, false, 1, 0, 0, true, "×", 1, "×", "", {}},
      {"other text stays", MirnTemplateKind::kWrongMessage, "はい", 0, 0, false, 1, 0, 0, true, "はい", 1, "はい", "",
       {}},
      {"choice kind keeps T", MirnTemplateKind::kPlain, "T", 0, 0, false, 1, 0, 1, true, "T", 1, "T", "", {}},
      {"3 texts and a draw of 7", MirnTemplateKind::kPlain, "x", 7, 1, false, 3, 0, 0, true, "x", 2, "x", "", {}},
      {"try count 2 draws from the later messages", MirnTemplateKind::kPlain, "x", 7, 2, false, 3, 2, 0, true, "x", 2,
       "x", "x", {}},
      {"try count 3 without later messages", MirnTemplateKind::kPlain, "x", 7, 3, false, 3, 0, 0, true, "x", 0, "x",
       "x", {}},
      {"no correct message", MirnTemplateKind::kPlain, "x", 0, 0, false, 0, 0, 0, false, "x", 0, "", "",
       {{"確認", "正答へのメッセージがありません。", 0}}},
      {"last question without the course's last message", MirnTemplateKind::kPlain, "x", 0, 0, true, 1, 0, 0, false,
       "x", 0, "", "", {{"確認", "コース最後の正答メッセージが入力されていません。", 0}}},
      {"true/false without correct messages keeps ○", MirnTemplateKind::kQuestionMark, "○", 5, 0, false, 0, 0, 0, true,
       "○", 0, "○", "", {}},
      {"true/false without correct messages keeps ×", MirnTemplateKind::kWrongMessage, "誤", 5, 0, false, 0, 0, 0, true,
       "×", 0, "×", "", {}},
      {"questionnaire without messages", MirnTemplateKind::kQuestionnaire, "1", 5, 0, true, 0, 0, 0, true, "○", 0, "",
       "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRecordingUi ui;
    wizard_test::ScriptedRandomSource random;
    CMakeFrame frame(random);
    // The reader changes the answer in place, so it needs a copy of its own.
    std::string answer = S(c.answer);
    EXPECT_EQ(ReadCorrectAnswerCell(frame, answer, c.random, c.try_count, c.last, c.kind, c.c0, c.c1, c.c14), c.ok);
    EXPECT_EQ(platform::text::ToUtf8Lossy(answer), c.answer_out);
    const MirnScnObjC& record = *frame.Record();
    EXPECT_EQ(record.GetValue("DECIME"), c.decime);
    EXPECT_EQ(Joined(record.Slot(0).answers), c.slot0);
    EXPECT_EQ(record.Slot(0).code, 'C');
    if (c.ok) {
      // An accepted cell puts one entry in the retry slot even when only one try is allowed; that
      // entry is then empty. The joined text below cannot tell an empty entry from none, so the
      // size is checked here.
      ASSERT_EQ(record.Slot(1).answers.size(), 1u);
      EXPECT_EQ(record.Slot(1).message_slot, 1);
    }
    EXPECT_EQ(Joined(record.Slot(1).answers), c.slot1);
    EXPECT_EQ(record.Slot(1).code, 'R');
    ExpectBoxes(ui, c.boxes);
  }
}

// The number in the heading goes through the category map, and the answer slot is the mapped
// number plus 1. Category 3 lands in slot 4 with message slot 4; once entries 3 and 12 are
// exchanged, it lands in slot 12 + 1 = 13 with message slot 21. An empty cell is accepted without
// looking for messages. Category 17 shows two boxes, one for the range and one for the column.
TEST(MirnCells, CategoryCell) {
  struct Case {
    const char* name;
    std::string column_name;  // as row 0 holds it (full width)
    // Counts from 0, while the box names the column from 1: 27 appears as 28(AB).
    int column;
    std::string cell;
    std::vector<std::pair<int, int>> swaps;  // category map entries exchanged first
    // These are message slots, not answer slots: category 10 has answer slot 11 but needs texts in
    // slot 19.
    std::vector<int> slots_with_texts;      // each gets two texts
    bool ok;
    int decision_slot;  // -1 when nothing is set
    char code;
    int message_slot;
    std::vector<Box> boxes;
  } cases[] = {
      {"category 3", "応答カテゴリー３", 4, "x", {}, {4}, true, 4, '3', 4, {}},
      {"category 10", "応答カテゴリー１０", 4, "x", {}, {19}, true, 11, '0', 19, {}},
      {"category 16", "応答カテゴリー１６", 4, "x", {}, {25}, true, 17, 'f', 25, {}},
      {"a moved category is answered through its new slot", "応答カテゴリー３", 4, "y", {{3, 12}}, {21}, true, 13, 'b',
       21, {}},
      {"empty cell", "応答カテゴリー３", 4, "", {}, {}, true, -1, 0, 0, {}},
      {"a letter names the column", "応答カテゴリーＣ", 2, "x", {}, {4}, false, -1, 0, 0,
       {{"確認", "問題テンプレート1行3(C)列の 応答カテゴリーＣ は認識できません。", kQuestion}}},
      {"category 17", "応答カテゴリー１７", 27, "x", {}, {}, false, -1, 0, 0,
       {{"確認", "応答カテゴリーは1～16で入力してください。", 0},
        {"確認", "問題テンプレート1行28(AB)列の 応答カテゴリー１７ は認識できません。", kQuestion}}},
      {"a category without messages", "応答カテゴリー３", 4, "x", {}, {5}, false, -1, 0, 0,
       {{"確認", "カテゴリー3へのメッセージがありません。", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirnWizardState state = IdentityState();
    for (auto [a, b] : c.swaps) std::swap(state.category_map[static_cast<std::size_t>(a)], state.category_map[static_cast<std::size_t>(b)]);
    MirnMessageSlots slots(kMirnMessageSlotCount);
    for (int s : c.slots_with_texts) slots[static_cast<std::size_t>(s)] = {"m1", "m2"};
    ScopedRecordingUi ui;
    wizard_test::ScriptedRandomSource random;
    CMakeFrame frame(random);
    const std::string name = S(c.column_name);
    // The length passed along is that of the heading's fixed part, behind which the category
    // number stands.
    EXPECT_EQ(ReadCategoryCell(state, frame, name, S("応答カテゴリー").size(), c.column, S(c.cell), slots), c.ok);
    const MirnScnObjC& record = *frame.Record();
    // Looks at all the slots, so an answer written to a wrong one is found too. With decision_slot
    // -1 no slot matches, and every one must be empty.
    for (int s = 0; s < kMirnAnswerSlotCount; ++s) {
      if (s == c.decision_slot) {
        EXPECT_EQ(Joined(record.Slot(s).answers), c.cell);
        EXPECT_EQ(record.Slot(s).code, c.code);
        EXPECT_EQ(record.Slot(s).message_slot, c.message_slot);
      } else {
        EXPECT_TRUE(record.Slot(s).answers.empty()) << "slot " << s;
      }
    }
    // The expected 2 agrees with the two texts that each filled message slot gets above.
    EXPECT_EQ(record.GetValue("DECIMS"), c.decision_slot >= 0 ? 2 : 0);
    ExpectBoxes(ui, c.boxes);
  }
}

TEST(MirnCells, QuestionOrderFollowsTheTemplate) {
  MirnQuestionRows rows = ColumnRows({"a", "b"});
  // The old entry must be gone afterwards: the order is built anew, not appended to.
  std::vector<int> order{9};
  MakeQuestionOrder(rows, order);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// The search runs upwards from `start` and takes the first number whose name is not in use, so a
// gap at 1 is filled although 2 exists. Names in capitals count as taken even where the file
// system tells them apart. Screens and flowcharts are counted separately: a lone d0000001 moves
// the screen to 2 and leaves the flowchart at 1. When 1 and 2 are taken and `end` is 3, the result
// is 3.
TEST(MirnCells, FirstFreeIds) {
  struct Case {
    const char* name;
    std::vector<std::string> present;
    // Whether the screen ids are made as folders; flowchart names are made as files in either
    // case.
    bool folders;
    int start;
    int end;
    int screen;
    int flow;
  } cases[] = {
      {"1 and 2 present", {"d0000001", "d0000002", "f0000001.flw", "f0000002.flw"}, true, 1, 100, 3, 3},
      {"spelled in capitals", {"d0000001", "D0000002", "f0000001.flw", "F0000002.FLW"}, true, 1, 100, 3, 3},
      {"screen ids as files count too", {"d0000001"}, false, 1, 100, 2, 1},
      {"a gap is taken", {"d0000002", "f0000002.flw"}, true, 1, 100, 1, 1},
      {"from a later start", {"d0000001"}, true, 2, 100, 2, 2},
      {"every one exists", {"d0000001", "d0000002", "f0000001.flw", "f0000002.flw"}, true, 1, 3, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the ids of one case are not taken in the next.
    vt_test::TempDir dir;
    for (const std::string& name : c.present) {
      const bool folder = c.folders && name[0] != 'f' && name[0] != 'F';
      if (folder) {
        std::filesystem::create_directory(dir / name);
      } else {
        vt_test::WriteFileBytes(dir / name, "x");
      }
    }
    MirnWizardState state;
    // The folder is given in the program's internal form and ends with a backslash.
    state.course_folder = vt_test::InternalPath(dir.path()) + "\\";
    EXPECT_EQ(FirstFreeScreenId(state, c.start, c.end), c.screen);
    EXPECT_EQ(FirstFreeFlowId(state, c.start, c.end), c.flow);
  }
}

// Numbers count from 1 and the letters run as in a spreadsheet: 27 = 26 + 1 is AA, 52 = 26 + 26 is
// AZ. Outside 1 to 52 the text must stay as it was, which is why it starts as "keep" and not
// empty.
TEST(MirnCells, ColumnLabels) {
  struct Case {
    int number;
    std::string label;
  } cases[] = {{1, "1(A)"}, {26, "26(Z)"}, {27, "27(AA)"}, {52, "52(AZ)"}, {53, "keep"}, {0, "keep"}, {-1, "keep"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    std::string text = "keep";
    FormatColumnLabel(c.number, text);
    EXPECT_EQ(text, c.label);
  }
}
