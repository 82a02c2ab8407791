// The flowchart's small editing dialogs and the rename dialog as wx dialogs: the return value of a
// screen group ("返り値の変更"), the code of a part to open ("パーツの編集"), the pick list of existing
// screen groups and screens of this or another course, the position in the parent screen group to
// return to ("親画面群に戻る"), and the one-line name editor ("名前の変更"). Each keeps copies of what
// it shows and writes nothing; the caller applies the result. Their rules are in
// learning/flowpicks.h. Also here: the flowchart commands' dialog interface (flow/flowcommands.h)
// and the rename dialog of the documents (core/scndialogs.h) built on them.
#pragma once

#include <string>

#include <wx/dialog.h>
#include <wx/validate.h>

#include "core/scndialogs.h"
#include "flow/flowcommands.h"
#include "learning/flowpicks.h"

class wxListBox;
class wxChoice;

// Keeps a text control's CP932 form within a number of bytes (a double-byte character counts
// two): a change that would go beyond is taken back.
class ByteLimitValidator : public wxValidator {
 public:
  explicit ByteLimitValidator(std::size_t limit);
  wxObject* Clone() const override { return new ByteLimitValidator(limit_); }
  bool Validate(wxWindow*) override { return true; }
  // Takes the text the window starts with as the last one within the limit.
  bool TransferToWindow() override;
  bool TransferFromWindow() override { return true; }

 private:
  void OnText(wxCommandEvent& event);
  std::size_t limit_;
  wxString last_;
  bool has_last_ = false;
};

// "返り値の変更": the screen group's name shown, its exit text edited; OK takes the text unchecked.
class DlgEditFlowRetWxC : public wxDialog {
 public:
  enum { ID_NAME = 1920, ID_EXIT = 1800 };
  DlgEditFlowRetWxC(wxWindow* parent, const std::string& name, const std::string& exit);
  const std::string& GetExit() const { return exit_; }

 private:
  void OnOk();
  std::string exit_;
};

// "パーツの編集": a screen or screen-group code; OK refuses an empty text, a text that is no code and
// a code whose file is missing, each with its warning, and stays open.
class DlgInputPartsNameWxC : public wxDialog {
 public:
  enum { ID_CODE = 2043 };
  explicit DlgInputPartsNameWxC(wxWindow* parent);
  // After OK: the accepted code, its object id and file.
  const PART_CODE_CHECK& GetCheck() const { return check_; }

 private:
  void OnOk();
  PART_CODE_CHECK check_;
};

// The pick list of existing screen groups or screens; "他の教材" in plain mode, the position list
// in jump mode.
class DlgItempoolTmpWxC : public wxDialog {
 public:
  enum { ID_LIST = 1807, ID_OTHER = 3, ID_POSITION_LABEL = 2014, ID_POSITIONS = 2038 };
  // The model is started here; `chooser` is the course chooser of "他の教材" (empty: the program's).
  DlgItempoolTmpWxC(wxWindow* parent, ItemPoolModel& model, CourseChooserFn chooser = {});

 private:
  void Refill();
  void OnSelect();
  void OnOther();
  void OnOk();
  ItemPoolModel& model_;
  CourseChooserFn chooser_;
  wxListBox* list_ = nullptr;
  wxChoice* positions_ = nullptr;
};

// "親画面群に戻る": the parent's id and title, and its call positions, starting on `index` (the first
// when it is none of them); after OK the chosen index (-1 for none).
class DlgRetParentFlwInfoWxC : public wxDialog {
 public:
  enum { ID_LABEL = 2014, ID_POSITIONS = 2037 };
  DlgRetParentFlwInfoWxC(wxWindow* parent, const std::string& parent_id, const std::string& title,
                         const StringList& positions, int index);
  int GetIndex() const { return index_; }

 private:
  int index_;
};

// "名前の変更": one name of at most 57 bytes as typed; OK gives it with its half-width blanks
// widened. An empty caption or label keeps "名前の変更" and "名前".
class DlgInputNameWxC : public wxDialog {
 public:
  enum { ID_LABEL = 1920, ID_NAME = 1030 };
  DlgInputNameWxC(wxWindow* parent, const std::string& caption, const std::string& label, const std::string& name);
  const std::string& GetTypedName() const { return name_; }

 private:
  void OnOk();
  std::string name_;
};

// The rename dialog behind the documents' and the flowchart's interface.
class InputNameDialogC : public DlgInputNameC {
 public:
  void SetData(const std::string& name) override { name_ = name; }
  int DoModal(platform::ui::OwnerWindow owner) override;
  std::string GetData() const override { return name_; }

 private:
  std::string name_;
};

// Runs the name dialog over `owner` with a caption and label ("" keeps the dialog's own); true
// after OK with `name` the new name.
bool RunNameDialog(wxWindow* owner, const std::string& caption, const std::string& label, std::string& name);

// The flowchart commands' dialogs, each run over the active window.
class FlowCommandDialogsC : public FlowCommandDialogsI {
 public:
  bool RunItemPool(int caption_id, bool screen_group, const std::string& document_key, const std::string& current_id,
                   int current_number, bool jump, ITEMPOOL_RESULT& result) override;
  bool RunReturnToParent(const std::string& parent_id, const std::string& parent_title, const StringList& positions,
                         int current, int& chosen) override;
  bool RunInputPartsName(std::string& code) override;
  bool RunEditFlowReturn(const std::string& exit_text, const std::string& title, std::string& edited) override;
  bool RunSelectCourse(const std::string& start_folder, std::string& chosen) override;
};
