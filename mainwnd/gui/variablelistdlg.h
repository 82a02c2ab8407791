// The evaluation-variable list of the click-text bar: the variables usable in conditions, one to
// choose for a click-text area, and "設定解除" to take the area's variable away. It opens at the
// point its caller gives (under the bar's button, or where the author double-clicked).
#pragma once

#include <string>

#include "mainwnd/editorbars.h"
#include "screenedit/gui/dlgsuper.h"

class wxButton;
class wxListBox;

class DlgSlctScnValueC : public DlgSuperC {
 public:
  enum { kListId = 1807, kClearId = 1511 };

  explicit DlgSlctScnValueC(wxWindow* parent);

  // The value the list starts with (before it runs) and the chosen one (after OK).
  void SetValue(const std::string& value) { value_ = value; }
  const std::string& GetValue() const { return value_; }
  wxListBox* list() const { return list_; }
  wxButton* clearButton() const { return clear_; }
  // The rows shown, filled when the dialog starts.
  const VariableListC& rows() const { return rows_; }

 private:
  std::string value_;
  VariableListC rows_;
  wxListBox* list_ = nullptr;
  wxButton* clear_ = nullptr;
};
