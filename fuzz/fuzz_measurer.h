// A text measurer with fixed widths for the fuzz targets that lay out rich text: it keeps a run
// independent of the installed fonts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "content/richtext/docmeasure.h"
#include "core/strutil.h"
#include "core/vcoord.h"

class FixedMeasurer : public DocMeasurerC {
 public:
  int TextWidth(const VCoordC&, const std::string& text, const FONT_INFO&) const override {
    return CountChars(text) * 9;
  }
  void CharWidths(const VCoordC&, const std::string& text, const FONT_INFO&,
                  std::vector<int>& widths) const override {
    widths.assign(static_cast<std::size_t>(CountChars(text)), 9);
  }
  int ScrollBarWidth() const override { return 17; }
};
