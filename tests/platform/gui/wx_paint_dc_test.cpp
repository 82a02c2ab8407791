// A device context over a window's paint DC, under a display: it covers the client area and what
// it draws, at its origin, reaches the window.
#include "platform/gui/wx_paint_dc.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/window.h>

#include <memory>

#include "tests/support/wx_session.h"
#include "tests/support/screen_pixels.h"

extern "C" const char* __lsan_default_suppressions() { return vt_test::kGtkLeakSuppressions; }

namespace {

using platform::gfx::Dc;

// Paints itself green with a red 20 x 10 block at logical (0, 0) of a device context whose
// origin is (10, 5), and remembers what the device context said about itself.
class PaintedWindow : public wxWindow {
 public:
  explicit PaintedWindow(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(60, 40)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PaintedWindow::OnPaint, this);
  }

  int paints = 0;
  bool had_dc = false;
  VSize size;
  int dpi = 0;

 private:
  void OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    ++paints;
    std::unique_ptr<Dc> dc = platform::gfx::WindowPaintDc(paint);
    had_dc = dc != nullptr;
    if (!dc) return;
    size = {dc->width(), dc->height()};
    dpi = dc->dpi_x();
    dc->FillSolidRect({0, 0, 60, 40}, RGB(0, 255, 0));
    dc->SetViewportOrg(10, 5);
    dc->FillSolidRect({0, 0, 20, 10}, RGB(255, 0, 0));
  }
};

TEST(WindowPaintDc, DrawsOnTheWindowBeingPaintedAsReadFromTheScreen) {
  vt_test::WxSession wx;
  ASSERT_TRUE(wx.started());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(200, 150));
  auto* window = new PaintedWindow(frame);
  frame->Show();
  window->Refresh();
  window->Update();
  wxYield();
  ASSERT_GT(window->paints, 0);
  ASSERT_TRUE(window->had_dc);
  const wxSize client = window->GetClientSize();
  EXPECT_EQ(window->size, (VSize{client.x, client.y}));
  EXPECT_GT(window->dpi, 0);

  // What the window shows: the red block moved by the origin, green around it.
  const wxImage image = vt_test::ReadFromTheScreen(window, 0, 0, 40, 20);
  struct Probe {
    int x, y;
    int red, green;
  } probes[] = {{5, 2, 0, 255}, {12, 7, 255, 0}, {29, 14, 255, 0}, {31, 14, 0, 255}, {12, 16, 0, 255}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(image.GetRed(p.x, p.y), p.red);
    EXPECT_EQ(image.GetGreen(p.x, p.y), p.green);
  }
  frame->Destroy();
  wxTheApp->ProcessIdle();
}

}  // namespace
