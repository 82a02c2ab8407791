// What the screen editor's three tool bars decide without a window: the text-format bar's format
// and how its combos and colour choices turn into partial formats for the screen being edited,
// the rows of the evaluation-variable list, and the colour pictures of the drawing bar's and the
// text-format bar's colour buttons. The wx bars in gui/ show what is decided here and report the
// author's choices back.
//
// The text-format bar sends only what the author chose: while it shows a format (the updating
// flag), nothing it changes in its own controls goes back to the main window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/fontinfo.h"
#include "markup/screenfiles/charstyle.h"
#include "platform/types.h"

class CommFormC;
class MessageTargetI;

namespace platform::gfx {
class Bitmap;
}

// ---- Text-format bar ------------------------------------------------------------------------------

// The size combo's text for a size in tenths of a point: whole points, rounded half up ("%d" of
// (tenths + 5) / 10; 105 gives "11").
std::string FontSizeText(int tenths);

// The size in tenths of a point that a chosen size text stands for: the text trimmed on both sides
// and read as a whole number (a fraction rounds half up on its first decimal), times 10; 0 for an
// empty or unreadable text.
int ChosenFontSize(const std::string& text);

// Copies the attributes that `style` enables into `format` and returns their mask bits: face
// (FONT_FACE), size (FONT_SIZE), bold, italic and underline (FONT_BOLD | FONT_ITALIC |
// FONT_UNDERLINE), text colour (FONT_COLOR), background (FONT_BACK: filled when the style has a
// background colour) and alignment (FONT_ALIGN).
int CopyStyleIntoFormat(const StrStyleInfoC& style, FONT_INFO& format);

// The controls of the text-format bar as its controller drives them (the wx bar implements it).
class TextFormatControlsI {
 public:
  virtual ~TextFormatControlsI() = default;
  // Selects the face in the face combo by its text (the default face when that one is not listed).
  virtual void ShowFace(const std::string& face) = 0;
  // Selects the size text in the size combo when it is listed, else writes it into the edit field.
  virtual void ShowSize(const std::string& text) = 0;
  // Redraws the two colour buttons: the text colour, and the background colour or "none".
  virtual void ShowColors(COLORREF text, bool background, COLORREF backColor) = 0;
  // Selects entry `index` of the line-spacing combo; the selected entry (-1 for none).
  virtual int ShowLineGap(int index) = 0;
  // Replaces the style combo's entries and selects the first.
  virtual void ShowStyles(const std::vector<std::string>& names) = 0;
};

// The text-format bar's format and what the author's choices in the bar send to the main window
// (UM_TXFORM_FONT_CHANGED, UM_TXFORM_OPTION_CHANGED). Owner, controls and the default text format
// are not owned; without an owner the bar sends nothing.
class TextFormatBarControllerC {
 public:
  using StyleLoader = std::function<void(StyleTable&)>;

  // The format starts as the bar's initial one: the default face, 10.5 points, a white
  // background, the rest 0. Styles come from `loadStyles` (the current course's by default).
  explicit TextFormatBarControllerC(CommFormC& defaults, StyleLoader loadStyles = LoadStyleTable);

  void SetOwner(MessageTargetI* owner) { owner_ = owner; }
  MessageTargetI* owner() const { return owner_; }
  void SetControls(TextFormatControlsI* controls) { controls_ = controls; }

  const FONT_INFO& format() const { return format_; }
  int lineGap() const { return lineGap_; }
  bool updating() const { return updating_; }

  // The format becomes the default text format (what the bar starts with once it is made).
  void TakeDefaultFormat();
  // Shows the format in the controls, with the updating flag set meanwhile.
  void UpdateControls();
  // The format becomes the default text format and the line-spacing index the default line gap;
  // both are shown. 1.
  int ResetFormat();
  // Copies the fields of `format` that `mask` names and shows the result.
  void ApplyFormat(unsigned mask, const FONT_INFO& format);
  // Stores and selects a line-spacing index; the selected entry.
  int SelectLineGap(int index);
  // Fills the style combo with the style names; the number of styles.
  int FillStyleCombo();

  // The author's choices (ignored without an owner):
  // a face (mask FONT_FACE);
  void FaceChosen(const std::string& face);
  // a size from the list (mask FONT_SIZE; see ChosenFontSize);
  void SizeChosen(const std::string& text);
  // a line-spacing entry 0 to 4: the default line gap, and UM_TXFORM_OPTION_CHANGED unless the bar
  // is updating;
  void LineGapChosen(int index);
  // style `index` of the style table, loaded again for the choice;
  void StyleChosen(int index);
  // the text colour (mask FONT_COLOR), or the background colour, "none" clearing the flag
  // (FONT_BACK); the controls are refreshed afterwards.
  void TextColorChosen(COLORREF color);
  void BackColorChosen(bool none, COLORREF color);

  // Nothing for mask 0, a null format, while updating or without an owner; otherwise the default
  // text format takes the masked fields and the owner gets UM_TXFORM_FONT_CHANGED (mask, format).
  void SendFormat(int mask, const FONT_INFO* format);

 private:
  CommFormC& defaults_;
  StyleLoader loadStyles_;
  MessageTargetI* owner_ = nullptr;
  TextFormatControlsI* controls_ = nullptr;
  bool updating_ = false;
  FONT_INFO format_;
  int lineGap_ = 0;
};

// ---- Evaluation-variable list ---------------------------------------------------------------------

// What the variable list shows for a value: one row per variable usable in conditions (the code
// with five blanks appended and cut to its first 5 characters, then the name), the codes behind
// the rows, the row of the value's code (-1 for none), and whether the "設定解除" button shows
// (only when a value was given).
struct VariableListC {
  std::vector<std::string> rows;
  std::vector<std::string> codes;
  int selected = -1;
  bool clearButton = false;
};

VariableListC MakeVariableList(const std::string& value);

// The value the list answers with when the author removes the area's variable: "設定解除" (CP932).
const std::string& VariableClearValue();

// ---- Colour buttons -------------------------------------------------------------------------------

// The drawing bar's colour button: in the 16-pixel cell starting at `cellLeft`, the line colour
// fills x 2 to 14, y 1 to 7 and the fill colour x 2 to 14, y 7 to 14 (right and bottom edges
// exclusive). Nothing outside the picture is touched.
void PaintLineFillCell(platform::gfx::Bitmap& picture, int cellLeft, COLORREF line, COLORREF fill);

// A text-format colour button: the cell 16 wide at `cellLeft` and 15 high, shrunk by 2 pixels left
// and right and 1 top and bottom, filled with the colour; for `none` filled white, framed in
// black and crossed by a black diagonal from its top-right to its bottom-left corner.
void PaintTextColorCell(platform::gfx::Bitmap& picture, int cellLeft, COLORREF color, bool none);

// The rectangles those paint, for callers that mark or test them.
VRect LineCellRect(int cellLeft);
VRect FillCellRect(int cellLeft);
VRect TextColorCellRect(int cellLeft);
