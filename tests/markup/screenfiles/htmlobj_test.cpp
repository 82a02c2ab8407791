// The page object on the hand-written pages of tests/markup/screenfiles/data/pagecourse: what each setter
// writes, byte for byte, and what the page reads back.
#include "markup/screenfiles/htmlobj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "tests/markup/screenfiles/page_course.h"

using platform::text::Sjis;
using vt_test::CrLfLines;
using vt_test::PageCourse;

namespace {

// The head of a page as the new-screen writer makes it, with its title.
std::string Head(const std::string& title) {
  // The title goes in exactly as the file should hold it, so a caller testing a blank passes the
  // written form `&nbsp;` and not the blank itself. The other head lines are fixed, which makes
  // any unwanted change to them show up as a byte difference.
  return CrLfLines({"<HTML>", "<HEAD>", R"~(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=Shift_JIS">)~",
                    R"~(<META HTTP-EQUIV="Cache-Control" CONTENT="no-cache">)~",
                    R"~(<META HTTP-EQUIV="Pragma" CONTENT="no-cache">)~",
                    R"~(<META HTTP-EQUIV="Expires" CONTENT="Thu, 01 Dec 1994 16:00:00 GMT">)~",
                    R"~(<META HTTP-EQUIV="imagetoolbar" CONTENT="no">)~", "<TITLE>" + title + "</TITLE>",
                    R"~(<SCRIPT LANGUAGE="JavaScript1.2" src="../yelvo.js">)~", "</SCRIPT>",
                    R"~(<SCRIPT LANGUAGE="JavaScript" TolvexCAI="J">)~", "<!--", "//-->", "</SCRIPT>", "</HEAD>"});
}

// The answer button of a new screen. Rows that leave it alone share this text; the row that moves
// it spells out its own version. The TOLVEXCAI="B" mark on the DIV is what FindMarkedDiv goes by
// when that row edits the style.
const std::string kButton =
    R"~(<DIV style="position:absolute; left:0px; top:0px" TOLVEXCAI="B"><INPUT TYPE="image" SRC="../yvtent.gif" ALIGN="top" onClick="decisionAnswer(0)" border="0"></DIV>)~";
// The white background is what a new screen starts with. Rows that set another background replace
// this whole line, because the colour or image lives in the style attribute of BODY.
const std::string kBodyStart = R"~(<BODY onLoad="frameInit()" style="background-color:#FFFFFF">)~";

// ---- The page of a new screen: every setter's bytes ---------------------------------------------

TEST(PageSetters, EachSetterWritesItsBytesIntoTheNewScreenPage) {
  // One setter call and the complete file expected after it. The two script members have defaults
  // so that a row without sound can stop after the page text; an empty script_name skips the
  // script comparison.
  struct Row {
    const char* what;
    std::function<void(DHtmlObjC&, const PageCourse&)> change;
    std::string page;
    std::string script_name = {};  // a script file the save writes beside the page
    std::string script = {};
  };
  // Each row runs on its own fresh course, so no change carries over from one row to the next and
  // rows can be added or reordered freely.
  const std::vector<Row> rows = {
      {"unchanged", [](DHtmlObjC&, const PageCourse&) {},
       Head("d0000001") + CrLfLines({kBodyStart, kButton, "</BODY>", "</HTML>"})},
      {"title with a blank",
       [](DHtmlObjC& page, const PageCourse&) { page.SetTitle(Sjis("新しい 題")); },
       Head("新しい&nbsp;題") + CrLfLines({kBodyStart, kButton, "</BODY>", "</HTML>"})},
      {"background colour",
       [](DHtmlObjC& page, const PageCourse&) { page.SetBackground({1, RGB(0x12, 0x34, 0x56), "", 0}); },
       Head("d0000001") + CrLfLines({R"~(<BODY onLoad="frameInit()" style="background-color:#123456">)~", kButton,
                                     "</BODY>", "</HTML>"})},
      {"background image in the common folder",
       [](DHtmlObjC& page, const PageCourse& c) { page.SetBackground({2, 0, c.Folder() + "common\\back.gif", 1}); },
       Head("d0000001") +
           CrLfLines({R"~(<BODY onLoad="frameInit()" style="background-image:url(../common/back.gif); background-repeat:repeat-y">)~",
                      kButton, "</BODY>", "</HTML>"})},
      {"background image in the screen folder, repeat of another value",
       [](DHtmlObjC& page, const PageCourse& c) { page.SetBackground({2, 0, c.Folder() + "d0000001\\obj00002.gif", 7}); },
       Head("d0000001") +
           CrLfLines({R"~(<BODY onLoad="frameInit()" style="background-image:url(obj00002.gif); background-repeat:repeat">)~",
                      kButton, "</BODY>", "</HTML>"})},
      {"background image by URL",
       [](DHtmlObjC& page, const PageCourse&) { page.SetBackground({2, 0, "http://example.com/b.gif", 0}); },
       Head("d0000001") +
           CrLfLines({R"~(<BODY onLoad="frameInit()" style="background-image:url(http://example.com/b.gif); background-repeat:no-repeat">)~",
                      kButton, "</BODY>", "</HTML>"})},
      {"no background",
       [](DHtmlObjC& page, const PageCourse&) { page.SetBackground({0, 0, "", 0}); },
       Head("d0000001") + CrLfLines({R"~(<BODY onLoad="frameInit()" style="">)~", kButton, "</BODY>", "</HTML>"})},
      {"repeating sound of the screen folder",
       [](DHtmlObjC& page, const PageCourse& c) {
         // The values are flag, file, play_once and autostart. With play_once 0 the EMBED gets
         // REPEAT and LOOP, with autostart 1 it gets AUTOSTART; the next row has 1 and 0 and gets
         // none of them. The EMBED goes to a script file named after the sound without its dot,
         // bgm.wav giving bgmwav.js, and the page keeps just the script element, in front of the
         // button.
         page.SetBgSound({1, c.Folder() + "d0000001\\bgm.wav", 0, 1});
       },
       Head("d0000001") + CrLfLines({kBodyStart, R"~(<script src="bgmwav.js"></script>)~" + kButton, "</BODY>", "</HTML>"}),
       "bgmwav.js",
       CrLfLines({R"~(document.write('<EMBED SRC="bgm.wav" REPEAT=TRUE LOOP=TRUE AUTOSTART=TRUE WIDTH=0 HEIGHT=0>');)~"})},
      {"sound of the common folder played once, not at once",
       [](DHtmlObjC& page, const PageCourse& c) { page.SetBgSound({1, c.Folder() + "common\\s.wav", 1, 0}); },
       Head("d0000001") + CrLfLines({kBodyStart, R"~(<script src="swav.js"></script>)~" + kButton, "</BODY>", "</HTML>"}),
       "swav.js", CrLfLines({R"~(document.write('<EMBED SRC="../common/s.wav" WIDTH=0 HEIGHT=0>');)~"})},
      {"message frame in a new message form",
       [](DHtmlObjC& page, const PageCourse&) {
         // MakeForm returns the new frame DIV, not the FORM around it. The attributes set here
         // therefore land on the DIV, while the FORM and its NAME come from MakeForm itself.
         TAG_NODE* div = page.MakeForm(kPageFormMessage);
         // The last argument chooses the quotes: 1 writes ID="msg1", and the 0 in the password row
         // writes ID=pw.
         page.GetML()->SetAttribute(div, "ID", 1, "msg1", 1);
         // The first SetStyle creates the style attribute and the second appends to it with "; "
         // between, giving position:absolute; left:8px in the order of the calls.
         page.SetStyle(div, "position", "absolute");
         page.SetStyle(div, "left", "8px");
         // Position -1 appends to the children. The last argument tells whether the element has an
         // end tag: 1 for this SPAN, 0 for the INPUT of the next row, which is written without
         // one.
         TAG_NODE* span = page.GetML()->InsertTag(div, "SPAN", -1, 1);
         page.GetML()->SetAttribute(span, "id", 1, "yelvomsg", 1);
         // Texts in the tree are Shift_JIS, so a UTF-8 literal with Japanese in it has to be
         // converted before it is inserted. The plain ASCII texts in other rows need no
         // conversion.
         page.GetML()->InsertText(span, Sjis("はい"), 1, -1);
       },
       Head("d0000001") + CrLfLines({kBodyStart, kButton, R"~(<FORM NAME="messagecolumn">)~",
                                     R"~(<DIV ID="msg1" style="position:absolute; left:8px"><SPAN id="yelvomsg">はい</SPAN></DIV>)~",
                                     "</FORM>", "</BODY>", "</HTML>"})},
      {"password frame in a new password form",
       [](DHtmlObjC& page, const PageCourse&) {
         // A pass form differs from a message form in the FORM tag that MakeForm writes: it also
         // carries the onSubmit handler.
         TAG_NODE* div = page.MakeForm(kPageFormPass);
         page.GetML()->SetAttribute(div, "ID", 1, "pw", 0);
         TAG_NODE* input = page.GetML()->InsertTag(div, "INPUT", -1, 0);
         page.GetML()->SetAttribute(input, "TYPE", 1, "password", 1);
       },
       Head("d0000001") + CrLfLines({kBodyStart, kButton, R"~(<FORM NAME="pass" onSubmit="return decisionAnswer(0)">)~",
                                     R"~(<DIV ID=pw><INPUT TYPE="password"></DIV>)~", "</FORM>", "</BODY>", "</HTML>"})},
      {"frame in BODY with line breaks in its text",
       [](DHtmlObjC& page, const PageCourse&) {
         // For this kind MakeForm creates no FORM at all; the DIV is placed directly in BODY,
         // after the button.
         TAG_NODE* div = page.MakeForm(kPageFormAnswer);
         page.GetML()->SetAttribute(div, "ID", 1, "t1", 1);
         // On disk each \n becomes <BR> followed by a line end, and the blank between the two b's
         // becomes &nbsp;. The text "a\nb b\n" thus takes two lines, a<BR> and b&nbsp;b<BR>, with
         // </DIV> on a line of its own.
         page.GetML()->InsertText(div, "a\nb b\n", 1, -1);
       },
       Head("d0000001") + CrLfLines({kBodyStart, kButton, R"~(<DIV ID="t1">)~", "a<BR>", "b&nbsp;b<BR>", "</DIV>",
                                     "</BODY>", "</HTML>"})},
      {"answer button moved and trimmed",
       [](DHtmlObjC& page, const PageCourse&) {
         // Style names are matched without regard to case: "LEFT" finds the existing left, changes
         // its value in place and keeps the lower-case spelling.
         page.SetStyle(page.FindMarkedDiv(), "LEFT", "5px");
         // Removing the last property also takes away the separator before it, so left:5px ends
         // the list with no "; " after it.
         page.RemoveStyle(page.FindMarkedDiv(), "top");
       },
       Head("d0000001") +
           CrLfLines({kBodyStart,
                      R"~(<DIV style="position:absolute; left:5px" TOLVEXCAI="B"><INPUT TYPE="image" SRC="../yvtent.gif" ALIGN="top" onClick="decisionAnswer(0)" border="0"></DIV>)~",
                      "</BODY>", "</HTML>"})},
  };
  // Every row goes through the same round: load, change, save, compare bytes, then drop the cache,
  // load from disk, compare the values read and save once more.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PageCourse course;
    std::shared_ptr<DHtmlObjC> page = course.Page("d0000001");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->IsModified());
    row.change(*page, course);
    ASSERT_TRUE(page->Save());
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(course.Bytes("d0000001/text.html"), row.page);
    if (!row.script_name.empty()) {
      EXPECT_EQ(course.Bytes("d0000001/" + row.script_name), row.script);
    }

    // Read back, the page holds what was set and writes the same bytes again.
    BACKGROUND_INFO background;
    MEDIA_PLAY_INFO sound;
    page->GetBackground(background);
    page->GetBgSound(sound);
    // Without this the next Page call could hand back the object still in memory, and the
    // read-back would prove nothing about the file. The shared pointer held in page keeps the old
    // object alive.
    GetFileManager().DiscardAll();
    std::shared_ptr<DHtmlObjC> back = course.Page("d0000001");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->IsModified());
    BACKGROUND_INFO background_back;
    MEDIA_PLAY_INFO sound_back;
    back->GetBackground(background_back);
    back->GetBgSound(sound_back);
    // The file can tell four repeats apart: 0 no-repeat, 1 repeat-y, 2 repeat-x, and anything
    // above as plain repeat, which reads back as 3. The row that sets 7 therefore has to be
    // compared as 3.
    if (background.kind == 2 && background.repeat > 2) background.repeat = 3;
    EXPECT_EQ(background_back.kind, background.kind);
    // Colour, image and repeat are compared just for the kind that writes them. For another kind
    // the value is not in the file and cannot come back.
    if (background.kind == 1) {
      EXPECT_EQ(background_back.color, background.color);
    }
    if (background.kind == 2) {
      // The file holds an address relative to the page, such as ../common/back.gif, while
      // GetBackground gives the full path again. The comparison ignores case because the two may
      // be spelt differently.
      EXPECT_TRUE(EqualsNoCaseMb(background_back.image, background.image)) << background_back.image;
      EXPECT_EQ(background_back.repeat, background.repeat);
    }
    // In rows without a sound both names are expected to be empty, so this also checks that
    // reading does not invent a sound.
    EXPECT_TRUE(EqualsNoCaseMb(sound_back.file, sound.file)) << sound_back.file;
    EXPECT_EQ(sound_back.play_once, sound.play_once);
    EXPECT_EQ(sound_back.autostart, sound.autostart);
    ASSERT_TRUE(back->Save());
    EXPECT_EQ(course.Bytes("d0000001/text.html"), row.page);
  }
}

TEST(PageSetters, LineBreaksLiveInOneTextInMemoryAndAsBrOnDisk) {
  PageCourse course;
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000001");
  ASSERT_TRUE(page);
  TAG_NODE* div = page->MakeForm(kPageFormAnswer);
  // The text is given with a Windows line end first and a bare \n second, to show that both end up
  // as the same single \n after the save.
  page->GetML()->InsertText(div, "a\r\nb\n", 1, -1);
  ASSERT_TRUE(page->Save());
  // After the save the tree is in its editing form again: one text, carriage returns gone.
  ASSERT_EQ(div->children.size(), 1u);
  // Pointer div is still usable here: Save turns the text into BR elements for writing and back
  // again within the same DIV, without replacing the DIV itself.
  EXPECT_EQ(div->children[0]->name, "a\nb\n");

  GetFileManager().DiscardAll();
  page = course.Page("d0000001");
  ASSERT_TRUE(page);
  TAG_NODE* body = page->GetBodyNode();
  ASSERT_NE(body, nullptr);
  // The frame was appended to BODY, so after reading it is the last child. Line ends between tags
  // in the file must not leave text nodes behind, or back() would return one of those.
  const TAG_NODE* back = body->children.back().get();
  ASSERT_EQ(back->children.size(), 1u);
  EXPECT_EQ(back->children[0]->name, "a\nb\n");
  EXPECT_EQ(page->GetSubtreeText(back), "a\nb\n");
}

// ---- The message-form page and the sound-and-map page: every setter's bytes ----------------------

// The text with a piece (a UTF-8 literal) replaced. Fails the test when the piece is not there.
std::string ReplacePiece(const std::string& text, const std::string& piece, const std::string& replacement) {
  // Page bytes are Shift_JIS, so the piece must be converted before the search or Japanese text
  // would never match. The first occurrence alone is replaced; a piece must therefore be long
  // enough to be unique in the page.
  const std::size_t at = text.find(Sjis(piece));
  // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
  // and the text goes back unchanged.
  EXPECT_NE(at, std::string::npos) << piece;
  if (at == std::string::npos) return text;
  std::string out = text;
  out.replace(at, Sjis(piece).size(), Sjis(replacement));
  return out;
}

TEST(PageSetters, EachSetterWritesItsBytesIntoTheFormAndMediaPages) {
  using Lines = std::vector<std::pair<std::string, std::string>>;
  // The line end belongs to the piece. Replacing it with nothing removes the whole line and leaves
  // no empty one behind.
  const std::string stray =
      R"~(<DIV ID="oldmsg" style="position:absolute; left:300px; top:200px"><SPAN id="yelvomsg">古い</SPAN></DIV>)~"
      "\r\n";
  const std::string body2 = R"~(<BODY onLoad="frameInit()" style="background-color:#FFFFCC">)~";
  const std::string button =
      R"~(<DIV style="position:absolute; left:0px; top:0px" TOLVEXCAI="B"><INPUT TYPE="image" SRC="../yvtent.gif" ALIGN="top" onClick="decisionAnswer(0)" border="0"></DIV>)~";
  const std::string body3 =
      R"~(<BODY onLoad="frameInit()" style="background-image:url(../common/back.gif); background-repeat:repeat-x">)~";
  // The id attribute is part of the EMBED in the fixture and survives a change of sound. Even the
  // row that switches to s.wav, and so to swav.js, still expects id="bgmwav".
  const std::string sound3 = R"~(document.write('<EMBED SRC="bgm.wav" REPEAT=TRUE LOOP=TRUE AUTOSTART=TRUE WIDTH=0 HEIGHT=0 id="bgmwav">');)~";
  // Rows here give differences from the fixture page and not whole pages. Whatever a row does not
  // list must come out byte for byte as in the fixture.
  struct Row {
    const char* what;
    std::string id;
    std::function<void(DHtmlObjC&, const PageCourse&)> change;
    // Applied in order, each to the result of the one before, so a later piece must still be
    // present after the earlier replacements.
    Lines pieces;   // replaced in the fixture page
    Lines scripts;  // script files beside the page: name, its one line
  };
  const std::vector<Row> rows = {
      // The message page: every save drops the message area outside the message form.
      {"message page, unchanged", "d0000002", [](DHtmlObjC&, const PageCourse&) {}, {{stray, ""}}, {}},
      {"message page, title", "d0000002",
       [](DHtmlObjC& page, const PageCourse&) { page.SetTitle(Sjis("やさい")); },
       {{stray, ""}, {"<TITLE>くだもの</TITLE>", "<TITLE>やさい</TITLE>"}},
       {}},
      {"message page, image of the common folder replaces the colour", "d0000002",
       [](DHtmlObjC& page, const PageCourse& c) { page.SetBackground({2, 0, c.Folder() + "common\\back.gif", 1}); },
       {{stray, ""},
        {body2,
         R"~(<BODY onLoad="frameInit()" style="background-image:url(../common/back.gif); background-repeat:repeat-y">)~"}},
       {}},
      {"message page, new sound at the top of BODY", "d0000002",
       [](DHtmlObjC& page, const PageCourse& c) { page.SetBgSound({1, c.Folder() + "d0000002\\a.wav", 0, 0}); },
       {{stray, ""}, {button, R"~(<script src="awav.js"></script>)~" + button}},
       {{"awav.js", R"~(document.write('<EMBED SRC="a.wav" REPEAT=TRUE LOOP=TRUE WIDTH=0 HEIGHT=0>');)~"}}},
      {"message page, answer column moved", "d0000002",
       [](DHtmlObjC& page, const PageCourse&) {
         TAG_NODE* form = page.FindAnswerForm(page.GetBodyNode());
         // An ASSERT inside this lambda leaves just the lambda. The loop goes on to save and
         // compare, so a missing form shows up as a byte difference as well.
         ASSERT_NE(form, nullptr);
         page.SetStyle(form->children[0].get(), "TOP", "44px");
       },
       {{stray, ""},
        {R"~(<DIV ID="ans1" style="position:absolute; left:10px; top:40px"><SPAN style="font-size:16px">)~",
         R"~(<DIV ID="ans1" style="position:absolute; left:10px; top:44px"><SPAN style="font-size:16px">)~"}},
       {}},
      {"message page, message colour", "d0000002",
       [](DHtmlObjC& page, const PageCourse&) {
         TAG_NODE* form = page.FindMessageForm();
         ASSERT_NE(form, nullptr);
         // The colour is turned into its HTML form first: RGB(0, 0x80, 0) gives #008000. SetStyle
         // replaces the old value where it stands and leaves position, left and top untouched.
         page.SetStyle(form->children[0].get(), "color", HtmlColorFromRGB(RGB(0, 0x80, 0)));
       },
       {{stray, ""},
        {R"~(<DIV ID="msg1" style="position:absolute; left:300px; top:40px; color:#FF0000"><SPAN id="yelvomsg"></SPAN></DIV>)~",
         R"~(<DIV ID="msg1" style="position:absolute; left:300px; top:40px; color:#008000"><SPAN id="yelvomsg"></SPAN></DIV>)~"}},
       {}},

      {"media page, unchanged", "d0000003", [](DHtmlObjC&, const PageCourse&) {}, {}, {{"bgmwav.js", sound3}}},
      {"media page, title", "d0000003",
       [](DHtmlObjC& page, const PageCourse&) { page.SetTitle(Sjis("音楽")); },
       {{"<TITLE>音と地図</TITLE>", "<TITLE>音楽</TITLE>"}}, {{"bgmwav.js", sound3}}},
      {"media page, colour replaces the image", "d0000003",
       [](DHtmlObjC& page, const PageCourse&) { page.SetBackground({1, RGB(0x33, 0x66, 0x99), "", 0}); },
       {{body3, R"~(<BODY onLoad="frameInit()" style="background-color:#336699">)~"}}, {{"bgmwav.js", sound3}}},
      {"media page, image of the screen folder not repeated", "d0000003",
       [](DHtmlObjC& page, const PageCourse& c) { page.SetBackground({2, 0, c.Folder() + "d0000003\\obj00001.gif", 0}); },
       {{body3, R"~(<BODY onLoad="frameInit()" style="background-image:url(obj00001.gif); background-repeat:no-repeat">)~"}},
       {{"bgmwav.js", sound3}}},
      {"media page, no background", "d0000003",
       [](DHtmlObjC& page, const PageCourse&) { page.SetBackground({0, 0, "", 0}); },
       {{body3, R"~(<BODY onLoad="frameInit()" style="">)~"}}, {{"bgmwav.js", sound3}}},
      {"media page, sound played once, not at once", "d0000003",
       [](DHtmlObjC& page, const PageCourse& c) { page.SetBgSound({1, c.Folder() + "d0000003\\bgm.wav", 1, 0}); },
       {}, {{"bgmwav.js", R"~(document.write('<EMBED SRC="bgm.wav" WIDTH=0 HEIGHT=0 id="bgmwav">');)~"}}},
      {"media page, sound of the common folder", "d0000003",
       [](DHtmlObjC& page, const PageCourse& c) { page.SetBgSound({1, c.Folder() + "common\\s.wav", 0, 1}); },
       {{R"~(<script src="bgmwav.js">)~", R"~(<script src="swav.js">)~"}},
       {{"swav.js", R"~(document.write('<EMBED SRC="../common/s.wav" REPEAT=TRUE LOOP=TRUE AUTOSTART=TRUE WIDTH=0 HEIGHT=0 id="bgmwav">');)~"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PageCourse course;
    std::shared_ptr<DHtmlObjC> page = course.Page(row.id);
    ASSERT_TRUE(page);
    row.change(*page, course);
    ASSERT_TRUE(page->Save());
    EXPECT_FALSE(page->IsModified());
    // Read from the fixture and not from the course's own copy, which the save has just
    // overwritten.
    std::string expected = PageCourse::Fixture(row.id + "/text.html");
    for (const auto& [piece, replacement] : row.pieces) expected = ReplacePiece(expected, piece, replacement);
    EXPECT_EQ(course.Bytes(row.id + "/text.html"), expected);
    for (const auto& [name, line] : row.scripts) {
      EXPECT_EQ(course.Bytes(row.id + "/" + name), CrLfLines({line})) << name;
    }

    // The page reads back as it was written.
    GetFileManager().DiscardAll();
    std::shared_ptr<DHtmlObjC> back = course.Page(row.id);
    ASSERT_TRUE(back);
    // This holds for the message page too. Its first load counts as modified because of the stray
    // message area, but the save has removed that area from the file.
    EXPECT_FALSE(back->IsModified());
    ASSERT_TRUE(back->Save());
    EXPECT_EQ(course.Bytes(row.id + "/text.html"), expected);
  }
}

// ---- The message form, answer columns and the player ---------------------------------------------

TEST(PageMessages, AMessageAreaOutsideTheMessageFormIsDroppedOnSave) {
  PageCourse course;
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000002");
  ASSERT_TRUE(page);
  // Loading alone makes this page modified: the stray message area is dropped while reading, so
  // memory and file already differ before any setter is called.
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(page->GetTitle(), Sjis("くだもの"));
  BACKGROUND_INFO background;
  page->GetBackground(background);
  EXPECT_EQ(background.kind, 1);
  EXPECT_EQ(background.color, RGB(0xFF, 0xFF, 0xCC));
  ASSERT_NE(page->FindPlayerApplet(), nullptr);
  ASSERT_NE(page->FindScriptBlock(), nullptr);
  ASSERT_NE(page->FindMessageForm(), nullptr);
  EXPECT_EQ(page->FindPassForm(), nullptr);
  EXPECT_FALSE(page->HasPassForm());
  ASSERT_NE(page->FindAnswerForm(page->GetBodyNode()), nullptr);

  ASSERT_TRUE(page->Save());
  EXPECT_FALSE(page->IsModified());
  std::string expected = PageCourse::Fixture("d0000002/text.html");
  const std::string stray = CrLfLines(
      {R"~(<DIV ID="oldmsg" style="position:absolute; left:300px; top:200px"><SPAN id="yelvomsg">古い</SPAN></DIV>)~"});
  // The position is checked before erase, since erase with npos throws and would end the test with
  // an exception instead of a clear failure.
  const std::size_t at = expected.find(stray);
  ASSERT_NE(at, std::string::npos);
  expected.erase(at, stray.size());
  EXPECT_EQ(course.Bytes("d0000002/text.html"), expected);
  // The script file of the player is not touched by dropping the area; it must equal the fixture
  // after the save.
  EXPECT_EQ(course.Bytes("d0000002/TolvexCAI.js"), PageCourse::Fixture("d0000002/TolvexCAI.js"));

  // The message area inside the message form stays, and the page now loads unmodified.
  GetFileManager().DiscardAll();
  page = course.Page("d0000002");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->IsModified());
  TAG_NODE* form = page->FindMessageForm();
  ASSERT_NE(form, nullptr);
  // Exactly one child means that the stray area was removed and not moved into the form, and that
  // no text node was made from the line ends.
  ASSERT_EQ(form->children.size(), 1u);
  EXPECT_EQ(page->GetML()->GetAttribute(form->children[0].get(), "ID"), "msg1");
}

TEST(PageMessages, NewFormsGoAfterTheLastFormOrBeforeThePlayer) {
  PageCourse course;
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000002");
  ASSERT_TRUE(page);
  // Into the existing message form, at its end.
  page->GetML()->SetAttribute(page->MakeForm(kPageFormMessage), "ID", 1, "msg2", 1);
  // A new pass form: the scan from the end of BODY meets the player first.
  page->GetML()->SetAttribute(page->MakeForm(kPageFormPass), "ID", 1, "p1", 1);
  ASSERT_TRUE(page->Save());
  // A frame DIV with an ID and nothing in it reads back with one empty text, which the next save
  // writes on one line; these are written for the first time.
  const std::string bytes = course.Bytes("d0000002/text.html");
  const std::string tail = CrLfLines({R"~(<FORM NAME="messagecolumn">)~",
                                      R"~(<DIV ID="msg1" style="position:absolute; left:300px; top:40px; color:#FF0000"><SPAN id="yelvomsg"></SPAN></DIV>)~",
                                      R"~(<DIV ID="msg2">)~", "</DIV>", "</FORM>",
                                      R"~(<FORM NAME="pass" onSubmit="return decisionAnswer(0)">)~", R"~(<DIV ID="p1">)~",
                                      "</DIV>", "</FORM>", R"~(<script src="TolvexCAI.js"></script></BODY>)~", "</HTML>"});
  // The sizes are unsigned. If the page were shorter than the tail, the subtraction below would
  // wrap round to a huge offset and substr would throw.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  GetFileManager().DiscardAll();
  page = course.Page("d0000002");
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->HasPassForm());
}

// Writes the learning-control file of a screen of the current course: three answer columns, none
// flagged.
bool WriteThreeAnswerColumns(const std::string& id) {
  // Call this before the page is loaded. Loading the page is what compares the choice labels with
  // the columns, and it needs the control file to exist by then.
  DScnObjC control;
  control.SetId(id);
  FDScnAnssC columns;
  // A null source adds an empty column, with status flag 0, so any flag seen later was raised by
  // reading the page.
  for (int i = 0; i < 3; ++i) columns.AddCopy(nullptr);
  control.SetAnswers(&columns, nullptr);
  return control.Save();
}

TEST(PageMessages, ChoiceTextsEditedInThePageFlagTheirAnswerColumn) {
  PageCourse course;
  ASSERT_TRUE(WriteThreeAnswerColumns("d0000002"));
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000002");
  ASSERT_TRUE(page);
  // This must come after the page was loaded and before any discard: the flags are set on the
  // control object in the cache and have not been saved yet, which is why it reports itself
  // modified below.
  auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, "d0000002");
  ASSERT_TRUE(control);
  FDScnAnssC columns;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(columns, click);
  ASSERT_EQ(columns.GetCount(), 3);
  // Column 0 (radio buttons) matches its labels, column 1 (the list) has the value 青 labelled
  // あお, column 2 is a text input.
  EXPECT_EQ(columns.GetAt(0)->GetStatusFlag(), 0);
  // One option whose label differs from its value is enough to flag the whole column.
  EXPECT_EQ(columns.GetAt(1)->GetStatusFlag(), 1);
  EXPECT_EQ(columns.GetAt(2)->GetStatusFlag(), 0);
  EXPECT_TRUE(control->IsModified());
}

TEST(PageMessages, EachChoiceControlCountsOneColumnAndOnlyEditedLabelsFlagIt) {
  struct Row {
    const char* what;
    std::string body;
    std::vector<int> flags;  // of the three answer columns after the page is read
  };
  // Columns are counted in page order, a run of radio buttons or check boxes as one, a SELECT as
  // one, a text input as one. In the run row, a matches its label in column 0, the SPAN ends the
  // run, and the next radio starts column 1, where b against x raises the flag: {0, 1, 0}. In the
  // last row three text inputs use up columns 0 to 2, so the mismatch falls in column 3, which the
  // file does not have, and nothing is flagged.
  const std::vector<Row> rows = {
      {"labels as the values, case and line breaks aside",
       R"~(<INPUT TYPE=radio VALUE="Yes">yes<BR><INPUT TYPE=radio VALUE="no">no<BR><SELECT><OPTION VALUE=a>A</OPTION></SELECT><INPUT TYPE=text>)~",
       {0, 0, 0}},
      {"the second check box relabelled",
       R"~(<INPUT TYPE=text><INPUT TYPE=checkbox VALUE=a>a<INPUT TYPE=checkbox VALUE=b>B2<INPUT TYPE=checkbox VALUE=c>c)~",
       {0, 1, 0}},
      {"hidden inputs and buttons count no column",
       R"~(<INPUT TYPE=hidden VALUE=x><INPUT TYPE=button VALUE=y><SELECT><OPTION VALUE=1>1</OPTION><OPTION VALUE=2>two</OPTION></SELECT>)~",
       {1, 0, 0}},
      {"a run ends at the first element that is no choice",
       R"~(<INPUT TYPE=radio VALUE=a>a<SPAN>s</SPAN><INPUT TYPE=radio VALUE=b>x)~", {0, 1, 0}},
      {"a label missing", R"~(<DIV><INPUT TYPE=text></DIV><DIV><INPUT TYPE=text></DIV><INPUT TYPE=radio VALUE=a>)~",
       {0, 0, 1}},
      {"more columns on the page than in the file",
       R"~(<INPUT TYPE=text><INPUT TYPE=text><INPUT TYPE=text><INPUT TYPE=radio VALUE=a>b)~", {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PageCourse course;
    // A bare page without HEAD or forms, so the row's controls are all that can count as columns.
    // It has to be on disk before the page is requested.
    vt_test::WriteFileBytes(course / "d0000004/text.html", "<HTML>\r\n<BODY>\r\n" + row.body + "\r\n</BODY>\r\n</HTML>\r\n");
    ASSERT_TRUE(WriteThreeAnswerColumns("d0000004"));
    std::shared_ptr<DHtmlObjC> page = course.Page("d0000004");
    ASSERT_TRUE(page);
    // A changed label is recorded in the control file's object and leaves the page itself
    // unmodified.
    EXPECT_FALSE(page->IsModified());
    auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, "d0000004");
    ASSERT_TRUE(control);
    FDScnAnssC columns;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(columns, click);
    ASSERT_EQ(columns.GetCount(), 3);
    std::vector<int> flags;
    for (int i = 0; i < 3; ++i) flags.push_back(columns.GetAt(i)->GetStatusFlag());
    EXPECT_EQ(flags, row.flags);
    // The control file counts as modified exactly when a flag was raised; reading a page whose
    // labels all match must not cause it to be written again.
    EXPECT_EQ(control->IsModified(), row.flags != std::vector<int>({0, 0, 0}));
  }
}

TEST(PageMessages, ChoiceTextsOfAnotherCourseOrScreenKindAreNotChecked) {
  PageCourse course;
  ASSERT_TRUE(WriteThreeAnswerColumns("d0000002"));
  // A page read by its path outside the cache, under another id: no learning-control file.
  DHtmlObjC page;
  page.SetId("t0000002");
  // The id alone would lead to a folder of its own name, so the path is set afterwards to read the
  // message page under the foreign id.
  page.SetFullPath(course.Folder() + "d0000002\\text.html");
  ASSERT_TRUE(page.Load());
  // An empty cache shows that loading did not even ask for a control file; with the page's own id
  // it would have brought one in.
  EXPECT_EQ(GetFileManager().GetCount(), 0);
}

// ---- Sound, pictures with maps, player calls ------------------------------------------------------

TEST(PageMedia, SoundMapsAndLinksAreReadAndWrittenBackUnchanged) {
  PageCourse course;
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000003");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->IsModified());
  BACKGROUND_INFO background;
  page->GetBackground(background);
  EXPECT_EQ(background.kind, 2);
  // The page has the address ../common/back.gif, relative to its own folder, and the getter
  // resolves it to a full path in the course.
  EXPECT_TRUE(EqualsNoCaseMb(background.image, course.Folder() + "common\\back.gif")) << background.image;
  EXPECT_EQ(background.repeat, 2);
  MEDIA_PLAY_INFO sound;
  // The page text holds just a script element; the values come from the EMBED inside bgmwav.js,
  // which loading brings into the tree. REPEAT=TRUE reads as play_once 0.
  page->GetBgSound(sound);
  EXPECT_EQ(sound.flag, 1);
  EXPECT_TRUE(EqualsNoCaseMb(sound.file, course.Folder() + "d0000003\\bgm.wav")) << sound.file;
  EXPECT_EQ(sound.play_once, 0);
  EXPECT_EQ(sound.autostart, 1);

  TAG_NODE* map = page->FindMap("M1");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(page->GetMaps().size(), 1u);
  // An empty name finds nothing, so a caller with a blank map name gets null and not the first
  // MAP.
  EXPECT_EQ(page->FindMap(""), nullptr);
  EXPECT_EQ(page->FindMap("m2"), nullptr);

  std::vector<StringList> choices;
  page->CollectAnswerChoices(choices);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0], (StringList{"A", "B", "C"}));

  StringList files;
  page->ListLinkedFiles(files);
  // Names come as they are written in the page, not as full paths. Repeats are kept and the bare #
  // links are listed too, so a caller must filter them if it wants real files.
  EXPECT_EQ(files, (StringList{"bgm.wav", "obj00001.gif", "#", "#"}));

  ASSERT_TRUE(page->Save());
  EXPECT_EQ(course.Bytes("d0000003/text.html"), PageCourse::Fixture("d0000003/text.html"));
  EXPECT_EQ(course.Bytes("d0000003/bgmwav.js"), PageCourse::Fixture("d0000003/bgmwav.js"));
}

TEST(PageMedia, RemovingTheSoundRemovesItsEmbed) {
  PageCourse course;
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000003");
  ASSERT_TRUE(page);
  // A default-built info stands for no sound. Both the EMBED in the tree and the script element in
  // the page go; nothing else in the text may change.
  page->SetBgSound(MEDIA_PLAY_INFO{});
  EXPECT_TRUE(page->IsModified());
  ASSERT_TRUE(page->Save());
  std::string expected = PageCourse::Fixture("d0000003/text.html");
  const std::string include = R"~(<script src="bgmwav.js"></script>)~";
  expected.erase(expected.find(include), include.size());
  EXPECT_EQ(course.Bytes("d0000003/text.html"), expected);
  EXPECT_EQ(page->FindBgSoundEmbed(), nullptr);
}

// The MAP elements are gathered once for many look-ups, and gathered again after any edit that
// could change the answer: each step's answer is the first MAP of BODY with that NAME (case
// aside) as the tree stands then.
TEST(PageMedia, MapsAreFoundByNameAsTheTreeStandsAfterEachEdit) {
  PageCourse course;
  DHtmlObjC page;
  page.SetId("d0000009");
  MLManagerC& ml = *page.GetML();
  // Parse and BuildTree must both run, in this order, before BODY can be looked up. Using text
  // instead of a file lets the test place the MAPs exactly.
  ASSERT_TRUE(ml.Parse(R"~(<HTML><BODY><DIV ID=a><MAP NAME="m1"></MAP></DIV><DIV ID=b><MAP NAME="M2"></MAP>)~"
                       R"~(<MAP NAME="m1"></MAP></DIV></BODY></HTML>)~", ""));
  ml.BuildTree();
  TAG_NODE* body = page.GetBodyNode();
  ASSERT_NE(body, nullptr);
  TAG_NODE* div_a = body->children[0].get();
  TAG_NODE* div_b = body->children[1].get();
  // These plain pointers stay usable while nodes are renamed or moved. DeleteChildren on div_b
  // ends m2 and second_m1, so no step from there on may expect either of them.
  TAG_NODE* first_m1 = div_a->children[0].get();
  TAG_NODE* m2 = div_b->children[0].get();
  TAG_NODE* second_m1 = div_b->children[1].get();
  // The plain rule the look-up must agree with.
  auto plain = [&](const std::string& name) -> TAG_NODE* {
    // A full walk in document order on every call, with nothing remembered, so it cannot be fooled
    // by a stale list.
    for (TAG_NODE* n = ml.NextNode(page.GetBodyNode()); n != nullptr; n = ml.NextNode(n)) {
      // The attribute must be present as well as equal. A MAP without NAME is then never an
      // answer, as the step that removes the name relies on.
      if (ml.IsTag(n) && EqualsNoCaseMb(ml.GetName(n), "MAP") && ml.FindAttribute(n, "NAME") >= 0 &&
          EqualsNoCaseMb(ml.GetAttribute(n, "NAME"), name)) {
        return n;
      }
    }
    return nullptr;
  };
  // Null until the insertion step fills it. The table below is built before any step runs, so it
  // stores the address of this variable and reads the pointer at checking time.
  TAG_NODE* added = nullptr;
  // Gives the table something to point at when the expected answer is no MAP.
  TAG_NODE* const none = nullptr;
  struct Step {
    const char* what;
    std::function<void()> edit;
    std::vector<std::pair<std::string, TAG_NODE* const*>> expected;  // the variable holding the answer
  };
  // The steps build on each other and must keep their order. After the rename, m1 is found in the
  // second DIV; the MAP inserted in front then wins m2 over the older M2, until the swap puts the
  // second DIV first and M2 wins again.
  const std::vector<Step> steps = {
      {"as read", [] {}, {{"m1", &first_m1}, {"M1", &first_m1}, {"m2", &m2}, {"m3", &none}}},
      {"the first m1 renamed", [&] { ml.SetAttribute(first_m1, "NAME", 1, "m3", 1); },
       {{"m1", &second_m1}, {"m3", &first_m1}}},
      {"its name taken away", [&] { ml.RemoveAttribute(first_m1, "NAME"); }, {{"m3", &none}, {"m1", &second_m1}}},
      {"a new MAP in front",
       [&] {
         // Position 0 puts the new MAP before the existing child of div_a, and so before every
         // other MAP in BODY.
         added = ml.InsertTag(div_a, "MAP", 0, 1);
         ml.SetAttribute(added, "NAME", 1, "M2", 1);
       },
       {{"m2", &added}}},
      {"the two DIVs swapped", [&] { ml.MoveNode(div_b, div_a); }, {{"m2", &m2}, {"m1", &second_m1}}},
      {"the MAPs of one DIV taken out", [&] { ml.DeleteChildren(div_b); }, {{"m2", &added}, {"m1", &none}}},
      {"the MAP turned into a paragraph", [&] { ml.ReplaceWithTag(added, "P"); }, {{"m2", &none}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    for (const auto& [name, want] : step.expected) {
      SCOPED_TRACE(name);
      // The first look-up after an edit has to notice the change and gather again; the second asks
      // with no edit between and must give the same answer.
      EXPECT_EQ(page.FindMap(name), plain(name));
      EXPECT_EQ(page.FindMap(name), *want);
    }
  }
}

TEST(PageMedia, AnEmbedSizedOtherThanZeroIsNotTheSound) {
  PageCourse course;
  DHtmlObjC page;
  page.SetId("d0000009");
  // The width "00" is zero as a number but not the text "0", and that is enough for this EMBED not
  // to count as the page's sound.
  ASSERT_TRUE(page.GetML()->Parse(R"~(<HTML><BODY><DIV ID=e1><EMBED SRC="a.wav" WIDTH="00" HEIGHT="0"></DIV></BODY></HTML>)~", ""));
  page.GetML()->BuildTree();
  EXPECT_EQ(page.FindBgSoundEmbed(), nullptr);
  // A new page object has a white background until a page is read.
  page.SetBgSound({1, course.Folder() + "d0000009\\b.wav", 1, 1});
  ASSERT_TRUE(page.Save());
  // The two EMBEDs are kept apart. The new sound goes to the top of BODY as bwav.js, while the old
  // one stays in its DIV and is written to e1.js, named after the ID of that DIV.
  EXPECT_EQ(course.Bytes("d0000009/text.html"),
            CrLfLines({"<HTML>", R"~(<BODY style="background-color:#FFFFFF">)~", R"~(<script src="bwav.js"></script><DIV ID=e1>)~",
                       R"~(<script src="e1.js"></script></DIV>)~", "</BODY>", "</HTML>"}));
  EXPECT_EQ(course.Bytes("d0000009/bwav.js"),
            CrLfLines({R"~(document.write('<EMBED SRC="b.wav" AUTOSTART=TRUE WIDTH=0 HEIGHT=0>');)~"}));
}

// ---- Save failures ----------------------------------------------------------------------------

TEST(PageSave, AFailedSaveLeavesThePageModifiedAndInItsEditingForm) {
  PageCourse course;
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000001");
  ASSERT_TRUE(page);
  TAG_NODE* div = page->MakeForm(kPageFormAnswer);
  page->GetML()->InsertText(div, "x\ny", 1, -1);
  ASSERT_TRUE(page->Save());
  EXPECT_FALSE(page->IsModified());
  // Kept as the yardstick for the last save: a failure in between must not change what is written
  // in the end.
  const std::string saved = course.Bytes("d0000001/text.html");

  // Nothing changed, but the file cannot be replaced: the save fails and the page counts as
  // modified, whatever the markup tree's own flag says.
  std::filesystem::remove(course / "d0000001/text.html");
  // A directory under the page's own name blocks the write, since a file cannot take its place.
  std::filesystem::create_directory(course / "d0000001/text.html");
  EXPECT_FALSE(page->Save());
  EXPECT_TRUE(page->IsModified());
  // Saving splits the text at its line breaks for writing. This checks that the text is put
  // together again on the failure path as well, or later edits would meet BR elements.
  ASSERT_EQ(div->children.size(), 1u);
  EXPECT_EQ(div->children[0]->name, "x\ny");

  // The folder cannot be made.
  DHtmlObjC nowhere;
  // The path runs through course.cap as if it were a folder, so the folder for text.html cannot be
  // created beneath it.
  nowhere.SetFullPath(course.Folder() + "course.cap\\d\\text.html");
  EXPECT_FALSE(nowhere.Save());
  EXPECT_TRUE(nowhere.IsModified());

  // With the obstacle gone the same object can simply be saved again; no reload is needed after a
  // failure.
  std::filesystem::remove(course / "d0000001/text.html");
  EXPECT_TRUE(page->Save());
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(course.Bytes("d0000001/text.html"), saved);
}

TEST(PageSave, LoadFailsWithoutAPathOrFile) {
  PageCourse course;
  DHtmlObjC page;
  // With neither id nor path there is nothing to open. The failure is reported by the return value
  // alone, and no message box may appear.
  EXPECT_FALSE(page.Load());
  EXPECT_TRUE(course.ui.boxes().empty());
  // The id gives the page a path, but no file stands there, so this load fails for a different
  // reason than the first.
  page.SetId("d0000042");
  EXPECT_FALSE(page.Load());
  EXPECT_FALSE(page.IsModified());
  EXPECT_EQ(page.GetTitle(), "");
  // Without a loaded page there is no BODY to put a form in, and MakeForm returns null. Callers
  // must check the result before setting attributes on it.
  EXPECT_EQ(page.MakeForm(kPageFormMessage), nullptr);
}

}  // namespace
