// Which messages a decision row of a generated question screen shows: the cascade of rules for the
// retry message ("MS") and the final message ("ME"), one named row per rule, with the random draws
// scripted and their number checked.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "scripted_random.h"
#include "wizard/mirnscnobj.h"

namespace {

using platform::text::Sjis;

// Runs the decision row builder through a table of named cases and checks the two messages it
// picks, the retry mark and the error box. Each entry sets up a fresh record, an optional question
// row, the message slots and a script of random draws. The result names its messages by number,
// and MessageText turns these back into text for the comparison. A second test pins the mapping
// from answer slots to message slots that the cases rely on: a = 18, for one, finds its texts in
// slot 11.
struct CascadeCase {
  const char* name;
  // Answer slot the row is built for. From 26 on these are choices, which share message slot 26: a
  // = 27 takes its entry 27 - 26 = 1.
  int a;
  int cn;
  int last;
  bool has_row;
  std::vector<const char*> choices;                            // the question row's choices
  std::vector<std::pair<int, std::vector<const char*>>> slots;  // message slot -> texts (UTF-8)
  // Raw draws in the order they are used, each reduced by the number of texts: 5 with three texts
  // gives index 5 % 3 = 2. Empty where the rule must decide without a draw.
  std::vector<int> draws;
  const char* ms;  // UTF-8; "" for none
  const char* me;  // UTF-8; "" for message 0
  // Expected retry mark: 1 in the rows that expect a retry message, 0 in the others.
  int sy;
  // Answer slots that hold template categories 1 and 2. The default -1 equals no answer slot,
  // which keeps their special rules out of the other cases.
  int c1 = -1;
  int c2 = -1;
  int selection = 0;
  bool system_error = false;
};

// Many rows fill a lower-ranking source as well, so that the winner shows the order of the rules:
// slot 27 beats slot 13, and a row entry beats the slot of its category. The retry message is
// drawn before the final one: with draws {4, 3}, 4 % 3 = 1 picks "y" of three texts, then 3 % 2 =
// 1 picks "f2" of two. Swapping the two draws would give "x" and "f1".
const CascadeCase kCases[] = {
    // Retry messages (more than one attempt).
    {"retry: row entry 2 first", 5, 2, 0, true, {"e0", "e1", "e2"}, {{5, {"s5"}}, {13, {"f"}}}, {}, "e2", "e1", 1},
    {"retry: row entry 1 when entry 2 is empty", 5, 2, 0, true, {"e0", "e1", ""}, {{13, {"f"}}}, {}, "e1", "e1", 1},
    {"retry: a choice slot takes its entry of slot 26", 27, 2, 0, false, {}, {{26, {"c0", "c1"}}}, {}, "c1", "c1", 1},
    {"retry: random message of the category's slot", 3, 2, 0, false, {}, {{3, {"x", "y", "z"}}, {13, {"f1", "f2"}}},
     {4, 3}, "y", "f2", 1},
    {"retry: time-out default", 18, 2, 0, false, {}, {{13, {"f"}}}, {0}, "時間切れ。もういちど", "f", 1},
    {"retry: wrong default", 19, 2, 0, false, {}, {{13, {"f"}}}, {0}, "まちがいです。もういちど", "f", 1},
    {"retry: the slot of template category 1 gets none", 4, 2, 0, true, {"", "", ""}, {{4, {"s4"}}}, {0}, "", "s4",
     0, 4},
    {"retry: slots 0 and 1 get none", 1, 3, 0, false, {}, {{1, {"r"}}}, {0}, "", "r", 0},
    // The slot of template category 2 with one attempt.
    {"category 2: row entry 2", 3, 1, 0, true, {"", "", "e2"}, {{13, {"f"}}, {27, {"q"}}}, {}, "e2", "q", 1, -1, 3},
    {"category 2: random message of its slot", 3, 1, 0, true, {"", "", ""}, {{3, {"s3a", "s3b"}}}, {1, 0}, "s3b",
     "s3a", 1, -1, 3},
    {"category 2: this question's final message", 3, 1, 0, true, {}, {{27, {"q"}}, {13, {"f"}}}, {}, "q", "q", 1, -1,
     3},
    {"category 2: random message of slot 13", 3, 1, 0, true, {}, {{13, {"f1", "f2"}}}, {1, 0}, "f2", "f1", 1, -1, 3},
    {"category 2 without a question row is a plain slot", 3, 1, 0, false, {}, {{13, {"f"}}}, {0}, "", "f", 0, -1, 3},
    // The last question.
    {"last, correct: the course's last correct message", 0, 1, 1, true, {"e0"}, {{14, {"lc1", "lc2"}}}, {}, "", "lc2",
     0},
    {"last, correct: row entry 0", 0, 1, 1, true, {"e0"}, {{0, {"o1"}}}, {}, "", "e0", 0},
    {"last, correct: last message of slot 0", 1, 1, 1, false, {}, {{0, {"o1", "o2"}}}, {}, "", "o2", 0},
    {"last, choice slot", 26, 1, 1, false, {}, {{26, {"c0"}}, {14, {"lc"}}}, {}, "", "c0", 0},
    {"last, wrong: this question's final message", 5, 1, 1, false, {}, {{15, {"w1", "w2"}}, {27, {"q"}}}, {}, "", "q",
     0},
    {"last, wrong: the course's last wrong message", 5, 1, 1, true, {"", "e1"}, {{15, {"w1", "w2"}}}, {}, "", "w2", 0},
    {"last, wrong: row entry 1", 5, 1, 1, true, {"", "e1"}, {{12, {"z"}}}, {}, "", "e1", 0},
    {"last, wrong: last message of the no-category slot", 5, 1, 1, false, {}, {{12, {"z1", "z2"}}, {13, {"f"}}}, {}, "",
     "z2", 0},
    {"last, wrong: nothing left", 5, 1, 1, false, {}, {}, {}, "", "ざんねん。これでおわりです。", 0},
    {"last, wrong: slot 27", 5, 1, 1, false, {}, {{27, {"q"}}, {13, {"f"}}}, {}, "", "q", 0},
    {"last, wrong: last message of slot 13", 5, 1, 1, false, {}, {{13, {"f1", "f2"}}}, {}, "", "f2", 0},
    // Other questions with a question row.
    {"row, correct: row entry 0", 1, 1, 0, true, {"e0"}, {{1, {"r1"}}}, {}, "", "e0", 0},
    {"row, correct: random message of its slot", 1, 1, 0, true, {""}, {{1, {"r1", "r2"}}, {0, {"o"}}}, {1}, "", "r2",
     0},
    {"row, correct: random message of slot 0", 1, 1, 0, true, {}, {{0, {"o1"}}}, {0}, "", "o1", 0},
    {"row, time-out: random message of slot 11", 18, 1, 0, true, {"", "e1"}, {{11, {"t1", "t2"}}}, {2}, "", "t1", 0},
    {"row, time-out default", 18, 1, 0, true, {"", "e1"}, {{13, {"f"}}}, {}, "", "時間切れ、次に進みます。", 0},
    {"row, wrong: row entry 1", 5, 1, 0, true, {"", "e1"}, {{5, {"s5"}}}, {}, "", "e1", 0},
    {"row, wrong: random message of its slot", 5, 1, 0, true, {}, {{5, {"s5"}}}, {0}, "", "s5", 0},
    {"row, wrong: default", 5, 1, 0, true, {}, {}, {}, "", "まちがいです。次に進みます。", 0},
    {"row, wrong: slot 27", 5, 1, 0, true, {}, {{27, {"q"}}, {13, {"f"}}}, {}, "", "q", 0},
    {"row, wrong: random message of slot 13", 5, 1, 0, true, {}, {{13, {"f1", "f2"}}}, {1}, "", "f2", 0},
    // Other questions without a question row.
    {"correct: random message of slot 0", 0, 1, 0, false, {}, {{0, {"o1", "o2", "o3"}}}, {5}, "", "o3", 0},
    {"later correct: random message of slot 1", 1, 1, 0, false, {}, {{1, {"r1"}}, {0, {"o"}}}, {9}, "", "r1", 0},
    {"later correct: random message of slot 0", 1, 1, 0, false, {}, {{0, {"o1", "o2"}}}, {1}, "", "o2", 0},
    {"later correct: default", 1, 1, 0, false, {}, {}, {}, "", "せいかいです。", 0},
    {"choice slot: its entry of slot 26", 28, 1, 0, false, {}, {{26, {"c0", "c1", "c2"}}}, {}, "", "c2", 0},
    {"other: slot 13 is drawn even when slot 27 wins", 5, 1, 0, false, {}, {{13, {"f1", "f2"}}, {27, {"q"}}}, {1}, "",
     "q", 0},
    {"other: slot 13 at the drawn index", 5, 1, 0, false, {}, {{13, {"f1", "f2"}}}, {1}, "", "f2", 0},
    {"survey: no draw, message 0", 19, 1, 0, false, {}, {{13, {"f"}}}, {}, "", "", 0, -1, -1, kMirnSurveyScreen},
    {"empty slot 13: system error and message 0", 5, 1, 0, false, {}, {}, {}, "", "", 0, -1, -1, 0, true},
};

// Message numbers count from 1, and 0 stands for no message, so number n is read at index n - 1. A
// number outside the list becomes a text that no case expects, which fails the comparison instead
// of reading past the end.
std::string MessageText(const MirnScnObjC& record, int number) {
  if (number == 0) return "";
  const StringList& messages = record.GetMessages();
  if (number < 0 || number > static_cast<int>(messages.size())) return "<bad number " + std::to_string(number) + ">";
  return messages[static_cast<std::size_t>(number - 1)];
}

}  // namespace

TEST(MirnDecisionRow, CascadeOfMessageRules) {
  for (const CascadeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Recorder, random source and record are new for each case, so that no box, draw or message of
    // one case counts in the next.
    platform::ui::ScopedRecordingUi ui;
    wizard_test::ScriptedRandomSource random(c.draws);
    MirnScnObjC record(random);
    record.SetValue("CN", c.cn);
    record.SetAnswerKind(c.selection);
    CmirnItemTP row;
    for (const char* choice : c.choices) row.choices.push_back(choice);
    // No question row is a different case from a row without usable choices: for the slot of
    // template category 2 the first gives only a final message, the second a retry message too.
    if (c.has_row) record.SetQuestionRow(&row);
    MirnMessageSlots slots(kMirnMessageSlotCount);
    for (const auto& [slot, texts] : c.slots) {
      for (const char* text : texts) slots[static_cast<std::size_t>(slot)].push_back(Sjis(text));
    }
    const DECISION_INFO result = record.BuildDecisionRow(c.a, slots, c.last, c.c1, c.c2);
    // A result can be right although the number of draws is wrong, and a changed number would
    // shift the later draws of a generated course. The case where slot 27 wins still expects its
    // one draw for slot 13.
    random.ExpectAllDrawn();
    EXPECT_EQ(MessageText(record, result.message_before_retry), Sjis(c.ms));
    EXPECT_EQ(MessageText(record, result.final_message), Sjis(c.me));
    EXPECT_EQ(result.retry_mark, c.sy);
    if (c.system_error) {
      // The count is asserted, not just expected, because the next lines read the first box.
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].caption, Sjis("エラー"));
      EXPECT_EQ(ui.boxes()[0].text, Sjis("SystemErr！メッセージのないカテゴリを参照しました。"));
    } else {
      EXPECT_TRUE(ui.boxes().empty());
    }
  }
}

// Slots 0 to 10 map to themselves, 11 to 17 move up to 19 to 25, 18 to 25 move down to 11 to 18,
// and 26 and 27 stay. The others have no message slot and give -1. If the slot count grows, the
// array fills up with zeros, so new slots need their expected value written here.
TEST(MirnDecisionRow, MessageSlotOfEachAnswerSlot) {
  const int expected[kMirnAnswerSlotCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 19, 20, 21, 22, 23, 24, 25,
                                              11, 12, 13, 14, 15, 16, 17, 18, 26, 27, -1, -1, -1, -1, -1, -1, -1};
  for (int a = 0; a < kMirnAnswerSlotCount; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(MirnMessageSlotOf(a), expected[a]);
  }
  EXPECT_EQ(MirnMessageSlotOf(-1), -1);
}
