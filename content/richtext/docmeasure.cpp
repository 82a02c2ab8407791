#include "content/richtext/docmeasure.h"

#include "content/richtext/textmeasure.h"
#include "core/vcoord.h"

namespace {

// The room a list input of a mask answer leaves for its scroll bar: the width of a vertical
// scroll bar on the desktop the pages were designed for, at 96 dpi.
constexpr int kListScrollBarWidth = 17;

class ScreenMeasurer : public DocMeasurerC {
 public:
  int TextWidth(const VCoordC& coord, const std::string& text, const FONT_INFO& font) const override {
    VSize size;
    MeasureText(size, coord, text, 0, font);
    return size.cx;
  }
  void CharWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font,
                  std::vector<int>& widths) const override {
    MeasureCharWidths(coord, text, font, widths);
  }
  int ScrollBarWidth() const override { return kListScrollBarWidth; }
};

}  // namespace

const DocMeasurerC& ScreenDocMeasurer() {
  static const ScreenMeasurer measurer;
  return measurer;
}
