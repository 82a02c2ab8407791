// The drawing frame's two dialogs. IllustPropDlgC ("描画ﾌﾟﾛﾊﾟﾃｨ"): the frame's background colour
// (a palette index) or transparency, and its rectangle as left, top, width and height in signed
// number edits. DrawTextDlgC ("文字入力"): the text of a text figure in a rich edit that shows its
// face, size, weight, slant and colour, with the text and background colour combos, the spacing
// combos and the platform's font dialog. Both are loaded with SetData before they run and read
// with GetData after OK. The rules are plain code (screenedit/drawframe.h, screenedit/framerect.h).
#pragma once

#include <functional>
#include <string>

#include "screenedit/drawframe.h"
#include "screenedit/gui/dlgsuper.h"

class FontListC;
class FigPaletteSwatchC;
class wxTextCtrl;

class IllustPropDlgC : public DlgSuperC {
 public:
  enum {
    ID_COLOR = 1450, ID_CHANGE_COLOR = 1451, ID_TRANSPARENT = 1452,
    ID_LEFT = 2043, ID_TOP = 1801, ID_WIDTH = 1802, ID_HEIGHT = 1803
  };

  explicit IllustPropDlgC(wxWindow* parent);
  ~IllustPropDlgC() override;

  // The background colour index, the transparent flag and the rectangle; the rectangle is shown
  // normalised.
  void SetData(int colorIndex, int transparent, int left, int top, int right, int bottom);
  // After OK: the values and the rectangle taken from the edits, normalised.
  void GetData(int& colorIndex, int& transparent, VRect& rect) const;

 private:
  void Open();
  void ShowTransparency();
  void OnOk();

  int colorIndex_ = 0;
  int transparent_ = 0;
  VRect rect_;
  FigPaletteSwatchC* swatch_ = nullptr;
};

// Runs the platform's font dialog from `start`; true with the choice after OK.
using FontDialogRunner = std::function<bool(wxWindow* parent, const FontDialogStartC& start, FontDialogChoiceC& choice)>;
// The platform's font dialog with its effects left out (GTK's cannot hide them; the underline it
// may return is not taken).
FontDialogRunner WxFontDialogRunner();

class DrawTextDlgC : public DlgTextSuperC {
 public:
  enum {
    ID_TEXT = 1120, ID_TEXT_COLOR = 1121, ID_BACK_COLOR = 1122, ID_VERTICAL = 1123, ID_SHOW_VARIABLE = 1124,
    ID_STRIKE = 1125, ID_UNDERLINE = 1126, ID_LINE_SPACING = 1127, ID_CHAR_SPACING = 1128, ID_FONT = 1129,
    ID_DETAILS = 1130
  };

  explicit DrawTextDlgC(wxWindow* parent);
  ~DrawTextDlgC() override;

  // Copies the record in; nothing for a null record.
  void SetData(const DrawTextRecordC* record);
  // After OK: the record as the dialog left it.
  void GetData(DrawTextRecordC& record) const { record = record_; }
  const DrawTextRecordC& record() const { return record_; }

  // The font dialog the font button runs (the platform's by default) and the installed-font list
  // it looks the face up in (the program's by default).
  void SetFontDialog(FontDialogRunner runner) { fontDialog_ = std::move(runner); }
  void SetFontList(const FontListC* fonts) { fonts_ = fonts; }
  // The font button: looks the face up (else "ＭＳ ゴシック"; nothing when neither is installed),
  // runs the font dialog and after OK takes size, weight, slant and face.
  void ChooseFont();
  wxTextCtrl* textEdit() const { return text_; }

 private:
  void Open();
  // Gives the rich edit the record's face, size, weight, slant and text colour.
  void ApplyFormat();
  void OnOk();

  DrawTextRecordC record_;
  wxTextCtrl* text_ = nullptr;
  FontDialogRunner fontDialog_;
  const FontListC* fonts_ = nullptr;
};
