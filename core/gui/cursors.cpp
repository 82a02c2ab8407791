#include "core/gui/cursors.h"

#include <wx/image.h>

#include <array>
#include <memory>
#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/drawobjects.h"

namespace {

// The I-beam of vertical writing: the ordinary I-beam turned a quarter, so the beam lies across
// the column as the caret does. '#' black, '.' white, anything else transparent.
constexpr std::array<std::string_view, 7> kVerticalIBeam = {
    "..      ..",
    "#.      .#",
    "#........#",
    "##########",
    "#........#",
    "#.      .#",
    "..      ..",
};

wxImage FromPicture(const std::string_view* rows, size_t count, int hotspot_x, int hotspot_y) {
  // Cursor images are 32 by 32; the picture sits with its hot spot at the given point.
  constexpr int kSize = 32;
  wxImage image(kSize, kSize);
  image.SetMaskColour(255, 0, 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) image.SetRGB(x, y, 255, 0, 255);
  const int width = count > 0 ? static_cast<int>(rows[0].size()) : 0;
  const int left = hotspot_x - width / 2;
  const int top = hotspot_y - static_cast<int>(count) / 2;
  for (size_t row = 0; row < count; ++row) {
    for (size_t col = 0; col < rows[row].size(); ++col) {
      const int x = left + static_cast<int>(col);
      const int y = top + static_cast<int>(row);
      if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
      if (rows[row][col] == '#') image.SetRGB(x, y, 0, 0, 0);
      if (rows[row][col] == '.') image.SetRGB(x, y, 255, 255, 255);
    }
  }
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotspot_x);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotspot_y);
  return image;
}

wxStockCursor StockShape(int shape) {
  switch (shape) {
    case EditorCursor::kSizeAll: return wxCURSOR_SIZING;
    case EditorCursor::kSizeNWSE: return wxCURSOR_SIZENWSE;
    case EditorCursor::kSizeNESW: return wxCURSOR_SIZENESW;
    case EditorCursor::kSizeNS: return wxCURSOR_SIZENS;
    case EditorCursor::kSizeWE: return wxCURSOR_SIZEWE;
    case EditorCursor::kIBeam: return wxCURSOR_IBEAM;
    case EditorCursor::kCross: return wxCURSOR_CROSS;
    default: return wxCURSOR_ARROW;
  }
}

// The flowchart's cursors: the arrow with a small mark of what the next click does, drawn with the
// drawing layer as the flow boxes are. Hot spot at the arrow's tip.
constexpr COLORREF kCursorBackground = 0xFF00FF;  // magenta, the mask
constexpr int kArrowTip = 1;

void DrawArrow(platform::gfx::Dc& dc) {
  const VPoint arrow[] = {{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}};
  dc.Polygon(arrow, static_cast<int>(std::size(arrow)));
}

void DrawFlowMark(platform::gfx::Dc& dc, int resource) {
  switch (resource) {
    case 380: {
      // Joining an arm: a line that comes in from the right and bends down onto a junction.
      const VPoint bend[] = {{29, 17}, {21, 17}, {21, 28}};
      dc.Polyline(bend, 3);
      const VPoint head[] = {{18, 25}, {24, 25}, {21, 29}};
      dc.Polygon(head, 3);
      const VPoint main[] = {{15, 30}, {28, 30}};
      dc.Polyline(main, 2);
      break;
    }
    case 381:
      // A screen group: a box with double sides.
      dc.Rectangle(15, 18, 30, 29);
      dc.MoveTo(18, 18);
      dc.LineTo(18, 29);
      dc.MoveTo(27, 18);
      dc.LineTo(27, 29);
      break;
    case 382:
      // A screen: a plain box.
      dc.Rectangle(16, 18, 30, 29);
      break;
    case 383: {
      // A branch: a diamond.
      const VPoint diamond[] = {{23, 16}, {30, 23}, {23, 30}, {16, 23}};
      dc.Polygon(diamond, 4);
      break;
    }
    default:
      break;
  }
}

wxImage FlowCursorImage(int resource) {
  constexpr int kSize = 32;
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(kSize, kSize);
  if (!bitmap) return wxImage();
  platform::gfx::Dc dc(bitmap.get());
  dc.FillSolidRect(VRect{0, 0, kSize, kSize}, kCursorBackground);
  std::unique_ptr<platform::gfx::Brush> white = platform::gfx::Brush::CreateSolid(0xFFFFFF);
  dc.SelectPen(&platform::gfx::Pen::Black());
  dc.SelectBrush(white.get());
  DrawArrow(dc);
  DrawFlowMark(dc, resource);
  dc.SelectBrush(nullptr);
  dc.SelectPen(nullptr);

  wxImage image(kSize, kSize);
  image.SetMaskColour(255, 0, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>((c >> 16) & 0xFF);
      if (c == kCursorBackground || c == platform::gfx::CLR_INVALID) {
        image.SetRGB(x, y, 255, 0, 255);
      } else if (r + g + b < 3 * 128 || (r > 200 && b > 200 && g < 100)) {
        // Dark pixels and the edge blended with the background: black.
        image.SetRGB(x, y, 0, 0, 0);
      } else {
        image.SetRGB(x, y, 255, 255, 255);
      }
    }
  }
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, kArrowTip);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, kArrowTip);
  return image;
}

// The frame-insert cursors of the screen view: a cross hair whose centre is the hot spot, for
// placing a corner to the pixel, with a mark below right: an empty frame while the first corner is
// still to be placed (384), and while the rectangle is being dragged out (385) the same frame with
// the arrow of its corner being pulled.
constexpr int kInsertHotSpot = 15;

class CursorCanvas {
 public:
  CursorCanvas() : image_(32, 32) {
    image_.SetMaskColour(255, 0, 255);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) image_.SetRGB(x, y, 255, 0, 255);
  }
  void Black(int x, int y) { image_.SetRGB(x, y, 0, 0, 0); }
  // White only where nothing is drawn yet: the rim that keeps black lines visible on dark pages.
  void Rim(int x, int y) {
    if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
    if (image_.GetRed(x, y) == 255 && image_.GetGreen(x, y) == 0 && image_.GetBlue(x, y) == 255)
      image_.SetRGB(x, y, 255, 255, 255);
  }
  void BlackWithRim(int x, int y) {
    Black(x, y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) Rim(x + dx, y + dy);
  }
  void White(int x, int y) { image_.SetRGB(x, y, 255, 255, 255); }
  wxImage Take(int hotspot_x, int hotspot_y) {
    image_.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotspot_x);
    image_.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotspot_y);
    return image_;
  }

 private:
  wxImage image_;
};

wxImage InsertCursorImage(int resource) {
  CursorCanvas canvas;
  constexpr int c = kInsertHotSpot;
  // The cross hair: arms of 9 pixels with the centre pixel left open, so the point under it shows.
  for (int d = 2; d <= 10; ++d) {
    canvas.BlackWithRim(c - d, c);
    canvas.BlackWithRim(c + d, c);
    canvas.BlackWithRim(c, c - d);
    canvas.BlackWithRim(c, c + d);
  }
  // The frame mark: a white box with a black outline.
  constexpr int left = 19, top = 19, right = 29, bottom = 27;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      if (x == left || x == right || y == top || y == bottom)
        canvas.BlackWithRim(x, y);
      else
        canvas.White(x, y);
    }
  if (resource == 385) {
    // The corner being pulled: a diagonal from the frame's top left to beyond its bottom right,
    // with an arrow head there.
    constexpr int tip_x = 30, tip_y = 29;
    for (int d = 0; d <= 9; ++d) canvas.BlackWithRim(left + 1 + d, top + 1 + d * 8 / 9);
    for (int d = 0; d <= 3; ++d) {
      canvas.BlackWithRim(tip_x - d, tip_y);
      canvas.BlackWithRim(tip_x, tip_y - d);
    }
  }
  return canvas.Take(c, c);
}

}  // namespace

wxImage ProgramCursorImage(int resource) {
  if (resource == 384 || resource == 385) return InsertCursorImage(resource);
  if (resource == 386) return FromPicture(kVerticalIBeam.data(), kVerticalIBeam.size(), 16, 16);
  if (resource >= 380 && resource <= 383) return FlowCursorImage(resource);
  return wxImage();
}

wxCursor CursorOf(const EditorCursor* cursor) {
  if (cursor == nullptr) return wxCursor(wxCURSOR_ARROW);
  if (cursor->kind == EditorCursor::Kind::System) return wxCursor(StockShape(cursor->id));
  const wxImage picture = ProgramCursorImage(cursor->id);
  return picture.IsOk() ? wxCursor(picture) : wxCursor(wxCURSOR_ARROW);
}

wxCursor CursorOfIndex(int index) { return CursorOf(GdiObjCacheC::Instance().GetCursor(index)); }
