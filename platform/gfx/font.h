// Fonts: the installed families, the fontconfig file that maps the Windows faces courses name
// ("ＭＳ ゴシック", "ＭＳ 明朝", ...) to installed metric-compatible fonts, and the fonts text is
// measured and drawn with. Face names are CP932 bytes, as in course files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/gdi.h"
#include "platform/text/cp932.h"
#include "platform/types.h"

typedef struct _cairo cairo_t;

namespace platform::gfx {

// Names the fontconfig file (a native path) that is loaded on top of the system's configuration
// when fonts are first used. False when fonts are already in use with another file, or when the
// file cannot be read or parsed (fonts then run on the system configuration alone). Without a
// call the file "fonts.conf" in the program's folder is used when it is there.
bool UseFontConfigFile(const std::string& native_path);

// One installed family as the font list shows it.
struct FontFamily {
  std::string face;        // CP932; "@" in front marks the entry for vertical writing
  std::string full_name;   // CP932 full name of the family's regular face
  std::string style_name;  // CP932 style of that face ("Regular", ...)
  int charset = ANSI_CHARSET;  // SHIFTJIS_CHARSET when the font covers Japanese
  int pitch = VARIABLE_PITCH;  // FIXED_PITCH for monospaced fonts
  int type = TRUETYPE_FONTTYPE;
};

// Every installed family name (a font with a Japanese and an English name gives both), then every
// Windows face that the fontconfig file maps to an installed family (it counts as installed),
// then for each family that covers Japanese its "@" entry. Names without a CP932 form are left
// out. Unsorted.
std::vector<FontFamily> EnumerateFontFamilies();

// The Windows faces a fontconfig file maps: every <alias> whose first <family> is the face and
// whose later <family> elements (in prefer, accept or default) are the families it may become.
// UTF-8, in file order. Malformed parts are skipped.
struct FontAlias {
  std::string face;
  std::vector<std::string> targets;
};
std::vector<FontAlias> ReadFontAliases(std::string_view config_text);

// What a font is made from.
struct LogFont {
  std::string face;  // CP932; a leading "@" asks for vertical writing as well
  // Below 0: the character height (em size) in pixels; above 0: the cell height (ascent plus
  // descent); 0: a default height of 16 pixels.
  int height = 0;
  int width = 0;  // not used: characters keep their own proportions
  int escapement = 0;  // kVerticalEscapement: text runs from top to bottom
  int orientation = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  int charset = DEFAULT_CHARSET;
  int pitch = 0;
};

struct TextMetrics {
  int height = 0;   // cell height: ascent plus descent
  int ascent = 0;   // from the cell's top to the baseline
  int descent = 0;
  int average_char_width = 0;  // of a half-width character
  int max_char_width = 0;      // of a full-width character
};

class Font {
 public:
  // Makes the font. The face is found through fontconfig (so a mapped Windows face gives its
  // installed counterpart, an unknown face the configured default). Null when the face has no
  // UTF-8 form, the height is beyond 16384 pixels, or no font can be loaded at all.
  static std::unique_ptr<Font> Create(const LogFont& log_font);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const LogFont& log_font() const { return log_font_; }
  // Vertical writing: characters stand upright in a column that runs down and whose cell lies to
  // the left of the reference point; Latin text turns sideways as on a rotated baseline.
  bool vertical() const { return vertical_; }
  // The family fontconfig chose, UTF-8 (for diagnostics and tests).
  std::string resolved_family() const;

  // The advance of one character (one byte, or a lead and a trail byte) along the writing
  // direction, in whole pixels. Control characters measure as a blank, which is what is drawn
  // for them. Measured once per character and kept.
  int CharWidth(std::string_view character) const;
  // The advance of every character of a CP932 text, in order (what CharWidth gives for each).
  // Views measure the same texts at every paint, so a text is measured once and its widths kept
  // with the glyphs, shared by the fonts made from the same face, height and style; the widths
  // of at most kKeptRuns texts (and kKeptRunBytes bytes of text, a few screens' worth: the fonts
  // kept between paints keep theirs too) are kept, the oldest going first.
  void CharWidths(std::string_view text, std::vector<int>& widths) const;
  static constexpr size_t kKeptRuns = 2048;
  static constexpr size_t kKeptRunBytes = 128 * 1024;
  // How many texts' widths the font keeps now (for tests and diagnostics).
  size_t kept_runs() const;
  const TextMetrics& metrics() const;

  // Draws CP932 text with its cell's top-left at (x, y) (top-right of the column for vertical
  // writing) in the Cairo context's current source; character i starts after the widths dx[0..i)
  // of the bytes before it (a trail byte's entry is 0), or after the measured widths when dx is
  // null. Used by the device context.
  // Horizontal fonts without drawn lines show the glyphs they keep and skip the characters
  // that lie wholly outside the context's clip; the others show every character's Pango layout.
  void Render(cairo_t* cr, double x, double y, std::string_view text, const int* dx) const;
  // The same text shown through every character's Pango layout, whatever the font and the clip:
  // the drawing Render must match pixel for pixel.
  void RenderThroughLayouts(cairo_t* cr, double x, double y, std::string_view text,
                            const int* dx) const;

 private:
  struct Glyph;

 public:
  // The Pango objects, the glyphs and the metrics; shared by the fonts made from the same face,
  // height and style on one thread.
  struct Impl;

 private:
  explicit Font(std::shared_ptr<Impl> impl, const LogFont& log_font, bool vertical);
  static std::shared_ptr<Impl> MakeImpl(const std::string& face, const LogFont& log_font,
                                        bool vertical, int weight);
  static const Glyph& GlyphIn(Impl& impl, std::string_view character);
  // GlyphIn through the map by character code, laying the glyph out when it is new.
  static const Glyph& MappedGlyphIn(Impl& impl, std::string_view character);
  const Glyph& GlyphOf(std::string_view character) const;
  static void DescribeGlyphs(Glyph& glyph);
  void RenderDirect(cairo_t* cr, double x, double y, std::string_view text, const int* dx) const;

  std::shared_ptr<Impl> impl_;
  LogFont log_font_;
  bool vertical_;
};

// Length in bytes of the CP932 character that starts at text[i] (1 or 2; 1 for a lead byte at
// the very end).
inline size_t CharLength(std::string_view text, size_t i) {
  return platform::text::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()
             ? 2
             : 1;
}

}  // namespace platform::gfx
