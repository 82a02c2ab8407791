/*
 * Keeps the default pen, brush, points, spacing and text settings in an object, and serves the
 * choice lists that go with them from tables in this file. Pen and brush colours are held as
 * palette indices, so a colour read from the profile is first matched to its nearest palette
 * entry. The palette is shared by all objects and its last three entries can change, while the
 * other tables are constant. List positions and the lookups by index follow the same table order,
 * so a chosen position converts straight back to its value.
 */
#include "core/screendefaults.h"

#include <cstdio>
#include <cstdlib>

#include "core/editprofile.h"
#include "core/strutil.h"
#include "platform/muldiv.h"
#include "platform/text/cp932.h"

namespace {

// COLORREF values read 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF kBasicColors[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

constexpr int kPaletteSize = 51;

// The palette is one table for the whole program: the user colours set by one dialog are seen
// by every other. Entry 33 is 0x00000A, not black.
COLORREF g_palette[kPaletteSize] = {
    0xFF8080, 0xFF0000, 0x804040, 0x800000, 0x400000, 0x000000, 0xFFFF80, 0xFFFF00, 0xFF8040, 0xFF8000,
    0x804000, 0x8080C0, 0x80FF80, 0x80FF00, 0x00FF00, 0x008000, 0x004000, 0x808040, 0x00FF80, 0x00FF40,
    0x008080, 0x008040, 0x004040, 0x808080, 0x80FFFF, 0x00FFFF, 0x004080, 0x0000FF, 0x000080, 0x408080,
    0x0080FF, 0x0080C0, 0x8080FF, 0x00000A, 0x000040, 0xC0C0C0, 0xFF80C0, 0xC080C0, 0x800040, 0x800080,
    0x400040, 0x404040, 0xFF80FF, 0xFF00FF, 0xFF0080, 0x8000FF, 0x400080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF,
};

// Value tables end with a marker that is not above 0 (widths, sizes) or -1 (styles).
constexpr int kLineWidths[] = {1, 3, 5, 7, 9, -1};

// A style's stored value and the string id of its name; the row's position is its place in the
// list.
struct StyleRow {
  int value;
  unsigned stringId;
};
// Style 0 is a real choice here, listed last, so the end marker has to be -1 and loops must not
// stop at 0.
constexpr StyleRow kLineStyles[] = {{1, 20070}, {2, 20071}, {3, 20072}, {4, 20073},
                                    {5, 20074}, {0, 20075}, {-1, 0}};
constexpr StyleRow kFillStyles[] = {{1, 20080}, {2, 20081}, {3, 20082}, {4, 20083}, {5, 20084},
                                    {6, 20085}, {7, 20086}, {0, 20087}, {-1, 0}};

// Sizes are in tenths of a point, so 80 is 8 points; the closing 0 ends the loops.
constexpr unsigned kFontSizes[] = {80,  90,  100, 110, 120, 140, 160, 180,
                                   200, 220, 240, 260, 280, 360, 480, 720, 0};

// One row of the learning-control variables: a count of 1 is one variable named by the formats
// themselves, a count n of 2 or more the variables 1 to n with the number filled into both.
struct VariableRow {
  int count;
  const char* code;
  const char* name;  // UTF-8 here; handed out as CP932
  bool inConditions;
};
// Row order fixes the positions handed out by the variable lists. The row with count 0 ends every
// loop and must stay last.
constexpr VariableRow kVariableRows[] = {
    {1, "TFC", "累計ﾌﾚｰﾑ数", false},
    {1, "SCR", "累計得点", true},
    {1, "ALP", "累計配点", true},
    {1, "TIM", "累計時間", true},
    {1, "PSC", "累計％得点", true},
    {1, "RTC", "残り試行回数", false},
    {1, "ANS", "回答数値", true},
    {1, "INT", "ｵｰｻﾌﾗｸﾞ変数の16bit値", false},
    {1, "SPD", "ﾒｯｾｰｼﾞ表示ｳｪｲﾄ(1/100秒)", false},
    {16, "Q%02d", "目標-%d 問題数", true},
    {16, "G%02d", "目標-%d 正答数", true},
    {16, "P%02d", "目標-%d 正答率", true},
    {16, "C%02d", "応答ｶﾃｺﾞﾘｰ%d", true},
    {16, "F%02d", "ｵｰｻﾌﾗｸﾞ変数%d", true},
    {56, "I%02d", "ｵｰｻ評価変数1-%d", true},
    {40, "U%02d", "ｵｰｻ評価変数2-%d", true},
    {8, "D%02d", "ｵｰｻ評価変数3-%d", true},
    {16, "L%02d", "ｵｰｻ文字変数%d", true},
    {1, "NAM", "学習者名：Yelvoサーバ利用学習時", true},
    {1, "VER", "教材のバージョン", true},
    {1, "RDY", "教材の最終更新日", true},
    {1, "YER", "画面表示時の年", true},
    {1, "MON", "画面表示時の月", true},
    {1, "DAY", "画面表示時の日", true},
    {1, "WEK", "画面表示時の曜日", true},
    {1, "APM", "画面表示時のAMorPM", true},
    {0, nullptr, nullptr, false},
};

// The CP932 form of each row's name format, converted once.
const std::string& VariableNameFormat(size_t row) {
  // The marker row is left out, so a valid row is below the number of real rows. The static vector
  // outlives the call, which keeps the returned reference valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const VariableRow* r = kVariableRows; r->count != 0; ++r) out.push_back(platform::text::Sjis(r->name));
    return out;
  }();
  return names[row];
}

// Fills one of the table's formats with a number. Each holds exactly one "%d" or "%02d"; "%" is
// never the trail byte of a CP932 character, so the name formats are safe to format as they stand.
std::string FillNumber(const std::string& format, int number) {
  // The 16 spare characters cover the longest int, 11 characters with its sign, plus the
  // terminating zero that snprintf writes.
  std::string out(format.size() + 16, '\0');
  int n = std::snprintf(out.data(), out.size(), format.c_str(), number);
  // Cuts off the unused tail: "Q%02d" with 3 leaves "Q03". A formatting error gives an empty
  // string.
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

template <typename T, size_t N>
int MarkerIndex(const T (&table)[N]) {
  // The marker's index is also the number of usable entries: kLineWidths has 6 elements, so
  // indices 0 to 4 are valid.
  return static_cast<int>(N) - 1;
}

// Returns the position of the style, not its value: line style 0 is at position 5, fill style 0 at
// position 7. An unknown style falls back to position 0.
int FindStyleIndex(const StyleRow* rows, int value) {
  for (int i = 0; rows[i].value != -1; ++i)
    if (rows[i].value == value) return i;
  return 0;
}

void ListStyleNames(const StyleRow* rows, std::vector<std::string>* names) {
  if (names == nullptr) return;
  names->clear();
  for (int i = 0; rows[i].value != -1; ++i) names->push_back(LoadResString(rows[i].stringId));
}

}  // namespace

// Returns the colour of the closest entry, not its position; with no entries the colour comes back
// unchanged.
COLORREF NearestColorIndex(COLORREF color, const std::vector<COLORREF>& colors) {
  if (colors.empty()) return color;
  // The nearest-entry search of a logical palette: least squared distance, earliest on a tie.
  size_t best = 0;
  // A negative distance means that no entry has been measured yet, so the first one is always
  // accepted.
  long long bestDistance = -1;
  for (size_t i = 0; i < colors.size(); ++i) {
    long long dr = GetRValue(colors[i]) - GetRValue(color);
    long long dg = GetGValue(colors[i]) - GetGValue(color);
    long long db = GetBValue(colors[i]) - GetBValue(color);
    long long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the earlier entry on a tie: 0x000005 is 25 away from both black
    // (entry 5) and 0x00000A (entry 33), and black wins.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return colors[best];
}

// Pure black is palette entry 5, an exact match, so pen and both brush colours start at index 5.
ScnPropManC::ScnPropManC() {
  int black = FindColorIndex(0);
  penColorIndex_ = black >= 0 ? black : 0;
  brushColorIndex_ = black >= 0 ? black : kPaletteSize - 1;
  brushColorIndex2_ = brushColorIndex_;
}

void ScnPropManC::LoadFromProfile(const EditProfileC* profile, CommFormC& textFormat) {
  // Without a profile nothing changes, the text settings included.
  if (profile == nullptr) return;
  int width = 0, style = 0;
  COLORREF color = 0;
  profile->GetPenDefaults(&width, &style, &color);
  penWidth_ = width;
  penStyle_ = style;
  penColorIndex_ = FindColorIndex(color);

  profile->GetBrushDefaults(&style, &color);
  brushStyle_ = style;
  // The profile call supplies only one style and one colour, so the second value is reset and the
  // second colour follows the first.
  brushValue2_ = 0;
  brushColorIndex_ = FindColorIndex(color);
  brushColorIndex2_ = brushColorIndex_;

  textFormat.GetFormat(&text_.font);
  // Whole points (tenths dropped) at 96 dots per inch: 105 gives 10 points and 13 pixels.
  int points = static_cast<int>(text_.font.size * 0.1);
  text_.pixelSize = MulDiv(points, 96, 72);
}

// Null arguments leave their setting alone, so a caller can change just one. Values are stored
// unchecked, and the colour is a palette index, not a COLORREF.
void ScnPropManC::SetPenDefaults(const int* width, const int* style, const int* colorIndex) {
  if (width) penWidth_ = *width;
  if (style) penStyle_ = *style;
  if (colorIndex) penColorIndex_ = *colorIndex;
}

void ScnPropManC::GetPenDefaults(int* width, int* style, int* colorIndex) const {
  if (width) *width = penWidth_;
  if (style) *style = penStyle_;
  if (colorIndex) *colorIndex = penColorIndex_;
}

void ScnPropManC::SetBrushDefaults(const int* style, const int* secondValue, const int* colorIndex,
                                   const int* secondColorIndex) {
  if (style) brushStyle_ = *style;
  if (secondValue) brushValue2_ = *secondValue;
  if (colorIndex) brushColorIndex_ = *colorIndex;
  if (secondColorIndex) brushColorIndex2_ = *secondColorIndex;
}

void ScnPropManC::GetBrushDefaults(int* style, int* secondValue, int* colorIndex,
                                   int* secondColorIndex) const {
  if (style) *style = brushStyle_;
  if (secondValue) *secondValue = brushValue2_;
  if (colorIndex) *colorIndex = brushColorIndex_;
  if (secondColorIndex) *secondColorIndex = brushColorIndex2_;
}

// Copies the whole list in, replacing the former points; an empty list clears them, null keeps
// them.
void ScnPropManC::SetDefaultPoints(const std::vector<VPoint>* points) {
  if (points) points_ = *points;
}

void ScnPropManC::GetDefaultPoints(std::vector<VPoint>* points) const {
  if (points) *points = points_;
}

void ScnPropManC::SetSpacing(const VPoint* pair1, const VPoint* pair2) {
  if (pair1) spacing1_ = *pair1;
  if (pair2) spacing2_ = *pair2;
}

void ScnPropManC::GetSpacing(VPoint* pair1, VPoint* pair2) const {
  if (pair1) *pair1 = spacing1_;
  if (pair2) *pair2 = spacing2_;
}

// Replaces the whole text record at once. The pixel size is taken from the record as given, not
// worked out again from the font size as it is when loading from the profile.
void ScnPropManC::SetAll(const TEXT_DEFAULT_INFO* record) {
  if (record) text_ = *record;
}

void ScnPropManC::GetAll(TEXT_DEFAULT_INFO* record) const {
  if (record) *record = text_;
}

int ScnPropManC::GetBasicColorCount() { return 16; }

COLORREF ScnPropManC::GetBasicColor(int index) {
  // An index outside the table yields 0, which is also the value of black, so the result alone
  // does not reveal a bad index.
  return (index >= 0 && index < 16) ? kBasicColors[index] : 0;
}

int ScnPropManC::GetColorCount() { return kPaletteSize; }

COLORREF ScnPropManC::GetColor(int index) {
  return (index >= 0 && index < kPaletteSize) ? g_palette[index] : 0;
}

// Finds the nearest colour first, then the first entry that holds it. White therefore gives 47,
// even while user entries 48 to 50 are white too.
int ScnPropManC::FindColorIndex(COLORREF color) {
  std::vector<COLORREF> palette(g_palette, g_palette + kPaletteSize);
  COLORREF nearest = NearestColorIndex(color, palette);
  for (int i = 0; i < kPaletteSize; ++i)
    if (g_palette[i] == nearest) return i;
  return -1;
}

void ScnPropManC::SetCustomColor(int n, COLORREF color) {
  // Only the three user entries may change; any other n would write outside them.
  if (n < 1 || n > 3) return;
  // Counts back from the end: n = 1 is entry 50 and n = 3 is entry 48. Indices already stored for
  // that entry show the new colour from now on.
  g_palette[kPaletteSize - n] = color;
}

void ScnPropManC::ListLineWidths(std::vector<std::string>* texts) {
  if (texts == nullptr) return;
  texts->clear();
  for (int i = 0; kLineWidths[i] > 0; ++i) texts->push_back(std::to_string(kLineWidths[i]));
}

int ScnPropManC::GetLineWidthAt(int index) {
  return (index >= 0 && index < MarkerIndex(kLineWidths)) ? kLineWidths[index] : -1;
}

// Picks the first width that is at least as large: 4 gives index 2 (width 5). Widths above 9 match
// nothing and give index 0.
int ScnPropManC::FindLineWidthIndex(int width) {
  for (int i = 0; kLineWidths[i] > 0; ++i)
    if (kLineWidths[i] >= width) return i;
  return 0;
}

void ScnPropManC::ListLineStyleNames(std::vector<std::string>* names) { ListStyleNames(kLineStyles, names); }

int ScnPropManC::GetLineStyleAt(int index) {
  // Out of range returns 0, the same value as the last style in the list.
  return (index >= 0 && index < MarkerIndex(kLineStyles)) ? kLineStyles[index].value : 0;
}

int ScnPropManC::FindLineStyleIndex(int style) { return FindStyleIndex(kLineStyles, style); }

void ScnPropManC::ListFillStyleNames(std::vector<std::string>* names) { ListStyleNames(kFillStyles, names); }

int ScnPropManC::GetFillStyleAt(int index) {
  return (index >= 0 && index < MarkerIndex(kFillStyles)) ? kFillStyles[index].value : 0;
}

int ScnPropManC::FindFillStyleIndex(int style) { return FindStyleIndex(kFillStyles, style); }

void ScnPropManC::GetFontSizes(std::vector<unsigned>* sizes) {
  if (sizes == nullptr) return;
  sizes->clear();
  for (int i = 0; kFontSizes[i] > 0; ++i) sizes->push_back(kFontSizes[i]);
}

unsigned ScnPropManC::GetFontSizeAt(int index) {
  return (index >= 0 && index < MarkerIndex(kFontSizes)) ? kFontSizes[index] : 0;
}

void ScnPropManC::ListFontSizes(std::vector<std::string>* texts) {
  if (texts == nullptr) return;
  texts->clear();
  // One format serves the whole list: a single size with tenths would switch every entry to
  // decimals. The present sizes are all whole points, so 80 becomes "8" padded to three
  // characters.
  bool wholePoints = true;
  for (int i = 0; kFontSizes[i] > 0; ++i)
    if (kFontSizes[i] % 10 != 0) wholePoints = false;
  for (int i = 0; kFontSizes[i] > 0; ++i) {
    char text[32];
    if (wholePoints)
      std::snprintf(text, sizeof text, "%3d", static_cast<int>(kFontSizes[i] / 10));
    else
      std::snprintf(text, sizeof text, "%-5.1f", kFontSizes[i] * 0.1);
    texts->push_back(text);
  }
}

int ScnPropManC::FindFontSizeIndex(int size) {
  int best = 0;
  // Widened to a signed type before subtracting, since the table is unsigned and 80 - 100 would
  // otherwise wrap to a huge number.
  long long bestDistance = std::llabs(static_cast<long long>(kFontSizes[0]) - size);
  for (int i = 1; kFontSizes[i] > 0; ++i) {
    long long d = std::llabs(static_cast<long long>(kFontSizes[i]) - size);
    // On a tie the smaller size stays: 130 is 10 away from both 120 and 140 and gives index 4,
    // which is 120.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Appends to both lists in step, so equal positions describe the same variable; either pointer may
// be null. A row with a count of 16 expands to 16 entries.
void ScnPropManC::ListControlVariables(int mode, std::vector<std::string>* codes,
                                       std::vector<std::string>* names) {
  if (codes) codes->clear();
  if (names) names->clear();
  for (size_t row = 0; kVariableRows[row].count != 0; ++row) {
    const VariableRow& r = kVariableRows[row];
    // Only mode 1 filters, and this shifts later positions: "ANS" is at 6 in mode 0 but at 4 in
    // mode 1.
    if (mode == 1 && !r.inConditions) continue;
    const std::string& name = VariableNameFormat(row);
    if (r.count <= 1) {
      if (codes) codes->push_back(r.code);
      if (names) names->push_back(name);
      continue;
    }
    for (int i = 1; i <= r.count; ++i) {
      if (codes) codes->push_back(FillNumber(r.code, i));
      if (names) names->push_back(FillNumber(name, i));
    }
  }
}

// The position is valid only for a list made with the same mode; -1 means the code is not in that
// list.
int ScnPropManC::FindControlVariable(int mode, const std::string& code) {
  std::vector<std::string> codes;
  ListControlVariables(mode, &codes, nullptr);
  for (size_t i = 0; i < codes.size(); ++i)
    if (EqualsNoCaseMb(codes[i], code)) return static_cast<int>(i);
  return -1;
}

std::string ScnPropManC::GetControlVariableName(const std::string& code) {
  std::vector<std::string> codes, names;
  // Mode 0 lists every variable, so names are found even for those left out of conditions.
  ListControlVariables(0, &codes, &names);
  for (size_t i = 0; i < codes.size(); ++i)
    if (EqualsNoCaseMb(codes[i], code)) return names[i];
  return "";
}

int ScnPropManC::GetControlVariableCount(char letter) {
  for (const VariableRow* r = kVariableRows; r->count != 0; ++r)
    if (r->count > 1 && r->code[0] == letter) return r->count;
  return 0;
}
