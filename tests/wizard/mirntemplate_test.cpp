// The question-set template readers: the line splitter, the number parser, the question template
// and goal template readers on hand-written CP932 files, the goals and categories of the goal
// template, the header values and the questionnaire's goals and categories.
#include "wizard/mirntemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/wizard/template_support.h"

namespace {

using platform::ui::ScopedRecordingUi;
using wizard_test::Box;
using wizard_test::ExpectBoxes;
using wizard_test::Joined;
using wizard_test::S;
using wizard_test::SList;

// These are the icon values expected in the third member of a Box. Cases that write a plain 0
// there expect a message without an icon, so 0 must not be read as "not checked".
constexpr std::uint32_t kWarning = platform::ui::MB_ICONEXCLAMATION;
constexpr std::uint32_t kStop = platform::ui::MB_ICONSTOP;
constexpr std::uint32_t kInformation = platform::ui::MB_ICONINFORMATION;
constexpr std::uint32_t kQuestion = platform::ui::MB_ICONQUESTION;

// Turns the name of a fixture into the internal path form that goes into the template path members
// of MirnWizardState.
std::string Data(const std::string& name) { return vt_test::InternalPath(vt_test::DataFile(name)); }

}  // namespace

// The cases pin down an asymmetry: an unquoted last cell ends the list, so "a\tb\tc" gives three
// cells, while a quoted last cell is followed by an extra empty one, so "a\t\"q\"" gives "a", "q"
// and "". The two-byte cases check that a 0x22 or 0x5C following a lead byte is taken as half of a
// character and not as a quote or backslash.
TEST(MirnTemplateLine, SplitsIntoCells) {
  struct Case {
    const char* name;
    std::string line;
    StringList cells;
  } cases[] = {
      {"tabs", "a\tb\tc", {"a", "b", "c"}},
      {"commas", "a,b", {"a", "b"}},
      {"mixed separators and CR LF", "a,b\tc\rd\ne", {"a", "b", "c", "d", "e"}},
      {"two separators make an empty cell", "a\t\tb", {"a", "", "b"}},
      {"quoted cell holding a comma", "\"x,y\",z", {"x,y", "z"}},
      {"trailing separator", "a\t", {"a", ""}},
      {"quoted last cell and its extra empty cell", "a\t\"q\"", {"a", "q", ""}},
      {"text after the closing quote is dropped", "\"q\"tail,b", {"q", "b"}},
      {"quoted cell before a trailing separator", "\"q\",", {"q", ""}},
      {"empty line", "", {""}},
      {"nothing is trimmed", " a \t b ", {" a ", " b "}},
      {"0x5C trail byte in a quoted cell", "\"\x83\x5C\",b", {"\x83\x5C", "b"}},
      {"0x22 after a lead byte does not close the quote", "\"\x81\x22x\",b", {"\x81\x22x", "b"}},
      {"unterminated quote", "\"abc", {"abc", ""}},
      {"lone lead byte in an unterminated quote", "\"\x82", {"\x82", ""}},
      {"lone lead byte at the end", "a,\x82", {"a", "\x82"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts non-empty so that a splitter which appended to its output instead of
    // replacing it would fail every case.
    StringList cells{"left over"};
    SplitTemplateLine(c.line, cells);
    EXPECT_EQ(cells, c.cells);
  }
}

// The result -1 has two causes that the user sees differently: text without a leading digit gives
// -1 silently, while a number outside the range also shows a message. The lower bound is 1 in
// every case, which is why "0" is refused.
TEST(MirnTemplateNumber, ParsesLeadingDigitsInRange) {
  struct Case {
    const char* name;
    std::string text;  // UTF-8
    // A maximum of 0 switches the range check off, so "123" comes back as 123. A number too long
    // for an int still gives -1 then, but without the range message.
    int maximum;
    int result;
    bool range_message;
  } cases[] = {
      {"full-width digits", "１６", 16, 16, false},
      {"half-width digits", "3", 16, 3, false},
      {"digits then other text", "3ab", 16, 3, false},
      {"mixed widths", "1６", 16, 16, false},
      {"no digit", "Ｃ", 16, -1, false},
      {"empty", "", 16, -1, false},
      {"above the range", "１７", 16, -1, true},
      {"below the range", "0", 16, -1, true},
      {"too long for an int", "99999999999999999999", 16, -1, true},
      {"no range", "123", 0, 123, false},
      {"too long without a range", "99999999999999999999", 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRecordingUi ui;
    EXPECT_EQ(ParseNumberInRange(S(c.text), 1, c.maximum, S("応答カテゴリー")), c.result);
    if (c.range_message) {
      // The text is built from the label and the bounds passed to the call. Since it is spelled
      // out here with 16, a new case that sets range_message needs 16 as its maximum.
      ExpectBoxes(ui, {{"確認", "応答カテゴリーは1～16で入力してください。", 0}});
    } else {
      ExpectBoxes(ui, {});
    }
  }
}

// Empty text and text of blanks alone are refused with different messages, whereas blanks around
// real text are accepted.
TEST(MirnTemplateOrganisation, NeedsMoreThanBlanks) {
  struct Case {
    std::string text;
    bool ok;
    std::vector<Box> boxes;
  } cases[] = {
      {"小学校", true, {}},
      {" 中学校 ", true, {}},
      {"", false, {{"組織", "組織を入れてください。", 0}}},
      {"   ", false, {{"組織", "スペースだけではいけません。", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScopedRecordingUi ui;
    EXPECT_EQ(CheckOrganisation(S(c.text)), c.ok);
    ExpectBoxes(ui, c.boxes);
  }
}

TEST(MirnQuestionTemplate, ReadsFilesAndRefusesBadOnes) {
  struct Case {
    const char* name;
    std::string file;                // a fixture, or "" for `lines`
    std::vector<std::string> lines;  // UTF-8
    bool ok;
    // Compared for failing cases too. A file refused early gives kPlain, but one refused over its
    // columns can already have its kind: a 誤答メッセージ column followed by a choice column fails with
    // kWrongMessage.
    MirnTemplateKind kind;
    // Counts the row of column names as well, so 32 questions give 33. It is also compared after a
    // failure, where the reader may leave rows behind: an unrecognised empty name leaves 2, a
    // choice column among message columns leaves 0.
    std::size_t rows;
    // Shows what the reader does to the names: "id" becomes full-width, empty names at the end go
    // away, and O and T are appended. T is left out when no row has a wait time.
    std::string names;    // row 0 after reading
    // Row 0 takes part too, so the string begins with the part of the names row. In "||/|w|m" that
    // row has three empty cells, and the question row has an empty first cell, "w" for 誤答メッセージ and
    // "m" for ？メッセージ.
    std::string choices;  // of each question row, joined with "/"
    std::vector<Box> boxes;
  } cases[] = {
      {"goal template given as question template", "q_item_header.txt", {}, false, MirnTemplateKind::kPlain, 0, "", "",
       {{"エラー", "目標テンプレートの内容が、問題テンプレートになっています。\nもう一度ファイルを保存し直してください。", kWarning}}},
      {"no wait-time column gives no row", "q_no_wait_time.txt", {}, false, MirnTemplateKind::kPlain, 0, "", "", {}},
      {"a blank after 問題 is not the question column", "q_blank_after_question.txt", {}, false,
       MirnTemplateKind::kPlain, 0, "", "", {}},
      {"questionnaire keeps 32 questions", "q_survey_40.txt", {}, true, MirnTemplateKind::kQuestionnaire, 33,
       "ｉｄ|質問|O|T", "", {{"確認", "アンケート型は最大３２問までですので３３問以降は作成しません。", kInformation}}},
      {"two choice columns and a choice message", "q_choices.txt", {}, true, MirnTemplateKind::kPlain, 3,
       "ｉｄ|問題|回答待ち時間|選択肢１|選択肢２|選択肢１に対するメッセージ|正答|O|T", "/みかん|りんご/いぬ|ねこ", {}},
      {"an empty message cell repeats the line above", "q_wrong_message.txt", {}, true,
       MirnTemplateKind::kWrongMessage, 4, "ｉｄ|問題|回答待ち時間|正答|正答メッセージ|誤答メッセージ|O|T",
       "||/よくできました|ちがいます|/よくできました|ちがいます|/すばらしい|ちがいます|", {}},
      {"missing file", "no_such_template.txt", {}, false, MirnTemplateKind::kPlain, 0, "", "",
       {{"エラー", "問題テンプレートファイルが開けません。", kWarning}}},
      {"no wait time in any row: no T", "", {"id\t問題\t回答待ち時間", "1\tq\t"}, true, MirnTemplateKind::kPlain, 2,
       "ｉｄ|問題|回答待ち時間|O", "/", {}},
      {"empty names at the end are removed", "", {"id\t問題\t回答待ち時間\t\t", "1\tq\t10"}, true,
       MirnTemplateKind::kPlain, 2, "ｉｄ|問題|回答待ち時間|O|T", "/", {}},
      {"an empty name before a non-empty one", "", {"id\t問題\t\t回答待ち時間", "1\tq\t\t10"}, false,
       MirnTemplateKind::kPlain, 2, "", "",
       {{"確認", "問題テンプレート1行3(C)列の  は認識できません。", kQuestion}}},
      {"message columns mixed with choice columns", "", {"id\t問題\t回答待ち時間\t誤答メッセージ\t選択肢1", "1\tq\t10"},
       false, MirnTemplateKind::kWrongMessage, 0, "", "",
       {{"確認", "問題テンプレート1行5(E)列の 選択肢１ は認識できません。", kQuestion}}},
      {"two equal column names", "", {"id\t問題\t回答待ち時間\t配点\t配点", "1\tq\t10\t1\t2"}, false,
       MirnTemplateKind::kPlain, 2, "", "", {{"確認", "問題テンプレート1行5列の 配点 は複数記入されています。", kWarning}}},
      {"？メッセージ after 誤答メッセージ: kind 2", "", {"id\t問題\t回答待ち時間\t誤答メッセージ\t？メッセージ", "1\tq\t\tw\tm"},
       true, MirnTemplateKind::kQuestionMark, 2, "ｉｄ|問題|回答待ち時間|誤答メッセージ|？メッセージ|O", "||/|w|m", {}},
      {"an empty question cell ends the questions", "", {"id\t問題\t回答待ち時間", "1\tq\t", "2\t\t", "3\tr\t"}, true,
       MirnTemplateKind::kPlain, 2, "ｉｄ|問題|回答待ち時間|O", "/", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRecordingUi ui;
    MirnQuestionRows rows;
    rows.push_back(std::make_unique<CmirnItemTP>());  // an earlier read is forgotten
    // Starts as a kind that the failing cases don't expect, which proves that the reader sets it
    // even when it returns false.
    MirnTemplateKind kind = MirnTemplateKind::kQuestionnaire;
    bool ok = false;
    // Cases with a file go through opening and loading; the others hand their lines straight to
    // the line reader, so a case needs only one of the two.
    if (!c.file.empty()) {
      MirnWizardState state;
      state.question_template_path = Data(c.file);
      ok = ReadQuestionTemplate(state, rows, kind);
    } else {
      ok = ReadQuestionTemplateLines(SList(c.lines), rows, kind);
    }
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(rows.size(), c.rows);
    ExpectBoxes(ui, c.boxes);
    // The cells of a refused template are not compared, so the empty names and choices in failing
    // cases are placeholders and not expectations.
    if (!c.ok || rows.empty()) continue;
    EXPECT_EQ(Joined(rows[0]->cells), c.names);
    // The empty choices string of the questionnaire case is likewise not compared.
    if (c.kind == MirnTemplateKind::kQuestionnaire) continue;
    std::string choices;
    for (std::size_t r = 0; r < rows.size(); ++r) choices += (r ? "/" : "") + Joined(rows[r]->choices);
    EXPECT_EQ(choices, c.choices);
  }
}

// Blanks are removed at the front of a cell but kept at its end: " 2 " is stored as "2 ". The
// question row also keeps just its four cells, without any for the appended O and T names.
TEST(MirnQuestionTemplate, KeepsCellsWithoutLeadingBlanks) {
  MirnQuestionRows rows;
  MirnTemplateKind kind = MirnTemplateKind::kPlain;
  ASSERT_TRUE(ReadQuestionTemplateLines(SList({"id\t問題\t回答待ち時間\t正答", "1\t  たし算\t 10\t 2 "}), rows, kind));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Joined(rows[1]->cells), "1|たし算|10|2 ");
}

TEST(MirnQuestionTemplate, QuestionnaireRowsOf40) {
  // The row after the 32nd question is not read even when it is empty.
  std::vector<std::string> lines{"id\t質問"};
  for (int i = 1; i <= 32; ++i) lines.push_back(std::to_string(i) + "\tq" + std::to_string(i));
  // Makes 34 lines: the names, 32 questions and one empty line beyond the limit.
  lines.push_back("");
  ScopedRecordingUi ui;
  MirnQuestionRows rows;
  MirnTemplateKind kind = MirnTemplateKind::kPlain;
  EXPECT_TRUE(ReadQuestionTemplateLines(SList(lines), rows, kind));
  EXPECT_EQ(rows.size(), 33u);
  // The one message appears although the extra line holds no question, so the presence of a line
  // after the 32nd question is enough to trigger it.
  EXPECT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(Joined(rows[32]->cells), "32|q32");
}

TEST(MirnGoalTemplate, ReadersOnFixtures) {
  // The stages stand in the order in which the test calls the readers. A later one runs only if
  // those before it succeeded, because the second and third work on the rows that the first one
  // filled.
  enum Stage { kGoalTemplate, kGoalsAndCategories, kHeaderValues, kNone };
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> lines;
    Stage fails;
    // One recorder covers all the stages of a case, so this lists the messages of the whole run in
    // order. Category 17 gives two: the range message of the number parser, then the error naming
    // the line and column.
    std::vector<Box> boxes;
  } cases[] = {
      {"question template given as goal template", "g_id_header.txt", {}, kGoalTemplate,
       {{"エラー", "問題テンプレートの内容が、目標テンプレートの内容になっています。\nもう一度ファイルを保存し直して下さい。",
         kWarning}}},
      {"duplicate key names the later line", "g_duplicate.txt", {}, kGoalTemplate,
       {{"確認", "目標テンプレート4行1列の 目標１ は複数記入されています。", kWarning}}},
      {"category 17: range message, then the data error", "g_category17.txt", {}, kGoalsAndCategories,
       {{"確認", "応答カテゴリーは1～16で入力してください。", 0},
        {"確認", "目標テンプレート3行1列の 応答カテゴリー１７ は認識できません。", kQuestion}}},
      {"no goal", "g_no_goal.txt", {}, kGoalsAndCategories,
       {{"確認", "目標テンプレートに目標が入力されていません。", 0}}},
      {"organisation empty", "g_organisation_empty.txt", {}, kHeaderValues, {{"組織", "組織を入れてください。", 0}}},
      {"organisation all blanks", "g_organisation_blanks.txt", {}, kHeaderValues,
       {{"組織", "スペースだけではいけません。", 0}}},
      {"comma-separated lines", "g_comma.txt", {}, kNone, {}},
      {"the whole header", "g_header.txt", {}, kNone, {}},
      {"missing file", "no_such_goals.txt", {}, kGoalTemplate, {{"エラー", "目標テンプレートファイルが開けません。", kWarning}}},
      {"no course name", "", {"目標１\tたし算ができる"}, kGoalTemplate, {{"エラー", "教材名がありません", kStop}}},
      {"a goal key whose rest is no number", "", {"教材名\tx", "目標Ｂ１\ty"}, kGoalsAndCategories,
       {{"確認", "目標テンプレート2行1列の 目標Ｂ１ は認識できません。", kQuestion}}},
      {"a category letter other than T, O, Z", "", {"教材名\tx", "目標１\ty", "応答カテゴリーＣ\tz"}, kGoalsAndCategories,
       {{"確認", "目標テンプレート3行1列の 応答カテゴリーＣ は認識できません。", kQuestion}}},
      {"category letters, messages and a bare goal key are accepted", "",
       {"教材名\tx", "目標\tz", "目標１\ty", "応答カテゴリーT\tz", "応答カテゴリーＯ\tz", "応答カテゴリー１へのメッセージ1\tm"},
       kNone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRecordingUi ui;
    MirnWizardState state;
    MirnGoalRows rows;
    StringList learner_goals;
    StringList learner_categories;
    std::string title;
    std::string overview;
    bool ok = false;
    if (!c.file.empty()) {
      state.goal_template_path = Data(c.file);
      ok = ReadGoalTemplate(state, rows, learner_goals, learner_categories, title, overview);
    } else {
      ok = ReadGoalTemplateLines(SList(c.lines), state, rows, learner_goals, learner_categories, title, overview);
    }
    Stage failed = kNone;
    if (!ok) {
      failed = kGoalTemplate;
    } else {
      StringList goals;
      StringList categories;
      std::string subject;
      if (!ReadGoalsAndCategories(rows, goals, categories, overview, subject)) {
        failed = kGoalsAndCategories;
      } else if (!ReadHeaderValues(state, rows)) {
        failed = kHeaderValues;
      }
    }
    EXPECT_EQ(failed, c.fails);
    ExpectBoxes(ui, c.boxes);
  }
}

TEST(MirnGoalTemplate, HeaderGoalsCategoriesAndLearnerTexts) {
  ScopedRecordingUi ui;
  MirnWizardState state;
  state.goal_template_path = Data("g_header.txt");
  // Swaps goals 1 and 2 and moves category 3, so that the later comparison with IdentitySlotMap
  // proves that reading a goal template resets both maps.
  state.goal_map[1] = 2;
  state.goal_map[2] = 1;
  state.category_map[3] = 9;
  MirnGoalRows rows;
  StringList learner_goals;
  StringList learner_categories;
  std::string title;
  std::string overview;
  ASSERT_TRUE(ReadGoalTemplate(state, rows, learner_goals, learner_categories, title, overview));
  EXPECT_EQ(state.goal_map, IdentitySlotMap());
  EXPECT_EQ(state.category_map, IdentitySlotMap());
  EXPECT_EQ(rows.size(), 19u);  // up to "備考"
  EXPECT_EQ(Joined(rows[15]), "目標2|ひき算ができる");
  EXPECT_EQ(platform::text::ToUtf8Lossy(title), "たし算ドリル");
  EXPECT_EQ(platform::text::ToUtf8Lossy(overview), "たし算の練習");
  ASSERT_EQ(learner_goals.size(), 16u);
  ASSERT_EQ(learner_categories.size(), 16u);
  // The learner lists have 16 slots whether or not the file fills them, so one text is followed by
  // 15 empty slots.
  EXPECT_EQ(Joined(learner_goals), "たせる|||||||||||||||");
  EXPECT_EQ(Joined(learner_categories), "|||||||||||||||");

  StringList goals;
  StringList categories;
  std::string subject;
  // Cleared so that the later check sees the value set by ReadGoalsAndCategories and not the one
  // left by ReadGoalTemplate.
  overview.clear();
  ASSERT_TRUE(ReadGoalsAndCategories(rows, goals, categories, overview, subject));
  EXPECT_EQ(Joined(goals), "たし算ができる|ひき算ができる||||||||||||||");
  EXPECT_EQ(Joined(categories), "けたの間違い|||||||||||||||");
  EXPECT_EQ(platform::text::ToUtf8Lossy(overview), "たし算の練習");
  EXPECT_EQ(platform::text::ToUtf8Lossy(subject), "算数");

  ASSERT_TRUE(ReadHeaderValues(state, rows));
  // Copied into a StringList so that Joined can compare all header values, and their order, in one
  // string.
  StringList headers(state.header_values.begin(), state.header_values.end());
  EXPECT_EQ(Joined(headers),
            "jp2041010101|1.0|小学校|3|算数|たし算|山田花子|第一小学校|0001|一般|45|たし算の練習");
  ExpectBoxes(ui, {});
}

TEST(MirnGoalTemplate, CommaSeparatedLinesAndQuotedValues) {
  MirnWizardState state;
  state.goal_template_path = Data("g_comma.txt");
  MirnGoalRows rows;
  StringList learner_goals;
  StringList learner_categories;
  std::string title;
  std::string overview;
  ASSERT_TRUE(ReadGoalTemplate(state, rows, learner_goals, learner_categories, title, overview));
  StringList goals;
  StringList categories;
  std::string subject;
  ASSERT_TRUE(ReadGoalsAndCategories(rows, goals, categories, overview, subject));
  // The quoted value keeps its comma; the unquoted one is cut at it.
  EXPECT_EQ(platform::text::ToUtf8Lossy(goals[0]), "くり上がり, くり下がりができる");
  EXPECT_EQ(platform::text::ToUtf8Lossy(goals[1]), "ひき算");
}

TEST(MirnGoalTemplate, OverviewIsReturnedNotWritten) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "g.txt", S("教材名\tx\r\n概要\tまとめ\r\n目標１\ty\r\n"));
  MirnWizardState state;
  state.goal_template_path = vt_test::InternalPath(dir / "g.txt");
  // The folder must be set to the temporary directory, with its trailing separator, or the check
  // for outline.txt would look in a place unrelated to the course and prove nothing.
  state.course_folder = vt_test::InternalPath(dir.path()) + "\\";
  MirnGoalRows rows;
  StringList learner_goals;
  StringList learner_categories;
  std::string title;
  std::string overview;
  ASSERT_TRUE(ReadGoalTemplate(state, rows, learner_goals, learner_categories, title, overview));
  EXPECT_EQ(overview, S("まとめ"));
  EXPECT_FALSE(std::filesystem::exists(dir / "outline.txt"));
}

// Questions go into the empty parent goals first and then into the 16 categories, so the capacity
// is min(F, 16) + 16. With F=3 that is 19: 19 questions fit and 20 fail. With F=20 the goals are
// capped at 16, which leaves room for 32.
TEST(MirnQuestionnaireGoals, QuestionsFillFreeGoalsThenCategories) {
  // Parent goals 1-16 of which F have no text.
  struct Case {
    int free;
    int questions;
    bool ok;
  } cases[] = {{3, 3, true},   {3, 19, true},  {3, 20, false},
               {0, 16, true},  {0, 17, false}, {16, 32, true},
               {20, 32, true}};  // more empty parent goals than a screen group has slots
  for (const Case& c : cases) {
    SCOPED_TRACE("F=" + std::to_string(c.free) + " questions=" + std::to_string(c.questions));
    std::vector<std::string> lines{"id\t質問"};
    for (int i = 1; i <= c.questions; ++i) lines.push_back(std::to_string(i) + "\tq" + std::to_string(i));
    MirnQuestionRows rows = wizard_test::RowsOf(lines);
    MirnWizardState state;
    // The expectations below use slot numbers directly, so both maps must leave each slot in its
    // place.
    state.goal_map = IdentitySlotMap();
    state.category_map = IdentitySlotMap();
    // Grows past 16 for F=20, giving a parent with more empty goals than there are goal slots.
    state.parent_goals.resize(static_cast<std::size_t>(std::max(16, c.free)));
    // Fills the goals after the first F, so the empty ones come first. For F=16 and F=20 the loop
    // does nothing and the whole list stays empty.
    for (int g = c.free; g < 16; ++g) state.parent_goals[static_cast<std::size_t>(g)].text = "parent";
    // The second 概要 row holds a single blank. The overview is still expected to be "o", so a blank
    // later row must not replace an earlier text.
    MirnGoalRows goal_rows{{S("教材名"), "x"}, {S("概要"), "o"}, {S("科目"), "s"}, {S("概要"), " "}};
    ScopedRecordingUi ui;
    // A fixed seed keeps the run repeatable.
    MirnSeededRandomSource random(1);
    StringList goals;
    StringList categories;
    std::string overview;
    std::string subject;
    const bool ok = ReadQuestionnaireGoals(state, goal_rows, rows, random, goals, categories, overview, subject);
    const int goal_slots = std::min(c.free, 16);
    EXPECT_EQ(ok, c.ok);
    // The state records the uncapped count, 20 in the last case, although just 16 of those goals
    // can take a question.
    EXPECT_EQ(state.free_parent_goal_slots, c.free);
    ASSERT_EQ(goals.size(), 16u);
    ASSERT_EQ(categories.size(), 16u);
    for (int g = 1; g <= 16; ++g) {
      // Checked for refused cases as well: the questions that fit stay in their slots. With F=3
      // and 20 questions, goals 1-3 hold q1-q3, categories 1-16 hold q4-q19, and q20 has no place.
      const std::string expected = g <= goal_slots && g <= c.questions ? "q" + std::to_string(g) : "";
      EXPECT_EQ(goals[static_cast<std::size_t>(g - 1)], expected) << "goal " << g;
    }
    for (int k = 1; k <= 16; ++k) {
      // Category numbering continues where the goals stop, so with F=3 category 1 holds question
      // 4, and with F=0 it holds question 1.
      const int question = goal_slots + k;
      const std::string expected = question <= c.questions ? "q" + std::to_string(question) : "";
      EXPECT_EQ(categories[static_cast<std::size_t>(k - 1)], expected) << "category " << k;
    }
    // Overview and subject are compared only on success; nothing is expected of them after a
    // refusal.
    if (c.ok) {
      ExpectBoxes(ui, {});
      EXPECT_EQ(overview, "o");
      EXPECT_EQ(subject, "s");
    } else {
      ExpectBoxes(ui, {{"エラー", "親の目標が一杯でアンケートの質問が全て挿入できませんでしたので処理を中止します", kStop}});
    }
  }
}
