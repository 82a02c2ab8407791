// Web-area frames: the file's two forms on a temporary course (climbing to the course folder,
// full paths outside it, drive letters of old courses, URLs), the IFRAME against markup written by
// hand, the live view through a fake host, and the undo snapshot and record as bytes.
#include <gtest/gtest.h>

#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/pathutil.h"
#include "platform/text/cp932.h"
#include "smallkinds_support.h"

namespace {

using platform::text::Sjis;
using smallkinds_test::Be32;

class WebAreaFrameTest : public ::testing::Test, public smallkinds_test::SmallKindsScreen {
 protected:
  WebAreaFrameTest() : url_view_(GetAppEnv().GetEditProfile()->GetUrlView()) {
    GetAppEnv().GetEditProfile()->SetUrlView(true);
  }
  ~WebAreaFrameTest() override { GetAppEnv().GetEditProfile()->SetUrlView(url_view_); }

  std::string Course() const { return course.Folder(); }
  // The IFRAME line a frame at (10, 20) of 200 x 150 writes, with the given SRC and flags.
  static std::string Div(const std::string& src, const char* scrolling, const char* border) {
    return std::string("<DIV style=\"position:absolute; left:10px; top:20px\">\r\n<IFRAME ALLOWTRANS=\"true\" SRC=\"") + src +
           "\" SCROLLING=\"" + scrolling + "\" FRAMEBORDER=\"" + border +
           "\" MARGINWIDTH=\"0px\" MARGINHEIGHT=\"0px\" WIDTH=\"200px\" HEIGHT=\"150px\">\r\n</IFRAME>\r\n</DIV>\r\n";
  }

 private:
  bool url_view_;
};

// Where a file lies decides how the page names it.
TEST_F(WebAreaFrameTest, TheFileAsThePageNamesIt) {
  Open();
  const std::string c = Course();
  struct Case {
    const char* name;
    std::string given;
    std::string file_name;
    std::string full_path;
    std::string src;
  } cases[] = {
      {"the common folder", c + "common\\a.html", "..\\common\\a.html", c + "common\\a.html", "../common/a.html"},
      {"the common folder, other case", c + "COMMON\\A.HTML", "..\\COMMON\\A.HTML", c + "COMMON\\A.HTML",
       "../COMMON/A.HTML"},
      {"another screen's folder", c + "d0000002\\x\\b.htm", "..\\d0000002\\x\\b.htm", c + "d0000002\\x\\b.htm",
       "../d0000002/x/b.htm"},
      {"the screen's own folder", c + "d0000001\\a.html", "a.html", c + "d0000001\\a.html", "a.html"},
      {"the course folder", c + "top.html", "..\\top.html", c + "top.html", "../top.html"},
      {"with slashes", BackslashToSlash(c) + "common/a.html", "..\\common\\a.html", c + "common\\a.html",
       "../common/a.html"},
      {"relative", "a.html", "a.html", c + "d0000001\\a.html", "a.html"},
      {"relative below", "sub/b.html", "sub\\b.html", c + "d0000001\\sub\\b.html", "sub/b.html"},
      {"relative climbing", "..\\common\\a.html", "..\\common\\a.html", c + "common\\a.html", "../common/a.html"},
      {"outside the course", "\\elsewhere\\y.html", "\\elsewhere\\y.html", "\\elsewhere\\y.html", "/elsewhere/y.html"},
      {"a drive letter of an old course", "D:\\x\\y.html", "\\x\\y.html", "\\x\\y.html", "/x/y.html"},
      {"a URL", "http://example.com/a.html?b=1", "http://example.com/a.html?b=1", "http://example.com/a.html?b=1",
       "http://example.com/a.html?b=1"},
      {"nothing", "", "", "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string file_name = "x", full_path = "x";
    ResolveWebAreaFile(k.given, "d0000001", file_name, full_path);
    EXPECT_EQ(file_name, k.file_name);
    EXPECT_EQ(full_path, k.full_path);

    DScnFrameTxFileC* frame = AddWebArea(k.given, 0, 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPageFileName(), k.file_name);
    EXPECT_EQ(frame->GetFileName(), k.full_path);
    EXPECT_EQ(FormText("answercolumn"), Div(k.src, "yes", "0px"));
    tree->list().RemoveFrame(frame);
  }
}

// Without an open course every full path stays as it is.
TEST_F(WebAreaFrameTest, WithoutACourseFullPathsStay) {
  std::string file_name, full_path;
  ResolveWebAreaFile("\\c\\d0000001\\a.html", "", file_name, full_path);
  EXPECT_EQ(file_name, "\\c\\d0000001\\a.html");
  EXPECT_EQ(full_path, "\\c\\d0000001\\a.html");
  ResolveWebAreaFile("a.html", "", file_name, full_path);
  EXPECT_EQ(file_name, "a.html");
  EXPECT_EQ(full_path, "a.html");
}

TEST_F(WebAreaFrameTest, FlagsWriteBorderAndScrolling) {
  Open();
  struct Case {
    int border, scroll_bar;
    const char* frameborder;
    const char* scrolling;
  } cases[] = {{0, 1, "0px", "yes"}, {1, 0, "1px", "no"}, {0, 0, "0px", "no"}, {1, 1, "1px", "yes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.border << " " << c.scroll_bar);
    DScnFrameTxFileC* frame = AddWebArea("a.html", c.border, c.scroll_bar);
    EXPECT_EQ(FormText("answercolumn"), Div("a.html", c.scrolling, c.frameborder));
    tree->list().RemoveFrame(frame);
  }
}

TEST_F(WebAreaFrameTest, DisplayNamesCountWebAreas) {
  Open();
  DScnFrameTxFileC* first = AddWebArea("a.html");
  AddMessage();
  DScnFrameTxFileC* second = AddWebArea("b.html");
  EXPECT_EQ(first->GetDisplayName(), Sjis("Web領域 1"));
  EXPECT_EQ(second->GetDisplayName(), Sjis("Web領域 2"));
  EXPECT_EQ(first->GetMinSize(), (VSize{8, 8}));
}

// The live view: made on top, navigated to the file, given the flags, and kept over the frame.
TEST_F(WebAreaFrameTest, TheLiveViewFollowsTheFrame) {
  smallkinds_test::FakeLiveViewHost host;
  Open();
  DScnFrameTxFileC* frame = AddWebArea("http://example.com/", 1, 0);
  ASSERT_NE(frame->GetLiveView(), nullptr);
  EXPECT_EQ(host.child_ids, std::vector<int>{0x4000});
  EXPECT_EQ(host.log, (std::vector<std::string>{"W1 top", "W1 navigate http://example.com/", "W1 style",
                                                "W1 place 10,20,209,169"}));
  host.log.clear();
  frame->MoveTo(&tree->view, 30, 40);
  frame->ResizeBy(&tree->view, 0, 0, 10, 10);
  frame->SetSize(&tree->view, 50, 60);
  EXPECT_EQ(host.log, (std::vector<std::string>{"W1 place 30,40,229,189", "W1 place 30,40,239,199",
                                                "W1 place 30,40,79,99"}));

  // A scrolled view moves the live view back by its scroll position.
  struct ScrolledView : screen_test::FakeView {
    VPoint GetScrollPosition() const override { return {5, 7}; }
  } scrolled;
  host.log.clear();
  frame->PlaceBrowser(&scrolled);
  EXPECT_EQ(host.log, std::vector<std::string>{"W1 place 25,33,74,92"});

  // A file change navigates to the full path; the same file and flags change nothing.
  host.log.clear();
  const int modified = tree->screen.modified;
  EXPECT_TRUE(frame->SetFileAndOptions("a.html", 1, 0));
  EXPECT_GT(tree->screen.modified, modified);
  EXPECT_FALSE(frame->SetFileAndOptions(Course() + "D0000001\\A.HTML", 1, 0));
  EXPECT_TRUE(frame->SetFileAndOptions(Course() + "d0000001\\a.html", 1, 1));
  EXPECT_EQ(host.log, (std::vector<std::string>{"W1 navigate " + Course() + "d0000001\\a.html", "W1 style",
                                                "W1 navigate " + Course() + "d0000001\\a.html", "W1 style"}));
}

// With "UrlView" off, or a host that cannot make a view, the frame works without one.
TEST_F(WebAreaFrameTest, WithoutALiveViewTheFrameWorksTheSame) {
  smallkinds_test::FakeLiveViewHost host;
  Open();
  GetAppEnv().GetEditProfile()->SetUrlView(false);
  DScnFrameTxFileC* off = AddWebArea("a.html", 0, 1);
  EXPECT_EQ(off->GetLiveView(), nullptr);
  EXPECT_TRUE(host.child_ids.empty());
  GetAppEnv().GetEditProfile()->SetUrlView(true);
  host.refuse = true;
  DScnFrameTxFileC* refused = AddWebArea("a.html", 0, 1);
  EXPECT_EQ(refused->GetLiveView(), nullptr);
  EXPECT_EQ(host.child_ids.size(), 1u);
  refused->SetFileAndOptions("b.html", 1, 1);
  EXPECT_EQ(refused->GetPageFileName(), "b.html");
  EXPECT_TRUE(host.log.empty());
}

// The properties snapshot and the record, written by hand from their tables.
TEST_F(WebAreaFrameTest, SnapshotAndRecordAsBytes) {
  Open();
  DScnFrameTxFileC* frame = AddWebArea("..\\common\\a.html", 1, 0, {10, 20, 210, 170});
  const std::string path = Course() + "common\\a.html";
  const std::string text = path + std::string(1, '\0');
  const std::string base = Be32(200) + Be32(150) + std::string(1, '\0') + Be32(0xFFFFFF) + Be32(0);
  const std::string record =
      Be32(static_cast<std::uint32_t>(8 + 17 + text.size() + 2)) + Be32(7) + base + text + std::string("\x01\x00", 2);
  struct Case {
    int aspect;
    std::string bytes;
  } cases[] = {
      {kUndoProperties, Be32(10) + Be32(20) + Be32(210) + Be32(170) + text + std::string("\x01\x00", 2)},
      {kUndoInserted, Be32(0) + Be32(10) + Be32(20) + record},
      {kUndoDeleted, Be32(0) + Be32(10) + Be32(20) + record},
      {kUndoTextFormat, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    ByteArrayC bytes;
    frame->SaveState(c.aspect, bytes);
    EXPECT_EQ(bytes.ToBytes(), c.bytes);
  }
  ByteArrayC written;
  frame->WriteFrameBytes(written);
  EXPECT_EQ(written.ToBytes(), record);

  // The properties come back: rectangle, file and flags.
  ByteArrayC other(Be32(1) + Be32(2) + Be32(101) + Be32(52) + std::string("http://h/\0\x00\x01", 12));
  EXPECT_EQ(frame->RestoreState(&tree->view, kUndoProperties, other), 1);
  EXPECT_EQ(frame->GetRect(), (VRect{1, 2, 101, 52}));
  EXPECT_EQ(frame->GetFileName(), "http://h/");
  EXPECT_EQ(frame->GetBorder(), 0);
  EXPECT_EQ(frame->GetScrollBar(), 1);
}

// A pasted or re-created web area takes the file and flags of its clipboard hint.
TEST_F(WebAreaFrameTest, AClipboardHintGivesFileAndFlags) {
  Open();
  CLIP_HINT_TXFILE hint;
  hint.coordinates = &tree->coords;
  hint.element = page->MakeForm(kPageFormAnswer);
  hint.file = Course() + "common\\a.html";
  hint.border = 1;
  hint.scrollBar = 1;
  auto* frame = dynamic_cast<DScnFrameTxFileC*>(tree->root->CreateChildFrame(&tree->view, &hint));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPageFileName(), "..\\common\\a.html");
  EXPECT_EQ(frame->GetBorder(), 1);
  EXPECT_EQ(frame->GetScrollBar(), 1);
}

}  // namespace
