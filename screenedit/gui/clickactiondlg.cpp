/*
 * Builds three small modal dialogs that set what a click on an area does, and carries values
 * between their controls and the edit state behind them. Values go in before the dialog is shown;
 * wxEVT_INIT_DIALOG then runs Open, which fills the controls a single time, and OK runs Accept,
 * which reads the controls back so that the caller can fetch the result. AddOkCancel is common to
 * the three: it adds the buttons, fixes the window size and ends the modal loop only if Accept
 * returns true. The enabled state of dependent controls is worked out from what the controls show
 * at that moment, not from the stored values.
 */
#include "screenedit/gui/clickactiondlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/appenv.h"
#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "platform/gui/wx_dialog_rows.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/mediaobjdlg.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

// The UTF-8 literal goes through the CP932 form that ToWx takes, so a label can only use
// characters that exist in CP932.
wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// The dialog font of the templates: 9 point "ＭＳ Ｐゴシック", where the system has it.
void UseTemplateFont(wxDialog* dialog) {
  // Has to run before the first control is placed: ConvertDialogToPixels scales by the dialog's
  // current font, and a later font change would leave earlier positions in the old scale. If the
  // font is not available, the dialog keeps its default font and the units follow that one.
  wxFont font(wxFontInfo(9).FaceName(Text("ＭＳ Ｐゴシック")));
  if (font.IsOk()) dialog->SetFont(font);
}

// OK and Cancel at the bottom right of a template `width` x `height` dialog units; OK runs
// `accept` and closes the dialog only when it agrees.
template <typename Accept>
void AddOkCancel(wxDialog* dialog, int width, int height, Accept accept) {
  auto dlu = [dialog](int x, int y) { return dialog->ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [dialog](int w, int h) { return dialog->ConvertDialogToPixels(wxSize(w, h)); };
  // Both buttons are placed from the right and bottom edges. With a width of 187, OK covers 75 to
  // 125 and Cancel 130 to 180, which leaves 5 units between them and 7 at the edge; 14 high from
  // height - 21 also leaves 7 below.
  new wxButton(dialog, wxID_OK, "OK", dlu(width - 112, height - 21), dlus(50, 14));
  new wxButton(dialog, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), dlu(width - 57, height - 21), dlus(50, 14));
  dialog->SetClientSize(dlus(width, height));
  // Works on the controls that exist by now, so a constructor has to create its check boxes before
  // it calls AddOkCancel.
  platform::ui::FitCheckMarksToTheirRows(dialog);
  // The event is not skipped, so this handler replaces wxDialog's own OK handling, which would
  // close the dialog by itself. When `accept` refuses, nothing else happens and the dialog stays
  // open with its input.
  dialog->Bind(wxEVT_BUTTON, [dialog, accept](wxCommandEvent&) {
    if (accept()) dialog->EndModal(wxID_OK);
  }, wxID_OK);
}

}  // namespace

// ---- Answer text --------------------------------------------------------------------------------

DlgClickAreaSendC::DlgClickAreaSendC(wxWindow* parent) : wxDialog(parent, wxID_ANY, Text("回答文字指定")) {
  UseTemplateFont(this);
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticText(this, wxID_ANY, Text("ｸﾘｯｸした時に判定するための文字列："), dlu(7, 7), dlus(173, 10));
  new wxTextCtrl(this, ID_TEXT, wxString(), dlu(7, 19), dlus(173, 13));
  AddOkCancel(this, 187, 67, [this] { return Accept(); });
  // Skipping the event lets wxDialog's own initialisation run after the controls are filled.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
}

// Runs once: a second call would put text_ back over what has been typed. SetText therefore has to
// come before the first Open; later it changes only text_, not the control.
void DlgClickAreaSendC::Open() {
  if (opened_) return;
  opened_ = true;
  SetDlgItemTextStr(this, ID_TEXT, text_);
}

bool DlgClickAreaSendC::Accept() {
  text_ = GetDlgItemTextStr(this, ID_TEXT);
  return true;
}

// ---- Web page -----------------------------------------------------------------------------------

DlgClickAreaUrlC::DlgClickAreaUrlC(wxWindow* parent) : wxDialog(parent, wxID_ANY, Text("Webﾍﾟｰｼﾞ指定")) {
  UseTemplateFont(this);
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticText(this, wxID_ANY, Text("ﾘﾝｸ先URL："), dlu(7, 7), dlus(173, 10));
  new wxTextCtrl(this, ID_URL, wxString(), dlu(7, 19), dlus(173, 13));
  new wxCheckBox(this, ID_NO_UNDERLINE, Text("ﾘﾝｸの下線(強調表示)をしない"), dlu(7, 37), dlus(173, 10));
  new wxCheckBox(this, ID_SIZE, Text("ｻｲｽﾞ指定"), dlu(7, 53), dlus(50, 10));
  // The size fields take digits only.
  const wxTextValidator digits(wxFILTER_DIGITS);
  new wxStaticText(this, wxID_ANY, Text("幅"), dlu(62, 55), dlus(10, 10));
  // A control keeps its own clone of the validator it is given, so one local object serves both
  // fields and may go out of scope afterwards.
  new wxTextCtrl(this, ID_WIDTH, wxString(), dlu(74, 52), dlus(35, 13), 0, digits);
  new wxStaticText(this, wxID_ANY, Text("高"), dlu(116, 55), dlus(10, 10));
  new wxTextCtrl(this, ID_HEIGHT, wxString(), dlu(128, 52), dlus(35, 13), 0, digits);
  AddOkCancel(this, 187, 105, [this] { return Accept(); });
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateSizeFields(); }, ID_SIZE);
}

void DlgClickAreaUrlC::Open() {
  if (opened_) return;
  opened_ = true;
  const ClickUrlForm form = edit_.Load();
  // The fields show what Load makes of the values given to SetData, so SetData has to be called
  // before the dialog opens.
  SetDlgItemTextStr(this, ID_URL, form.url);
  SetItemCheck(this, ID_NO_UNDERLINE, form.no_underline);
  // A hidden box still holds its check mark, and ReadForm reads it back, so the loaded setting
  // survives even when the author cannot see it.
  ShowDlgItem(this, ID_NO_UNDERLINE, form.underline_shown);
  SetItemCheck(this, ID_SIZE, form.size_given);
  SetDlgItemTextStr(this, ID_WIDTH, form.width);
  SetDlgItemTextStr(this, ID_HEIGHT, form.height);
  // Setting a check box from code sends no wxEVT_CHECKBOX, so the size fields have to be brought
  // in line by hand after loading.
  UpdateSizeFields();
}

// Disabling a field keeps its text, so unticking and reticking the box brings the same numbers
// back.
void DlgClickAreaUrlC::UpdateSizeFields() {
  const bool given = GetItemCheck(this, ID_SIZE);
  EnableDlgItem(this, ID_WIDTH, given);
  EnableDlgItem(this, ID_HEIGHT, given);
}

// Width and height are taken as raw text, and also when the size box is unticked; whether they
// count is left to edit_.Accept, which gets size_given with them. underline_shown is not read
// back, as it only flows from the edit state to the dialog.
ClickUrlForm DlgClickAreaUrlC::ReadForm() {
  ClickUrlForm form;
  form.url = GetDlgItemTextStr(this, ID_URL);
  form.no_underline = GetItemCheck(this, ID_NO_UNDERLINE);
  form.size_given = GetItemCheck(this, ID_SIZE);
  form.width = GetDlgItemTextStr(this, ID_WIDTH);
  form.height = GetDlgItemTextStr(this, ID_HEIGHT);
  return form;
}

bool DlgClickAreaUrlC::Accept() { return edit_.Accept(ReadForm(), this); }

// ---- Object -------------------------------------------------------------------------------------

DlgClickAreaObjC::DlgClickAreaObjC(wxWindow* parent) : wxDialog(parent, wxID_ANY, Text("ｵﾌﾞｼﾞｪｸﾄ指定")) {
  UseTemplateFont(this);
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticText(this, wxID_ANY, Text("ｵﾌﾞｼﾞｪｸﾄのﾌｧｲﾙ名："), dlu(7, 7), dlus(120, 10));
  new wxTextCtrl(this, ID_FILE, wxString(), dlu(7, 19), dlus(173, 13));
  new wxButton(this, ID_BROWSE, Text("参照..."), dlu(76, 36), dlus(50, 14));
  new wxButton(this, ID_DETAILS, Text("詳細..."), dlu(130, 36), dlus(50, 14));
  new wxCheckBox(this, ID_PLAY_IN_PAGE, Text("外部ｱﾌﾟﾘを起動しないで再生する"), dlu(7, 56), dlus(173, 10));
  new wxCheckBox(this, ID_NO_UNDERLINE, Text("ﾘﾝｸの下線(強調表示)をしない"), dlu(7, 70), dlus(173, 10));
  AddOkCancel(this, 187, 109, [this] { return Accept(); });
  // Set during construction so that a caller's later SetCourseFolder replaces this default.
  edit_.SetCourseFolder(GetAppEnv().GetPath(4));
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateDetails(); }, ID_PLAY_IN_PAGE);
  // Typing does not update the details button at each key; it is updated when the file field loses
  // the focus. The event is skipped because the native text control needs it to finish its own
  // focus handling.
  FindWindow(ID_FILE)->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    UpdateDetails();
    event.Skip();
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_BROWSE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Details(); }, ID_DETAILS);
}

void DlgClickAreaObjC::Open() {
  if (opened_) return;
  opened_ = true;
  const ClickObjectForm form = edit_.Load();
  SetDlgItemTextStr(this, ID_FILE, form.file);
  SetItemCheck(this, ID_NO_UNDERLINE, form.no_underline);
  SetItemCheck(this, ID_PLAY_IN_PAGE, form.play_in_page);
  ShowDlgItem(this, ID_NO_UNDERLINE, form.underline_shown);
  // Comes last because UpdateDetails reads the file name and the check mark back from the controls
  // filled above.
  UpdateDetails();
}

// Judges the name and the tick as they stand in the controls, so input not yet accepted with OK
// already counts.
void DlgClickAreaObjC::UpdateDetails() {
  EnableDlgItem(this, ID_DETAILS,
                ClickObjectEditC::PlaysInPage(GetDlgItemTextStr(this, ID_FILE), GetItemCheck(this, ID_PLAY_IN_PAGE)));
}

void DlgClickAreaObjC::Browse() {
  AppEnvManC& env = GetAppEnv();
  // The start path is worked out from the name in the field and the remembered object folder, so
  // browsing can begin from what has been typed.
  const std::string start = ClickObjectEditC::BrowseStartPath(GetDlgItemTextStr(this, ID_FILE), env.GetDefaultObjDir());
  // `check` goes in as the present copy flag and comes back as the author left it in the file
  // dialog. It is a local copy, so edit_ sees the new flag only through TakeChosenFile.
  int check = edit_.values().copy_flag;
  const std::string chosen = SelectFileDialog(true, "", start, Sjis(".*"), Sjis("ｵﾌﾞｼﾞｪｸﾄ (*.*)|*.*||"), true, &check,
                                              edit_.values().screen_id, false);
  // An empty path means that nothing was chosen: the field, the copy flag and the remembered
  // folder all stay as they were.
  if (chosen.empty()) return;
  edit_.TakeChosenFile(chosen, check);
  SetDlgItemTextStr(this, ID_FILE, chosen);
  // Remembers the chosen file's folder, without its trailing separator, as the default for the
  // next browse.
  env.SetDefaultObjDir(RemoveTrailingSeparator(GetPathFolder(chosen)));
  UpdateDetails();
}

void DlgClickAreaObjC::Details() {
  const std::string text = GetDlgItemTextStr(this, ID_FILE);
  // The test is repeated because Details can also be called directly, and the button's state dates
  // from the last UpdateDetails.
  if (!ClickObjectEditC::PlaysInPage(text, GetItemCheck(this, ID_PLAY_IN_PAGE))) return;
  // Must come before the values are read, so that the tag name, attributes and defaults handed to
  // the details dialog are those prepared for the name now in the field.
  edit_.PrepareDetails(text);
  const ContentDialogsI::ObjectValues& values = edit_.values();
  // The details dialog edits these copies. When it is cancelled they are dropped, and TakeDetails
  // is not reached.
  std::string name = values.tag_name;
  DataUnitList attributes = values.attributes;
  if (!RunTagDetailsDialog(this, name, attributes, values.default_tag_name, values.default_attributes)) return;
  edit_.TakeDetails(name, attributes);
}

bool DlgClickAreaObjC::Accept() {
  ClickObjectForm form;
  form.file = GetDlgItemTextStr(this, ID_FILE);
  form.no_underline = GetItemCheck(this, ID_NO_UNDERLINE);
  form.play_in_page = GetItemCheck(this, ID_PLAY_IN_PAGE);
  // The form goes to edit_ without a check that could keep the dialog open, so OK closes it even
  // with an empty file name.
  edit_.Accept(form);
  return true;
}
