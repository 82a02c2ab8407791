// Message and password frames: their markup against pages written by hand from the page-player
// contract, fitting to the screen's messages and to the caption with a measurer of fixed widths,
// the password frame's fixed size, and their undo snapshots and records as bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/cp932.h"
#include "smallkinds_support.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;
using smallkinds_test::Be32;

class MessageFrameTest : public ::testing::Test, public smallkinds_test::SmallKindsScreen {
 protected:
  static FONT_INFO Font(const std::string& face, int size, COLORREF colour, int vertical = 0) {
    FONT_INFO font;
    font.faceName = face;
    font.size = size;
    font.textColor = colour;
    font.vertical = vertical;
    return font;
  }
  static VSize Size(const DScnFrameC* frame) { return {frame->GetRect().Width(), frame->GetRect().Height()}; }
};

// The message DIV carries the rectangle, its SPAN the font and the player's id; the writing
// direction follows the vertical flag or an "@" face.
TEST_F(MessageFrameTest, MessageMarkup) {
  struct Case {
    const char* name;
    FONT_INFO font;
    const char* div_style;
    const char* span_style;
  } cases[] = {
      {"size 105 at 96 dpi", Font("Arial", 105, RGB(0x12, 0x34, 0x56)),
       "position:absolute; left:20px; top:30px; width:200px; height:40px",
       "font-family:Arial; color:#123456; font-size:14px"},
      {"a vertical face with the flag clear", Font("@Mincho", 120, RGB(255, 0, 0)),
       "position:absolute; left:20px; top:30px; width:200px; height:40px; writing-mode:tb-rl",
       "font-family:@Mincho; color:#FF0000; font-size:16px"},
      {"the vertical flag", Font("Arial", 90, 0, 1),
       "position:absolute; left:20px; top:30px; width:200px; height:40px; writing-mode:tb-rl",
       "font-family:Arial; color:#000000; font-size:12px"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    DScnFrameMessC* frame = AddMessage(c.font);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FormText("messagecolumn"), std::string("<DIV style=\"") + c.div_style + "\"><SPAN style=\"" +
                                             c.span_style + "\" id=yelvomsg></SPAN></DIV>\r\n");
    tree->list().RemoveFrame(frame);
  }
}

// A DIV that was written vertical loses the declaration when the format turns horizontal; other
// declarations of the element stay.
TEST_F(MessageFrameTest, HorizontalTextDropsTheWritingDirection) {
  Open();
  DScnFrameMessC* frame = AddMessage(Font("Arial", 105, 0, 1));
  page->SetStyle(frame->GetElement(), "z-index", "3");
  FONT_INFO horizontal;
  horizontal.vertical = 0;
  ASSERT_TRUE(frame->SetFontMasked(FONT_VERTICAL, horizontal));
  EXPECT_EQ(FormText("messagecolumn"),
            "<DIV style=\"z-index:3; position:absolute; left:20px; top:30px; width:200px; height:40px\">"
            "<SPAN style=\"font-family:Arial; color:#000000; font-size:14px\" id=yelvomsg></SPAN></DIV>\r\n");
}

// The password DIV has no size; the caption SPAN and the INPUT share the three declarations.
TEST_F(MessageFrameTest, PasswordMarkup) {
  Open();
  DScnFramePassC* frame = AddPassword(Font("Arial", 105, RGB(0, 0, 0xFF)));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetCaption(), Sjis("パスワード"));
  const std::string style = "font-family:Arial; color:#0000FF; font-size:14px";
  const std::string input = "<INPUT TYPE=\"password\" NAME=\"word\" SIZE=\"10\" AUTOCOMPLETE=\"off\" border=\"0\" style=\"" +
                            style + "\">";
  EXPECT_EQ(FormText("pass"), "<DIV style=\"position:absolute; left:40px; top:50px\"><SPAN style=\"" + style +
                                  "\">" + Sjis("パスワード") + "</SPAN>" + input + "</DIV>\r\n");

  // An empty caption still writes its SPAN.
  frame->SetCaption("");
  EXPECT_EQ(FormText("pass"), "<DIV style=\"position:absolute; left:40px; top:50px\"><SPAN style=\"" + style +
                                  "\"></SPAN>" + input + "</DIV>\r\n");
}

// The save drops message areas that stray outside the message form; the frame's own, inside it,
// stays in the file and comes back when the page is read again.
TEST_F(MessageFrameTest, TheMessagePlaceSurvivesSaving) {
  Open();
  AddMessage(Font("Arial", 105, 0));
  ASSERT_TRUE(tree->root->WriteHtml(page.get()));
  ASSERT_TRUE(page->Save());
  const std::string saved = vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html");
  const std::size_t form = saved.find("<FORM NAME=\"messagecolumn\"");
  ASSERT_NE(form, std::string::npos) << saved;
  EXPECT_NE(saved.find("<SPAN style=\"font-family:Arial; color:#000000; font-size:14px\" id=yelvomsg></SPAN>", form),
            std::string::npos)
      << saved;
  DHtmlObjC again;
  again.SetFullPath(ScreenFolder() + "text.html");
  ASSERT_TRUE(again.Load());
  ASSERT_NE(again.FindMessageForm(), nullptr);
  EXPECT_FALSE(again.IsModified()) << "nothing strays outside the message form";
}

TEST_F(MessageFrameTest, NeitherKindHasADisplayName) {
  Open();
  EXPECT_EQ(AddMessage()->GetDisplayName(), "");
  EXPECT_EQ(AddPassword()->GetDisplayName(), "");
  EXPECT_EQ(AddMessage()->GetKind(), kFrameMessage);
}

// The message frame takes the size of the widest distinct message; without messages five font
// heights by one.
TEST_F(MessageFrameTest, MessageFitsTheScreensMessages) {
  smallkinds_test::FixedLineMeasurer measurer;
  struct Case {
    const char* name;
    std::string file;
    VSize size;
    std::vector<std::string> measured;
  } cases[] = {
      {"no message file", "", {70, 14}, {}},
      {"only empty messages", "00000001, \r\n", {70, 14}, {}},
      {"a message file that cannot be read leaves the size", std::string("a\0b", 3), {200, 40}, {}},
      {"the widest sets the width",
       "00000001, short\r\n00000002, " + Sjis("長い文") + "xx\r\n00000003, short\r\n",
       {80, 14},
       {"short", Sjis("長い文") + "xx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    measurer.calls.clear();
    Open(c.file);
    FONT_INFO font = Font("Arial", 105, 0);
    font.bold = 1;
    font.italic = 1;
    DScnFrameMessC* frame = AddMessage(font);
    frame->FitToContent(&tree->view);
    EXPECT_EQ(Size(frame), c.size);
    ASSERT_EQ(measurer.calls.size(), c.measured.size());
    for (std::size_t i = 0; i < c.measured.size(); ++i) {
      EXPECT_EQ(measurer.calls[i].text, c.measured[i]);
      EXPECT_EQ(measurer.calls[i].face, "Arial");
      EXPECT_EQ(measurer.calls[i].height, 14);
      EXPECT_FALSE(measurer.calls[i].bold || measurer.calls[i].italic || measurer.calls[i].underline);
    }
    tree.reset();
    std::filesystem::remove(course.NativeFolder() / "d0000001" / "kr.msg");
  }

  // Texts that measure as nothing give the size without messages.
  measurer.nothing = true;
  Open("00000001, a\r\n");
  DScnFrameMessC* frame = AddMessage(Font("Arial", 120, 0));
  frame->FitToContent(&tree->view);
  EXPECT_EQ(Size(frame), (VSize{80, 16}));
  EXPECT_EQ(frame->GetMinSize(), (VSize{16, 16}));
}

// The password frame takes the size of its caption in its full format; an empty caption is
// measured as one blank; a caption that measures as nothing gives half a height by one.
TEST_F(MessageFrameTest, PasswordFitsItsCaption) {
  smallkinds_test::FixedLineMeasurer measurer;
  Open();
  FONT_INFO font = Font("Arial", 105, 0);
  font.bold = 1;
  font.underline = 1;
  DScnFramePassC* frame = AddPassword(font);
  frame->FitToContent(&tree->view);
  EXPECT_EQ(Size(frame), (VSize{100, 14}));
  ASSERT_EQ(measurer.calls.size(), 1u);
  EXPECT_EQ(measurer.calls[0].text, Sjis("パスワード"));
  EXPECT_TRUE(measurer.calls[0].bold);
  EXPECT_FALSE(measurer.calls[0].italic);
  EXPECT_TRUE(measurer.calls[0].underline);

  frame->SetCaption("");
  frame->FitToContent(&tree->view);
  EXPECT_EQ(measurer.calls.back().text, " ");
  EXPECT_EQ(Size(frame), (VSize{10, 14}));

  measurer.nothing = true;
  frame->FitToContent(&tree->view);
  EXPECT_EQ(Size(frame), (VSize{7, 14}));
}

// A handle drag only moves a password frame; its size comes from fitting alone.
TEST_F(MessageFrameTest, PasswordSizeIsFixed) {
  Open();
  DScnFramePassC* frame = AddPassword({}, {40, 50, 140, 64});
  struct Case {
    const char* name;
    int left, top, right, bottom;
    VRect after;
  } cases[] = {
      {"right edge", 0, 0, 10, 0, {40, 50, 140, 64}},
      {"top-left corner", 5, 5, 0, 0, {40, 50, 140, 64}},
      {"a move", -7, -3, 7, 3, {47, 53, 147, 67}},
      {"a move back", 7, 3, -7, -3, {40, 50, 140, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->ResizeBy(&tree->view, c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(frame->GetRect(), c.after);
  }
  frame->SetSize(&tree->view, 10, 10);
  EXPECT_EQ(frame->GetRect(), (VRect{40, 50, 140, 64}));
}

// The FONT_INFO record of Arial 105, colour 0x010203, fill off, background 0xFFFFFF, line gap 2,
// alignment 1, bold: type 9, body length 31.
std::string ArialRecord() {
  return Be32(9) + Be32(31) + std::string("Arial\0", 6) + std::string("\x01\x00\x00", 3) + Be32(105) +
         Be32(0x010203) + std::string(1, '\0') + Be32(0xFFFFFF) + std::string(1, '\0') + Be32(2) + Be32(1);
}

FONT_INFO ArialFont() {
  FONT_INFO font;
  font.faceName = "Arial";
  font.bold = 1;
  font.textColor = 0x010203;
  font.backFill = 0;
  font.lineGap = 2;
  font.align = 1;
  return font;
}

// The base block of a 200 x 40 frame without background or click areas.
std::string BaseBlock(int width, int height) { return Be32(width) + Be32(height) + std::string(1, '\0') + Be32(0xFFFFFF) + Be32(0); }

// Snapshots and records written by hand from their tables.
TEST_F(MessageFrameTest, SnapshotsAndRecordsAsBytes) {
  Open();
  DScnFrameMessC* message = AddMessage(ArialFont(), {20, 30, 220, 70});
  DScnFramePassC* pass = AddPassword(ArialFont(), {40, 50, 140, 64});
  ASSERT_NE(message, nullptr);
  ASSERT_NE(pass, nullptr);
  const std::string message_record = Be32(8 + 17 + 39) + Be32(8) + BaseBlock(200, 40) + ArialRecord();
  const std::string pass_caption = Sjis("パスワード") + std::string(1, '\0');
  const std::string pass_record = Be32(8 + 17 + 39 + 11) + Be32(9) + BaseBlock(100, 14) + ArialRecord() + pass_caption;
  struct Case {
    const char* name;
    DScnFrameC* frame;
    int aspect;
    std::string bytes;
  } cases[] = {
      {"message, properties", message, kUndoProperties, Be32(20) + Be32(30) + Be32(220) + Be32(70)},
      {"message, inserted", message, kUndoInserted, Be32(0) + Be32(20) + Be32(30) + message_record},
      {"message, deleted", message, kUndoDeleted, Be32(0) + Be32(20) + Be32(30) + message_record},
      {"message, text format", message, kUndoTextFormat, ArialRecord()},
      {"message, position", message, kUndoPosition, Be32(20) + Be32(30) + Be32(220) + Be32(70)},
      {"password, inserted", pass, kUndoInserted, Be32(1) + Be32(40) + Be32(50) + pass_record},
      {"password, deleted", pass, kUndoDeleted, Be32(1) + Be32(40) + Be32(50) + pass_record},
      {"password, text format", pass, kUndoTextFormat, ArialRecord()},
      {"password, properties", pass, kUndoProperties, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteArrayC bytes;
    c.frame->SaveState(c.aspect, bytes);
    EXPECT_EQ(bytes.ToBytes(), c.bytes);
  }
  ByteArrayC record;
  message->WriteFrameBytes(record);
  EXPECT_EQ(record.ToBytes(), message_record);
  pass->WriteFrameBytes(record);
  EXPECT_EQ(record.ToBytes(), pass_record);

  // Undo re-creates a password frame from that record's body.
  std::int64_t cursor = 8 + 17;
  FRAME_HINT_PASS hint;
  std::string caption;
  ASSERT_TRUE(ReadPasswordRecordBody(cursor, record, hint, caption));
  EXPECT_EQ(hint.font, ArialFont());
  EXPECT_EQ(caption, Sjis("パスワード"));
  EXPECT_EQ(cursor, record.GetSize());
  cursor = 8 + 17;
  FRAME_HINT_PASS untouched;
  EXPECT_FALSE(ReadPasswordRecordBody(cursor, ByteArrayC(pass_record.substr(0, 40)), untouched, caption));
  EXPECT_EQ(untouched.font, FONT_INFO{});
  EXPECT_EQ(caption, "");
}

// Restoring a message format puts the whole format back and shows its face, size and colour on
// the tool bar; the rectangle comes back through its own aspect.
TEST_F(MessageFrameTest, RestoringAMessageFormatReportsFaceSizeAndColour) {
  smallkinds_test::FormatReports reports;
  Open();
  DScnFrameMessC* frame = AddMessage();
  const int modified = tree->screen.modified;
  EXPECT_EQ(frame->RestoreState(&tree->view, kUndoTextFormat, ByteArrayC(ArialRecord())), 1);
  EXPECT_EQ(frame->GetFont(), ArialFont());
  EXPECT_GT(tree->screen.modified, modified);
  ASSERT_EQ(reports.shown.size(), 1u);
  EXPECT_EQ(reports.shown[0].first, 0x61);
  EXPECT_EQ(reports.shown[0].second, ArialFont());

  // A damaged record changes nothing and reports nothing.
  EXPECT_EQ(frame->RestoreState(&tree->view, kUndoTextFormat, ByteArrayC(ArialRecord().substr(0, 20))), 0);
  EXPECT_EQ(frame->GetFont(), ArialFont());
  EXPECT_EQ(reports.shown.size(), 1u);

  EXPECT_EQ(frame->RestoreState(&tree->view, kUndoProperties,
                                ByteArrayC(Be32(1) + Be32(2) + Be32(301) + Be32(402))),
            1);
  EXPECT_EQ(frame->GetRect(), (VRect{1, 2, 301, 402}));
}

// The password frame's format comes back with its fitted size.
TEST_F(MessageFrameTest, RestoringAPasswordFormatFitsTheCaptionAgain) {
  smallkinds_test::FixedLineMeasurer measurer;
  Open();
  DScnFramePassC* frame = AddPassword();
  FONT_INFO big = ArialFont();
  big.size = 210;
  ByteArrayC record;
  big.Write(record);
  EXPECT_EQ(frame->RestoreState(&tree->view, kUndoTextFormat, record), 1);
  EXPECT_EQ(frame->GetFont(), big);
  EXPECT_EQ(Size(frame), (VSize{100, 28}));
}

}  // namespace
