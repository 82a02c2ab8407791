// The editor host window under a display: wx's mouse, focus, size, paint, cursor and scroll-bar
// events reach the editor's events interface in client pixels, the mouse is captured for a drag
// and free again before the editor hears the release, and what the editor declines goes on to
// wx's own handling.
#include "core/gui/editorhost.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "core/scrollcodes.h"
#include "platform/gfx/dc.h"
#include "tests/support/wx_session.h"
#include "tests/support/screen_pixels.h"

namespace {

// Writes down every call as text; answers what a test sets.
class RecordingEditor : public EditorEventsI {
 public:
  bool PaintEditor(platform::gfx::Dc& dc) override {
    calls.push_back("paint " + std::to_string(dc.width()) + "x" + std::to_string(dc.height()));
    dpi = {dc.dpi_x(), dc.dpi_y()};
    if (!paints) return false;
    cairo_set_source_rgb(dc.cairo(), 1, 0, 0);
    cairo_paint(dc.cairo());
    return true;
  }
  void OnClientSize(int width, int height) override {
    calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
  }
  void OnLButtonDown(int x, int y) override { Add("down", x, y); }
  void OnMouseMove(int x, int y) override { Add("move", x, y); }
  void OnLButtonUp(int x, int y) override {
    Add("up", x, y);
    captured_at_release = window != nullptr && window->HasCapture();
  }
  bool OnLButtonDblClk(int x, int y) override {
    Add("dclick", x, y);
    return takes_clicks;
  }
  bool OnRButtonDown(int x, int y) override {
    Add("right", x, y);
    return takes_clicks;
  }
  void OnFocusGained() override { calls.push_back("focus"); }
  void OnFocusLost() override { calls.push_back("blur"); }
  void OnScrollBar(int bar, int code, int position) override {
    calls.push_back("scroll " + std::to_string(bar) + " " + std::to_string(code) + " " + std::to_string(position));
  }
  int CursorIndex() const override {
    ++cursor_asked;
    return 12;
  }

  wxWindow* window = nullptr;
  bool paints = true;
  bool takes_clicks = true;
  bool captured_at_release = true;
  mutable int cursor_asked = 0;
  wxSize dpi;
  std::vector<std::string> calls;

 private:
  void Add(const char* what, int x, int y) {
    calls.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
  }
};

// The host with its scroll-bar services open to the tests.
class TestHost : public EditorHostWindow {
 public:
  using EditorHostWindow::PlaceScrollBar;
  using EditorHostWindow::ScrollBarOf;
};

class EditorHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    frame_ = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(400, 300));
    window_ = new TestHost();
    editor_.window = window_;
    ASSERT_TRUE(window_->CreateHost(frame_, wxID_ANY, wxRect(10, 10, 200, 120), wxWANTS_CHARS, &editor_));
    frame_->Show();
    wxYield();
    editor_.calls.clear();
  }
  void TearDown() override {
    if (window_ != nullptr && window_->HasCapture()) window_->ReleaseMouse();
    frame_->Destroy();
    wxYield();
  }

  // True when a handler took the event without passing it on.
  bool Send(wxEvent& event) {
    event.SetEventObject(window_);
    return window_->ProcessWindowEvent(event);
  }
  bool Mouse(wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    return Send(event);
  }
  // The colour the window shows at a client point, as #RRGGBB.
  std::string Shown(int x, int y) {
    const wxImage image = vt_test::ReadFromTheScreen(window_, x, y, 1, 1);
    const wxColour colour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
  }

  vt_test::WxSession wx_;
  RecordingEditor editor_;
  wxFrame* frame_ = nullptr;
  TestHost* window_ = nullptr;
};

TEST_F(EditorHostTest, ADragReachesTheEditorWithTheMouseCapturedUntilTheRelease) {
  EXPECT_TRUE(Mouse(wxEVT_LEFT_DOWN, 14, 5));
  EXPECT_TRUE(window_->HasCapture());
  EXPECT_TRUE(Mouse(wxEVT_MOTION, 36, 7));
  EXPECT_TRUE(Mouse(wxEVT_LEFT_UP, 40, 8));
  EXPECT_FALSE(window_->HasCapture());
  EXPECT_FALSE(editor_.captured_at_release) << "the editor hears the release with the mouse free";
  EXPECT_EQ(editor_.calls, (std::vector<std::string>{"down 14 5", "move 36 7", "up 40 8"}));

  // A capture taken away ends the drag as a release where the mouse is.
  wxMouseCaptureLostEvent lost(window_->GetId());
  editor_.calls.clear();
  Send(lost);
  ASSERT_EQ(editor_.calls.size(), 1u);
  EXPECT_EQ(editor_.calls[0].rfind("up ", 0), 0u) << editor_.calls[0];
}

TEST_F(EditorHostTest, WhatTheEditorDeclinesGoesOnToWx) {
  struct Row {
    const char* name;
    wxEventType type;
    bool takes;
    const char* call;  // what the editor hears
    bool handled;      // whether the event stops at the window
  };
  const Row rows[] = {
      {"double click taken", wxEVT_LEFT_DCLICK, true, "dclick 3 4", true},
      {"double click declined", wxEVT_LEFT_DCLICK, false, "dclick 3 4", false},
      {"right press taken", wxEVT_RIGHT_DOWN, true, "right 3 4", true},
      {"right press declined", wxEVT_RIGHT_DOWN, false, "right 3 4", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    editor_.calls.clear();
    editor_.takes_clicks = row.takes;
    EXPECT_EQ(Mouse(row.type, 3, 4), row.handled);
    EXPECT_EQ(editor_.calls, std::vector<std::string>{row.call});
  }

  // Focus changes reach the editor and go on; keys and characters go on unless a derived window
  // reads them.
  editor_.calls.clear();
  wxFocusEvent gained(wxEVT_SET_FOCUS, window_->GetId());
  wxFocusEvent lost(wxEVT_KILL_FOCUS, window_->GetId());
  EXPECT_FALSE(Send(gained));
  EXPECT_FALSE(Send(lost));
  EXPECT_EQ(editor_.calls, (std::vector<std::string>{"focus", "blur"}));
  for (const wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
    wxKeyEvent key(type);
    key.m_keyCode = 'A';
    EXPECT_FALSE(Send(key));
  }
}

TEST_F(EditorHostTest, ScrollBarsAreNumberedAndTheirRequestsReachTheEditor) {
  EXPECT_EQ(window_->PlaceScrollBar(2, wxID_ANY, {0, 0, 16, 100}), nullptr);
  EXPECT_EQ(window_->PlaceScrollBar(-1, wxID_ANY, {0, 0, 16, 100}), nullptr);
  EXPECT_EQ(window_->ScrollBarOf(0), nullptr);
  wxScrollBar* vertical = window_->PlaceScrollBar(0, 1930, {184, 0, 200, 100});
  wxScrollBar* horizontal = window_->PlaceScrollBar(1, 1931, {0, 104, 180, 120});
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  EXPECT_TRUE(vertical->IsVertical());
  EXPECT_FALSE(horizontal->IsVertical());
  EXPECT_EQ(vertical->GetId(), 1930);
  EXPECT_EQ(window_->ScrollBarOf(1), horizontal);
  // Placing a bar again moves the same bar.
  EXPECT_EQ(window_->PlaceScrollBar(0, 1930, {180, 0, 200, 104}), vertical);
  EXPECT_EQ(vertical->GetRect(), wxRect(180, 0, 20, 104));
  EXPECT_EQ(horizontal->GetRect(), wxRect(0, 104, 180, 16));

  struct Row {
    wxEventType type;
    int code;
  };
  const Row rows[] = {
      {wxEVT_SCROLL_LINEUP, SB_LINEUP},         {wxEVT_SCROLL_LINEDOWN, SB_LINEDOWN},
      {wxEVT_SCROLL_PAGEUP, SB_PAGEUP},         {wxEVT_SCROLL_PAGEDOWN, SB_PAGEDOWN},
      {wxEVT_SCROLL_TOP, SB_TOP},               {wxEVT_SCROLL_BOTTOM, SB_BOTTOM},
      {wxEVT_SCROLL_THUMBTRACK, SB_THUMBTRACK}, {wxEVT_SCROLL_THUMBRELEASE, SB_THUMBPOSITION},
  };
  for (const Row& row : rows) {
    for (wxScrollBar* bar : {vertical, horizontal}) {
      const int number = bar == vertical ? 0 : 1;
      SCOPED_TRACE(testing::Message() << "bar " << number << " code " << row.code);
      editor_.calls.clear();
      wxScrollEvent event(row.type, bar->GetId(), 7, bar->IsVertical() ? wxVERTICAL : wxHORIZONTAL);
      event.SetEventObject(bar);
      bar->GetEventHandler()->ProcessEvent(event);
      EXPECT_EQ(editor_.calls, std::vector<std::string>{"scroll " + std::to_string(number) + " " +
                                                        std::to_string(row.code) + " 7"});
    }
  }
}

TEST_F(EditorHostTest, SizePaintAndCursorReachTheEditorAsReadFromTheScreen) {
  window_->SetSize(10, 10, 180, 90);
  for (int i = 0; i < 5 && editor_.calls.empty(); ++i) wxYield();
  ASSERT_FALSE(editor_.calls.empty());
  EXPECT_EQ(editor_.calls.back(), "size 180x90");

  // The editor paints the whole client area at the screen's resolution.
  editor_.calls.clear();
  window_->Refresh();
  window_->Update();
  wxYield();
  ASSERT_FALSE(editor_.calls.empty());
  EXPECT_EQ(editor_.calls.back(), "paint 180x90");
  EXPECT_EQ(editor_.dpi, window_->ScreenDpi());
  EXPECT_EQ(Shown(50, 50), "#FF0000");

  // With nothing to show, the window shows its background colour.
  editor_.paints = false;
  window_->SetBackgroundColour(*wxGREEN);
  window_->Refresh();
  window_->Update();
  wxYield();
  EXPECT_EQ(Shown(50, 50), "#00FF00");

  wxSetCursorEvent cursor(5, 5);
  Send(cursor);
  EXPECT_EQ(editor_.cursor_asked, 1);
  EXPECT_TRUE(cursor.GetCursor().IsOk());
}

}  // namespace
