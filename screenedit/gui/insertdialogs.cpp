/*
 * Supplies the dialogs that the frame inserts ask for through a replaceable hook. One shared
 * factory object makes a fresh dialog wrapper per request; each wrapper runs its dialog in
 * DoModal, keeps the result and hands it out through a getter. Installing remembers the factory
 * that was set before, and removing puts it back.
 */
#include "screenedit/gui/insertdialogs.h"

#include <string>

#include <wx/window.h>

#include "core/gui/choosers.h"
#include "screenedit/gui/msgareadlg.h"

namespace {

using platform::ui::IDCANCEL;
using platform::ui::IDOK;

class MessageAreaInsertDialog : public InsertMessageDialogI {
 public:
  int DoModal(platform::ui::OwnerWindow owner) override {
    // The dialog starts from the profile's message format itself.
    return RunMessageAreaDialog(static_cast<wxWindow*>(owner), font_) ? IDOK : IDCANCEL;
  }
  void GetFontInfo(FONT_INFO& font) const override { font = font_; }

 private:
  FONT_INFO font_;
};

class AppletFileChooser : public AppletFileDialogI {
 public:
  void SetData(const std::string& extension, const std::string& file_name, const std::string& filter) override {
    extension_ = extension;
    file_name_ = file_name;
    filter_ = filter;
  }
  // The chooser converts the filter to wx's form and the choice to an internal path.
  int DoModal(platform::ui::OwnerWindow) override {
    // The chooser reports a cancel as an empty path, which also clears the choice of an earlier
    // run.
    chosen_ = SelectFileDialog(true, "", file_name_, extension_, filter_);
    return chosen_.empty() ? IDCANCEL : IDOK;
  }
  std::string GetPathName() const override { return chosen_; }

 private:
  std::string extension_;
  std::string file_name_;
  std::string filter_;
  std::string chosen_;
};

// Built on the first call and kept at one address, which lets the removal recognise its own object
// by pointer.
FrameInsertWindowDialogsC& ProgramInsertDialogs() {
  static FrameInsertWindowDialogsC dialogs;
  return dialogs;
}

bool installed = false;
FrameInsertDialogsI* previous = nullptr;

}  // namespace

std::unique_ptr<InsertMessageDialogI> FrameInsertWindowDialogsC::MakeMessageDialog() {
  return std::make_unique<MessageAreaInsertDialog>();
}

std::unique_ptr<WizInsansManC> FrameInsertWindowDialogsC::MakeAnswerWizard(VScreenC*) { return nullptr; }

std::unique_ptr<AppletFileDialogI> FrameInsertWindowDialogsC::MakeAppletFileDialog() {
  return std::make_unique<AppletFileChooser>();
}

void InstallFrameInsertDialogs() {
  // Without this test a second call would record our own object as the previous one, and the
  // removal would then put it back.
  if (installed) return;
  previous = SetFrameInsertDialogs(&ProgramInsertDialogs());
  installed = true;
}

void RemoveFrameInsertDialogs() {
  if (!installed) return;
  // If another object has been set meanwhile, it stays; restoring `previous` would throw it out.
  if (GetFrameInsertDialogs() == &ProgramInsertDialogs()) SetFrameInsertDialogs(previous);
  previous = nullptr;
  installed = false;
}
