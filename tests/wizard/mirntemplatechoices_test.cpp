// The screen-template save dialog without its window: the entries of its three frame lists, the
// controls a screen without answer columns closes, the refused combinations in their order and
// the format texts an emptied edit stands for.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "template_support.h"
#include "wizard/mirntemplatechoices.h"

namespace {

using wizard_test::Joined;
using wizard_test::S;
using wizard_test::SList;

// The code under test returns CP932 while the expected texts here are UTF-8 literals, so results
// pass through this before a comparison. Being lossy, it still yields text to print for bytes that
// do not convert.
std::string U(const std::string& cp932) { return platform::text::ToUtf8Lossy(cp932); }

}  // namespace

TEST(MirnTemplateChoices, ListsPrefixEveryFrameWithItsKindAndPlace) {
  struct Row {
    const char* name;
    std::vector<std::string> texts, pictures, drawings;
    const char* number;
    // The question and title lists share one expectation; a null pointer skips that comparison for
    // the row.
    const char* question_and_title;
  };
  const Row rows[] = {
      {"no frames", {}, {}, {}, "なし", "なし"},
      {"text frames only: all lists alike", {"X", "Y"}, {}, {},
       "なし|文字枠　１　X|文字枠　２　Y", "なし|文字枠　１　X|文字枠　２　Y"},
      {"every kind, each counted on its own", {"問", "番"}, {"a.gif"}, {"D1", "D2"},
       "なし|文字枠　１　問|文字枠　２　番",
       "なし|文字枠　１　問|文字枠　２　番|画像枠　１　a.gif|描画枠　１　D1|描画枠　２　D2"},
      {"two-digit places", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {}, {},
       "なし|文字枠　１　1|文字枠　２　2|文字枠　３　3|文字枠　４　4|文字枠　５　5|文字枠　６　6|文字枠　７　7|"
       "文字枠　８　8|文字枠　９　9|文字枠　１０　10",
       nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const MirnTemplateChoiceLists lists =
        BuildMirnTemplateChoiceLists("html", SList(row.texts), SList(row.pictures), SList(row.drawings));
    EXPECT_EQ(Joined(lists.number), row.number);
    // The two-digit row has text frames alone, so its three lists are alike and the entry-by-entry
    // loop below already covers them.
    if (row.question_and_title != nullptr) {
      EXPECT_EQ(Joined(lists.question), row.question_and_title);
      EXPECT_EQ(Joined(lists.title), row.question_and_title);
    }
    // The length counts the なし entry too: two text frames give 3. An index below it is none or a
    // text frame, which the question format check relies on.
    EXPECT_EQ(lists.text_list_length, static_cast<int>(row.texts.size()) + 1);
    // One index names the same frame in every list.
    for (std::size_t i = 0; i < lists.number.size(); ++i) {
      EXPECT_EQ(lists.question[i], lists.number[i]);
      EXPECT_EQ(lists.title[i], lists.number[i]);
    }
    EXPECT_TRUE(lists.number_enabled);
    EXPECT_TRUE(lists.question_enabled);
  }
}

TEST(MirnTemplateChoices, AScreenWithoutAnswersOffersOnlyTheTitle) {
  struct Row {
    const char* extension;
    bool open;
  };
  // The comparison is exact: "htm" closes the number and question lists, while "HTM" and an empty
  // extension leave them open.
  for (const Row& row : {Row{"htm", false}, Row{"html", true}, Row{"HTM", true}, Row{"", true}}) {
    SCOPED_TRACE(row.extension);
    const MirnTemplateChoiceLists lists = BuildMirnTemplateChoiceLists(row.extension, SList({"X"}), {}, {});
    EXPECT_EQ(lists.number_enabled, row.open);
    EXPECT_EQ(lists.question_enabled, row.open);
  }
}

TEST(MirnTemplateChoices, QuestionFormatOnlyForNoneOrATextFrame) {
  // Two text frames, then a picture and a drawing: the list has five entries, three of them below
  // the number list's length.
  const MirnTemplateChoiceLists lists =
      BuildMirnTemplateChoiceLists("html", SList({"A", "B"}), SList({"p"}), SList({"d"}));
  // With two text frames the text list length is 3, so choices 0 to 2 pass, and 3 (the picture)
  // and 4 (the drawing) do not.
  const bool expected[] = {true, true, true, false, false};
  for (int choice = 0; choice < 5; ++choice) {
    SCOPED_TRACE(choice);
    EXPECT_EQ(MirnQuestionFormatEnabled(choice, lists.text_list_length), expected[choice]);
  }
}

TEST(MirnTemplateChoices, RefusalsComeInTheirOrder) {
  struct Row {
    int number, question, title;
    const char* message;
  };
  // Index 0 means no frame and may repeat, so 0/0/0 is accepted. When several pairs clash the
  // first check wins: 1/1/1 reports number against question, although the title clashes with both.
  // 3/4/3 reaches the last check, title against number.
  const Row rows[] = {
      {0, 0, 0, ""},
      {1, 2, 3, ""},
      {1, 1, 0, "「問題番号」と「問題」に同じ文字枠を選択する事はできません"},
      {1, 1, 1, "「問題番号」と「問題」に同じ文字枠を選択する事はできません"},
      {0, 2, 2, "「画面タイトル」と「問題」に同じ枠を選択する事はできません"},
      {2, 3, 3, "「画面タイトル」と「問題」に同じ枠を選択する事はできません"},
      {3, 4, 3, "「画面タイトル」と「問題番号」に同じ文字枠を選択する事はできません"},
      {0, 4, 0, ""},
      {2, 0, 0, ""},
      {0, 0, 5, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.number) + "/" + std::to_string(row.question) + "/" + std::to_string(row.title));
    EXPECT_EQ(U(MirnTemplateChoiceRefusal(row.number, row.question, row.title)), row.message);
  }
}

TEST(MirnTemplateChoices, AnEmptiedFormatStandsForTheDefault) {
  struct Row {
    bool number_mode;
    std::string typed;
    std::string result;
  };
  // An empty text alone is replaced, by %d for the number and %s for the question. A single blank,
  // a text without a placeholder of its mode and a doubled percent sign come back unchanged.
  const Row rows[] = {
      {true, "", "%d"},          {false, "", "%s"},         {true, S("第%m問"), S("第%m問")},
      {false, "Q: %s", "Q: %s"}, {true, "%s%%", "%s%%"},    {false, " ", " "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(MirnTemplateFormatResult(row.number_mode, row.typed), row.result);
  }
  EXPECT_EQ(U(MirnTemplateFormatCaption(true)), "問題番号書式");
  EXPECT_EQ(U(MirnTemplateFormatCaption(false)), "問題文書式");
  EXPECT_EQ(U(MirnTemplateFormatLabel(true)), "問題番号は%d(半角数値)又は%m(全角数値)で指定してください");
  EXPECT_EQ(U(MirnTemplateFormatLabel(false)), "問題文は%sで指定してください");
}
