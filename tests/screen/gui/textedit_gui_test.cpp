// A text frame edited in place under a display: the layout hands its text to the editor's window,
// the author types into the window, and the frame takes the edited text back when editing ends.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "content/richtext/gui/strediter_window.h"
#include "tests/screen/textframe_support.h"
#include "tests/support/wx_session.h"

namespace {

class TextEditGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    top_ = new wxFrame(nullptr, wxID_ANY, "screen", wxDefaultPosition, wxSize(400, 300));
    wxTheApp->SetTopWindow(top_);
  }
  void TearDown() override {
    if (top_) top_->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }

  void Char(wxWindow* window, wxChar c) {
    wxKeyEvent ch(wxEVT_CHAR);
    ch.m_keyCode = c < 0x80 ? static_cast<int>(c) : static_cast<int>(WXK_NONE);
    ch.m_uniChar = c;
    ch.SetEventObject(window);
    window->ProcessWindowEvent(ch);
  }

  vt_test::WxSession wx_;
  wxFrame* top_ = nullptr;
};

TEST_F(TextEditGuiTest, TypedTextComesBackIntoTheFrame) {
  text_test::TextScreen screen;
  DScnFrameTextC* frame = screen.Add({20, 30, 220, 70}, nullptr, nullptr, "start");
  auto* layout = static_cast<DScnLayoutTextC*>(frame->GetLayout());
  layout->UpdateOutline(&screen.tree->view);

  auto* window = new StrEditorWindow();
  layout->BeginEditText(&screen.tree->view, window->editor());
  EXPECT_EQ(window->editor().GetEditWidth(), 200);
  EXPECT_EQ(window->editor().GetEditHeight(), 40);
  window->editor().document().SetMeasurer(&screen.measurer);
  ASSERT_TRUE(window->Create(top_, wxID_ANY, wxRect(20, 30, 200, 40)));
  top_->Show();
  wxYield();

  const int modified = screen.tree->screen.modified;
  window->editor().document().SetCaretAndAnchor(5, -1);
  for (wxChar c : wxString(" typed")) Char(window, c);
  EXPECT_TRUE(window->editor().IsModified());
  std::string text;
  frame->GetDocument()->GetPlainText(text, true);
  EXPECT_EQ(text, "start") << "the frame keeps its text while the window edits a copy";

  layout->EndEditText(&screen.tree->view, window->editor());
  window->Destroy();
  wxYield();
  frame->GetDocument()->GetPlainText(text, true);
  EXPECT_EQ(text, "start typed");
  EXPECT_GT(screen.tree->screen.modified, modified);
  // The frame's text lays out in the frame's own coordinates again, wrapped at its width.
  EXPECT_EQ(frame->GetDocument()->GetCoord(), frame->GetCoordinates());
  EXPECT_EQ(frame->GetDocument()->GetWrapWidth(), 200);
}

}  // namespace
