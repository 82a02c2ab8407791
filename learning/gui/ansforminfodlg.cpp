/*
 * Shows and edits the answer format of one column: its kind, choices, points, goals, size, groups
 * and expected answers, plus a small list dialog for picking a goal. Data comes in through the
 * setters, is put into the controls by Start, and is mirrored between the grids and the lists in
 * texts_, which searching, replacing and the row buttons work on. Kind and goal changes go into
 * the caller's ANS_FORMAT at once, while the grids, sizes and check boxes are settled on OK.
 * Settings that concern the whole frame are passed to the other pages through the sheet interface,
 * when there is one.
 */
#include "learning/gui/ansforminfodlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/controls/gui/spsheet_window.h"
#include "core/fontlist.h"
#include "core/gui/dlgctrl.h"
#include "core/winmsg.h"
#include "course/gui/dialog_text.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;
namespace ui = platform::ui;

// The radios in tab order, as kinds.
constexpr int kRadioOrder[kAnswerKindCount] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10};
// Indexed by kind, not by position on the page. The ninth radio (position 8) stands for kind 9 and
// so gets the label "マスク(文字入力)", and the tenth stands for kind 8.
const char* const kKindLabels[kAnswerKindCount] = {
    "ﾗｼﾞｵﾎﾞﾀﾝ", "ﾁｪｯｸﾎﾞｯｸｽ", "ｺﾝﾎﾞﾎﾞｯｸｽ", "ﾘｽﾄﾎﾞｯｸｽ(1個)", "ﾘｽﾄﾎﾞｯｸｽ(複数)", "１行入力",
    "複数行入力", "ｸﾘｯｸ回答", "マスク(ｺﾝﾎﾞﾎﾞｯｸｽ)", "マスク(文字入力)", "Javaｱﾌﾟﾚｯﾄ"};

// Widths of the grids' windows; their columns fill them up to the vertical bar.
constexpr int kChoicesWidth = 220;
// A least width: BuildControls widens the window when the columns fitted to the font need more
// than this.
constexpr int kExpectedWidth = 580;
// The sum of the two column widths set in DefinePointsSheet; change them together.
constexpr int kPointsWidth = 30 + 56;
// Used for the rows of all three grids and also for the height of the points window, which has
// room for the header and one row.
constexpr int kRowHeight = 19;
// The inverse of kWindowWidth, so a window of width w gives kWindowWidth(kDataWidth(w)) == w. Both
// must change together.
constexpr int kDataWidth(int window) { return window - CtrlSpSheetC::kBarWidth - 2; }
constexpr int kWindowWidth(int data) { return data + CtrlSpSheetC::kBarWidth + 2; }

// The grids' columns, fitted to the desktop's font: each returns the width of all columns.
int DefinePointsSheet(SpSheetWindow& window) {
  CtrlSpSheetC& grid = window.grid();
  const std::vector<unsigned> widths = {30, 56};
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, kRowHeight, &widths, 2, false, nullptr, false);
  grid.SetColumnTitle(0, Sjis("配点"));
  grid.SetColumnTitle(1, Sjis("加工"));
  grid.SetColumnType(0, 2);
  grid.SetColumnType(1, 2);
  // Points up to three digits, a one-letter processing mark.
  return window.FitColumns({{"999"}, {"W"}});
}

// Defines the six columns in the order in which ExpectedRow keeps its cells, so that a column
// number serves as an index into both. The returned total is what BuildControls uses to size the
// window.
int DefineExpectedSheet(SpSheetWindow& window) {
  CtrlSpSheetC& grid = window.grid();
  // 335 is the sum of the five columns before the last (15 + 15 + 15 + 40 + 250). The free
  // description takes the rest of the window, but at least 40.
  const unsigned width = static_cast<unsigned>(std::max(kDataWidth(kExpectedWidth) - 335, 40));
  const std::vector<unsigned> widths = {15, 15, 15, 40, 250, width};
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, kRowHeight, &widths, 2, false, nullptr, false);
  const char* const titles[] = {"C", "T", "S", "得点", "予想内容", "自由記述"};
  for (int c = 0; c < 6; ++c) grid.SetColumnTitle(c, Sjis(titles[c]));
  for (int c = 0; c < 4; ++c) grid.SetColumnType(c, 2);
  // One flag letter each, a score of up to three digits with its sign.
  return window.FitColumns({{"W"}, {"W"}, {"W"}, {"-999"}});
}

// Gives an empty string when the grid puts nothing into the text.
std::string CellText(const CtrlSpSheetC& grid, int column, int row) {
  std::string text;
  grid.GetCell(column, row, &text, nullptr, nullptr);
  return text;
}

void PutCell(CtrlSpSheetC& grid, int column, int row, const std::string& text) {
  grid.SetCell(column, row, &text, nullptr, nullptr);
}

// Rows of a grid without its new-entry row.
int DataRows(const CtrlSpSheetC& grid) {
  // Only the last row is tested, which is enough because the fill methods add the new-entry row
  // after the data rows. A grid with nothing but that row counts as 0.
  int rows = grid.rows();
  if (rows > 0 && grid.IsNewEntryRow(rows - 1)) --rows;
  return rows;
}

// Starts from -1, so a negative result stands for no selection; the callers test for it before
// they use the row as an index.
int SelectedRow(const CtrlSpSheetC& grid) {
  int column = -1, row = -1;
  grid.GetFirstSelectedCell(column, row);
  return row;
}

// Menu ids are the item positions plus one, so choosing the third item gives id 3 and the result
// 2. Closing the menu without a choice returns an id outside 1 to the item count, which becomes
// -1.
int PopupChooser(wxWindow* window, const StringList& items) {
  wxMenu menu;
  for (std::size_t i = 0; i < items.size(); ++i) menu.Append(static_cast<int>(i) + 1, ToWx(items[i]));
  const int id = window->GetPopupMenuSelectionFromUser(menu);
  return id >= 1 && id <= static_cast<int>(items.size()) ? id - 1 : -1;
}

}  // namespace

// Only builds the controls; they stay without data until the setters and then Start have been
// called. `sheet` may be null, in which case nothing is passed on to other pages.
DlgAnsformInfoC::DlgAnsformInfoC(wxWindow* parent, const std::string& screenId, SheetServicesI* sheet, int page)
    : wxPanel(parent, wxID_ANY), screenId_(screenId), sheet_(sheet), page_(page) {
  chooseFromMenu_ = [this](const StringList& items) { return PopupChooser(this, items); };
  BuildControls();
}

DlgAnsformInfoC::~DlgAnsformInfoC() = default;

// The ids given here are the only link to most of the controls: other methods find them again with
// FindWindow and use the result without a null check, so an id must not be dropped here alone. The
// order of creation is also the tab order.
void DlgAnsformInfoC::BuildControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* upper = new wxBoxSizer(wxHORIZONTAL);

  auto* kinds = new wxStaticBoxSizer(wxVERTICAL, this, DlgLabel("回答形式"));
  for (int i = 0; i < kAnswerKindCount; ++i) {
    const int kind = kRadioOrder[i];
    // Only the first radio starts a group; the ones after it join it, which makes the toolkit keep
    // a single one of them set.
    auto* radio = new wxRadioButton(kinds->GetStaticBox(), AnswerKindRadioId(kind), DlgLabel(kKindLabels[kind]),
                                    wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    kinds->Add(radio, 0, wxBOTTOM, 2);
    // The kind is captured by value, not the loop position, because the two differ for the mask
    // kinds.
    radio->Bind(wxEVT_RADIOBUTTON, [this, kind](wxCommandEvent&) { OnKindRadio(kind); });
  }
  upper->Add(kinds, 0, wxALL, 4);

  auto* choices = new wxStaticBoxSizer(wxVERTICAL, this, DlgLabel("選択肢設定"));
  wxWindow* box = choices->GetStaticBox();
  auto* choiceHead = new wxBoxSizer(wxHORIZONTAL);
  choiceHead->Add(new wxStaticText(box, wxID_ANY, DlgLabel("選択肢一覧")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  choiceHead->Add(new wxCheckBox(box, ID_JUDGE_BY_NUMBER, DlgLabel("番号で判定")), 0, wxRIGHT, 8);
  choiceHead->Add(new wxCheckBox(box, ID_HORIZONTAL, DlgLabel("横並び")));
  choices->Add(choiceHead, 0, wxBOTTOM, 4);
  auto* choiceBody = new wxBoxSizer(wxHORIZONTAL);
  choicesGrid_ = new SpSheetWindow(this);
  choicesGrid_->grid().rowSelect = false;
  choicesGrid_->Create(box, ID_CHOICES, wxRect(0, 0, kChoicesWidth, 120));
  choicesGrid_->SetMinSize(wxSize(kChoicesWidth, 120));
  choiceBody->Add(choicesGrid_, 0, wxEXPAND | wxRIGHT, 4);
  auto* choiceButtons = new wxBoxSizer(wxVERTICAL);
  const std::pair<int, const char*> choiceButtonLabels[] = {
      {ID_CHOICE_COPY, "複写"}, {ID_CHOICE_DELETE, "削除"}, {ID_CHOICE_UP, "↑"}, {ID_CHOICE_DOWN, "↓"}};
  for (const auto& [id, label] : choiceButtonLabels) {
    choiceButtons->Add(new wxButton(box, id, DlgLabel(label), wxDefaultPosition, wxSize(44, -1)), 0, wxBOTTOM, 2);
    // The buttons are children of the static box, but command events travel up to the parent
    // windows, so binding on the panel by id catches them. `id = id` makes a copy, since C++17
    // lambdas can't capture a structured binding directly.
    Bind(wxEVT_BUTTON, [this, id = id](wxCommandEvent&) { OnChoiceButton(id); }, id);
  }
  choiceBody->Add(choiceButtons);
  choices->Add(choiceBody, 1, wxEXPAND);
  upper->Add(choices, 1, wxEXPAND | wxALL, 4);

  auto* right = new wxBoxSizer(wxVERTICAL);
  pointsGrid_ = new SpSheetWindow(this);
  CtrlSpSheetC& points = pointsGrid_->grid();
  points.showHeader = true;
  points.rowSelect = false;
  points.newEntryRow = false;
  // Room for the header and the single row that FillPointsGrid inserts; this grid has no new-entry
  // row.
  wxSize pointsSize(kWindowWidth(kPointsWidth), CtrlSpSheetC::kHeaderHeight + kRowHeight + 4);
  pointsGrid_->Create(this, ID_POINTS, wxRect(wxPoint(0, 0), pointsSize));
  // The columns can only be fitted once the window exists, so it is created at the nominal width
  // and then enlarged if a bigger font needs it.
  pointsSize.x = std::max(pointsSize.x, kWindowWidth(DefinePointsSheet(*pointsGrid_)));
  pointsGrid_->SetSize(pointsSize);
  pointsGrid_->SetMinSize(pointsSize);
  right->Add(pointsGrid_, 0, wxBOTTOM, 6);
  for (bool goalA : {true, false}) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int button = goalA ? ID_GOAL_A : ID_GOAL_B;
    row->Add(new wxButton(this, button, DlgLabel(goalA ? "目標Ａ" : "目標Ｂ"), wxDefaultPosition, wxSize(56, -1)), 0,
             wxRIGHT, 4);
    // The label keeps its size and shortens a long sentence with an ellipsis; ShowGoalLabels puts
    // the full text into a tooltip.
    auto* label = new wxStaticText(this, goalA ? ID_GOAL_A_LABEL : ID_GOAL_B_LABEL, wxString(), wxDefaultPosition,
                                   wxSize(180, -1), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    row->Add(label, 1, wxALIGN_CENTER_VERTICAL);
    right->Add(row, 0, wxEXPAND | wxBOTTOM, 2);
    Bind(wxEVT_BUTTON, [this, goalA](wxCommandEvent&) { OnGoalButton(goalA); }, button);
  }
  auto* sizes = new wxFlexGridSizer(3, 2, 4);
  sizes->Add(new wxStaticText(this, wxID_ANY, DlgLabel("幅")), 0, wxALIGN_CENTER_VERTICAL);
  sizes->Add(new wxTextCtrl(this, ID_WIDTH, wxString(), wxDefaultPosition, wxSize(48, -1)));
  sizes->Add(new wxStaticText(this, wxID_ANY, DlgLabel("文字分")), 0, wxALIGN_CENTER_VERTICAL);
  sizes->Add(new wxStaticText(this, wxID_ANY, DlgLabel("高さ")), 0, wxALIGN_CENTER_VERTICAL);
  sizes->Add(new wxTextCtrl(this, ID_HEIGHT, wxString(), wxDefaultPosition, wxSize(48, -1)));
  sizes->Add(new wxStaticText(this, wxID_ANY, DlgLabel("行分")), 0, wxALIGN_CENTER_VERTICAL);
  right->Add(sizes, 0, wxTOP | wxBOTTOM, 4);
  right->Add(new wxCheckBox(this, ID_VERTICAL, DlgLabel("縦書き")), 0, wxBOTTOM, 4);
  auto* groupRow = new wxBoxSizer(wxHORIZONTAL);
  groupRow->Add(new wxStaticText(this, wxID_ANY, DlgLabel("ｸﾞﾙｰﾌﾟ")), 0, wxRIGHT, 4);
  // Tall enough for both of its scroll bars: at 60 pixels the toolkit squeezes the vertical one
  // below its own least length.
  groupList_ = new wxListBox(this, ID_GROUP, wxDefaultPosition, wxSize(60, 80), 0, nullptr, wxLB_MULTIPLE);
  groupRow->Add(groupList_);
  right->Add(groupRow);
  upper->Add(right, 0, wxALL, 4);
  top->Add(upper, 1, wxEXPAND);

  auto* expected = new wxStaticBoxSizer(wxHORIZONTAL, this, DlgLabel("予想回答"));
  wxWindow* expBox = expected->GetStaticBox();
  expectedGrid_ = new SpSheetWindow(this);
  CtrlSpSheetC& exp = expectedGrid_->grid();
  exp.showHeader = true;
  exp.rowSelect = false;
  // The column that takes a choice dragged from the list; OnChoiceDropped checks for the same
  // column.
  exp.dropColumns = {static_cast<unsigned>(kExpContent)};
  expectedGrid_->Create(expBox, ID_EXPECTED, wxRect(0, 0, kExpectedWidth, 130));
  const wxSize expectedSize(std::max(kExpectedWidth, kWindowWidth(DefineExpectedSheet(*expectedGrid_))), 130);
  expectedGrid_->SetSize(expectedSize);
  expectedGrid_->SetMinSize(expectedSize);
  expected->Add(expectedGrid_, 0, wxEXPAND | wxRIGHT, 4);
  auto* expButtons = new wxBoxSizer(wxVERTICAL);
  const std::pair<int, const char*> expButtonLabels[] = {
      {ID_EXP_COPY, "複写"}, {ID_EXP_DELETE, "削除"}, {ID_EXP_UP, "↑"}, {ID_EXP_DOWN, "↓"}};
  for (const auto& [id, label] : expButtonLabels) {
    expButtons->Add(new wxButton(expBox, id, DlgLabel(label), wxDefaultPosition, wxSize(44, -1)), 0, wxBOTTOM, 2);
    Bind(wxEVT_BUTTON, [this, id = id](wxCommandEvent&) { OnExpectedButton(id); }, id);
  }
  expected->Add(expButtons);
  top->Add(expected, 1, wxEXPAND | wxALL, 4);
  SetSizerAndFit(top);

  // Setting a check box or a list selection from code sends no event in wxWidgets, so Start,
  // SetVerticalCheck and SetGroupSelection don't run these handlers. The check box for horizontal
  // layout has no handler, as no other control depends on it; OnSheetOk reads it.
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnVertical(); }, ID_VERTICAL);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnJudgeByNumber(); }, ID_JUDGE_BY_NUMBER);
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnGroupChanged(); }, ID_GROUP);
}

// Only stores the values. Start carries them into the controls, so this belongs before it, and
// before SetColumnData, which uses the vertical flag.
void DlgAnsformInfoC::SetFrameData(const StringList& choices, int height, int width, int judgeByNumber, int vertical,
                                   int horizontal) {
  texts_.choices = choices;
  height_ = height;
  width_ = width;
  judgeByNumber_ = judgeByNumber;
  vertical_ = vertical;
  horizontal_ = horizontal;
}

// Keeps the pointer to `format` but copies `expected`. The format must therefore outlive the page,
// and it is written to while the page is being edited, not just on OK. With a null format the page
// shows kind 0 with empty points and processing mark.
void DlgAnsformInfoC::SetColumnData(int columnCount, int columnIndex, ANS_FORMAT* format,
                                    const FDScnExpAnssC& expected) {
  columnCount_ = columnCount;
  columnIndex_ = columnIndex;
  format_ = format;
  expected_ = expected;
  kind_ = format_ != nullptr ? AnswerCodeToKind(format_->form_code) : 0;
  texts_.choicesEditable = AnsformControlState(kind_, vertical_ != 0).choicesEditable;
  texts_.expected.clear();
  for (int i = 0; i < expected_.GetCount(); ++i) {
    EXPANS_ITEM item;
    if (expected_.GetAt(i, &item)) texts_.expected.push_back(ExpectedToRow(item));
  }
  // Group numbers count from 1, the flags from 0; numbers outside the frame's columns are dropped.
  // In a frame of four columns, groups {1, 3} for the column at index 1 give true, true, true,
  // false, because a column belongs to its own group.
  group_.assign(static_cast<std::size_t>(std::max(columnCount_, 0)), false);
  if (format_ != nullptr)
    for (unsigned number : format_->groups)
      if (number >= 1 && number <= group_.size()) group_[number - 1] = true;
  if (columnIndex_ >= 0 && columnIndex_ < columnCount_) group_[static_cast<std::size_t>(columnIndex_)] = true;
  pointsText_ = format_ != nullptr ? std::to_string(format_->value1) : "";
  // A blank or a zero byte means no processing mark and is shown as an empty cell; OnSheetOk turns
  // an empty cell back into a blank.
  processText_ = format_ != nullptr && format_->format_char != ' ' && format_->format_char != 0
                     ? std::string(1, format_->format_char)
                     : "";
}

// Fills the controls once; later calls return at once. The flag is set first because
// SetGroupSelection and ApplyEnableRules, called below, leave the controls alone while it is
// false.
void DlgAnsformInfoC::Start() {
  if (started_) return;
  started_ = true;
  if (auto* radio = wxDynamicCast(FindWindow(AnswerKindRadioId(kind_)), wxRadioButton)) radio->SetValue(true);
  // One entry per column of the frame, numbered from 1. The entries must exist before the
  // selection is applied.
  groupList_->Clear();
  for (int i = 0; i < columnCount_; ++i) groupList_->Append(wxString::Format("%d", i + 1));
  SetGroupSelection(group_);
  wxDynamicCast(FindWindow(ID_VERTICAL), wxCheckBox)->SetValue(vertical_ != 0);
  wxDynamicCast(FindWindow(ID_JUDGE_BY_NUMBER), wxCheckBox)->SetValue(judgeByNumber_ != 0);
  wxDynamicCast(FindWindow(ID_HORIZONTAL), wxCheckBox)->SetValue(horizontal_ != 0);
  FillChoicesGrid(-1);
  FillPointsGrid();
  FillExpectedGrid(-1);

  // One read gives both the goals for the labels and the categories that the response code lists
  // need. The sentences must be made before ShowGoalLabels, which looks them up.
  GoalList goals;
  StringList categories;
  ReadMainFlowGoals(goals, categories);
  goalSentences_ = GoalSentences(goals);
  ShowGoalLabels();
  ApplyEnableRules();
  // A path set in systemIni_ takes the place of the usual one.
  codes_ = ReadResponseCodeLists(systemIni_.empty() ? SystemIniPath() : systemIni_, categories);
}

// Rebuilds the grid from texts_.choices, so edits still in the cells must have been read back
// first. `select` is the row to select afterwards; a row outside the choices, such as -1, leaves
// nothing selected.
void DlgAnsformInfoC::FillChoicesGrid(int select) {
  CtrlSpSheetC& grid = choicesGrid_->grid();
  // The choices of a click answer can't be typed: there is no new-entry row, and both possible
  // columns are read-only, whether or not the numbers come before the text.
  const bool click = format_ != nullptr && format_->form_code == AnswerKindToCode(kClickKind);
  grid.newEntryRow = !click;
  grid.readOnlyColumns.clear();
  if (click) grid.readOnlyColumns = {0, 1};
  // With judging by number, a column of 20 pixels for the number precedes the text; otherwise the
  // text takes the full width.
  const std::vector<unsigned> widths = judgeByNumber_
                                            ? std::vector<unsigned>{20, kDataWidth(kChoicesWidth) - 20}
                                            : std::vector<unsigned>{kDataWidth(kChoicesWidth)};
  if (judgeByNumber_) grid.readOnlyColumns.push_back(0);
  grid.DeleteAllRows();
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, kRowHeight, &widths, 2, false, nullptr, false);
  for (std::size_t i = 0; i < texts_.choices.size(); ++i) {
    const int row = static_cast<int>(i);
    grid.InsertRow(row);
    // The number is made from the position on each fill and isn't read back, so it stays right
    // after a row has been moved, copied or deleted.
    if (judgeByNumber_) PutCell(grid, 0, row, std::to_string(row + 1));
    PutCell(grid, TextColumn(), row, texts_.choices[i]);
  }
  // Must come after the data rows, since DataRows looks for this row only at the end.
  if (grid.newEntryRow) grid.AddNewEntryRow(false);
  grid.ClearSelection();
  if (select >= 0 && select < static_cast<int>(texts_.choices.size())) grid.SelectCell(TextColumn(), select);
  choicesGrid_->Refresh();
  wxDynamicCast(FindWindow(ID_WIDTH), wxTextCtrl)->ChangeValue(wxString::Format("%d", width_));
  wxDynamicCast(FindWindow(ID_HEIGHT), wxTextCtrl)->ChangeValue(wxString::Format("%d", height_));
}

// The sheet is a single row: points in column 0, processing mark in column 1. ReadPointsGrid
// relies on these places.
void DlgAnsformInfoC::FillPointsGrid() {
  CtrlSpSheetC& grid = pointsGrid_->grid();
  grid.DeleteAllRows();
  DefinePointsSheet(*pointsGrid_);
  grid.InsertRow(0);
  PutCell(grid, 0, 0, pointsText_);
  PutCell(grid, 1, 0, processText_);
  pointsGrid_->Refresh();
}

// Rebuilds the grid from texts_.expected and discards whatever the cells held. A selected row gets
// its content cell selected; a row outside the list selects nothing.
void DlgAnsformInfoC::FillExpectedGrid(int select) {
  CtrlSpSheetC& grid = expectedGrid_->grid();
  grid.DeleteAllRows();
  DefineExpectedSheet(*expectedGrid_);
  for (std::size_t i = 0; i < texts_.expected.size(); ++i) {
    const int row = static_cast<int>(i);
    grid.InsertRow(row);
    for (int c = 0; c < 6; ++c) PutCell(grid, c, row, texts_.expected[i][static_cast<std::size_t>(c)]);
  }
  grid.AddNewEntryRow(false);
  grid.ClearSelection();
  if (select >= 0 && select < static_cast<int>(texts_.expected.size())) grid.SelectCell(kExpContent, select);
  expectedGrid_->Refresh();
}

// Reads by the column layout that judgeByNumber_ describes, so the flag must still match what is
// on display. The new-entry row is left out.
void DlgAnsformInfoC::ReadChoicesGrid() {
  const CtrlSpSheetC& grid = choicesGrid_->grid();
  texts_.choices.clear();
  for (int row = 0; row < DataRows(grid); ++row) texts_.choices.push_back(CellText(grid, TextColumn(), row));
}

void DlgAnsformInfoC::ReadExpectedGrid() {
  const CtrlSpSheetC& grid = expectedGrid_->grid();
  texts_.expected.clear();
  for (int row = 0; row < DataRows(grid); ++row) {
    ExpectedRow cells;
    for (int c = 0; c < 6; ++c) cells[static_cast<std::size_t>(c)] = CellText(grid, c, row);
    texts_.expected.push_back(cells);
  }
}

// Converts the current cells under the current kind into a new object and leaves expected_ as it
// was; OnSheetOk is what stores them. Before Start the grid is still empty, so the data set
// earlier is returned.
FDScnExpAnssC DlgAnsformInfoC::EditedExpected() {
  if (!started_) return expected_;
  ReadExpectedGrid();
  FDScnExpAnssC edited;
  RowsToExpected(texts_.expected, kind_, edited);
  return edited;
}

void DlgAnsformInfoC::ReadPointsGrid() {
  pointsText_ = CellText(pointsGrid_->grid(), 0, 0);
  processText_ = CellText(pointsGrid_->grid(), 1, 0);
}

// Ends open edits in all three grids before any of them is read. Before Start it does nothing,
// because reading the empty grids would wipe the texts given by the setters.
void DlgAnsformInfoC::ReadGrids() {
  if (!started_) return;
  for (SpSheetWindow* window : {choicesGrid_, pointsGrid_, expectedGrid_}) window->grid().EndEdit();
  ReadChoicesGrid();
  ReadPointsGrid();
  ReadExpectedGrid();
}

// Reads the cells into a separate list, without changing texts_; before Start it gives the choices
// that were set.
StringList DlgAnsformInfoC::Choices() const {
  if (!started_) return texts_.choices;
  StringList choices;
  const CtrlSpSheetC& grid = choicesGrid_->grid();
  for (int row = 0; row < DataRows(grid); ++row) choices.push_back(CellText(grid, TextColumn(), row));
  return choices;
}

void DlgAnsformInfoC::ShowGoalLabels() {
  for (bool goalA : {true, false}) {
    // Limited for display only; the stored goal is not changed here. A null format counts as goal
    // 0.
    const int value = format_ == nullptr ? 0 : std::clamp(goalA ? format_->goal_a : format_->goal_b, 0, kMaxGoalValue);
    const std::string text = GoalLabelText(goalSentences_, value);
    wxWindow* label = FindWindow(goalA ? ID_GOAL_A_LABEL : ID_GOAL_B_LABEL);
    label->SetLabel(ToWx(text));
    // The length is in bytes, not characters. The tooltip is removed for a shorter text, or the
    // one of the goal shown before would remain.
    if (text.size() >= kGoalTooltipBytes)
      label->SetToolTip(ToWx(text));
    else
      label->UnsetToolTip();
  }
}

// Derives what can be used from the kind and the vertical flag, so it has to run after a change to
// either. choicesEditable is updated even before Start, since searching and replacing work on
// texts_ without the controls.
void DlgAnsformInfoC::ApplyEnableRules() {
  const ANSFORM_CONTROL_STATE state = AnsformControlState(kind_, vertical_ != 0);
  texts_.choicesEditable = state.choicesEditable;
  if (!started_) return;
  for (int kind = 0; kind < kAnswerKindCount; ++kind)
    FindWindow(AnswerKindRadioId(kind))->Enable(state.radioEnabled[static_cast<std::size_t>(kind)]);
  for (int id : {ID_CHOICE_COPY, ID_CHOICE_DELETE, ID_CHOICE_UP, ID_CHOICE_DOWN}) {
    FindWindow(id)->Enable(state.choiceButtonsEnabled);
    FindWindow(id)->Show(state.choiceButtonsShown);
  }
  FindWindow(ID_WIDTH)->Enable(state.widthEnabled);
  FindWindow(ID_HEIGHT)->Enable(state.heightEnabled);
  FindWindow(ID_VERTICAL)->Enable(state.verticalEnabled);
  FindWindow(ID_JUDGE_BY_NUMBER)->Enable(state.judgeByNumberEnabled);
  FindWindow(ID_HORIZONTAL)->Enable(state.horizontalEnabled);
}

// A mask kind is also reported to the sheet, which is told the page it came from; any other kind
// stays within this column.
void DlgAnsformInfoC::OnKindRadio(int kind) {
  if (IsMaskKind(kind)) {
    SetAnswerKind(kind, AnswerKindToCode(kind));
    if (sheet_ != nullptr) sheet_->SetFrameAnswerKind(page_, kind, AnswerKindToCode(kind));
    return;
  }
  SetAnswerKind(kind, AnswerKindToCode(kind));
}

// Writes the code into the format at once, not on OK. It doesn't call the sheet, so the sheet can
// use it on other pages without starting a new round of notices.
void DlgAnsformInfoC::SetAnswerKind(int kind, int code) {
  kind_ = kind;
  if (format_ != nullptr) format_->form_code = code;
  if (started_)
    if (auto* radio = wxDynamicCast(FindWindow(AnswerKindRadioId(kind_)), wxRadioButton)) radio->SetValue(true);
  ApplyEnableRules();
}

// The sheet is told only for mask kinds; for the others the setting stays on this page until OK.
void DlgAnsformInfoC::OnVertical() {
  vertical_ = wxDynamicCast(FindWindow(ID_VERTICAL), wxCheckBox)->GetValue() ? 1 : 0;
  ApplyEnableRules();
  if (IsMaskKind(kind_) && sheet_ != nullptr) sheet_->SetFrameVertical(page_, vertical_ != 0);
}

// Sets the flag from outside, like OnVertical but without telling the sheet.
void DlgAnsformInfoC::SetVerticalCheck(bool vertical) {
  vertical_ = vertical ? 1 : 0;
  if (started_) wxDynamicCast(FindWindow(ID_VERTICAL), wxCheckBox)->SetValue(vertical);
  ApplyEnableRules();
}

// The order matters: the texts are read while the flag still describes the old columns. When
// numbering is switched on, the texts are still in column 0; with the flag changed first, they
// would be looked for in column 1.
void DlgAnsformInfoC::OnJudgeByNumber() {
  ReadChoicesGrid();
  const int select = SelectedRow(choicesGrid_->grid());
  judgeByNumber_ = wxDynamicCast(FindWindow(ID_JUDGE_BY_NUMBER), wxCheckBox)->GetValue() ? 1 : 0;
  FillChoicesGrid(select);
}

// The flags are cut or extended to the column count, which is also the number of list entries
// after Start, so the loop below stays within them. Before Start they are only kept, and Start
// applies them.
void DlgAnsformInfoC::SetGroupSelection(const std::vector<bool>& selected) {
  group_ = selected;
  group_.resize(static_cast<std::size_t>(std::max(columnCount_, 0)), false);
  if (!started_) return;
  for (unsigned i = 0; i < groupList_->GetCount(); ++i) {
    if (group_[i])
      groupList_->SetSelection(static_cast<int>(i));
    else
      groupList_->Deselect(static_cast<int>(i));
  }
}

std::vector<bool> DlgAnsformInfoC::GroupSelection() const { return group_; }

// The page's own column is selected again before the flags are read, so a click can't take a
// column out of its own group. The resulting flags are then handed to the sheet for the other
// pages.
void DlgAnsformInfoC::OnGroupChanged() {
  if (columnIndex_ >= 0 && columnIndex_ < static_cast<int>(groupList_->GetCount()))
    groupList_->SetSelection(columnIndex_);
  for (unsigned i = 0; i < groupList_->GetCount() && i < group_.size(); ++i)
    group_[i] = groupList_->IsSelected(static_cast<int>(i));
  if (sheet_ != nullptr) sheet_->MirrorGroupSelection(page_, group_);
}

void DlgAnsformInfoC::OnGoalButton(bool goalA) {
  if (format_ == nullptr) return;
  // A reference into the format: the chosen goal is stored as soon as the dialog is confirmed. The
  // limiting on the next line is stored too, even when the dialog is cancelled.
  int& value = goalA ? format_->goal_a : format_->goal_b;
  value = std::clamp(value, 0, kMaxGoalValue);
  const GOAL_PICK_LIST pick = MakeGoalPickList(goalSentences_, value);
  DlgSelectStringC dialog(this);
  dialog.SetData(pick.entries, pick.preselect);
  if (dialog.ShowModal() != wxID_OK) return;
  // The result is a position in the list, which need not equal the goal value; pick.values
  // translates it.
  const int chosen = dialog.Result();
  if (chosen < 0 || chosen >= static_cast<int>(pick.values.size())) return;
  value = pick.values[static_cast<std::size_t>(chosen)];
  ShowGoalLabels();
}

// Works on the list, not on the cells: read the grid, change texts_.choices, then rebuild with the
// moved, copied or next row selected. Without a selection, or on the new-entry row, nothing
// happens.
void DlgAnsformInfoC::OnChoiceButton(int id) {
  CtrlSpSheetC& grid = choicesGrid_->grid();
  grid.EndEdit();
  ReadChoicesGrid();
  const int row = SelectedRow(grid);
  const int count = static_cast<int>(texts_.choices.size());
  if (row < 0 || row >= count) return;
  auto& choices = texts_.choices;
  int select = row;
  switch (id) {
    case ID_CHOICE_COPY:
      // The inserted text is an element of the same vector; the standard requires insert to cope
      // with that even when it reallocates.
      choices.insert(choices.begin() + row + 1, choices[static_cast<std::size_t>(row)]);
      select = row + 1;
      break;
    case ID_CHOICE_DELETE:
      choices.erase(choices.begin() + row);
      // `count` is the number before the deletion. Deleting row 2 of 3 selects row 1, the new last
      // one; deleting row 0 of 3 keeps 0, where the next row has moved up; deleting the only row
      // gives -1, no selection.
      select = std::min(row, count - 2);
      break;
    case ID_CHOICE_UP:
      if (row == 0) return;
      std::swap(choices[static_cast<std::size_t>(row)], choices[static_cast<std::size_t>(row) - 1]);
      select = row - 1;
      break;
    case ID_CHOICE_DOWN:
      if (row + 1 >= count) return;
      std::swap(choices[static_cast<std::size_t>(row)], choices[static_cast<std::size_t>(row) + 1]);
      select = row + 1;
      break;
    default: return;
  }
  FillChoicesGrid(select);
}

// The same steps as OnChoiceButton, for whole rows of six cells.
void DlgAnsformInfoC::OnExpectedButton(int id) {
  CtrlSpSheetC& grid = expectedGrid_->grid();
  grid.EndEdit();
  ReadExpectedGrid();
  const int row = SelectedRow(grid);
  auto& rows = texts_.expected;
  const int count = static_cast<int>(rows.size());
  if (row < 0 || row >= count) return;
  int select = row;
  switch (id) {
    case ID_EXP_COPY:
      rows.insert(rows.begin() + row + 1, rows[static_cast<std::size_t>(row)]);
      select = row + 1;
      break;
    case ID_EXP_DELETE:
      rows.erase(rows.begin() + row);
      select = std::min(row, count - 2);
      break;
    case ID_EXP_UP:
      if (row == 0) return;
      std::swap(rows[static_cast<std::size_t>(row)], rows[static_cast<std::size_t>(row) - 1]);
      select = row - 1;
      break;
    case ID_EXP_DOWN:
      if (row + 1 >= count) return;
      std::swap(rows[static_cast<std::size_t>(row)], rows[static_cast<std::size_t>(row) + 1]);
      select = row + 1;
      break;
    default: return;
  }
  FillExpectedGrid(select);
}

// The grids are told apart by address, as one handler serves all three. It keeps texts_ and the
// points texts in step with the cells; the result is 1 only for a context menu entry that was
// applied.
int DlgAnsformInfoC::OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) {
  if (notify.code == SPSHEET_NOTIFY::kContextMenu) return OnContextMenu(grid, notify);
  if (&grid == &choicesGrid_->grid()) {
    switch (notify.code) {
      case SPSHEET_NOTIFY::kNewRowStored:
      case SPSHEET_NOTIFY::kRowDeleted: {
        ReadChoicesGrid();
        // Copied because the notification is only a reference and can't be relied on when the
        // deferred call runs.
        const int row = notify.row;
        // The grid is rebuilt after the notification has returned.
        CallAfter([this, row] { FillChoicesGrid(row); });
        break;
      }
      case SPSHEET_NOTIFY::kCellChanged: ReadChoicesGrid(); break;
      case SPSHEET_NOTIFY::kDraggedOut: OnChoiceDropped(notify); break;
      default: break;
    }
  } else if (&grid == &expectedGrid_->grid()) {
    // These rows carry no number to renew, so reading the cells is enough and the grid isn't
    // rebuilt.
    if (notify.code == SPSHEET_NOTIFY::kNewRowStored || notify.code == SPSHEET_NOTIFY::kRowDeleted ||
        notify.code == SPSHEET_NOTIFY::kCellChanged)
      ReadExpectedGrid();
  } else if (&grid == &pointsGrid_->grid()) {
    if (notify.code == SPSHEET_NOTIFY::kCellChanged) ReadPointsGrid();
  }
  return 0;
}

// Offers response codes for the cell under the menu. In the expected answers the column number is
// itself the index of the list; the processing mark of the points grid uses list 3. It returns 0
// when the column has no list, no codes were read or nothing was chosen.
int DlgAnsformInfoC::OnContextMenu(CtrlSpSheetC& grid, const SPSHEET_NOTIFY& notify) {
  int list = -1;
  if (&grid == &expectedGrid_->grid() && notify.column >= kExpCategory && notify.column <= kExpStatus)
    list = notify.column;
  else if (&grid == &pointsGrid_->grid() && notify.column == 1)
    list = 3;
  if (list < 0 || !codes_.Any()) return 0;
  const StringList& items = codes_.lists[static_cast<std::size_t>(list)];
  const int chosen = chooseFromMenu_ ? chooseFromMenu_(items) : -1;
  if (chosen < 0 || chosen >= static_cast<int>(items.size())) return 0;
  const std::string code = ResponseCodeOfItem(items[static_cast<std::size_t>(chosen)]);
  // An open edit is ended only after a choice has been made, and before the cell is written, so
  // that the editor can't put its text over the code.
  grid.EndEdit();
  int row = notify.row;
  if (row < 0) return 0;
  // The new-entry row isn't counted as data, so a real row is inserted in its place first;
  // otherwise the code would be missed when the grid is read.
  if (grid.IsNewEntryRow(row)) grid.InsertRow(row);
  PutCell(grid, notify.column, row, code);
  if (&grid == &expectedGrid_->grid())
    ReadExpectedGrid();
  else
    ReadPointsGrid();
  (&grid == &expectedGrid_->grid() ? expectedGrid_ : pointsGrid_)->Refresh();
  return 1;
}

// notify.row is the dragged row in the choices grid, while notify.x and notify.y are screen
// coordinates that must be converted for the target grid. A drop outside the content column is
// ignored.
void DlgAnsformInfoC::OnChoiceDropped(const SPSHEET_NOTIFY& notify) {
  ReadChoicesGrid();
  if (notify.row < 0 || notify.row >= static_cast<int>(texts_.choices.size())) return;
  CtrlSpSheetC& target = expectedGrid_->grid();
  const wxPoint client = expectedGrid_->ScreenToClient(wxPoint(notify.x, notify.y));
  int column = -1, row = -1;
  target.HitTest(VPoint{client.x, client.y}, true, column, row);
  if (column != kExpContent || row < 0) return;
  target.EndEdit();
  // A drop on the new-entry row first makes a real row there, so that ReadExpectedGrid picks it
  // up.
  if (target.IsNewEntryRow(row)) target.InsertRow(row);
  const int code = format_ != nullptr ? format_->form_code : AnswerKindToCode(kind_);
  // The cell's present text goes in along with the choice, its position counted from 0, the
  // numbering flag and the answer code, so the result can depend on what was already there.
  PutCell(target, kExpContent, row,
          ComposeDroppedChoice(CellText(target, kExpContent, row), notify.row,
                               texts_.choices[static_cast<std::size_t>(notify.row)], judgeByNumber_ != 0, code));
  ReadExpectedGrid();
  target.ClearSelection();
  target.SelectCell(kExpContent, row);
  expectedGrid_->Refresh();
}

// Does nothing for a page that was not started, so its stored data stays as it was given.
// Otherwise the cells are read first, then the format and the page's values are updated, and only
// then are the sheet and the views told.
void DlgAnsformInfoC::OnSheetOk() {
  if (!started_ || format_ == nullptr) return;
  ReadGrids();
  int value = 0;
  wxTextCtrl* height = wxDynamicCast(FindWindow(ID_HEIGHT), wxTextCtrl);
  wxTextCtrl* width = wxDynamicCast(FindWindow(ID_WIDTH), wxTextCtrl);
  // An empty field, or one from which no number is read, keeps the earlier size.
  if (!height->GetValue().empty() && GetDlgItemFixed(this, ID_HEIGHT, value, 0)) height_ = value;
  if (!width->GetValue().empty() && GetDlgItemFixed(this, ID_WIDTH, value, 0)) width_ = value;

  // The rule for the points is in ResolvePoints; the function passed to it asks the user whether
  // the largest score should be used, and answers true for Yes.
  const int points = ResolvePoints(pointsText_, texts_.expected, [this](int largest) {
    const std::string question =
        FillPlaceholders(Sjis("得点欄の最大値（%s点）でない値が配点欄に設定されています。\n配点欄に得点欄の最大値（%s）を設定しますか？"),
                         {std::to_string(largest), std::to_string(largest)});
    return ui::CurrentMessageUi().ShowBox(Sjis("学習制御"), question, ui::MB_YESNO | ui::MB_ICONINFORMATION, this) ==
           ui::IDYES;
  });
  // With a result of 0 the cell keeps its text, while value1 still becomes 0.
  if (points != 0) {
    pointsText_ = std::to_string(points);
    PutCell(pointsGrid_->grid(), 0, 0, pointsText_);
  }
  format_->value1 = points;
  // Only the first byte is kept; an empty cell is stored as a blank, which SetColumnData shows as
  // empty again.
  format_->format_char = processText_.empty() ? ' ' : processText_[0];
  RowsToExpected(texts_.expected, kind_, expected_);
  format_->groups = GroupFromSelection(group_, columnIndex_);
  judgeByNumber_ = wxDynamicCast(FindWindow(ID_JUDGE_BY_NUMBER), wxCheckBox)->GetValue() ? 1 : 0;
  vertical_ = wxDynamicCast(FindWindow(ID_VERTICAL), wxCheckBox)->GetValue() ? 1 : 0;
  horizontal_ = wxDynamicCast(FindWindow(ID_HORIZONTAL), wxCheckBox)->GetValue() ? 1 : 0;
  if (sheet_ != nullptr) sheet_->ApplyPage(page_);
  // The record is a local variable and points into screenId_, so a receiver may use it only during
  // the call.
  BROADCAST_RECORD record{kAnswerFormatStoredMessage, AsWParam(screenId_.c_str()), 0};
  SendToMainWindow(UM_BROADCAST_TO_VIEWS, AsWParam(&record), 0);
}

// Searches texts_, not the cells, so the grids are read first. place_ holds the position from one
// step to the next. On a page that was not started the result is returned without touching any
// control.
bool DlgAnsformInfoC::SearchStep(const FIND_PARAMS& params, LearnSearchFrom from) {
  ReadGrids();
  const bool found = AnsformSearchStep(texts_, params, from, place_);
  if (!found || !started_) return found;
  // In this mode both grids are refilled from texts_ with their selected rows kept, instead of
  // moving to a single place.
  if (params.mode == 2) {
    FillChoicesGrid(SelectedRow(choicesGrid_->grid()));
    FillExpectedGrid(SelectedRow(expectedGrid_->grid()));
    return true;
  }
  ShowPlace();
  return true;
}

// False both for a place that can't be edited, which is reported, and for a text that doesn't
// match, which is silent. After a replacement only the grid that holds the place is refilled.
bool DlgAnsformInfoC::ReplaceAtPosition(const FIND_PARAMS& params) {
  ReadGrids();
  switch (AnsformReplaceAt(texts_, params, place_)) {
    case PlaceReplace::kNotEditable:
      ui::CurrentMessageUi().ShowBox(Sjis("学習制御"), Sjis("この項目は編集できません。"),
                                     ui::MB_OK | ui::MB_ICONINFORMATION, this);
      return false;
    case PlaceReplace::kNoMatch: return false;
    case PlaceReplace::kReplaced: break;
  }
  if (started_) {
    if (place_.grid == 0)
      FillChoicesGrid(place_.row);
    else
      FillExpectedGrid(place_.row);
  }
  return true;
}

void DlgAnsformInfoC::ShowPlace() {
  SpSheetWindow* window = place_.grid == 0 ? choicesGrid_ : expectedGrid_;
  CtrlSpSheetC& grid = window->grid();
  grid.ClearSelection();
  // For the choices the column stored in the place is not used, because the text column moves with
  // the numbering.
  grid.SelectCell(place_.grid == 0 ? TextColumn() : place_.column, place_.row);
  window->Refresh();
  window->SetFocus();
}

// Forgets the last search position; an active page then starts from the selected cell of the grid
// that has the focus, if there is one.
void DlgAnsformInfoC::SetActiveSearchPage(bool active) {
  place_ = {};
  if (!active || !started_) return;
  wxWindow* focus = wxWindow::FindFocus();
  for (int grid = 0; grid < 2; ++grid) {
    SpSheetWindow* window = grid == 0 ? choicesGrid_ : expectedGrid_;
    // The focus may be on a child of the grid window, so its parent is compared as well.
    if (focus == nullptr || (focus != window && focus->GetParent() != window)) continue;
    int column = -1, row = -1;
    window->grid().GetFirstSelectedCell(column, row);
    if (row < 0) return;
    // A choice is recorded with column 0 whichever column shows it; ShowPlace works out the real
    // one.
    place_ = grid == 0 ? ANSFORM_PLACE{0, 0, row} : ANSFORM_PLACE{1, column, row};
    return;
  }
}

// The list is not sorted, so positions match the entries given to SetData. Only the confirm button
// has a handler of its own; the cancel button is left to wxDialog, which closes with wxID_CANCEL.
DlgSelectStringC::DlgSelectStringC(wxWindow* parent) : wxDialog(parent, wxID_ANY, DlgLabel("選択")) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  list_ = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(360, 200), 0, nullptr, wxLB_SINGLE);
  top->Add(list_, 1, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("選択"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  if (parent != nullptr) CentreOnParent();
}

// Replaces the earlier entries. A preselection outside them leaves the list without a selection.
void DlgSelectStringC::SetData(const StringList& entries, int preselect) {
  list_->Clear();
  for (const std::string& entry : entries) list_->Append(ToWx(entry));
  if (preselect >= 0 && preselect < static_cast<int>(entries.size())) list_->SetSelection(preselect);
}

void DlgSelectStringC::OnOk() {
  const int selection = list_->GetSelection();
  // Confirming without a selection leaves the dialog open and the earlier result unchanged.
  if (selection == wxNOT_FOUND) return;
  result_ = selection;
  // EndModal may be called only while the dialog is modal; otherwise just the return code is set
  // and the window stays.
  if (IsModal())
    EndModal(wxID_OK);
  else
    SetReturnCode(wxID_OK);
}
