// The text frame: the DIV it writes into the page, against markup written by hand from the page
// contract; its display name, minimum size, fitting, link actions and variable list as tables; its
// undo snapshots and frame record as bytes written by hand from the byte tables.
#include <gtest/gtest.h>

#include <functional>

#include "textframe_support.h"

namespace {

using text_test::Link;
using text_test::MarkArea;
using text_test::MarkFormat;
using text_test::Ruby;
using text_test::Sjis;
using text_test::TextScreen;
using text_test::Variable;

// The style every frame at (10, 20, 110, 70) with the default format of new text gets, from
// "margin" to the font declarations; `line_height` and `writing` go between height and text-align.
std::string FrameStyle(const std::string& line_height = "", const std::string& writing = "",
                       const std::string& align = "left") {
  // left and top come from the rectangle, and width and height are its differences, 110 - 10 = 100
  // and 70 - 20 = 50. Size 105 is in tenths of a point: 10.5 * 96 / 72 = 14px. line_height and
  // writing are pasted in as they are, so a caller ends them with "; " itself.
  return "margin:0px 0px 0px 0px; position:absolute; left:10px; top:20px; width:100px; height:50px; " + line_height +
         writing + "text-align:" + align + "; font-family:" + Sjis("ＭＳ ゴシック") +
         "; color:#000000; text-decoration:none; font-size:14px; font-weight:normal; font-style:normal; "
         "background-color:#FFFFFF";
}

// The markup of a node as the frame built it: element names, attributes in order (quoted as they
// will be written) and texts, with an end tag for every element that holds children.
std::string Markup(const MLManagerC& ml, const TAG_NODE* node) {
  if (ml.IsText(node)) return ml.GetName(node);
  std::string out = "<" + ml.GetName(node);
  for (int i = 0; i < ml.GetAttributeCount(node); ++i) {
    std::string name;
    int has_value = 0, quoted = 0;
    const std::string value = ml.GetAttributeAt(node, i, name, &has_value, &quoted);
    out += " " + name;
    // An attribute without a value is written as its name alone. ID=1 comes out without quotes in
    // the expected strings because its quote flag is clear.
    if (has_value != 0) out += "=" + (quoted != 0 ? "\"" + value + "\"" : value);
  }
  out += ">";
  std::vector<TAG_NODE*> children;
  ml.GetChildTags(node, nullptr, children);
  for (const TAG_NODE* child : children) out += Markup(ml, child);
  // The second argument tells whether the node has children. A DIV with one empty text node still
  // gets its end tag, while BR and HR end at their start tag.
  int has_children = 0;
  ml.IsTag(node, &has_children);
  if (has_children != 0) out += "</" + ml.GetName(node) + ">";
  return out;
}

// The markup of BODY's elements, one line each.
std::string BodyMarkup(DHtmlObjC& page) {
  MLManagerC& ml = *page.GetML();
  std::vector<TAG_NODE*> children;
  ml.GetChildTags(page.GetBodyNode(), nullptr, children);
  std::string out;
  for (const TAG_NODE* child : children) {
    if (ml.IsTag(child)) out += Markup(ml, child) + "\n";
  }
  return out;
}

struct MarkupCase {
  const char* name;
  // The page's BODY before writing, and how to find the frame's element in it (null: a new DIV).
  const char* body;
  std::function<void(DScnFrameTextC&)> build;
  std::string expected;  // the BODY's contents after writing
};

std::string PageWith(const char* body) {
  return std::string("<HTML>\r\n<HEAD>\r\n<TITLE>\r\nt\r\n</TITLE>\r\n</HEAD>\r\n<BODY>\r\n") + body +
         "</BODY>\r\n</HTML>\r\n";
}

// Writes each case's frame into a page and compares the BODY with markup spelled out by hand. A
// case with a body of its own hands the frame an existing element: the DIV keeps foreign
// declarations such as cursor:wait, while the SPAN gives way to a DIV with none of its old
// attributes.
TEST(TextFrameMarkup, GoldenDivs) {
  const std::string red = "color:#FF0000";
  FONT_INFO red_font;
  // Colours hold red in the low byte, so 0x0000FF is written as #FF0000.
  red_font.textColor = 0x0000FF;
  const MarkupCase cases[] = {
      {"an empty document: one empty text node and the full style", "", [](DScnFrameTextC&) {},
       "<DIV ID=1 style=\"" + FrameStyle() + "\"></DIV>\n"},
      {"line gap 0 drops a line height the page had; declarations the frame names keep their place",
       "<DIV style=\"line-height:30px; color:red; cursor:wait\">old</DIV>\n",
       [](DScnFrameTextC& f) { f.GetDocument()->AppendText("abc"); },
       "<DIV style=\"color:#000000; cursor:wait; margin:0px 0px 0px 0px; position:absolute; left:10px; top:20px; "
       "width:100px; height:50px; text-align:left; font-family:" +
           Sjis("ＭＳ ゴシック") +
           "; text-decoration:none; font-size:14px; font-weight:normal; font-style:normal; "
           "background-color:#FFFFFF\" ID=1>abc</DIV>\n"},
      {"line gap 2 at size 105: 157 tenths of a point", "",
       [](DScnFrameTextC& f) {
         f.GetDocument()->AppendText("abc");
         // A gap of 2 makes the line one and a half times the size: 105 * 3 / 2 = 157 in whole
         // numbers, and 15.7 * 96 / 72 = 20.9, rounded to 21px.
         f.GetDocument()->SetLineGap(2);
       },
       "<DIV ID=1 style=\"" + FrameStyle("line-height:21px; ") + "\">abc</DIV>\n"},
      {"a run that differs only in alignment: a SPAN with the line-height handling only", "",
       [](DScnFrameTextC& f) {
         f.GetDocument()->AppendText("abcd");
         FONT_INFO centred;
         centred.align = 1;
         // Alignment is declared on the DIV, so the run has nothing to declare and its style stays
         // empty; the differing format still opens a SPAN around cd.
         MarkFormat(*f.GetDocument(), 2, 4, FONT_ALIGN, centred);
       },
       "<DIV ID=1 style=\"" + FrameStyle() + "\">ab<SPAN style=\"\">cd</SPAN></DIV>\n"},
      {"a run that differs only in writing direction, with a line gap", "",
       [](DScnFrameTextC& f) {
         // A format unit of its own: a format command would turn the whole text.
         DocDataC& doc = *f.GetDocument();
         doc.SetLineGap(2);
         doc.AppendText("ab");
         FONT_INFO vertical;
         vertical.vertical = 1;
         // The text behind this part is vertical, the ab before it is not. The SPAN repeats the
         // line height but carries no writing-mode.
         doc.AppendPart(std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_VERTICAL, vertical));
         doc.AppendText("cd");
       },
       "<DIV ID=1 style=\"" + FrameStyle("line-height:21px; ") +
           "\">ab<SPAN style=\"line-height:21px\">cd</SPAN></DIV>\n"},
      {"a coloured run inside a variable display: the colour on the FONT", "",
       [&](DScnFrameTextC& f) {
         f.GetDocument()->AppendText("ab");
         f.GetDocument()->Relayout();
         MarkArea(*f.GetDocument(), 0, 2, Variable("P01"));
         // The format covers the same range as the area, so one tag is enough: the colour goes on
         // the FONT that bears the id, Sst before the variable's name, and no SPAN is nested in
         // it.
         MarkFormat(*f.GetDocument(), 0, 2, FONT_COLOR, red_font);
       },
       "<DIV ID=1 style=\"" + FrameStyle() + "\"><FONT id=SstP01 style=\"" + red + "\">ab</FONT></DIV>\n"},
      {"a ruby: its base runs are not written again", "",
       [](DScnFrameTextC& f) {
         f.GetDocument()->AppendText(Sjis("漢字です"));
         f.GetDocument()->Relayout();
         // Positions count characters, not bytes: [0, 2) covers both kanji, which take four bytes
         // in Shift_JIS. The base is written inside RB and must not come again as a plain run
         // before the rest of the text.
         MarkArea(*f.GetDocument(), 0, 2, Ruby(Sjis("かんじ")));
       },
       "<DIV ID=1 style=\"" + FrameStyle() + "\"><RUBY><RB>" + Sjis("漢字") + "</RB><RP>(</RP><RT>" +
           Sjis("かんじ") + "</RT><RP>)</RP></RUBY>" + Sjis("です") + "</DIV>\n"},
      {"a link to a web page: A with the action and the colour", "",
       [](DScnFrameTextC& f) {
         f.GetDocument()->AppendText("go here");
         f.GetDocument()->Relayout();
         // [3, 7) is the word "here". The 1 that Link hands to SetUrl shows as TARGET="_blank".
         MarkArea(*f.GetDocument(), 3, 7, Link(kClickActionOpenUrl, "http://example.org/"));
       },
       "<DIV ID=1 style=\"" + FrameStyle() +
           "\">go <A TARGET=\"_blank\" HREF=\"http://example.org/\" style=\"text-decoration:underline; "
           "color:#000000\">here</A></DIV>\n"},
      {"an answer click while the click-area flag is clear: plain text", "",
       [](DScnFrameTextC& f) {
         f.GetDocument()->AppendText("yes no");
         f.GetDocument()->Relayout();
         MarkArea(*f.GetDocument(), 0, 3, Link(kClickActionSendAnswer, "Y"));
       },
       "<DIV ID=1 style=\"" + FrameStyle() + "\">yes no</DIV>\n"},
      {"an answer click with the flag set: the mark and the A", "",
       [](DScnFrameTextC& f) {
         f.GetDocument()->AppendText("yes no");
         f.GetDocument()->Relayout();
         MarkArea(*f.GetDocument(), 0, 3, Link(kClickActionSendAnswer, "Y"));
         // Marking the area does not set this flag, as the case before shows. With it the DIV gets
         // the TOLVEXCAI mark and the answer link is written as an A that calls ClickAnswer.
         f.SetHasClickAreas(1);
       },
       "<DIV TOLVEXCAI=\"L\" ID=1 style=\"" + FrameStyle() +
           "\"><A onClick=\"ClickAnswer('Y')\" style=\"cursor:hand; text-decoration:none; color:#000000\">yes</A> "
           "no</DIV>\n"},
      {"vertical text", "",
       [](DScnFrameTextC& f) {
         FONT_INFO vertical;
         vertical.vertical = 1;
         f.GetDocument()->SetDefaultFont(FONT_VERTICAL, &vertical);
         f.GetDocument()->AppendText("abc");
       },
       "<DIV ID=1 style=\"" + FrameStyle("", "writing-mode:tb-rl; ") + "\">abc</DIV>\n"},
      {"rules, word breaks and line breaks", "",
       [](DScnFrameTextC& f) {
         DocDataC& doc = *f.GetDocument();
         doc.AppendText("a\r\nb");
         doc.AppendPart(std::make_unique<DocPartsUniC>(DocPartsUniC::kSeparator));
         doc.AppendText("c");
       },
       "<DIV ID=1 style=\"" + FrameStyle() + "\">a<BR>b<HR>c</DIV>\n"},
      {"a page element named SPAN becomes a DIV without its old attributes",
       "<SPAN class=\"old\" ID=9 style=\"color:red\">old text</SPAN>\n",
       [](DScnFrameTextC& f) { f.GetDocument()->AppendText("new"); },
       "<DIV ID=1 style=\"" + FrameStyle() + "\">new</DIV>\n"},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new page for each case keeps the frame the first one, which the ID=1 in the expected
    // strings relies on.
    TextScreen screen(PageWith(c.body));
    ASSERT_NE(screen.page, nullptr);
    TAG_NODE* element = nullptr;
    if (*c.body != '\0') {
      std::vector<TAG_NODE*> found;
      screen.page->GetML()->GetChildTags(screen.page->GetBodyNode(), nullptr, found);
      ASSERT_FALSE(found.empty());
      element = found.front();
    }
    DScnFrameTextC* frame = screen.Add({10, 20, 110, 70}, nullptr, element);
    ASSERT_NE(frame, nullptr);
    c.build(*frame);
    ASSERT_TRUE(frame->WriteHtml(screen.page.get()));
    EXPECT_EQ(BodyMarkup(*screen.page), c.expected);
    // Written again, the element is the same.
    ASSERT_TRUE(frame->WriteHtml(screen.page.get()));
    // A write that added to the element instead of rebuilding it would double the text here, abc
    // to abcabc.
    EXPECT_EQ(BodyMarkup(*screen.page), c.expected);
  }
}

TEST(TextFrameMarkup, AnEmptyDocumentHoldsOneEmptyTextNode) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  ASSERT_TRUE(frame->WriteHtml(screen.page.get()));
  MLManagerC* ml = screen.page->GetML();
  TAG_NODE* div = frame->GetElement();
  ASSERT_EQ(ml->GetName(div), "DIV");
  // Checked on the nodes themselves: the end tag in Markup's string shows that there is a child,
  // but not that it is a single empty text.
  std::vector<TAG_NODE*> children;
  ml->GetChildTags(div, nullptr, children);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_TRUE(ml->IsText(children.front()));
  EXPECT_EQ(ml->GetName(children.front()), "");
}

TEST(TextFrameMarkup, NothingWithoutAPageOrElement) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  EXPECT_FALSE(frame->WriteHtml(nullptr));
  // The element is taken away while the page is there, so the second refusal has its own cause.
  // The frame must not make a new DIV in its place.
  frame->SetElement(nullptr);
  const std::string before = screen.Body();
  EXPECT_FALSE(frame->WriteHtml(screen.page.get()));
  EXPECT_EQ(screen.Body(), before);
}

// ---- Tables ------------------------------------------------------------------------------------

TEST(TextFrame, DisplayNames) {
  TextScreen screen;
  DScnFrameTextC* first = screen.Add();
  screen.tree->Add(kFramePicture);
  DScnFrameTextC* second = screen.Add();
  FRAME_HINT_TEXT hint;
  hint.coordinates = &screen.tree->coords;
  DScnFrameTextC alone(&screen.tree->view, nullptr, &hint);
  // The constructor gets the list, but the frame is not put into it, so the search fails and the
  // number is 0.
  DScnFrameTextC outside(&screen.tree->view, &screen.tree->list(), &hint);
  const struct {
    const char* name;
    const DScnFrameTextC* frame;
    std::string expected;
  } rows[] = {
      {"first text frame", first, Sjis("文字 1")},
      {"a picture between does not count", second, Sjis("文字 2")},
      {"no parent list", &alone, Sjis("文字")},
      {"not found in its list", &outside, Sjis("文字 0")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.frame->GetDisplayName(), row.expected);
  }
}

TEST(TextFrame, MinimumSizeIsOneLineOfTheBaseFont) {
  const struct {
    int size;
    int unit_mode;
    // A size in tenths of a point is turned into device units at 96 pixels per inch: 10.5 / 72 of
    // an inch is 14 pixels, or 0.1458 * 254 = 37 tenths of a millimetre.
    int expected;
  } rows[] = {
      {105, VCoordC::kUnitPixels, 14},
      {120, VCoordC::kUnitPixels, 16},
      {240, VCoordC::kUnitPixels, 32},
      {105, VCoordC::kUnitTenthMillimetre, 37},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.size << " in mode " << row.unit_mode);
    TextScreen screen;
    screen.tree->coords.SetDevice(VCoordC::kDisplay, row.unit_mode, 96, 96);
    FONT_INFO font;
    font.size = row.size;
    // The rectangle is smaller than any expected size, so a minimum read from it would show.
    DScnFrameTextC* frame = screen.Add({0, 0, 10, 10}, &font);
    EXPECT_EQ(frame->GetMinSize(), (VSize{row.expected, row.expected}));
  }
}

TEST(TextFrame, FitsToTheLaidOutText) {
  const struct {
    const char* name;
    int vertical;
    const char* text;
  } rows[] = {
      {"horizontal", 0, "abc\r\nabcde"},
      {"vertical swaps width and height", 1, "abc\r\nabcde"},
      {"an empty text keeps the size", 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TextScreen screen;
    FONT_INFO font;
    font.vertical = row.vertical;
    DScnFrameTextC* frame = screen.Add({10, 10, 300, 200}, &font);
    DocDataC& doc = *frame->GetDocument();
    doc.AppendText(row.text);
    doc.Relayout();
    frame->FitToContent(&screen.tree->view);
    const VRect rect = frame->GetRect();
    if (*row.text == '\0') {
      EXPECT_EQ(rect, (VRect{10, 10, 300, 200}));
      continue;
    }
    // The fixed measurer makes every letter 10 units wide: the widest line is 50.
    const int height = doc.GetContentHeight();
    // The height is taken from the document and not spelled out; this check keeps a zero from
    // agreeing with a frame shrunk to nothing.
    ASSERT_GT(height, 0);
    EXPECT_EQ(doc.GetContentWidth(), 50);
    // In vertical text the lines run downwards, so their length of 50 becomes the frame's height
    // and the stack of lines its width.
    const VSize expected = row.vertical ? VSize{height, 50} : VSize{50, height};
    EXPECT_EQ((VSize{rect.Width(), rect.Height()}), expected);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
  }
}

TEST(TextFrame, SplitsTheLinkActionsOfTheText) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  DocDataC& doc = *frame->GetDocument();
  doc.AppendText("aa bb cc dd ee");
  doc.Relayout();
  auto object = Link(kClickActionShowObject, "movie.mpg");
  object->GetAction().SetTagName("EMBED");
  object->GetAction().AddAttribute("WIDTH", "20px");
  MarkArea(doc, 12, 14, Link(kClickActionSendAnswer, "late"));  // made first, lies last
  MarkArea(doc, 0, 2, Link(kClickActionOpenUrl, "http://a/"));
  MarkArea(doc, 3, 5, Link(kClickActionSendAnswer, "B"));
  MarkArea(doc, 6, 8, Variable("P01"));
  MarkArea(doc, 9, 11, std::move(object));
  // The frame's own rectangle areas play no part.
  ScnAreaDataC rectangle;
  // Set up as an answer with the target "rect", so it would turn up as an extra entry if the
  // frame's rectangles were read as well.
  rectangle.SetKind(ScnAreaDataC::kClickArea);
  ClickAreaInfoC ignored(1);
  ignored.SetTarget("rect");
  rectangle.SetClickAreaInfo(&ignored);
  frame->ClickAreas().push_back(rectangle);

  ClickAreaInfoC kept(1);
  kept.SetTarget("kept");
  std::vector<ClickAreaInfoC> answers{kept}, others{kept};
  frame->SplitClickAreas(answers, others);
  ASSERT_EQ(answers.size(), 3u) << "the lists are appended to";
  EXPECT_EQ(answers[0].GetTarget(), "kept");
  EXPECT_EQ(answers[1].GetTarget(), "B");
  // The order is that of the text, not of making: B at 3 comes before late at 12, although late
  // was marked first.
  EXPECT_EQ(answers[2].GetTarget(), "late");
  // The web page and the object file join "kept" here. The variable at [6, 8) is no action and
  // lands in neither list.
  ASSERT_EQ(others.size(), 3u);
  EXPECT_EQ(others[0].GetTarget(), "kept");
  std::string url, file;
  int a = 0, b = 0;
  others[1].GetUrl(url, a);
  EXPECT_EQ(url, "http://a/");
  others[2].GetObjectFile(file, a, b);
  EXPECT_EQ(file, "movie.mpg");
  ASSERT_EQ(others[2].GetTag().attributes.size(), 1u);

  // Deep copies: changing the text's action afterwards leaves the copies alone.
  std::vector<int> ids;
  doc.GetTextAreaIds(ids);
  auto* live = dynamic_cast<TXAreaDataC*>(doc.FindTextArea(ids[4]));
  ASSERT_NE(live, nullptr);
  live->GetAction().ClearAttributes();
  EXPECT_EQ(others[2].GetTag().attributes.size(), 1u);
  EXPECT_TRUE(frame->HasAnswerClickAreas());
}

TEST(TextFrame, ListsTheVariablesInTextOrderOnce) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  DocDataC& doc = *frame->GetDocument();
  doc.AppendText("aa bb cc dd ee ff");
  doc.Relayout();
  MarkArea(doc, 15, 17, Variable("SCR"));  // made first, lies last
  MarkArea(doc, 0, 2, Variable("P01"));
  MarkArea(doc, 3, 5, Variable("q02"));
  MarkArea(doc, 6, 8, Variable("p01"));
  MarkArea(doc, 9, 11, Link(kClickActionOpenUrl, "http://a/"));
  MarkArea(doc, 12, 14, Variable("Q02"));
  // Unlike the lists of SplitClickAreas this one is emptied first: "left over" is gone from the
  // result.
  StringList names{"left over"};
  frame->ListVariableNames(names);
  // Names are compared without regard to case and the first spelling met stays: P01 at 0 swallows
  // p01 at 6, and q02 at 3 swallows Q02 at 12. The link is passed over, and SCR comes last by its
  // place though it was marked first.
  EXPECT_EQ(names, (StringList{"P01", "q02", "SCR"}));
}

// ---- Undo snapshots and the frame record ---------------------------------------------------------

// The record of the default format of new text (face "ＭＳ ゴシック", size 105, black on white).
const char* const kDefaultFontRecord = R"(
  00 00 00 09  00 00 00 27               # FONT_INFO record, 39 bytes
  82 6C 82 72 20 83 53 83 56 83 62 83 4E 00   # face
  00 00 00                               # bold, italic, underline
  00 00 00 69                            # size 105
  00 00 00 00                            # text colour
  01  00 FF FF FF                        # background filled, white
  00                                     # horizontal
  00 00 00 00  00 00 00 00               # line gap, alignment
)";

// The rich text "ab" in the default format: font, line gap, wrap width, no text areas, and the
// parts behind a format unit carrying the whole format.
std::string TextAbBytes() {
  // The lengths count what follows the eight header bytes. The format unit holds a kind byte, a
  // four-byte mask and the font record of 8 + 39, which makes 52; the text run holds ab and a
  // zero, 3. The parts record is then 8 + 52 + 8 + 3 = 71, and the whole text 47 + 4 + 4 + 4 + 8 +
  // 71 = 138 bytes.
  return std::string(kDefaultFontRecord) + R"(
  00 00 00 00                            # line gap
  00 00 00 00                            # wrap width
  00 00 00 00                            # no text areas
  00 00 00 01  00 00 00 47               # parts record, 71 bytes
    00 00 00 03  00 00 00 34             # format unit, 52 bytes
      00  00 00 00 F7                    # kind 0, mask 0x7F7's low byte
)" + kDefaultFontRecord + R"(
    00 00 00 02  00 00 00 03  "ab" 00    # text run
)";
}

TEST(TextFrameState, SnapshotsAndRecordAsWrittenByHand) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add({10, 20, 110, 70});
  frame->GetDocument()->AppendText("ab");
  frame->GetDocument()->Relayout();
  // Here the length counts its own header too: 8 for length and kind, 8 for the size, 5 for the
  // background, 4 for the click areas and 138 of rich text make 163, A3 in hex. The record holds
  // the frame's size but not its place.
  const std::string record = R"(
    00 00 00 A3  00 00 00 00             # record length 163, kind 0
    00 00 00 64  00 00 00 32             # width 100, height 50
    00  00 FF FF FF                      # no background of its own
    00 00 00 00                          # no click areas
  )" + TextAbBytes();
  // The rectangle is stored as its four edges, so 6E and 46 are right 110 and bottom 70, not a
  // width and a height. Insertion and deletion put the list position, left and top ahead of the
  // record, which does not hold them.
  const struct {
    const char* name;
    int aspect;
    std::string hex;
  } rows[] = {
      {"content: the rich text", kUndoContent, TextAbBytes()},
      {"properties: the rectangle", kUndoProperties, "00 00 00 0A  00 00 00 14  00 00 00 6E  00 00 00 46"},
      {"inserted: position, left, top, then the record", kUndoInserted,
       "00 00 00 00  00 00 00 0A  00 00 00 14" + record},
      {"deleted: the same", kUndoDeleted, "00 00 00 00  00 00 00 0A  00 00 00 14" + record},
      {"text format: the format record and the line gap", kUndoTextFormat,
       std::string(kDefaultFontRecord) + "00 00 00 00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ByteArrayC bytes;
    frame->SaveState(row.aspect, bytes);
    EXPECT_EQ(bytes.ToBytes(), vt_test::DecodeHexFixture(row.hex));
  }
  ByteArrayC bytes;
  frame->WriteFrameBytes(bytes);
  EXPECT_EQ(bytes.ToBytes(), vt_test::DecodeHexFixture(record));
  ByteArrayC from_layout;
  static_cast<DScnLayoutTextC*>(frame->GetLayout())->WriteFrameRecord(from_layout);
  EXPECT_EQ(from_layout, bytes);
}

TEST(TextFrameState, TheRecordBuildsAnEqualFrame) {
  TextScreen screen;
  FONT_INFO font;
  font.bold = 1;
  font.size = 120;
  DScnFrameTextC* frame = screen.Add({0, 0, 80, 40}, &font, nullptr, "one\r\ntwo");
  MarkArea(*frame->GetDocument(), 0, 3, Variable("P01"));
  ByteArrayC record;
  frame->WriteFrameBytes(record);
  // The record's body is the rich text that a clipboard hint carries.
  CLIP_HINT_TEXT hint;
  hint.coordinates = &screen.tree->coords;
  // Starts behind the length and kind, 4 bytes each. ReadFrameBaseBlock moves the cursor on past
  // size, background and click areas, so the loop below begins at the rich text.
  std::int64_t cursor = 8;
  ASSERT_TRUE(ReadFrameBaseBlock(cursor, record, hint));
  EXPECT_EQ(hint.width, 80);
  EXPECT_EQ(hint.height, 40);
  for (std::int64_t i = cursor; i < record.GetSize(); ++i) hint.body.Add(record.GetData()[i]);
  ByteArrayC body;
  frame->GetDocument()->WriteBytes(body);
  EXPECT_EQ(hint.body, body) << "the rich text follows the base block";
  DScnFrameTextC pasted(&screen.tree->view, &screen.tree->list(), &hint);
  ByteArrayC copied;
  // The rich text goes there and back: written by one frame, read through the hint by another,
  // written again. Equal bytes cover the variable's text area as well as the runs.
  pasted.GetDocument()->WriteBytes(copied);
  EXPECT_EQ(copied, body);
  EXPECT_EQ(pasted.GetDocument()->GetDefaultFont(), frame->GetDocument()->GetDefaultFont());
}

TEST(TextFrameState, RestoringTheTextFormatMakesItTheDefaultAndReportsIt) {
  TextScreen screen;
  text_test::MainWindowRecorder main_window;
  // In place before the frames are made, so the single report and single message counted below
  // show that making them and setting the line gap send none.
  vt_test::FormatRecorder reports;
  DScnFrameTextC* frame = screen.Add();
  frame->GetDocument()->AppendText("ab");
  FONT_INFO wanted;
  wanted.bold = 1;
  wanted.size = 120;
  wanted.textColor = 0x0000FF;
  wanted.reserved = 1;  // not a field of the record
  // The snapshot of another frame with that format and line gap 3.
  DScnFrameTextC* other = screen.Add({0, 0, 50, 50}, &wanted);
  other->GetDocument()->SetLineGap(3);
  ByteArrayC snapshot;
  other->SaveState(kUndoTextFormat, snapshot);
  const int modified = screen.tree->screen.modified;

  // One call has to reach the document, the application's default format and gap, and the tool
  // bar. The screen's defaults member puts the settings back when the test ends.
  ASSERT_EQ(frame->RestoreState(&screen.tree->view, kUndoTextFormat, snapshot), 1);
  const FONT_INFO& now = frame->GetDocument()->GetDefaultFont();
  EXPECT_EQ(now.bold, 1);
  EXPECT_EQ(now.size, 120);
  EXPECT_EQ(now.textColor, 0x0000FFu);
  EXPECT_EQ(now.reserved, 0) << "mask 0x7F7 leaves the reserved field";
  EXPECT_EQ(frame->GetDocument()->GetLineGap(), 3);
  EXPECT_GT(screen.tree->screen.modified, modified);
  // The settings' default text format and line gap follow.
  FONT_INFO defaults;
  GetAppEnv().GetCommForm().GetFormat(&defaults);
  EXPECT_EQ(defaults.size, 120);
  EXPECT_EQ(defaults.bold, 1);
  EXPECT_EQ(defaults.textColor, 0x0000FFu);
  EXPECT_EQ(GetAppEnv().GetCommForm().GetLineGap(), 3);
  // The tool bar hears of both.
  ASSERT_EQ(reports.reports.size(), 1u);
  EXPECT_EQ(reports.reports[0].mask, FONT_FULL);
  EXPECT_EQ(reports.reports[0].font.size, 120);
  ASSERT_EQ(main_window.sent.size(), 1u);
  EXPECT_EQ(main_window.sent[0].first, static_cast<unsigned>(UM_TXFORM_SELECT));
  EXPECT_EQ(main_window.sent[0].second, 3u);

  // A damaged snapshot changes nothing.
  ByteArrayC damaged;
  // Four bytes are not even a whole record header, which takes eight, so the snapshot has to be
  // refused before a field is applied.
  damaged.AddBigEndian(4, 7);
  EXPECT_EQ(frame->RestoreState(&screen.tree->view, kUndoTextFormat, damaged), 0);
  EXPECT_EQ(frame->GetDocument()->GetDefaultFont().size, 120);
}

TEST(TextFrameState, ContentAndRectangleComeBack) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add({10, 20, 110, 70});
  frame->GetDocument()->AppendText("before");
  frame->GetDocument()->Relayout();
  ByteArrayC content, rect;
  frame->SaveState(kUndoContent, content);
  frame->SaveState(kUndoProperties, rect);
  frame->GetDocument()->AppendText(" and after");
  frame->SetRect(nullptr, 0, 0, 5, 5);

  ASSERT_EQ(frame->RestoreState(&screen.tree->view, kUndoContent, content), 1);
  std::string text;
  frame->GetDocument()->GetPlainText(text, true);
  EXPECT_EQ(text, "before");
  ASSERT_EQ(frame->RestoreState(&screen.tree->view, kUndoProperties, rect), 1);
  EXPECT_EQ(frame->GetRect(), (VRect{10, 20, 110, 70}));

  // Damaged rich text leaves the document as it is.
  ByteArrayC damaged;
  damaged.Append(content);
  ByteArrayC cut;
  // Twenty bytes end inside the face name: the header takes 8 and the face 14, so the promised 39
  // bytes break off after 12. The reader has to notice this before it touches the document, or the
  // text would be lost.
  for (int i = 0; i < 20; ++i) cut.Add(damaged.GetData()[i]);
  EXPECT_EQ(frame->RestoreState(&screen.tree->view, kUndoContent, cut), 0);
  frame->GetDocument()->GetPlainText(text, true);
  EXPECT_EQ(text, "before");
}

TEST(TextFrame, ACreationHintGivesFormatTextAndTheDefaultLineGap) {
  TextScreen screen;
  // Set after the screen is made, whose defaults member must first have kept the old gap to put it
  // back, and before Add, where the new document takes the gap over.
  GetAppEnv().GetCommForm().SetLineGap(2);
  FONT_INFO font;
  font.size = 140;
  font.italic = 1;
  font.reserved = 1;
  DScnFrameTextC* frame = screen.Add({0, 0, 100, 100}, &font, nullptr, "hello");
  const FONT_INFO& base = frame->GetDocument()->GetDefaultFont();
  EXPECT_EQ(base.size, 140);
  EXPECT_EQ(base.italic, 1);
  EXPECT_EQ(base.reserved, 0);
  EXPECT_EQ(frame->GetDocument()->GetLineGap(), 2);
  std::string text;
  frame->GetDocument()->GetPlainText(text, true);
  EXPECT_EQ(text, "hello");
}

}  // namespace
