// The learning-control writer of generated question screens: hand-written "frame.scn" files
// from the format's byte tables, the choice of messages for each decision row with every random
// draw pinned, the limits of the fields, the setters, and saves that fail at every step.
#include "wizard/mirnscnobj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "scripted_random.h"
#include "tests/markup/screenfiles/hex_fixture.h"
#include "tests/support/temp_dir.h"
#include "wizard/makeframe.h"

namespace {

using platform::text::Sjis;
using wizard_test::ScriptedRandomSource;

// Sixteen bytes go on a line, so that a failed comparison of two files shows the lines that differ
// instead of one long run of binary data.
std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast a byte from 80 up could be a negative char, widen to FFFFFFxx and be cut to
    // "FFF" by the four-byte buffer.
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(bytes[i]));
    out += buffer;
    out += (i % 16 == 15) ? '\n' : ' ';
  }
  return out;
}

// The tests assign to slots by index, up to 26, so all of them must exist beforehand.
MirnMessageSlots EmptySlots() { return MirnMessageSlots(kMirnMessageSlotCount); }

// The arguments of WriteFile after the message slots.
struct WriteArgs {
  // The defaults describe a plain first screen for question 1 with the retry options off and a
  // zeroed category map; a test changes only the values it is about.
  int frame_number = 1;
  int last_question = 0;
  int retry_wrong = 0;
  int no_retry_after_correction = 0;
  double question = 1;
  MirnSlotMap map{};
  int retry_pass = 0;
};

// WriteFile takes several integers in a row that could be swapped unnoticed, so the named fields
// are put in order here once.
int Write(MirnScnObjC& record, const std::string& folder, const MirnMessageSlots& slots, const WriteArgs& a) {
  return record.WriteFile(folder, a.frame_number, slots, a.last_question, a.retry_wrong, a.no_retry_after_correction,
                          a.question, a.map, a.retry_pass);
}

// Everything DScnObjC reads from a file, for comparing two files value by value.
struct LoadedScn {
  SCN_HEAD_INFO head;
  SCN_FRAME_INFO frame;
  std::vector<ANS_FORMAT> formats;
  std::vector<std::vector<EXPANS_ITEM>> expected;
  std::vector<DECISION_INFO> decisions;
  bool has_click = false;
};

LoadedScn LoadScn(const std::string& internal_path) {
  LoadedScn out;
  DScnObjC scn;
  scn.SetFullPath(internal_path);
  // EXPECT is used because ASSERT can only return from a void function. After a failed load the
  // values are still collected, and the comparisons that follow fail too.
  EXPECT_TRUE(scn.Load()) << internal_path;
  EXPECT_EQ(scn.GetLoadResult().status, ScnLoadStatus::kOk) << "stopped at byte " << scn.GetLoadResult().offset;
  scn.GetHeadInfo(out.head);
  scn.GetFrameInfo(out.frame);
  scn.GetControlList(out.decisions);
  FDScnAnssC columns;
  std::unique_ptr<FDScnAnswerC> click;
  scn.GetAnswers(columns, click);
  // The reader hands over a click answer through the pointer, so a null pointer after the call
  // means that the file has none.
  out.has_click = click != nullptr;
  for (int i = 0; i < columns.GetCount(); ++i) {
    // The format is copied, since `columns` and what it owns are gone when the function returns.
    out.formats.push_back(*columns.GetAt(i)->FormatPtr());
    std::vector<EXPANS_ITEM> items;
    const FDScnExpAnssC* list = columns.GetAt(i)->GetExpectedList();
    for (int k = 0; k < list->GetCount(); ++k) {
      EXPANS_ITEM item;
      list->GetAt(k, &item);
      items.push_back(item);
    }
    out.expected.push_back(items);
  }
  return out;
}

// The fields are compared one by one, so that a failure names the part of the file that differs.
void ExpectSameValues(const LoadedScn& a, const LoadedScn& b) {
  EXPECT_EQ(a.head, b.head);
  EXPECT_EQ(a.frame, b.frame);
  EXPECT_EQ(a.formats, b.formats);
  EXPECT_EQ(a.expected, b.expected);
  EXPECT_EQ(a.decisions, b.decisions);
  EXPECT_EQ(a.has_click, b.has_click);
}

struct GoldenCase {
  const char* fixture;
  // Runs just before the write and may change the record, the message slots and the arguments
  // together.
  std::function<void(MirnScnObjC&, MirnMessageSlots&, WriteArgs&)> fill;
  // Must be exactly as long as the number of draws the write makes, because the test checks that
  // none is left over.
  std::vector<int> draws;
  std::vector<const char*> messages;  // UTF-8, in number order
  // A few values as DScnObjC reads them, beyond the byte comparison.
  std::function<void(const LoadedScn&)> check;
};

// The two numbers are places in the record's message list, counted from 1, with 0 for no message:
// first the one shown before a retry, then the final one.
DECISION_INFO Row(const std::string& condition, int ms, int me, int sy, const std::string& comment = "") {
  DECISION_INFO row;
  row.condition = condition;
  row.message_before_retry = ms;
  row.final_message = me;
  row.retry_mark = sy;
  row.comment = comment;
  return row;
}

const GoldenCase kGoldenCases[] = {
    {"choice.scn.hex",
     [](MirnScnObjC& r, MirnMessageSlots& s, WriteArgs& a) {
       // The key is in lower case on purpose; keys are matched without regard to case.
       r.SetValue("bl", ' ');
       r.SetValue("CN", 2);
       r.SetValue("SP", 10);
       r.SetValue("MD", 1);
       r.SetValue("WT", 30);
       // The arguments are the answer slot, its decision code, the expected text, the message slot
       // to draw from, and whether the texts already in the slot are kept.
       r.SetSlotAnswer(0, 'C', "1", 0, 0);
       r.SetSlotAnswer(1, 'R', "1", 1, 0);
       r.SetSlotAnswer(2, '1', "2", 2, 0);
       r.SetSlotAnswer(3, '2', "3", 3, 0);
       // With two texts here the first draw, 3, picks 3 mod 2 = 1, the second text "ok2". Slot 1
       // has one text, so any draw picks it, and the 5 changes nothing.
       s[0] = {"ok1", "ok2"};
       s[1] = {"later"};
       s[2] = {"cat1"};
       s[3] = {"cat2"};
       // Slot 13 supplies the final message for the categories and for T and Z. Equal texts share
       // one number, so all four rows point at message 4.
       s[13] = {"final"};
       a.frame_number = 3;
     },
     {3, 5, 0, 0, 0, 0, 0, 0},
     {"ok2", "later", "cat1", "final", "cat2", "時間切れ。もういちど", "まちがいです。もういちど"},
     [](const LoadedScn& l) {
       EXPECT_EQ(l.frame.head_value, 3);
       EXPECT_EQ(l.frame.attempts, 2);
       EXPECT_EQ(l.frame.wait_time, 30);
       ASSERT_EQ(l.formats.size(), 1u);
       EXPECT_EQ(l.formats[0].value1, 10);
       EXPECT_EQ(l.formats[0].form_code, 1);
       // Two attempts make each category row draw twice, for its retry message and its final one.
       // C, RC, T and Z draw once each, which gives the eight draws. The retry messages of T and Z
       // stand in no slot; the writer supplies them without a draw.
       EXPECT_EQ(l.decisions, (std::vector<DECISION_INFO>{Row("C", 0, 1, 0), Row("RC", 0, 2, 0), Row("1", 3, 4, 1),
                                                          Row("2", 5, 4, 1), Row("T", 6, 4, 1), Row("Z", 7, 4, 1)}));
     }},
    {"retry_pass.scn.hex",
     [](MirnScnObjC& r, MirnMessageSlots& s, WriteArgs& a) {
       // With a single attempt the categories have no retry message, so each of the seven rows,
       // five from the slots plus T and Z, draws once.
       r.SetValue("CN", 1);
       r.SetValue("SP", 6);
       r.SetValue("GOALA", 3);
       r.SetSlotAnswer(0, 'C', "a", 0, 0);
       r.SetSlotAnswer(1, 'R', "a", 1, 0);
       r.SetSlotAnswer(3, '2', "b", 3, 0);
       r.SetSlotAnswer(12, 'a', "k", 20, 0);
       r.SetSlotAnswer(17, 'f', "p", 25, 0);
       s[0] = {"m0"};
       s[1] = {"m1"};
       s[13] = {"fin"};
       a.frame_number = 7;
       // This switch changes the actions stored beside the expected answers and the goals written,
       // as the checks show.
       a.retry_pass = 1;
     },
     {0, 0, 0, 0, 0, 0, 0},
     {"m0", "m1", "fin"},
     [](const LoadedScn& l) {
       EXPECT_EQ(l.frame.free_text, "A(U19)");
       ASSERT_EQ(l.formats.size(), 1u);
       // Goal A was set to 3 above, yet the file written for the retry pass holds 0 for both
       // goals.
       EXPECT_EQ(l.formats[0].goal_a, 0);
       EXPECT_EQ(l.formats[0].goal_b, 0);
       ASSERT_EQ(l.expected.size(), 1u);
       ASSERT_EQ(l.expected[0].size(), 5u);
       // The five rows come in slot order, 0, 1, 3, 12 and 17. The correct answer adds 256 to U19,
       // and the later correct answer in slot 1 carries no action.
       EXPECT_EQ(l.expected[0][0].text2, "A(U19=U19+256)");
       EXPECT_EQ(l.expected[0][1].text2, "");
       EXPECT_EQ(l.expected[0][2].text2, "A(U33=U33+256)");
       EXPECT_EQ(l.expected[0][3].text2, "A(U38)");
       EXPECT_EQ(l.expected[0][4].text2, "A(U40=U40+256)");
     }},
    {"wrong_retry_q50.scn.hex",
     [](MirnScnObjC& r, MirnMessageSlots& s, WriteArgs& a) {
       r.SetValue("CN", 1);
       r.SetValue("SP", 1);
       r.SetSlotAnswer(0, 'C', "a", 0, 0);
       r.SetSlotAnswer(1, 'R', "a", 1, 0);
       s[0] = {"ok"};
       s[13] = {"f"};
       a.retry_wrong = 1;
       // Extends the mark to the RC row as well; without it only the C row gets the action.
       a.no_retry_after_correction = 1;
       a.question = 50;
     },
     {0, 0, 0, 0},
     {"ok", "f"},
     [](const LoadedScn& l) {
       ASSERT_EQ(l.decisions.size(), 4u);
       // Question 50 is the last one kept in D08. Its value is 2 to the power 49, which is
       // 562949953421312.
       EXPECT_EQ(l.decisions[0].comment, "A(D08=D08+562949953421312)");
       EXPECT_EQ(l.decisions[1].comment, "A(D08=D08+562949953421312)");
       EXPECT_EQ(l.decisions[2].comment, "");
     }},
    {"checkboxes.scn.hex",
     [](MirnScnObjC& r, MirnMessageSlots& s, WriteArgs& a) {
       r.SetValue("CN", 1);
       r.SetValue("SP", 2);
       r.SetValue("MD", 2);
       // Two choices are to be selected, and this number returns in the conditions "=N01<2" and
       // "=N01>2" below.
       r.SetAnswerKind(2);
       r.SetSlotAnswer(0, 'C', "a", 0, 0);
       // The last argument, 1, adds to the slot's list instead of starting it again, so C and R
       // each end up with two answers.
       r.SetSlotAnswer(0, 'C', "\"b\"", 0, 1);
       r.SetSlotAnswer(1, 'R', "a", 1, 0);
       r.SetSlotAnswer(1, 'R', "\"b\"", 1, 1);
       s[0] = {"ok"};
       s[13] = {"f"};
       // Too few and too many use the last text of their slot without a draw. So "few2" is
       // written, and the script needs only the four values for C, R, T and Z.
       s[17] = {"few1", "few2"};
       s[18] = {"many"};
       a.frame_number = 2;
     },
     {0, 0, 0, 0},
     {"ok", "f", "few2", "many"},
     [](const LoadedScn& l) {
       ASSERT_EQ(l.expected.size(), 1u);
       ASSERT_EQ(l.expected[0].size(), 4u);
       // A plain text gets its quotes from the writer, while one already in quotes is not quoted
       // twice. The second answer is at index 2 because the C and R rows alternate, which needs
       // both slots to hold the same number of answers.
       EXPECT_EQ(l.expected[0][0].text1, "\"a\"");
       EXPECT_EQ(l.expected[0][2].text1, "\"b\"");
       ASSERT_EQ(l.decisions.size(), 6u);
       EXPECT_EQ(l.decisions[4], Row("=N01<2", 3, 3, 1));
       EXPECT_EQ(l.decisions[5], Row("=N01>2", 4, 4, 1));
     }},
    {"survey.scn.hex",
     [](MirnScnObjC& r, MirnMessageSlots& s, WriteArgs& a) {
       r.SetValue("CN", 1);
       r.SetValue("SP", 4);
       // A survey has no right or wrong, so the write makes no draws and gives rows only to the
       // choice message and Z.
       r.SetAnswerKind(kMirnSurveyScreen);
       r.SetSlotAnswer(0, 'C', "v0", 0, 0);
       r.SetSlotAnswer(1, 'R', "v1", 1, 0);
       r.SetSlotAnswer(2, '1', "v2", 2, 0);
       r.SetSlotAnswer(3, '2', "v3", 3, 0);
       r.SetSlotAnswer(4, '3', "v4", 4, 0);
       r.SetSlotAnswer(26, 'g', "g", 26, 0);
       s[26] = {"c1"};
       a.frame_number = 5;
     },
     {},
     {"c1"},
     [](const LoadedScn& l) {
       ASSERT_EQ(l.expected.size(), 1u);
       std::vector<int> scores;
       for (const EXPANS_ITEM& item : l.expected[0]) scores.push_back(item.value);
       // The scores fall by one from slot to slot, from 4 for "v0" to 0 for "v4"; the extra row
       // for "g" gets 0.
       EXPECT_EQ(scores, (std::vector<int>{4, 3, 2, 1, 0, 0}));
       EXPECT_EQ(l.decisions, (std::vector<DECISION_INFO>{Row("g", 0, 1, 0), Row("Z", 0, 0, 0)}));
     }},
    {"slot_order.scn.hex",
     [](MirnScnObjC& r, MirnMessageSlots& s, WriteArgs& a) {
       r.SetValue("CN", 1);
       r.SetSlotAnswer(0, 'C', "a", 0, 0);
       r.SetSlotAnswer(1, 'R', "a", 1, 0);
       // T and Z are filled in slots 18 and 19, below the "g" in slot 26, yet both must come last
       // in the file. Both lists below check this order.
       r.SetSlotAnswer(18, 'T', "t", 11, 0);
       r.SetSlotAnswer(19, 'Z', "z", 12, 0);
       r.SetSlotAnswer(26, 'g', "g", 26, 0);
       s[0] = {"ok"};
       s[13] = {"f"};
       s[26] = {"pick"};
       a.frame_number = 4;
     },
     {0, 0, 0, 0},
     {"ok", "pick", "f"},
     [](const LoadedScn& l) {
       std::string codes;
       for (const EXPANS_ITEM& item : l.expected.at(0)) codes += item.flag1;
       EXPECT_EQ(codes, "CRgTZ");
       std::string conditions;
       for (const DECISION_INFO& row : l.decisions) conditions += row.condition + " ";
       EXPECT_EQ(conditions, "C RC g T Z ");
     }},
};

}  // namespace

// Each case is written once and checked twice: its bytes against the hand-written fixture, then
// the values that DScnObjC reads from both files. The second check shows that the fixture itself
// is a file the reader accepts.
TEST(MirnScnWriter, WritesTheHandWrittenFilesThatDScnObjCReadsAlike) {
  for (const GoldenCase& c : kGoldenCases) {
    SCOPED_TRACE(c.fixture);
    platform::ui::ScopedRecordingUi ui;
    ScriptedRandomSource random(c.draws);
    MirnScnObjC record(random);
    MirnMessageSlots slots = EmptySlots();
    WriteArgs args;
    c.fill(record, slots, args);
    vt_test::TempDir dir;
    // WriteFile puts the file name straight after the folder, so the separator has to be part of
    // it.
    const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
    ASSERT_EQ(Write(record, folder, slots, args), 0);
    random.ExpectAllDrawn();
    EXPECT_TRUE(ui.boxes().empty());

    const std::string golden = vt_test::HexFixture(c.fixture);
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Hex(vt_test::ReadFileBytes(dir / "frame.scn")), Hex(golden));
    StringList messages;
    // The record holds its messages as CP932 bytes, while the table is written in UTF-8.
    for (const char* m : c.messages) messages.push_back(Sjis(m));
    EXPECT_EQ(record.GetMessages(), messages);

    // The fixture needs a file of its own beside the written one, because the reader loads from a
    // path.
    vt_test::WriteFileBytes(dir / "golden.scn", golden);
    const LoadedScn from_golden = LoadScn(vt_test::InternalPath(dir / "golden.scn"));
    const LoadedScn written = LoadScn(folder + "frame.scn");
    ExpectSameValues(from_golden, written);
    EXPECT_EQ(written.head.kind, '0');
    EXPECT_EQ(written.head.code, "jp000000000000");
    EXPECT_EQ(written.head.status, '4');
    EXPECT_EQ(written.frame.answer_count, 1);
    c.check(written);
  }
}

TEST(MirnScnWriter, RetryOfWrongQuestionsMarksTheQuestionsBit) {
  struct Case {
    // Question n up to 50 adds 2 to the power n-1 to D08, and from 51 on the count starts again in
    // D07 with n-51. So 2 adds 2, 51 adds 1, and both 50 and 100 add 2 to the power 49. The cases
    // sit on both sides of the change.
    double question;
    int no_retry_after_correction;
    const char* correct;
    const char* later;
  } cases[] = {
      {1, 0, "A(D08=D08+1)", ""},
      {2, 1, "A(D08=D08+2)", "A(D08=D08+2)"},
      {50, 0, "A(D08=D08+562949953421312)", ""},
      {51, 1, "A(D07=D07+1)", "A(D07=D07+1)"},
      {100, 0, "A(D07=D07+562949953421312)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    ScriptedRandomSource random({0, 0, 0, 0});
    MirnScnObjC record(random);
    record.SetValue("CN", 1);
    record.SetSlotAnswer(0, 'C', "a", 0, 0);
    record.SetSlotAnswer(1, 'R', "a", 1, 0);
    MirnMessageSlots slots = EmptySlots();
    slots[0] = {"ok"};
    slots[13] = {"f"};
    WriteArgs args;
    args.retry_wrong = 1;
    args.no_retry_after_correction = c.no_retry_after_correction;
    args.question = c.question;
    vt_test::TempDir dir;
    const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
    ASSERT_EQ(Write(record, folder, slots, args), 0);
    const LoadedScn l = LoadScn(folder + "frame.scn");
    // The rows are C, RC, T and Z. Only the first two can carry the mark, so the other comments
    // stay empty.
    ASSERT_EQ(l.decisions.size(), 4u);
    EXPECT_EQ(l.decisions[0].comment, c.correct);
    EXPECT_EQ(l.decisions[1].comment, c.later);
    EXPECT_EQ(l.decisions[2].comment, "");
    EXPECT_EQ(l.decisions[3].comment, "");
  }
}

TEST(MirnScnWriter, QuestionRowSingleOutsTheTrueAndFalseCategories) {
  // Template category 1 is placed in slot 3 (answer slot 4), category 2 in slot 1 (answer slot 2):
  // answer slot 4 gets no row, answer slot 2's row comes after all others.
  ScriptedRandomSource random(std::vector<int>(6, 0));
  // Six draws are scripted, one for each of the six rows expected below.
  MirnScnObjC record(random);
  CmirnItemTP row;
  row.choices = {"", "", ""};
  record.SetQuestionRow(&row);
  record.SetValue("CN", 1);
  record.SetSlotAnswer(0, 'C', "a", 0, 0);
  record.SetSlotAnswer(1, 'R', "a", 1, 0);
  record.SetSlotAnswer(2, '1', "x", 2, 0);
  record.SetSlotAnswer(4, '3', "y", 4, 0);
  record.SetSlotAnswer(5, '4', "z", 5, 0);
  MirnMessageSlots slots = EmptySlots();
  slots[0] = {"ok"};
  slots[13] = {"f"};
  WriteArgs args;
  // The index is the slot and the value is the template's category. Answer slots lie one higher
  // than map indices, because slot 0 holds C and slot 1 holds R.
  args.map[1] = 2;
  args.map[3] = 1;
  vt_test::TempDir dir;
  const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
  ASSERT_EQ(Write(record, folder, slots, args), 0);
  const LoadedScn l = LoadScn(folder + "frame.scn");
  std::string conditions;
  for (const DECISION_INFO& d : l.decisions) conditions += d.condition + " ";
  // Code 3 from answer slot 4 is missing, and code 1 from answer slot 2 has moved behind Z,
  // although its slot comes before that of code 4.
  EXPECT_EQ(conditions, "C RC 4 T Z 1 ");
  // c2 with one attempt gets a retry message: slot 13's, drawn at random.
  ASSERT_EQ(l.decisions.size(), 6u);
  EXPECT_EQ(l.decisions[5].retry_mark, 1);
  random.ExpectAllDrawn();
}

TEST(MirnScnWriter, SpecialRowsFollowTheSlotRows) {
  struct Case {
    const char* name;
    // Passed as the answer kind: one of the screen constants, or the number of choices to select,
    // which becomes the limit in the conditions. True/false screens and surveys use 1 as the limit
    // and get no row for too few, even with slot 17 filled.
    int selection;
    int md;
    // Slot 16 leads to the row "N", 17 to too few and 18 to too many. The two N01 rows also need
    // "MD" to be 2.
    std::vector<int> filled;  // message slots 16, 17, 18 that hold a message
    const char* tail;         // conditions after T and Z
  } cases[] = {
      {"unanswered", 0, 0, {16}, "N "},
      {"true/false with check boxes: too many", kMirnTrueFalseScreen, 2, {16, 17, 18}, "N =N01>1 "},
      {"survey with check boxes: too many", kMirnSurveyScreen, 2, {18}, "=N01>1 "},
      {"true/false without check boxes", kMirnTrueFalseScreen, 1, {18}, ""},
      {"three to select: too few only", 3, 2, {17}, "=N01<3 "},
      {"three to select: both", 3, 2, {17, 18}, "=N01<3 =N01>3 "},
      {"three to select without check boxes", 3, 1, {17, 18}, ""},
      {"no messages", 3, 2, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Four values cover C, RC, T and Z; the special rows take their messages without drawing.
    ScriptedRandomSource random(std::vector<int>(4, 0));
    MirnScnObjC record(random);
    record.SetValue("CN", 1);
    record.SetValue("MD", c.md);
    record.SetAnswerKind(c.selection);
    record.SetSlotAnswer(0, 'C', "a", 0, 0);
    record.SetSlotAnswer(1, 'R', "a", 1, 0);
    MirnMessageSlots slots = EmptySlots();
    slots[0] = {"ok"};
    slots[13] = {"f"};
    // Two texts per slot make the choice visible: the checks accept only the one that begins with
    // "last".
    for (int s : c.filled) slots[static_cast<std::size_t>(s)] = {"first" + std::to_string(s), "last" + std::to_string(s)};
    vt_test::TempDir dir;
    const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
    ASSERT_EQ(Write(record, folder, slots, WriteArgs{}), 0);
    const LoadedScn l = LoadScn(folder + "frame.scn");
    std::string tail;
    bool after_z = false;
    for (const DECISION_INFO& row : l.decisions) {
      if (after_z) {
        tail += row.condition + " ";
        // Retry and final message are both the slot's last message, with a retry.
        EXPECT_EQ(row.retry_mark, 1);
        EXPECT_EQ(row.message_before_retry, row.final_message);
        // Message numbers count from 1, so the list is indexed with one less.
        EXPECT_EQ(record.GetMessages().at(static_cast<std::size_t>(row.final_message - 1)).substr(0, 4), "last");
      }
      // The flag is set at the end of the loop body, so the Z row itself is not counted as part of
      // the tail.
      after_z = after_z || row.condition == "Z";
    }
    EXPECT_EQ(tail, c.tail);
  }
}

// Each case must return -1, leave the existing file as it was and add nothing to the folder. The
// limits of the format also bring up a message box, while a record without usable answers is
// refused silently.
TEST(MirnScnWriter, RefusesWithoutWritingWhatCannotBeAFile) {
  struct Case {
    const char* name;
    std::function<void(MirnScnObjC&, MirnMessageSlots&, WriteArgs&)> fill;
    bool message;  // the limit message is shown
  } cases[] = {
      {"C and R with different numbers of answers",
       [](MirnScnObjC& r, MirnMessageSlots&, WriteArgs&) {
         // C gets two answers and R only one, so the alternating pairs of C and R rows cannot be
         // formed.
         r.SetSlotAnswer(0, 'C', "a", 0, 0);
         r.SetSlotAnswer(0, 'C', "b", 0, 1);
         r.SetSlotAnswer(1, 'R', "a", 1, 0);
       },
       false},
      {"no expected row at all", [](MirnScnObjC&, MirnMessageSlots&, WriteArgs&) {}, false},
      {"only empty texts",
       [](MirnScnObjC& r, MirnMessageSlots&, WriteArgs&) {
         // Empty texts give no expected rows, so this ends like the case above with no answers at
         // all.
         r.SetSlotAnswer(0, 'C', "", 0, 0);
         r.SetSlotAnswer(1, 'R', "", 1, 0);
       },
       false},
      {"frame number 65536",
       [](MirnScnObjC& r, MirnMessageSlots&, WriteArgs& a) {
         r.SetSlotAnswer(0, 'C', "a", 0, 0);
         r.SetSlotAnswer(1, 'R', "a", 1, 0);
         // One more than 65535, the largest screen number that the file can hold.
         a.frame_number = 65536;
       },
       true},
      {"an action too long for its length",
       [](MirnScnObjC& r, MirnMessageSlots&, WriteArgs&) {
         r.SetSlotAnswer(0, 'C', "a", 0, 0);
         r.SetSlotAnswer(1, 'R', "a", 1, 0);
         r.SetSlotAction(0, std::string(65535, 'x'));
       },
       true},
      {"an expected text too long for its row",
       [](MirnScnObjC& r, MirnMessageSlots&, WriteArgs&) {
         // The text alone is shorter than 65535 bytes; it is the rest of its row that takes the
         // row past the limit.
         r.SetSlotAnswer(0, 'C', std::string(65531, 'x'), 0, 0);
         r.SetSlotAnswer(1, 'R', "a", 1, 0);
       },
       true},
      {"256 expected rows",
       [](MirnScnObjC& r, MirnMessageSlots&, WriteArgs&) {
         r.SetSlotAnswer(0, 'C', "a", 0, 0);
         r.SetSlotAnswer(1, 'R', "a", 1, 0);
         // The first two rows plus these 254 make 256. The last argument keeps the earlier texts;
         // with 0 each call would start the list again and only one would remain.
         for (int i = 0; i < 254; ++i) r.SetSlotAnswer(2, '1', "x" + std::to_string(i), 2, 1);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::ScopedRecordingUi ui;
    // The cases stop at different points, some before any message is drawn, so there are values to
    // spare and the test does not check that they are used up.
    ScriptedRandomSource random(std::vector<int>(8, 0));
    MirnScnObjC record(random);
    MirnMessageSlots slots = EmptySlots();
    slots[0] = {"ok"};
    slots[13] = {"f"};
    WriteArgs args;
    c.fill(record, slots, args);
    vt_test::TempDir dir;
    const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
    // An older file has to be there first, or the test could not show that a refusal leaves it
    // untouched.
    vt_test::WriteFileBytes(dir / "frame.scn", "old");
    EXPECT_EQ(Write(record, folder, slots, args), -1);
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "frame.scn"), "old");
    if (c.message) {
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].caption, Sjis("確認"));
      // The box shows the path in the user's form, not the internal one that was passed to
      // WriteFile.
      EXPECT_NE(ui.boxes()[0].text.find(platform::fs::ToUserPath(folder + "frame.scn")), std::string::npos);
    } else {
      EXPECT_TRUE(ui.boxes().empty());
    }
    // Nothing but the old file is left in the folder.
    std::vector<platform::fs::DirEntry> entries;
    ASSERT_TRUE(platform::fs::ListFolder(folder + "*", entries));
    // A single entry means that no temporary or half-written file stays behind.
    EXPECT_EQ(entries.size(), 1u);
  }
}

TEST(MirnScnWriter, LimitMessagesNameTheValueAndTheLimit) {
  platform::ui::ScopedRecordingUi ui;
  ScriptedRandomSource random(std::vector<int>(4, 0));
  MirnScnObjC record(random);
  record.SetSlotAnswer(0, 'C', "a", 0, 0);
  record.SetSlotAnswer(1, 'R', "a", 1, 0);
  MirnMessageSlots slots = EmptySlots();
  slots[0] = {"ok"};
  slots[13] = {"f"};
  vt_test::TempDir dir;
  const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
  EXPECT_EQ(record.WriteFile(folder, 70000, slots, 0, 0, 0, 1, MirnSlotMap{}, 0), -1);
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
  // The message gives both the value that was too large and the limit, so the user can see what to
  // change.
  EXPECT_EQ(ui.boxes()[0].text, Sjis("学習制御ファイル(") + platform::fs::ToUserPath(folder + "frame.scn") +
                                    Sjis(")が作成できません。\n画面番号が 70000 です。65535 までしか書けません。"));
}

TEST(MirnScnWriter, MessageNumbersAboveOneByteAreRefused) {
  // A screen has at most about forty decision rows with two messages each, so WriteFile itself
  // never numbers 256 messages; a row with such a number is refused rather than wrapped.
  struct Case {
    // The retry message, the final message and the retry mark, in the order that Row takes them. A
    // message number must fit in one byte, so 255 passes and 256 does not.
    int ms, me, sy;
    bool written;
  } cases[] = {
      {0, 255, 0, true}, {255, 255, 1, true}, {0, 256, 0, false}, {256, 1, 1, false}, {0, -1, 0, false},
      {256, 1, 0, true},  // without the retry mark "MS" is not written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ms) + "/" + std::to_string(c.me));
    // The script is empty because checking a row must not draw.
    ScriptedRandomSource random;
    MirnScnObjC record(random);
    EXPECT_EQ(record.DecisionFits(Row("C", c.ms, c.me, c.sy)), c.written);
  }
  ScriptedRandomSource random;
  MirnScnObjC record(random);
  // The stored length of the comment counts its closing zero byte, so 65535 characters need 65536,
  // one more than two bytes can hold.
  EXPECT_FALSE(record.DecisionFits(Row("C", 0, 1, 0, std::string(65535, 'x').c_str())));
  const DECISION_INFO row = Row("RC", 2, 1, 1, "A(D08=D08+1)");
  EXPECT_TRUE(record.DecisionFits(row));
  std::string out;
  ASSERT_TRUE(AppendScnRow(out, ScnDecisionRowBytes(row, ScnWriteForm::kLean)));
  // The first two bytes give the row's length without themselves: 0x1C is 28 of 30 bytes. The
  // comment has 12 characters and a zero byte, hence 0x0D. "SY" stands without a value. The
  // literal contains zero bytes, so its length of 29 is given, and it is split before the "A",
  // which would otherwise be read as part of the hex escape.
  EXPECT_EQ(Hex(out), Hex(std::string("\x00\x1CRC\0MS\x02ME\x01SYCM\x00\x0D" "A(D08=D08+1)", 29) + '\0'));
}

// Makes the first write step fail, then the second and so on, until a write gets through with no
// step left to fail. After each failure the folder must look as it did before, with and without an
// older file.
TEST(MirnScnWriter, EveryFailingWriteStepLeavesTheOldFile) {
  for (const bool had_old : {true, false}) {
    // The loop has no end condition, since the number of steps is not known here; it leaves
    // through the break after a successful write.
    for (int step = 1;; ++step) {
      SCOPED_TRACE("old file " + std::to_string(had_old) + ", failing step " + std::to_string(step));
      platform::ui::ScopedRecordingUi ui;
      ScriptedRandomSource random(std::vector<int>(4, 0));
      MirnScnObjC record(random);
      record.SetSlotAnswer(0, 'C', "a", 0, 0);
      record.SetSlotAnswer(1, 'R', "a", 1, 0);
      MirnMessageSlots slots = EmptySlots();
      slots[0] = {"ok"};
      slots[13] = {"f"};
      vt_test::TempDir dir;
      const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
      if (had_old) vt_test::WriteFileBytes(dir / "frame.scn", "old");
      platform::fs::testing::FailWriteStep(step);
      const int result = record.WriteFile(folder, 1, slots, 0, 0, 0, 1, MirnSlotMap{}, 0);
      const int taken = platform::fs::testing::WriteStepsTaken();
      // The fault is switched off before the folder is listed and the files are read, so that it
      // cannot reach the checks.
      platform::fs::testing::FailWriteStep(0);
      std::vector<platform::fs::DirEntry> entries;
      ASSERT_TRUE(platform::fs::ListFolder(folder + "*", entries));
      if (result == 0) {
        // A successful write must have taken fewer steps than the one set to fail. Otherwise the
        // failing step was reached and its error was lost.
        EXPECT_LT(taken, step) << "the fault fired but the write reported success";
        EXPECT_TRUE(ui.boxes().empty());
        EXPECT_EQ(vt_test::ReadFileBytes(dir / "frame.scn").substr(0, 4), "QCAI");
        EXPECT_EQ(entries.size(), 1u);
        break;
      }
      EXPECT_EQ(result, -1);
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].caption, Sjis("確認"));
      EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
      // Searching backwards from position 0 can match only at the start, so this tests the
      // beginning of the text and leaves the error number open.
      EXPECT_EQ(ui.boxes()[0].text.rfind("Can't open file " + platform::fs::ToUserPath(folder + "frame.scn") +
                                             ", error = ",
                                         0),
                0u);
      EXPECT_EQ(ui.boxes()[0].text.back(), '\n');
      if (had_old) {
        EXPECT_EQ(vt_test::ReadFileBytes(dir / "frame.scn"), "old");
        EXPECT_EQ(entries.size(), 1u);
      } else {
        // Without an older file a failed write must not leave a partial "frame.scn" either.
        EXPECT_TRUE(entries.empty());
      }
      // Keeps the test from running forever if the write fails at every step.
      ASSERT_LT(step, 20) << "the write never succeeded";
    }
  }
}

TEST(MirnScnWriter, MakeFrameTurnsEveryFailureIntoMinusOne) {
  platform::ui::ScopedRecordingUi ui;
  // Four draws for each of the two writes that get as far as the decision rows.
  ScriptedRandomSource random(std::vector<int>(8, 0));
  MirnMessageSlots slots = EmptySlots();
  slots[0] = {"ok"};
  slots[13] = {"f"};
  vt_test::TempDir dir;
  const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
  {
    CMakeFrame frame(random);
    ASSERT_NE(frame.Record(), nullptr);
    // The record has no answers yet, so the write ends before the decision rows and uses none of
    // the eight draws.
    EXPECT_EQ(frame.Write(folder, 1, slots, 0, 0, 0, 1, MirnSlotMap{}, 0), -1);  // no expected row
  }
  CMakeFrame frame(random);
  frame.Record()->SetSlotAnswer(0, 'C', "a", 0, 0);
  frame.Record()->SetSlotAnswer(1, 'R', "a", 1, 0);
  EXPECT_EQ(frame.Write(folder, 1, slots, 0, 0, 0, 1, MirnSlotMap{}, 0), 0);
  EXPECT_EQ(frame.Record()->GetMessages(), (StringList{"ok", "f"}));
  EXPECT_TRUE(ui.boxes().empty());
  // The folder does not exist, so this write fails only when it opens the file. By then its
  // messages have been drawn, which uses the last four values.
  EXPECT_EQ(frame.Write(folder + "missing\\", 1, slots, 0, 0, 0, 1, MirnSlotMap{}, 0), -1);
  EXPECT_EQ(ui.boxes().size(), 1u);
  random.ExpectAllDrawn();
}

TEST(MirnScnRecord, Setters) {
  ScriptedRandomSource random;
  MirnScnObjC r(random);
  // Keys ignore case; byte keys keep the low byte, WT 16 bits; unknown keys change nothing.
  r.SetValue("DECIME", 0x1FF);
  r.SetValue("decims", 7);
  EXPECT_EQ(r.GetDecisionMessageEnd(), 0xFF);
  EXPECT_EQ(r.GetDecisionMessageStart(), 7);
  // The first record's script is empty, so a write through it has no values to draw; the second
  // record gets a source with four.
  ScriptedRandomSource draws(std::vector<int>(4, 0));
  MirnMessageSlots slots = EmptySlots();
  slots[0] = {"ok"};
  slots[13] = {"f"};
  vt_test::TempDir dir;
  const std::string folder = vt_test::InternalPath(dir.path()) + "\\";
  {
    MirnScnObjC w(draws);
    // Only the low byte is kept: 0x1203 becomes 3, and the 300 on the next line becomes 300 - 256
    // = 44.
    w.SetValue("cn", 0x1203);
    w.SetValue("Sp", 300);
    w.SetValue("WT", 0x12345);
    w.SetValue("XX", 9);
    w.SetValue("TM", 9);
    w.SetSlotAnswer(0, 'C', "a", 0, 0);
    w.SetSlotAnswer(1, 'R', "a", 1, 0);
    ASSERT_EQ(w.WriteFile(folder, 1, slots, 0, 0, 0, 1, MirnSlotMap{}, 0), 0);
  }
  // With three attempts T and Z get retry messages; draws: C, R, T's final, Z's final.
  const LoadedScn l = LoadScn(folder + "frame.scn");
  EXPECT_EQ(l.frame.attempts, 3);
  EXPECT_EQ(l.frame.wait_time, 0x2345);
  // "TM" looks like a key but is not one, so the 9 given for it above appears nowhere.
  EXPECT_EQ(l.frame.display_time, 0);
  EXPECT_EQ(l.formats.at(0).value1, 300 & 0xFF);

  // SetSlotAnswer: without keep the list starts again; with keep it grows.
  r.SetSlotAnswer(5, '4', "x", 5, 0);
  r.SetSlotAnswer(5, '4', "y", 5, 1);
  EXPECT_EQ(r.GetSlotAnswer(5, 0), "x");
  EXPECT_EQ(r.GetSlotAnswer(5, 1), "y");
  // Without keep the call replaces the texts, the code and the message slot together, so nothing
  // of the earlier '4' entry remains.
  r.SetSlotAnswer(5, '7', "z", 9, 0);
  EXPECT_EQ(r.GetSlotAnswer(5, 0), "z");
  EXPECT_EQ(r.GetSlotAnswer(5, 1), "");
  EXPECT_EQ(r.Slot(5).code, '7');
  EXPECT_EQ(r.Slot(5).message_slot, 9);
  EXPECT_EQ(r.GetSlotAnswer(5, -1), "");
  EXPECT_EQ(r.GetSlotAnswer(35, 0), "");
  EXPECT_EQ(r.GetSlotAnswer(-1, 0), "");
  // Slot 35 is one past the last, and the call must have no effect; the list of codes below covers
  // slots 0 to 34.
  r.SetSlotAnswer(35, 'C', "ignored", 0, 0);

  // The initial decision codes.
  std::string codes;
  // Slots without a code hold a zero character, shown here as a dot. Slots 0 to 19 have codes from
  // the start, and the fifteen from 20 on have none.
  for (int s = 0; s < kMirnAnswerSlotCount; ++s) codes += r.Slot(s).code == 0 ? '.' : r.Slot(s).code;
  EXPECT_EQ(codes, "CR123" "7" "56789" "0abcdef" "TZ" "...............");  // slot 5 was changed to '7' above
  EXPECT_EQ(r.Slot(20).message_slot, -1);

  // AddMessage numbers from 1 and finds equal texts; AddMessageFrom guards its index.
  EXPECT_EQ(r.AddMessage("one"), 1);
  EXPECT_EQ(r.AddMessage("two"), 2);
  EXPECT_EQ(r.AddMessage("one"), 1);
  // Texts are compared with their case, so "One" is a new message and not the first one again.
  EXPECT_EQ(r.AddMessage("One"), 3);
  const StringList list = {"two", "three"};
  EXPECT_EQ(r.AddMessageFrom(0, &list), 2);
  EXPECT_EQ(r.AddMessageFrom(1, &list), 4);
  // A bad index or a missing list gives 0, the number that stands for no message in the decision
  // rows, and adds nothing to the list.
  EXPECT_EQ(r.AddMessageFrom(-1, &list), 0);
  EXPECT_EQ(r.AddMessageFrom(2, &list), 0);
  EXPECT_EQ(r.AddMessageFrom(0, nullptr), 0);
  EXPECT_EQ(r.GetMessages(), (StringList{"one", "two", "One", "three"}));
}

TEST(MirnScnRecord, RandomBelowDrawsModuloAndRefusesZero) {
  platform::ui::ScopedRecordingUi ui;
  ScriptedRandomSource random({7, 7, 32767});
  MirnScnObjC r(random);
  // The results are 7 mod 3 = 1, 7 mod 1 = 0 and 32767 mod 10 = 7.
  EXPECT_EQ(r.RandomBelow(3), 1);
  EXPECT_EQ(r.RandomBelow(1), 0);
  EXPECT_EQ(r.RandomBelow(10), 7);
  EXPECT_TRUE(ui.boxes().empty());
  // Zero is refused before anything is drawn, since the script is already used up by the three
  // calls above. The caller gets -1, and the user sees the message about a category without
  // messages.
  EXPECT_EQ(r.RandomBelow(0), -1);
  random.ExpectAllDrawn();
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].caption, Sjis("エラー"));
  EXPECT_EQ(ui.boxes()[0].text, Sjis("SystemErr！メッセージのないカテゴリを参照しました。"));
}
