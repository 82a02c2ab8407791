/*
 * Edits a screen group's goals, response categories and their learner versions on four grid pages,
 * and lets the user choose the course's guideline. The sheet fills the pages with SetData, and
 * each page keeps its own copy of the data beside its grid. Typing changes the grid alone; OK has
 * each page rebuild its copy with ApplyEdits, and GetData hands out those copies, so it must
 * follow OK. Row commands read the whole grid, change the rows and write them back, while position
 * maps record the moves for the caller. At the end stands the adapter through which the course
 * information sheet opens this dialog.
 */
#include "learning/gui/flowsheetdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "core/appenv.h"
#include "core/controls/gui/spsheet_window.h"
#include "core/fontlist.h"
#include "core/message.h"
#include "course/gui/dialog_text.h"
#include "learning/gui/lecturedlgs.h"
#include "learning/gui/msgboxdlg.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

constexpr char kCaption[] = "目標・応答ｶﾃｺﾞﾘｰ・指導要領";
constexpr char kGoalDatabaseFile[] = "GoalDB.dat";
// Where the goal page keeps the width of its content column between runs: read in SetData, written
// in its destructor.
constexpr char kWidthSection[] = "State";
constexpr char kWidthKey[] = "GoalContentColumnWidth";
constexpr int kNumberWidth = 20;
constexpr int kGoalRowHeight = 21;
constexpr int kListRowHeight = 20;
constexpr int kListFontSize = 90;
// The grid's size before the sheet is first laid out.
constexpr int kInitialGridWidth = 560;
constexpr int kInitialGridHeight = 300;

// Widths for a page with one text column: the number column is fixed and the text takes the rest,
// but at least 40. A client width of 560 gives 20 and 540; a width of 50 would leave 30, so it
// gives 20 and 40.
std::vector<unsigned> ListColumnWidths(int client_width) {
  return {static_cast<unsigned>(kNumberWidth), static_cast<unsigned>(std::max(client_width - kNumberWidth, 40))};
}

}  // namespace

// ---- The pages' common part ------------------------------------------------------------------------

FlowSheetPageC::FlowSheetPageC(wxWindow* parent, int grid_id, int text_columns)
    : wxPanel(parent, wxID_ANY), text_columns_(text_columns) {
  const int margin = FromDIP(4);
  grid_ = new SpSheetWindow(this);
  CtrlSpSheetC& grid = grid_->grid();
  // More than one text column marks the goal page. It gets a header and drop-down columns, while
  // the one-column pages select whole rows instead.
  const bool goals = text_columns > 1;
  grid.showHeader = goals;
  grid.rowSelect = !goals;
  grid.newEntryRow = false;
  grid.gridLines = true;
  // Column 0 holds the row number, which Renumber writes as plain cell text, so the user must not
  // edit it.
  grid.readOnlyColumns = {0};
  grid.textLimits = {1, static_cast<unsigned>(kGoalTextLimit)};
  if (goals) grid.listColumns = {kGoalType, kGoalLevel, kGoalAction};
  grid_->Create(this, grid_id, wxRect(0, 0, kInitialGridWidth, kInitialGridHeight));
  grid_->SetMinSize(wxSize(120, 80));

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
  buttons_ = new wxBoxSizer(wxHORIZONTAL);
  buttons_->AddStretchSpacer();
  buttons_->Add(new wxButton(this, ID_COPY_ROW, DlgLabel("行複写")), 0, wxRIGHT, margin);
  buttons_->Add(new wxButton(this, ID_INSERT_ROW, DlgLabel("行挿入")), 0, wxRIGHT, margin);
  buttons_->Add(new wxButton(this, ID_DELETE_ROW, DlgLabel("行削除")));
  top->Add(buttons_, 0, wxEXPAND | wxALL, margin);
  // Sized to its contents from the start: a page the notebook has not sized yet would otherwise lay
  // its buttons out narrower than their frames (the toolkit warns about each).
  SetSizerAndFit(top);

  // The three buttons differ only in the function they pass; RunRowOperation does the reading,
  // writing and selecting for all of them.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunRowOperation(&CopySheetRow); }, ID_COPY_ROW);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunRowOperation(&InsertSheetRow); }, ID_INSERT_ROW);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunRowOperation(&DeleteSheetRow); }, ID_DELETE_ROW);
}

// Rebuilds the grid for new data. The order matters: columns are defined first, then the rows are
// created, and only then can WriteRows fill cells. The sheet has kSheetRows rows however few the
// data holds.
void FlowSheetPageC::Fill(bool read_only, const SheetRows& rows, const std::vector<unsigned>& widths,
                          int row_height) {
  read_only_ = read_only;
  CtrlSpSheetC& grid = grid_->grid();
  grid.displayOnly = read_only;
  const bool goals = text_columns_ > 1;
  const int font_size = kListFontSize;
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), goals ? nullptr : &font_size, row_height, &widths, 2,
                   goals, nullptr, goals);
  grid.DeleteAllRows();
  for (int i = 0; i < kSheetRows; ++i) grid.InsertRow(i);
  WriteRows(rows);
  // The copy-from button exists on the learner pages only, so the lookup may find nothing. The
  // layout is done again afterwards because hidden buttons give up their space.
  for (int id : {ID_COPY_ROW, ID_INSERT_ROW, ID_DELETE_ROW, ID_COPY_FROM})
    if (wxWindow* button = FindWindow(id)) button->Show(!read_only);
  Layout();
  grid_->Refresh();
}

// Covers every row and text column, writing an empty text where the data is shorter, so nothing
// from earlier contents remains. Data column 0 goes to grid column 1, because the grid's first
// column is the number.
void FlowSheetPageC::WriteRows(const SheetRows& rows) {
  CtrlSpSheetC& grid = grid_->grid();
  static const std::string kEmpty;
  for (int row = 0; row < kSheetRows; ++row) {
    for (int column = 0; column < text_columns_; ++column) {
      const bool has = row < static_cast<int>(rows.size()) && column < static_cast<int>(rows[row].size());
      grid.SetCell(column + 1, row, has ? &rows[row][column] : &kEmpty, nullptr, nullptr);
    }
  }
  Renumber();
}

// Ends an open cell edit before reading. The result has kSheetRows rows of text_columns_ strings
// even where cells are blank, so the ApplyEdits methods can index the columns without checking.
SheetRows FlowSheetPageC::ReadRows() {
  CtrlSpSheetC& grid = grid_->grid();
  grid.EndEdit();
  SheetRows rows(kSheetRows, StringList(static_cast<std::size_t>(text_columns_)));
  for (int row = 0; row < kSheetRows; ++row)
    for (int column = 0; column < text_columns_; ++column) grid.GetCell(column + 1, row, &rows[row][column], nullptr, nullptr);
  return rows;
}

// Reads the first text column as it stands in the grid, including typing that ApplyEdits has not
// yet taken over; the learner pages copy from here.
bool FlowSheetPageC::RowText(int row, std::string& text) {
  CtrlSpSheetC& grid = grid_->grid();
  grid.EndEdit();
  return grid.GetCell(1, row, &text, nullptr, nullptr);
}

// Row 0 becomes " 1" and row 9 "10", padded to two places so that the figures line up. It goes by
// the grid's present row count, as it also runs after the grid has deleted a row.
void FlowSheetPageC::Renumber() {
  CtrlSpSheetC& grid = grid_->grid();
  for (int row = 0; row < grid.rows(); ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", row + 1);
    const std::string text = number;
    grid.SetCell(0, row, &text, nullptr, nullptr);
  }
}

// Runs a copy, insert or delete on the selected row. The operation works on a copy of the rows and
// returns the row to select next; a negative result leaves the grid as it is. The page's position
// map and structure flag go along, so that a row's move is recorded together with its text.
void FlowSheetPageC::RunRowOperation(int (*operation)(SheetRows&, int, std::vector<unsigned>*, bool*)) {
  if (read_only_) return;
  CtrlSpSheetC& grid = grid_->grid();
  grid.EndEdit();
  int column = -1;
  int row = -1;
  // The row stays -1 when nothing is selected, and the command then does nothing.
  grid.GetFirstSelectedCell(column, row);
  if (row < 0) return;
  SheetRows rows = ReadRows();
  const int select = operation(rows, row, PositionMap(), StructureFlag());
  if (select < 0) return;
  WriteRows(rows);
  // The old selection is dropped first, so that only the row named by the operation ends up
  // selected.
  grid.ClearSelection();
  grid.SelectCell(1, select);
  grid_->Refresh();
}

// When the grid itself deletes a row, the numbers below it no longer fit, since they are stored
// text and not counted by the grid.
int FlowSheetPageC::OnSpSheetNotify(CtrlSpSheetC&, SPSHEET_NOTIFY& notify) {
  if (notify.code == SPSHEET_NOTIFY::kRowDeleted) {
    Renumber();
    grid_->Refresh(false);
  }
  return 0;
}

// ---- The goal page -----------------------------------------------------------------------------------

DlgPropFlowGoalPageC::DlgPropFlowGoalPageC(wxWindow* parent) : FlowSheetPageC(parent, ID_GRID, 4) {
  database_.Load(platform::fs::ProgramDataFile(kGoalDatabaseFile, GetAppEnv().GetPath(3)));
}

DlgPropFlowGoalPageC::~DlgPropFlowGoalPageC() {
  // Without SetData the columns were never defined, and the stored width would be overwritten with
  // one the user never saw.
  if (!defined_) return;
  GetAppEnv().WriteIniString(kWidthSection, kWidthKey, std::to_string(grid_->grid().GetColumnWidth(kGoalContent)));
}

// Takes copies of the goals and the map, then shows the goals. The grid's client width decides the
// column widths, so the sheet must be laid out before this call.
void DlgPropFlowGoalPageC::SetData(bool read_only, const GoalList& goals, const std::vector<unsigned>& map) {
  CopyGoalArray(goals_, goals);
  map_ = map;
  NormalizePositionMap(map_, 1);
  SheetRows rows(kSheetRows, StringList(4));
  for (int i = 0; i < kSheetRows && i < static_cast<int>(goals_.size()); ++i) {
    const GoalRowCells cells = GoalRowOf(goals_[i]);
    // Skips the number cell, since WriteRows expects text columns only and fills in the numbers
    // itself.
    rows[i] = StringList(cells.begin() + 1, cells.end());
  }
  const int width = grid_->GetClientSize().GetWidth();
  Fill(read_only, rows, GoalColumnWidths(width, GetAppEnv().GetIniString(kWidthSection, kWidthKey)), kGoalRowHeight);
  CtrlSpSheetC& grid = grid_->grid();
  grid.SetColumnTitle(0, "No.");
  grid.SetColumnTitle(kGoalContent, Sjis("内容(～が)"));
  grid.SetColumnTitle(kGoalType, Sjis("タイプ"));
  grid.SetColumnTitle(kGoalLevel, Sjis("行為の水準(～によって)"));
  grid.SetColumnTitle(kGoalAction, Sjis("行為(～事ができる)"));
  defined_ = true;
}

// Gives the goals as of SetData or the last ApplyEdits, not what is in the grid at the moment.
void DlgPropFlowGoalPageC::GetData(GoalList& goals, std::vector<unsigned>& map) const {
  CopyGoalArray(goals, goals_);
  map = map_;
}

// Makes a goal from each grid row, blank ones included, so row positions are kept and the list
// always has kSheetRows entries afterwards. The empty first cell stands for the number column,
// which GoalFromRow's row layout includes.
void DlgPropFlowGoalPageC::ApplyEdits() {
  const SheetRows rows = ReadRows();
  goals_.clear();
  for (const StringList& row : rows)
    goals_.push_back(GoalFromRow(database_, GoalRowCells{std::string(), row[0], row[1], row[2], row[3]}));
}

// Fills the text cells only; the number cell stays empty. WriteRow covers the same columns, so a
// row read and written back keeps its number.
GoalRowCells DlgPropFlowGoalPageC::ReadRow(int row) const {
  GoalRowCells cells;
  for (int column = kGoalContent; column <= kGoalAction; ++column)
    grid_->grid().GetCell(column, row, &cells[column], nullptr, nullptr);
  return cells;
}

void DlgPropFlowGoalPageC::WriteRow(int row, const GoalRowCells& cells) {
  for (int column = kGoalContent; column <= kGoalAction; ++column)
    grid_->grid().SetCell(column, row, &cells[column], nullptr, nullptr);
}

// Keeps the cells of a goal row consistent while the user edits. Codes not handled here go to the
// common page, which renumbers after a deletion.
int DlgPropFlowGoalPageC::OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) {
  switch (notify.code) {
    case SPSHEET_NOTIFY::kCellChanged: {
      std::string text;
      // The cell is written back only if normalizing changed the text.
      if (grid.GetCell(notify.column, notify.row, &text, nullptr, nullptr) && NormalizeCellText(text))
        grid.SetCell(notify.column, notify.row, &text, nullptr, nullptr);
      return 0;
    }
    case SPSHEET_NOTIFY::kListOpening: {
      GoalRowCells cells = ReadRow(notify.row);
      // A missing setting gives "0", and atoi turns text that is no number into 0 as well.
      const int method = std::atoi(GetAppEnv().GetCapString("COMMON", "METHOD", "0").c_str());
      // The list is worked out each time it opens, because the choices for a column depend on the
      // other cells of the same row.
      const GOAL_CHOICES choices = GoalColumnChoices(database_, cells, notify.column, method);
      // The level and action are emptied in the grid too, before the list is set, so that the row
      // shown matches the row the choices were made for.
      if (choices.clear_level_and_action) {
        cells[kGoalLevel].clear();
        cells[kGoalAction].clear();
        WriteRow(notify.row, cells);
      }
      // With keep_previous set, the column goes on offering the list it already has.
      if (!choices.keep_previous) grid.SetColumnChoices(notify.column, choices.choices);
      return 0;
    }
    case SPSHEET_NOTIFY::kListEditEnded: {
      // The whole row is read and written back, since ApplyGoalListChoice works on all of its
      // cells and not just the chosen one.
      GoalRowCells cells = ReadRow(notify.row);
      ApplyGoalListChoice(cells, notify.column);
      WriteRow(notify.row, cells);
      grid_->Refresh(true);
      return 0;
    }
    default:
      return FlowSheetPageC::OnSpSheetNotify(grid, notify);
  }
}

// ---- The category page ---------------------------------------------------------------------------

void DlgPropFlowCatePageC::SetData(bool read_only, const StringList& categories, const std::vector<unsigned>& map) {
  categories_ = categories;
  map_ = map;
  // The category map is normalized with 0 where the goal map takes 1; RunFlowSheet shifts the
  // category order by one each way to match.
  NormalizePositionMap(map_, 0);
  SheetRows rows(kSheetRows, StringList(1));
  for (int i = 0; i < kSheetRows && i < static_cast<int>(categories_.size()); ++i) rows[i][0] = categories_[i];
  Fill(read_only, rows, ListColumnWidths(grid_->GetClientSize().GetWidth()), kListRowHeight);
}

void DlgPropFlowCatePageC::GetData(StringList& categories, std::vector<unsigned>& map) const {
  categories = categories_;
  map = map_;
}

// Blank rows are kept as empty categories, so a category's index remains its row in the grid.
void DlgPropFlowCatePageC::ApplyEdits() {
  categories_.clear();
  for (const StringList& row : ReadRows()) categories_.push_back(row[0]);
}

// ---- The learner pages ---------------------------------------------------------------------------

DlgPropFlowLearnerPageC::DlgPropFlowLearnerPageC(wxWindow* parent, DlgPropFlowSheetC* sheet, int mode)
    : FlowSheetPageC(parent, ID_GRID, 1), sheet_(sheet), mode_(mode) {
  // Mode 1 copies from the goal page, any other mode from the category page; OnCopyFromSheet makes
  // the same test.
  copy_from_ = new wxButton(this, ID_COPY_FROM, DlgLabel(mode_ == 1 ? "目標から複写" : "応答ｶﾃｺﾞﾘｰから複写"));
  // Placed before the stretch spacer, the button stays at the left edge while the row buttons stay
  // at the right.
  buttons_->Insert(0, copy_from_);
  GetSizer()->SetSizeHints(this);  // fitted again with the added button
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopyFromSheet(); }, ID_COPY_FROM);
}

// Has no position map to take: unlike goals and categories, the learner texts are handed back as
// texts alone.
void DlgPropFlowLearnerPageC::SetData(bool read_only, const StringList& texts) {
  texts_ = texts;
  SheetRows rows(kSheetRows, StringList(1));
  for (int i = 0; i < kSheetRows && i < static_cast<int>(texts_.size()); ++i) rows[i][0] = texts_[i];
  Fill(read_only, rows, ListColumnWidths(grid_->GetClientSize().GetWidth()), kListRowHeight);
}

// Passes each row's text through LearnerText, so what is stored may differ from what was typed.
void DlgPropFlowLearnerPageC::ApplyEdits() {
  texts_.clear();
  for (const StringList& row : ReadRows()) texts_.push_back(LearnerText(row[0]));
}

// Copies the text of the same row from the matching page: with row 3 selected here, row 3 there is
// read. The source is that page's grid, so edits not yet confirmed by OK are copied too. Nothing
// happens without a selected row or when the text cannot be read.
void DlgPropFlowLearnerPageC::OnCopyFromSheet() {
  if (sheet_ == nullptr || read_only_) return;
  CtrlSpSheetC& grid = grid_->grid();
  grid.EndEdit();
  int column = -1;
  int row = -1;
  grid.GetFirstSelectedCell(column, row);
  if (row < 0) return;
  std::string text;
  if (!sheet_->PageRowText(mode_ == 1, row, text)) return;
  grid.SetCell(1, row, &text, nullptr, nullptr);
  grid_->Refresh();
}

// ---- The sheet ---------------------------------------------------------------------------------------

DlgPropFlowSheetC::DlgPropFlowSheetC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, DlgLabel(kCaption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  const int margin = FromDIP(7);
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* guideline_row = new wxBoxSizer(wxHORIZONTAL);
  show_codes_ = new wxButton(this, ID_SHOW_CODES, DlgLabel("指導要領"));
  guideline_row->Add(show_codes_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, margin);
  guideline_list_ = new wxChoice(this, ID_GUIDELINES);
  guideline_row->Add(guideline_list_, 0, wxALIGN_CENTER_VERTICAL);
  top->Add(guideline_row, 0, wxLEFT | wxRIGHT | wxTOP, margin);

  tabs_ = new wxNotebook(this, ID_TABS);
  goal_page_ = new DlgPropFlowGoalPageC(tabs_);
  category_page_ = new DlgPropFlowCatePageC(tabs_);
  // The learner pages get the sheet itself, through which they reach the other two pages' rows.
  learner_goals_ = new DlgPropFlowLearnerPageC(tabs_, this, 1);
  learner_categories_ = new DlgPropFlowLearnerPageC(tabs_, this, 0);
  tabs_->AddPage(goal_page_, DlgLabel("目標"), true);
  tabs_->AddPage(category_page_, DlgLabel("応答ｶﾃｺﾞﾘｰ"));
  tabs_->AddPage(learner_goals_, DlgLabel("学習者目標"));
  tabs_->AddPage(learner_categories_, DlgLabel("学習者応答ｶﾃｺﾞﾘｰ"));
  top->Add(tabs_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("登録"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, margin);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxEXPAND | wxALL, margin);
  SetSizer(top);
  SetMinSize(wxSize(kMinWidth, kMinHeight));
  SetSize(FromDIP(wxSize(640, 460)));
  Layout();

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowCodes(); }, ID_SHOW_CODES);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

// Loads the whole sheet. codes_ must be set before FillGuidelineList, which decides by it whether
// the guideline can still be chosen.
void DlgPropFlowSheetC::SetData(bool read_only, const std::string& course_title, const std::string& caption_suffix,
                                const GoalList& goals, const StringList& categories, const StringList& codes_in_use,
                                const std::vector<unsigned>& goal_map, const std::vector<unsigned>& category_map,
                                const StringList& learner_goals, const StringList& learner_categories) {
  read_only_ = read_only;
  course_title_ = course_title;
  codes_ = codes_in_use;
  SetTitle(DlgLabel(kCaption) + ToWx(caption_suffix));
  // Gives the grids their size first, as the pages derive their column widths from it.
  Layout();
  goal_page_->SetData(read_only, goals, goal_map);
  category_page_->SetData(read_only, categories, category_map);
  learner_goals_->SetData(read_only, learner_goals);
  learner_categories_->SetData(read_only, learner_categories);
  if (wxWindow* ok = FindWindow(wxID_OK)) {
    ok->Show(!read_only);
    // Hiding alone would leave OK enabled as the default button; OnOk also returns at once for a
    // read-only sheet.
    ok->Enable(!read_only);
  }
  FillGuidelineList();
  Layout();
}

// The goal and category maps come back with their lists, so the caller can match each new position
// with the old one.
void DlgPropFlowSheetC::GetData(GoalList& goals, StringList& categories, std::vector<unsigned>& goal_map,
                                std::vector<unsigned>& category_map, StringList& learner_goals,
                                StringList& learner_categories) const {
  goal_page_->GetData(goals, goal_map);
  category_page_->GetData(categories, category_map);
  learner_goals = learner_goals_->GetData();
  learner_categories = learner_categories_->GetData();
}

// The cast gives both branches of the choice the same pointer type; the page's own columns do not
// matter, as RowText reads the first text column.
bool DlgPropFlowSheetC::PageRowText(bool goal_page, int row, std::string& text) {
  FlowSheetPageC* page = goal_page ? static_cast<FlowSheetPageC*>(goal_page_) : category_page_;
  return page->RowText(row, text);
}

// Shows either the codes button enabled or the guideline list, depending on whether codes are in
// use. The earlier choices are reset first, so none are left over when the list is hidden.
void DlgPropFlowSheetC::FillGuidelineList() {
  guideline_list_->Clear();
  guidelines_ = GUIDELINE_CHOICES{};
  if (!codes_.empty()) {
    // Screens carry codes of the course's guideline: it can no longer change.
    show_codes_->Enable(true);
    guideline_list_->Hide();
    return;
  }
  show_codes_->Enable(false);
  guideline_list_->Show();
  AppEnvManC& env = GetAppEnv();
  guidelines_ = ListGuidelineChoices(env, env.GetIniString("SYSTEM", "ItemPoolSystemPath"),
                                     env.GetCapString("COMMON", "GUIDANCE", ""));
  for (const std::string& date : guidelines_.dates) guideline_list_->Append(ToWx(date));
  // A negative selection leaves the list without a chosen entry; GetSelection then returns
  // wxNOT_FOUND in OnOk.
  if (guidelines_.selection >= 0) guideline_list_->SetSelection(guidelines_.selection);
}

void DlgPropFlowSheetC::OnShowCodes() {
  DlgLectureSelectSheetC codes(Sjis("ｺｰﾄﾞ(詳細表示) - ") + course_title_, this, 1, "", codes_);
  codes.ShowModal();
}

// The question about deleted categories comes before any page is changed, so stopping there leaves
// the pages' copies untouched and the sheet open. The edits are then taken over, and the guideline
// is stored last.
void DlgPropFlowSheetC::OnOk() {
  if (read_only_) return;
  if (category_page_->StructureChanged()) {
    DlgMessageBoxC box(this);
    const std::string change = Sjis("変更する");
    const std::string stop = Sjis("やめる");
    box.SetTexts(Sjis("削除したカテゴリーを使用している問題にはカテゴリー「ｘ」を設定します。\n"
                      "応答処理の条件は自動変更できませんので、各問題画面の応答処理を確認して下さい。"),
                 &change, &stop);
    if (box.DoModal() != wxID_OK) return;
  }
  goal_page_->ApplyEdits();
  category_page_->ApplyEdits();
  learner_goals_->ApplyEdits();
  learner_categories_->ApplyEdits();
  std::string date;
  std::string folder;
  // StoreGuideline runs only if ChosenGuideline reports a choice to store. If storing fails, the
  // sheet stays open after the message; the pages' copies are already updated, but another OK
  // builds them again from the grids.
  if (ChosenGuideline(codes_, guidelines_, guideline_list_->GetSelection(), date, folder) &&
      !StoreGuideline(GetAppEnv(), date, folder)) {
    const std::string file = platform::fs::ToUserPath(GetAppEnv().GetCourseFile(0));
    ShowMessage("MID_FileAcc_cannotMake", &file, static_cast<wxWindow*>(this));
    return;
  }
  EndCourseDialog(this, wxID_OK);
}

// ---- The course information sheet's side -----------------------------------------------------------

bool FlowSheetDesignDialogsC::RunFlowSheet(FLOW_SHEET_DATA& data) {
  // With no active window the dialog is placed over the program's top window.
  wxWindow* parent = wxGetActiveWindow();
  if (parent == nullptr && wxTheApp != nullptr) parent = wxTheApp->GetTopWindow();
  DlgPropFlowSheetC sheet(parent);
  // The goal order goes in as it is, but the category order is shifted down by one and shifted up
  // again on return: a position 3 outside is 2 inside the sheet.
  sheet.SetData(data.read_only, data.course_title, "", data.goals, data.categories, data.codes, data.goal_order,
                ShiftPositionMap(data.category_order, -1), data.a_labels, data.b_labels);
  if (sheet.ShowModal() != wxID_OK) return false;
  std::vector<unsigned> category_map;
  sheet.GetData(data.goals, data.categories, data.goal_order, category_map, data.a_labels, data.b_labels);
  data.category_order = ShiftPositionMap(category_map, 1);
  return true;
}

namespace {

// Owns the adapter; the course information sheet is given only a plain pointer to it, so it must
// live until that pointer is withdrawn.
std::unique_ptr<FlowSheetDesignDialogsC> g_flow_sheet;

}  // namespace

// A second call does nothing, so the registered pointer stays valid.
void InstallFlowSheetDialogs() {
  if (g_flow_sheet) return;
  g_flow_sheet = std::make_unique<FlowSheetDesignDialogsC>();
  SetCourseInfoDesignDialogs(g_flow_sheet.get());
}

// The registration is withdrawn before the object is destroyed, so no pointer to it remains there.
// If another implementation has been registered since, that one is left in place.
void RemoveFlowSheetDialogs() {
  if (!g_flow_sheet) return;
  if (GetCourseInfoDesignDialogs() == g_flow_sheet.get()) SetCourseInfoDesignDialogs(nullptr);
  g_flow_sheet.reset();
}
