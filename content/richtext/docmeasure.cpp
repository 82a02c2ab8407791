#include "content/richtext/docmeasure.h"

#include <algorithm>

#include "content/richtext/textmeasure.h"
#include "core/strutil.h"
#include "core/vcoord.h"

void DocMeasurerC::PrefixWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font,
                                std::int64_t limit, std::vector<int>& widths) const {
  widths.clear();
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t next = std::min(pos + static_cast<std::size_t>(CharSizeAt(text, pos)), text.size());
    const int width = TextWidth(coord, text.substr(0, next), font);
    widths.push_back(width);
    if (widths.size() > 1 && width > limit) return;
    pos = next;
  }
}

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
  void PrefixWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font, std::int64_t limit,
                    std::vector<int>& widths) const override {
    // A text of several lines measures as its widest line: only single lines are summed.
    if (text.find_first_of("\r\n") != std::string::npos) {
      DocMeasurerC::PrefixWidths(coord, text, font, limit, widths);
      return;
    }
    MeasurePrefixWidths(coord, text, font, limit, widths);
  }
  int ScrollBarWidth() const override { return kListScrollBarWidth; }
};

}  // namespace

const DocMeasurerC& ScreenDocMeasurer() {
  static const ScreenMeasurer measurer;
  return measurer;
}
