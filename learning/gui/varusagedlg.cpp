/*
 * Shows usage records as a notebook of two-column grids and writes edited texts back to the
 * records after OK. The constructor adds one empty panel per page, and OpenPage builds a page's
 * grid the first time that page is shown. The grids and the sheet's pages share one index, and
 * grid row r stands for entry r of the page's rows; OnOk relies on both when it copies texts back.
 * RunVariableUsageSheet wraps the whole exchange and changes the caller's list only after OK.
 */
#include "learning/gui/varusagedlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "core/controls/gui/spsheet_window.h"
#include "core/fontlist.h"
#include "course/gui/dialog_text.h"
#include "platform/gui/wx_message_ui.h"

namespace {

using platform::ui::ToWx;

constexpr int kNameWidth = 50;
constexpr int kGridWidth = 420;
constexpr int kGridHeight = 300;
constexpr unsigned kUsageByteLimit = 57;

// The usage column: what the grid's width leaves beside the names and the scroll bar.
int UsageWidth(const SpSheetWindow* window) {
  // The floor of 50 keeps the column usable in a narrow grid: a client width of 90 leaves less
  // than 40 beside the names, so 50 is used.
  return std::max(50, window->GetClientSize().GetWidth() - kNameWidth - CtrlSpSheetC::kBarWidth);
}

}  // namespace

DlgEditSstUsageWxC::DlgEditSstUsageWxC(wxWindow* parent, const DataUnitList& usage, const std::string& caption)
    : wxDialog(parent, wxID_ANY, ToWx(caption)), sheet_(usage) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  tabs_ = new wxNotebook(this, ID_TABS, wxDefaultPosition, wxSize(kGridWidth + 24, kGridHeight + 40));
  for (VariableUsagePage& page : sheet_.Pages()) {
    auto* panel = new wxPanel(tabs_);
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    tabs_->AddPage(panel, ToWx(page.TabTitle()));
    // The null entry keeps grids_ in step with the notebook pages and marks the page as not built
    // yet.
    grids_.push_back(nullptr);
  }
  top->Add(tabs_, 1, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(top);
  // The page-change handler is bound only after this, so the first page has to be opened by hand.
  OpenPage(0);
  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    event.Skip();
    if (event.GetSelection() >= 0) OpenPage(event.GetSelection());
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void DlgEditSstUsageWxC::OpenPage(int index) {
  // An existing grid is left alone, so coming back to a tab keeps what was typed there.
  if (index < 0 || index >= static_cast<int>(grids_.size()) || grids_[static_cast<std::size_t>(index)] != nullptr)
    return;
  VariableUsagePage& page = sheet_.Pages()[static_cast<std::size_t>(index)];
  page.Open();
  auto* panel = static_cast<wxPanel*>(tabs_->GetPage(static_cast<std::size_t>(index)));
  auto* window = new SpSheetWindow(this);
  CtrlSpSheetC& grid = window->grid();
  grid.showHeader = false;
  grid.rowSelect = false;
  grid.newEntryRow = false;
  grid.gridLines = true;
  grid.readOnlyColumns = {0};
  grid.textLimits = {1, kUsageByteLimit};
  window->Create(panel, ID_GRID, wxRect(0, 0, kGridWidth, kGridHeight));
  window->SetMinSize(wxSize(kGridWidth, kGridHeight));
  panel->GetSizer()->Add(window, 1, wxEXPAND | wxALL, 4);
  panel->Layout();
  // Measured only after Create and Layout, because UsageWidth reads the window's client size.
  const std::vector<unsigned> widths{static_cast<unsigned>(kNameWidth), static_cast<unsigned>(UsageWidth(window))};
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, 18, &widths, 2, false, nullptr, false);
  // The first page is made before the notebook has given its pages their size: the usage column
  // follows the grid's width, up to the scroll bar, whenever that changes.
  window->Bind(wxEVT_SIZE, [window](wxSizeEvent& event) {
    event.Skip();
    window->grid().SetColumnWidth(1, UsageWidth(window));
  });
  // Each row is appended at the current end, which gives grid rows the same order as page.Rows().
  for (const auto& [name, text] : page.Rows()) {
    const int row = grid.rows();
    grid.InsertRow(row);
    grid.SetCell(0, row, &name, nullptr, nullptr);
    grid.SetCell(1, row, &text, nullptr, nullptr);
  }
  grids_[static_cast<std::size_t>(index)] = window;
}

void DlgEditSstUsageWxC::OnOk() {
  for (std::size_t i = 0; i < grids_.size(); ++i) {
    // A tab without a grid was never shown, so its rows stay as they were loaded.
    if (grids_[i] == nullptr) continue;
    CtrlSpSheetC& grid = grids_[i]->grid();
    // Ends a cell edit that may still be open before the cells are read.
    grid.EndEdit();
    auto& rows = sheet_.Pages()[i].Rows();
    // Bounded by both counts, so neither the grid nor the rows are read past their end. Only
    // column 1 is copied; the names are never written back.
    for (int r = 0; r < grid.rows() && r < static_cast<int>(rows.size()); ++r) {
      grid.GetCell(1, r, &rows[static_cast<std::size_t>(r)].second, nullptr, nullptr);
    }
  }
  EndModal(wxID_OK);
}

bool RunVariableUsageSheet(wxWindow* parent, DataUnitList& usage, const std::string& caption) {
  DlgEditSstUsageWxC dialog(parent, usage, caption);
  // Any result other than OK leaves `usage` untouched, since the dialog worked on its own sheet.
  if (dialog.ShowModal() != wxID_OK) return false;
  usage = dialog.GetUsageList();
  return true;
}
