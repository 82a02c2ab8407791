/*
 * Runs the open-file dialog for media files with an extra copy check box and, on request, a
 * preview button. The dialog wrapper reads the box's start value from the profile, attaches a hook
 * to the wx dialog, runs it and stores the box's answer. While the dialog is open, wx calls the
 * hook to create the controls, to follow the selection and to read the final state. The classes at
 * the end plug this dialog into the program's chooser interfaces.
 */
#include "screenedit/gui/mediafilechooser.h"

#include <wx/app.h>

#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/pathutil.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/figdialogs.h"
#include "screenedit/gui/objpreviewdlg.h"
#include "screenedit/mediaobj.h"

namespace {

using platform::text::Sjis;

// The screen layouts' chooser: SelectFileDialog with the media flag, so that the installed media
// chooser runs.
class ScreenFileSelectC : public DlgFileSelectC {
 public:
  void SetData(const std::string& filter, const std::string& extension, const std::string& folder) override {
    filter_ = filter;
    extension_ = extension;
    folder_ = folder;
  }
  int DoModal(platform::ui::OwnerWindow) override {
    // The box's answer comes back through this local, so a cancelled run leaves the previous
    // check_ as it was.
    int check = 1;
    path_ = SelectFileDialog(true, "", folder_, extension_, filter_, true, &check, "", false);
    if (path_.empty()) return platform::ui::IDCANCEL;
    check_ = check;
    return platform::ui::IDOK;
  }
  std::string GetPathName() const override { return path_; }
  int GetCopyChoice() const override { return check_; }

 private:
  std::string filter_;
  std::string extension_;
  std::string folder_;
  std::string path_;
  int check_ = 1;
};

}  // namespace

// ---- MediaChooserHookC -------------------------------------------------------------------------------

MediaChooserHookC::MediaChooserHookC(int check, const std::string& screen_id, const std::string& course_folder,
                                     bool show_preview)
    : screenId_(screen_id), course_(course_folder), showPreview_(show_preview), checked_(check != 0) {}

void MediaChooserHookC::SelectionChanged(const std::string& path) {
  // Without a selection the folder is unknown: the box stays as it is.
  if (path.empty()) return;
  enabled_ = ChooserCopyBoxEnabled(GetPathFolder(path), course_, screenId_);
  // There is no box yet when ShowModal reports the start file, so enabled_ is kept for CheckValue
  // as well.
  if (box_ != nullptr) box_->Enable(enabled_);
}

int MediaChooserHookC::CheckValue() const { return ChooserCheckValue(enabled_, checked_); }

void MediaChooserHookC::AddCustomControls(wxFileDialogCustomize& customizer) {
  box_ = customizer.AddCheckBox(platform::ui::ToWx(Sjis("画面ﾌｫﾙﾀﾞにｺﾋﾟｰ(ﾁｪｯｸなしは,commonﾌｫﾙﾀﾞにｺﾋﾟｰ)")));
  box_->SetValue(checked_);
  // Keeps checked_ current during the run, so that CheckValue also has the box's state after a
  // cancel.
  box_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { checked_ = event.IsChecked(); });
  if (showPreview_) {
    preview_ = customizer.AddButton(platform::ui::ToWx(Sjis("表示")));
    preview_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      if (dialog_ == nullptr) return;
      const std::string path = platform::ui::InternalPathOf(dialog_->GetCurrentlySelectedFilename());
      // Nothing happens while no file is selected or the name does not belong to an existing file.
      if (path.empty() || !FileExists(path)) return;
      // The file dialog is the parent, so the preview opens on top of it and returns to it when
      // closed.
      DlgObjPreviewC preview(dialog_);
      preview.SetPath(path);
      preview.ShowModal();
    });
  }
}

void MediaChooserHookC::UpdateCustomControls() {
  if (dialog_ == nullptr) return;
  SelectionChanged(platform::ui::InternalPathOf(dialog_->GetCurrentlySelectedFilename()));
}

void MediaChooserHookC::TransferDataFromCustomControls() {
  // wx calls this when the dialog is accepted, while the controls still exist; afterwards the
  // answer must come from checked_.
  if (box_ != nullptr) checked_ = box_->GetValue();
}

// ---- DlgFileSelectWndC -------------------------------------------------------------------------------

DlgFileSelectWndC::DlgFileSelectWndC(wxWindow* parent, const FileChooserRequest& request) {
  long style = request.style;
  // A style of 0 counts as not given and becomes an open dialog that accepts existing files only.
  if (style == 0) style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  dialog_ = std::make_unique<wxFileDialog>(parent,
                                           request.title.empty() ? wxString(wxFileSelectorPromptStr) : request.title,
                                           request.folder, request.fileName, request.wildcard, style);
  // Without an edit profile this default holds, and the box starts checked.
  bool common = true;
  if (EditProfileC* profile = GetAppEnv().GetEditProfile()) profile->GetCommonCopy(&common);
  check_ = common ? 1 : 0;
  // The course folder from the environment is the default; SetCourseFolder can replace it before
  // ShowModal.
  course_ = GetAppEnv().GetPath(4);
}

DlgFileSelectWndC::~DlgFileSelectWndC() = default;

int DlgFileSelectWndC::ShowModal() {
  // The hook copies these values, so the setters must have been called by now. It is a member
  // because wx does not own it and it must live as long as the dialog uses it.
  hook_ = std::make_unique<MediaChooserHookC>(check_, screenId_, course_, showPreview_);
  hook_->SetDialog(dialog_.get());
  // The hook has to be attached before the dialog is shown, or wx would not ask it for controls.
  dialog_->SetCustomizeHook(*hook_);
  // The start file's folder decides the box before the first selection is reported.
  const std::string start = platform::ui::InternalPathOf(dialog_->GetPath());
  if (!start.empty()) hook_->SelectionChanged(start);
  const int result = dialog_->ShowModal();
  // The box's last state is the answer, also when the dialog was cancelled.
  check_ = hook_->CheckValue();
  if (EditProfileC* profile = GetAppEnv().GetEditProfile()) profile->SetCommonCopy(check_);
  return result;
}

// ---- The installed choosers ---------------------------------------------------------------------------

bool MediaFileChooserC::RunMediaFile(const FileChooserRequest& request, const std::string& screenId,
                                     bool showPreview, wxString* chosen, int* check) {
  DlgFileSelectWndC dialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, request);
  dialog.SetScreenId(screenId);
  dialog.SetShowPreview(showPreview);
  const int result = dialog.ShowModal();
  // Handed out before the result is tested, so the caller gets the box's answer on a cancel too;
  // `chosen` is written after OK alone.
  if (check != nullptr) *check = dialog.check();
  if (result != wxID_OK) return false;
  *chosen = dialog.dialog().GetPath();
  return true;
}

std::unique_ptr<DlgFileSelectC> MediaScreenDialogsC::MakeFileSelect() { return std::make_unique<ScreenFileSelectC>(); }

std::unique_ptr<DlgChgLayerC> MediaScreenDialogsC::MakeChangeLayer() { return MakeLayerOrderDialog(); }
