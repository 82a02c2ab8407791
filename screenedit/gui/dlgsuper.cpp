/*
 * Places dialogs on the display that holds their point, and fills and reads the combos of the
 * text-format dialogs. The combos are found by control id, and a missing control is skipped or
 * answered with a default. Row numbers link the parts: a colour row is an index into the colour
 * table and a face row an index into the font list, so a combo has to be filled in the order of
 * its table before a row is selected or read.
 */
#include "screenedit/gui/dlgsuper.h"

#include <memory>

#include <wx/bmpcbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/image.h>

#include "core/appenv.h"
#include "core/gui/dlgctrl.h"
#include "core/fontlist.h"
#include "platform/gfx/bitmap.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

wxBitmap ToWxBitmap(const platform::gfx::Bitmap& bitmap) {
  wxImage image(bitmap.width(), bitmap.height());
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) {
      const COLORREF c = bitmap.GetPixel(x, y);
      image.SetRGB(x, y, GetRValue(c), GetGValue(c), GetBValue(c));
    }
  return wxBitmap(image);
}

// The item choices of a combo of either kind, which both derive from wxItemContainer.
wxItemContainer* ItemsOf(wxWindow* window) { return dynamic_cast<wxItemContainer*>(window); }

// A null window fails the cast and is skipped too. The widening comes last, when the list holds
// its final entries.
void FillTexts(wxWindow* window, const std::vector<std::string>& texts) {
  wxItemContainer* items = ItemsOf(window);
  if (!items) return;
  items->Clear();
  for (const std::string& text : texts) items->Append(platform::ui::ToWx(text));
  WidenToItsEntries(window);
}

}  // namespace

// ---- DlgSuperC -------------------------------------------------------------------------------------

DlgSuperC::DlgSuperC(wxWindow* parent, const wxString& title, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style), anchor_(parent) {}

DlgSuperC::~DlgSuperC() = default;

void DlgSuperC::PlaceWindow() {
  if (placement_.mode != 1) return;
  // The display that holds the point; the first one when no display does.
  int index = wxDisplay::GetFromPoint(wxPoint(placement_.point.x, placement_.point.y));
  // Index 0 keeps the wxDisplay constructor below from being given wxNOT_FOUND.
  if (index == wxNOT_FOUND) index = 0;
  const wxRect screen = wxDisplay(static_cast<unsigned>(index)).GetGeometry();
  const wxSize size = GetSize();
  // The rule counts from the display's own corner.
  DialogPlacementC local = placement_;
  // With a display whose left edge is at 1920, a point at x 2000 becomes 80 for the rule, and an
  // answer of 80 becomes 2000 again in the Move below.
  local.point = {placement_.point.x - screen.x, placement_.point.y - screen.y};
  local.fallback = {placement_.fallback.x - screen.x, placement_.fallback.y - screen.y};
  const std::optional<VPoint> at = ::PlaceWindow(local, {screen.width, screen.height}, {size.x, size.y});
  // Without an answer from the rule the dialog stays where it is.
  if (!at) return;
  Move(at->x + screen.x, at->y + screen.y);
  Refresh();
}

// ---- DlgTextSuperC ---------------------------------------------------------------------------------

void DlgTextSuperC::BuildColorBitmaps(VSize size, bool withNone, std::vector<wxBitmap>& bitmaps) {
  // The "なし" row is the last of the table, so leaving it out does not shift the other rows.
  const int rows = withNone ? kTextColorCount : kTextColorCount - 1;
  for (int i = 0; i < rows; ++i) {
    std::unique_ptr<platform::gfx::Bitmap> swatch = MakeColorSwatch(size, TextColorRow(i).color, i == kTextColorNone);
    // Stopping, rather than skipping one swatch, keeps each appended bitmap in step with its
    // colour row.
    if (!swatch) break;
    bitmaps.push_back(ToWxBitmap(*swatch));
  }
}

VSize DlgTextSuperC::GetSwatchSize(int id) const {
  wxWindow* control = FindWindow(id);
  if (!control) return ColorSwatchSize(std::nullopt);
  return ColorSwatchSize(control->GetClientSize().y);
}

void DlgTextSuperC::FillColorCombo(int id, bool withNone) {
  auto* combo = dynamic_cast<wxBitmapComboBox*>(FindWindow(id));
  if (!combo) return;
  std::vector<wxBitmap> bitmaps;
  BuildColorBitmaps(GetSwatchSize(id), withNone, bitmaps);
  combo->Clear();
  // The name is looked up by the bitmap's index, so the combo row equals the colour row that
  // SelectColor and GetSelectedColor work with.
  for (size_t i = 0; i < bitmaps.size(); ++i)
    combo->Append(platform::ui::ToWx(TextColorRow(static_cast<int>(i)).name), bitmaps[i]);
}

void DlgTextSuperC::SelectColor(int id, bool none, COLORREF color) {
  if (wxItemContainer* items = ItemsOf(FindWindow(id))) {
    const int row = TextColorRowFor(none, color);
    // Asking for "なし" in a combo filled without that row gives a row past the end; the selection
    // then stays as it was.
    if (row < static_cast<int>(items->GetCount())) items->SetSelection(row);
  }
}

bool DlgTextSuperC::GetSelectedColor(int id, COLORREF& color) const {
  const wxItemContainer* items = ItemsOf(FindWindow(id));
  if (!items) return false;
  return SelectedTextColor(items->GetSelection(), static_cast<int>(items->GetCount()), color);
}

void DlgTextSuperC::FillFractionCombo(int id) { FillTexts(FindWindow(id), FractionTexts()); }

void DlgTextSuperC::SetComboSelection(int id, int index) {
  if (wxItemContainer* items = ItemsOf(FindWindow(id))) {
    if (index >= 0 && index < static_cast<int>(items->GetCount())) items->SetSelection(index);
  }
}

// With the control present but nothing selected this gives wxNOT_FOUND (-1), so callers must
// expect that as well as 0.
int DlgTextSuperC::GetComboSelection(int id) const {
  const wxItemContainer* items = ItemsOf(FindWindow(id));
  return items ? items->GetSelection() : 0;
}

void DlgTextSuperC::FillFaceCombo(int id, const std::string* face) {
  wxItemContainer* items = ItemsOf(FindWindow(id));
  if (!items) return;
  const FontListC& fonts = GetAppEnv().GetFontList();
  items->Clear();
  for (int i = 0; i < fonts.GetCount(); ++i) {
    const char* name = fonts.GetFaceName(i);
    // A null name still gets an empty entry; skipping it would shift the later rows away from
    // their font list indexes.
    items->Append(platform::ui::ToWx(name ? name : ""));
  }
  const int index = face ? fonts.FindFace(*face) : -1;
  if (index >= 0 && index < static_cast<int>(items->GetCount())) items->SetSelection(index);
  WidenToItsEntries(FindWindow(id));
}

std::string DlgTextSuperC::GetFaceName(int id) const {
  const wxItemContainer* items = ItemsOf(FindWindow(id));
  if (!items) return "";
  const int index = items->GetSelection();
  const FontListC& fonts = GetAppEnv().GetFontList();
  // The row is looked up in the font list, not in the combo's texts, so the list must still be the
  // one FillFaceCombo used.
  if (index < 0 || index >= fonts.GetCount()) return "";
  const char* name = fonts.GetFaceName(index);
  return name ? name : "";
}

// ---- DlgSuperPageC ---------------------------------------------------------------------------------

DlgSuperPageC::DlgSuperPageC(wxWindow* book, const std::string& caption) : wxPanel(book), caption_(caption) {}
DlgSuperPageC::~DlgSuperPageC() = default;
