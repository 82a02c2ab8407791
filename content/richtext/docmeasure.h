// How the rich-text layout measures its text. Layout, hit tests and caret placement go through
// one measurer, so that what the editor lays out is what it draws; tests put in a measurer of
// fixed widths to make line breaks and positions exact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/fontinfo.h"

class VCoordC;

class DocMeasurerC {
 public:
  virtual ~DocMeasurerC() = default;
  // The width of one line of text in the font, in the coordinate system's logical units.
  virtual int TextWidth(const VCoordC& coord, const std::string& text, const FONT_INFO& font) const = 0;
  // The width of every character of the text (a double-byte character is one) in device pixels.
  virtual void CharWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font,
                          std::vector<int>& widths) const = 0;
  // The widths of the text's prefixes in logical units, as TextWidth gives each: the first
  // character, the first two, and so on (a character as CharSizeAt steps). It may stop after the
  // first prefix of two or more characters wider than `limit`, which is all a line's wrap needs.
  // The default measures every prefix on its own.
  virtual void PrefixWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font,
                            std::int64_t limit, std::vector<int>& widths) const;
  // The width of a list box's vertical scroll bar, which the input of a mask area makes room for.
  virtual int ScrollBarWidth() const = 0;
};

// The measurer of documents that were given none: the installed fonts on the desktop.
const DocMeasurerC& ScreenDocMeasurer();
