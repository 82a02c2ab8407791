/*
 * Measures CP932 text one character at a time, then lays out and draws from those same widths.
 * TextMeasureC needs both a text and a font, set in either order: each setter drops the cached
 * widths and calls EnsureWidths, which fills them once both are present. GetExtent and Draw share
 * BreakLines, so for the same wrap width the drawn lines are the ones the extent was computed
 * from. The free functions set up a temporary object through SetFormatFont; MeasurePrefixWidths
 * takes only its font and adds up the character widths itself, so it can stop early.
 */
#include "content/richtext/textmeasure.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/strutil.h"

using platform::gfx::Dc;
using platform::gfx::Font;

TextMeasureC::TextMeasureC(FontListC& fonts) : fonts_(fonts) {}

TextMeasureC::~TextMeasureC() { fonts_.ReleaseFont(font_); }

void TextMeasureC::SetText(Dc* dc, const char* text, int count) {
  if (!text) return;
  size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  text_.assign(text, n);
  has_text_ = true;
  starts_.clear();
  // Stepping by whole characters lets a character index be turned back into a byte offset: a
  // single-byte character followed by a double-byte one gives 0 and 1.
  for (size_t i = 0; i < text_.size(); i += platform::gfx::CharLength(text_, i))
    starts_.push_back(static_cast<int>(i));
  char_count_ = static_cast<int>(starts_.size());
  widths_.reset();
  EnsureWidths(dc);
}

void TextMeasureC::SetFont(Dc* dc, const char* face, int size_x, int size_y, bool bold,
                           bool italic, bool vertical) {
  if (!face || fonts_.FindFace(face) < 0) face = fonts_.GetDefaultFace().c_str();
  face_ = face;
  size_ = {size_x, size_y};
  bold_ = bold;
  italic_ = italic;
  vertical_ = vertical;
  fonts_.ReleaseFont(font_);
  font_ = fonts_.CreateFont(face_.c_str(), size_, bold_, italic_, vertical_);
  widths_.reset();
  EnsureWidths(dc);
}

// The widths belong to the current text and font, so a change to either must reset them. has_text_
// is tested rather than the text's length, so an empty text that was set still counts as measured.
bool TextMeasureC::EnsureWidths(Dc* dc) {
  if (widths_) return true;
  if (!font_ || !has_text_) return false;
  Dc& target = dc ? *dc : platform::gfx::MeasuringDc();
  const Font* old = target.SelectFont(font_);
  // The font keeps the widths of the texts it measured: a view measuring its texts at every
  // paint measures each once.
  std::vector<int> widths;
  target.GetCharWidths(text_, widths);
  target.SelectFont(old);
  widths_ = std::move(widths);
  return true;
}

// Reads widths_ unchecked, so EnsureWidths must have succeeded before. With widths 10, 10, 10 and
// a wrap width of 25, the third character would reach 30, which gives the lines (0, 2) and (2, 1).
std::vector<std::pair<int, int>> TextMeasureC::BreakLines(int wrap_width) const {
  std::vector<std::pair<int, int>> lines;
  const std::vector<int>& w = *widths_;
  if (w.empty()) return lines;
  if (wrap_width <= 0) {
    lines.push_back({0, static_cast<int>(w.size())});
    return lines;
  }
  int first = 0, width = 0;
  for (int i = 0; i < static_cast<int>(w.size()); ++i) {
    // Requiring i > first keeps a line from being closed empty: a character wider than the wrap
    // width is still accepted as the first of its line, and the break comes after it.
    if (i > first && width + w[static_cast<size_t>(i)] > wrap_width) {
      lines.push_back({first, i - first});
      first = i;
      width = 0;
    }
    width += w[static_cast<size_t>(i)];
  }
  // The loop closes a line only when another begins, so the last one is still open here.
  lines.push_back({first, static_cast<int>(w.size()) - first});
  return lines;
}

VSize TextMeasureC::GetExtent(Dc* dc, int wrap_width) {
  if (text_.empty() || !EnsureWidths(dc)) return {};
  std::vector<std::pair<int, int>> lines = BreakLines(wrap_width);
  int widest = 0;
  for (const auto& [first, count] : lines) {
    int width = 0;
    for (int i = first; i < first + count; ++i) width += (*widths_)[static_cast<size_t>(i)];
    widest = std::max(widest, width);
  }
  return {widest, static_cast<int>(lines.size()) * size_.cy};
}

int TextMeasureC::GetTotalWidth(Dc* dc) {
  if (!EnsureWidths(dc)) return 0;
  int total = 0;
  for (int w : *widths_) total += w;
  return total;
}

void TextMeasureC::GetCharWidths(Dc* dc, std::vector<int>& widths) {
  widths.clear();
  if (!EnsureWidths(dc)) return;
  widths = *widths_;
}

void TextMeasureC::Draw(Dc* dc, int x, int y, int wrap_width) {
  if (!dc || text_.empty() || !EnsureWidths(dc)) return;
  int old_mode = dc->SetBkMode(platform::gfx::TRANSPARENT);
  const Font* old_font = dc->SelectFont(font_);
  if (wrap_width > 0) {
    std::vector<std::pair<int, int>> lines = BreakLines(wrap_width);
    for (size_t i = 0; i < lines.size(); ++i)
      DrawSubRun(*dc, x, y + static_cast<int>(i) * size_.cy, lines[i].first, lines[i].second);
  } else {
    DrawSubRun(*dc, x, y, 0, char_count_);
  }
  dc->SelectFont(old_font);
  dc->SetBkMode(old_mode);
}

void TextMeasureC::DrawSubRun(Dc& dc, int x, int y, int first, int count) {
  if (count <= 0) return;
  size_t begin = static_cast<size_t>(starts_[static_cast<size_t>(first)]);
  // The last character has no following start offset, so its run ends at the end of the text.
  size_t end = first + count < char_count_ ? static_cast<size_t>(starts_[first + count]) : text_.size();
  std::string bytes = text_.substr(begin, end - begin);
  // There is one entry per byte: a character's width sits at its first byte and the second byte of
  // a pair keeps 0. Widths 10 and 20 for a single-byte and a double-byte character give 10, 20, 0.
  std::vector<int> spacing(bytes.size(), 0);
  for (int i = first; i < first + count; ++i) {
    size_t at = static_cast<size_t>(starts_[static_cast<size_t>(i)]) - begin;
    spacing[at] = (*widths_)[static_cast<size_t>(i)];
    // The blank replaces the byte only in the local copy and keeps the control character's
    // measured width, so what follows does not shift.
    if (platform::gfx::CharLength(bytes, at) == 1 && static_cast<unsigned char>(bytes[at]) < 0x20)
      bytes[at] = ' ';
  }
  // A face that is no longer installed draws in the default face at the same size.
  const Font* stand_in = nullptr;
  if (fonts_.FindFace(face_) < 0) {
    stand_in =
        fonts_.CreateFont(fonts_.GetDefaultFace().c_str(), size_, bold_, italic_, vertical_);
    if (stand_in) dc.SelectFont(stand_in);
  }
  dc.ExtTextOut(x, y, bytes, spacing.data());
  if (stand_in) {
    dc.SelectFont(font_);
    fonts_.ReleaseFont(stand_in);
  }
}

namespace {

// Gives `measure` the font a format is measured with: its character height in device pixels, and
// its face, the vertical form of it where the format is vertical and the desktop has that form.
void SetFormatFont(TextMeasureC& measure, Dc& dc, const VCoordC& coord, const FONT_INFO& font,
                   FontListC& fonts) {
  const int height = coord.LPtoDPLength(coord.PointTenthsToLogical(font.size));
  std::string face = font.faceName;
  // A face already starting with "@" is left alone; otherwise the prefix is tried and taken off
  // again when the list has no such face.
  if (font.vertical && (face.empty() || face[0] != '@')) {
    face.insert(0, "@");
    if (fonts.FindFace(face) < 0) face.erase(0, 1);
  }
  measure.SetFont(&dc, face.c_str(), height, height, font.bold != 0, font.italic != 0, font.vertical != 0);
}

}  // namespace

void MeasureText(VSize& size, const VCoordC& coord, const std::string& text, int line_pitch,
                 const FONT_INFO& font) {
  StringList lines;
  SplitLines(text, lines);
  FontListC& fonts = FontListC::Instance();
  Dc& dc = platform::gfx::MeasuringDc();
  int widest = 0;
  for (const std::string& line : lines) {
    TextMeasureC measure(fonts);
    SetFormatFont(measure, dc, coord, font, fonts);
    measure.SetText(&dc, line.c_str(), static_cast<int>(line.size()));
    widest = std::max(widest, measure.GetExtent(&dc, -1).cx);
  }
  // An empty line adds nothing to the width but still counts for the height: three lines at a
  // pitch of 20 are 60 device pixels high before the conversion.
  size = coord.DPtoLPSize(widest, static_cast<int>(lines.size()) * line_pitch);
}

void MeasurePrefixWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font,
                         std::int64_t limit, std::vector<int>& widths) {
  widths.clear();
  FontListC& fonts = FontListC::Instance();
  Dc& dc = platform::gfx::MeasuringDc();
  TextMeasureC measure(fonts);
  SetFormatFont(measure, dc, coord, font, fonts);
  // Without a font every prefix measures 0, as MeasureText gives then.
  const Font* measured = measure.font();
  const std::string_view view(text);
  std::int64_t device = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = platform::gfx::CharLength(view, pos);
    if (measured != nullptr) device += measured->CharWidth(view.substr(pos, n));
    // The running device sum is converted, not each character's width, so rounding in the
    // conversion cannot add up over the text.
    const int width = coord.DPtoLPSize(static_cast<int>(std::min<std::int64_t>(device, INT_MAX)), 0).cx;
    widths.push_back(width);
    // The prefix that passes the limit is kept: prefixes of 10, 20, 30 and 40 with a limit of 25
    // return 10, 20, 30.
    if (widths.size() > 1 && width > limit) return;
    pos += n;
  }
}

void MeasureCharWidths(const VCoordC& coord, const std::string& text, const FONT_INFO& font,
                       std::vector<int>& widths) {
  widths.clear();
  FontListC& fonts = FontListC::Instance();
  Dc& dc = platform::gfx::MeasuringDc();
  TextMeasureC measure(fonts);
  SetFormatFont(measure, dc, coord, font, fonts);
  measure.SetText(&dc, text.c_str(), static_cast<int>(text.size()));
  measure.GetCharWidths(&dc, widths);
}
