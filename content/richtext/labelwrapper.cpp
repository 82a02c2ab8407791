/*
 * Breaks a label into lines by laying it out in a temporary document, which gets its coordinate
 * object, measurer, wrap width and font before the text goes in.
 */
#include "content/richtext/labelwrapper.h"

#include "content/richtext/docdata.h"
#include "content/richtext/docmeasure.h"
#include "core/vcoord.h"

StringList RichTextLabelWrapperC::WrapLabel(const std::string& text, const FONT_INFO& font, int width) const {
  VCoordC coord;
  coord.SetDevice(0, 0, 96, 96);
  coord.SetOrigin(0, 0);
  coord.SetScrollPos(0, 0);
  DocDataC doc;
  doc.SetCoord(&coord);
  if (measurer_ != nullptr) doc.SetMeasurer(measurer_);
  if (width > 0) doc.SetWrapWidth(width);
  doc.SetDefaultFont(FONT_FULL & ~FONT_UNDERLINE, &font);
  doc.Empty();
  doc.InsertText(text);
  StringList lines;
  doc.GetLineTexts(lines);
  return lines;
}
