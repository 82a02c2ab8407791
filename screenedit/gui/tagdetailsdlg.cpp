/*
 * Shows a tag's attributes as name/value rows in a grid and leaves the resulting data to a
 * TagDetailsC. SetData fills `details_` first; the init event then runs Open, which sets up the
 * grid once and fills it. Reset and Accept change `details_` afterwards, and GetData reads it.
 * When the new-entry row is present the grid has one row more than the data, and FillGrid and
 * ReadGrid both leave it out of their counts.
 */
#include "screenedit/gui/tagdetailsdlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/stattext.h>

#include "core/controls/gui/smallcontrols.h"
#include "core/controls/gui/spsheet_window.h"
#include "core/fontlist.h"
#include "core/gui/dlgctrl.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/framerect.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

}  // namespace

DlgEditHtmlTagC::DlgEditHtmlTagC(wxWindow* parent, bool show_coordinates)
    : wxDialog(parent, wxID_ANY, Text("詳細設定")), showCoordinates_(show_coordinates) {
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticText(this, wxID_ANY, Text("ﾀｸﾞ名："), dlu(7, 9), dlus(30, 10));
  new wxStaticText(this, ID_TAG_NAME, "name", dlu(38, 9), dlus(70, 10));
  new wxStaticText(this, ID_COORDS, Text("座標"), dlu(7, 26), dlus(20, 10));
  new wxStaticText(this, ID_LEFT_LABEL, Text("左"), dlu(30, 26), dlus(10, 10));
  auto* left = new CtrSignedlNumberEditC();
  left->Create(this, ID_LEFT, VRect{dlu(42, 24).x, dlu(42, 24).y, dlu(82, 36).x, dlu(82, 36).y});
  new wxStaticText(this, ID_TOP_LABEL, Text("上"), dlu(88, 26), dlus(10, 10));
  auto* top = new CtrSignedlNumberEditC();
  top->Create(this, ID_TOP, VRect{dlu(100, 24).x, dlu(100, 24).y, dlu(140, 36).x, dlu(140, 36).y});
  const wxPoint grid_at = dlu(7, 42);
  const wxSize grid_size = dlus(169, 92);
  new wxButton(this, ID_RESET, Text("ﾘｾｯﾄ"), dlu(7, 140), dlus(50, 14));
  new wxButton(this, wxID_OK, "OK", dlu(72, 140), dlus(50, 14));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), dlu(126, 140), dlus(50, 14));
  SetClientSize(dlus(183, 161));

  grid_ = new SpSheetWindow(this);
  CtrlSpSheetC& grid = grid_->grid();
  grid.showHeader = true;
  grid.rowSelect = true;
  grid.newEntryRow = true;
  grid_->Create(this, ID_GRID, wxRect(grid_at, grid_size));

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Reset(); }, ID_RESET);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    Accept();
    EndModal(wxID_OK);
  }, wxID_OK);
}

DlgEditHtmlTagC::~DlgEditHtmlTagC() = default;

void DlgEditHtmlTagC::Open() {
  // The init event and a direct call can both arrive here; a second run would fill the grid again
  // over the user's edits.
  if (opened_) return;
  opened_ = true;
  CtrlSpSheetC& grid = grid_->grid();
  const int client_width = grid_->GetClientSize().x;
  // The second column takes what the first leaves: a client width of 400 gives 150 and 250. The
  // max with 1 keeps a narrow grid from giving a negative number, which the cast to unsigned would
  // make huge.
  const std::vector<unsigned> widths = {150u, static_cast<unsigned>(std::max(1, client_width - 150))};
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, 18, &widths, 2, false, nullptr, false);
  grid.SetColumnTitle(0, Sjis("属性名"));
  grid.SetColumnTitle(1, Sjis("属性値"));
  grid.SetColumnType(0, 2);
  grid.AddNewEntryRow(false);
  for (int id : {ID_LEFT, ID_TOP, ID_COORDS, ID_LEFT_LABEL, ID_TOP_LABEL}) ShowDlgItem(this, id, showCoordinates_);
  SetDlgItemTextStr(this, ID_LEFT, std::to_string(details_.left()));
  SetDlgItemTextStr(this, ID_TOP, std::to_string(details_.top()));
  FillGrid();
}

void DlgEditHtmlTagC::FillGrid() {
  SetDlgItemTextStr(this, ID_TAG_NAME, details_.GeneratedName());
  const DataUnitList& list = details_.ShownList();
  CtrlSpSheetC& grid = grid_->grid();
  // The editor is closed before rows move and cells are rewritten under it.
  grid.CloseEditor();
  // Rows are added or removed at the top until the counts match; which ones go does not matter,
  // since the data cells are all overwritten below. With 5 data rows and 3 pairs, two rows are
  // deleted.
  auto data_rows = [&grid] { return grid.rows() - (grid.newEntryPresent ? 1 : 0); };
  while (data_rows() < static_cast<int>(list.size())) grid.InsertRow(0);
  while (data_rows() > static_cast<int>(list.size())) grid.DeleteRow(0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int row = static_cast<int>(i);
    grid.SetCell(0, row, &list[i].name, nullptr, nullptr);
    grid.SetCell(1, row, &list[i].value, nullptr, nullptr);
  }
  grid_->Refresh();
}

DataUnitList DlgEditHtmlTagC::ReadGrid() const {
  DataUnitList rows;
  const CtrlSpSheetC& grid = grid_->grid();
  const int count = grid.rows() - (grid.newEntryPresent ? 1 : 0);
  for (int row = 0; row < count; ++row) {
    DATA_UNIT pair;
    grid.GetCell(0, row, &pair.name, nullptr, nullptr);
    grid.GetCell(1, row, &pair.value, nullptr, nullptr);
    rows.push_back(std::move(pair));
  }
  return rows;
}

// The grid's edits are not read first, so they are lost; the left and top edits keep their text.
void DlgEditHtmlTagC::Reset() {
  details_.Reset();
  FillGrid();
}

void DlgEditHtmlTagC::Accept() {
  // Ended first, because ReadGrid reads the cells and not an open editor.
  grid_->grid().EndEdit();
  // Left and top are read even when hidden; they then hold the numbers Open wrote.
  details_.Accept(ReadGrid(), ReadSignedNumber(GetDlgItemTextStr(this, ID_LEFT)),
                  ReadSignedNumber(GetDlgItemTextStr(this, ID_TOP)));
}
