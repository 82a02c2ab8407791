// Layout of rich text with a measurer of fixed widths: line breaks, line records, gaps,
// alignment, text areas, input controls of mask answers, hit tests and drawing objects.
#include <gtest/gtest.h>

#include "content/richtext/docdata.h"
#include "doc_fixtures.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;
using vt_test::DescribeParts;
using vt_test::TestDoc;

namespace {

// A line that wraps has end kind 1, one closed by a paragraph break 0, and the last line of a text
// without a final break -1.
std::vector<int> EndKinds(const DocDataC& doc) {
  std::vector<int> v;
  for (const DOC_LINE& l : doc.lines()) v.push_back(l.end_kind);
  return v;
}
// The index counts up over wrapped lines and starts again at 0 after a paragraph break, so
// "abcd\r\nefgh" wrapped after three characters gives 0, 1, 0, 1.
std::vector<int> ParagraphIndexes(const DocDataC& doc) {
  std::vector<int> v;
  for (const DOC_LINE& l : doc.lines()) v.push_back(l.index_in_paragraph);
  return v;
}
// A paragraph break counts as one character of the line it ends and a wrap as none: the line
// "d\r\n" has a count of 2. A double-byte character also counts as one.
std::vector<int> CharCounts(const DocDataC& doc) {
  std::vector<int> v;
  for (const DOC_LINE& l : doc.lines()) v.push_back(l.char_count);
  return v;
}

// An area of the given attribute over [s, e) of an already laid-out document.
int AddArea(DocDataC& doc, int s, int e, std::unique_ptr<TXAreaDataC> attribute = nullptr) {
  // The caret goes to the end and the anchor to the start, so the selection covers exactly [s, e).
  doc.SetCaretAndAnchor(e, s);
  const int id = doc.AddTextAreaFromSelection();
  // The attribute can only be set once the area has its id. With a null attribute the area keeps
  // what AddTextAreaFromSelection gave it.
  if (attribute) doc.SetTextAreaData(id, std::move(attribute));
  // An anchor of -1 means no selection, so later calls on the document start from a plain caret at
  // 0.
  doc.SetCaretAndAnchor(0, -1);
  // The attribute can change run widths and line heights, as ruby and mask inputs do, so the lines
  // must be worked out again before a test reads them.
  doc.Relayout();
  return id;
}

}  // namespace

// In the part strings T is a text run, W a wrap and B a paragraph break. A line takes characters
// while their sum is at most the wrap width: at 30 each under 100, three make 90 and a fourth
// would make 120. In "ab日本語" 10 + 10 + 40 + 40 fills 100 exactly, so only the last character moves
// on. A character wider than the line still gets a line of its own, and a wrap width of 0 turns
// wrapping off.
TEST(DocLayout, WrapsAtTheWrapWidth) {
  struct Row {
    const char* name;
    int single;
    int wide;
    int wrap;
    std::string text;
    std::string parts;
    std::vector<int> end_kinds;
    std::vector<int> paragraph_indexes;
    std::vector<int> char_counts;
  } rows[] = {
      {"seven of 30 under 100", 30, 60, 100, "abcdefg", "T(abc) W T(def) W T(g)", {1, 1, -1}, {0, 1, 2}, {3, 3, 1}},
      {"exactly full", 25, 50, 100, "abcd", "T(abcd)", {-1}, {0}, {4}},
      {"no wrap width", 30, 60, 0, "abcdefg", "T(abcdefg)", {-1}, {0}, {7}},
      {"wider than the line stays", 150, 150, 100, "ab", "T(a) W T(b)", {1, -1}, {0, 1}, {1, 1}},
      {"double-byte characters stay whole", 10, 40, 100, Sjis("ab日本語"), Sjis("T(ab日本) W T(語)"),
       {1, -1}, {0, 1}, {4, 1}},
      {"any character may start a line", 10, 40, 120, Sjis("あいう。え"), Sjis("T(あいう) W T(。え)"),
       {1, -1}, {0, 1}, {3, 2}},
      {"a break starts a paragraph", 30, 60, 100, "abcd\r\nefgh", "T(abc) W T(d) B T(efg) W T(h)",
       {1, 0, 1, -1}, {0, 1, 0, 1}, {3, 2, 3, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDoc t(row.single, row.wide);
    t.doc.SetWrapWidth(row.wrap);
    t.doc.AppendText(row.text);
    // AppendText only adds parts. The lines come from this call, unlike after InsertText, where
    // the tests below read them at once.
    t.doc.Relayout();
    EXPECT_EQ(DescribeParts(t.doc), row.parts);
    EXPECT_EQ(EndKinds(t.doc), row.end_kinds);
    EXPECT_EQ(ParagraphIndexes(t.doc), row.paragraph_indexes);
    EXPECT_EQ(CharCounts(t.doc), row.char_counts);
    // Laying out again changes nothing.
    t.doc.Relayout();
    EXPECT_EQ(DescribeParts(t.doc), row.parts);
  }
}

// The x of a run counts from the start of its own line, so each wrapped run is back at 0. The
// content width is that of the widest line, 90, and not the wrap width of 100.
TEST(DocLayout, RunsGetTheirXAndWidth) {
  TestDoc t(30, 60);
  t.doc.SetWrapWidth(100);
  t.doc.AppendText("abcdefg");
  t.doc.Relayout();
  std::vector<std::pair<int, int>> runs;
  for (const auto& p : t.doc.parts()) {
    if (IsTextRun(p.get())) {
      const auto* r = static_cast<const DocPartsTxC*>(p.get());
      runs.emplace_back(r->x(), r->width());
    }
  }
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 90}, {0, 90}, {0, 30}}));
  EXPECT_EQ(t.doc.GetContentWidth(), 90);
}

TEST(DocLayout, ARunThatCannotStartBehindTheLineTakesItsFormatAlong) {
  TestDoc t(30, 60);
  t.doc.SetWrapWidth(100);
  t.doc.AppendText("abc");
  FONT_INFO bold;
  bold.bold = 1;
  t.doc.AppendPart(std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_BOLD, bold));
  t.doc.AppendText("d");
  t.doc.Relayout();
  EXPECT_EQ(DescribeParts(t.doc), "T(abc) W F(2) T(d)");
  EXPECT_EQ(t.doc.lines()[1].first_part, 2);
  EXPECT_EQ(t.doc.GetFontAt(3).bold, 1);
}

// The six characters need 180 units against a wrap width of 50, so any layout would split the run.
// A measurer alone is not enough: without SetCoord, Relayout leaves the parts as they are.
TEST(DocLayout, NothingIsLaidOutWithoutACoordinateSystem) {
  DocDataC doc;
  vt_test::FixedMeasurer measurer(30);
  doc.SetMeasurer(&measurer);
  doc.SetWrapWidth(50);
  doc.AppendText("abcdef");
  doc.Relayout();
  EXPECT_EQ(DescribeParts(doc), "T(abcdef)");
}

TEST(DocLayout, AFinalBreakGivesAnEmptyLastLine) {
  TestDoc t;
  t.doc.InsertText("ab\r\n");
  ASSERT_EQ(t.doc.lines().size(), 1u);
  EXPECT_EQ(t.doc.lines()[0].end_kind, DOC_LINE::kEndsWithBreak);
  EXPECT_EQ(t.doc.GetTotal(), 3);
  EXPECT_EQ(t.doc.LineOfChar(3), 1);
  EXPECT_EQ(t.doc.GetCaret(), 3);
  EXPECT_EQ(t.doc.XOfChar(3), 0);
  EXPECT_EQ(t.doc.CharAtX(1, 50, true), 3);
  // 113 tenths a line (10.5 pt and a gap of 8) at 96 dpi: 15 pixels, two lines 30.
  int top = 0, bottom = 0;
  t.doc.GetLineExtent(1, top, bottom);
  EXPECT_EQ(top, 15);
  EXPECT_EQ(bottom, 30);
  EXPECT_EQ(t.doc.GetContentHeight(), 30);
  EXPECT_EQ(t.doc.LineAtY(20), 1);
  EXPECT_EQ(t.doc.LineAtY(31), -1);
  // The caret reaches the empty line from above and from the end.
  t.doc.SetCaretAndAnchor(0, -1);
  EXPECT_TRUE(t.doc.MoveCaret(true, DocDataC::kMoveDown));
  EXPECT_EQ(t.doc.GetCaret(), 3);
}

// Sizes, gaps and heights are in tenths of a point, and the height is the size plus the gap. A
// quarter of 105 is 26.25 and a half 52.5, cut down to 26 and 52. Choice 0 still leaves a small
// gap that grows with the font: 24 pt is 32 pixels at 96 dpi, and (32 >> 3) x 7.5 gives 30.
TEST(DocLayout, LineGapsAndHeights) {
  struct Row {
    const char* name;
    int choice;
    int size;
    int gap;
    int height;
  } rows[] = {
      {"no gap: the small gap of 10.5 pt", 0, 105, 8, 113},
      {"a quarter", 1, 105, 26, 131},
      {"a half", 2, 105, 52, 157},
      {"a whole size", 4, 105, 105, 210},
      {"no gap at 24 pt", 0, 240, 30, 270},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDoc t;
    FONT_INFO f;
    f.size = row.size;
    t.doc.SetDefaultFont(FONT_SIZE, &f);
    t.doc.SetLineGap(row.choice);
    t.doc.InsertText("ab\r\ncd");
    ASSERT_EQ(t.doc.lines().size(), 2u);
    for (const DOC_LINE& l : t.doc.lines()) {
      EXPECT_EQ(l.gap, row.gap);
      EXPECT_EQ(l.height, row.height);
    }
  }
}

TEST(DocLayout, ALargerFormatRaisesItsLine) {
  TestDoc t;
  t.doc.InsertText("ab\r\ncd");
  FONT_INFO big;
  big.size = 200;
  // Only "b" is selected: one larger character is enough to raise the whole line, and the other
  // line keeps its height.
  t.doc.SetCaretAndAnchor(2, 1);
  t.doc.SetFormat(FONT_SIZE, &big);
  // The larger size and its small gap: MulDiv(20, 96, 72) = 27 pixels, (27 >> 3) x 7.5 + 0.5.
  EXPECT_EQ(t.doc.lines()[0].gap, 23);
  EXPECT_EQ(t.doc.lines()[0].height, 223);
  EXPECT_EQ(t.doc.lines()[1].height, 113);
}

TEST(DocLayout, AUnitThatDoesNotSetTheSizeDoesNotRaiseItsLine) {
  // A bold unit made while the text was 40 pt keeps 400 in its font's size field; once the
  // document is 10.5 pt, its line is as high as the text it shows.
  TestDoc t;
  t.doc.InsertText("abcd");
  FONT_INFO bold;
  bold.bold = 1;
  bold.size = 400;
  // The mask names FONT_BOLD alone, so the 400 in the size field must not count. Layout has to
  // look at a unit's mask before it reads a field of its font.
  t.doc.InsertPartAt(2, std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_BOLD, bold));
  t.doc.Relayout();
  ASSERT_EQ(DescribeParts(t.doc), "T(ab) F(2) T(cd)");
  EXPECT_EQ(t.doc.lines()[0].height, 113);
}

// The free space is the wrap width less the text: 100 - 60 = 40. Centring takes half of it, 20,
// while right alignment stops one unit short at 39. A full line has no space left and stays at 0,
// not -1, and without a wrap width there is nothing to align against.
TEST(DocLayout, Alignment) {
  struct Row {
    const char* name;
    int align;
    int wrap;
    int x_offset;
  } rows[] = {
      {"left", 0, 100, 0},
      {"centred", 1, 100, 20},
      {"right", 2, 100, 39},
      {"centred without wrap width", 1, 0, 0},
      {"right, full line", 2, 60, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDoc t(30, 60);
    FONT_INFO f;
    f.align = row.align;
    t.doc.SetDefaultFont(FONT_ALIGN, &f);
    t.doc.SetWrapWidth(row.wrap);
    t.doc.InsertText("ab");
    EXPECT_EQ(t.doc.lines()[0].x_offset, row.x_offset);
    // XOfChar includes the alignment offset, so the second character of the centred line is at 20
    // + 30 = 50.
    EXPECT_EQ(t.doc.XOfChar(1), row.x_offset + 30);
  }
}

TEST(DocLayout, HitTests) {
  TestDoc t;  // 10 units a character
  t.doc.SetWrapWidth(100);
  FONT_INFO centre;
  centre.align = 1;
  t.doc.SetDefaultFont(FONT_ALIGN, &centre);
  t.doc.InsertText("abcd\r\nxy");  // line 0 "abcd" at x 30, line 1 "xy" at x 40
  ASSERT_EQ(t.doc.lines()[0].x_offset, 30);
  ASSERT_EQ(t.doc.lines()[1].x_offset, 40);
  struct Row {
    const char* name;
    int line;
    int x;
    bool nearest;
    int pos;
  } rows[] = {
      {"left half", 0, 32, true, 0},
      {"right half", 0, 36, true, 1},
      {"right half, not nearest", 0, 36, false, 0},
      {"past the text", 0, 95, true, 4},
      {"left of the line's start", 0, 10, true, 4},
      {"negative x", 0, -5, true, 4},
      {"second line", 1, 51, true, 6},
      {"line past the last", 9, 0, true, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(t.doc.CharAtX(row.line, row.x, row.nearest), row.pos);
  }
  EXPECT_EQ(t.doc.XOfChar(0), 30);
  EXPECT_EQ(t.doc.XOfChar(4), 70);
  EXPECT_EQ(t.doc.XOfChar(5), 40);
  EXPECT_EQ(t.doc.XOfChar(7), 60);
  EXPECT_EQ(t.doc.LineOfChar(4), 0);
  EXPECT_EQ(t.doc.LineOfChar(5), 1);
  // A position past the end is taken to the last line, whereas a y below the text gives -1.
  EXPECT_EQ(t.doc.LineOfChar(99), 1);
  EXPECT_EQ(t.doc.LineAtY(0), 0);
  EXPECT_EQ(t.doc.LineAtY(14), 0);
  EXPECT_EQ(t.doc.LineAtY(16), 1);
  EXPECT_EQ(t.doc.LineAtY(40), -1);
}

TEST(DocLayout, RangeRectanglesJoin) {
  TestDoc t;
  t.doc.InsertText("ab\r\ncd\r\nef");
  std::vector<VRect> rects;
  // The ends are passed in reverse and still give the range 1 to 7. Each rectangle ends at its
  // line's text, and its bottom is the next one's top, so the pieces meet without a gap.
  t.doc.GetRangeRects(7, 1, rects);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], (VRect{10, 0, 20, 15}));
  EXPECT_EQ(rects[1], (VRect{0, 15, 20, 30}));
  EXPECT_EQ(rects[2], (VRect{0, 30, 10, 45}));
  // With caret and anchor at the same place nothing is selected, and the call must also clear the
  // three rectangles left in the vector.
  t.doc.SetCaretAndAnchor(2, 2);
  t.doc.GetSelectionRects(rects);
  EXPECT_TRUE(rects.empty());
}

// The area covers characters 5 to 7, x 50 to 70, and is selected only as a whole. A click on it
// puts the anchor at its end and the caret at its start, and a drag that ends at x 55 goes on to
// position 7. The second point also sets the preferred x, even when the caret ends up elsewhere.
TEST(DocLayout, SelectByPoints) {
  TestDoc t;
  t.doc.InsertText("abcdefgh");
  const int area = AddArea(t.doc, 5, 7);
  struct Row {
    const char* name;
    int x1, y1, x2, y2;
    int anchor, caret;
  } rows[] = {
      {"click", 14, 5, 14, 5, -1, 1},
      {"drag right", 3, 5, 36, 5, 0, 4},
      {"drag left", 36, 5, 3, 5, 4, 0},
      {"click on an area", 55, 5, 55, 5, 7, 5},
      {"drag into an area", 14, 5, 55, 5, 1, 7},
      {"below the text", 14, 100, 14, 100, -1, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one document, so the selection of the row before has to go first.
    t.doc.SetCaretAndAnchor(0, -1);
    t.doc.SelectByPoints(row.x1, row.y1, row.x2, row.y2);
    EXPECT_EQ(t.doc.GetAnchor(), row.anchor);
    EXPECT_EQ(t.doc.GetCaret(), row.caret);
    EXPECT_EQ(t.doc.GetPreferredX(), row.x2);
  }
  EXPECT_EQ(t.doc.AreaAtPoint(55, 5), area);
  EXPECT_EQ(t.doc.AreaAtPoint(45, 5), 0);
  EXPECT_EQ(t.doc.AreaAtPoint(55, 40), 0);
}

TEST(DocLayout, AnEmptyAreaLosesItsMarkersButKeepsItsEntry) {
  // An area whose text went empty, as a page or a clipboard fragment may bring it.
  TestDoc t;
  const int id = t.doc.AddTextArea(std::make_unique<TXAreaDataC>(TXAreaDataC::kClickArea));
  ASSERT_EQ(id, 1);
  t.doc.AppendText("a");
  t.doc.AppendPart(std::make_unique<DocPartsAreaC>(true, id));
  // InsertPartAtIndex counts parts, here behind "a" and the opening marker, whereas InsertPartAt
  // counts characters.
  t.doc.InsertPartAtIndex(2, std::make_unique<DocPartsTxC>(""));
  t.doc.AppendPart(std::make_unique<DocPartsAreaC>(false, 0));
  t.doc.AppendText("b");
  ASSERT_EQ(DescribeParts(t.doc), "T(a) [1 T() ] T(b)");
  t.doc.Relayout();
  // With the markers and the empty run gone, the neighbouring runs of the same format join into
  // one.
  EXPECT_EQ(DescribeParts(t.doc), "T(ab)");
  ASSERT_EQ(t.doc.areas().entries().size(), 1u);
  EXPECT_NE(t.doc.FindTextArea(id), nullptr);
}

TEST(DocLayout, MarkersSetTheAreaRanges) {
  TestDoc t;
  t.doc.InsertText("abcdef");
  // The entry is made before its markers, and the opening marker refers to it by id 1. The closing
  // marker carries 0.
  t.doc.AddTextArea(std::make_unique<TXAreaDataC>(TXAreaDataC::kMask));
  t.doc.InsertPartAt(4, std::make_unique<DocPartsAreaC>(false, 0));
  t.doc.InsertPartAt(1, std::make_unique<DocPartsAreaC>(true, 1));
  // Markers take no character position, so 1 and 4 both count in the plain text. The range is read
  // from them during layout.
  t.doc.Relayout();
  int s = 0, e = 0;
  ASSERT_TRUE(t.doc.areas().GetAreaRange(1, s, e));
  EXPECT_EQ(s, 1);
  EXPECT_EQ(e, 4);
  // Text typed inside the area widens it.
  t.doc.SetCaretAndAnchor(2, -1);
  // Two characters typed at 2 move the end from 4 to 6. InsertText brings the range up to date
  // itself, with no Relayout here.
  t.doc.InsertText("zz");
  t.doc.areas().GetAreaRange(1, s, e);
  EXPECT_EQ(e, 6);
}

// Half of the size is added for the ruby: 157.5 rounds to 158, and the gap of 8 is still that of
// the plain 10.5 pt text. The second line has no ruby and stays at 113.
TEST(DocLayout, RubyAreasRaiseTheirLine) {
  TestDoc t;
  t.doc.InsertText("abcd\r\nef");
  auto ruby = std::make_unique<TXAreaDataC>(TXAreaDataC::kRuby);
  ruby->SetRuby("R");
  AddArea(t.doc, 1, 3, std::move(ruby));
  // 1.5 x 105 rounded, plus the small gap.
  EXPECT_EQ(t.doc.lines()[0].height, 158 + 8);
  EXPECT_EQ(t.doc.lines()[1].height, 113);
}

// In this mode the control sets the width of its run, not the one character in it: (4 + 1) x 10 +
// 7 = 57 for the field, and 70 for "longest" + 17 + 11 = 98 for the list. The line also gets a
// larger gap to make room for the control.
TEST(DocLayout, InputsOfMaskAreasInInputBoxMode) {
  struct Row {
    const char* name;
    int input_width;
    StringList choices;
    int run_width;
    int line_gap;
  } rows[] = {
      // (4 + 1) blanks of 10 and 7.
      {"input field", 4, {}, 57, 53 + 8},
      // The widest of the text and the choices, a scroll bar of 17, and 11.
      {"choice list", -1, {"x", "longest"}, 70 + 17 + 11, 38 + 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDoc t;
    t.doc.SetInputBoxMode(1);
    t.doc.InsertText("ab\r\ncd");
    auto mask = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
    mask->SetInputWidth(row.input_width);
    mask->SetChoices(row.choices);
    AddArea(t.doc, 1, 2, std::move(mask));
    ASSERT_EQ(DescribeParts(t.doc), "T(a) [1 T(b) ] B T(cd)");
    EXPECT_EQ(static_cast<const DocPartsTxC*>(t.doc.parts()[2].get())->width(), row.run_width);
    EXPECT_EQ(t.doc.lines()[0].gap, row.line_gap);
    EXPECT_EQ(t.doc.lines()[0].height, 105 + row.line_gap);
    // A line without an input takes no gap at all in this mode.
    EXPECT_EQ(t.doc.lines()[1].gap, 0);
    EXPECT_EQ(t.doc.lines()[1].height, 105);
  }
}

// Six characters take 60, and with the input's 47 the line would reach 107, over the limit of 100.
// The wrap goes in front of the opening marker, so the marker stays with its input, and "h"
// follows at x 47.
TEST(DocLayout, AnInputThatDoesNotFitMovesToTheNextLine) {
  TestDoc t;
  t.doc.SetInputBoxMode(1);
  t.doc.SetWrapWidth(100);
  t.doc.InsertText("abcdefgh");
  auto mask = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
  mask->SetInputWidth(3);  // 47 wide
  AddArea(t.doc, 6, 7, std::move(mask));
  EXPECT_EQ(DescribeParts(t.doc), "T(abcdef) W [1 T(g) ] T(h)");
  const auto* input = static_cast<const DocPartsTxC*>(t.doc.parts()[3].get());
  EXPECT_EQ(input->x(), 0);
  const auto* after = static_cast<const DocPartsTxC*>(t.doc.parts()[5].get());
  EXPECT_EQ(after->x(), 47);
}

TEST(DocLayout, FormatUnitsInsideAMaskInputAreDropped) {
  TestDoc t;
  t.doc.SetInputBoxMode(1);
  t.doc.InsertText("abcd");
  AddArea(t.doc, 1, 3, std::make_unique<TXAreaDataC>(TXAreaDataC::kMask));
  FONT_INFO bold;
  bold.bold = 1;
  t.doc.InsertPartAt(2, std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_BOLD, bold));
  ASSERT_EQ(DescribeParts(t.doc), "T(a) [1 T(b) F(2) T(c) ] T(d)");
  // Inserting the unit does not lay out, so it is still there above. Layout removes it, but the
  // two runs it parted stay separate.
  t.doc.Relayout();
  EXPECT_EQ(DescribeParts(t.doc), "T(a) [1 T(b) T(c) ] T(d)");
}

// The list is in drawing order, since a background drawn after the text would cover it. Each of
// the two lines gives a background and a text, and the separator gives the one object of kind 5
// between them.
TEST(DocLayout, DrawingObjects) {
  TestDoc t;
  t.doc.SetWrapWidth(200);
  t.doc.InsertText("ab\r\ncd\r\n");
  t.doc.SetCaretAndAnchor(3, -1);
  t.doc.ToggleSeparator();
  DrawObjList objects;
  t.doc.CollectDrawObjects(false, objects);
  std::vector<int> kinds;
  for (const auto& o : objects) kinds.push_back(o->kind);
  // Backgrounds first, text last; no line-break marks without marks.
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 5, 6, 6}));
  const DPDrawObjC& first_text = *objects[3];
  EXPECT_EQ(first_text.text, "ab");
  // The text's rectangle has the height of the font alone, 10.5 pt or 14 pixels at 96 dpi. The
  // line itself is 15 high with its gap.
  EXPECT_EQ(first_text.rect, (VRect{0, 0, 20, 14}));
  EXPECT_TRUE(first_text.first_of_paragraph);
  EXPECT_EQ(first_text.font, FONT_INFO());
  EXPECT_TRUE(objects[4]->first_of_paragraph);
  EXPECT_EQ(objects[0]->colour, 0xFFFFFFu);
  const DPDrawObjC& rule = *objects[2];
  // The rule runs over the whole wrap width of 200, although the text is only 20 wide.
  EXPECT_EQ(rule.rect.left, 0);
  EXPECT_EQ(rule.rect.right, 200);

  t.doc.CollectDrawObjects(true, objects);
  int marks = 0;
  for (const auto& o : objects) marks += o->kind == DPDrawObjC::kLineBreakMark;
  // Each paragraph break gets a mark, the final one too, though no text follows it.
  EXPECT_EQ(marks, 2);
  // The mark after "ab": a square from the text's end, as high as the font and the gap.
  for (const auto& o : objects) {
    if (o->kind == DPDrawObjC::kLineBreakMark) {
      EXPECT_EQ(o->rect.left, 20);
      EXPECT_EQ(o->rect.Width(), 14 + 1);
      EXPECT_EQ(o->rect.Height(), 15);
      break;
    }
  }
}

// The underline covers characters 1 to 4 and the area 4 to 6, so the two rectangles meet at x 40.
// The changes of format split the text into three runs, "a", "bcd" and "ef", which are the three
// text objects at the end.
TEST(DocLayout, UnderlinesAndAreaFrames) {
  TestDoc t;
  t.doc.InsertText("abcdef");
  FONT_INFO u;
  u.underline = 1;
  u.backFill = 0;
  t.doc.SetCaretAndAnchor(4, 1);
  t.doc.SetFormat(FONT_UNDERLINE | FONT_BACK, &u);
  AddArea(t.doc, 4, 6);
  DrawObjList objects;
  t.doc.CollectDrawObjects(false, objects);
  std::vector<int> kinds;
  for (const auto& o : objects) kinds.push_back(o->kind);
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 1, 2, 3, 6, 6, 6}));
  const DPDrawObjC& frame = *objects[2];
  EXPECT_EQ(frame.rect.left, 40);
  EXPECT_EQ(frame.rect.right, 60);
  EXPECT_TRUE(frame.left_edge);
  EXPECT_TRUE(frame.right_edge);
  const DPDrawObjC& underline = *objects[4];
  EXPECT_EQ(underline.rect.left, 10);
  EXPECT_EQ(underline.rect.right, 40);
}

// The wrap at 50 falls inside the area, between "de" and "fg". There is still one pair of markers,
// but each line gets its own frame piece: 30 to 50 with the opening edge only, then 0 to 20 with
// the closing edge only, so the frame looks open where the text runs on.
TEST(DocLayout, AnAreaOverTwoLinesIsFramedInTwoPieces) {
  TestDoc t;
  t.doc.SetWrapWidth(50);
  t.doc.InsertText("abcdefgh");
  AddArea(t.doc, 3, 7);
  ASSERT_EQ(DescribeParts(t.doc), "T(abc) [1 T(de) W T(fg) ] T(h)");
  DrawObjList objects;
  t.doc.CollectDrawObjects(false, objects);
  std::vector<const DPDrawObjC*> frames;
  for (const auto& o : objects) {
    if (o->kind == DPDrawObjC::kAreaFrame) frames.push_back(o.get());
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->rect.left, 30);
  EXPECT_EQ(frames[0]->rect.right, 50);
  EXPECT_TRUE(frames[0]->left_edge);
  EXPECT_FALSE(frames[0]->right_edge);
  EXPECT_EQ(frames[1]->rect.left, 0);
  EXPECT_EQ(frames[1]->rect.right, 20);
  EXPECT_FALSE(frames[1]->left_edge);
  EXPECT_TRUE(frames[1]->right_edge);
}
