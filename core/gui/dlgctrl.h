// Reading and setting the controls of a dialog by control id: texts, sizes, states, fixed-point
// numbers, check boxes and radio buttons, combo and list boxes, and the coloured faces of colour
// buttons. Texts are CP932. A dialog without a child of the id (or a null dialog) gives the
// neutral value (0, -1, false, "" or an empty rectangle) and changes nothing.
#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "core/strutil.h"
#include "platform/types.h"

class wxWindow;

// ---- Text, size, state ----------------------------------------------------------------------------
std::string GetDlgItemTextStr(wxWindow* dlg, int id);
void SetDlgItemTextStr(wxWindow* dlg, int id, const std::string& text);
// The control's rectangle in screen coordinates.
VRect GetDlgItemScreenRect(wxWindow* dlg, int id);
VSize GetDlgItemSize(wxWindow* dlg, int id);
// True when the state changed.
bool EnableDlgItem(wxWindow* dlg, int id, bool enable);
bool ShowDlgItem(wxWindow* dlg, int id, bool show);
// Focuses the control; the window that had the focus (null when none).
wxWindow* SetFocusDlgItem(wxWindow* dlg, int id);
// Focuses an edit control: mode 0 caret at the start, 1 at the end, 2 the whole text selected;
// other modes only focus.
void SetEditSelection(wxWindow* dlg, int id, int mode);
// The first byte of the text when it is a single-byte character; 0 for "" or a double-byte one.
char GetDlgItemFirstChar(wxWindow* dlg, int id);

// ---- Numbers in edit controls ------------------------------------------------------------------------
// A fixed-point number with `decimals` decimals (full-width digits allowed); value 0 and false
// for an empty or malformed text.
bool GetDlgItemFixed(wxWindow* dlg, int id, int& value, int decimals);
// The value in decimal with a point `decimals` places from the right, no leading zero added
// (5 with one decimal shows ".5").
void SetDlgItemFixed(wxWindow* dlg, int id, int value, int decimals);
// A number with one decimal from the trimmed text (half-width digits only); false for id 0 or
// an empty text.
bool GetDlgItemTenths(wxWindow* dlg, int id, int& value);

// ---- Check boxes and radio buttons -----------------------------------------------------------
int SetItemCheck(wxWindow* dlg, int id, bool check);
int SetDlgItemCheck(wxWindow* dlg, int id, bool check);
// True for any checked state, the undetermined third state included.
bool GetItemCheck(wxWindow* dlg, int id);
// True only for the plain checked state.
bool IsDlgItemChecked(wxWindow* dlg, int id);
// Checks `checked` and unchecks every other id of the zero-terminated list. A wx radio group
// always keeps one button on, so a list that may be all off is made of check boxes.
void CheckRadioInList(wxWindow* dlg, const int* ids, int checked);
// The first id of the zero-terminated list that is checked; 0 when none.
int GetCheckedRadioInList(wxWindow* dlg, const int* ids);

// ---- Combo boxes and list boxes -----------------------------------------------------------------
// Fills a drop-down list or combo box and widens it to its widest entry (see WidenToItsEntries).
void FillComboBox(wxWindow* dlg, int id, const StringList& items, int select);
// Makes a drop-down list or combo box at least as wide as the toolkit needs to show its widest
// entry (and a combo box its text, as it is now and as the dialog shows) whole, and lets its dialog grow to the wider layout; a box filled after its dialog was laid
// out kept the width of an empty box. False when nothing changed (another kind of window, no
// entries, or wide enough).
bool WidenToItsEntries(wxWindow* box);
int GetComboCurSel(wxWindow* dlg, int id);
std::string GetComboSelText(wxWindow* dlg, int id);
void SetComboCurSel(wxWindow* dlg, int id, int index);
void FillListBox(wxWindow* dlg, int id, const StringList& items, int select);
int GetListCurSel(wxWindow* dlg, int id);
void SetListCurSel(wxWindow* dlg, int id, int index);
int GetListCount(wxWindow* dlg, int id);
std::string GetListSelText(wxWindow* dlg, int id);
// Selects or deselects one item of a multiple-selection list; index -1 means every item.
void SetListSel(wxWindow* dlg, int id, int index, bool select);
int GetListSelCount(wxWindow* dlg, int id);
// The indexes of the selected items, ascending.
void GetListSelItems(wxWindow* dlg, int id, std::vector<int>& items);
void DeselectAllListItems(wxWindow* dlg, int id);

// ---- Colour buttons ----------------------------------------------------------------------------------
// The button's client rectangle less 4 pixels at the right and the bottom.
VRect GetButtonFaceRect(wxWindow* dlg, int id);
// One picture per button: the face colour with the button's colour inside the insets, framed in
// white when there is an inset. Nothing is made unless both lists are as long; a button that is
// missing is skipped.
void MakeColorButtonBitmaps(wxWindow* dlg, const std::vector<int>& ids, const std::vector<COLORREF>& colors,
                            int insetX, int insetY, std::vector<wxBitmap>& bitmaps);
// Puts the picture on a button; false when there is no such button.
bool SetButtonBitmap(wxWindow* dlg, int id, const wxBitmap& bitmap);
