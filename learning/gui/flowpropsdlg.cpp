/*
 * Lets the user edit a screen group's properties, with every click passed to a form object that
 * holds the state. The constructor builds the controls, loads them from the form and then binds
 * the handlers. A click on a check box goes into the form first, and ShowControls then copies the
 * form's whole state back, since one choice can change or disable others. The names and the entry
 * and exit texts stay in their controls until OK, when the form turns them into the result.
 */
#include "learning/gui/flowpropsdlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "course/gui/dialog_text.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"

namespace {

using platform::ui::ToWx;

// Width of the name and place controls, and the width the path is shortened to when the label
// reports none.
constexpr int kPlaceWidth = 320;

// The control fills the second column, which both callers' grids let grow with the dialog.
void AddRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxWindow* control) {
  grid->Add(new wxStaticText(parent, wxID_ANY, DlgLabel(label)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  grid->Add(control, 1, wxEXPAND);
}

}  // namespace

DlgPropFlowWxC::DlgPropFlowWxC(wxWindow* parent, const FLOW_PROPERTY_VALUES& values)
    // The caption's separator leads to the screen group the dialog shows.
    : wxDialog(parent, wxID_ANY, DlgLabel("画面群ﾌﾟﾛﾊﾟﾃｨ - ") + ToWx(values.title)), form_(values), result_(values) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 4, 4);
  grid->AddGrowableCol(1);
  AddRow(this, grid, "名前：",
         new wxTextCtrl(this, ID_NAME, ToWx(values.title), wxDefaultPosition, wxSize(kPlaceWidth, -1)));
  // Without automatic resizing the label keeps its laid-out width when the path is set later; that
  // width decides how far the path is shortened.
  auto* place =
      new wxStaticText(this, ID_PLACE, wxString(), wxDefaultPosition, wxSize(kPlaceWidth, -1), wxST_NO_AUTORESIZE);
  AddRow(this, grid, "場所：", place);
  AddRow(this, grid, "指導方略", new wxChoice(this, ID_STRATEGY));
  top->Add(grid, 0, wxEXPAND | wxALL, 8);

  top->Add(new wxCheckBox(this, ID_BACK, DlgLabel("『戻る』ボタンを有効にする")), 0, wxLEFT | wxRIGHT, 8);
  top->Add(new wxCheckBox(this, ID_RANDOM, DlgLabel("ランダム提示(200問まで)")), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  auto* box = new wxStaticBox(this, ID_RANDOM_BOX, wxString());
  auto* options = new wxStaticBoxSizer(box, wxHORIZONTAL);
  options->Add(new wxRadioButton(box, ID_ALL, DlgLabel("全問"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
               wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
  options->Add(new wxRadioButton(box, ID_SOME, DlgLabel("問題数指定")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  options->Add(new wxTextCtrl(box, ID_NUMBER, wxString(), wxDefaultPosition, wxSize(60, -1), 0,
                              wxTextValidator(wxFILTER_DIGITS)),
               0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  options->Add(new wxStaticText(box, ID_COUNT, DlgLabel("/200")), 0, wxALIGN_CENTER_VERTICAL);
  top->Add(options, 0, wxEXPAND | wxALL, 8);

  auto* texts = new wxFlexGridSizer(2, 4, 4);
  texts->AddGrowableCol(1);
  AddRow(this, texts, "入口：", new wxTextCtrl(this, ID_ENTRY, ToWx(values.entryText)));
  AddRow(this, texts, "出口：", new wxTextCtrl(this, ID_EXIT, ToWx(values.exitText)));
  top->Add(texts, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  AddOkCancelButtons(this, top);
  SetSizerAndFit(top);

  // The place is shortened to the label's width as the dialog's font draws it.
  wxClientDC dc(place);
  dc.SetFont(GetFont());
  const TextExtentFn extent = [&dc](const std::string& text) {
    return dc.GetTextExtent(ToWx(platform::fs::ToUserPath(text))).GetWidth();
  };
  // Read only after SetSizerAndFit, when the label has its final width. The measuring function
  // converts the path just as the label does, so what is measured is what is shown.
  const int width = place->GetClientSize().GetWidth();
  place->SetLabel(
      ToWx(platform::fs::ToUserPath(CompactPathToWidth(extent, values.path, width > 0 ? width : kPlaceWidth))));
  FillComboBox(this, ID_STRATEGY, form_.Strategies().items, form_.Strategies().selected);
  SetDlgItemTextStr(this, ID_COUNT, form_.Controls().countLabel);
  ShowControls();

  Bind(
      wxEVT_CHOICE, [this](wxCommandEvent&) { form_.SelectStrategy(GetComboCurSel(this, ID_STRATEGY)); }, ID_STRATEGY);
  Bind(
      wxEVT_CHECKBOX,
      [this](wxCommandEvent&) {
        form_.ClickBack(GetItemCheck(this, ID_BACK));
        ShowControls();
      },
      ID_BACK);
  Bind(
      wxEVT_CHECKBOX,
      [this](wxCommandEvent&) {
        form_.ClickRandom(GetItemCheck(this, ID_RANDOM));
        ShowControls();
      },
      ID_RANDOM);
  // A click on a radio button needs no ShowControls: the toolkit has already switched the group,
  // so only the form has to learn of it.
  Bind(
      wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { form_.ChooseAll(true); }, ID_ALL);
  Bind(
      wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { form_.ChooseAll(false); }, ID_SOME);
  Bind(
      wxEVT_TEXT,
      [this](wxCommandEvent&) {
        auto* number = wxDynamicCast(FindWindow(ID_NUMBER), wxTextCtrl);
        // NumberChanged returns true when the form's number must replace the typed one.
        // ChangeValue sends no text event, so this handler does not call itself; the caret then
        // goes to the end because replacing the text moves it.
        if (number == nullptr || !form_.NumberChanged(platform::ui::FromWx(number->GetValue()))) return;
        number->ChangeValue(ToWx(form_.Controls().number));
        number->SetInsertionPointEnd();
      },
      ID_NUMBER);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  CentreOnParent();
}

// Copies the form's state into the controls; the setters used raise no click or text events, so
// the handlers are not run again. Freeze and Thaw keep the intermediate states off the screen.
void DlgPropFlowWxC::ShowControls() {
  const FLOW_PRESENTATION_CONTROLS& c = form_.Controls();
  Freeze();
  SetItemCheck(this, ID_BACK, c.backChecked);
  EnableDlgItem(this, ID_BACK, c.backEnabled);
  SetItemCheck(this, ID_RANDOM, c.randomChecked);
  EnableDlgItem(this, ID_RANDOM, c.randomEnabled);
  // Only the chosen button is set; the toolkit clears the other one of the group.
  if (auto* all = wxDynamicCast(FindWindow(c.allQuestions ? ID_ALL : ID_SOME), wxRadioButton)) all->SetValue(true);
  for (const int id : {ID_RANDOM_BOX, ID_ALL, ID_SOME, ID_NUMBER, ID_COUNT}) EnableDlgItem(this, id, c.optionsEnabled);
  if (auto* number = wxDynamicCast(FindWindow(ID_NUMBER), wxTextCtrl)) {
    // An equal text is left alone so that the caret and selection survive a refresh.
    if (platform::ui::FromWx(number->GetValue()) != c.number) number->ChangeValue(ToWx(c.number));
  }
  Thaw();
}

// Until all three texts are accepted, the result stays as it was; the first refusal ends the
// check, so at most one message appears for each OK.
void DlgPropFlowWxC::OnOk() {
  std::string name, entry, exit;
  // A text the program cannot keep is refused with a message and the dialog stays open.
  if (!ReadTypedText(this, ID_NAME, name) || !ReadTypedText(this, ID_ENTRY, entry) ||
      !ReadTypedText(this, ID_EXIT, exit))
    return;
  result_ = form_.Finish(name, entry, exit);
  EndModal(wxID_OK);
}
