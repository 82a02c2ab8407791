// How the label of a choice breaks into lines on a page: the question-set writer asks, the rich
// text answers through this interface, which the program's start-up installs, so the writer never
// depends on the rich-text layout and tests give their own lines.
#pragma once

#include <string>

#include "core/fontinfo.h"
#include "core/strutil.h"

class LabelWrapperI {
 public:
  virtual ~LabelWrapperI() = default;
  // The lines the CP932 `text` takes in `font` at most `width` pixels wide at 96 dpi (0 or less:
  // it breaks only where the text itself does).
  virtual StringList WrapLabel(const std::string& text, const FONT_INFO& font, int width) const = 0;
};

// Installs `wrapper` (not owned; null removes it) and returns the one before.
const LabelWrapperI* SetLabelWrapper(const LabelWrapperI* wrapper);
// The installed wrapper; null when none is.
const LabelWrapperI* GetLabelWrapper();
