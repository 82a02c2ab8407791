// Editing operations of the rich-text document: typing, formats, deleting, separators, text areas,
// caret moves and search.
#include "content/richtext/docdata.h"

#include <gtest/gtest.h>

#include "doc_fixtures.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;
using vt_test::DescribeParts;
using vt_test::FormatRecorder;
using vt_test::TestDoc;
using vt_test::Type;

namespace {

// Text areas and formats leave no trace in this text, while a break appears as CR LF and a
// separator as a tab.
std::string PlainText(const DocDataC& doc) {
  std::string text;
  doc.GetPlainText(text, true);
  return text;
}

// A document holding `text` (appended and laid out), with an area over [s, e) when s < e.
void Fill(DocDataC& doc, const std::string& text, int s = 0, int e = 0) {
  // Appending doesn't move the caret or lay the text out, hence the separate Relayout.
  doc.AppendText(text);
  doc.Relayout();
  if (s < e) {
    doc.SetCaretAndAnchor(e, s);
    // An id of 0 means that no area was made. ASSERT here leaves this helper only; the calling
    // test goes on.
    ASSERT_NE(doc.AddTextAreaFromSelection(), 0);
    // An anchor of -1 means no selection, so tests start with a bare caret at 0.
    doc.SetCaretAndAnchor(0, -1);
  }
}

}  // namespace

TEST(DocData, TypingLettersAndEnter) {
  TestDoc t;
  Type(t.doc, "a\nb");
  EXPECT_EQ(DescribeParts(t.doc), "T(a) B T(b)");
  // A break takes one position, though the plain text shows it as two bytes.
  EXPECT_EQ(t.doc.GetTotal(), 3);
  EXPECT_EQ(PlainText(t.doc), "a\r\nb");
  EXPECT_EQ(t.doc.GetCaret(), 3);
  EXPECT_FALSE(t.doc.HasSelection());
}

TEST(DocData, AppendTextBlanksControlsInsertTextKeepsThem) {
  TestDoc appended;
  appended.doc.AppendText("x\ty\r\n");
  EXPECT_EQ(DescribeParts(appended.doc), "T(x y) B");

  TestDoc inserted;
  inserted.doc.InsertText("x\ty\r\n");
  EXPECT_EQ(DescribeParts(inserted.doc), "T(x\ty) B");
  // Four positions: x, the tab, y and one break for the CR LF pair.
  EXPECT_EQ(inserted.doc.GetCaret(), 4);
}

TEST(DocData, AppendTextSplitsLinesAndKeepsDoubleByteCharacters) {
  struct Row {
    const char* name;
    std::string text;
    std::string parts;
  } rows[] = {
      {"empty", "", ""},
      {"lf only", "\n", "B"},
      {"empty middle line", "a\r\n\r\nb", "T(a) B B T(b)"},
      {"cr and lf", "a\rb\nc", "T(a) B T(b) B T(c)"},
      // "表" is 0x95 0x5C: its trail byte is stepped over with it, only the tab is blanked.
      {"double byte", Sjis("表\t"), Sjis("T(表 )")},
      {"one plain line", "abc", "T(abc)"},
      {"lf then cr are two breaks", "a\n\rb", "T(a) B B T(b)"},
      {"ending in cr lf", "ab\r\n", "T(ab) B"},
      // A lead byte takes the byte after it, a line feed too; alone at the end it stays.
      {"lead byte before lf", "a\x81\nb", "T(a\x81\nb)"},
      {"lone lead byte at the end", "a\n\x81", "T(a) B T(\x81)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDoc t;
    // The parts are compared without a layout, just as AppendText builds them from the lines.
    t.doc.AppendText(row.text);
    EXPECT_EQ(DescribeParts(t.doc), row.parts);
  }
}

TEST(DocData, InsertingTwoLinesPutsTheCaretBehindThem) {
  TestDoc t;
  t.doc.InsertText("ab\r\ncd");
  EXPECT_EQ(t.doc.GetTotal(), 5);
  EXPECT_EQ(t.doc.GetCaret(), 5);
  EXPECT_EQ(DescribeParts(t.doc), "T(ab) B T(cd)");

  // Inserting in the middle of a run splits it around the new lines.
  t.doc.SetCaretAndAnchor(1, -1);
  // X, the break and Y are three positions, so the caret goes from 1 to 4.
  t.doc.InsertText("X\r\nY");
  EXPECT_EQ(PlainText(t.doc), "aX\r\nYb\r\ncd");
  EXPECT_EQ(t.doc.GetCaret(), 4);
}

TEST(DocData, InsertTextCountsDoubleByteCharactersOnce) {
  TestDoc t;
  t.doc.InsertText("ab");
  t.doc.SetCaretAndAnchor(1, -1);
  t.doc.InsertText(Sjis("日本"));
  EXPECT_EQ(PlainText(t.doc), Sjis("a日本b"));
  // Four characters in six bytes; the caret behind the inserted pair is at 1 + 2 = 3.
  EXPECT_EQ(t.doc.GetTotal(), 4);
  EXPECT_EQ(t.doc.GetCaret(), 3);
  // Typing replaces the selection.
  t.doc.SetCaretAndAnchor(3, 1);
  // The selection [1, 3) holds both double-byte characters. They are removed first, then the
  // letter goes in at 1 and leaves the caret at 2.
  t.doc.InsertText("z");
  EXPECT_EQ(PlainText(t.doc), "azb");
  EXPECT_EQ(t.doc.GetCaret(), 2);
}

TEST(DocData, BoldOverTheMiddleOfARun) {
  TestDoc t;
  Fill(t.doc, "ABCD");
  FONT_INFO bold;
  bold.bold = 1;
  t.doc.SetCaretAndAnchor(3, 1);
  // The run is split at 1 and 3, and a unit goes in at each cut: the first turns bold on, the
  // second restores what applied before.
  ASSERT_TRUE(t.doc.SetFormat(FONT_BOLD, &bold));
  // The closing unit carries the whole format before the range; layout takes vertical writing,
  // which belongs to the document, out of every unit.
  EXPECT_EQ(DescribeParts(t.doc), "T(A) F(2) T(BC) F(6F7) T(D)");
  const auto* opening = static_cast<const DocPartsUniC*>(t.doc.parts()[1].get());
  const auto* closing = static_cast<const DocPartsUniC*>(t.doc.parts()[3].get());
  EXPECT_EQ(opening->GetFontInfo().bold, 1);
  EXPECT_EQ(closing->GetFontInfo(), FONT_INFO());

  auto fonts = [&] {
    std::vector<int> b;
    for (int pos = 0; pos < 4; ++pos) b.push_back(t.doc.GetFontAt(pos).bold);
    return b;
  };
  EXPECT_EQ(fonts(), (std::vector<int>{0, 1, 1, 0}));

  StringList texts_before;
  t.doc.GetLineTexts(texts_before);
  // Applying the same format again must not pile up units: the part count stays at 5, and the
  // letters keep their formats and line texts.
  ASSERT_TRUE(t.doc.SetFormat(FONT_BOLD, &bold));
  StringList texts_after;
  t.doc.GetLineTexts(texts_after);
  EXPECT_EQ(fonts(), (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(texts_after, texts_before);
  EXPECT_EQ(t.doc.parts().size(), 5u);
  for (int pos = 0; pos <= 4; ++pos) {
    SCOPED_TRACE(pos);
    // Position 4 is the end of the text, behind the closing unit, so the default font applies
    // there.
    EXPECT_EQ(t.doc.GetFontAt(pos).Compare(pos == 1 || pos == 2 ? bold : FONT_INFO()), 0);
  }
}

TEST(DocData, FormatWithoutSelectionGoesToTheWholeText) {
  TestDoc t;
  FONT_INFO red;
  red.textColor = 0x0000FF;
  red.vertical = 1;
  // An empty text takes only vertical writing.
  EXPECT_FALSE(t.doc.SetFormat(FONT_COLOR, &red));
  // The mask decides which fields of the font are used; the colour in the same structure is
  // ignored here, as vertical is in the calls with FONT_COLOR.
  EXPECT_TRUE(t.doc.SetFormat(FONT_VERTICAL, &red));
  EXPECT_EQ(t.doc.GetDefaultFont().vertical, 1);
  EXPECT_FALSE(t.doc.SetFormat(FONT_COLOR, nullptr));

  TestDoc u;
  Fill(u.doc, "abc");
  // Without a selection the default font itself changes, so no unit is needed to carry the colour.
  ASSERT_TRUE(u.doc.SetFormat(FONT_COLOR, &red));
  EXPECT_EQ(u.doc.GetDefaultFont().textColor, 0x0000FFu);
  for (int pos = 0; pos <= 3; ++pos) EXPECT_EQ(u.doc.GetFontAt(pos).textColor, 0x0000FFu);
  // Nothing but the text is left: the units say nothing the default font does not.
  EXPECT_EQ(DescribeParts(u.doc), "T(abc)");
}

TEST(DocData, TypingAfterAFormattedRangeTakesTheFormatAtTheCaret) {
  TestDoc t;
  Fill(t.doc, "abcd");
  FONT_INFO big;
  big.size = 200;
  t.doc.SetCaretAndAnchor(4, 2);
  // Covers [2, 4), up to the end of the text, so the closing unit has no text behind it yet.
  t.doc.SetFormat(FONT_SIZE, &big);
  // Inside the range: the big size; at the end of the text: the size after the range.
  t.doc.SetCaretAndAnchor(3, -1);
  EXPECT_EQ(t.doc.GetFontAtCaret().size, 200);
  t.doc.InsertText("x");
  EXPECT_EQ(t.doc.GetFontAt(3).size, 200);
  t.doc.SetCaretAndAnchor(t.doc.GetTotal(), -1);
  // The closing unit behind "d" brings back the default size of 105, so text typed here would not
  // be big.
  EXPECT_EQ(t.doc.GetFontAtCaret().size, 105);
}

TEST(DocData, DeleteAndBackspaceAtTheEnds) {
  TestDoc t;
  Fill(t.doc, "ab");
  const std::string before = DescribeParts(t.doc);
  t.doc.SetCaretAndAnchor(0, -1);
  t.doc.Backspace();
  EXPECT_EQ(DescribeParts(t.doc), before);
  EXPECT_EQ(t.doc.GetCaret(), 0);
  t.doc.SetCaretAndAnchor(2, -1);
  // With no selection this acts as the Delete key and takes the character behind the caret; at the
  // end there is none, so nothing changes.
  t.doc.DeleteSelection();
  EXPECT_EQ(DescribeParts(t.doc), before);
  EXPECT_EQ(t.doc.GetCaret(), 2);

  t.doc.Backspace();
  EXPECT_EQ(PlainText(t.doc), "a");
  EXPECT_EQ(t.doc.GetCaret(), 1);
  t.doc.SetCaretAndAnchor(0, -1);
  // From position 0 the remaining "a" lies behind the caret and is deleted.
  t.doc.DeleteSelection();
  EXPECT_EQ(PlainText(t.doc), "");
  EXPECT_EQ(t.doc.GetTotal(), 0);
}

TEST(DocData, DeleteRangeAcrossPartsKeepsTheFormatOfItsStart) {
  TestDoc t;
  Fill(t.doc, "ab\r\ncd\r\nef");
  FONT_INFO bold;
  bold.bold = 1;
  t.doc.SetCaretAndAnchor(4, 3);  // "c"
  t.doc.SetFormat(FONT_BOLD, &bold);
  ASSERT_EQ(t.doc.GetFontAt(3).bold, 1);
  // Delete "b", the break, "cd", the break: [1, 6).
  t.doc.DeleteRange(1, 5);
  EXPECT_EQ(PlainText(t.doc), "aef");
  for (int pos = 0; pos < 3; ++pos) EXPECT_EQ(t.doc.GetFontAt(pos).bold, 0);
  // A line break alone.
  TestDoc u;
  Fill(u.doc, "a\r\nb");
  // Position 1 is the break. The two runs it kept apart are joined into one.
  u.doc.DeleteRange(1, 1);
  EXPECT_EQ(PlainText(u.doc), "ab");
  EXPECT_EQ(DescribeParts(u.doc), "T(ab)");
}

TEST(DocData, DeletingInsideAnAreaDissolvesItAndKeepsItsText) {
  TestDoc t;
  Fill(t.doc, "abcdef", 2, 5);
  ASSERT_EQ(DescribeParts(t.doc), "T(ab) [1 T(cde) ] T(f)");
  // Deletes "d" only. Both markers go with the area entry, and the runs they separated become one
  // again.
  t.doc.DeleteRange(3, 1);
  EXPECT_EQ(PlainText(t.doc), "abcef");
  EXPECT_TRUE(t.doc.areas().entries().empty());
  std::vector<int> ids;
  t.doc.GetTextAreaIds(ids);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(DescribeParts(t.doc), "T(abcef)");

  // Delete from inside an area reaches its end; Backspace at an area's end takes one character.
  TestDoc u;
  Fill(u.doc, "abcdef", 2, 5);
  u.doc.SetCaretAndAnchor(3, -1);
  // The caret is inside the area [2, 5), so the deletion runs from 3 to 5 and takes "de", not just
  // one letter.
  u.doc.DeleteSelection();
  EXPECT_EQ(PlainText(u.doc), "abcf");
  EXPECT_EQ(u.doc.GetCaret(), 3);
  TestDoc v;
  Fill(v.doc, "abcdef", 2, 5);
  v.doc.SetCaretAndAnchor(5, -1);
  // At the area's end only "e" goes, unlike a deletion forward from its start, which takes the
  // whole area.
  v.doc.Backspace();
  EXPECT_EQ(PlainText(v.doc), "abcdf");
  EXPECT_EQ(v.doc.GetCaret(), 4);
}

TEST(DocData, DeleteAtTheStartOfAnAreaDeletesTheWholeArea) {
  TestDoc t;
  Fill(t.doc, "abcdef", 2, 5);
  t.doc.SetCaretAndAnchor(2, -1);
  // The caret stands directly before the area, which is treated as one object here: all of [2, 5)
  // is deleted.
  t.doc.DeleteSelection();
  EXPECT_EQ(PlainText(t.doc), "abf");
  EXPECT_TRUE(t.doc.areas().entries().empty());
}

TEST(DocData, SeparatorToggledTwiceLeavesTheText) {
  struct Row {
    const char* name;
    int caret;
    std::string after_first;
  } rows[] = {
      {"inside a run", 2, "T(ab) S T(cd)"},
      {"at the start", 0, "S T(abcd)"},
      {"at the end", 4, "T(abcd) S"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDoc t;
    Fill(t.doc, "abcd");
    t.doc.SetCaretAndAnchor(row.caret, -1);
    t.doc.ToggleSeparator();
    EXPECT_EQ(DescribeParts(t.doc), row.after_first);
    EXPECT_EQ(t.doc.GetTotal(), 5);
    // The caret stays in front of the new separator, so the second call finds it there and removes
    // it. The total shows that a separator counts as one position.
    t.doc.ToggleSeparator();
    EXPECT_EQ(DescribeParts(t.doc), "T(abcd)");
    EXPECT_EQ(t.doc.GetTotal(), 4);
  }
}

TEST(DocData, SeparatorBeforeTheCaretBecomesTheSelection) {
  TestDoc t;
  Fill(t.doc, "abcd");
  t.doc.SetCaretAndAnchor(2, -1);
  t.doc.ToggleSeparator();
  t.doc.SetCaretAndAnchor(3, -1);
  // The separator covers [2, 3) and the caret is right behind it. Instead of removing it or adding
  // another, the command selects it backwards, from anchor 3 to caret 2.
  t.doc.ToggleSeparator();
  EXPECT_EQ(t.doc.GetAnchor(), 3);
  EXPECT_EQ(t.doc.GetCaret(), 2);
  EXPECT_EQ(DescribeParts(t.doc), "T(ab) S T(cd)");
  // With a selection the command does nothing.
  t.doc.ToggleSeparator();
  EXPECT_EQ(DescribeParts(t.doc), "T(ab) S T(cd)");
  std::string full;
  t.doc.GetPlainText(full, true);
  EXPECT_EQ(full, "ab\tcd");
  std::string copied;
  t.doc.GetSelectedText(copied);
  // The selection holds nothing but the separator, which copied text leaves out, whereas the plain
  // text shows it as a tab.
  EXPECT_EQ(copied, "");
}

TEST(DocData, CaretMovesAroundATextArea) {
  // The area covers [2, 5) of "abcdefg".
  struct Row {
    const char* name;
    int caret;
    int anchor;
    bool collapse;
    int kind;
    bool changed;
    int new_anchor;
    int new_caret;
  } rows[] = {
      {"right into the area selects it", 2, -1, true, DocDataC::kMoveRight, true, 2, 5},
      {"shift right over the area", 2, -1, false, DocDataC::kMoveRight, true, 2, 5},
      {"left into the area selects it", 5, -1, true, DocDataC::kMoveLeft, true, 2, 5},
      {"shift left jumps to its start", 5, -1, false, DocDataC::kMoveLeft, true, 5, 2},
      {"right to the area's start", 1, -1, true, DocDataC::kMoveRight, true, -1, 2},
      {"left collapses to the start", 5, 2, true, DocDataC::kMoveLeft, true, -1, 2},
      {"right collapses to the end", 5, 2, true, DocDataC::kMoveRight, true, -1, 5},
      {"left at the start", 0, -1, true, DocDataC::kMoveLeft, false, -1, 0},
      {"shift right at the end", 7, -1, false, DocDataC::kMoveRight, false, -1, 7},
      {"line start", 6, -1, true, DocDataC::kMoveLineStart, true, -1, 0},
      {"line end of the last line", 0, -1, true, DocDataC::kMoveLineEnd, true, -1, 7},
      {"end of text drops the selection", 3, 1, false, DocDataC::kMoveTextEnd, true, -1, 7},
      {"start of text", 3, -1, true, DocDataC::kMoveTextStart, true, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDoc t;
    Fill(t.doc, "abcdefg", 2, 5);
    t.doc.SetCaretAndAnchor(row.caret, row.anchor);
    // Created after the caret is placed, so that only reports from the move are counted; its
    // destructor puts the former sink back before the next row.
    FormatRecorder recorder;
    EXPECT_EQ(t.doc.MoveCaret(row.collapse, row.kind), row.changed);
    EXPECT_EQ(t.doc.GetAnchor(), row.new_anchor);
    EXPECT_EQ(t.doc.GetCaret(), row.new_caret);
    // The format at the caret is reported exactly when something changed.
    ASSERT_EQ(recorder.reports.size(), row.changed ? 1u : 0u);
    if (row.changed) {
      EXPECT_EQ(recorder.reports[0].mask, FONT_FULL);
    }
  }
}

TEST(DocData, LineStartAndEndAroundBreaks) {
  TestDoc t;
  // "ab" is 0 and 1, its break 2, "cd" 3 and 4, its break 5. Position 6 is the empty last line,
  // where line start and line end coincide.
  Fill(t.doc, "ab\r\ncd\r\n");
  struct Row {
    int caret;
    int kind;
    int expected;
  } rows[] = {
      {1, DocDataC::kMoveLineEnd, 2},    // before the break
      {4, DocDataC::kMoveLineStart, 3},
      {3, DocDataC::kMoveLineEnd, 5},
      {6, DocDataC::kMoveLineEnd, 6},    // the empty line after a final break
      {6, DocDataC::kMoveLineStart, 6},
  };
  for (const Row& row : rows) {
    // Joins both numbers into one label, with the caret in the tens and the kind in the units.
    SCOPED_TRACE(row.caret * 10 + row.kind);
    t.doc.SetCaretAndAnchor(row.caret, -1);
    t.doc.MoveCaret(true, row.kind);
    EXPECT_EQ(t.doc.GetCaret(), row.expected);
  }
}

TEST(DocData, UpAndDownKeepThePreferredX) {
  TestDoc t;  // 10 units a character
  // The lines start at positions 0, 7 and 10, and the text ends at 16.
  Fill(t.doc, "abcdef\r\nab\r\nabcdef");
  t.doc.SetCaretAndAnchor(0, -1);
  t.doc.MoveCaret(true, DocDataC::kMoveLineEnd);  // x 60
  ASSERT_EQ(t.doc.GetCaret(), 6);
  ASSERT_EQ(t.doc.GetPreferredX(), 60);
  // x 60 lies beyond "ab", which is 20 wide, so the caret stops before that line's break. The
  // preferred x stays 60; if it were replaced by 20, the next move down would end at 12 instead of
  // 16.
  EXPECT_TRUE(t.doc.MoveCaret(true, DocDataC::kMoveDown));
  EXPECT_EQ(t.doc.GetCaret(), 9);  // end of "ab"
  EXPECT_TRUE(t.doc.MoveCaret(true, DocDataC::kMoveDown));
  EXPECT_EQ(t.doc.GetCaret(), 16);  // back at x 60
  EXPECT_FALSE(t.doc.MoveCaret(true, DocDataC::kMoveDown));
  EXPECT_TRUE(t.doc.MoveCaret(false, DocDataC::kMoveUp));
  // Moving up without collapsing starts a selection, with its anchor where the caret was.
  EXPECT_EQ(t.doc.GetAnchor(), 16);
  EXPECT_EQ(t.doc.GetCaret(), 9);
}

TEST(DocData, AreaFromSelectionTakesTheFirstUncoveredStretch) {
  TestDoc t;
  Fill(t.doc, "abcdef", 2, 4);
  t.doc.SetCaretAndAnchor(6, 0);
  // The selection [0, 6) is cut by the area [2, 4), which leaves [0, 2) and [4, 6). Areas don't
  // overlap, and one call makes one area, so the first stretch from the anchor is taken.
  const int id = t.doc.AddTextAreaFromSelection();
  EXPECT_EQ(id, 2);
  EXPECT_EQ(DescribeParts(t.doc), "[2 T(ab) ] [1 T(cd) ] T(ef)");
  int s = 0, e = 0;
  EXPECT_TRUE(t.doc.areas().GetAreaRange(id, s, e));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 2);

  // Backwards, the last stretch.
  TestDoc u;
  Fill(u.doc, "abcdef", 2, 4);
  // The anchor is now at 6, so the search runs backwards and meets [4, 6) first.
  u.doc.SetCaretAndAnchor(0, 6);
  EXPECT_EQ(u.doc.AddTextAreaFromSelection(), 2);
  EXPECT_EQ(DescribeParts(u.doc), "T(ab) [1 T(cd) ] [2 T(ef) ]");

  // A selection lying inside an area makes nothing and keeps the selection.
  TestDoc v;
  Fill(v.doc, "abcdef", 1, 5);
  v.doc.SetCaretAndAnchor(4, 2);
  // [2, 4) lies within the area [1, 5), so no stretch remains; 0 reports that.
  EXPECT_EQ(v.doc.AddTextAreaFromSelection(), 0);
  EXPECT_EQ(v.doc.GetAnchor(), 2);
  EXPECT_EQ(v.doc.GetCaret(), 4);
}

TEST(DocData, RemoveTextAreaKeepsTheText) {
  TestDoc t;
  Fill(t.doc, "abcdef", 2, 4);
  auto attribute = std::make_unique<TXAreaDataC>(TXAreaDataC::kRuby);
  attribute->SetRuby("r");
  // The document takes ownership of the attribute, which must not be used through the old pointer
  // afterwards.
  ASSERT_TRUE(t.doc.SetTextAreaData(1, std::move(attribute)));
  std::string text;
  t.doc.GetRangeText(text, 1);
  EXPECT_EQ(text, "cd");
  t.doc.MarkRubyArea(1);
  // Part 1 is the area's start marker, behind the run "ab". Its second flag, 1 in a new marker, is
  // cleared by the marking.
  EXPECT_EQ(static_cast<const DocPartsAreaC*>(t.doc.parts()[1].get())->GetSecondFlag(), 0);
  // Removes both markers and the entry, and the three runs join into one.
  t.doc.RemoveTextArea(1, true);
  EXPECT_EQ(DescribeParts(t.doc), "T(abcdef)");
  EXPECT_EQ(t.doc.FindTextArea(1), nullptr);
  EXPECT_TRUE(t.doc.areas().entries().empty());
}

TEST(DocData, SelectedAreaIdsAreThoseWhollyInside) {
  TestDoc t;
  Fill(t.doc, "abcdefgh", 1, 3);
  t.doc.SetCaretAndAnchor(7, 5);
  ASSERT_EQ(t.doc.AddTextAreaFromSelection(), 2);
  std::vector<int> ids;
  t.doc.SetCaretAndAnchor(8, 0);
  t.doc.GetSelectedAreaIds(ids);
  EXPECT_EQ(ids, (std::vector<int>{1, 2}));
  // [2, 6) overlaps both areas, [1, 3) and [5, 7), but contains neither completely. The ids from
  // the call before must be cleared too.
  t.doc.SetCaretAndAnchor(6, 2);
  t.doc.GetSelectedAreaIds(ids);
  EXPECT_TRUE(ids.empty());
  t.doc.SetCaretAndAnchor(6, -1);
  t.doc.GetSelectedAreaIds(ids);
  EXPECT_TRUE(ids.empty());
}

TEST(DocData, FitSelectionToAreasGrowsAndShrinks) {
  TestDoc t;
  Fill(t.doc, "abcdefgh", 2, 5);
  // Mode 0 grows over the areas touched.
  t.doc.SetCaretAndAnchor(3, 1);
  // The selection [1, 3) ends inside the area [2, 5), so its caret end moves to 5. The second call
  // finds nothing to extend and returns false.
  EXPECT_TRUE(t.doc.FitSelectionToAreas(0));
  EXPECT_EQ(t.doc.GetAnchor(), 1);
  EXPECT_EQ(t.doc.GetCaret(), 5);
  EXPECT_FALSE(t.doc.FitSelectionToAreas(0));
  // Mode 1 without a selection does nothing.
  t.doc.SetCaretAndAnchor(3, -1);
  EXPECT_FALSE(t.doc.FitSelectionToAreas(1));
  // A selection wholly covered vanishes.
  t.doc.SetCaretAndAnchor(4, 3);
  // Mode 1 takes covered text out of the selection. All of [3, 4) is inside the area, so nothing
  // is left; true reports the change.
  EXPECT_TRUE(t.doc.FitSelectionToAreas(1));
  EXPECT_FALSE(t.doc.HasSelection());
}

TEST(DocData, CopiedFragmentCarriesItsFormatButNoAreas) {
  TestDoc t;
  Fill(t.doc, "abcdef", 1, 5);
  t.doc.SetCaretAndAnchor(4, 2);
  DocPartList parts;
  t.doc.CopyParts(parts, false);
  // A format unit with the full mask is put in front, so the copied letters keep their look
  // wherever they are inserted. The markers are left out, as the selection lies inside the area.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(IsFormatUnit(parts[0].get()));
  EXPECT_EQ(static_cast<const DocPartsUniC*>(parts[0].get())->GetMask(), FONT_FULL);
  EXPECT_EQ(static_cast<const DocPartsTxC*>(parts[1].get())->GetText(), "cd");

  // The whole copy keeps its markers.
  t.doc.CopyParts(parts, true);
  // The leading format unit, "a", the start marker, "bcde", the end marker and "f".
  ASSERT_EQ(parts.size(), 6u);
  EXPECT_TRUE(IsStartMarker(parts[2].get()));
  // Without a selection the fragment is empty.
  t.doc.SetCaretAndAnchor(2, -1);
  t.doc.CopyParts(parts, false);
  EXPECT_TRUE(parts.empty());
}

TEST(DocData, SelectedTextUsesCrLfAndSkipsSeparators) {
  TestDoc t;
  Fill(t.doc, "ab\r\ncd");
  // The separator between "a" and "b" brings the total to 6.
  t.doc.SetCaretAndAnchor(1, -1);
  t.doc.ToggleSeparator();
  t.doc.SetCaretAndAnchor(t.doc.GetTotal(), 0);
  std::string text;
  t.doc.GetSelectedText(text);
  EXPECT_EQ(text, "ab\r\ncd");
  t.doc.GetPlainText(text, false);
  EXPECT_EQ(text, "a\tb\r\ncd");
}

TEST(DocData, FindText) {
  // Positions 0 to 5 hold the letters of the first line, 6 the break, and 7 to 9 the second line.
  TestDoc t;
  Fill(t.doc, "abcABC\r\nabc");
  struct Row {
    const char* name;
    std::string search;
    bool match_case;
    bool from_caret;
    int caret_before;
    int anchor_before;
    bool found;
    int anchor;
    int caret;
  } rows[] = {
      {"from the start", "abc", true, false, 5, -1, true, 0, 3},
      {"case sensitive skips", "ABC", true, false, 0, -1, true, 3, 6},
      {"without case", "ABC", false, false, 0, -1, true, 0, 3},
      {"from the caret", "abc", true, true, 1, -1, true, 7, 10},
      {"after a match", "abc", false, true, 3, 0, true, 3, 6},
      {"line break counts one", "\nab", true, false, 0, -1, true, 6, 9},
      {"not there", "abd", false, false, 0, -1, false, -1, 0},
      {"empty search", "", false, false, 0, -1, false, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    t.doc.SetCaretAndAnchor(row.caret_before, row.anchor_before);
    // A match becomes the selection, with the caret at its end. That is why a further search from
    // the caret goes on behind it: after [0, 3) the next match without case is [3, 6).
    EXPECT_EQ(t.doc.FindText(row.search, row.match_case, nullptr, row.from_caret), row.found);
    if (row.found) {
      EXPECT_EQ(t.doc.GetAnchor(), row.anchor);
      EXPECT_EQ(t.doc.GetCaret(), row.caret);
    } else {
      // A failed search must leave the caret where it was.
      EXPECT_EQ(t.doc.GetCaret(), row.caret_before);
    }
  }
}

TEST(DocData, FindWithoutCaseNeverFoldsATrailByte) {
  // "ア" is 0x83 0x41: its trail byte is the code of "A".
  TestDoc t;
  Fill(t.doc, Sjis("アa"));
  ASSERT_EQ(Sjis("ア"), "\x83\x41");
  // The double-byte character is position 0 and the letter position 1. A search by bytes would
  // stop at the trail byte 0x41 and report 0.
  EXPECT_TRUE(t.doc.FindText("A", false, nullptr, false));
  EXPECT_EQ(t.doc.GetAnchor(), 1);
  EXPECT_EQ(t.doc.GetCaret(), 2);
  EXPECT_TRUE(t.doc.FindText(Sjis("ア"), false, nullptr, false));
  EXPECT_EQ(t.doc.GetAnchor(), 0);
  // Folding the trail byte 0x61 to 0x41 would turn this into the character in the text; it is a
  // different one, so there is no match.
  EXPECT_FALSE(t.doc.FindText("\x83\x61", false, nullptr, false));

  TestDoc u;
  Fill(u.doc, Sjis("ア"));
  EXPECT_FALSE(u.doc.FindText("a", false, nullptr, false));
  EXPECT_FALSE(u.doc.FindText("A", true, nullptr, false));
}

TEST(DocData, FindAndReplace) {
  TestDoc t;
  Fill(t.doc, "abcabc");
  const std::string replacement = "XY";
  // With a replacement given, the match at 1 is exchanged and not selected; the caret goes behind
  // the new text, 1 + 2 = 3.
  EXPECT_TRUE(t.doc.FindText("b", true, &replacement, false));
  EXPECT_EQ(PlainText(t.doc), "aXYcabc");
  EXPECT_EQ(t.doc.GetCaret(), 3);
  EXPECT_FALSE(t.doc.HasSelection());

  // Selects the "b" at position 5 of "aXYcabc". The first call compares it with "c" and leaves it
  // alone; the second ignores case and replaces it.
  t.doc.SetCaretAndAnchor(6, 5);
  EXPECT_FALSE(t.doc.ReplaceSelectionIfMatch("c", true, "Z"));
  EXPECT_TRUE(t.doc.ReplaceSelectionIfMatch("B", false, "Z"));
  EXPECT_EQ(PlainText(t.doc), "aXYcaZc");
}

TEST(DocData, SetDefaultFontTakesTheFieldsFromTheUnitsButTheirBackground) {
  TestDoc t;
  Fill(t.doc, "abcd");
  FONT_INFO f;
  f.bold = 1;
  f.textColor = 0xFF;
  f.backFill = 0;
  t.doc.SetCaretAndAnchor(3, 1);
  // Parts 1 and 3 are now the opening and closing units around "bc".
  t.doc.SetFormat(FONT_BOLD | FONT_COLOR | FONT_BACK, &f);
  const auto* unit = static_cast<const DocPartsUniC*>(t.doc.parts()[1].get());
  ASSERT_EQ(unit->GetMask(), FONT_BOLD | FONT_COLOR | FONT_BACK);

  FONT_INFO green;
  green.textColor = 0x00FF00;
  green.backColor = 0x123456;
  // The colour bit leaves the unit, so the new default shows through at position 2. The background
  // bit stays, and with it the range's own setting of no fill, while position 0 takes the new
  // background.
  EXPECT_TRUE(t.doc.SetDefaultFont(FONT_COLOR | FONT_BACK, &green));
  // The unit is fetched again because the call may have rearranged the parts, which could leave
  // the old pointer dangling.
  unit = static_cast<const DocPartsUniC*>(t.doc.parts()[1].get());
  EXPECT_EQ(unit->GetMask(), FONT_BOLD | FONT_BACK);
  EXPECT_EQ(t.doc.GetFontAt(2).textColor, 0x00FF00u);
  EXPECT_EQ(t.doc.GetFontAt(2).backFill, 0);
  EXPECT_EQ(t.doc.GetFontAt(0).backColor, 0x123456u);

  // Without units: true when a field was given, false for an empty mask or no font.
  TestDoc u;
  EXPECT_TRUE(u.doc.SetDefaultFont(FONT_SIZE, &green));
  EXPECT_FALSE(u.doc.SetDefaultFont(0, &green));
  EXPECT_FALSE(u.doc.SetDefaultFont(FONT_SIZE, nullptr));
}

TEST(DocData, SetLineGap) {
  TestDoc t;
  Fill(t.doc, "abcd");
  FONT_INFO f;
  f.lineGap = 3;
  f.bold = 1;
  t.doc.SetCaretAndAnchor(3, 1);
  t.doc.SetFormat(FONT_LINEGAP | FONT_BOLD, &f);
  // Looks the unit up on each call instead of keeping a pointer across edits.
  const auto mask_of_first_unit = [&] { return static_cast<const DocPartsUniC*>(t.doc.parts()[1].get())->GetMask(); };
  ASSERT_EQ(mask_of_first_unit(), FONT_LINEGAP | FONT_BOLD);
  // The gap is 0 already, so the call returns false and leaves the unit's own line gap in place.
  EXPECT_FALSE(t.doc.SetLineGap(0));
  EXPECT_EQ(mask_of_first_unit(), FONT_LINEGAP | FONT_BOLD);
  // A real change applies to the whole document: the line-gap bit is taken from the unit, which
  // keeps just its bold.
  EXPECT_TRUE(t.doc.SetLineGap(2));
  EXPECT_EQ(t.doc.GetLineGap(), 2);
  EXPECT_EQ(t.doc.GetDefaultFont().lineGap, 2);
  EXPECT_EQ(mask_of_first_unit(), FONT_BOLD);
  EXPECT_EQ(t.doc.lines()[0].gap, 52);
}

TEST(DocData, SplitAndInsertParts) {
  TestDoc t;
  Fill(t.doc, Sjis("a日b"));
  const DocPartsSuperC* run = t.doc.parts()[0].get();
  EXPECT_EQ(t.doc.SplitTextPart(run, 0), 0);
  // The offset is in bytes: "a" takes one and the double-byte character two, so 3 is the border
  // before "b". The result is the index of the part that starts there.
  EXPECT_EQ(t.doc.SplitTextPart(run, 3), 1);
  // The pointer still refers to the first piece, at index 0. An offset past its end gives the
  // index behind it and splits nothing.
  EXPECT_EQ(t.doc.SplitTextPart(run, 99), 1);
  // Byte 2 falls inside the double-byte character, which must stay whole; the place behind it is
  // returned instead.
  EXPECT_EQ(t.doc.SplitTextPart(run, 2), 1);
  EXPECT_EQ(DescribeParts(t.doc), Sjis("T(a日) T(b)"));
  DocPartsTxC outsider("x");
  // A part that is not in the document has no index, hence -1.
  EXPECT_EQ(t.doc.SplitTextPart(&outsider, 1), -1);
  EXPECT_EQ(t.doc.InsertPartAt(0, nullptr), nullptr);

  // Zero-width parts at one position line up: end markers, wraps, formats, start markers.
  TestDoc u;
  u.doc.AppendText("ab");
  u.doc.InsertPartAtIndex(1, std::make_unique<DocPartsAreaC>(true, 5));
  u.doc.InsertPartAtIndex(1, std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_BOLD, FONT_INFO()));
  u.doc.InsertPartAtIndex(1, std::make_unique<DocPartsAreaC>(false, 0));
  // The index is just a request: 3 lies between the format unit and the start marker, but the wrap
  // is moved to index 2 to keep the order.
  u.doc.InsertPartAtIndex(3, std::make_unique<DocPartsUniC>(DocPartsUniC::kWrap));
  EXPECT_EQ(DescribeParts(u.doc), "T(ab) ] W F(2) [5");
}

TEST(DocData, FormatUnitsMeetingAtOnePlaceMerge) {
  TestDoc t;
  t.doc.AppendText("ab");
  // A second append starts a run of its own, so index 1 is the border between the two.
  t.doc.AppendText("cd");
  FONT_INFO bold;
  bold.bold = 1;
  FONT_INFO big;
  big.size = 300;
  t.doc.InsertPartAtIndex(1, std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_BOLD, bold));
  const DocPartsSuperC* kept =
      t.doc.InsertPartAtIndex(1, std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_SIZE, big));
  // The caller must go on with the returned pointer, which is the one unit left in the list, not
  // with the object it passed in.
  EXPECT_EQ(kept, t.doc.parts()[1].get());
  // The masks are combined, 0x02 for bold and 0x20 for size, and each field keeps the value it
  // came with.
  EXPECT_EQ(DescribeParts(t.doc), "T(ab) F(22) T(cd)");
  const auto* unit = static_cast<const DocPartsUniC*>(kept);
  EXPECT_EQ(unit->GetFontInfo().bold, 1);
  EXPECT_EQ(unit->GetFontInfo().size, 300);
}

TEST(DocData, EmptyAndCopy) {
  TestDoc t;
  Fill(t.doc, "abcdef", 1, 3);
  t.doc.SetCaretAndAnchor(5, 4);
  DocDataC copy;
  copy.CopyFrom(t.doc);
  EXPECT_EQ(DescribeParts(copy), DescribeParts(t.doc));
  EXPECT_EQ(copy.GetCaret(), 5);
  EXPECT_EQ(copy.GetAnchor(), 4);
  // The copy has been given no measurer yet, so these lines were copied and not laid out anew.
  EXPECT_EQ(copy.lines(), t.doc.lines());
  EXPECT_EQ(copy.areas().pool().GetSize(), 1);
  // The copy is deep: changing it leaves the original alone.
  copy.SetMeasurer(&t.measurer);
  // Replaces the copied selection [4, 5) in the copy; the source must still hold its "e".
  copy.InsertText("zz");
  EXPECT_EQ(PlainText(t.doc), "abcdef");

  // Clears the area entries and the pool of attributes together with the parts, so no entry refers
  // to text that is gone.
  t.doc.Empty();
  EXPECT_TRUE(t.doc.parts().empty());
  EXPECT_TRUE(t.doc.lines().empty());
  EXPECT_TRUE(t.doc.areas().entries().empty());
  EXPECT_EQ(t.doc.areas().pool().GetSize(), 0);
  EXPECT_EQ(t.doc.GetCaret(), 0);
  EXPECT_EQ(t.doc.GetAnchor(), -1);
}
