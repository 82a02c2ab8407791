// The clickable-map editor's window under a display: areas drawn and moved with mouse events, keys,
// the picture shown in the window, and the drawing clipboard through the platform's clipboard.
#include "content/clickmap/gui/cmeditor_window.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "content/images/dib.h"
#include "core/gui/clipboard_wx.h"
#include "content/drawing/illustcore.h"
#include "content/images/png_glue.h"
#include "tests/support/temp_dir.h"
#include "tests/support/screen_pixels.h"

namespace {

// Answers the editor's request for a default target by writing into the string whose address comes
// in lparam; other messages are ignored.
class TargetHost : public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t lparam) override {
    if (message == UM_CMEDITOR_DEFAULT_TARGET) *reinterpret_cast<std::string*>(lparam) = "ok";
    return 0;
  }
};

// Builds a real frame with the editor window in it for each test. Mouse and Drag take picture
// coordinates and add the centring offset read at the end of SetUp.
class CMEditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 160 x 120 picture, red.
    std::vector<std::uint8_t> bgrx(160 * 120 * 4);
    // Byte 2 of each four is red.
    for (size_t i = 0; i < bgrx.size(); i += 4) bgrx[i + 2] = 220;
    const DibBytes dib = DibFromBgrx(160, 120, bgrx);
    PngWriteParams params;
    params.path = vt_test::InternalPath(dir_ / "red.png");
    params.dib = dib;
    ASSERT_TRUE(WritePngFromDIB(params));

    frame_ = new wxFrame(nullptr, wxID_ANY, "map", wxDefaultPosition, wxSize(400, 300));
    window_ = new CMEditorWindow();
    // The target host and the picture are set before Create, so the window has both from the
    // moment it exists.
    window_->SetParentTarget(&host_);
    window_->editor().SetImage(false, params.path, 160, 120, {});
    ASSERT_TRUE(window_->Create(frame_, wxID_ANY, wxRect(0, 0, 300, 220)));
    frame_->Show();
    wxYield();
    // Picture point (x, y) lies at window point (x + 70, y + 50) before the bars existed.
    offset_ = window_->editor().GetCentringOffset();
  }
  void TearDown() override {
    // Destroying the frame takes the child editor window with it. wxWidgets delays the deletion of
    // a top-level window, so the yield lets it happen while host_ and the picture's folder still
    // exist.
    frame_->Destroy();
    wxYield();
  }

  void Mouse(wxEventType type, int x, int y) {
    wxMouseEvent e(type);
    e.m_x = x + offset_.x;
    e.m_y = y + offset_.y;
    // The button counts as held for the press and for every motion, and as up only for the
    // release, as in a real drag.
    e.m_leftDown = type != wxEVT_LEFT_UP;
    e.SetEventObject(window_);
    // The handler runs before this call returns, so a test can check the result at once without a
    // yield.
    window_->GetEventHandler()->ProcessEvent(e);
  }
  // Two motions, one halfway, so the result must depend on the end point and not on the number of
  // moves.
  void Drag(int x0, int y0, int x1, int y1) {
    Mouse(wxEVT_LEFT_DOWN, x0, y0);
    Mouse(wxEVT_MOTION, (x0 + x1) / 2, (y0 + y1) / 2);
    Mouse(wxEVT_MOTION, x1, y1);
    Mouse(wxEVT_LEFT_UP, x1, y1);
  }
  void Key(int code, bool ctrl) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.m_controlDown = ctrl;
    e.SetEventObject(window_);
    window_->GetEventHandler()->ProcessEvent(e);
  }

  vt_test::TempDir dir_;
  TargetHost host_;
  wxFrame* frame_ = nullptr;
  CMEditorWindow* window_ = nullptr;
  VPoint offset_;
};

TEST_F(CMEditorWindowTest, MouseDrawsMovesAndDeletesAreas) {
  CtrlCMEditorC& editor = window_->editor();
  editor.SetToolMode(CtrlCMEditorC::kRectangleTool);
  Drag(10, 10, 10, 10);
  EXPECT_EQ(editor.GetAreaCount(), 0) << "a click without a move makes no area";
  Drag(10, 10, 60, 40);
  ASSERT_EQ(editor.GetAreaCount(), 1);
  EXPECT_EQ(editor.GetArea(0)->GetRect(), (VRect{10, 10, 60, 40}));

  editor.SetToolMode(CtrlCMEditorC::kCircleTool);
  // The drag spans 40 x 50; the circle takes the smaller side, so its bottom is 60 + 40 = 100.
  Drag(80, 60, 120, 110);
  ASSERT_EQ(editor.GetAreaCount(), 2);
  EXPECT_EQ(editor.GetArea(1)->GetRect(), (VRect{80, 60, 120, 100}));

  editor.SetToolMode(CtrlCMEditorC::kSelect);
  // The press falls inside the rectangle and the drag covers (10, 5), which is added to both its
  // corners.
  Drag(30, 20, 40, 25);
  EXPECT_EQ(editor.GetArea(0)->GetRect(), (VRect{20, 15, 70, 45})) << "moved by the drag";
  ClickAreaInfoC* info = nullptr;
  ASSERT_EQ(editor.GetSelectedAreaInfo(&info), 1);
  EXPECT_EQ(info->GetTarget(), "ok");

  Key('A', true);
  EXPECT_EQ(editor.GetSelection()->GetParts().size(), 2u);
  Key(WXK_DELETE, false);
  EXPECT_EQ(editor.GetAreaCount(), 0);
}

TEST_F(CMEditorWindowTest, ThePictureReachesTheWindowAsReadFromTheScreen) {
  window_->editor().SetToolMode(CtrlCMEditorC::kRectangleTool);
  Drag(20, 20, 100, 80);
  window_->Refresh();
  window_->Update();
  wxYield();
  ASSERT_TRUE(window_->editor().Paint());
  const platform::gfx::Bitmap* b = window_->editor().GetOffscreen().bitmap();
  ASSERT_NE(b, nullptr);
  // Picture point (5, 5) lies outside the area drawn from (20, 20), so the plain red must show
  // without any pattern.
  EXPECT_EQ(b->GetPixel(offset_.x + 5, offset_.y + 5), RGB(220, 0, 0));
  EXPECT_EQ(b->GetPixel(2, 2), CtrlCMEditorC::kBackground);
  // What the window shows is what the control painted.
  const wxImage image = vt_test::ReadFromTheScreen(window_, offset_.x, offset_.y, 50, 50);
  // The screen image starts at the picture's corner, so its (5, 5) is the pixel checked in the
  // offscreen bitmap above.
  EXPECT_EQ(image.GetRed(5, 5), 220);
  EXPECT_EQ(image.GetGreen(5, 5), 0);
}

TEST_F(CMEditorWindowTest, DrawingShapesTravelThroughThePlatformClipboard) {
  WxClipboardC clipboard;
  SetProgramClipboard(&clipboard);
  DIllustCoreC source;
  SDORubberC* s = source.NewShape();
  source.SetShapeStyle(s, SDORubberC::kRectangle, 1, 1, 0, 0, 0, 0, 0);
  // The shape is built in steps: a first point, the last point moved to the opposite corner, then
  // closed before it is selected and copied.
  source.StartShapePoints(s, 20, 30);
  source.MoveLastShapePoint(s, 60, 70);
  source.FinishOpenShape();
  source.SelectShape(s, false, false);
  ASSERT_TRUE(source.CopySelection());
  // A second, empty core, so the shape can reach it only through the clipboard.
  DIllustCoreC target;
  ASSERT_TRUE(target.PasteAt(100, 100));
  ASSERT_EQ(target.GetShapeCount(), 1);
  // The copied shape spans (20, 30) to (60, 70), 40 each way. Its top left lands on the paste
  // point and the size is kept.
  EXPECT_EQ(target.GetShapeRect(target.GetShape(0)), (VRect{100, 100, 140, 140}));
  // The clipboard object is local to this test, so the program's pointer to it is cleared before
  // it goes out of scope.
  SetProgramClipboard(nullptr);
}

}  // namespace
