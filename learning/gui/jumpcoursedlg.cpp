/*
 * Builds the course-jump dialog, fills it from the stored target and inheritance text, and turns
 * the user's choices back into those two strings. Each selection feeds the next: the family fills
 * the source list, the source fills the range end, and the add button joins the current selections
 * into one entry appended to the text box. target_ changes as soon as a course is chosen and
 * inherit_ when OK is accepted, so a caller should read them only after ShowModal has returned
 * wxID_OK.
 */
#include "learning/gui/jumpcoursedlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "core/appenv.h"
#include "core/gui/dlgctrl.h"
#include "course/gui/dialog_text.h"
#include "course/gui/selectproj_dialog.h"
#include "learning/jumpcourse.h"
#include "learning/jumpcoursechoice.h"
#include "platform/gui/wx_message_ui.h"

namespace {

using platform::ui::FromWx;
using platform::ui::ToWx;

// Indexed by the family number, which is also the offset from ID_GOALS and the value Family()
// returns, so the order here must follow the ids.
constexpr const char* kFamilyLabels[kJumpFamilyCount] = {"目標", "ｶﾃｺﾞﾘ", "Fxx", "Ixx", "Uxx", "Dxx"};

// The program's course chooser over the dialog.
class DialogCourseChooser : public JumpCourseChooserI {
 public:
  explicit DialogCourseChooser(wxWindow* parent) : parent_(parent) {}
  // `chosen` is written only after OK; a cancelled chooser leaves it as it was.
  bool ChooseCourse(const std::string& start_folder, std::string& chosen) override {
    DlgSelectProjC chooser(parent_);
    chooser.SetStartFolder(start_folder, false);
    if (chooser.ShowModal() != wxID_OK) return false;
    chooser.GetSelectedPath(chosen);
    return true;
  }

 private:
  wxWindow* parent_;
};

}  // namespace

DlgPropJumpCourseWxC::DlgPropJumpCourseWxC(wxWindow* parent, const std::string& target, const std::string& inherit)
    : wxDialog(parent, wxID_ANY, DlgLabel("他の教材へジャンプ")), target_(target), inherit_(inherit) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* course_row = new wxBoxSizer(wxHORIZONTAL);
  course_row->Add(new wxButton(this, ID_CHOOSE, DlgLabel("ジャンプ先教材：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  course_row->Add(new wxStaticText(this, ID_TITLE, wxString(), wxDefaultPosition, wxSize(260, -1), wxST_NO_AUTORESIZE),
                  1, wxALIGN_CENTER_VERTICAL);
  top->Add(course_row, 0, wxEXPAND | wxALL, 8);

  auto* inherit_box = new wxStaticBoxSizer(wxVERTICAL, this, DlgLabel("SST継承条件の設定"));
  // The controls inside a static box are created as children of the box itself, first `outer` and
  // further down `box`. This also keeps the two mode buttons and the family buttons in separate
  // radio groups.
  wxWindow* outer = inherit_box->GetStaticBox();
  auto* mode_row = new wxBoxSizer(wxHORIZONTAL);
  mode_row->Add(
      new wxRadioButton(outer, ID_ALL, DlgLabel("全て継承する"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
      wxRIGHT, 16);
  mode_row->Add(new wxRadioButton(outer, ID_PARTIAL, DlgLabel("部分継承")));
  inherit_box->Add(mode_row, 0, wxALL, 4);

  auto* box = new wxStaticBox(outer, ID_PARTIAL_BOX, wxString());
  auto* partial = new wxStaticBoxSizer(box, wxVERTICAL);
  auto* families = new wxBoxSizer(wxHORIZONTAL);
  // The ids run on from ID_GOALS: f = 3 gives 2028 with the label "Ixx". Only the first button
  // carries wxRB_GROUP, so all of them exclude each other.
  for (int f = 0; f < kJumpFamilyCount; ++f)
    families->Add(new wxRadioButton(box, ID_GOALS + f, DlgLabel(kFamilyLabels[f]), wxDefaultPosition, wxDefaultSize,
                                    f == 0 ? wxRB_GROUP : 0),
                  0, wxRIGHT, 8);
  partial->Add(families, 0, wxALL, 4);
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  lists->Add(new wxChoice(box, ID_SOURCE, wxDefaultPosition, wxSize(150, -1)), 0, wxALIGN_CENTER_VERTICAL);
  lists->Add(new wxStaticText(box, ID_TILDE, DlgLabel("～")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
  lists->Add(new wxChoice(box, ID_RANGE_END, wxDefaultPosition, wxSize(70, -1)), 0, wxALIGN_CENTER_VERTICAL);
  lists->Add(new wxStaticText(box, ID_ARROW, DlgLabel("⇒")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
  lists->Add(new wxChoice(box, ID_TARGET, wxDefaultPosition, wxSize(140, -1)), 0, wxALIGN_CENTER_VERTICAL);
  lists->Add(new wxButton(box, ID_ADD, DlgLabel("追加")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
  partial->Add(lists, 0, wxALL, 4);
  partial->Add(new wxTextCtrl(box, ID_TEXT, wxString(), wxDefaultPosition, wxSize(-1, 80), wxTE_MULTILINE), 1,
               wxEXPAND | wxALL, 4);
  inherit_box->Add(partial, 1, wxEXPAND | wxALL, 4);
  top->Add(inherit_box, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  AddOkCancelButtons(this, top);
  SetSizerAndFit(top);

  // Start-up: the target's title, the inheritance, the goals' lists and the targets.
  const std::string home = JumpHomeFolder(GetAppEnv().GetPath(4));
  // The target is kept as a bare folder name and needs the home folder in front to be found. An
  // empty target shows an empty title instead of looking up the home folder itself.
  SetDlgItemTextStr(this, ID_TITLE, target_.empty() ? std::string() : CourseTitleIn(home + target_));
  const bool everything = InheritsEverything(inherit_);
  // The text box is filled only for a partial inheritance; for a full one it starts empty.
  if (!everything) SetDlgItemTextStr(this, ID_TEXT, inherit_);
  if (auto* radio = wxDynamicCast(FindWindow(everything ? ID_ALL : ID_PARTIAL), wxRadioButton)) radio->SetValue(true);
  // A family must be checked before FillSourceList, which asks Family() what to list.
  if (auto* radio = wxDynamicCast(FindWindow(ID_GOALS), wxRadioButton)) radio->SetValue(true);
  FillSourceList();
  FillComboBox(this, ID_TARGET, JumpTargetItems(), 0);
  // Comes last because the state of the range end depends on the mode, the family and the source
  // selection set above.
  UpdateControls();

  Bind(
      wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateControls(); }, ID_ALL);
  Bind(
      wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateControls(); }, ID_PARTIAL);
  // One handler serves the id range of the family buttons, 2025 to 2030.
  Bind(
      wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { FillSourceList(); }, ID_GOALS, ID_GOALS + kJumpFamilyCount - 1);
  Bind(
      wxEVT_CHOICE, [this](wxCommandEvent&) { FillRangeEnd(); }, ID_SOURCE);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, ID_ADD);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseCourse(); }, ID_CHOOSE);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  CentreOnParent();
}

bool DlgPropJumpCourseWxC::Partial() { return GetItemCheck(this, ID_PARTIAL); }

// Finds the family by asking the radio buttons in order, and falls back to the goals when none is
// checked.
int DlgPropJumpCourseWxC::Family() {
  for (int f = 0; f < kJumpFamilyCount; ++f)
    if (GetItemCheck(this, ID_GOALS + f)) return f;
  return kJumpGoals;
}

void DlgPropJumpCourseWxC::UpdateControls() {
  const bool partial = Partial();
  Freeze();
  // These three ids lie outside the run from ID_GOALS to ID_TEXT and are therefore named one by
  // one.
  for (const int id : {static_cast<int>(ID_PARTIAL_BOX), static_cast<int>(ID_TILDE), static_cast<int>(ID_ARROW)})
    EnableDlgItem(this, id, partial);
  // Covers the family buttons, the lists, the add button and the text box, ids 2025 to 2035. A new
  // control of the partial group must get an id in this run or be added to the list above.
  for (int id = ID_GOALS; id <= ID_TEXT; ++id) EnableDlgItem(this, id, partial);
  // Must follow the loop, which has just switched the range end together with the rest; this
  // narrower rule has the last word.
  EnableDlgItem(this, ID_RANGE_END, JumpRangeEndAllowed(partial, Family(), GetComboCurSel(this, ID_SOURCE)));
  Thaw();
}

void DlgPropJumpCourseWxC::FillSourceList() {
  FillComboBox(this, ID_SOURCE, JumpSourceItems(Family()), 0);
  // Refilling a choice from code sends no wxEVT_CHOICE, so the dependent list has to be refilled
  // by hand.
  FillRangeEnd();
}

void DlgPropJumpCourseWxC::FillRangeEnd() {
  const int n = GetComboCurSel(this, ID_SOURCE);
  FillComboBox(this, ID_RANGE_END, JumpRangeEndItems(Family(), n), 0);
  // Set again here because a new source or family can change whether a range is allowed, and
  // UpdateControls does not run on those events.
  EnableDlgItem(this, ID_RANGE_END, JumpRangeEndAllowed(Partial(), Family(), n));
}

void DlgPropJumpCourseWxC::OnAdd() {
  const std::string entry = BuildInheritEntry(Family(), GetComboCurSel(this, ID_SOURCE),
                                              GetComboSelText(this, ID_SOURCE), GetComboSelText(this, ID_RANGE_END),
                                              GetComboCurSel(this, ID_TARGET), GetComboSelText(this, ID_TARGET));
  auto* text = wxDynamicCast(FindWindow(ID_TEXT), wxTextCtrl);
  if (text == nullptr) return;
  // The entry is appended to what the box holds now, so lines the user typed or changed by hand
  // are kept.
  text->ChangeValue(ToWx(AppendInheritEntry(FromWx(text->GetValue()), entry)));
  text->SetInsertionPointEnd();
  text->ShowPosition(text->GetLastPosition());
}

void DlgPropJumpCourseWxC::OnChooseCourse() {
  DialogCourseChooser chooser(this);
  JumpCourseChoiceC choice(chooser, static_cast<wxWindow*>(this));
  // Each wxBeginBusyCursor needs its own wxEndBusyCursor, so the calls with true and false must
  // come in pairs.
  choice.SetBusyCursor([](bool on) {
    if (on)
      wxBeginBusyCursor();
    else
      wxEndBusyCursor();
  });
  JUMP_COURSE_TARGET chosen;
  // When no course results, the title and target_ stay as they were.
  if (!choice.Run(GetAppEnv().GetPath(4), GetAppEnv().GetCourseTitle(""), chosen)) return;
  SetDlgItemTextStr(this, ID_TITLE, chosen.title);
  // Only the folder name is kept; the title is just for display and is read again from the course
  // the next time the dialog opens.
  target_ = chosen.folderName;
}

void DlgPropJumpCourseWxC::OnOk() {
  std::string text;
  // A text the program cannot keep is refused with a message and the dialog stays open.
  if (!ReadTypedText(this, ID_TEXT, text)) return;
  // The box may still hold entries from before the user switched back to "全て継承する", so the mode is
  // passed along with the text.
  inherit_ = InheritTextToStore(Partial(), text);
  EndModal(wxID_OK);
}
