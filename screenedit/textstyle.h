// The rules of the course's text style dialogs: the list dialog, which shows the styles one at a
// time with their format, switches each attribute of a style on or off and adds, changes, deletes
// and copies styles (at most 10), and the detail dialog, which edits the name and the values of
// one style. Everything the dialogs decide is here; the wx dialogs in gui/ only show it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markup/screenfiles/charstyle.h"

class FontListC;

// A course holds at most this many styles.
inline constexpr int kMaxStyles = 10;

// ---- Texts ----------------------------------------------------------------------------------------

// A size in tenths of a point as the dialogs show it: "%d" of the points when it has no tenths,
// else "%d.%d" (points, tenths); a negative size keeps its sign in front ("-0.5").
std::string StyleSizeText(int tenths);

// Reads a size text as a decimal with at most one decimal place into tenths (more decimals are
// rounded to one). False, `tenths` untouched, for an empty or non-numeric text.
bool ParseStyleSize(std::string_view text, int& tenths);

// The style as words: "太" (bold), "斜" (italic), "線" (underline), those set, joined by "、".
std::string StyleWordsText(int bold, int italic, int underline);

// The alignment as a word: "中央揃え" for 1, "右寄せ" for 2, "左寄せ" for anything else.
std::string AlignmentText(int align);

// The alignment combo's entries in their order, and the entry selected for an alignment (0 when it
// is not 0 to 2).
const std::vector<std::string>& AlignmentChoices();
int AlignmentChoiceFor(int align);

// The detail dialog's title: "新しいｽﾀｲﾙの作成" when adding (mode 1), "ｽﾀｲﾙの編集" when changing.
std::string StyleDetailTitle(int mode);

// The index of the installed face that equals `face` exactly (case-sensitive); -1 when none does.
int FindStyleFace(const FontListC& fonts, const std::string& face);

// A size reported by a slider: its value, 1 when it is not positive.
int SizeFromSlider(int pos);

// ---- The list dialog ----------------------------------------------------------------------------

// The attributes a style may fix, in the order of the list dialog's check boxes.
enum class StyleAttribute { Font, Size, Style, Color, Background, Align };
inline constexpr int kStyleAttributeCount = 6;

// What the list dialog's format area shows for one style, or for none (every box clear, every
// text empty).
struct StyleFormatViewC {
  bool enabled[kStyleAttributeCount] = {};
  std::string face;
  std::string size;
  std::string words;
  std::string align;
};
StyleFormatViewC DescribeStyle(const StrStyleInfoC* style);

// A colour box of the style dialogs: its fill, and a diagonal for "no background".
struct StyleSwatchC {
  COLORREF fill = 0;
  bool diagonal = false;
};
// The text colour box of a style; with no style the `empty` colour.
StyleSwatchC TextColorSwatch(const StrStyleInfoC* style, COLORREF empty);
// The background box: the background colour, or white with a diagonal when the style has no
// background; with no style the `empty` colour.
StyleSwatchC BackColorSwatch(const StrStyleInfoC* style, COLORREF empty);

// Which controls of the list dialog can be used with `count` styles: the style combo, the check
// boxes, the format texts, change and delete with at least one; add below 10; copy from 1 to 9.
struct StyleControlStatesC {
  bool list = false;
  bool add = false;
  bool copy = false;
};
StyleControlStatesC StyleControlStates(int count);

// The name of a copy of the style named `source`: "%s%d" of the name and the first n from 2 upward
// that no style of the table is named (case-sensitive), trying at most as many candidates as the
// table has styles (the last one tried when every one is taken).
std::string CopyStyleName(const StyleTable& table, const std::string& source);

// The list dialog's working copy of the styles and its selection (-1: none).
class StyleListModelC {
 public:
  // Replaces the working copy with copies of the caller's styles and selects the first (none when
  // empty). The caller keeps its own; handing in the working copy itself changes nothing.
  void SetStyles(const StyleTable& styles);
  // Replaces the caller's styles with copies of the working copy; nothing when it is the working
  // copy itself.
  void GetStyles(StyleTable& styles) const;

  const StyleTable& styles() const { return styles_; }
  int count() const { return static_cast<int>(styles_.size()); }
  int selection() const { return selection_; }
  // Selects a style; an index outside the list selects none.
  void Select(int index);
  // The selected style; null when none is selected.
  const StrStyleInfoC* selected() const;
  StyleControlStatesC states() const { return StyleControlStates(count()); }

  // Switches one attribute of the selected style on or off; nothing without a selection.
  void ToggleAttribute(StyleAttribute attribute);
  // The record that adding starts from: every default, named by NewStyleName ("" without a
  // course). False at 10 styles.
  bool NewStyle(StrStyleInfoC& style) const;
  // Appends a copy of `style` and selects it; false (nothing added) at 10 styles.
  bool Append(const StrStyleInfoC& style);
  // Replaces the selected style's fields with `style`'s; the selection stays. False without one.
  bool ReplaceSelected(const StrStyleInfoC& style);
  // Deletes the selected style; the same index stays selected, or the new last style when the
  // last was deleted, or none when the list became empty. False without a selection.
  bool DeleteSelected();
  // Appends a copy of the selected style under CopyStyleName and selects it; false without a
  // selection or at 10 styles.
  bool CopySelected();

 private:
  StyleTable styles_;
  int selection_ = -1;
};

// ---- The detail dialog --------------------------------------------------------------------------

// What the detail dialog's OK found.
enum class StyleDetailResult { Ok, NoName, NoSize };

// The message for a refused OK: "ｽﾀｲﾙ名を入力してください" or "文字ｻｲｽﾞを入力してください"; "" for Ok.
std::string StyleDetailMessage(StyleDetailResult result);

// What the detail dialog's controls hold at OK.
struct StyleDetailInputC {
  std::string name;
  std::string face;  // the selected face; "" when none is selected
  std::string sizeText;
  int bold = 0;
  int italic = 0;
  int underline = 0;
  int alignChoice = 0;  // the alignment combo's selection
};

// OK of the detail dialog, in its order: an empty name refuses (nothing stored); the name is
// stored; a non-empty face is stored; a size text that does not read refuses (the name and face
// stay stored); else the size, the three style flags and the alignment are stored. The enable
// flags are never touched.
StyleDetailResult AcceptStyleDetail(const StyleDetailInputC& input, StrStyleInfoC& style);
