// The course's text style dialogs as wx windows: DlgStyleC lists the styles, shows the format of
// the selected one, switches its attributes on or off and adds, changes, deletes and copies styles;
// DlgStyleDetailC edits the name and the values of one style. Both work on copies of the caller's
// records. The rules are plain code (screenedit/textstyle.h).
#pragma once

#include <wx/dialog.h>

#include "screenedit/textstyle.h"

class CtrlSlideBarC;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

class DlgStyleC : public wxDialog {
 public:
  enum {
    ID_FONT_ON = 1609, ID_SIZE_ON = 1610, ID_STYLE_ON = 1611, ID_COLOR_ON = 1612, ID_BACK_ON = 1613,
    ID_ALIGN_ON = 1614, ID_STYLES = 1630, ID_FACE = 1920, ID_SIZE = 1921, ID_WORDS = 1922, ID_TEXT_COLOR = 1923,
    ID_BACK_COLOR = 1924, ID_ALIGN = 1925, ID_DELETE = 1511, ID_CHANGE = 1512, ID_ADD = 1533, ID_COPY = 1534
  };

  explicit DlgStyleC(wxWindow* parent);
  ~DlgStyleC() override;

  // Replaces the dialog's copies with copies of the caller's records (the caller keeps its own).
  void SetStyles(const StyleTable& styles);
  // After OK: the caller's records are replaced by copies of the dialog's.
  void GetStyles(StyleTable& styles) const;
  const StyleListModelC& model() const { return model_; }

 private:
  void Refill();
  void ShowFormat();
  void EnableControls();
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnCopy();

  StyleListModelC model_;
  wxChoice* styles_ = nullptr;
  wxCheckBox* checks_[kStyleAttributeCount] = {};
  wxWindow* textBox_ = nullptr;
  wxWindow* backBox_ = nullptr;
};

class DlgStyleDetailC : public wxDialog {
 public:
  enum {
    ID_NAME = 1800, ID_FACE = 1630, ID_SIZE = 1631, ID_ALIGN = 1632, ID_SLIDER = 1636, ID_BOLD = 1614,
    ID_ITALIC = 1615, ID_UNDERLINE = 1616, ID_TEXT_COLOR = 1923, ID_BACK_COLOR = 1924
  };

  explicit DlgStyleDetailC(wxWindow* parent);
  ~DlgStyleDetailC() override;

  // Stores the mode (1 add, 0 change) and, when a record is given, copies all of its fields.
  void SetData(int mode, const StrStyleInfoC* style);
  // After OK: copies all fields into `style`.
  void GetData(StrStyleInfoC& style) const { style = style_; }
  int mode() const { return mode_; }
  CtrlSlideBarC* slider() const { return slider_; }

 private:
  void Open();
  void ShowSize();
  void OnSlider();
  void OnOk();
  void PickColor(bool background);

  int mode_ = 1;
  StrStyleInfoC style_;
  CtrlSlideBarC* slider_ = nullptr;
  wxTextCtrl* name_ = nullptr;
  wxChoice* face_ = nullptr;
  wxComboBox* sizeCombo_ = nullptr;
  wxChoice* align_ = nullptr;
  wxCheckBox* bold_ = nullptr;
  wxCheckBox* italic_ = nullptr;
  wxCheckBox* underline_ = nullptr;
  wxWindow* textBox_ = nullptr;
  wxWindow* backBox_ = nullptr;
};
