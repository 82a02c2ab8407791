/*
 * Reads and changes dialog controls by numeric id, with texts in the program's own encoding,
 * converted by FromWx and ToWx at the wx boundary. Each call looks its control up afresh and keeps
 * no state; a missing control gives an empty result or is passed over. Controls are told apart by
 * checked casts, so one function can serve several kinds. Filling a combo box also widens it to
 * its entries, which may move its neighbours and enlarge the dialog, at once and again when the
 * window is shown.
 */
#include "core/gui/dlgctrl.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

using platform::ui::FromWx;
using platform::ui::ToWx;

namespace {

wxWindow* Item(wxWindow* dlg, int id) { return dlg ? dlg->FindWindow(id) : nullptr; }

template <typename T>
T* ItemAs(wxWindow* dlg, int id) {
  // A dynamic_cast of null is null, so callers see a missing item and one of the wrong kind as the
  // same case.
  return dynamic_cast<T*>(Item(dlg, id));
}

// COLORREF keeps red in the low byte: 0x0000FF is pure red, not blue.
wxColour ColourOf(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

std::string GetDlgItemTextStr(wxWindow* dlg, int id) {
  wxWindow* item = Item(dlg, id);
  if (!item) return "";
  // The text entry test comes first because a combo box is both an entry and a list: its typed
  // text is wanted, even when no list entry matches it.
  if (auto* entry = dynamic_cast<wxTextEntry*>(item)) return FromWx(entry->GetValue());
  if (auto* items = dynamic_cast<wxItemContainerImmutable*>(item)) return FromWx(items->GetStringSelection());
  return FromWx(item->GetLabel());
}

void SetDlgItemTextStr(wxWindow* dlg, int id, const std::string& text) {
  wxWindow* item = Item(dlg, id);
  if (!item) return;
  // ChangeValue sends no text event, so filling a field from code does not run the dialog's change
  // handlers as SetValue would.
  if (auto* entry = dynamic_cast<wxTextEntry*>(item))
    entry->ChangeValue(ToWx(text));
  else
    item->SetLabel(ToWx(text));
}

VRect GetDlgItemScreenRect(wxWindow* dlg, int id) {
  wxWindow* item = Item(dlg, id);
  if (!item) return VRect{0, 0, 0, 0};
  const wxRect r = item->GetScreenRect();
  // Right and bottom lie one past the last pixel: x 10 with width 50 gives right 60.
  // GetDlgItemSize relies on this when it subtracts.
  return VRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

VSize GetDlgItemSize(wxWindow* dlg, int id) {
  const VRect r = GetDlgItemScreenRect(dlg, id);
  return VSize{r.right - r.left, r.bottom - r.top};
}

bool EnableDlgItem(wxWindow* dlg, int id, bool enable) {
  wxWindow* item = Item(dlg, id);
  // wx's Enable returns true only when the state changed, so false can also mean that the item was
  // already as asked. Show in ShowDlgItem works the same way.
  return item && item->Enable(enable);
}

bool ShowDlgItem(wxWindow* dlg, int id, bool show) {
  wxWindow* item = Item(dlg, id);
  return item && item->Show(show);
}

wxWindow* SetFocusDlgItem(wxWindow* dlg, int id) {
  wxWindow* item = Item(dlg, id);
  if (!item) return nullptr;
  // Taken before the focus moves. It may be null when no window of the program had the focus, so a
  // null result does not prove that the item is missing.
  wxWindow* previous = wxWindow::FindFocus();
  item->SetFocus();
  return previous;
}

void SetEditSelection(wxWindow* dlg, int id, int mode) {
  wxWindow* item = Item(dlg, id);
  if (!item) return;
  // The focus moves for any item found, even one that holds no text or with a mode that selects
  // nothing.
  item->SetFocus();
  auto* entry = dynamic_cast<wxTextEntry*>(item);
  if (!entry) return;
  switch (mode) {
    case 0:
      entry->SetInsertionPoint(0);
      break;
    case 1:
      entry->SetInsertionPointEnd();
      break;
    case 2:
      // Selecting scrolls the selection into view; moving the caret afterwards would drop it.
      entry->SelectAll();
      return;
    default:
      return;
  }
  // ShowPosition belongs to wxTextCtrl, not to wxTextEntry, hence the second cast; a combo box
  // passes this by.
  if (auto* text = dynamic_cast<wxTextCtrl*>(item)) text->ShowPosition(text->GetInsertionPoint());
}

char GetDlgItemFirstChar(wxWindow* dlg, int id) {
  const std::string text = GetDlgItemTextStr(dlg, id);
  // The first half of a two-byte character is no character by itself, so it gives 0, just as an
  // empty text does.
  if (text.empty() || platform::text::IsLeadByte(static_cast<unsigned char>(text[0]))) return 0;
  return text[0];
}

bool GetDlgItemFixed(wxWindow* dlg, int id, int& value, int decimals) {
  // Cleared first, so a missing or empty field leaves 0 in value along with the false result.
  value = 0;
  const std::string text = GetDlgItemTextStr(dlg, id);
  if (text.empty()) return false;
  return ParseFixedPoint(DigitsToHalfWidth(text), value, decimals);
}

void SetDlgItemFixed(wxWindow* dlg, int id, int value, int decimals) {
  std::string text = std::to_string(value);
  if (decimals > 0) {
    // The point goes `decimals` digits from the right. No zero is added in front of it (5 with one
    // decimal is .5), but a value of fewer digits than decimals gets zeros behind it, so that the
    // text reads back as the value (5 with two decimals is .05, not .5). The text is built anew:
    // GCC 12 at -O2 takes an insert in place for a copy of a range onto itself (-Wrestrict).
    const size_t sign = value < 0 ? 1 : 0;
    // Digits are counted without the minus sign. For 1234 with two decimals the pieces are 12, the
    // point and 34; for -5 they are the sign, the point, one filling 0 and 5, giving -.05.
    const size_t digits = text.size() - sign;
    const size_t places = static_cast<size_t>(decimals);
    std::string fixed;
    fixed.reserve(text.size() + 1 + places);
    fixed.append(text, 0, sign);
    if (digits > places) fixed.append(text, sign, digits - places);
    fixed.push_back('.');
    if (digits < places) fixed.append(places - digits, '0');
    fixed.append(text, text.size() - std::min(digits, places), std::string::npos);
    text = std::move(fixed);
  }
  SetDlgItemTextStr(dlg, id, text);
}

bool GetDlgItemTenths(wxWindow* dlg, int id, int& value) {
  if (!dlg || id == 0) return false;
  // Differs from GetDlgItemFixed: surrounding white space is trimmed, full-width digits are not
  // converted here, and value is left untouched when the text is empty.
  const std::string text = TrimWhite(GetDlgItemTextStr(dlg, id));
  if (text.empty()) return false;
  return ParseFixedPoint(text, value, 1);
}

int SetItemCheck(wxWindow* dlg, int id, bool check) {
  wxWindow* item = Item(dlg, id);
  if (auto* box = dynamic_cast<wxCheckBox*>(item)) {
    // A three-state box is set through its own call, which leaves it checked or unchecked, never
    // undetermined.
    if (box->Is3State())
      box->Set3StateValue(check ? wxCHK_CHECKED : wxCHK_UNCHECKED);
    else
      box->SetValue(check);
  }
  if (auto* radio = dynamic_cast<wxRadioButton*>(item)) radio->SetValue(check);
  return 0;
}

int SetDlgItemCheck(wxWindow* dlg, int id, bool check) { return dlg ? SetItemCheck(dlg, id, check) : 0; }

bool GetItemCheck(wxWindow* dlg, int id) {
  wxWindow* item = Item(dlg, id);
  // An undetermined three-state box counts as checked here, whereas IsDlgItemChecked accepts only
  // a full check mark.
  if (auto* box = dynamic_cast<wxCheckBox*>(item)) return box->Get3StateValue() != wxCHK_UNCHECKED;
  if (auto* radio = dynamic_cast<wxRadioButton*>(item)) return radio->GetValue();
  return false;
}

bool IsDlgItemChecked(wxWindow* dlg, int id) {
  wxWindow* item = Item(dlg, id);
  if (auto* box = dynamic_cast<wxCheckBox*>(item)) return box->Get3StateValue() == wxCHK_CHECKED;
  if (auto* radio = dynamic_cast<wxRadioButton*>(item)) return radio->GetValue();
  return false;
}

void CheckRadioInList(wxWindow* dlg, const int* ids, int checked) {
  if (!ids) return;
  // The id list ends at its first 0, so 0 cannot stand for an item.
  for (const int* id = ids; *id != 0; ++id) SetItemCheck(dlg, *id, *id == checked);
}

int GetCheckedRadioInList(wxWindow* dlg, const int* ids) {
  if (!ids) return 0;
  // The first checked item in list order wins; 0 means that none is checked.
  for (const int* id = ids; *id != 0; ++id)
    if (GetItemCheck(dlg, *id)) return *id;
  return 0;
}

namespace {

void Fill(wxItemContainer* items, const StringList& texts, int select) {
  if (!items) return;
  items->Clear();
  for (const std::string& text : texts) items->Append(ToWx(text));
  // An index outside the new entries selects nothing, so callers can pass -1 for no selection.
  // SetSelection sends no event.
  if (select >= 0 && select < static_cast<int>(items->GetCount())) items->SetSelection(select);
}

int Selection(wxItemContainerImmutable* items) {
  return items ? items->GetSelection() : -1;  // wxNOT_FOUND is -1
}

std::string SelectionText(wxItemContainerImmutable* items) {
  const int index = Selection(items);
  // A null list gives index -1 and returns before items is used.
  return index < 0 ? std::string() : FromWx(items->GetString(index));
}

}  // namespace

namespace {

// Returns true only when it changed something. Once the box is wide enough, further calls stop
// early, which lets WidenToItsEntries measure the same box several times.
bool WidenNow(wxWindow* box) {
  auto* choice = dynamic_cast<wxChoice*>(box);
  auto* combo = dynamic_cast<wxComboBox*>(box);
  if (choice == nullptr && combo == nullptr) return false;
  wxArrayString texts = choice != nullptr ? choice->GetStrings() : combo->GetStrings();
  // A combo box's own text (a value typed or stored that the list lacks) shows whole too.
  if (combo != nullptr) texts.Add(combo->GetValue());
  int widest = 0;
  for (const wxString& text : texts) widest = std::max(widest, box->GetTextExtent(text).GetWidth());
  // No entry with any width means nothing to fit, so the box keeps its size.
  if (widest == 0) return false;
  // One character more: room for the caret, and for the padding a box not yet on the screen
  // leaves out of its measure.
  widest += box->GetCharWidth();
  // The text width alone is not enough: GetSizeFromTextSize adds the borders and the drop-down
  // button.
  const int need = choice != nullptr ? choice->GetSizeFromTextSize(widest).GetWidth()
                                     : combo->GetSizeFromTextSize(widest).GetWidth();
  // The minimum width must suffice as well as the current one, or a later layout could shrink the
  // box again.
  if (box->GetSize().GetWidth() >= need && box->GetMinSize().GetWidth() >= need) return false;
  // Saved before the resize: the old right edge decides which siblings move, and the old width how
  // far.
  const wxRect was = box->GetRect();
  box->SetMinSize(wxSize(std::max(need, box->GetMinSize().GetWidth()), box->GetMinSize().GetHeight()));
  if (box->GetSize().GetWidth() < need) box->SetSize(wxSize(need, box->GetSize().GetHeight()));
  // A box placed at a fixed point pushes what stands right of it along by as much as it grew, and
  // its window grows by as much: the columns stay as they were drawn, and nothing is covered.
  wxWindow* parent = box->GetParent();
  const int grown = box->GetSize().GetWidth() - was.width;
  // Only a parent without a sizer is adjusted by hand; a sizer would place the children itself and
  // undo the moves.
  if (parent != nullptr && parent->GetSizer() == nullptr && grown > 0) {
    int rightmost = 0;
    for (wxWindow* sibling : parent->GetChildren())
      if (!sibling->IsTopLevel() && sibling != box) rightmost = std::max(rightmost, sibling->GetRect().GetRight() + 1);
    // The right edge of the contents is taken before anything moves, with the box at its old
    // width, so that the margin below is the original one. GetRight is the last pixel inside,
    // hence the added 1.
    rightmost = std::max(rightmost, was.GetRight() + 1);
    for (wxWindow* sibling : parent->GetChildren()) {
      // Only the x position counts, not the row, so controls in other rows move too and columns
      // stay aligned.
      if (sibling->IsTopLevel() || sibling == box || sibling->GetPosition().x <= was.GetRight()) continue;
      sibling->Move(sibling->GetPosition().x + grown, sibling->GetPosition().y);
    }
    const wxSize client = parent->GetClientSize();
    // Example: a box at x 10 grows from 80 to 110 wide in a client area of 200, with a sibling at
    // 100, 60 wide. The margin is 200 - 160 = 40, the sibling moves to 130 and ends at 190, and
    // the window becomes 230 wide.
    const int margin = std::max(0, client.x - rightmost);
    int now = 0;
    for (wxWindow* sibling : parent->GetChildren())
      if (!sibling->IsTopLevel()) now = std::max(now, sibling->GetRect().GetRight() + 1);
    if (now + margin > client.x) {
      if (parent->IsTopLevel()) {
        parent->SetClientSize(now + margin, client.y);
      } else {
        // An inner panel cannot simply take more room. It raises its minimum and drops its cached
        // best size, which must happen before the top window's sizer computes the fitting size
        // below.
        parent->SetMinSize(wxSize(now + margin, std::max(client.y, parent->GetMinSize().GetHeight())));
        parent->InvalidateBestSize();
      }
    }
  }
  // The dialog grows where its layout no longer fits; it never shrinks here.
  wxWindow* top = wxGetTopLevelParent(box);
  if (top != nullptr && top->GetSizer() != nullptr) {
    const wxSize fitting = top->GetSizer()->ComputeFittingWindowSize(top);
    const wxSize now = top->GetSize();
    if (fitting.x > now.x || fitting.y > now.y) top->SetSize(std::max(fitting.x, now.x), std::max(fitting.y, now.y));
    top->Layout();
  }
  if (box->GetParent() != nullptr && box->GetParent() != top) box->GetParent()->Layout();
  return true;
}

}  // namespace

bool WidenToItsEntries(wxWindow* box) {
  if (dynamic_cast<wxChoice*>(box) == nullptr && dynamic_cast<wxComboBox*>(box) == nullptr) return false;
  // The toolkit measures a box in its final style only once its window is on the screen: the
  // box is measured again as the window shows and once it is shown.
  if (wxWindow* top = wxGetTopLevelParent(box); top != nullptr && !top->IsShown()) {
    // The handler stays bound to the window and may outlive the box; the weak reference turns null
    // when the box is destroyed.
    wxWeakRef<wxWindow> weak(box);
    top->Bind(wxEVT_SHOW, [weak, top](wxShowEvent& event) {
      // Skipped so that other handlers of the show event still run.
      event.Skip();
      if (!event.IsShown() || !weak) return;
      WidenNow(weak.get());
      // CallAfter puts the second measure off until the current event has been handled.
      top->CallAfter([weak] {
        if (weak) WidenNow(weak.get());
      });
    });
  }
  return WidenNow(box);
}

void FillComboBox(wxWindow* dlg, int id, const StringList& items, int select) {
  Fill(ItemAs<wxItemContainer>(dlg, id), items, select);
  // Must follow the filling, since it measures the entries. It ignores a control that is neither a
  // choice nor a combo box.
  WidenToItsEntries(Item(dlg, id));
}

int GetComboCurSel(wxWindow* dlg, int id) { return Selection(ItemAs<wxItemContainerImmutable>(dlg, id)); }

std::string GetComboSelText(wxWindow* dlg, int id) {
  return SelectionText(ItemAs<wxItemContainerImmutable>(dlg, id));
}

void SetComboCurSel(wxWindow* dlg, int id, int index) {
  auto* items = ItemAs<wxItemContainerImmutable>(dlg, id);
  if (!items) return;
  // An index out of range other than -1 leaves the selection as it is, while SetListCurSel clears
  // it for any such index.
  if (index >= 0 && index < static_cast<int>(items->GetCount()))
    items->SetSelection(index);
  else if (index == -1)
    items->SetSelection(wxNOT_FOUND);
}

void FillListBox(wxWindow* dlg, int id, const StringList& items, int select) {
  Fill(ItemAs<wxListBox>(dlg, id), items, select);
}

int GetListCurSel(wxWindow* dlg, int id) { return Selection(ItemAs<wxListBox>(dlg, id)); }

void SetListCurSel(wxWindow* dlg, int id, int index) {
  auto* list = ItemAs<wxListBox>(dlg, id);
  if (!list) return;
  if (index >= 0 && index < static_cast<int>(list->GetCount()))
    list->SetSelection(index);
  else
    list->SetSelection(wxNOT_FOUND);
}

int GetListCount(wxWindow* dlg, int id) {
  auto* list = ItemAs<wxListBox>(dlg, id);
  return list ? static_cast<int>(list->GetCount()) : 0;
}

std::string GetListSelText(wxWindow* dlg, int id) { return SelectionText(ItemAs<wxListBox>(dlg, id)); }

void SetListSel(wxWindow* dlg, int id, int index, bool select) {
  auto* list = ItemAs<wxListBox>(dlg, id);
  if (!list) return;
  const int count = static_cast<int>(list->GetCount());
  // Index -1 stands for all entries; any other index out of range is ignored.
  if (index == -1) {
    for (int i = 0; i < count; ++i) list->SetSelection(i, select);
  } else if (index >= 0 && index < count) {
    list->SetSelection(index, select);
  }
}

int GetListSelCount(wxWindow* dlg, int id) {
  auto* list = ItemAs<wxListBox>(dlg, id);
  if (!list) return 0;
  wxArrayInt selected;
  return list->GetSelections(selected);
}

void GetListSelItems(wxWindow* dlg, int id, std::vector<int>& items) {
  // Cleared before the lookup, so a missing list gives no items; found indexes come in ascending
  // order.
  items.clear();
  auto* list = ItemAs<wxListBox>(dlg, id);
  if (!list) return;
  for (int i = 0; i < static_cast<int>(list->GetCount()); ++i)
    if (list->IsSelected(i)) items.push_back(i);
}

void DeselectAllListItems(wxWindow* dlg, int id) {
  auto* list = ItemAs<wxListBox>(dlg, id);
  if (!list) return;
  for (int i = 0; i < static_cast<int>(list->GetCount()); ++i) list->Deselect(i);
}

VRect GetButtonFaceRect(wxWindow* dlg, int id) {
  wxWindow* item = Item(dlg, id);
  if (!item) return VRect{0, 0, 0, 0};
  const wxSize size = item->GetClientSize();
  // Four pixels less than the client area each way: 24 by 20 gives 20 by 16. A very small button
  // gives zero or negative sizes, which MakeColorButtonBitmaps skips.
  return VRect{0, 0, size.x - 4, size.y - 4};
}

void MakeColorButtonBitmaps(wxWindow* dlg, const std::vector<int>& ids, const std::vector<COLORREF>& colors,
                            int insetX, int insetY, std::vector<wxBitmap>& bitmaps) {
  // Ids and colours are paired by position. Bitmaps are appended to what the vector already holds,
  // and a skipped id adds none, so positions match the ids only when none was skipped.
  if (ids.size() != colors.size()) return;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!Item(dlg, ids[i])) continue;
    const VRect r = GetButtonFaceRect(dlg, ids[i]);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) continue;
    wxBitmap bitmap(w, h);
    if (!bitmap.IsOk()) continue;
    {
      // The DC lives in its own block so that the bitmap is released from it before being stored.
      wxMemoryDC dc(bitmap);
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
      dc.DrawRectangle(0, 0, w, h);
      // For a 20 by 16 face with insets 3 and 2, the colour field is 14 by 12 at (3, 2), and the
      // button colour shows around it.
      const wxRect inner(insetX, insetY, w - 2 * insetX, h - 2 * insetY);
      dc.SetBrush(wxBrush(ColourOf(colors[i])));
      dc.DrawRectangle(inner);
      if (insetX > 0 || insetY > 0) {
        dc.SetPen(*wxWHITE_PEN);
        // The white outline runs along the field's left and top edges but one pixel beyond its
        // right and bottom. DrawLines does not close a shape, so the first corner is repeated.
        const wxPoint corners[] = {inner.GetTopLeft(), {inner.GetRight() + 1, inner.GetTop()},
                                   {inner.GetRight() + 1, inner.GetBottom() + 1},
                                   {inner.GetLeft(), inner.GetBottom() + 1}, inner.GetTopLeft()};
        dc.DrawLines(5, corners);
      }
    }
    bitmaps.push_back(bitmap);
  }
}

bool SetButtonBitmap(wxWindow* dlg, int id, const wxBitmap& bitmap) {
  auto* button = ItemAs<wxAnyButton>(dlg, id);
  // An invalid bitmap is refused before the button is touched, so the button keeps the picture it
  // has.
  if (!button || !bitmap.IsOk()) return false;
  button->SetBitmap(bitmap);
  return true;
}
