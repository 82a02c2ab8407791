// The layouts of applet, message, web-area and password frames with scripted dialogs: outline
// labels, format commands as text-format steps, the frame-coordinates, web-area and applet
// dialogs as properties steps (none when cancelled, refused or unchanged), what the properties
// command and a double click open, and the records the layouts hand the clipboard.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "content/drawing/sdoframe.h"
#include "core/clickarea.h"
#include "core/pathutil.h"
#include "core/winmsg.h"
#include "platform/text/cp932.h"
#include "screen/appletlayout.h"
#include "core/docbase.h"
#include "screen/messagelayout.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen/textlayout.h"
#include "screen/webarealayout.h"
#include "screendoc_support.h"
#include "smallkinds_support.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;
using namespace platform::ui;

// A view that also takes the program's private messages.
class MessageView : public screen_test::FakeView, public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    messages.push_back(std::to_string(message - VT_WM_USER) + " " + std::to_string(wparam) + " " + std::to_string(lparam));
    return 0;
  }
  std::vector<std::string> messages;
};

// The frame-coordinates dialog, scripted: OK with `result` (the shown rectangle when unset) or
// Cancel.
class ScriptedRectDialogs {
 public:
  ScriptedRectDialogs() {
    previous_ = SetFrameRectDialogMaker([this]() -> std::unique_ptr<DlgEditFrameRectC> {
      ++made;
      return std::make_unique<Dialog>(*this);
    });
  }
  ~ScriptedRectDialogs() { SetFrameRectDialogMaker(std::move(previous_)); }
  int made = 0;
  bool ok = true;
  VRect shown;
  std::optional<VRect> result;

 private:
  class Dialog : public DlgEditFrameRectC {
   public:
    explicit Dialog(ScriptedRectDialogs& s) : s_(s) {}
    void SetData(const VRect& rect) override { s_.shown = rect; }
    int DoModal(OwnerWindow) override { return s_.ok ? IDOK : IDCANCEL; }
    VRect GetData() const override { return s_.result.value_or(s_.shown); }

   private:
    ScriptedRectDialogs& s_;
  };
  FrameRectDialogMaker previous_;
};

// The web-area dialog, scripted: records what it was made for and shown; gives back the shown
// values with the edits the test sets.
class ScriptedWebAreaDialogs {
 public:
  ScriptedWebAreaDialogs() {
    previous_ = SetWebAreaDialogMaker([this](int mode, const std::string& screen_id) -> std::unique_ptr<DlgPropInlineFrmC> {
      ++made;
      made_mode = mode;
      made_screen = screen_id;
      return std::make_unique<Dialog>(*this);
    });
  }
  ~ScriptedWebAreaDialogs() { SetWebAreaDialogMaker(std::move(previous_)); }
  int made = 0;
  int made_mode = -1;
  std::string made_screen;
  bool ok = true;
  std::string shown_file;
  int shown_border = -1, shown_scroll = -1;
  VRect shown_rect;
  std::optional<std::string> file;
  std::optional<int> border, scroll;
  std::optional<VRect> rect;

 private:
  class Dialog : public DlgPropInlineFrmC {
   public:
    explicit Dialog(ScriptedWebAreaDialogs& s) : s_(s) {}
    void SetData(const std::string& file, int border, int scroll_bar, const VRect& rect) override {
      s_.shown_file = file;
      s_.shown_border = border;
      s_.shown_scroll = scroll_bar;
      s_.shown_rect = rect;
    }
    int DoModal(OwnerWindow) override { return s_.ok ? IDOK : IDCANCEL; }
    void GetData(std::string& file, int& border, int& scroll_bar, VRect& rect) const override {
      file = s_.file.value_or(s_.shown_file);
      border = s_.border.value_or(s_.shown_border);
      scroll_bar = s_.scroll.value_or(s_.shown_scroll);
      rect = s_.rect.value_or(s_.shown_rect);
    }

   private:
    ScriptedWebAreaDialogs& s_;
  };
  WebAreaDialogMaker previous_;
};

// The applet dialog, scripted: OK with the edit the test gives, or Cancel.
class ScriptedAppletDialogs {
 public:
  ScriptedAppletDialogs() {
    previous_ = SetAppletDialogMaker([this]() -> std::unique_ptr<DlgPropJAppletC> {
      ++made;
      return std::make_unique<Dialog>(*this);
    });
  }
  ~ScriptedAppletDialogs() { SetAppletDialogMaker(std::move(previous_)); }
  int made = 0;
  bool ok = true;
  std::function<void(APPLET_INFO&)> edit;

 private:
  class Dialog : public DlgPropJAppletC {
   public:
    explicit Dialog(ScriptedAppletDialogs& s) : s_(s) {}
    void SetAppletData(const APPLET_INFO& applet, int run) override {
      applet_ = applet;
      run_ = run;
    }
    int DoModal(OwnerWindow) override { return s_.ok ? IDOK : IDCANCEL; }
    void GetAppletData(APPLET_INFO& applet, int& run) const override {
      applet = applet_;
      run = run_;
      if (s_.edit) s_.edit(applet);
    }

   private:
    ScriptedAppletDialogs& s_;
    APPLET_INFO applet_;
    int run_ = 0;
  };
  AppletDialogMaker previous_;
};

class KindLayoutsTest : public ::testing::Test, public smallkinds_test::SmallKindsScreen {
 protected:
  KindLayoutsTest() { Open(); }
  static std::string Label(DScnFrameC* frame, int* fill_on) {
    DScnLayoutC* layout = frame->GetLayout();
    auto* outline = layout->GetObjects().empty() ? nullptr : dynamic_cast<SDOFrameC*>(layout->GetObjects()[0]);
    if (outline == nullptr) return "(no outline)";
    outline->GetStyle(nullptr, nullptr, nullptr, fill_on, nullptr);
    return outline->GetLabel();
  }
  static VSize Size(const DScnFrameC* frame) { return {frame->GetRect().Width(), frame->GetRect().Height()}; }
  bool Pending() const { return tree->screen.undo.HasPendingStep(); }
};

TEST_F(KindLayoutsTest, OutlinesAreLabelledByKind) {
  DScnFrameC* message = AddMessage();
  DScnFrameC* pass = AddPassword();
  DScnFrameC* web1 = AddWebArea("a.html");
  DScnFrameC* web2 = AddWebArea("b.html");
  DScnFrameC* applet = AddApplet();
  struct Case {
    DScnFrameC* frame;
    std::string label;
    int fill_on;  // -1: the fill is left as the frame's background
  } cases[] = {
      {message, Sjis("ﾒｯｾｰｼﾞ領域"), 0}, {pass, Sjis("ﾊﾟｽﾜｰﾄﾞ領域"), 0}, {web1, Sjis("Web領域 1"), -1},
      {web2, Sjis("Web領域 2"), -1},     {applet, Sjis("Javaｱﾌﾟﾚｯﾄ1"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.frame->SetBackColor(1, RGB(1, 2, 3));
    c.frame->GetLayout()->UpdateOutline(&tree->view);
    int fill_on = -5;
    EXPECT_EQ(Label(c.frame, &fill_on), c.label);
    EXPECT_EQ(fill_on, c.fill_on == -1 ? 1 : c.fill_on);
    c.frame->GetLayout()->RemoveObjects(true);
  }
}

// A format command whose mask names a field is one text-format step; a mask of 0 records nothing.
// The alignment bit alone counts as a change, even for the alignment the frame already has.
TEST_F(KindLayoutsTest, FormatCommandsAreTextFormatSteps) {
  smallkinds_test::FixedLineMeasurer measurer;
  DScnFrameMessC* message = AddMessage();
  DScnFramePassC* pass = AddPassword();
  FONT_INFO format;
  format.size = 210;
  format.align = 2;
  for (DScnFrameC* frame : {static_cast<DScnFrameC*>(message), static_cast<DScnFrameC*>(pass)}) {
    SCOPED_TRACE(frame->GetKind());
    const int steps = Steps();
    frame->GetLayout()->SetFontInfo(&tree->view, 0, format);
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(Pending());
    frame->GetLayout()->SetFontInfo(&tree->view, FONT_ALIGN, format);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastAspect(), kUndoTextFormat);
    EXPECT_FALSE(Pending());
  }
  EXPECT_EQ(message->GetFont().align, 2);
  EXPECT_EQ(pass->GetFont().align, 2);
  const int modified = tree->screen.modified;
  EXPECT_TRUE(message->SetFontMasked(FONT_ALIGN, format));
  EXPECT_TRUE(pass->SetFontMasked(FONT_ALIGN, format));
  EXPECT_EQ(tree->screen.modified, modified + 2);
  EXPECT_FALSE(message->SetFontMasked(0, format));
  EXPECT_EQ(tree->screen.modified, modified + 2);
  EXPECT_EQ(tree->view.log, (std::vector<std::string>{"invalidate erase", "invalidate erase"}));

  // A size change: the password frame fits its caption again; undo takes both back.
  pass->GetLayout()->SetFontInfo(&tree->view, FONT_SIZE, format);
  EXPECT_EQ(pass->GetFont().size, 210);
  EXPECT_EQ(Size(pass), (VSize{100, 28}));
  FONT_INFO shown;
  pass->GetLayout()->GetFontInfo(shown);
  EXPECT_EQ(shown.size, 210);
  tree->UndoCommand();
  EXPECT_EQ(pass->GetFont().size, 105);
  EXPECT_EQ(Size(pass), (VSize{100, 14}));

  message->GetLayout()->SetFontInfo(&tree->view, FONT_SIZE | FONT_COLOR, FONT_INFO{});
  message->GetLayout()->GetFontInfo(shown);
  EXPECT_EQ(shown, message->GetFont());
}

// The message frame's coordinates dialog: OK is one properties step, Cancel none.
TEST_F(KindLayoutsTest, MessageDetailsAreTheFrameCoordinates) {
  ScriptedRectDialogs dialogs;
  DScnFrameMessC* message = AddMessage({}, {20, 30, 220, 70});
  dialogs.ok = false;
  message->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(Pending());
  dialogs.ok = true;
  dialogs.result = VRect{5, 6, 305, 56};
  message->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(dialogs.shown, (VRect{20, 30, 220, 70}));
  EXPECT_EQ(message->GetRect(), (VRect{5, 6, 305, 56}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastAspect(), kUndoProperties);
  tree->UndoCommand();
  EXPECT_EQ(message->GetRect(), (VRect{20, 30, 220, 70}));
}

// The properties command asks the view: 1 for message and web area, 0 for password.
TEST_F(KindLayoutsTest, PropertiesGoToTheViewWithTheirValue) {
  MessageView view;
  DScnFrameC* message = AddMessage();
  DScnFrameC* web = AddWebArea("a.html");
  DScnFrameC* pass = AddPassword();
  for (DScnFrameC* frame : {message, web, pass}) EXPECT_TRUE(frame->GetLayout()->EditProperties(&view));
  auto line = [](DScnFrameC* frame, int value) {
    return "1511 " + std::to_string(reinterpret_cast<std::uintptr_t>(frame)) + " " + std::to_string(value);
  };
  EXPECT_EQ(view.messages, (std::vector<std::string>{line(message, 1), line(web, 1), line(pass, 0)}));
  EXPECT_FALSE(message->GetLayout()->EditProperties(&tree->view)) << "a view without messages";
}

// What a double click opens; nothing at all for a password frame.
TEST_F(KindLayoutsTest, ADoubleClickOpensWhatTheKindEdits) {
  ScriptedRectDialogs rects;
  ScriptedWebAreaDialogs webs;
  ScriptedAppletDialogs applets;
  webs.ok = false;
  MessageView view;
  DScnFrameC* pass = AddPassword();
  pass->GetLayout()->OnDoubleClick(&view, 1, 1);
  pass->GetLayout()->EditDetails(&view, nullptr);
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(rects.made + webs.made + applets.made, 0);
  AddMessage()->GetLayout()->OnDoubleClick(&view, 1, 1);
  EXPECT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(rects.made, 0);
  AddWebArea("a.html")->GetLayout()->OnDoubleClick(&view, 1, 1);
  EXPECT_EQ(webs.made, 1);
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(Pending());
}

// The web-area dialog: a URL is stored without copying anything.
TEST_F(KindLayoutsTest, WebAreaDialogStoresAUrlAsItIs) {
  ScriptedWebAreaDialogs dialogs;
  DScnFrameTxFileC* web = AddWebArea("a.html", 0, 1, {10, 20, 210, 170});
  dialogs.file = "http://example.com/x.html";
  dialogs.border = 1;
  dialogs.rect = VRect{0, 0, 100, 100};
  web->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(dialogs.made_mode, 1);
  EXPECT_EQ(dialogs.made_screen, "d0000001");
  EXPECT_EQ(dialogs.shown_file, ScreenFolder() + "a.html");
  EXPECT_EQ(dialogs.shown_border, 0);
  EXPECT_EQ(dialogs.shown_scroll, 1);
  EXPECT_EQ(dialogs.shown_rect, (VRect{10, 20, 210, 170}));
  EXPECT_EQ(web->GetPageFileName(), "http://example.com/x.html");
  EXPECT_EQ(web->GetBorder(), 1);
  EXPECT_EQ(web->GetRect(), (VRect{0, 0, 100, 100}));
  EXPECT_TRUE(course.ui.boxes().empty());
  EXPECT_FALSE(std::filesystem::exists(course.NativeFolder() / "common"));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastAspect(), kUndoProperties);
  tree->UndoCommand();
  EXPECT_EQ(web->GetPageFileName(), "a.html");
  EXPECT_EQ(web->GetBorder(), 0);
  EXPECT_EQ(web->GetRect(), (VRect{10, 20, 210, 170}));
}

// File and flags left as they were keep the frame's file; only the rectangle is applied.
TEST_F(KindLayoutsTest, WebAreaDialogWithTheSameFileAppliesOnlyTheRectangle) {
  ScriptedWebAreaDialogs dialogs;
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "a.html", "<HTML></HTML>");
  DScnFrameTxFileC* web = AddWebArea("a.html", 1, 0, {10, 20, 210, 170});
  const int modified = tree->screen.modified;
  dialogs.rect = VRect{10, 20, 110, 120};
  web->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(web->GetPageFileName(), "a.html");
  EXPECT_EQ(web->GetRect(), (VRect{10, 20, 110, 120}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_GT(tree->screen.modified, modified);

  // Nothing changed at all: the step is dropped.
  web->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(Steps(), 1);
  EXPECT_FALSE(Pending());
}

// A file outside the course: the author is asked before its folder is copied; No, or a missing
// file, drops the step and changes nothing; Yes copies the folder into "common".
TEST_F(KindLayoutsTest, WebAreaDialogBringsAFolderIntoTheCourse) {
  ScriptedWebAreaDialogs dialogs;
  vt_test::TempDir outside;
  vt_test::WriteFileBytes(outside.path() / "pages" / "p.html", "<HTML></HTML>");
  vt_test::WriteFileBytes(outside.path() / "pages" / "p.css", "body{}");
  const std::string file = vt_test::InternalPath(outside.path() / "pages" / "p.html");
  DScnFrameTxFileC* web = AddWebArea("a.html", 0, 0, {10, 20, 210, 170});
  dialogs.file = file;
  dialogs.rect = VRect{0, 0, 50, 50};

  course.ui.QueueAnswer(IDNO);
  web->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(course.ui.boxes().size(), 1u);
  EXPECT_EQ(web->GetPageFileName(), "a.html");
  EXPECT_EQ(web->GetRect(), (VRect{10, 20, 210, 170}));
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(Pending());

  dialogs.file = file + ".missing";
  web->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(web->GetPageFileName(), "a.html");
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(Pending());

  dialogs.file = file;
  course.ui.QueueAnswer(IDYES);
  web->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(web->GetPageFileName(), "..\\common\\pages\\p.html");
  EXPECT_EQ(web->GetFileName(), course.Folder() + "common\\pages\\p.html");
  EXPECT_TRUE(std::filesystem::exists(course.NativeFolder() / "common" / "pages" / "p.css"));
  EXPECT_EQ(web->GetRect(), (VRect{0, 0, 50, 50}));
  EXPECT_EQ(Steps(), 1);
}

// A file the author emptied in the dialog empties the frame's file; nothing is copied (the copy
// rules would take the empty name for the screen's folder).
TEST_F(KindLayoutsTest, WebAreaDialogWithAnEmptiedFile) {
  ScriptedWebAreaDialogs dialogs;
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "a.html", "<HTML></HTML>");
  DScnFrameTxFileC* web = AddWebArea("a.html");
  dialogs.file = "";
  web->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(web->GetPageFileName(), "");
  EXPECT_EQ(web->GetFileName(), "");
  EXPECT_TRUE(course.ui.boxes().empty());
  EXPECT_EQ(Steps(), 1);
}

TEST_F(KindLayoutsTest, ACancelledWebAreaDialogLeavesNoStep) {
  ScriptedWebAreaDialogs dialogs;
  dialogs.ok = false;
  dialogs.file = "http://x/";
  DScnFrameTxFileC* web = AddWebArea("a.html");
  web->GetLayout()->EditDetails(&tree->view, nullptr);
  web->GetLayout()->EditDetails(nullptr, nullptr);
  EXPECT_EQ(dialogs.made, 1) << "nothing without a view";
  EXPECT_EQ(web->GetPageFileName(), "a.html");
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(Pending());
}

// The applet dialog is one properties step only when it changed something.
TEST_F(KindLayoutsTest, AppletDetailsCommitOnlyAChange) {
  ScriptedAppletDialogs dialogs;
  APPLET_INFO applet;
  applet.code = "A.class";
  DScnFrameAppletC* frame = AddApplet(applet, {0, 0, 100, 50});
  frame->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(dialogs.made, 1);
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(Pending());
  dialogs.ok = false;
  frame->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(Steps(), 0);
  dialogs.ok = true;
  dialogs.edit = [](APPLET_INFO& edited) {
    edited.code = "B.class";
    edited.width = 120;
  };
  frame->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(frame->GetApplet().code, "B.class");
  EXPECT_EQ(frame->GetRect(), (VRect{0, 0, 120, 50}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastAspect(), kUndoProperties);
  tree->UndoCommand();
  EXPECT_EQ(frame->GetApplet().code, "A.class");
  EXPECT_EQ(frame->GetRect(), (VRect{0, 0, 100, 50}));
}

// The applet opens the screen's properties itself: with the frame and flag 0 when it carries
// answer click areas, otherwise without a frame and flag 1.
TEST_F(KindLayoutsTest, AppletPropertiesFollowTheClickAreaRule) {
  tree.reset();
  course.WriteScreen("d0000001", screen_test::TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(ScreenFolder() + "text.html"));
  DScnBaseC* screen = doc.GetScreen();
  FRAME_HINT_APPLET hint;
  hint.coordinates = screen->GetCoordinates();
  hint.element = screen->GetPageObject()->MakeForm(kPageFormAnswer);
  DScnFrameC* frame = screen->GetRoot()->CreateChildFrame(nullptr, &hint);
  ASSERT_NE(dynamic_cast<DScnFrameAppletC*>(frame), nullptr);
  struct Call {
    std::string key;
    std::uintptr_t value;
    bool flag;
  };
  std::vector<Call> calls;
  DDocBaseC::PropertiesEditor previous = DDocBaseC::SetPropertiesEditor(
      [&calls](DDocBaseC&, void*, const std::string& key, std::uintptr_t value, bool flag, int) {
        calls.push_back({key, value, flag});
        return true;
      });
  screen_test::FakeView view;
  EXPECT_FALSE(frame->GetLayout()->EditProperties(nullptr));
  EXPECT_TRUE(frame->GetLayout()->EditProperties(&view));
  ClickAreaInfoC answer(1);
  answer.SetShape(kClickAreaRectangle);
  answer.SetOption(kClickActionSendAnswer);
  answer.SetRect(0, 0, 5, 5);
  frame->SetClickAreaActions({answer});
  frame->SetHasClickAreas(1);
  frame->GetLayout()->OnDoubleClick(&view, 1, 1);
  DDocBaseC::SetPropertiesEditor(std::move(previous));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].key, "d0000001");
  EXPECT_EQ(calls[0].value, 0u);
  EXPECT_TRUE(calls[0].flag);
  EXPECT_EQ(calls[1].value, AsWParam(frame));
  EXPECT_FALSE(calls[1].flag);
}

// The layouts hand the clipboard their frame's record; the password layout has none.
TEST_F(KindLayoutsTest, LayoutsWriteTheirFramesRecords) {
  DScnFrameMessC* message = AddMessage();
  DScnFrameTxFileC* web = AddWebArea("a.html");
  DScnFrameAppletC* applet = AddApplet();
  ByteArrayC expected, bytes(std::string("stale"));
  message->WriteFrameBytes(expected);
  static_cast<DScnLayoutMessC*>(message->GetLayout())->WriteFrameRecord(bytes);
  EXPECT_EQ(bytes, expected);
  web->WriteFrameBytes(expected);
  static_cast<DScnLayoutTxFileC*>(web->GetLayout())->WriteFrameRecord(bytes);
  EXPECT_EQ(bytes, expected);
  applet->WriteFrameBytes(expected);
  static_cast<DScnLayoutAppletC*>(applet->GetLayout())->WriteFrameRecord(bytes);
  EXPECT_EQ(bytes, expected);
  EXPECT_NE(dynamic_cast<DScnLayoutPassC*>(AddPassword()->GetLayout()), nullptr);
}

}  // namespace
