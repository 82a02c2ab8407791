/*
 * Builds the fixed colour list once, on first use, and finds the entry of a list nearest to a
 * colour by trying the entries in order.
 */
#include "content/images/palette.h"

namespace {

std::vector<COLORREF> MakeHalftone() {
  std::vector<COLORREF> p = {
      RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
      RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
      RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
  };
  const int levels[6] = {0, 95, 135, 175, 215, 255};
  // A cube colour lands at 16 + 36 * r + 6 * g + b by level number, so pure red (5, 0, 0) comes a
  // second time at 196.
  for (int r : levels)
    for (int g : levels)
      for (int b : levels) p.push_back(RGB(r, g, b));
  for (int k = 0; k < 24; ++k) p.push_back(RGB(8 + 10 * k, 8 + 10 * k, 8 + 10 * k));
  return p;
}

}  // namespace

const std::vector<COLORREF>& GetHalftoneColors() {
  static const std::vector<COLORREF> colors = MakeHalftone();
  return colors;
}

int PaletteIndexOf(const std::vector<COLORREF>& palette, COLORREF color) {
  int best = -1;
  long bestDistance = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    long dr = GetRValue(palette[i]) - GetRValue(color);
    long dg = GetGValue(palette[i]) - GetGValue(color);
    long db = GetBValue(palette[i]) - GetBValue(color);
    long d = dr * dr + dg * dg + db * db;
    // The strict comparison makes a search for pure red in the list above give 9, not 196.
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}
