// The choice labels of generated question pages broken into lines by the rich-text layout, the
// way a page shows them: laid out at 96 dpi, so that the page never depends on the desktop.
#pragma once

#include <string>

#include "core/labelwrap.h"

class DocMeasurerC;

class RichTextLabelWrapperC : public LabelWrapperI {
 public:
  // `measurer` (not owned; null: the installed fonts) measures the text.
  explicit RichTextLabelWrapperC(const DocMeasurerC* measurer = nullptr) : measurer_(measurer) {}

  // The document's lines of `text` in `font` without underline, wrapped at `width` when it is
  // above 0.
  StringList WrapLabel(const std::string& text, const FONT_INFO& font, int width) const override;

 private:
  const DocMeasurerC* measurer_;
};
