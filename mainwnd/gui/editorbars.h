// The screen editor's three tool bars of the main window: the drawing bar (its colour button shows
// the line and fill colours and opens the drawing palette), the text-format bar (face, size,
// line-spacing and style combos and two colour buttons) and the click-text bar (its variable
// button's list). The bars never reach a view: they report to their owner, the main window, which
// hands their reports on and tells them what to show through the message hub's bar interfaces.
// What the text-format bar decides lives in TextFormatBarControllerC (mainwnd/editorbars.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/toolbar.h>

#include "mainwnd/editorbars.h"
#include "mainwnd/msghub.h"

class CommFormC;
class MessageTargetI;

// The combo box of the text-format bar: a change of its list selection (not typing into its edit
// field) calls `changed`; the change goes no further.
class CtrlComboC : public wxComboBox {
 public:
  CtrlComboC(wxWindow* parent, int id, bool editable, std::function<void(CtrlComboC&)> changed);

 private:
  std::function<void(CtrlComboC&)> changed_;
};

// Bar 5: the drawing tools and the line and fill colours.
class TBarIllustC : public wxToolBar, public DrawingBarI {
 public:
  TBarIllustC();
  // The bar with its buttons as a child of `parent`; `owner` (not owned, may be null) gets the
  // chosen colours. False when the window cannot be made.
  bool Create(wxWindow* parent, MessageTargetI* owner, wxWindowID id, long style);

  // Stores the colours given (null keeps one) and redraws the colour button.
  void SetColors(const COLORREF* line, const COLORREF* fill);
  COLORREF lineColor() const { return line_; }
  COLORREF fillColor() const { return fill_; }
  // A drop-down of the colour button: the drawing palette under the button; after a choice the
  // owner gets UM_ILLUST_COLOR_CHOSEN (0 line for the left button, 1 fill for the right). False for
  // other commands and without an owner.
  bool OnDropDown(int command);

  // DrawingBarI
  void ShowPenColor(COLORREF color) override { SetColors(&color, nullptr); }
  void ShowBrushColor(COLORREF color) override { SetColors(nullptr, &color); }

 private:
  void RedrawColorButton();

  MessageTargetI* owner_ = nullptr;
  COLORREF line_ = 0xFFFFFF;
  COLORREF fill_ = 0;
};

// Bar 6: the text format of the text being edited.
class TBarTextFormC : public wxToolBar, public TextFormatBarI, private TextFormatControlsI {
 public:
  // `defaults` is the default text format the bar starts from and writes back (not owned).
  explicit TBarTextFormC(CommFormC& defaults);
  // Takes the default text format, then makes the bar with its combos and buttons. False when the
  // window cannot be made.
  bool Create(wxWindow* parent, MessageTargetI* owner, wxWindowID id, long style);

  // Shows the bar's format in its controls.
  void UpdateControls() { controller_.UpdateControls(); }
  // A drop-down of a colour button: the text colour palette under the button, then the format
  // goes to the owner. False for other commands and without an owner.
  bool OnDropDown(int command);
  const TextFormatBarControllerC& controller() const { return controller_; }
  // The combos: face, size, line spacing and style; null before Create.
  CtrlComboC* faceCombo() const { return face_; }
  CtrlComboC* sizeCombo() const { return size_; }
  CtrlComboC* lineGapCombo() const { return lineGap_; }
  CtrlComboC* styleCombo() const { return style_; }

  // TextFormatBarI
  int FillStyleCombo() override { return controller_.FillStyleCombo(); }
  void ApplyFormat(const FONT_INFO& format, unsigned mask) override { controller_.ApplyFormat(mask, format); }
  int SelectLineGap(int index) override { return controller_.SelectLineGap(index); }
  int ResetFormat() override { return controller_.ResetFormat(); }

 private:
  // TextFormatControlsI
  void ShowFace(const std::string& face) override;
  void ShowSize(const std::string& text) override;
  void ShowColors(COLORREF text, bool background, COLORREF backColor) override;
  int ShowLineGap(int index) override;
  void ShowStyles(const std::vector<std::string>& names) override;

  // A combo in the bar's place of `command`, filled with `texts`, as wide as the longest of them
  // (or of `widest` when given).
  CtrlComboC* MakeCombo(int command, const std::vector<std::string>& texts, bool editable,
                        const std::string& widest);
  void OnComboChanged(CtrlComboC& combo);

  CommFormC& defaults_;
  TextFormatBarControllerC controller_;
  wxFont comboFont_;
  CtrlComboC* face_ = nullptr;
  CtrlComboC* size_ = nullptr;
  CtrlComboC* lineGap_ = nullptr;
  CtrlComboC* style_ = nullptr;
};

// Bar 7: click-text areas and the evaluation-variable list.
class TBarAreaC : public wxToolBar, public AreaBarI {
 public:
  TBarAreaC();
  bool Create(wxWindow* parent, MessageTargetI* owner, wxWindowID id, long style);

  // The variable list for the value in `*value`, which is moved out (the caller's text is emptied):
  // at `point` (screen) when given, else under the variable button. After OK the chosen value (or
  // "設定解除") is put back; after Cancel the text stays empty. Nothing for a null value or when
  // the bar has no variable button.
  void ShowVariableList(std::string* value, const VPoint* point);

  // AreaBarI
  void ShowVariableList(std::uintptr_t first, std::intptr_t second) override {
    ShowVariableList(FromParam<std::string>(first), FromParam<const VPoint>(second));
  }

 private:
  MessageTargetI* owner_ = nullptr;
};
