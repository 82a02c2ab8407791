// The page reader on fixture pages: which containers become frames, their geometry, text formats,
// rich text and text areas.
#include <gtest/gtest.h>

#include "tests/screen/pagereader_support.h"

namespace {

using reader_test::At;
using reader_test::ReaderScreen;
using reader_test::Sjis;

using PageReaderStructure = ReaderScreen;

TEST_F(PageReaderStructure, PlayerBlocksAreSkippedInEitherCaseAndOtherMarkersAreRead) {
  ASSERT_TRUE(Open("<DIV TOLVEXCAI=\"S\" style=\"" + At(0, 0, 10, 10) + "\">s</DIV>\r\n"
                   "<DIV TOLVEXCAI=\"s\" style=\"" + At(0, 0, 10, 10) + "\">s</DIV>\r\n"
                   "<DIV TOLVEXCAI=\"J\" style=\"" + At(0, 0, 10, 10) + "\">j</DIV>\r\n"
                   "<DIV TOLVEXCAI=\"B\">b</DIV>\r\n<DIV TOLVEXCAI=\"i\">i</DIV>\r\n"
                   "<DIV TOLVEXCAI=\"X\" style=\"" + At(1, 2, 30, 40) + "\">x</DIV>"));
  EXPECT_EQ(kinds.hints, (std::vector<std::string>{"text size=105"}));
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_EQ(Frames()[0]->GetRect(), (VRect{1, 2, 31, 42}));
}

TEST_F(PageReaderStructure, ContainersStandUnderBodyOrInOneOfItsFormsButNotInsideASpan) {
  ASSERT_TRUE(Open("<FORM NAME=\"answercolumn\"><DIV style=\"" + At(5, 6, 20, 20) + "\">in form</DIV></FORM>\r\n"
                   "<DIV style=\"" + At(7, 8, 20, 20) + "\">under body</DIV>\r\n"
                   "<SPAN><DIV style=\"" + At(9, 9, 20, 20) + "\">in span</DIV></SPAN>\r\n"
                   "<FORM NAME=\"a\"><FORM NAME=\"b\"><DIV>nested form</DIV></FORM></FORM>"));
  const auto dump = Dump();
  ASSERT_EQ(dump.size(), 2u);
  EXPECT_NE(dump[0].find("\"in form\""), std::string::npos) << dump[0];
  EXPECT_NE(dump[1].find("\"under body\""), std::string::npos) << dump[1];
}

TEST_F(PageReaderStructure, MarginAndPositionGiveThePlace) {
  struct Case {
    const char* style;
    VRect rect;
  };
  const Case cases[] = {
      {"margin:10px 20px; width:30px; height:40px", {20, 10, 50, 50}},
      {"margin:10px 20px; left:5px; width:30px; height:40px", {5, 10, 35, 50}},
      {"margin:7px; width:30px; height:40px", {7, 7, 37, 47}},
      {"margin:1px 2px 3px; width:30px; height:40px", {2, 1, 32, 41}},
      {"margin:1px 2px 3px 4px; width:30px; height:40px", {4, 1, 34, 41}},
      {"margin:1px 2px 3px x; top:9px; width:30px; height:40px", {0, 9, 30, 49}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Open(std::string("<DIV style=\"") + c.style + "\">t</DIV>")) << c.style;
    ASSERT_EQ(Frames().size(), 1u) << c.style;
    EXPECT_EQ(Frames()[0]->GetRect(), c.rect) << c.style;
  }
}

TEST_F(PageReaderStructure, LineHeightGivesTheLineGap) {
  struct Case {
    const char* line_height;
    int gap;
  };
  for (const Case c : {Case{"line-height:21px; ", 2}, Case{"line-height:17px; ", 1}, Case{"", 0}}) {
    ASSERT_TRUE(Open(std::string("<DIV style=\"") + c.line_height + At(0, 0, 100, 40) + "\">a</DIV>"));
    ASSERT_EQ(Frames().size(), 1u);
    const auto* text = dynamic_cast<const DScnFrameTextC*>(Frames()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetDocument()->GetLineGap(), c.gap) << c.line_height;
  }
}

TEST_F(PageReaderStructure, TheFirstDecidingNodeGivesTheKind) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(0, 0, 50, 20) + "\"><SPAN>abc</SPAN><IMG SRC=\"a.gif\" WIDTH=\"5px\" HEIGHT=\"6px\"></DIV>\r\n"
                   "<DIV style=\"" + At(0, 0, 50, 20) + "\"><IMG SRC=\"b.gif\" WIDTH=\"5px\" HEIGHT=\"6px\">text after</DIV>\r\n"
                   "<DIV style=\"" + At(0, 0, 50, 20) + "\"><SPAN><B></B></SPAN></DIV>"));
  EXPECT_EQ(kinds.hints, (std::vector<std::string>{"text size=105", "picture d0000001\\b.gif chosen= 5x6 border=0"}));
}

TEST_F(PageReaderStructure, TextFormatsComeFromTheContainerAndItsRuns) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(0, 0, 200, 40) +
                   "; font-size:12pt; color:#102030; text-align:center; writing-mode:tb-rl\">"
                   "a<SPAN style=\"font-weight:bold; text-decoration:underline\">b</SPAN></DIV>"));
  ASSERT_EQ(Frames().size(), 1u);
  const auto* text = dynamic_cast<const DScnFrameTextC*>(Frames()[0]);
  ASSERT_NE(text, nullptr);
  const DocDataC* doc = text->GetDocument();
  EXPECT_EQ(doc->GetDefaultFont().size, 120);
  EXPECT_EQ(doc->GetDefaultFont().textColor, RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(doc->GetDefaultFont().align, 1);
  EXPECT_EQ(doc->GetDefaultFont().vertical, 1);
  EXPECT_EQ(doc->GetFontAt(0).bold, 0);
  EXPECT_EQ(doc->GetFontAt(1).bold, 1);
  EXPECT_EQ(doc->GetFontAt(1).underline, 1);
  EXPECT_EQ(doc->GetFontAt(1).size, 120);
}

// Texts and inputs inherit their formats from every level above them: the background from the
// node itself up to BODY, the writing mode and the alignment of a text from its parent on and
// past BODY, the rest from the node on and past BODY. Each case is read in one reading, so the
// levels the containers share are read for many texts.
TEST_F(PageReaderStructure, TextsAndInputsInheritEveryLevelUpToTheirBoundary) {
  course.WriteScreen(
      "d0000001",
      "<HTML style=\"color:#000001; text-align:right; background-color:#0F0F0F\">\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n"
      "</HEAD>\r\n<BODY style=\"font-size:9pt; writing-mode:tb-rl; text-align:center; background-color:#00FF00\">\r\n"
      "<DIV style=\"" + At(0, 0, 200, 40) + "; background-color:#FF0000\">"
      "a<SPAN style=\"color:#102030\">b<B style=\"font-size:12pt\">c</B></SPAN>"
      "<FONT style=\"background-color:#0000FF\">d</FONT></DIV>\r\n"
      "<DIV style=\"" + At(0, 50, 200, 40) + "; color:#203040\">e<SPAN style=\"text-align:right\">f</SPAN></DIV>\r\n"
      "<FORM NAME=\"answercolumn\"><DIV style=\"position:absolute; left:0px; top:100px\">"
      "<SPAN style=\"font-size:16px; color:#304050\"><INPUT TYPE=\"radio\" NAME=\"q\" VALUE=\"x\">x"
      "<INPUT TYPE=\"radio\" NAME=\"q\" VALUE=\"y\">y</SPAN></DIV></FORM>\r\n"
      "</BODY>\r\n</HTML>\r\n",
      screen_test::kNewScreenScnHex);
  ASSERT_TRUE(Read());
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 3u);
  const auto* first = dynamic_cast<const DScnFrameTextC*>(frames[0]);
  const auto* second = dynamic_cast<const DScnFrameTextC*>(frames[1]);
  const auto* answer = dynamic_cast<const DScnFrameAnswerC*>(frames[2]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(answer, nullptr);
  struct Case {
    const char* what;
    FONT_INFO font;
    COLORREF color;
    int back_fill;
    COLORREF back;
    int size;
    int vertical;
    int align;
  };
  const COLORREF html = RGB(0, 0, 1);
  const COLORREF red = RGB(0xFF, 0, 0);
  const Case cases[] = {
      {"first frame", first->GetDocument()->GetDefaultFont(), html, 1, red, 90, 0, 0},
      {"text of the container", first->GetDocument()->GetFontAt(0), html, 1, red, 90, 0, 0},
      {"text of a span", first->GetDocument()->GetFontAt(1), RGB(0x10, 0x20, 0x30), 1, red, 90, 0, 1},
      {"text inside the span", first->GetDocument()->GetFontAt(2), RGB(0x10, 0x20, 0x30), 1, red, 120, 0, 1},
      {"text of its own background", first->GetDocument()->GetFontAt(3), html, 1, RGB(0, 0, 0xFF), 90, 0, 1},
      {"text of the next container", second->GetDocument()->GetFontAt(0), RGB(0x20, 0x30, 0x40), 0, 0, 90, 0, 0},
      {"text aligned by its span", second->GetDocument()->GetFontAt(1), RGB(0x20, 0x30, 0x40), 0, 0, 90, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.font.textColor, c.color);
    EXPECT_EQ(c.font.backFill, c.back_fill);
    if (c.back_fill != 0) {
      EXPECT_EQ(c.font.backColor, c.back);
    }
    EXPECT_EQ(c.font.size, c.size);
    EXPECT_EQ(c.font.vertical, c.vertical);
    EXPECT_EQ(c.font.align, c.align);
  }
  // An input's font: its writing mode is read from the input on and past BODY.
  EXPECT_EQ(answer->GetFont().textColor, RGB(0x30, 0x40, 0x50));
  EXPECT_EQ(answer->GetFont().size, 120);
  EXPECT_EQ(answer->GetFont().vertical, 1);
}

// A frame may write into its container while the container's other frames are still to be made:
// those take the container as it is then, not as it was read for the first frame.
TEST_F(PageReaderStructure, AFrameThatWritesIntoItsContainerIsSeenByTheContainersNextFrame) {
  struct Case {
    const char* what;
    void (*write)(MLManagerC* ml, TAG_NODE* container);
  };
  const Case cases[] = {
      {"the container's style",
       [](MLManagerC* ml, TAG_NODE* container) {
         ml->SetAttribute(container, "style", 1, "position:absolute; left:0px; top:0px; color:#405060", 1);
       }},
      {"a level with a style put around the container",
       [](MLManagerC* ml, TAG_NODE* container) {
         ml->SetAttribute(ml->WrapInTag(container, "SPAN", 1), "style", 1, "color:#405060", 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int made = 0;
    DScnFrameManC::SetKindMaker(kFrameAnswer, [&](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
      auto frame = std::make_unique<DScnFrameAnswerC>(view, list, hint);
      if (++made == 1) c.write(frame->GetPageObject()->GetML(), hint->element);
      return std::unique_ptr<DScnFrameC>(std::move(frame));
    });
    ASSERT_TRUE(
        Open("<FORM NAME=\"answercolumn\"><DIV style=\"position:absolute; left:0px; top:0px\">"
             "<INPUT TYPE=\"radio\" NAME=\"q\" VALUE=\"x\">x<INPUT TYPE=\"radio\" NAME=\"r\" VALUE=\"y\">y"
             "</DIV></FORM>"));
    const auto frames = Frames();
    ASSERT_EQ(made, 2);
    ASSERT_EQ(frames.size(), 2u);
    const auto* first = dynamic_cast<const DScnFrameAnswerC*>(frames[0]);
    const auto* second = dynamic_cast<const DScnFrameAnswerC*>(frames[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetFont().textColor, RGB(0, 0, 0));
    EXPECT_EQ(second->GetFont().textColor, RGB(0x40, 0x50, 0x60));
  }
}

TEST_F(PageReaderStructure, LinksBecomeLinkAreas) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(0, 0, 200, 40) + "\">"
                   "x<A HREF=\"javaScript:ClickAnswer('go')\">one</A>"
                   "<A HREF=\"page.html\">two</A>"
                   "<A HREF=\"page.html\" style=\"text-decoration:none\">three</A>"
                   "<A>plain</A></DIV>"));
  const auto dump = Dump();
  ASSERT_EQ(dump.size(), 1u);
  EXPECT_NE(dump[0].find("click=1 \"xonetwothreeplain\""), std::string::npos) << dump[0];
  EXPECT_NE(dump[0].find("[0:one action=1 url=http:// u=1 target=go]"), std::string::npos) << dump[0];
  EXPECT_NE(dump[0].find("[0:two action=2 url=page.html u=1 target=]"), std::string::npos) << dump[0];
  EXPECT_NE(dump[0].find("[0:three action=2 url=page.html u=0 target=]"), std::string::npos) << dump[0];
}

TEST_F(PageReaderStructure, VariableFontsAndRubies) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(0, 0, 200, 40) + "\">"
                   "<FONT ID=\"SstSCR\">88</FONT><FONT ID=\"SstNOVAR\">7</FONT>"
                   "<RUBY><RB>base</RB><RP>(</RP><RP>)</RP></RUBY>"
                   "<RUBY><RB>kan</RB><RT>yomi</RT></RUBY></DIV>"));
  const auto dump = Dump();
  ASSERT_EQ(dump.size(), 1u);
  EXPECT_NE(dump[0].find("click=0 \"887basekan\" [1:88 var=SCR] [3:base ruby=] [3:kan ruby=yomi]"), std::string::npos)
      << dump[0];
}

TEST_F(PageReaderStructure, AnEmptyLinkContainerIsAnEmptyTextFrame) {
  ASSERT_TRUE(Open("<DIV TOLVEXCAI=\"L\" style=\"" + At(3, 4, 60, 30) + "\"></DIV>\r\n<DIV TOLVEXCAI=\"L\"></DIV>"));
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->GetRect(), (VRect{3, 4, 63, 34}));
  const auto* empty = dynamic_cast<const DScnFrameTextC*>(frames[1]);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(frames[1]->GetRect().Width(), empty->GetDocument()->GetContentWidth());
  EXPECT_EQ(frames[1]->GetRect().Height(), empty->GetDocument()->GetContentHeight());
}

// A text frame whose page gives its size is laid out when its document is first asked for, not
// while the page is read: that layout must be the one reading made before, which laid the text
// out twice (at the line gap, then at the wrap width); a frame sized by its text is laid out at
// once.
TEST_F(PageReaderStructure, ASizedTextIsLaidOutWhenFirstUsedAsReadingLaidItOut) {
  const std::string words = "one two three four five six seven eight nine ten " + Sjis("漢字かなまじり文");
  ASSERT_TRUE(Open("<DIV style=\"line-height:21px; " + At(0, 0, 60, 200) + "\">" + words +
                   "<SPAN style=\"font-weight:bold\">" + words + "</SPAN><BR>" + words +
                   "<A HREF=\"page.html\">" + words + "</A><RUBY><RB>kan</RB><RT>yomi</RT></RUBY></DIV>\r\n"
                   "<DIV style=\"writing-mode:tb-rl; " + At(0, 0, 300, 50) + "\">" + words + "<BR>" + words + "</DIV>\r\n"
                   "<DIV style=\"position:absolute; left:0px; top:0px\">" + words + "</DIV>"));
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 3u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    auto* text = dynamic_cast<DScnFrameTextC*>(frames[i]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->IsLayoutDeferred(), i < 2);
    // What reading did before: a layout when the line gap changed (the wrap width still 0), then
    // one at the wrap width.
    const bool deferred = text->IsLayoutDeferred();
    DocDataC once, twice;
    once.CopyFrom(*text->GetDocumentAsItStands());
    twice.CopyFrom(*text->GetDocumentAsItStands());
    if (deferred) {
      once.Relayout();
      const int wrap = twice.GetWrapWidth();
      twice.SetWrapWidth(0);
      twice.Relayout();
      twice.SetWrapWidth(wrap);
      twice.Relayout();
    }
    const DocDataC* document = text->GetDocument();
    EXPECT_FALSE(text->IsLayoutDeferred());
    EXPECT_FALSE(document->lines().empty());
    ByteArrayC laid;
    document->WriteBytes(laid);
    for (const DocDataC* before : {&once, &twice}) {
      EXPECT_EQ(document->lines(), before->lines());
      ByteArrayC expected;
      before->WriteBytes(expected);
      EXPECT_TRUE(laid == expected);
    }
  }
  EXPECT_GT(dynamic_cast<DScnFrameTextC*>(frames[0])->GetDocument()->lines().size(), 5u);
}

TEST_F(PageReaderStructure, APageThatReadsCleanlyStaysUnmodified) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(0, 0, 100, 20) + "\">a</DIV>"));
  EXPECT_FALSE(screen->IsModified());
}

}  // namespace
