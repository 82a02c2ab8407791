/*
 * Lets the user edit one media object: its file, play mode, autostart and tag attributes. The
 * dialog is a thin layer over edit_, which holds the data and the rules; the handlers read the
 * controls, pass the text to edit_ and write its answers back. UpdateControls recomputes which
 * buttons are shown or enabled and runs after each change of the file. SetData must come before
 * ShowModal, because the controls are filled as the dialog starts. An adapter class offers the
 * dialog to the layouts, and two functions at the end run it for a background sound and run the
 * tag dialog alone.
 */
#include "screenedit/gui/mediaobjdlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/appenv.h"
#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "platform/gui/wx_dialog_rows.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/objpreviewdlg.h"
#include "screenedit/gui/tagdetailsdlg.h"
#include "screenedit/gui/clickmapdlg.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// The media dialog behind the layouts' interface.
class MediaPropertiesC : public DlgPropMultObjC {
 public:
  explicit MediaPropertiesC(bool show_coordinates) : showCoordinates_(show_coordinates) {}
  void SetData(const MEDIA_PLAY_INFO& media, const std::string& tag_name, const std::vector<STRING_PAIR>& own,
               const std::string& standard_tag_name, const std::vector<STRING_PAIR>& standard, int left, int top,
               const std::string& screen_id) override {
    media_ = media;
    tagName_ = tag_name;
    own_ = own;
    standardName_ = standard_tag_name;
    standard_ = standard;
    left_ = left;
    top_ = top;
    screenId_ = screen_id;
  }
  // The members serve as both input and output. They are overwritten after OK alone, so after a
  // cancel GetData still returns what was stored before.
  int DoModal(platform::ui::OwnerWindow owner) override {
    DlgMediaObjC dialog(static_cast<wxWindow*>(owner), showCoordinates_);
    dialog.SetData(media_, tagName_, own_, standardName_, standard_, left_, top_);
    dialog.SetScreenId(screenId_);
    if (dialog.ShowModal() != wxID_OK) return platform::ui::IDCANCEL;
    dialog.GetData(media_, tagName_, own_, left_, top_);
    copyTarget_ = dialog.GetCopyTarget();
    return platform::ui::IDOK;
  }
  void GetData(MEDIA_PLAY_INFO& media, std::string& tag_name, std::vector<STRING_PAIR>& own, int& left,
               int& top) const override {
    media = media_;
    tag_name = tagName_;
    own = own_;
    left = left_;
    top = top_;
  }
  int GetCopyChoice() const override { return copyTarget_; }

 private:
  bool showCoordinates_;
  MEDIA_PLAY_INFO media_;
  std::string tagName_;
  std::vector<STRING_PAIR> own_;
  std::string standardName_;
  std::vector<STRING_PAIR> standard_;
  int left_ = 0;
  int top_ = 0;
  std::string screenId_;
  int copyTarget_ = kCopyNone;
};

}  // namespace

DlgMediaObjC::DlgMediaObjC(wxWindow* parent, bool show_coordinates)
    : wxDialog(parent, wxID_ANY, wxString()), showCoordinates_(show_coordinates) {
  // Positions and sizes are given in dialog units, which wx scales by the dialog's font.
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticText(this, ID_LABEL, Text("ﾌｧｲﾙ："), dlu(7, 9), dlus(50, 10));
  new wxTextCtrl(this, ID_FILE, wxString(), dlu(7, 20), dlus(158, 13));
  new wxButton(this, ID_MOVE_TO_COMMON, Text("commonへ移動する"), dlu(60, 5), dlus(70, 13));
  new wxButton(this, ID_BROWSE, Text("参照..."), dlu(169, 20), dlus(50, 13));
  new wxButton(this, ID_DETAILS, Text("詳細..."), dlu(169, 38), dlus(50, 13));
  new wxButton(this, ID_SHOW, Text("表示..."), dlu(169, 56), dlus(50, 13));
  // wxRB_GROUP starts a group that the next radio button joins, so checking one of the two clears
  // the other.
  new wxRadioButton(this, ID_CONTINUOUS, Text("連続再生"), dlu(7, 40), dlus(60, 10), wxRB_GROUP);
  new wxRadioButton(this, ID_ONCE, Text("１回再生"), dlu(70, 40), dlus(60, 10));
  new wxCheckBox(this, ID_AUTOSTART, Text("表示したときに再生する"), dlu(7, 56), dlus(120, 10));
  new wxButton(this, wxID_OK, "OK", dlu(60, 76), dlus(50, 14));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), dlu(116, 76), dlus(50, 14));
  SetClientSize(dlus(226, 95));
  platform::ui::FitCheckMarksToTheirRows(this);
  edit_.SetCourseFolder(GetAppEnv().GetPath(4));

  // wx sends this event from ShowModal, when SetData and SetScreenId have already been called;
  // filling the controls in the constructor would show an empty object. Skip lets wx's own
  // initialisation run as well.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  // Every edit of the file field, and its losing the focus, updates the controls.
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateControls(); }, ID_FILE);
  // Focus events do not travel up to the parent window, so the handler is bound to the field
  // itself. Skip is needed for the native control to finish losing the focus.
  FindWindow(ID_FILE)->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    UpdateControls();
    event.Skip();
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_BROWSE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Details(); }, ID_DETAILS);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Show(); }, ID_SHOW);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveToCommon(); }, ID_MOVE_TO_COMMON);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // A refused file leaves the dialog open.
    if (Accept()) EndModal(wxID_OK);
  }, wxID_OK);
}

DlgMediaObjC::~DlgMediaObjC() = default;

void DlgMediaObjC::Open() {
  // A later init event, as from showing the dialog again, must not overwrite what the user has
  // entered.
  if (opened_) return;
  opened_ = true;
  const MEDIA_PLAY_INFO& media = edit_.media();
  // The kind of media decides the title, the field's label and which of the optional controls
  // appear.
  const MediaKindLook look = GetMediaKindLook(media.flag);
  SetTitle(ToWx(look.caption));
  SetDlgItemTextStr(this, ID_LABEL, look.label);
  ShowDlgItem(this, ID_DETAILS, look.details_shown);
  ShowDlgItem(this, ID_AUTOSTART, look.autostart_shown);
  // For these kinds the details button serves as a play button, so it gets another label.
  if (look.details_plays) SetDlgItemTextStr(this, ID_DETAILS, Sjis("再生"));
  SetItemCheck(this, ID_CONTINUOUS, media.play_once == 0);
  SetItemCheck(this, ID_ONCE, media.play_once != 0);
  SetItemCheck(this, ID_AUTOSTART, media.autostart != 0);
  SetDlgItemTextStr(this, ID_FILE, media.file);
  // Called directly, so that the first state of the controls does not depend on a text event from
  // the line above.
  UpdateControls();
}

void DlgMediaObjC::UpdateControls() {
  // Everything is derived from the text now in the field, not from the file stored in edit_, so
  // typing takes effect at once.
  const std::string text = GetDlgItemTextStr(this, ID_FILE);
  EnableDlgItem(this, ID_AUTOSTART, edit_.IsPlayable(text));
  const bool modes = edit_.PlayModeEnabled(text);
  EnableDlgItem(this, ID_CONTINUOUS, modes);
  EnableDlgItem(this, ID_ONCE, modes);
  // For flag 1 the button plays the file and depends on it. For other kinds it opens the tag
  // attributes and is left as it is.
  if (edit_.media().flag == 1) EnableDlgItem(this, ID_DETAILS, edit_.PlayButtonEnabled(text));
  ShowDlgItem(this, ID_MOVE_TO_COMMON, edit_.MoveToCommonShown(text));
}

void DlgMediaObjC::Browse() {
  const int kind = edit_.media().flag;
  std::string filter, extension;
  bool media_chooser = false;
  GetMediaBrowseFilter(kind, filter, extension, media_chooser);
  AppEnvManC& env = GetAppEnv();
  // The text in the field and the last used folder are both offered, and edit_ works out the start
  // path from them.
  const std::string start = edit_.BrowseStartPath(GetDlgItemTextStr(this, ID_FILE), env.GetDefaultObjDir());
  // Carries the current copy target into the chooser and the box's answer out of it.
  int check = edit_.copy_target();
  const std::string chosen = SelectFileDialog(true, "", start, extension, filter, media_chooser, &check,
                                              edit_.screen_id(), media_chooser);
  if (chosen.empty()) return;
  // This comes before the field is written, because a change of the text can run UpdateControls,
  // which asks edit_.
  edit_.TakeChosenFile(chosen, media_chooser, check);
  SetDlgItemTextStr(this, ID_FILE, chosen);
  // Remembered for the next Browse, whose start path takes this folder into account. For a file in
  // C:\a\b, the folder is kept without its trailing separator.
  env.SetDefaultObjDir(RemoveTrailingSeparator(GetPathFolder(chosen)));
  UpdateControls();
}

void DlgMediaObjC::Details() {
  const std::string text = GetDlgItemTextStr(this, ID_FILE);
  if (edit_.media().flag == 1) {
    // The sound's play button; programs and scripts are never handed over.
    if (!text.empty()) platform::process::OpenCheckedWithAssociatedProgram(text);
    return;
  }
  // Brings the generated attributes in line with the field and the autostart box before they are
  // shown in the details dialog.
  edit_.UpdateSourceAndFlags(text, GetItemCheck(this, ID_AUTOSTART));
  // Taken before the dialog opens, so that TakeDetails gets the earlier source together with the
  // edited attributes.
  const std::string old_source = edit_.GeneratedSource();
  DlgEditHtmlTagC details(this, showCoordinates_);
  details.SetData(edit_.custom_name(), edit_.custom(), edit_.generated_name(), edit_.generated(), edit_.left(),
                  edit_.top());
  // A cancel drops the edited attributes, but the source and flags updated above stay in edit_.
  if (details.ShowModal() != wxID_OK) return;
  std::string name;
  DataUnitList custom;
  int left = 0, top = 0;
  details.GetData(name, custom, left, top);
  const MediaObjectEditC::DetailsOutcome outcome = edit_.TakeDetails(old_source, name, custom, left, top, text);
  // The outcome marks separately whether the file text and the autostart box are to change; a
  // control without its mark keeps what the user entered.
  if (outcome.set_text) SetDlgItemTextStr(this, ID_FILE, outcome.text);
  if (outcome.set_autostart) SetItemCheck(this, ID_AUTOSTART, outcome.autostart);
  UpdateControls();
}

void DlgMediaObjC::Show() {
  const std::string text = GetDlgItemTextStr(this, ID_FILE);
  // Works on the text in the field, so a path can be previewed before it is accepted. An empty or
  // missing file is passed over silently.
  if (text.empty() || !FileExists(text)) return;
  DlgObjPreviewC preview(this);
  preview.SetPath(text);
  preview.ShowModal();
}

void DlgMediaObjC::MoveToCommon() {
  std::string moved;
  switch (edit_.MoveToCommon(GetDlgItemTextStr(this, ID_FILE), moved)) {
    case MoveToCommonResult::kCopied:
    // Whether the file was copied or one already there was reused, `moved` holds the path to show
    // from now on.
    case MoveToCommonResult::kReused:
      SetDlgItemTextStr(this, ID_FILE, moved);
      SetFocusDlgItem(this, ID_FILE);
      break;
    case MoveToCommonResult::kNoName:
      platform::ui::CurrentMessageUi().ShowBox(
          "Veltrin", Sjis("commonﾌｫﾙﾀﾞに使えるﾌｧｲﾙ名(obj00000～obj99999)が残っていません。\nﾌｧｲﾙは移動しませんでした。"),
          platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, this);
      break;
    // Other results leave the field as it is and give no message.
    default:
      break;
  }
  // Runs after every result, since the move button's visibility depends on the path now in the
  // field.
  UpdateControls();
}

bool DlgMediaObjC::Accept() {
  const std::string text = GetDlgItemTextStr(this, ID_FILE);
  // Tested before anything is stored, so a refused file leaves edit_ unchanged.
  if (!MediaObjectEditC::FileAcceptable(text)) {
    ShowMessage("MID_ExistCheck_notFound", &text, this);
    return false;
  }
  // The continuous button alone tells the play mode, because the two radio buttons exclude each
  // other.
  edit_.Accept(text, GetItemCheck(this, ID_CONTINUOUS), GetItemCheck(this, ID_AUTOSTART));
  return true;
}

std::unique_ptr<DlgPropMultObjC> MediaLayoutDialogsC::MakeMediaProperties(int mode) {
  // Mode 1 alone turns the coordinates on; they appear in the tag details dialog, to which the
  // flag is passed on.
  return std::make_unique<MediaPropertiesC>(mode == 1);
}

std::unique_ptr<DlgEditClickableMapImgC> MediaLayoutDialogsC::MakeClickableMapEditor() {
  return MakeClickableMapDialog();
}

bool RunBackgroundSoundDialog(wxWindow* parent, MEDIA_PLAY_INFO& sound) {
  DlgMediaObjC dialog(parent, false);
  // The kind is forced to 1 on a copy, so the caller's `sound` is not touched if the dialog is
  // cancelled.
  MEDIA_PLAY_INFO media = sound;
  media.flag = 1;
  dialog.SetData(media);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetData(sound);
  return true;
}

bool RunTagDetailsDialog(wxWindow* parent, std::string& custom_name, DataUnitList& custom,
                         const std::string& generated_name, const DataUnitList& generated) {
  DlgEditHtmlTagC dialog(parent, false);
  // Zeros stand in for the position, as the coordinates are switched off in the line above. The
  // custom name and attributes are both input and output, and are written back after OK alone.
  dialog.SetData(custom_name, custom, generated_name, generated, 0, 0);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetData(custom_name, custom);
  return true;
}
