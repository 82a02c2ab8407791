// The response-processing page without a window: its message list, decision rows, search and
// replace, and what OK stores in the screen's files, on a copy of the course fixture's screen
// d0000001 (messages 1 "はじめのメッセージ", 2, 12 "a, b, c" and 100 "表示").
#include "learning/ansformlearn.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/winmsg.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"

namespace {

using platform::text::Sjis;

constexpr const char* kScreen = "d0000001";

// Stands in for the window that Apply reports to. It answers every message with 0 and keeps a
// record of the tree rename requests alone, so a test can check both that a rename was sent and
// that a refused Apply sent none.
class RecordingWindow : public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_TREE_RENAME_OBJECT) {
      // Both parameters carry C string pointers: the screen's name in wparam and the new title in
      // lparam. They are copied into strings here, so the sender's buffers need to live no longer
      // than the call.
      renamed.emplace_back(reinterpret_cast<const char*>(wparam), reinterpret_cast<const char*>(lparam));
    }
    return 0;
  }
  std::vector<std::pair<std::string, std::string>> renamed;
};

// Each test gets its own course copy, a recorder for message boxes and a page already loaded from
// kScreen. Members are built in declaration order, so the course is in place before the
// constructor body loads the page from it.
class AnsformLearnTest : public ::testing::Test {
 protected:
  AnsformLearnTest() { page.Load(kScreen, GetFileManager()); }
  // The destructor body runs before the members are destroyed, so the file manager drops its
  // cached objects while the course copy still exists. Without this, changes that a test left in
  // the cache could reach the next test, which uses the same screen name.
  ~AnsformLearnTest() override { GetFileManager().DiscardAll(); }

  StringList MessageRows() const {
    StringList rows;
    for (int r = 0; r < page.MessageRowCount(); ++r) rows.push_back(page.MessageText(r));
    return rows;
  }
  // Replaces the decision rows by `conditions`, each naming no message.
  void SetConditions(const StringList& conditions) {
    while (page.DecisionCount() > 0) page.DeleteDecision(0);
    // The five texts are condition, message before retry, retry mark, final message and note. A
    // failed ASSERT leaves this helper but not the calling test, which would then go on with fewer
    // rows.
    for (const std::string& c : conditions) ASSERT_TRUE(page.CommitNewDecision({c, "", "0", "", ""}));
  }
  StringList Conditions() const {
    StringList list;
    for (int r = 0; r < page.DecisionCount(); ++r) list.push_back(page.Decision(r).condition);
    return list;
  }
  // Reads the file itself and not the cached object, so a test can tell what has reached the disk
  // from what is still waiting in the cache.
  std::string DiskBytes(const char* name) const { return vt_test::ReadFileBytes(course / kScreen / name); }

  vt_test::CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  AnsformLearnC page;
};

// Numbers come from the largest one in use, not from the row count: 100 gives 101 for the new
// message and then 102 for the copy. The copy goes directly below its source, so "new" moves from
// row 4 to row 5. With six rows, index 9 is out of range and gives -1.
TEST_F(AnsformLearnTest, NewAndCopiedMessagesTakeNewNumbers) {
  ASSERT_EQ(page.MessageRowCount(), 4);
  EXPECT_EQ(page.AddMessage("new"), 4);
  EXPECT_EQ(page.MessageNumberAt(4), 101) << "largest number + 1";
  EXPECT_EQ(page.CopyMessage(0), 1);
  EXPECT_EQ(page.MessageNumberAt(1), 102);
  EXPECT_EQ(MessageRows(), (StringList{Sjis("はじめのメッセージ"), Sjis("はじめのメッセージ"),
                                       Sjis("<IMG SRC=\"obj00001.png\">よくできました"), "a, b, c", Sjis("表示"), "new"}));
  EXPECT_EQ(page.CopyMessage(9), -1);
}

// Message row 2 is number 12, "a, b, c". Decision rows 0 and 2 name it as their final message
// while row 1 names number 100, so the test can tell emptied cells from cells that must stay.
TEST_F(AnsformLearnTest, DeletingAMessageInUseAsksOnceAndEmptiesEveryCell) {
  SetConditions({"A", "B", "C"});
  ASSERT_TRUE(page.SetDecisionCell(0, kLearnFinal, "a, b, c"));
  ASSERT_TRUE(page.SetDecisionCell(2, kLearnFinal, "a, b, c"));
  ASSERT_TRUE(page.SetDecisionCell(1, kLearnBeforeRetry, Sjis("表示")));
  EXPECT_EQ(page.Decision(0).final_message, 12);
  EXPECT_TRUE(page.MessageInUse(2));
  int asked = 0;
  // The comma expression counts the question and then gives the answer, here No. Two rows use the
  // message, yet the count must be 1: the question is asked per deletion, not per cell that names
  // it.
  EXPECT_FALSE(page.DeleteMessage(2, [&] { return ++asked, false; }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(page.MessageRowCount(), 4) << "No keeps everything";
  EXPECT_EQ(page.DecisionCell(2, kLearnFinal), "a, b, c");
  asked = 0;
  EXPECT_TRUE(page.DeleteMessage(2, [&] { return ++asked, true; }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(page.MessageRowCount(), 3);
  EXPECT_EQ(page.Decision(0).final_message, 0);
  EXPECT_EQ(page.Decision(2).final_message, 0);
  EXPECT_EQ(page.DecisionCell(2, kLearnFinal), "");
  EXPECT_EQ(page.Decision(1).message_before_retry, 100) << "other messages stay";
  // A message nobody uses goes without a question.
  asked = 0;
  // Row 0 is message 1, which none of the decision rows names, so the callback must not run even
  // though it would answer Yes.
  EXPECT_TRUE(page.DeleteMessage(0, [&] { return ++asked, true; }));
  EXPECT_EQ(asked, 0);
}

// A message dropped on a message cell arrives as that cell's new text.
TEST_F(AnsformLearnTest, DropsNameTheFirstMessageOfTheText) {
  // Two messages with the same text get the numbers 101 and 102. A cell is set by text but stores
  // a number, so the lookup has to choose, and it takes the first match, 101.
  page.AddMessage("same");
  page.AddMessage("same");
  SetConditions({"A"});
  struct Row {
    int row, column;
    bool taken;
  };
  // There is a single decision row, so row 1 does not exist and the call must return false. The
  // same text succeeds in both message columns of row 0.
  for (const Row& row : {Row{0, kLearnFinal, true}, Row{0, kLearnBeforeRetry, true}, Row{1, kLearnFinal, false}}) {
    SCOPED_TRACE(testing::Message() << row.row << "," << row.column);
    EXPECT_EQ(page.SetDecisionCell(row.row, row.column, "same"), row.taken);
  }
  EXPECT_EQ(page.Decision(0).final_message, 101);
  EXPECT_EQ(page.Decision(0).message_before_retry, 101);
  EXPECT_EQ(page.Decision(0).condition, "A");
}

TEST_F(AnsformLearnTest, ConditionsAreNeverEmpty) {
  SetConditions({"A"});
  // An empty condition refuses the whole row although its other cells are valid, and the row count
  // stays at 1.
  EXPECT_FALSE(page.CommitNewDecision({"", "a, b, c", "1", "", "note"}));
  EXPECT_EQ(page.DecisionCount(), 1);
  // A text that matches no message does not refuse the row. The cell just names nothing, which is
  // stored as 0, while the known text "a, b, c" becomes 12.
  EXPECT_TRUE(page.CommitNewDecision({"B", "a, b, c", "1", "nothing like it", "note"}));
  const DECISION_INFO& added = page.Decision(1);
  EXPECT_EQ(added.message_before_retry, 12);
  EXPECT_EQ(added.final_message, 0);
  EXPECT_EQ(added.retry_mark, 1);
  EXPECT_EQ(added.comment, "note");
  EXPECT_FALSE(page.SetDecisionCell(0, kLearnCondition, ""));
  EXPECT_EQ(page.DecisionCell(0, kLearnCondition), "A") << "the old condition comes back";
}

TEST_F(AnsformLearnTest, DecisionRowsCopyDeleteAndMove) {
  SetConditions({"A", "B", "C"});
  page.SetDecisionCell(1, kLearnNote, "n");
  // The copy lands directly below its source and its new index is returned. The note "n" shows
  // that the whole row was copied and not just its condition.
  EXPECT_EQ(page.CopyDecision(1), 2);
  EXPECT_EQ(Conditions(), (StringList{"A", "B", "B", "C"}));
  EXPECT_EQ(page.Decision(2).comment, "n");
  // Moving returns the row's new index: "C" goes from 3 to 2 and changes places with the copied
  // "B". A move off either end returns -1 and leaves the order as it was.
  EXPECT_EQ(page.MoveDecision(3, -1), 2);
  EXPECT_EQ(Conditions(), (StringList{"A", "B", "C", "B"}));
  EXPECT_EQ(page.MoveDecision(3, 1), -1) << "never past the last row";
  EXPECT_EQ(page.MoveDecision(0, -1), -1);
  EXPECT_TRUE(page.DeleteDecision(0));
  // After the deletion above, three rows remain with indexes 0 to 2, so 3 is already past the end.
  EXPECT_FALSE(page.DeleteDecision(3));
  EXPECT_EQ(Conditions(), (StringList{"B", "C", "B"}));
}

// Decision rows store message numbers, so replacing text inside a message changes what such a row
// shows without touching the row. The first pass turns "a, b, c" into "a, x, c", and decision row
// 1 still holds number 12.
TEST_F(AnsformLearnTest, ReplaceAllLeavesTheMessageColumnsOfTheRows) {
  SetConditions({"Q01=x", "other"});
  page.SetDecisionCell(0, kLearnNote, "x note");
  page.SetDecisionCell(1, kLearnFinal, "a, b, c");
  page.SetFreeText("free x");
  FIND_PARAMS params;
  params.searchText = "b";
  params.replaceText = "x";
  params.mode = 2;
  EXPECT_TRUE(page.ReplaceEverywhere(params));
  EXPECT_EQ(page.MessageText(2), "a, x, c");
  EXPECT_EQ(page.Decision(1).final_message, 12) << "the row still names the same message";
  // The second pass has an "x" to find in each kind of text: message 12 as the first pass left it,
  // the free text, a condition and a note. The search for "nowhere" afterwards must return false,
  // since nothing was replaced.
  params.searchText = "x";
  params.replaceText = "Y";
  EXPECT_TRUE(page.ReplaceEverywhere(params));
  EXPECT_EQ(page.MessageText(2), "a, Y, c");
  EXPECT_EQ(page.FreeText(), "free Y");
  EXPECT_EQ(Conditions(), (StringList{"Q01=Y", "other"}));
  EXPECT_EQ(page.Decision(0).comment, "Y note");
  params.searchText = "nowhere";
  EXPECT_FALSE(page.ReplaceEverywhere(params));
}

TEST_F(AnsformLearnTest, FindWalksMessagesFreeTextAndRows) {
  SetConditions({"c1", "c2"});
  page.SetDecisionCell(1, kLearnFinal, "a, b, c");
  page.SetDecisionCell(1, kLearnNote, "note c");
  page.SetFreeText("c and c");
  FIND_PARAMS params;
  params.searchText = "c";
  // Case matters for the expected list: message 2 contains "SRC", whose capital C would be one
  // more hit if case were ignored.
  params.matchCase = 1;
  std::vector<LEARN_TEXT_PLACE> hits;
  LEARN_TEXT_PLACE at;
  LEARN_TEXT_PLACE found;
  // Each hit becomes the position for the next call, so the walk ends only if Find goes strictly
  // past the place it is given. The limit of 20 stops the test if the same place keeps coming
  // back.
  while (page.Find(params, LearnSearchFrom::kAfterPosition, at, found)) {
    hits.push_back(found);
    at = found;
    ASSERT_LT(hits.size(), 20u);
  }
  struct Expected {
    LEARN_TEXT_PLACE::Area area;
    int row, column;
    std::size_t offset;
  };
  // The order is messages, free text, then decision rows from left to right. Free text reports
  // each occurrence, so "c and c" gives offsets 0 and 6. A message or a cell counts as one hit
  // with offset 0, even where the letter stands further on, as in "a, b, c". In row 1 the hits are
  // the condition, the final message in column 3 and the note in column 4.
  const std::vector<Expected> expected = {
      {LEARN_TEXT_PLACE::kMessages, 2, 0, 0},  {LEARN_TEXT_PLACE::kFreeText, 0, 0, 0},
      {LEARN_TEXT_PLACE::kFreeText, 0, 0, 6},  {LEARN_TEXT_PLACE::kDecisions, 0, 0, 0},
      {LEARN_TEXT_PLACE::kDecisions, 1, 0, 0}, {LEARN_TEXT_PLACE::kDecisions, 1, 3, 0},
      {LEARN_TEXT_PLACE::kDecisions, 1, 4, 0},
  };
  ASSERT_EQ(hits.size(), expected.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hits[i].area, expected[i].area);
    EXPECT_EQ(hits[i].row, expected[i].row);
    EXPECT_EQ(hits[i].column, expected[i].column);
    EXPECT_EQ(hits[i].offset, expected[i].offset);
  }
  // From the start, and only before the position.
  ASSERT_TRUE(page.Find(params, LearnSearchFrom::kStart, hits[4], found));
  // kStart ignores the position passed in: hits[4] lies in the decision rows, yet the first
  // message hit is found again.
  EXPECT_EQ(found.area, LEARN_TEXT_PLACE::kMessages);
  // Nothing comes before the first hit, and the search does not wrap round to the end.
  EXPECT_FALSE(page.Find(params, LearnSearchFrom::kBeforePosition, hits[0], found));
  // Case: "C" matches only without the match-case flag.
  params.searchText = "C1";
  EXPECT_FALSE(page.Find(params, LearnSearchFrom::kStart, {}, found));
  params.matchCase = 0;
  ASSERT_TRUE(page.Find(params, LearnSearchFrom::kStart, {}, found));
  EXPECT_EQ(found.area, LEARN_TEXT_PLACE::kDecisions);
}

TEST_F(AnsformLearnTest, ReplaceAtThePositionActsLikeAnEdit) {
  SetConditions({"cc"});
  page.SetDecisionCell(0, kLearnFinal, "a, b, c");
  page.SetFreeText("xcx");
  FIND_PARAMS params;
  params.searchText = "c";
  params.replaceText = "D";
  params.mode = 1;
  struct Row {
    const char* name;
    LEARN_TEXT_PLACE place;
    LearnReplaceResult result;
  };
  // The last two members of a place are the offset and length of the selection. In "xcx" offset 1
  // selects the "c", which is replaced, while offset 0 selects an "x" and gives kNoMatch. The
  // message columns give kNotEditable because of the column, not the text: the cell before retry
  // is empty, and the final message already reads "a, b, D" after the first row.
  const std::vector<Row> rows = {
      {"message", {LEARN_TEXT_PLACE::kMessages, 2, 0, 0, 1}, LearnReplaceResult::kReplaced},
      {"condition", {LEARN_TEXT_PLACE::kDecisions, 0, kLearnCondition, 0, 1}, LearnReplaceResult::kReplaced},
      {"before retry", {LEARN_TEXT_PLACE::kDecisions, 0, kLearnBeforeRetry, 0, 1}, LearnReplaceResult::kNotEditable},
      {"final", {LEARN_TEXT_PLACE::kDecisions, 0, kLearnFinal, 0, 1}, LearnReplaceResult::kNotEditable},
      {"free text selection", {LEARN_TEXT_PLACE::kFreeText, 0, 0, 1, 1}, LearnReplaceResult::kReplaced},
      {"free text, no match selected", {LEARN_TEXT_PLACE::kFreeText, 0, 0, 0, 1}, LearnReplaceResult::kNoMatch},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(page.ReplaceAt(params, row.place), row.result);
  }
  EXPECT_EQ(page.MessageText(2), "a, b, D");
  EXPECT_EQ(page.Decision(0).condition, "Dc") << "the first occurrence only";
  EXPECT_EQ(page.FreeText(), "xDx");
}

TEST_F(AnsformLearnTest, AttemptsZeroSurvivesOpeningAndConfirming) {
  struct Row {
    std::string box;
    int before, after;
  };
  // An empty box means 1, "0" means 0, text that is no number keeps the stored 3, and full-width
  // digits are read like plain ones. The starting value 3 differs from the other results, so a
  // kept value cannot be mistaken for a default.
  for (const Row& row : {Row{"", 3, 1}, Row{"0", 3, 0}, Row{"x", 3, 3}, Row{"12", 3, 12}, Row{Sjis("１２"), 3, 12}}) {
    SCOPED_TRACE(row.box);
    {
      // This first page stores the starting value through the same Apply, so the second page loads
      // a known 3 whatever the previous row of the table left behind.
      AnsformLearnC first;
      first.Load(kScreen, GetFileManager());
      LEARN_PAGE_BOXES boxes = first.Boxes();
      boxes.attempts = std::to_string(row.before);
      std::string problem;
      ASSERT_TRUE(first.Apply(boxes, GetFileManager(), nullptr, problem));
    }
    AnsformLearnC second;
    second.Load(kScreen, GetFileManager());
    LEARN_PAGE_BOXES boxes = second.Boxes();
    boxes.attempts = row.box;
    std::string problem;
    ASSERT_TRUE(second.Apply(boxes, GetFileManager(), nullptr, problem));
    EXPECT_EQ(second.Control().attempts, row.after);
    // An empty box is read as 1, so a stored 0 shown as an empty box would turn into 1 on the next
    // OK. The third page opens and confirms without an edit to rule that out.
    AnsformLearnC third;
    third.Load(kScreen, GetFileManager());
    EXPECT_EQ(third.Boxes().attempts, std::to_string(row.after)) << "0 shows as 0, so confirming keeps it";
    ASSERT_TRUE(third.Apply(third.Boxes(), GetFileManager(), nullptr, problem));
    EXPECT_EQ(third.Control().attempts, row.after);
  }
}

TEST_F(AnsformLearnTest, OkStoresEverythingInTheScreensFiles) {
  // Held from before Apply, so the checks below can see whether this same cached object was
  // brought up to date and not just the file.
  auto cached_messages = GetFileManager().GetAs<DKrmObjC>(kFileKindMessage, kScreen);
  ASSERT_TRUE(cached_messages);
  ASSERT_EQ(cached_messages->GetCount(), 4);
  // Marked modified, as an open screen may leave it: its later save must not bring the old
  // messages back.
  cached_messages->SetModified();
  const std::string old_frame = DiskBytes("frame.scn");

  page.AddMessage(Sjis("よし"));
  SetConditions({"Q01=1"});
  page.SetDecisionCell(0, kLearnFinal, Sjis("よし"));
  page.SetDecisionCell(0, kLearnRetry, "1");
  page.SetDecisionCell(0, kLearnNote, "cm");
  page.SetCode("jp111111111111");
  const std::filesystem::path picture = course.dir() / "outside.png";
  std::filesystem::copy_file(course / kScreen / "obj00001.png", picture);
  page.Background().kind = 2;
  page.Background().image = vt_test::InternalPath(picture);
  const std::filesystem::path sound = course.dir() / "bell.wav";
  // The sound is a picture file under another name. The checks look at the stored path and at the
  // copied file's existence, not at its contents.
  std::filesystem::copy_file(course / kScreen / "obj00001.png", sound);
  page.Sound().file = vt_test::InternalPath(sound);

  // The boxes start from the loaded values, and each change tries one rule: resumeForbidden is
  // stored inverted as resume_allowed 0, an empty number box takes its default (1 for attempts, 0
  // for the display time), and "bad" leaves the wait time at 300.
  LEARN_PAGE_BOXES boxes = page.Boxes();
  boxes.name = "two words";
  boxes.resumeForbidden = true;
  boxes.attribute = "K";
  boxes.attempts = "";
  boxes.lockTime = "7";
  boxes.waitTime = "bad";
  boxes.displayTime = "";
  boxes.freeText = "free";
  RecordingWindow window;
  std::string problem;
  ASSERT_TRUE(page.Apply(boxes, GetFileManager(), &window, problem)) << problem;
  EXPECT_TRUE(problem.empty());

  // The messages are on disk at once, and the cached message object shows them.
  const std::string messages = Sjis(
      "00000001, はじめのメッセージ\r\n"
      "00000002, <IMG SRC=\"obj00001.png\">よくできました\r\n"
      "00000012, a, b, c\r\n"
      "00000100, 表示\r\n"
      "00000101, よし\r\n");
  EXPECT_EQ(DiskBytes("kr.msg"), messages);
  EXPECT_EQ(cached_messages->GetMessage(101), Sjis("よし"));
  // Apply has written the messages itself, so it must also clear the modified mark set at the
  // start.
  EXPECT_FALSE(cached_messages->IsModified());
  ASSERT_TRUE(GetFileManager().SaveAll());
  EXPECT_EQ(DiskBytes("kr.msg"), messages) << "a save of the cache keeps them";

  // The learning-control file as written by the cache.
  const std::string frame = DiskBytes("frame.scn");
  EXPECT_NE(frame, old_frame);
  // A fresh object parses the bytes from the disk, so these checks do not depend on what the
  // cached control object holds.
  DScnObjC read;
  ASSERT_EQ(read.ParseBytes(frame).status, ScnLoadStatus::kOk);
  SCN_HEAD_INFO head;
  read.GetHeadInfo(head);
  EXPECT_EQ(head.code, "jp111111111111");
  EXPECT_EQ(head.status, '0');
  SCN_FRAME_INFO info;
  read.GetFrameInfo(info);
  EXPECT_EQ(info.resume_allowed, 0);
  EXPECT_EQ(info.attribute, 'K');
  EXPECT_EQ(info.attempts, 1) << "an empty box";
  EXPECT_EQ(info.lock_time, 7);
  EXPECT_EQ(info.wait_time, 300) << "a bad number keeps the old value";
  EXPECT_EQ(info.display_time, 0);
  EXPECT_EQ(info.free_text, "free");
  std::vector<DECISION_INFO> rows;
  read.GetControlList(rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].condition, "Q01=1");
  EXPECT_EQ(rows[0].final_message, 101);
  EXPECT_EQ(rows[0].message_before_retry, 0);
  EXPECT_EQ(rows[0].retry_mark, 1);
  EXPECT_EQ(rows[0].comment, "cm");
  // The decision chunk by hand: size, one row of 21 bytes: the condition, no message before retry,
  // final message 101, the retry mark, the comment with its length and end.
  const std::string decisions("DECI\0\0\0\x18\x01\0\x15Q01=1\0MS\0ME\x65SYCM\0\x03" "cm\0", 32);
  // The size 0x18 is 24: three bytes ahead of the row, then its 21 bytes, made up of 6 for the
  // condition, 3 for MS, 3 for ME, 2 for SY and 7 for CM. Message 101 is 0x65, and the comment
  // length 3 counts the closing zero. The explicit 32 is needed because the text contains zeros,
  // and "cm" is a separate literal because its "c" would otherwise be read as part of the hex
  // escape.
  EXPECT_NE(frame.find(decisions), std::string::npos);

  // The page: the name's blank widened, the picture copied into the screen's folder.
  auto html = GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, kScreen);
  ASSERT_TRUE(html);
  EXPECT_EQ(html->GetTitle(), Sjis("two　words"));
  BACKGROUND_INFO background;
  html->GetBackground(background);
  EXPECT_EQ(background.kind, 2);
  EXPECT_NE(background.image, vt_test::InternalPath(picture));
  EXPECT_NE(background.image.find(course.Folder() + kScreen), std::string::npos) << background.image;
  MEDIA_PLAY_INFO stored_sound;
  html->GetBgSound(stored_sound);
  EXPECT_NE(stored_sound.file.find(course.Folder() + kScreen), std::string::npos) << stored_sound.file;
  EXPECT_TRUE(std::filesystem::exists(course / kScreen / "bell.wav"));
  // One OK sends one rename, and it carries the widened title that was stored, not the text typed
  // into the box.
  ASSERT_EQ(window.renamed.size(), 1u);
  EXPECT_EQ(window.renamed[0], (std::pair<std::string, std::string>{kScreen, Sjis("two　words")}));
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(AnsformLearnTest, ValuesTheFileCannotHoldAreRefused) {
  const std::string old_msg = DiskBytes("kr.msg");
  const std::string old_frame = DiskBytes("frame.scn");
  // Here make puts a page into a state that cannot be stored, and named is a piece of text the
  // reported problem must contain, so the author can find the row or message concerned.
  struct Row {
    const char* name;
    std::function<void(AnsformLearnC&)> make;
    const char* named;
  };
  const std::vector<Row> rows = {
      {"256 decision rows",
       [](AnsformLearnC& p) {
         // The results of these calls are not checked, because the limit is enforced later: the
         // page may hold too many rows, and it is Apply that refuses them.
         for (int i = 0; i < 256; ++i) p.CommitNewDecision({"c" + std::to_string(i), "", "0", "", ""});
       },
       "255"},
      {"a row naming message 256",
       [](AnsformLearnC& p) {
         // Numbering goes on from 100, so the text "m256" gets exactly the number 256, one more
         // than a decision row can store.
         for (int i = 101; i <= 256; ++i) p.AddMessage("m" + std::to_string(i));
         p.CommitNewDecision({"c", "", "0", "m256", ""});
       },
       "256"},
      {"a message with a line break", [](AnsformLearnC& p) { p.AddMessage("one\r\ntwo"); }, "101"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AnsformLearnC p;
    p.Load(kScreen, GetFileManager());
    row.make(p);
    std::string problem;
    RecordingWindow window;
    EXPECT_FALSE(p.Apply(p.Boxes(), GetFileManager(), &window, problem));
    EXPECT_NE(problem.find(row.named), std::string::npos) << problem;
    EXPECT_TRUE(window.renamed.empty());
    // A refusal must come before any change: the control object stays unmodified, so a later save
    // writes nothing new, and the next row of the table loads the same values again.
    EXPECT_FALSE(GetFileManager().GetAs<DScnObjC>(kFileKindControl, kScreen)->IsModified());
    EXPECT_EQ(DiskBytes("kr.msg"), old_msg);
    EXPECT_EQ(DiskBytes("frame.scn"), old_frame);
  }
  // "kr.msg" that cannot be written: the problem names it, nothing else changes.
  {
    AnsformLearnC p;
    p.Load(kScreen, GetFileManager());
    p.AddMessage("new");
    std::filesystem::remove(course / kScreen / "kr.msg");
    // A folder with the file's name makes writing fail. It is removed again below, so that the
    // last Apply can write a file of that name.
    std::filesystem::create_directory(course / kScreen / "kr.msg");
    std::string problem;
    RecordingWindow window;
    // The messages have to be written before the control object is changed or the window is told.
    // Otherwise this failure would leave decision rows that name messages the file does not hold.
    EXPECT_FALSE(p.Apply(p.Boxes(), GetFileManager(), &window, problem));
    EXPECT_NE(problem.find("kr.msg"), std::string::npos) << problem;
    EXPECT_TRUE(window.renamed.empty());
    EXPECT_FALSE(GetFileManager().GetAs<DScnObjC>(kFileKindControl, kScreen)->IsModified());
    EXPECT_EQ(DiskBytes("frame.scn"), old_frame);
    std::filesystem::remove(course / kScreen / "kr.msg");
  }
  // Exactly 255 rows naming message 255 fit.
  AnsformLearnC p;
  p.Load(kScreen, GetFileManager());
  // Adds numbers 101 to 255, so "m255" below names the highest message number a row can store.
  // Together with the 255 rows this tests both limits at their last allowed value.
  for (int i = 101; i <= 255; ++i) p.AddMessage("m" + std::to_string(i));
  while (p.DecisionCount() > 0) p.DeleteDecision(0);
  for (int i = 0; i < 255; ++i) p.CommitNewDecision({"c", "", "0", "m255", ""});
  std::string problem;
  EXPECT_TRUE(p.Apply(p.Boxes(), GetFileManager(), nullptr, problem)) << problem;
}

// Opening the page and confirming it keeps every value, whatever the screen held.
TEST_F(AnsformLearnTest, ConfirmingUnchangedKeepsTheValues) {
  struct Row {
    const char* name;
    int attempts, lock, wait, display;
    char attribute;
    int resume;
  };
  // Each row holds values that a trip through the text boxes could lose: attempts 0, which an
  // empty box would turn into 1, a blank attribute, and the attribute digit '0', which must not be
  // taken for no value.
  const std::vector<Row> rows = {
      {"attempts 0", 0, 0, 0, 0, ' ', 1},
      {"everything set", 9, 12, 300, 45, 'Q', 0},
      {"attribute digit 0", 1, 0, 0, 0, '0', 1},
  };
  const std::string old_msg = DiskBytes("kr.msg");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, kScreen);
    ASSERT_TRUE(control);
    SCN_FRAME_INFO info;
    control->GetFrameInfo(info);
    info.attempts = row.attempts;
    info.lock_time = row.lock;
    info.wait_time = row.wait;
    info.display_time = row.display;
    info.attribute = row.attribute;
    info.resume_allowed = row.resume;
    // The values go straight into the cached control object, past the page's own checks, and the
    // page opened next loads them from there.
    control->SetFrameInfo(info);
    std::vector<DECISION_INFO> decisions;
    control->GetControlList(decisions);

    AnsformLearnC opened;
    opened.Load(kScreen, GetFileManager());
    std::string problem;
    ASSERT_TRUE(opened.Apply(opened.Boxes(), GetFileManager(), nullptr, problem)) << problem;
    SCN_FRAME_INFO after;
    control->GetFrameInfo(after);
    // Compares the whole structure, so members that the table does not set, such as the free text,
    // must survive as well.
    EXPECT_EQ(after, info);
    std::vector<DECISION_INFO> decisions_after;
    control->GetControlList(decisions_after);
    EXPECT_EQ(decisions_after, decisions);
    EXPECT_EQ(DiskBytes("kr.msg"), old_msg);
  }
}

}  // namespace
