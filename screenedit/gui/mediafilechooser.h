// The media file chooser: the desktop's open-file dialog with a check box "画面ﾌｫﾙﾀﾞにｺﾋﾟｰ(ﾁｪｯｸなしは,
// commonﾌｫﾙﾀﾞにｺﾋﾟｰ)" (copy a chosen file into the screen's folder; unchecked, into "common") and an
// optional "表示" button that previews the selected file. The desktop's dialog reports no folder
// change, so the box's enabled state is recomputed on every change of the selection from the
// selected file's folder: inside the course it is disabled (the file is used where it is). The box
// starts from the profile's "CommonCpy" and writes its answer back there when the dialog closes.
// The rules are plain code (screenedit/mediaobj.h).
//
// Also here: the media chooser that SelectFileDialog runs for its media flag, and the chooser of
// the screen layouts' interface (core/scndialogs.h).
#pragma once

#include <memory>
#include <string>

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include "core/gui/choosers.h"
#include "core/scndialogs.h"

class wxFileDialogCheckBox;
class wxFileDialogButton;

// The copy box and the preview button, for one run of a file dialog.
class MediaChooserHookC : public wxFileDialogCustomizeHook {
 public:
  // `check` is the box's starting value (checked when not 0); `course_folder` with its trailing
  // "\" ("" for no course).
  MediaChooserHookC(int check, const std::string& screen_id, const std::string& course_folder, bool show_preview);

  // The dialog whose selection the hook follows (not owned).
  void SetDialog(wxFileDialog* dialog) { dialog_ = dialog; }
  // Follows a new selection (internal path; "" for none): the box is enabled by the file's folder.
  void SelectionChanged(const std::string& path);
  // The box's answer: 1 or 0 while enabled, -1 while disabled.
  int CheckValue() const;
  bool box_enabled() const { return enabled_; }
  // Whether the controls were made and their state, for tests of a running dialog.
  bool has_controls() const { return box_ != nullptr; }

  void AddCustomControls(wxFileDialogCustomize& customizer) override;
  void UpdateCustomControls() override;
  void TransferDataFromCustomControls() override;

 private:
  std::string screenId_;
  std::string course_;
  bool showPreview_;
  bool checked_;
  bool enabled_ = true;
  wxFileDialog* dialog_ = nullptr;
  wxFileDialogCheckBox* box_ = nullptr;
  wxFileDialogButton* preview_ = nullptr;
};

// The media file dialog. The check value starts from the profile's "CommonCpy"; after the dialog
// closes (OK or not) it holds the box's answer and the profile has it.
class DlgFileSelectWndC {
 public:
  // The title, start folder, file name, wildcard and style as SelectFileDialog asks for them.
  DlgFileSelectWndC(wxWindow* parent, const FileChooserRequest& request);
  ~DlgFileSelectWndC();

  void SetScreenId(const std::string& screen_id) { screenId_ = screen_id; }
  void SetShowPreview(bool show) { showPreview_ = show; }
  void SetCourseFolder(const std::string& course_folder) { course_ = course_folder; }
  int check() const { return check_; }
  // wxID_OK or wxID_CANCEL.
  int ShowModal();
  wxFileDialog& dialog() { return *dialog_; }
  MediaChooserHookC* hook() { return hook_.get(); }

 private:
  std::unique_ptr<wxFileDialog> dialog_;
  std::unique_ptr<MediaChooserHookC> hook_;
  std::string screenId_;
  std::string course_;
  bool showPreview_ = false;
  int check_ = 1;
};

// The media chooser of SelectFileDialog.
class MediaFileChooserC : public MediaFileChooserI {
 public:
  bool RunMediaFile(const FileChooserRequest& request, const std::string& screenId, bool showPreview,
                    wxString* chosen, int* check) override;
};

// The screen layouts' dialogs: the media file chooser and the stacking order; the screen-template
// save dialog and the name dialog are the installed makers' (core/scndialogs.h).
class MediaScreenDialogsC : public ScreenDialogsI {
 public:
  std::unique_ptr<DlgInputNameC> MakeInputName() override { return MakeInstalledInputName(); }
  std::unique_ptr<DlgMirnTemplateTextC> MakeTemplateSave() override { return MakeInstalledTemplateSave(); }
  std::unique_ptr<DlgChgLayerC> MakeChangeLayer() override;
  std::unique_ptr<DlgFileSelectC> MakeFileSelect() override;
};
