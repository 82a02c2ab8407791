/*
 * Shows the course information sheet, a notebook with one basic page and one numbered page for
 * each curriculum code. The basic page copies values from its page object into the controls, and
 * on OK collects them again and hands them back for saving. The sheet closes with OK only if that
 * save succeeds. Detail pages get their content from a factory shared by the whole program, which
 * has to be installed before a sheet is built because each page asks for it once, in its
 * constructor.
 */
#include "course/gui/courseinfo_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/appenv.h"
#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "course/gui/dialog_text.h"
#include "course/gui/newcourse_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;

LectureInfoPanelFactory& PanelFactory() {
  // The function-local static is created on first use, so a factory can be installed even while
  // other static objects are still being initialised.
  static LectureInfoPanelFactory factory;
  return factory;
}

}  // namespace

void SetLectureInfoPanelFactory(LectureInfoPanelFactory factory) { PanelFactory() = std::move(factory); }
bool HasLectureInfoPanelFactory() { return static_cast<bool>(PanelFactory()); }

// ---- Basic page ------------------------------------------------------------------------------------

DlgCourseInfoBasicC::DlgCourseInfoBasicC(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  AddLabelledEdit(this, grid, ID_COURSE, "教材名", 0, COURSE_INFO_LIMITS::kCourse);
  AddLabelledEdit(this, grid, ID_TIME, "時間", 0, COURSE_INFO_LIMITS::kTime);
  // An empty label takes the first of the two grid columns, so the edition field lines up with the
  // other edits.
  grid->Add(new wxStaticText(this, wxID_ANY, wxString()));
  auto* edition = new wxBoxSizer(wxHORIZONTAL);
  auto* edition_edit = new wxTextCtrl(this, ID_EDITION);
  edition_edit->SetMaxLength(COURSE_INFO_LIMITS::kEdition);
  edition->Add(edition_edit, 0, wxRIGHT, 4);
  edition->Add(new wxStaticText(this, wxID_ANY, DlgLabel("版")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(edition);
  grid->Add(new wxStaticText(this, ID_SIZE_LABEL, DlgLabel("基本画面サイズ：")), 0, wxALIGN_CENTER_VERTICAL);
  wxArrayString items;
  for (const std::string& item : ScreenSizeItems()) items.Add(ToWx(item));
  // The box is not read-only, so a size can be typed as well as chosen; Save therefore reads its
  // text and not its selection.
  size_ = new wxComboBox(this, ID_SIZE, wxString(), wxDefaultPosition, wxDefaultSize, items, wxCB_DROPDOWN);
  WidenToItsEntries(size_);
  grid->Add(size_);
  AddLabelledEdit(this, grid, ID_ORGANISATION, "作成機関", 0, COURSE_INFO_LIMITS::kOrganisation);
  AddLabelledEdit(this, grid, ID_ORGANISATION_ID, "機関ＩＤ", 0, 0);
  AddLabelledEdit(this, grid, ID_AUTHOR, "作成者", 0, COURSE_INFO_LIMITS::kAuthor);
  grid->Add(new wxStaticText(this, ID_CREATED, DlgLabel("新規作成日：")));
  grid->Add(new wxStaticText(this, ID_RENEWED, DlgLabel("最終更新日：")));
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("ｺﾝﾄﾛｰﾙﾎﾞﾀﾝ：")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxChoice(this, ID_TEMPLATE), 0, wxEXPAND);
  top->Add(grid, 0, wxEXPAND | wxALL, 8);
  top->Add(new wxButton(this, ID_GOALS, DlgLabel("目標・応答ｶﾃｺﾞﾘｰ...")), 0, wxLEFT | wxRIGHT, 8);

  auto* view = new wxStaticBoxSizer(wxHORIZONTAL, this, DlgLabel("Yelvoｻｰﾊﾞの学習者ﾒﾆｭｰ記録表示"));
  // The group box gets an id so that SetData can hide it together with its buttons.
  view->GetStaticBox()->SetId(ID_VIEW_GROUP);
  const char* const kViews[] = {"いつでも可", "学習終了で可（学習途中は不可）", "不可"};
  // The ids run on from ID_VIEW_FIRST, so a button's offset is its view index: 2037 is index 1.
  // Only the first carries wxRB_GROUP, which joins all three into one exclusive group.
  for (int i = 0; i < 3; ++i)
    view->Add(new wxRadioButton(view->GetStaticBox(), ID_VIEW_FIRST + i, DlgLabel(kViews[i]), wxDefaultPosition,
                                wxDefaultSize, i == 0 ? wxRB_GROUP : 0),
              0, wxALL, 4);
  top->Add(view, 0, wxEXPAND | wxALL, 8);
  top->Add(new wxStaticText(this, wxID_ANY, DlgLabel("教材概要")), 0, wxLEFT, 8);
  summary_ = new wxTextCtrl(this, ID_SUMMARY, wxString(), wxDefaultPosition, wxSize(420, 100), wxTE_MULTILINE);
  top->Add(summary_, 1, wxEXPAND | wxALL, 8);
  SetSizer(top);

  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { OnSizeChosen(event.GetSelection()); }, ID_SIZE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { page_.EditGoals(); }, ID_GOALS);
  // Our own menu in place of the text view's: handling the event keeps GTK's from showing.
  summary_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
    summary_->SetFocus();
    std::unique_ptr<wxMenu> menu = MakeSummaryMenu();
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard has no position and reports wxDefaultPosition, which must be
    // passed on unconverted. A mouse click comes in screen coordinates and is converted to the
    // summary's own.
    at = at == wxDefaultPosition ? wxDefaultPosition : summary_->ScreenToClient(at);
    const int id = summary_->GetPopupMenuSelectionFromUser(*menu, at);
    // wxID_NONE means the menu was dismissed without a choice.
    if (id != wxID_NONE) RunSummaryCommand(id);
  });
}

std::unique_ptr<wxMenu> DlgCourseInfoBasicC::MakeSummaryMenu() const {
  auto menu = std::make_unique<wxMenu>();
  menu->Append(ID_SUMMARY_CUT, DlgLabel("切り取り(&T)"));
  menu->Append(ID_SUMMARY_COPY, DlgLabel("コピー(&C)"));
  menu->Append(ID_SUMMARY_PASTE, DlgLabel("貼り付け(&P)"));
  menu->Append(ID_SUMMARY_CLEAR, DlgLabel("削除(&D)"));
  menu->AppendSeparator();
  menu->Append(ID_SUMMARY_SELECT_ALL, DlgLabel("すべて選択(&A)"));
  // CanCopy is true only while text is selected, so it also serves as the test for a selection.
  const bool selected = summary_->CanCopy();
  menu->Enable(ID_SUMMARY_CUT, selected && summary_->CanCut());
  menu->Enable(ID_SUMMARY_COPY, selected);
  menu->Enable(ID_SUMMARY_PASTE, summary_->CanPaste());
  menu->Enable(ID_SUMMARY_CLEAR, selected && summary_->IsEditable());
  return menu;
}

void DlgCourseInfoBasicC::RunSummaryCommand(int id) {
  switch (id) {
    case ID_SUMMARY_CUT: summary_->Cut(); break;
    case ID_SUMMARY_COPY: summary_->Copy(); break;
    case ID_SUMMARY_PASTE: summary_->Paste(); break;
    case ID_SUMMARY_CLEAR:
      // RemoveSelection is a change made from code, so the read-only state is checked here too,
      // for callers that do not come through the menu with its disabled item.
      if (summary_->IsEditable()) summary_->RemoveSelection();
      break;
    case ID_SUMMARY_SELECT_ALL: summary_->SelectAll(); break;
    default: break;
  }
}

// Defined here because the header only forward-declares wxFont, and the unique_ptr member needs
// the complete type to delete it.
DlgCourseInfoBasicC::~DlgCourseInfoBasicC() = default;

void DlgCourseInfoBasicC::SetData(bool read_only, const std::string& cap) {
  // Load comes first, since everything shown below is taken from the page object it fills.
  page_.Load(read_only, cap);
  const COURSE_INFO_VALUES& v = page_.values();
  if (read_only) {
    for (int id : {ID_COURSE, ID_TIME, ID_EDITION, ID_ORGANISATION, ID_ORGANISATION_ID, ID_AUTHOR})
      if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) edit->SetEditable(false);
    size_->Disable();
  }
  SetDlgItemTextStr(this, ID_COURSE, v.course);
  SetDlgItemTextStr(this, ID_TIME, v.time);
  SetDlgItemTextStr(this, ID_EDITION, v.edition);
  SetDlgItemTextStr(this, ID_ORGANISATION, v.organisation);
  SetDlgItemTextStr(this, ID_ORGANISATION_ID, v.organisation_id);
  SetDlgItemTextStr(this, ID_AUTHOR, v.author);
  // The label is converted to CP932 before the date is appended, so that both parts of the string
  // have the same encoding.
  SetDlgItemTextStr(this, ID_CREATED, Sjis("新規作成日：") + v.created);
  SetDlgItemTextStr(this, ID_RENEWED, Sjis("最終更新日：") + v.renewed);
  size_->SetValue(ToWx(FormatScreenSize(page_.width(), page_.height())));

  auto* templates = dynamic_cast<wxChoice*>(FindWindow(ID_TEMPLATE));
  templates->Clear();
  for (const std::string& name : page_.templates()) templates->Append(ToWx(name));
  templates->SetSelection(page_.template_index());

  FindWindow(ID_VIEW_GROUP)->Show(page_.shows_view());
  for (int i = 0; i < 3; ++i) {
    auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(ID_VIEW_FIRST + i));
    radio->Show(page_.shows_view());
    radio->SetValue(i == page_.view_index());
  }

  summary_font_ = MakeSummaryFont();
  // Without a summary font the control keeps its default one.
  if (summary_font_) summary_->SetFont(*summary_font_);
  summary_->SetValue(ToWx(page_.summary()));
  if (read_only) summary_->SetEditable(false);
  // Hiding the view group frees its space, and the new layout gives that space to the summary.
  Layout();
}

void DlgCourseInfoBasicC::OnSizeChosen(int index) {
  AskBaseScreenSizeFn ask = ask_other_;
  // An asker set through SetOtherSizeAsker takes precedence; otherwise the size dialog opens over
  // this page.
  if (!ask) ask = [this](int& w, int& h) { return AskBaseScreenSize(this, w, h); };
  const wxString text = ToWx(page_.ChooseSize(index, ask));
  // The list writes the chosen item into its edit after this handler: the size goes in after it.
  CallAfter([this, text] { size_->SetValue(text); });
  // Setting it at once as well means that a read before the delayed call already finds the right
  // size.
  size_->SetValue(text);
}

bool DlgCourseInfoBasicC::Save() {
  // Nothing is written in read-only mode, and true tells the caller that nothing stands in the
  // way.
  if (page_.read_only()) return true;
  CourseInfoPageC::Shown shown;
  // Pairs each control with the string that receives its text. A new text field needs an entry
  // here as well as a line in SetData.
  const struct {
    int id;
    std::string* text;
  } fields[] = {{ID_COURSE, &shown.values.course},
                {ID_TIME, &shown.values.time},
                {ID_EDITION, &shown.values.edition},
                {ID_ORGANISATION, &shown.values.organisation},
                {ID_ORGANISATION_ID, &shown.values.organisation_id},
                {ID_AUTHOR, &shown.values.author},
                {ID_SIZE, &shown.screen},
                {ID_SUMMARY, &shown.summary}};
  for (const auto& field : fields)
    if (!ReadTypedText(this, field.id, *field.text)) return false;
  auto* templates = dynamic_cast<wxChoice*>(FindWindow(ID_TEMPLATE));
  // With no template selected, control keeps its initial value instead of taking an empty label
  // from the list.
  if (templates->GetSelection() != wxNOT_FOUND) shown.control = FromWx(templates->GetStringSelection());
  for (int i = 0; i < 3; ++i)
    if (dynamic_cast<wxRadioButton*>(FindWindow(ID_VIEW_FIRST + i))->GetValue()) shown.view = i;
  return page_.Save(shown, this);
}

// ---- Detail page -----------------------------------------------------------------------------------

DlgCourseInfoDetailC::DlgCourseInfoDetailC(wxWindow* parent, const std::string& code)
    : wxPanel(parent, wxID_ANY), code_(code) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // A placeholder that keeps the room for the panel; it stays if no factory is installed or the
  // factory returns null.
  auto* frame = new wxPanel(this, ID_FRAME, wxDefaultPosition, wxSize(420, 300));
  top->Add(frame, 1, wxEXPAND | wxALL, 8);
  SetSizer(top);
  if (const LectureInfoPanelFactory& factory = PanelFactory()) {
    if (wxWindow* panel = factory(this, code_)) {
      // The order matters. Replace has to find the placeholder still in the sizer, and destroying
      // a window takes it out of its sizer. The panel inherits the placeholder's proportion and
      // border, and takes over its id only once the placeholder is gone, so two windows do not
      // share it.
      top->Replace(frame, panel);
      frame->Destroy();
      panel->SetId(ID_FRAME);
    }
  }
}

// ---- The sheet -------------------------------------------------------------------------------------

DlgCourseInfoC::DlgCourseInfoC(bool read_only, const std::string& cap, const std::string& title, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(title), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxRESIZE_BORDER) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  notebook_ = new wxNotebook(this, wxID_ANY);
  basic_ = new DlgCourseInfoBasicC(notebook_);
  notebook_->AddPage(basic_, DlgLabel("基本"));
  StringList codes;
  ListCourseCodes(cap, false, codes);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    auto* detail = new DlgCourseInfoDetailC(notebook_, codes[i]);
    // The notebook owns the pages; this list only keeps pointers for access and must not delete
    // them.
    details_.push_back(detail);
    // Tabs count from 1, so the code at index 0 gets the tab "1".
    notebook_->AddPage(detail, wxString::Format("%d", static_cast<int>(i + 1)));
  }
  top->Add(notebook_, 1, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("登録"));
  buttons->Add(ok, 0, wxRIGHT, 8);
  auto* cancel = new wxButton(this, wxID_CANCEL, DlgLabel(read_only ? "戻る" : "ｷｬﾝｾﾙ"));
  buttons->Add(cancel);
  if (read_only) {
    ok->Disable();
    ok->Hide();
    cancel->SetDefault();
  } else {
    ok->SetDefault();
  }
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
  // The page is filled before the sheet is fitted, so the fitted size takes account of the texts
  // and list entries shown.
  basic_->SetData(read_only, cap);
  SetSizerAndFit(top);
  // This handler replaces wxDialog's own OK handling, which would close the sheet even after a
  // failed save. Cancel keeps the default handling.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void DlgCourseInfoC::OnOK() {
  // The hidden button cannot be pressed in read-only mode, but OnOK is public, so a direct call
  // must not close the sheet with OK either.
  if (basic_->page().read_only()) return;
  if (basic_->Save()) EndCourseDialog(this, wxID_OK);
}

std::string CourseInfoTitle(const std::string& cap) {
  return Sjis("教材基本情報 [") + platform::fs::ToUserPath(RemoveTrailingSeparator(GetPathFolder(cap))) + "]";
}

bool RunCourseInfoSheet(wxWindow* parent, bool read_only, const std::string& cap) {
  DlgCourseInfoC sheet(read_only, cap, CourseInfoTitle(cap), parent);
  return sheet.ShowModal() == wxID_OK;
}
