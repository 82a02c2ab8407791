// The in-place editor's window under a display: typing, mouse selection, the clipboard with the
// editor's own format, and committed input-method text.
#include "content/richtext/gui/strediter_window.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "../doc_fixtures.h"
#include "tests/support/gfx_support.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace {

// The wx application comes from wx_environment.cpp, shared by the window tests of this folder.

// A frame holding one editor window over an empty document, laid out with fixed widths.
class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "editor", wxDefaultPosition, wxSize(400, 300));
    window_ = new StrEditorWindow();
    window_->editor().SetDocument(0, CtrlStrEditorC::kInPlace, DocDataC(), 300, 40);
    window_->editor().document().SetMeasurer(&measurer_);
    window_->editor().document().SetWrapWidth(300);
    ASSERT_TRUE(window_->Create(frame_, 1970, wxRect(10, 10, 300, 40)));
    frame_->Show();
    wxYield();
  }
  void TearDown() override {
    frame_->Destroy();
    wxYield();
  }

  void Key(int code, bool ctrl = false, bool shift = false) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    down.m_controlDown = ctrl;
    down.m_shiftDown = shift;
    down.SetEventObject(window_);
    window_->ProcessWindowEvent(down);
  }
  void Char(wxChar c) {
    wxKeyEvent ch(wxEVT_CHAR);
    ch.m_keyCode = c < 0x80 ? static_cast<int>(c) : static_cast<int>(WXK_NONE);
    ch.m_uniChar = c;
    ch.SetEventObject(window_);
    window_->ProcessWindowEvent(ch);
  }
  void Type(const wxString& text) {
    for (wxUniChar c : text) {
      if (c == '\n') {
        Key(WXK_RETURN);
        Char(WXK_RETURN);
      } else {
        Char(c.GetValue());
      }
    }
  }
  void Mouse(wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(window_);
    window_->ProcessWindowEvent(event);
  }
  std::string Text() const {
    std::string text;
    window_->editor().document().GetPlainText(text, true);
    return text;
  }
  DocDataC& Doc() { return window_->editor().document(); }

  vt_test::FixedMeasurer measurer_;
  wxFrame* frame_ = nullptr;
  StrEditorWindow* window_ = nullptr;
};

}  // namespace

TEST_F(EditorWindowTest, TypingAndKeys) {
  Type("ab\ncd");
  EXPECT_EQ(Text(), "ab\r\ncd");
  EXPECT_EQ(Doc().GetCaret(), 5);
  Key(WXK_BACK);
  Char(WXK_BACK);
  Key(WXK_LEFT);
  Key(WXK_LEFT, false, true);
  EXPECT_EQ(Doc().GetAnchor(), 3);
  EXPECT_EQ(Doc().GetCaret(), 2);
  Key('A', true);
  EXPECT_EQ(Doc().GetAnchor(), 0);
  EXPECT_EQ(Doc().GetCaret(), 4);
  Key(WXK_DELETE);
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(window_->editor().IsModified());
  // The window paints through the drawing layer.
  window_->Refresh();
  window_->Update();
  // The caret lives in the window.
  ASSERT_NE(window_->GetCaret(), nullptr);
  EXPECT_EQ(window_->GetCaret()->GetPosition(), wxPoint(0, 0));
}

TEST_F(EditorWindowTest, MouseSelection) {
  Type("abcdefgh");
  Mouse(wxEVT_LEFT_DOWN, 14, 5);
  Mouse(wxEVT_MOTION, 36, 5);
  Mouse(wxEVT_LEFT_UP, 36, 5);
  EXPECT_EQ(Doc().GetAnchor(), 1);
  EXPECT_EQ(Doc().GetCaret(), 4);
  EXPECT_FALSE(window_->HasCapture());
}

TEST_F(EditorWindowTest, ClipboardCopyAndPasteInTheEditorsOwnFormat) {
  Type("abcd");
  FONT_INFO bold;
  bold.bold = 1;
  Doc().SetCaretAndAnchor(3, 1);
  window_->editor().SetFormat(false, FONT_BOLD, bold);
  window_->editor().Copy();
  {
    wxClipboardLocker lock;
    ASSERT_TRUE(!!lock);
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(kDocTextClipboardFormat)));
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
    EXPECT_EQ(text.GetText(), "bc");
  }
  // Pasted at the end, the letters keep their format and the caret stays before them.
  Doc().SetCaretAndAnchor(4, -1);
  window_->editor().Paste();
  EXPECT_EQ(Text(), "abcdbc");
  EXPECT_EQ(Doc().GetCaret(), 4);
  EXPECT_EQ(Doc().GetFontAt(4).bold, 1);
  EXPECT_EQ(Doc().GetFontAt(5).bold, 1);
  EXPECT_EQ(Doc().GetFontAt(3).bold, 0);

  // Plain text from another program: converted to CP932, the caret behind it.
  {
    wxClipboardLocker lock;
    ASSERT_TRUE(!!lock);
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("日本\nx")));
  }
  Doc().SetCaretAndAnchor(0, -1);
  window_->editor().Paste();
  EXPECT_EQ(Text(), Sjis("日本\r\nxabcdbc"));
  EXPECT_EQ(Doc().GetCaret(), 4);
}

TEST_F(EditorWindowTest, CommittedInputMethodTextIsInsertedByWholeCharacters) {
  Type("ab");
  Key(WXK_LEFT);
  // GTK hands committed text to the window one character at a time.
  Type(wxString::FromUTF8("日本語"));
  EXPECT_EQ(Text(), Sjis("a日本語b"));
  EXPECT_EQ(Doc().GetCaret(), 4);
  // Half-width katakana is a single byte in CP932; a character without a CP932 form is left out.
  window_->InsertCommittedText(wxString::FromUTF8("ｱ😀"));
  EXPECT_EQ(Text(), Sjis("a日本語ｱb"));
  EXPECT_EQ(Doc().GetCaret(), 5);
}

TEST_F(EditorWindowTest, DoubleClickOnAnAreaReachesTheParent) {
  Type("abcdefgh");
  Doc().SetCaretAndAnchor(7, 5);
  const int id = window_->editor().AddTextArea();
  std::vector<int> clicked;
  frame_->Bind(EVT_STR_EDITOR_AREA_DCLICK, [&](StrEditorAreaEvent& e) { clicked.push_back(e.GetInt()); });
  Mouse(wxEVT_LEFT_DCLICK, 55, 5);
  Mouse(wxEVT_LEFT_DCLICK, 14, 5);
  EXPECT_EQ(clicked, std::vector<int>{id});
}

TEST_F(EditorWindowTest, ContextMenuRequestsAndToolTipsOfAreas) {
  Type("abcdefgh");
  Doc().SetCaretAndAnchor(7, 5);
  const int id = window_->editor().AddTextArea();
  window_->editor().SetTextAreaData(id, std::make_unique<TXAreaDataC>(TXAreaDataC::kMask));

  // An owner that takes the request gets the submenu: 0 with a selection, 1 without.
  std::vector<int> submenus;
  frame_->Bind(EVT_STR_EDITOR_CONTEXT_MENU, [&](StrEditorAreaEvent& e) { submenus.push_back(e.GetInt()); });
  Mouse(wxEVT_RIGHT_DOWN, 5, 5);
  Doc().SetCaretAndAnchor(3, -1);
  Mouse(wxEVT_RIGHT_DOWN, 5, 5);
  EXPECT_EQ(submenus, (std::vector<int>{0, 1}));

  // Resting on the area shows its tip text; plain text shows none.
  Mouse(wxEVT_MOTION, 55, 5);
  ASSERT_NE(window_->GetToolTip(), nullptr);
  EXPECT_EQ(window_->GetToolTipText(), wxString::FromUTF8("マスク"));
  Mouse(wxEVT_MOTION, 14, 5);
  EXPECT_EQ(window_->GetToolTip(), nullptr);
}
