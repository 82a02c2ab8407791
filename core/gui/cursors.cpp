#include "core/gui/cursors.h"

#include <wx/image.h>

#include <array>
#include <string_view>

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

}  // namespace

wxImage ProgramCursorImage(int resource) {
  if (resource == 386) return FromPicture(kVerticalIBeam.data(), kVerticalIBeam.size(), 16, 16);
  return wxImage();
}

wxCursor CursorOf(const EditorCursor* cursor) {
  if (cursor == nullptr) return wxCursor(wxCURSOR_ARROW);
  if (cursor->kind == EditorCursor::Kind::System) return wxCursor(StockShape(cursor->id));
  const wxImage picture = ProgramCursorImage(cursor->id);
  return picture.IsOk() ? wxCursor(picture) : wxCursor(wxCURSOR_ARROW);
}

wxCursor CursorOfIndex(int index) { return CursorOf(GdiObjCacheC::Instance().GetCursor(index)); }
