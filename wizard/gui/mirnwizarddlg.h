// The question-set wizard's windows: the dialog "MIRN" that collects the author's options and runs
// the generation, the screen-template save dialog (a save-file dialog with three frame lists and
// two format buttons) and the small dialog that edits a format text. What they decide lives in
// MirnWizardForm and the template choices (wizard/); these windows show it and hand on the clicks.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "core/scndialogs.h"
#include "wizard/mirntemplatechoices.h"
#include "wizard/mirnwizardform.h"

class wxCheckBox;
class wxRadioButton;
class wxButton;

class DlgWizMirnC : public wxDialog, public MirnWizardHostI {
 public:
  explicit DlgWizMirnC(wxWindow* parent);

  // Copies the caller's values; called once before ShowModal.
  void SetData(const MirnWizardRequest& request);
  // Loads the controls and runs the dialog: wxID_OK when the question set was generated.
  int ShowModal() override;

  MirnWizardForm& Form() { return form_; }

  // MirnWizardHostI
  std::string ChooseTemplateFolder(const std::string& title, const std::string& start_folder) override;
  void RunTemplateEditor() override;
  void BringToFront() override;

 private:
  // The controls from the form's states, and the author's values back into it.
  void Load();
  void Store();
  void OnOk(wxCommandEvent& event);

  MirnWizardForm form_;
  wxCheckBox* title_ = nullptr;
  wxCheckBox* evaluation_ = nullptr;
  wxCheckBox* retry_ = nullptr;
  wxRadioButton* all_ = nullptr;
  wxRadioButton* wrong_ = nullptr;
  wxCheckBox* no_retry_ = nullptr;
  wxCheckBox* name_from_question_ = nullptr;
  wxTextCtrl* name_length_ = nullptr;
  wxCheckBox* by_number_ = nullptr;
  wxButton* edit_ = nullptr;
  wxTextCtrl* goal_path_ = nullptr;
  wxTextCtrl* question_path_ = nullptr;
  wxTextCtrl* screen_path_ = nullptr;
};

// Runs the wizard modally over `owner` (a wxWindow, or null for the main window); true after OK.
bool RunMirnWizardDialog(platform::ui::OwnerWindow owner, const MirnWizardRequest& request);

// The format text of the question number (mode 1) or of the question text (mode 0).
class DlgMirnTemplateFormatC : public wxDialog {
 public:
  enum { kIdLabel = 2013, kIdEdit = 2012 };
  // A null text counts as empty.
  DlgMirnTemplateFormatC(int mode, const std::string* text, wxWindow* parent);
  // The text after OK ("%d" or "%s" for an emptied one); the given text otherwise.
  const std::string& GetText() const { return text_; }
  bool TransferDataFromWindow() override;

 private:
  int mode_;
  std::string text_;
  wxTextCtrl* edit_ = nullptr;
};

// The save dialog of a screen template. The file dialog cannot refuse a name itself: a refused
// combination of frames is told and the dialog opens again with the same name, folder and
// choices.
class WxMirnTemplateTextC : public DlgMirnTemplateTextC {
 public:
  // Control ids of the three lists and two buttons.
  enum { kIdNumber = 2009, kIdQuestion = 2010, kIdNumberFormat = 2011, kIdQuestionFormat = 2012, kIdTitle = 2013 };

  void SetData(const std::string& filter, const std::string& extension, const std::string& file_name,
               const std::string& title, const std::string& folder) override;
  void SetFrameLists(const StringList& texts, const StringList& pictures, const StringList& drawings) override;
  int DoModal(platform::ui::OwnerWindow owner) override;
  std::string GetPathName() const override { return path_; }
  Choices GetChoices() const override;
  int GetMode() const override { return filter_index_ + 1; }

  // What the lists and buttons show and hold while the dialog is open (the file dialog's hook
  // reads and writes these).
  struct Panel {
    MirnTemplateChoiceLists lists;
    std::string number_format = "%d";
    std::string question_format = "%s";
    int number_choice = 0;
    int question_choice = 0;
    int title_choice = 0;
  };

 private:
  std::string filter_;
  std::string extension_;
  std::string file_name_;
  std::string title_;
  std::string folder_;
  StringList texts_, pictures_, drawings_;
  Panel panel_;
  int filter_index_ = 0;
  std::string path_;
};
