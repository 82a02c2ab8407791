/*
 * Shows the dialogs in which a curriculum guideline code is chosen, displayed, changed or cleared.
 * The guideline and contents dialogs work on a rules object that their Run function keeps on its
 * stack: the dialog passes list positions to the rules, shows again what the rules then offer, and
 * the Run function reads the values out after OK. DlgLectureInfoC displays a single code as names
 * and is shared by the detail dialog and by every tab of the selection sheet. WxLectureDialogsC at
 * the end makes all this available through the toolkit-neutral interface.
 */
#include "learning/gui/lecturedlgs.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include "core/appenv.h"
#include "core/gui/dlgctrl.h"
#include "course/gui/dialog_text.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::ui::ToWx;

// The owner handle carries no window type, so the cast is right only if a wxWindow pointer went
// in. That is why the dialogs convert `this` to wxWindow* before they pass it on.
wxWindow* ParentOf(platform::ui::OwnerWindow owner) { return static_cast<wxWindow*>(owner); }

// Keeps the order and number of the entries, so a position in the list box is also the position in
// the rules' entries.
StringList TextsOf(const LectureEntries& entries) {
  StringList texts;
  for (const LECTURE_ENTRY& entry : entries) texts.push_back(entry.text);
  return texts;
}

// Adds a list with an optional label above it (null for none). Each column gets proportion 1, so
// lists added to the same sizer share the extra width equally.
wxListBox* AddList(wxWindow* parent, wxSizer* sizer, int id, const char* label, const wxSize& size) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  if (label != nullptr) column->Add(new wxStaticText(parent, wxID_ANY, DlgLabel(label)), 0, wxBOTTOM, 4);
  auto* list = new wxListBox(parent, id, wxDefaultPosition, size);
  column->Add(list, 1, wxEXPAND);
  sizer->Add(column, 1, wxEXPAND | wxALL, 4);
  return list;
}

}  // namespace

// ---- Guideline selection -------------------------------------------------------------------------

DlgLectureOrgC::DlgLectureOrgC(wxWindow* parent, LectureOrgRulesC& rules)
    : wxDialog(parent, wxID_ANY, DlgLabel("指導要領コード指定")), rules_(rules) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* head = new wxBoxSizer(wxHORIZONTAL);
  head->Add(new wxButton(this, ID_SCHOOL_BUTTON, DlgLabel("学校種選択")), 0, wxRIGHT, 8);
  head->Add(new wxStaticText(this, ID_HEADING, wxString(), wxDefaultPosition, wxSize(280, -1), wxST_NO_AUTORESIZE), 1,
            wxALIGN_CENTER_VERTICAL);
  top->Add(head, 0, wxEXPAND | wxALL, 8);
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  AddList(this, lists, ID_SUBJECTS, "教科／科目", wxSize(180, 200));
  AddList(this, lists, ID_FIELDS, "学年／分野", wxSize(180, 200));
  // The country list is hidden, disabled and left out of the sizers, so it takes no room in the
  // layout.
  auto* countries = new wxListBox(this, ID_COUNTRIES, wxDefaultPosition, wxSize(10, 10));
  countries->Hide();
  countries->Disable();
  top->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // Carries wxID_OK, so the dialog's standard handling closes it; the handlers below only switch
  // the button on and off.
  auto* next = new wxButton(this, wxID_OK, DlgLabel("次へ"));
  next->SetDefault();
  buttons->Add(next, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("やめる")));
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(top);

  FillListBox(this, ID_COUNTRIES, TextsOf(rules_.CountryList()), -1);
  ShowSchool();
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSubject(); }, ID_SUBJECTS);
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnField(); }, ID_FIELDS);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSchoolButton(); }, ID_SCHOOL_BUTTON);
}

// Shows the rules' state after a school was set, both at the start and after a change of school.
void DlgLectureOrgC::ShowSchool() {
  SetTitle(ToWx(rules_.Caption()));
  SetDlgItemTextStr(this, ID_HEADING, rules_.Heading());
  FillListBox(this, ID_SUBJECTS, TextsOf(rules_.SubjectList()), -1);
  // The fields depend on the subject, and none is selected yet, so the list is emptied until
  // OnSubject fills it.
  FillListBox(this, ID_FIELDS, {}, -1);
  EnableDlgItem(this, wxID_OK, rules_.CanFinish());
}

void DlgLectureOrgC::OnSubject() {
  if (!rules_.SelectSubject(GetListCurSel(this, ID_SUBJECTS), static_cast<wxWindow*>(this))) {
    // When the rules refuse the subject, the whole dialog ends as cancelled, and
    // RunGuidelineDialog then leaves the caller's values alone.
    EndModal(wxID_CANCEL);
    return;
  }
  SetTitle(ToWx(rules_.Caption()));
  // The fields of the previous subject are replaced and nothing is preselected; whether the user
  // may go on is asked of the rules afterwards.
  FillListBox(this, ID_FIELDS, TextsOf(rules_.FieldList()), -1);
  EnableDlgItem(this, wxID_OK, rules_.CanFinish());
}

void DlgLectureOrgC::OnField() {
  rules_.SelectField(GetListCurSel(this, ID_FIELDS));
  SetTitle(ToWx(rules_.Caption()));
  EnableDlgItem(this, wxID_OK, rules_.CanFinish());
}

void DlgLectureOrgC::OnSchoolButton() {
  std::string country, school;
  int subject = 0, grade = 0;
  // Only the school is needed, as the chooser's starting selection; the other values come along
  // because GetData returns them together.
  rules_.GetData(country, school, subject, grade);
  // Cancelling the chooser keeps the present school and the selections made so far.
  if (!RunSchoolChooser(this, school)) return;
  if (!rules_.ChooseSchool(school, static_cast<wxWindow*>(this))) {
    EndModal(wxID_CANCEL);
    return;
  }
  ShowSchool();
}

// Runs the whole guideline choice. The four references are both the starting values and the
// result, and they are written only by the last GetData, so every return of false leaves them
// unchanged.
bool RunGuidelineDialog(wxWindow* parent, std::string& country, std::string& school, int& subject, int& grade) {
  LectureOrgRulesC rules(GetAppEnv());
  rules.SetData(country, school, subject, grade);
  const LectureOrgRulesC::OpenResult opened = rules.Open(parent);
  if (opened == LectureOrgRulesC::kStopped) return false;
  // The rules need a school before the dialog has anything to list, so the chooser comes first,
  // and cancelling it ends the choice.
  if (opened == LectureOrgRulesC::kChooseSchool) {
    // A copy, so that the caller's school survives if the guideline dialog is cancelled later.
    std::string chosen = school;
    if (!RunSchoolChooser(parent, chosen) || !rules.ChooseSchool(chosen, parent)) return false;
  }
  DlgLectureOrgC dialog(parent, rules);
  // OK alone is not enough: the rules must also hold a finished choice before the values are read.
  if (dialog.ShowModal() != wxID_OK || !rules.CanFinish()) return false;
  rules.GetData(country, school, subject, grade);
  return true;
}

// ---- School chooser --------------------------------------------------------------------------------

DlgLectureSlctSchoolC::DlgLectureSlctSchoolC(wxWindow* parent, const LectureSchoolRulesC& rules)
    : wxDialog(parent, wxID_ANY, DlgLabel("学校種選択")), rules_(rules) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(260, 180)), 1, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* choose = new wxButton(this, wxID_OK, DlgLabel("選択"));
  choose->SetDefault();
  buttons->Add(choose, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("キャンセル")));
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(top);
  FillListBox(this, ID_LIST, TextsOf(rules_.Rows()), rules_.Selected());
  // This handler does not call Skip, so it replaces the standard handling of OK, and the dialog
  // closes only through the EndModal below.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    const int at = GetListCurSel(this, ID_LIST);
    // Without a selection the button does nothing.
    if (at < 0 || at >= static_cast<int>(rules_.Rows().size())) return;
    // The row's id is the result, not its displayed text; the position fits because the list was
    // filled from the same rows.
    school_ = rules_.Rows()[at].id;
    EndModal(wxID_OK);
  }, wxID_OK);
}

// `school` gives the initial selection and is replaced only after OK. The result is also false
// when the rules cannot be opened, and then no dialog appears.
bool RunSchoolChooser(wxWindow* parent, std::string& school) {
  LectureSchoolRulesC rules(GetAppEnv());
  if (!rules.Open(school, parent)) return false;
  DlgLectureSlctSchoolC dialog(parent, rules);
  if (dialog.ShowModal() != wxID_OK) return false;
  school = dialog.GetSchool();
  return true;
}

// ---- Contents ----------------------------------------------------------------------------------------

DlgLectureCodeC::DlgLectureCodeC(wxWindow* parent, LectureContentRulesC& rules)
    : wxDialog(parent, wxID_ANY, DlgLabel("ｺｰﾄﾞ設定")), rules_(rules) {
  // Long contents are read in their tooltips, which stay 20 seconds where the desktop lets them (the
  // desktop wraps them at its own width).
  wxToolTip::Enable(true);
  wxToolTip::SetAutoPop(20000);
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  AddList(this, lists, ID_LEVEL1, "内容１ (A, B, C)", wxSize(200, 220));
  AddList(this, lists, ID_LEVEL2, "内容２ ((１), (２), (３))", wxSize(200, 220));
  AddList(this, lists, ID_LEVEL3, "内容３ ((ア), (イ), (ウ))", wxSize(200, 220));
  top->Add(lists, 1, wxEXPAND | wxALL, 4);
  AddOkCancelButtons(this, top);
  SetSizerAndFit(top);
  ShowLevels();
  // The three list ids must be consecutive, since the level is added to ID_LEVEL1. The handler
  // captures `level` by value because the loop variable is gone when the event arrives.
  for (int level = 0; level < 3; ++level) {
    Bind(
        wxEVT_LISTBOX,
        [this, level](wxCommandEvent&) {
          rules_.Select(level, GetListCurSel(this, ID_LEVEL1 + level));
          // All three lists are brought up to date, not just the clicked one, because a choice on
          // one level can change what the others offer.
          ShowLevels();
        },
        ID_LEVEL1 + level);
  }
}

void DlgLectureCodeC::ShowLevels() {
  for (int level = 0; level < 3; ++level) {
    const int id = ID_LEVEL1 + level;
    const StringList texts = TextsOf(rules_.Level(level));
    // The list that was clicked keeps its rows; the others are filled anew.
    if (GetListCount(this, id) != static_cast<int>(texts.size()) || GetListCurSel(this, id) != rules_.Selected(level))
      FillListBox(this, id, texts, rules_.Selected(level));
    // The first level is not asked about and stays enabled; the lower ones follow the rules.
    if (level > 0) EnableDlgItem(this, id, rules_.Enabled(level));
    wxWindow* list = FindWindow(id);
    if (rules_.Tooltip(level).empty()) {
      // Removes the tooltip of an earlier selection, which would otherwise stay on the list.
      list->UnsetToolTip();
    } else {
      list->SetToolTip(ToWx(rules_.Tooltip(level)));
    }
  }
}

// The subject and grade are fixed here; only the three contents can change, and they are written
// back only after OK.
bool RunContentDialog(wxWindow* parent, const std::string& country, const std::string& school, int subject,
                      int grade, int& content1, int& content2, int& content3) {
  LectureContentRulesC rules(GetAppEnv());
  rules.SetData(country, school, subject, grade, content1, content2, content3);
  rules.Open(parent);
  DlgLectureCodeC dialog(parent, rules);
  if (dialog.ShowModal() != wxID_OK) return false;
  rules.GetData(content1, content2, content3);
  return true;
}

// ---- The code panel -----------------------------------------------------------------------------------

DlgLectureInfoC::DlgLectureInfoC(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  // Column 1 holds the values and takes the extra width, while the labels keep theirs.
  grid->AddGrowableCol(1, 1);
  // Adds one label and its value field. The label ids matter to PaintLines, which picks the
  // controls to underline by id; labels that need no such handling pass wxID_ANY.
  const auto row = [this, grid](int label_id, const char* label, int value_id) {
    grid->Add(new wxStaticText(this, label_id, DlgLabel(label)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, value_id, wxString(), wxDefaultPosition, wxSize(300, -1), wxST_NO_AUTORESIZE), 1,
              wxEXPAND | wxALIGN_CENTER_VERTICAL);
  };
  row(wxID_ANY, "ｺｰﾄﾞ：", ID_CODE);
  row(ID_SCHOOL_LABEL, "学校種", ID_SCHOOL);
  row(ID_SUBJECT_LABEL, "教科/科目", ID_SUBJECT);
  row(ID_FIELD_LABEL, "学年/分野", ID_FIELD);
  row(wxID_ANY, "内容１\nA,B,C", ID_CONTENT1);
  row(wxID_ANY, "内容２\n(1),(2),(3)", ID_CONTENT2);
  row(wxID_ANY, "内容３\n(ｱ),(ｲ),(ｳ)", ID_CONTENT3);
  // Fills the label column of the last row, so that the year lands under the values.
  grid->AddSpacer(0);
  grid->Add(new wxStaticText(this, ID_YEAR, wxString(), wxDefaultPosition, wxSize(300, -1), wxST_NO_AUTORESIZE), 1,
            wxEXPAND);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintLines(); });
}

void DlgLectureInfoC::SetItemText(int id, const std::string& text) {
  // Only the panel's own controls: a host may give the panel itself one of their ids.
  for (wxWindow* child : GetChildren()) {
    if (child->GetId() == id) child->SetLabel(ToWx(text));
  }
}

// Looks up the names for the current code and puts them into the fields. SetCode alone does not
// update the display, so the callers here follow it with this method.
void DlgLectureInfoC::ShowCode() {
  const std::string& code = common_.GetCode();
  SetItemText(ID_CODE, code);
  GuidelineCatalogC catalog(GetAppEnv());
  LECTURE_NAMES names;
  // The suffix is converted with Sjis before it is joined to the name, so that the text does not
  // mix two encodings when SetItemText converts it.
  if (catalog.CodeNames(code, names)) SetItemText(ID_YEAR, names.enforcement + platform::text::Sjis("施行"));
  // An invalid code empties the names and leaves the year as it was.
  SetItemText(ID_SCHOOL, names.school);
  SetItemText(ID_SUBJECT, names.subject);
  SetItemText(ID_FIELD, names.field);
  SetItemText(ID_CONTENT1, names.content1);
  SetItemText(ID_CONTENT2, names.content2);
  SetItemText(ID_CONTENT3, names.content3);
  // Asks for a repaint, so that PaintLines draws the lines again around the new texts.
  Refresh();
}

// Edits a copy of the code, and only a successful edit is stored and shown. The class name in the
// call is needed because the plain name would find this method.
bool DlgLectureInfoC::EditCode() {
  std::string code = common_.GetCode();
  if (!DlgPropScnCommonC::EditCode(static_cast<wxWindow*>(this), code)) return false;
  common_.SetCode(code);
  ShowCode();
  return true;
}

void DlgLectureInfoC::PaintLines() {
  // A paint handler must create its wxPaintDC even if it draws nothing, otherwise some platforms
  // keep sending paint events.
  wxPaintDC dc(this);
  dc.SetPen(*wxGREY_PEN);
  for (wxWindow* item : GetChildren()) {
    // Relies on the ids from ID_SCHOOL_LABEL to ID_FIELD forming one run; a control whose id falls
    // into it gets a line as well.
    if (item->GetId() < ID_SCHOOL_LABEL || item->GetId() > ID_FIELD) continue;
    const wxRect rect = item->GetRect();
    // GetBottom is the last pixel row inside the control, so the line falls just below it: a
    // control at y 10 with height 20 ends at 29 and gets its line at 30. The control itself would
    // cover a line drawn inside it.
    dc.DrawLine(rect.GetLeft(), rect.GetBottom() + 1, rect.GetRight(), rect.GetBottom() + 1);
  }
}

// ---- Detail -------------------------------------------------------------------------------------------

DlgLectureDetailC::DlgLectureDetailC(wxWindow* parent, const std::string& code)
    : wxDialog(parent, wxID_ANY, DlgLabel("指導要領")) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  panel_ = new DlgLectureInfoC(this);
  top->Add(panel_, 1, wxEXPAND | wxALL, 4);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, ID_DELETE, DlgLabel("削除")), 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, ID_CHANGE, DlgLabel("変更")), 0, wxRIGHT, 8);
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("確認"));
  ok->SetDefault();
  buttons->Add(ok);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(top);
  // The panel is the working copy: deleting and changing act on it alone, and the caller takes the
  // code from the dialog after OK.
  panel_->SetCode(code);
  panel_->ShowCode();
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // Deleting sets the code for empty contents and shows it at once; the dialog stays open, so
    // the user can still choose another code.
    panel_->SetCode(kEmptyContentCode);
    panel_->ShowCode();
  }, ID_DELETE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { panel_->EditCode(); }, ID_CHANGE);
}

// ---- Selection sheet ----------------------------------------------------------------------------------

DlgLectureSelectSheetC::DlgLectureSelectSheetC(const std::string& caption, wxWindow* parent, int mode,
                                               const std::string& current, const StringList& codes)
    : wxDialog(parent, wxID_ANY, ToWx(caption)) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  notebook_ = new wxNotebook(this, wxID_ANY);
  int active = 0;
  // Builds one tab per code, each with its own info panel. panels_ grows in step with the tabs, so
  // the number of a tab is also the index of its panel.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    auto* page = new wxPanel(notebook_, 1890);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* panel = new DlgLectureInfoC(page);
    sizer->Add(panel, 1, wxEXPAND);
    page->SetSizer(sizer);
    panel->SetCode(codes[i]);
    panel->ShowCode();
    panels_.push_back(panel);
    notebook_->AddPage(page, wxString::Format("%d", static_cast<int>(i + 1)));
    // Opens the sheet on the current code, compared without regard to case: with the codes X, Y, Z
    // and the current code y, active becomes 1, the tab labelled "2". When nothing matches, the
    // first tab is shown.
    if (EqualsNoCaseMb(codes[i], current) && active == 0) active = static_cast<int>(i);
  }
  // Without codes there is no page to select, and index 0 would be out of range.
  if (!codes.empty()) notebook_->SetSelection(static_cast<std::size_t>(active));
  top->Add(notebook_, 1, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // Mode 0 lets the user choose. In any other mode the sheet only displays, and its single button
  // carries wxID_CANCEL, so pressing it yields no choice.
  if (mode == 0) {
    buttons->Add(new wxStaticText(this, wxID_ANY,
                                  DlgLabel("設定したい目標のﾀﾌﾞ(番号)を選び、内容を表示させてから登録ﾎﾞﾀﾝを押してください。")),
                 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    auto* ok = new wxButton(this, wxID_OK, DlgLabel("登録"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  } else {
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("確認")));
  }
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    const int page = notebook_->GetSelection();
    // GetSelection gives -1 when there are no tabs; the button then does nothing and the sheet
    // stays open.
    if (page < 0 || page >= static_cast<int>(panels_.size())) return;
    // The tab on display is the choice, so no separate selection has to be tracked.
    chosen_ = panels_[page]->GetCode();
    EndModal(wxID_OK);
  }, wxID_OK);
}

// ---- The program's dialogs of a choice --------------------------------------------------------------------

bool WxLectureDialogsC::ChooseGuideline(platform::ui::OwnerWindow parent, std::string& country, std::string& school,
                                        int& subject, int& grade) {
  return RunGuidelineDialog(ParentOf(parent), country, school, subject, grade);
}

bool WxLectureDialogsC::ChooseContents(platform::ui::OwnerWindow parent, const std::string& country,
                                       const std::string& school, int subject, int grade, int& content1,
                                       int& content2, int& content3) {
  return RunContentDialog(ParentOf(parent), country, school, subject, grade, content1, content2, content3);
}

bool WxLectureDialogsC::PickCode(platform::ui::OwnerWindow parent, const std::string& caption,
                                 const std::string& current, const StringList& codes, std::string& chosen) {
  // Mode 0 is the form with the register button, the one that can return a code.
  DlgLectureSelectSheetC sheet(caption, ParentOf(parent), 0, current, codes);
  if (sheet.ShowModal() != wxID_OK) return false;
  sheet.GetData(chosen);
  // A chosen tab with an empty code counts as no choice, although `chosen` has been written by
  // then.
  return !chosen.empty();
}

bool WxLectureDialogsC::ShowCodeDetail(platform::ui::OwnerWindow parent, std::string& code) {
  DlgLectureDetailC dialog(ParentOf(parent), code);
  if (dialog.ShowModal() != wxID_OK) return false;
  // After OK the code is handed back even if it was not changed; after a deletion it is the
  // empty-contents code, and the result is still true.
  code = dialog.GetCode();
  return true;
}
