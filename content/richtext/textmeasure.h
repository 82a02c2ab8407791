// Text measured character by character, so that what the editors lay out is what they draw:
// every character's width is measured once with the font, lines are broken by those widths, and
// drawing hands the same widths to the device context. A double-byte character is one character,
// always measured and drawn as a pair, and a line never ends between its two bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/fontinfo.h"
#include "core/fontlist.h"
#include "core/vcoord.h"
#include "platform/gfx/dc.h"
#include "platform/types.h"

class TextMeasureC {
 public:
  // Fonts come from the given list (the program's by default) and go back to it.
  explicit TextMeasureC(FontListC& fonts = FontListC::Instance());
  ~TextMeasureC();
  TextMeasureC(const TextMeasureC&) = delete;
  TextMeasureC& operator=(const TextMeasureC&) = delete;

  // Takes a copy of `count` bytes of CP932 text (below 0: up to the terminating zero) and
  // measures it with `dc` (null: the measuring device context). Nothing for a null text.
  void SetText(platform::gfx::Dc* dc, const char* text, int count = -1);
  // Chooses the font: the face (the list's default face when it is null or not installed), the
  // size (size_y is the character height and the line height, in device pixels), bold, italic
  // and vertical writing; the text is measured again.
  void SetFont(platform::gfx::Dc* dc, const char* face, int size_x, int size_y, bool bold,
               bool italic, bool vertical);

  // The widest line and the number of lines times the line height, lines filled greedily up to
  // `wrap_width` (one line for 0 or less; a character wider than the wrap width gets a line of
  // its own). Line breaks in the text are not special: callers split lines first. (0, 0) for
  // an empty text or when nothing can be measured.
  VSize GetExtent(platform::gfx::Dc* dc, int wrap_width);
  // Draws the text with its first line's top-left at (x, y), line i at y + i x line height, on a
  // transparent background; control characters show as blanks.
  void Draw(platform::gfx::Dc* dc, int x, int y, int wrap_width);
  // The sum of the character widths; 0 without text or font.
  int GetTotalWidth(platform::gfx::Dc* dc);
  // Every character's width in order (empty without text or font).
  void GetCharWidths(platform::gfx::Dc* dc, std::vector<int>& widths);

  const std::string& text() const { return text_; }
  int GetCharCount() const { return char_count_; }
  const std::string& face() const { return face_; }
  VSize size() const { return size_; }
  const platform::gfx::Font* font() const { return font_; }

 private:
  // Measures the widths when they are missing; false when there is no font or text.
  bool EnsureWidths(platform::gfx::Dc* dc);
  // Each line as (first character, number of characters).
  std::vector<std::pair<int, int>> BreakLines(int wrap_width) const;
  void DrawSubRun(platform::gfx::Dc& dc, int x, int y, int first, int count);

  FontListC& fonts_;
  std::string text_;
  bool has_text_ = false;
  std::vector<int> starts_;  // byte offset of each character
  int char_count_ = 0;
  std::string face_;
  VSize size_{37, 37};
  bool bold_ = false;
  bool italic_ = false;
  bool vertical_ = false;
  const platform::gfx::Font* font_ = nullptr;
  std::optional<std::vector<int>> widths_;
};

// The size of a text frame's text in the coordinate system's logical units: the text split into
// lines at CR, LF or CR LF, each measured in the format's face (its "@" form for vertical writing
// when that is installed), bold and italic at the format's size converted through the coordinate
// system; the widest line, and the line count times the line pitch (device pixels).
void MeasureText(VSize& size, const VCoordC& coord, const std::string& text, int line_pitch,
                 const FONT_INFO& font);

// The widths of the text's prefixes of one, two, ... characters in logical units, each what
// MeasureText gives for that prefix when the text holds no line break (a character's width does
// not depend on its neighbours, so the prefixes are sums of the characters' widths); stops after
// the first prefix of two or more characters wider than `limit`.
void MeasurePrefixWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font,
                         std::int64_t limit, std::vector<int>& widths);

// The width in device pixels of every character of the text in that font, in order.
void MeasureCharWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font,
                       std::vector<int>& widths);
