/*
 * Runs the modal dialog that edits an applet's record. The constructor builds the controls and
 * three grids. Open then copies the stored record into them once, when the dialog initialises, so
 * SetAppletData has to come first. While the dialog runs, the check boxes decide through
 * UpdateControls what can be edited, and row changes in the variable grids lead to Renumber. OK
 * goes through Accept, which gathers the raw texts with ReadForm and hands them to
 * AcceptAppletForm; a refused field keeps the dialog open. AppletWindowAdapter carries the record
 * and option between the layouts' interface and a dialog that exists just for one DoModal call.
 */
#include "screenedit/gui/appletdlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/valtext.h>

#include "core/appenv.h"
#include "core/controls/gui/spsheet_window.h"
#include "core/fontlist.h"
#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "core/screendefaults.h"
#include "platform/gui/wx_dialog_rows.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// The insert and delete buttons of each grid.
struct GridButtons {
  int grid;
  int insert;
  int remove;
};
// Ties each button pair to its grid's id, so one loop in the constructor binds them all to
// InsertRow and DeleteRow. A further grid with such buttons needs an entry here and a case in
// grid_window.
constexpr GridButtons kGridButtons[] = {
    {AppletDialogC::ID_PARAM_GRID, AppletDialogC::ID_PARAM_INSERT, AppletDialogC::ID_PARAM_DELETE},
    {AppletDialogC::ID_INPUT_GRID, AppletDialogC::ID_INPUT_INSERT, AppletDialogC::ID_INPUT_DELETE},
    {AppletDialogC::ID_OUTPUT_GRID, AppletDialogC::ID_OUTPUT_INSERT, AppletDialogC::ID_OUTPUT_DELETE},
};

// Gives one text per row, blank rows included, so that index i in the result is row i of the grid.
// ReadForm relies on this to pair the names and values of the parameter grid.
StringList ColumnTexts(const CtrlSpSheetC& grid, int column) {
  StringList texts;
  for (int row = 0; row < grid.rows(); ++row) {
    std::string text;
    grid.GetCell(column, row, &text, nullptr, nullptr);
    texts.push_back(std::move(text));
  }
  return texts;
}

// Holds its own copy of the record and option, because the dialog window is a local of DoModal and
// is gone when GetAppletData is called.
class AppletWindowAdapter : public DlgPropJAppletC {
 public:
  void SetAppletData(const APPLET_INFO& applet, int run_before_display) override {
    applet_ = applet;
    option_ = run_before_display;
  }
  int DoModal(platform::ui::OwnerWindow owner) override {
    AppletDialogC dialog(static_cast<wxWindow*>(owner));
    dialog.SetAppletData(applet_, option_);
    // Cancel returns before anything is copied back, so GetAppletData then still gives what
    // SetAppletData stored.
    if (dialog.ShowModal() != wxID_OK) return platform::ui::IDCANCEL;
    dialog.GetAppletData(applet_, option_);
    return platform::ui::IDOK;
  }
  void GetAppletData(APPLET_INFO& applet, int& run_before_display) const override {
    applet = applet_;
    run_before_display = option_;
  }

 private:
  APPLET_INFO applet_;
  int option_ = -1;
};

}  // namespace

// Positions are in dialog units, which wx scales by the dialog's font. The controls belong to the
// dialog as their parent window and are destroyed with it, so none is deleted here. The grids must
// exist before an event can reach UpdateControls, which uses their pointers untested.
AppletDialogC::AppletDialogC(wxWindow* parent) : wxDialog(parent, wxID_ANY, ToWx(AppletDialogCaption(-1))) {
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticText(this, wxID_ANY, Text("ﾒｲﾝｸﾗｽ"), dlu(7, 9), dlus(40, 10));
  new wxTextCtrl(this, ID_MAIN_CLASS, wxString(), dlu(50, 7), dlus(140, 12));
  new wxCheckBox(this, ID_ARCHIVE_BOX, Text("ｱｰｶｲﾌﾞ"), dlu(7, 25), dlus(42, 10));
  new wxTextCtrl(this, ID_ARCHIVE, wxString(), dlu(50, 23), dlus(140, 12));
  new wxButton(this, ID_BROWSE, Text("参照..."), dlu(196, 22), dlus(50, 14));
  new wxStaticText(this, wxID_ANY, Text("座標"), dlu(7, 42), dlus(20, 10));
  const char* size_labels[] = {"左", "上", "幅", "高"};
  const int size_ids[] = {ID_LEFT, ID_TOP, ID_WIDTH, ID_HEIGHT};
  for (int i = 0; i < 4; ++i) {
    new wxStaticText(this, wxID_ANY, Text(size_labels[i]), dlu(30 + i * 54, 42), dlus(10, 10));
    // The validator stops characters other than digits from being typed. It doesn't check at OK,
    // because the OK handler below replaces the one that would run the validators; the texts are
    // judged in AcceptAppletForm.
    new wxTextCtrl(this, size_ids[i], wxString(), dlu(42 + i * 54, 40), dlus(38, 12), 0,
                   wxTextValidator(wxFILTER_DIGITS));
  }
  const wxRect param_rect(dlu(7, 58), dlus(210, 56));
  const wxRect input_rect(dlu(7, 150), dlus(112, 92));
  const wxRect output_rect(dlu(126, 150), dlus(112, 92));
  new wxCheckBox(this, ID_INPUT_BOX, Text("試行前初期値"), dlu(7, 120), dlus(70, 10));
  new wxCheckBox(this, ID_OUTPUT_BOX, Text("評価変数へ値を返す"), dlu(126, 120), dlus(90, 10));
  new wxCheckBox(this, ID_RUN_BEFORE, Text("表示前実行"), dlu(126, 134), dlus(90, 10));
  const struct {
    int insert, remove;
    wxPoint at;
  } buttons[] = {{ID_PARAM_INSERT, ID_PARAM_DELETE, dlu(221, 58)},
                 {ID_INPUT_INSERT, ID_INPUT_DELETE, dlu(80, 134)},
                 {ID_OUTPUT_INSERT, ID_OUTPUT_DELETE, dlu(214, 134)}};
  // The tips stay long enough to be read; wx keeps one setting for every tip of the program.
  wxToolTip::SetAutoPop(kTipMilliseconds);
  for (const auto& b : buttons) {
    auto* insert = new wxButton(this, b.insert, "+", b.at, dlus(14, 12), wxBU_EXACTFIT);
    insert->SetToolTip(Text("挿入"));
    // The delete button sits 14 dialog units below its insert button, which is 12 high, so a gap
    // of 2 stays between them.
    auto* remove = new wxButton(this, b.remove, "-", b.at + wxPoint(0, dlus(14, 14).y), dlus(14, 12), wxBU_EXACTFIT);
    remove->SetToolTip(Text("削除"));
  }
  new wxButton(this, wxID_OK, "OK", dlu(142, 250), dlus(50, 14));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), dlu(196, 250), dlus(50, 14));
  SetClientSize(dlus(253, 271));
  platform::ui::FitCheckMarksToTheirRows(this);

  const struct {
    SpSheetWindow** window;
    int id;
    wxRect rect;
    bool variables;
  } grids[] = {{&params_, ID_PARAM_GRID, param_rect, false},
               {&inputs_, ID_INPUT_GRID, input_rect, true},
               {&outputs_, ID_OUTPUT_GRID, output_rect, true}};
  // In the variable grids column 0 is read-only, since Renumber writes it, and column 1 picks from
  // the choices that FillVariableGrid sets. The parameter grid keeps both columns free for typing.
  // The window pointer is stored through the address in the table, which fills params_, inputs_
  // and outputs_.
  for (const auto& g : grids) {
    auto* window = new SpSheetWindow(this);
    CtrlSpSheetC& grid = window->grid();
    grid.showHeader = true;
    grid.displayOnly = false;
    grid.gridLines = true;
    grid.newEntryRow = false;
    grid.rowSelect = g.variables;
    if (g.variables) {
      grid.readOnlyColumns = {0};
      grid.listColumns = {1};
    }
    window->Create(this, g.id, g.rect);
    *g.window = window;
  }

  // Skip lets wx's own handling of the dialog's initialisation run as well.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  for (int id : {ID_ARCHIVE_BOX, ID_INPUT_BOX, ID_OUTPUT_BOX})
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); }, id);
  // Typing an archive name settles only whether the main class can be edited; the class path and
  // the tick change in ApplyArchive, when a file is chosen.
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    EnableDlgItem(this, ID_MAIN_CLASS, AppletMainClassEnabled(GetDlgItemTextStr(this, ID_ARCHIVE)));
  }, ID_ARCHIVE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_BROWSE);
  for (const GridButtons& b : kGridButtons) {
    // The grid id is copied into the handler, which runs long after the loop's reference has
    // ended.
    Bind(wxEVT_BUTTON, [this, grid = b.grid](wxCommandEvent&) { InsertRow(grid); }, b.insert);
    Bind(wxEVT_BUTTON, [this, grid = b.grid](wxCommandEvent&) { DeleteRow(grid); }, b.remove);
  }
  // The event isn't skipped, so wx's default OK handling doesn't close the dialog. It closes only
  // when Accept returns true.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (Accept()) EndModal(wxID_OK);
  }, wxID_OK);
}

AppletDialogC::~AppletDialogC() = default;

// Only stores the values. Open reads them once, so a call after Open leaves the controls as they
// are.
void AppletDialogC::SetAppletData(const APPLET_INFO& applet, int run_before_display) {
  applet_ = applet;
  option_ = run_before_display;
}

SpSheetWindow* AppletDialogC::grid_window(int grid_id) const {
  switch (grid_id) {
    case ID_PARAM_GRID: return params_;
    case ID_INPUT_GRID: return inputs_;
    case ID_OUTPUT_GRID: return outputs_;
    default: return nullptr;
  }
}

void AppletDialogC::DefineGrid(SpSheetWindow* window, bool variables, const StringList& titles) {
  CtrlSpSheetC& grid = window->grid();
  // The floor of 2 keeps both halves of the parameter grid at 1 pixel or more when the window has
  // no width yet. The second column takes the rest, so no pixel is lost to rounding: a width of
  // 203 gives 101 and 102 for parameters, 50 and 153 for variables.
  const int width = std::max(2, window->GetClientSize().x);
  // The parameter grid splits in halves, the variable grids a quarter for the number.
  const int first = variables ? width / 4 : width / 2;
  const std::vector<unsigned> widths = {static_cast<unsigned>(first), static_cast<unsigned>(width - first)};
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, kRowHeight, &widths, 2, false, nullptr, false);
  for (int column = 0; column < 2; ++column) grid.SetColumnTitle(column, titles[column]);
}

void AppletDialogC::FillVariableGrid(SpSheetWindow* window, const StringList& names) {
  CtrlSpSheetC& grid = window->grid();
  const StringList rows = AppletVariableRows(names);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    grid.InsertRow(static_cast<int>(i));
    grid.SetCell(1, static_cast<int>(i), &rows[i], nullptr, nullptr);
  }
  StringList choices;
  ScnPropManC::ListControlVariables(1, &choices, nullptr);
  // The blank choice put first lets the author clear a row's variable again.
  choices.insert(choices.begin(), std::string());
  grid.SetColumnChoices(1, choices);
  Renumber(window);
}

void AppletDialogC::Open() {
  // A second run would insert every stored row again, so it returns at once. This matters as both
  // the initialise event and a direct call can get here.
  if (opened_) return;
  opened_ = true;
  // The columns are defined before rows go in, and the grids are filled before the fields below.
  DefineGrid(params_, false, {Sjis("ｱﾌﾟﾚｯﾄ引数"), Sjis("値")});
  CtrlSpSheetC& params = params_->grid();
  for (std::size_t i = 0; i < applet_.params.size(); ++i) {
    const int row = static_cast<int>(i);
    params.InsertRow(row);
    params.SetCell(0, row, &applet_.params[i].name, nullptr, nullptr);
    params.SetCell(1, row, &applet_.params[i].value, nullptr, nullptr);
  }
  DefineGrid(inputs_, true, {Sjis("番号"), Sjis("参照変数")});
  FillVariableGrid(inputs_, applet_.inputVariables);
  DefineGrid(outputs_, true, {Sjis("番号"), Sjis("設定変数")});
  FillVariableGrid(outputs_, applet_.outputVariables);

  SetDlgItemTextStr(this, ID_MAIN_CLASS, applet_.code);
  SetDlgItemCheck(this, ID_ARCHIVE_BOX, applet_.useArchive != 0);
  // This can replace the main class written two lines above, which is why the stored one is
  // written again after it. It also sets classPath_ and may change the archive tick.
  ApplyArchive(applet_.archive);
  // A main class the author named in an archive stays as stored; only a newly chosen archive
  // proposes its own name.
  if (!applet_.code.empty()) SetDlgItemTextStr(this, ID_MAIN_CLASS, applet_.code);
  SetDlgItemTextStr(this, ID_LEFT, std::to_string(applet_.left));
  SetDlgItemTextStr(this, ID_TOP, std::to_string(applet_.top));
  SetDlgItemTextStr(this, ID_WIDTH, std::to_string(applet_.width));
  SetDlgItemTextStr(this, ID_HEIGHT, std::to_string(applet_.height));
  SetDlgItemCheck(this, ID_INPUT_BOX, applet_.setInputs != 0);
  SetDlgItemCheck(this, ID_OUTPUT_BOX, applet_.returnOutputs != 0);
  SetTitle(ToWx(AppletDialogCaption(option_)));
  // An option of -1 means the choice doesn't apply, so the box is hidden and left unticked. With 0
  // or 1 it shows, and 1 ticks it.
  ShowDlgItem(this, ID_RUN_BEFORE, option_ != -1);
  if (option_ != -1) SetDlgItemCheck(this, ID_RUN_BEFORE, option_ == 1);
  // ApplyArchive has already called this, but before the input and output boxes got their ticks,
  // so the grids need it once more.
  UpdateControls();
}

void AppletDialogC::ApplyArchive(const std::string& path) {
  const AppletArchiveFieldsC fields = ApplyAppletArchive(path, GetAppEnv().GetPath(5));
  // No control shows the class path, so it is kept here until ReadForm puts it in the form. It
  // changes with each archive applied, not with typing in the archive field.
  classPath_ = fields.class_path;
  // Without a proposed class the field keeps its present text.
  if (fields.set_main_class) SetDlgItemTextStr(this, ID_MAIN_CLASS, fields.main_class);
  SetDlgItemTextStr(this, ID_ARCHIVE, fields.archive_text);
  SetDlgItemCheck(this, ID_ARCHIVE_BOX, fields.archive_ticked);
  EnableDlgItem(this, ID_MAIN_CLASS, AppletMainClassEnabled(fields.archive_text));
  UpdateControls();
}

// Derives every enabled state from the three ticks, so it can be called at any time once the grids
// exist. A grid is switched twice: its sheet has an enabled flag of its own beside the window's
// state, and both must agree. Disabling clears nothing; rows and ticks stay and are still read by
// ReadForm.
void AppletDialogC::UpdateControls() {
  EnableDlgItem(this, ID_ARCHIVE, IsDlgItemChecked(this, ID_ARCHIVE_BOX));
  const bool inputs = IsDlgItemChecked(this, ID_INPUT_BOX);
  const bool outputs = IsDlgItemChecked(this, ID_OUTPUT_BOX);
  inputs_->grid().enabled = inputs;
  inputs_->Enable(inputs);
  inputs_->Refresh();
  EnableDlgItem(this, ID_INPUT_INSERT, inputs);
  EnableDlgItem(this, ID_INPUT_DELETE, inputs);
  outputs_->grid().enabled = outputs;
  outputs_->Enable(outputs);
  outputs_->Refresh();
  EnableDlgItem(this, ID_OUTPUT_INSERT, outputs);
  EnableDlgItem(this, ID_OUTPUT_DELETE, outputs);
  // Running before display goes with returning values, so its box follows the output tick.
  EnableDlgItem(this, ID_RUN_BEFORE, outputs);
}

void AppletDialogC::Browse() {
  const std::string common = GetAppEnv().GetPath(5);
  const std::string chosen = SelectFileDialog(
      true, "", common + "*.jar", ".jar",
      Sjis("Jar ﾌｧｲﾙ (*.jar)|*.jar|DLL ﾌｧｲﾙ (*.dll)|*.dll|すべてのﾌｧｲﾙ (*.*)|*.*||"));
  // An empty name means that no file was chosen. Here, and for a file that doesn't exist, the
  // archive and class path stay as they were.
  if (chosen.empty()) return;
  if (!FileExists(chosen)) {
    ShowMessage("MID_ExistCheck_notFound", &chosen);
    return;
  }
  ApplyArchive(chosen);
}

// Rewrites the whole number column, because an insertion or deletion shifts every row below it:
// taking the second of four rows away moves two others up. Only for the variable grids; in the
// parameter grid column 0 holds the parameter names and would be overwritten.
void AppletDialogC::Renumber(SpSheetWindow* window) {
  CtrlSpSheetC& grid = window->grid();
  const StringList numbers = AppletRowNumbers(grid.rows());
  for (int row = 0; row < grid.rows(); ++row) grid.SetCell(0, row, &numbers[row], nullptr, nullptr);
}

void AppletDialogC::InsertRow(int grid_id) {
  SpSheetWindow* window = grid_window(grid_id);
  if (!window) return;
  CtrlSpSheetC& grid = window->grid();
  // Editing ends before the rows move, so that no open edit is left on a row whose index changes.
  grid.EndEdit();
  int column = -1;
  int row = -1;
  // Column and row stay -1 when nothing is selected. AppletInsertRow then chooses the place from
  // -1 and the row count, and the selection goes to column 0 of the new row.
  grid.GetFirstSelectedCell(column, row);
  const int at = AppletInsertRow(row, grid.rows());
  grid.InsertRow(at);
  grid.ClearSelection();
  grid.SelectCell(column < 0 ? 0 : column, at);
  if (window != params_) {
    Renumber(window);
    window->SetFocus();
  }
  window->Refresh();
}

void AppletDialogC::DeleteRow(int grid_id) {
  SpSheetWindow* window = grid_window(grid_id);
  if (!window) return;
  CtrlSpSheetC& grid = window->grid();
  grid.EndEdit();
  int column = -1;
  int row = -1;
  grid.GetFirstSelectedCell(column, row);
  // With nothing selected there is no row to delete.
  if (row < 0) return;
  grid.DeleteRow(row);
  grid.ClearSelection();
  // The count is read after the deletion: removing row 2 of a three-row grid passes 2 and 2. A
  // negative answer means no row is to be selected.
  const int next = AppletRowAfterDelete(row, grid.rows());
  if (next >= 0) grid.SelectCell(column < 0 ? 0 : column, next);
  if (window != params_) {
    Renumber(window);
    window->SetFocus();
  }
  window->Refresh();
}

// Keeps the numbers right when a grid reports a deleted row, whether or not DeleteRow caused it.
// The sender is found by comparing addresses. The null test covers a notice that arrives before
// the constructor has stored all three pointers.
int AppletDialogC::OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) {
  if (notify.code != SPSHEET_NOTIFY::kRowDeleted) return 0;
  for (SpSheetWindow* window : {params_, inputs_, outputs_}) {
    if (!window || &window->grid() != &grid) continue;
    if (window != params_) Renumber(window);
    window->Refresh();
  }
  return 0;
}

AppletFormC AppletDialogC::ReadForm() const {
  // The control helpers take a non-const window; the cast serves them, and nothing is changed
  // through it.
  auto* self = const_cast<AppletDialogC*>(this);
  AppletFormC form;
  form.main_class = GetDlgItemTextStr(self, ID_MAIN_CLASS);
  form.archive_ticked = IsDlgItemChecked(self, ID_ARCHIVE_BOX);
  form.archive_text = GetDlgItemTextStr(self, ID_ARCHIVE);
  form.class_path = classPath_;
  form.left = GetDlgItemTextStr(self, ID_LEFT);
  form.top = GetDlgItemTextStr(self, ID_TOP);
  form.width = GetDlgItemTextStr(self, ID_WIDTH);
  form.height = GetDlgItemTextStr(self, ID_HEIGHT);
  const StringList names = ColumnTexts(params_->grid(), 0);
  const StringList values = ColumnTexts(params_->grid(), 1);
  // Both lists come from the same grid, one text per row, so they are equally long and values[i]
  // belongs to names[i].
  for (std::size_t i = 0; i < names.size(); ++i) form.parameters.push_back(DATA_UNIT{names[i], values[i]});
  form.input_ticked = IsDlgItemChecked(self, ID_INPUT_BOX);
  form.input_rows = ColumnTexts(inputs_->grid(), 1);
  form.output_ticked = IsDlgItemChecked(self, ID_OUTPUT_BOX);
  form.output_rows = ColumnTexts(outputs_->grid(), 1);
  // When the option doesn't apply, the hidden box counts as unticked.
  form.run_before_display_ticked = option_ != -1 && IsDlgItemChecked(self, ID_RUN_BEFORE);
  return form;
}

bool AppletDialogC::Accept() {
  // Ends any cell edit before ReadForm reads the cells, so the grids are read in a settled state.
  for (SpSheetWindow* window : {params_, inputs_, outputs_}) window->grid().EndEdit();
  int option = 0;
  // The record is handed over to be filled in place, while the option goes to a local and reaches
  // option_ only on success.
  const AppletFormField stop = AcceptAppletForm(ReadForm(), GetAppEnv().GetPath(5), applet_, option);
  if (stop != kAppletFieldNone) {
    // The returned field is used directly as a control id, so the values of AppletFormField must
    // match the ids in this dialog's enum.
    SetFocusDlgItem(this, stop);
    return false;
  }
  option_ = option;
  return true;
}

std::unique_ptr<DlgPropJAppletC> MakeAppletWindowDialog() { return std::make_unique<AppletWindowAdapter>(); }
