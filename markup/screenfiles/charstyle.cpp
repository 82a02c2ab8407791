/*
 * Holds a course's named character styles in memory and moves them to and from the settings file
 * of the open course. LoadStyleTable and SaveStyleTable mirror each other: the same keys, the same
 * style letters and the same order of the six enable flags (font, size, style, colour, background,
 * alignment), so a change to one needs the same change in the other. A style's place in the table
 * is its section number less one, which is how the table order survives a save. Without an open
 * course the file is not touched.
 */
#include "markup/screenfiles/charstyle.h"

#include <algorithm>
#include <cstdio>

#include "core/fontlist.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/pagestyle.h"
#include "storage/materialman.h"

namespace {

// Null means "no new value", which lets one setter change a single field of a group. The value is
// stored unchecked, so range checks fall to the code that uses it.
template <class T>
void Take(T& field, const T* value) {
  if (value != nullptr) field = *value;
}

template <class T>
void Give(T* out, const T& field) {
  if (out != nullptr) *out = field;
}

// Numbers start at 1, so table index 0 belongs to "Style1". NewStyleName uses the same form for
// the names it proposes.
std::string SectionName(std::size_t n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Style%zu", n);
  return buffer;
}

// Indexed by the alignment value, so the order must stay 0 left, 1 centre, 2 right.
constexpr const char* kAlignWords[] = {"left", "center", "right"};

// The number of section header lines of a settings file; 0 when it cannot be read.
int CountSections(const std::string& path) {
  // Every header counts, [COMMON] included, so the result is an upper limit for the number of
  // styles and not their exact count.
  StringList lines;
  if (ReadTextLines(path, lines, true) != 0) return 0;
  int sections = 0;
  for (const std::string& line : lines) {
    const std::string text = TrimWhiteLeft(line);
    if (!text.empty() && text[0] == '[') ++sections;
  }
  return sections;
}

}  // namespace

StrStyleInfoC::StrStyleInfoC() : face_(FontListC::Instance().GetDefaultFace()) {}

void StrStyleInfoC::SetFont(const int* enabled, const std::string* face) {
  Take(font_enabled_, enabled);
  Take(face_, face);
}

void StrStyleInfoC::GetFont(int* enabled, std::string* face) const {
  Give(enabled, font_enabled_);
  Give(face, face_);
}

void StrStyleInfoC::SetSize(const int* enabled, const int* size) {
  Take(size_enabled_, enabled);
  Take(size_, size);
}

void StrStyleInfoC::GetSize(int* enabled, int* size) const {
  Give(enabled, size_enabled_);
  Give(size, size_);
}

void StrStyleInfoC::SetStyle(const int* enabled, const int* bold, const int* italic, const int* underline) {
  Take(style_enabled_, enabled);
  Take(bold_, bold);
  Take(italic_, italic);
  Take(underline_, underline);
}

void StrStyleInfoC::GetStyle(int* enabled, int* bold, int* italic, int* underline) const {
  Give(enabled, style_enabled_);
  Give(bold, bold_);
  Give(italic, italic_);
  Give(underline, underline_);
}

void StrStyleInfoC::SetColor(const int* enabled, const COLORREF* color) {
  Take(color_enabled_, enabled);
  Take(color_, color);
}

void StrStyleInfoC::GetColor(int* enabled, COLORREF* color) const {
  Give(enabled, color_enabled_);
  Give(color, color_);
}

void StrStyleInfoC::SetBackColor(const int* enabled, const int* no_background, const COLORREF* color) {
  Take(back_enabled_, enabled);
  Take(no_background_, no_background);
  Take(back_color_, color);
}

void StrStyleInfoC::GetBackColor(int* enabled, int* no_background, COLORREF* color) const {
  Give(enabled, back_enabled_);
  Give(no_background, no_background_);
  Give(color, back_color_);
}

void StrStyleInfoC::SetAlign(const int* enabled, const int* align) {
  Take(align_enabled_, enabled);
  Take(align_, align);
}

void StrStyleInfoC::GetAlign(int* enabled, int* align) const {
  Give(enabled, align_enabled_);
  Give(align, align_);
}

void LoadStyleTable(StyleTable& table) {
  table.clear();
  MaterialManC& course = GetMaterialMan();
  if (course.GetCourseFolder().empty()) return;
  int count = 0;
  if (!ParseFixedPoint(course.GetCapString("COMMON", "StyleNum", "0"), count, 0)) count = 0;
  // Every style has a section of its own: a count beyond the sections of the file comes from a
  // damaged file and would only make empty styles, for as long as the number says.
  count = std::min(count, CountSections(course.GetCourseFolder()));
  const std::string default_face = FontListC::Instance().GetDefaultFace();
  // With StyleNum 1000 in a file of 4 section headers this makes 4 styles. A negative StyleNum
  // makes none.
  for (int n = 1; n <= count; ++n) {
    const std::string section = SectionName(static_cast<std::size_t>(n));
    auto style = std::make_unique<StrStyleInfoC>();
    // Padding and cutting give exactly six flags whatever the file holds: "11" becomes "110000",
    // font and size on, the rest off. A missing key switches all six off, unlike a newly
    // constructed style, which has them on.
    const std::string enable = (course.GetCapString(section, "EnableFlag", "000000") + "000000").substr(0, 6);
    int on[6];
    for (int i = 0; i < 6; ++i) on[i] = enable[static_cast<std::size_t>(i)] != '0' ? 1 : 0;

    style->SetName(course.GetCapString(section, "name", ""));
    const std::string face = course.GetCapString(section, "font", default_face);
    style->SetFont(&on[0], &face);
    // Sizes are in tenths of a point: 105 is 10.5 points.
    int size = 105;
    if (!ParseFixedPoint(course.GetCapString(section, "size", "105"), size, 0)) size = 105;
    style->SetSize(&on[1], &size);
    // The letters may stand in any order; italic is "o", not "i".
    const std::string letters = course.GetCapString(section, "style", "");
    const int bold = letters.find('b') != std::string::npos ? 1 : 0;
    const int italic = letters.find('o') != std::string::npos ? 1 : 0;
    const int underline = letters.find('u') != std::string::npos ? 1 : 0;
    style->SetStyle(&on[2], &bold, &italic, &underline);
    COLORREF color = 0;
    if (!RGBFromHtmlColor(course.GetCapString(section, "color", "#000000"), color)) color = 0;
    style->SetColor(&on[3], &color);
    const std::string back = course.GetCapString(section, "backcolor", "nothing");
    int no_background = EqualsNoCaseMb(back, "nothing") ? 1 : 0;
    if (no_background) {
      // The null colour keeps the white set by the constructor, so a later switch to a visible
      // background starts from a defined colour.
      style->SetBackColor(&on[4], &no_background, nullptr);
    } else {
      COLORREF back_color = 0xFFFFFF;
      if (!RGBFromHtmlColor(back, back_color)) back_color = 0xFFFFFF;
      style->SetBackColor(&on[4], &no_background, &back_color);
    }
    const std::string align_word = course.GetCapString(section, "align", "left");
    // Any other word, a misspelt one included, falls back to left.
    const int align = EqualsNoCaseMb(align_word, "center") ? 1 : EqualsNoCaseMb(align_word, "right") ? 2 : 0;
    style->SetAlign(&on[5], &align);
    table.push_back(std::move(style));
  }
}

bool SaveStyleTable(const StyleTable& table) {
  const std::string cap = GetMaterialMan().GetCourseFolder();
  if (cap.empty()) return true;
  auto write = [&](const std::string& section, const char* key, const std::string& value) {
    return WriteIniString(section, key, value, cap);
  };
  if (!write("COMMON", "StyleNum", std::to_string(table.size()))) return false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const StrStyleInfoC& style = *table[i];
    const std::string section = SectionName(i + 1);
    int enabled[6];
    std::string face;
    int size = 0;
    int bold = 0, italic = 0, underline = 0;
    COLORREF color = 0;
    int no_background = 0;
    COLORREF back_color = 0;
    int align = 0;
    style.GetFont(&enabled[0], &face);
    style.GetSize(&enabled[1], &size);
    style.GetStyle(&enabled[2], &bold, &italic, &underline);
    style.GetColor(&enabled[3], &color);
    style.GetBackColor(&enabled[4], &no_background, &back_color);
    style.GetAlign(&enabled[5], &align);
    std::string letters;
    if (bold) letters += 'b';
    if (italic) letters += 'o';
    if (underline) letters += 'u';
    // Built in the order of `enabled`, which LoadStyleTable reads back by position: only font and
    // colour on gives "100100".
    std::string flags;
    for (int e : enabled) flags += e != 0 ? '1' : '0';
    // The chain stops at the first write that fails. With no background the colour itself is not
    // stored, so it loads as white next time. An alignment other than 1 or 2 is written as "left",
    // which also keeps the index inside kAlignWords.
    const bool written = write(section, "name", style.GetName()) && write(section, "font", face) &&
                         write(section, "size", std::to_string(size)) && write(section, "style", letters) &&
                         write(section, "color", HtmlColorFromRGB(color)) &&
                         write(section, "backcolor", no_background ? "nothing" : HtmlColorFromRGB(back_color)) &&
                         write(section, "align", kAlignWords[(align == 1 || align == 2) ? align : 0]) &&
                         write(section, "EnableFlag", flags);
    if (!written) return false;
  }
  return true;
}

std::string NewStyleName(const StyleTable& table) {
  if (GetMaterialMan().GetCourseFolder().empty()) return std::string();
  const std::size_t count = table.size();
  // In a table of three styles, one of them named "style4", the first free name is "Style5". The
  // loop must end, because a table of N styles can block at most N names.
  for (std::size_t n = count + 1;; ++n) {
    const std::string name = SectionName(n);
    bool taken = false;
    for (const auto& style : table) {
      if (EqualsNoCaseMb(style->GetName(), name)) {
        taken = true;
        break;
      }
    }
    if (!taken) return name;
  }
}
