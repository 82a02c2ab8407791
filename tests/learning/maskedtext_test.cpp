// The rules of the masked correct-answer page and of its candidate editor, over small documents
// laid out with fixed character widths, with the message boxes recorded.
#include "learning/maskedtext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/textarea.h"
#include "core/message.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/content/richtext/doc_fixtures.h"

namespace {

using platform::text::Sjis;
using platform::ui::IDNO;
using platform::ui::IDYES;
using platform::ui::ScopedRecordingUi;

// Looks the text up by its id, so the tests follow the message table instead of repeating its
// wording. An id that is not there fails the test and gives an empty text; ADD_FAILURE does not
// leave the function, hence the return after it.
std::string MessageText(const char* id) {
  for (const MessageRow& row : MessageTable())
    if (row.id == id) return row.text;
  ADD_FAILURE() << id << " is not in the message table";
  return "";
}

std::vector<std::string> Texts(const ScopedRecordingUi& ui) {
  std::vector<std::string> texts;
  for (const auto& box : ui.boxes()) texts.push_back(box.text);
  return texts;
}

// A laid-out sentence with the selection over [from, to).
void Write(DocDataC& document, const std::string& text, int from, int to) {
  document.AppendText(text);
  document.Relayout();
  // The caret goes to the end and the anchor to the start. Positions count characters, not bytes:
  // 1 to 3 in あいう selects いう, and equal positions select nothing.
  document.SetCaretAndAnchor(to, from);
}

int MaskCount(const DocDataC& document) {
  int count = 0;
  for (const AREA_ENTRY& entry : document.areas().entries()) count += MaskAttributeOf(document, entry.id) != nullptr;
  return count;
}

TEST(MaskedText, ANewMaskTakesItsTextAndItsSizeByMode) {
  struct Row {
    const char* name;
    std::string text;
    int from, to;
    bool choice_masks;
    std::string mask_text;
    int size;
  };
  // A typed mask takes its size from the bytes of its CP932 text: aあb is 1 + 2 + 1 = 4. A chosen
  // mask stores -1 instead, and ShownMaskSize then gives the byte length, 4 for いう.
  const Row rows[] = {
      {"two full-width characters typed", Sjis("あいう"), 0, 2, false, Sjis("あい"), 4},
      {"mixed widths typed", Sjis("aあb"), 0, 3, false, Sjis("aあb"), 4},
      {"chosen", Sjis("あいう"), 1, 3, true, Sjis("いう"), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TestDoc t;
    Write(t.doc, row.text, row.from, row.to);
    ScopedRecordingUi ui;
    // Nothing is masked yet, so CurrentMaskOf gives 0 and ToggleMask makes a mask from the
    // selection; with the id of a mask it would ask and then remove that mask.
    ASSERT_TRUE(ToggleMask(t.doc, CurrentMaskOf(t.doc), row.choice_masks));
    EXPECT_TRUE(ui.boxes().empty());
    std::vector<int> ids;
    t.doc.GetTextAreaIds(ids);
    ASSERT_EQ(ids.size(), 1u);
    const TXAreaDataC* mask = MaskAttributeOf(t.doc, ids[0]);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetChoices(), StringList{row.mask_text});
    EXPECT_EQ(mask->GetInputWidth(), row.size);
    EXPECT_EQ(ShownMaskSize(*mask), static_cast<int>(row.mask_text.size()));
  }
}

TEST(MaskedText, WithoutASelectionNoMaskIsMade) {
  vt_test::TestDoc t;
  Write(t.doc, "abc", 1, 1);
  EXPECT_EQ(CurrentMaskOf(t.doc), 0);
  EXPECT_FALSE(ToggleMask(t.doc, 0, false));
  EXPECT_TRUE(t.doc.areas().entries().empty());
  EXPECT_EQ(MaskButtonLabel(false), Sjis("マスク設定"));
  EXPECT_EQ(MaskButtonLabel(true), Sjis("マスク解除"));
}

TEST(MaskedText, RemovingAMaskAsksAndNoKeepsIt) {
  vt_test::TestDoc t;
  Write(t.doc, "abcdef", 2, 4);
  ASSERT_TRUE(ToggleMask(t.doc, 0, false));
  // The mask is found through the selection, so cd is selected again before CurrentMaskOf is
  // asked.
  t.doc.SetCaretAndAnchor(4, 2);
  const int mask = CurrentMaskOf(t.doc);
  ASSERT_NE(mask, 0);

  ScopedRecordingUi ui;
  ui.QueueAnswer(IDNO);
  EXPECT_FALSE(ToggleMask(t.doc, mask, false));
  EXPECT_EQ(Texts(ui), std::vector<std::string>{MessageText("MID_ConfirmDel_blankAns")});
  EXPECT_EQ(MaskCount(t.doc), 1);

  ui.QueueAnswer(IDYES);
  EXPECT_TRUE(ToggleMask(t.doc, mask, false));
  // The recorder still holds the box of the refused attempt, so two boxes mean one more question.
  EXPECT_EQ(ui.boxes().size(), 2u);
  EXPECT_EQ(MaskCount(t.doc), 0);
  // Removing a mask takes away the area, not the characters it covered.
  std::string text;
  t.doc.GetPlainText(text, true);
  EXPECT_EQ(text, "abcdef");
}

TEST(MaskedText, ConfirmingNeedsAMask) {
  vt_test::TestDoc t;
  Write(t.doc, "abcdef", 0, 2);
  ScopedRecordingUi ui;
  // Without a mask both calls refuse, and they do so silently: the closing check finds no box for
  // the whole test.
  EXPECT_FALSE(CanConfirmMaskedText(t.doc));
  EXPECT_FALSE(ConfirmMaskedText(t.doc, false));
  ASSERT_TRUE(ToggleMask(t.doc, 0, false));
  EXPECT_TRUE(CanConfirmMaskedText(t.doc));
  EXPECT_TRUE(ConfirmMaskedText(t.doc, false));
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(MaskedText, SizesBelowTheCorrectAnswerAreRaisedWithOneBox) {
  struct Row {
    const char* name;
    std::vector<std::string> sizes;  // typed for the masks [ab], [cdef], [あい]
    std::vector<int> expected;
    std::size_t boxes;
    bool choice_masks;
  };
  // The masks need 2, 4 and 4, counted in bytes, so あい needs 4 though it is two characters. Sizes
  // 9, 3, 4 become 9, 4, 4: a larger size is kept and a smaller one raised. However many masks are
  // raised, one box reports them.
  const Row rows[] = {
      {"all too small", {"1", "3", "2"}, {2, 4, 4}, 1, false},
      {"one too small", {"9", "3", "4"}, {9, 4, 4}, 1, false},
      {"none too small", {"2", "4", "8"}, {2, 4, 8}, 0, false},
      {"digits then letters", {"1x", "", "4"}, {2, 4, 4}, 1, false},
      {"chosen masks keep theirs", {"1", "1", "1"}, {1, 1, 1}, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TestDoc t;
    Write(t.doc, Sjis("abcdefあい"), 0, 2);
    ASSERT_TRUE(ToggleMask(t.doc, 0, false));
    t.doc.SetCaretAndAnchor(6, 2);
    ASSERT_TRUE(ToggleMask(t.doc, 0, false));
    t.doc.SetCaretAndAnchor(8, 6);
    ASSERT_TRUE(ToggleMask(t.doc, 0, false));
    std::vector<int> ids;
    t.doc.GetTextAreaIds(ids);
    ASSERT_EQ(ids.size(), 3u);
    for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_TRUE(SetMaskSize(t.doc, ids[i], row.sizes[i]));
    // Created after the masks are set up, so the count covers ConfirmMaskedText alone.
    ScopedRecordingUi ui;
    // Small sizes do not make the confirmation fail; they are corrected and the call still returns
    // true.
    EXPECT_TRUE(ConfirmMaskedText(t.doc, row.choice_masks));
    ASSERT_EQ(ui.boxes().size(), row.boxes);
    if (row.boxes == 1) {
      EXPECT_EQ(ui.boxes()[0].text, Sjis("回答欄SIZEが正答文字数より少ないマスクがあります。\n正答文字数で設定します。"));
      // The style also holds the buttons, so the icon bits are cut out before the comparison.
      EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(MaskAttributeOf(t.doc, ids[i])->GetInputWidth(), row.expected[i]);
  }
}

TEST(MaskedText, SizeOfAnAreaThatIsNoMaskIsRefused) {
  vt_test::TestDoc t;
  Write(t.doc, "abc", 0, 2);
  const int id = t.doc.AddTextAreaFromSelection();
  ASSERT_NE(id, 0);
  // The area exists and is selected below, but its data makes it a click area. SetMaskSize refuses
  // it like the unknown id 99, and CurrentMaskOf gives 0 for it.
  ASSERT_TRUE(t.doc.SetTextAreaData(id, std::make_unique<TXAreaDataC>(TXAreaDataC::kClickArea)));
  EXPECT_FALSE(SetMaskSize(t.doc, id, "3"));
  EXPECT_FALSE(SetMaskSize(t.doc, 99, "3"));
  t.doc.SetCaretAndAnchor(2, 0);
  EXPECT_EQ(CurrentMaskOf(t.doc), 0);
}

TEST(CandidateList, TheCorrectRowIsMarkedAndKept) {
  struct Row {
    const char* name;
    std::function<bool(CandidateListC&)> action;
    bool done;
    std::vector<std::string> rows;  // "*" marks the correct row
    const char* message;            // shown, or null
  };
  // Writes a row as its text, with a star in front of the correct one, so one comparison covers
  // order, texts and mark.
  auto describe = [](const CandidateListC& list) {
    std::vector<std::string> rows;
    for (const auto& row : list.rows()) rows.push_back((row.correct ? "*" : "") + row.text);
    return rows;
  };
  // The correct row may move but not be edited or deleted, and no other row may be edited or
  // appended to its text. A copy of it comes out as ~dog, while cow is copied as it is. The copy
  // goes right below its source, and Duplicate returns its index, or -1 for a row that does not
  // exist. The moves at either end return false without a message.
  const Row rows[] = {
      {"loaded", [](CandidateListC&) { return true; }, true, {"*dog", "cat", "cow"}, nullptr},
      {"delete the correct row", [](CandidateListC& l) { return l.Delete(0); }, false, {"*dog", "cat", "cow"},
       "MID_Dlg003_cannotDelete"},
      {"delete another row", [](CandidateListC& l) { return l.Delete(2); }, true, {"*dog", "cat"}, nullptr},
      {"edit the correct row", [](CandidateListC& l) { return l.Edit(0, "doge"); }, false, {"*dog", "cat", "cow"},
       "MID_Dlg003_cannotModify"},
      {"edit a row into the correct text", [](CandidateListC& l) { return l.Edit(1, "dog"); }, false,
       {"*dog", "cat", "cow"}, "MID_Dlg003_cannotSame"},
      {"edit a row", [](CandidateListC& l) { return l.Edit(1, ""); }, true, {"*dog", "", "cow"}, nullptr},
      {"append the correct text", [](CandidateListC& l) { return l.Append("dog"); }, false, {"*dog", "cat", "cow"},
       "MID_Dlg003_cannotSame"},
      {"append", [](CandidateListC& l) { return l.Append("pig"); }, true, {"*dog", "cat", "cow", "pig"}, nullptr},
      {"copy the correct row", [](CandidateListC& l) { return l.Duplicate(0) == 1; }, true,
       {"*dog", "~dog", "cat", "cow"}, nullptr},
      {"copy another row", [](CandidateListC& l) { return l.Duplicate(2) == 3; }, true,
       {"*dog", "cat", "cow", "cow"}, nullptr},
      {"copy outside", [](CandidateListC& l) { return l.Duplicate(3) == -1; }, true, {"*dog", "cat", "cow"}, nullptr},
      {"up", [](CandidateListC& l) { return l.MoveUp(1); }, true, {"cat", "*dog", "cow"}, nullptr},
      {"up at the top", [](CandidateListC& l) { return l.MoveUp(0); }, false, {"*dog", "cat", "cow"}, nullptr},
      {"down", [](CandidateListC& l) { return l.MoveDown(0); }, true, {"cat", "*dog", "cow"}, nullptr},
      {"down at the bottom", [](CandidateListC& l) { return l.MoveDown(2); }, false, {"*dog", "cat", "cow"}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CandidateListC list;
    list.Load({"dog", "cat", "cow"}, "dog");
    ScopedRecordingUi ui;
    EXPECT_EQ(row.action(list), row.done);
    EXPECT_EQ(describe(list), row.rows);
    if (row.message != nullptr) {
      EXPECT_EQ(Texts(ui), std::vector<std::string>{MessageText(row.message)});
    } else {
      EXPECT_TRUE(ui.boxes().empty());
    }
  }
}

TEST(CandidateList, ANewMasksListStartsWithItsCorrectAnswer) {
  vt_test::TestDoc t;
  Write(t.doc, Sjis("犬と猫"), 0, 1);
  ASSERT_TRUE(ToggleMask(t.doc, 0, true));
  std::vector<int> ids;
  t.doc.GetTextAreaIds(ids);
  ASSERT_EQ(ids.size(), 1u);
  std::string correct;
  // The correct answer is read from the document under the mask, not from the choices, so the test
  // shows that the two agree: the new mask's one choice is 犬, and that row gets the mark.
  t.doc.GetRangeText(correct, ids[0]);
  CandidateListC list;
  list.Load(MaskAttributeOf(t.doc, ids[0])->GetChoices(), correct);
  ASSERT_EQ(list.rows().size(), 1u);
  EXPECT_TRUE(list.rows()[0].correct);
  EXPECT_EQ(list.GetList(), StringList{Sjis("犬")});
}

}  // namespace
