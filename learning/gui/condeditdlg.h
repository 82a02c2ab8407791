// The two branch-condition dialogs "分岐条件の追加/削除": one for a branch (with its name and a
// third column, the free description) and one for a screen (two columns and "回答から複写", which
// turns the screen's response decisions into conditions). Both edit a working copy of the flow
// item in a grid, record every change they make to it in the flowchart's undo as one step, and
// leave the item itself to the flowchart document, which copies the working copy back after OK.
// The rules are in learning/condtable.h; the program's flow dialogs hand these out.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>

#include "core/controls/spsheet.h"
#include "flow/flowdialogs.h"
#include "learning/condtable.h"

class SpSheetWindow;

class DlgEditConditionWxC : public wxDialog, private SpSheetOwnerI {
 public:
  enum {
    ID_UP = 1008,
    ID_DOWN = 1009,
    ID_FROM_ANSWERS = 1940,
    ID_PICK = 1941,
    ID_GRID = 1942,
    ID_COPY = 1951,
    ID_DELETE = 1952,
    ID_NAME = 2043,
  };

  // `branch`: the branch dialog. The working copy is made from `item`; an undo step is opened in
  // `undo` (may be null) naming the item, kept at OK and dropped at cancel.
  DlgEditConditionWxC(wxWindow* parent, bool branch, const DDBranchC& item, FlowUndoRecorderI* undo);
  ~DlgEditConditionWxC() override;

  // The branch's name in edit 2043 (branch dialog); read back after OK.
  void SetBranchName(const std::string& name);
  const std::string& BranchName() const { return name_; }
  // The working copy and the destinations of the deleted conditions, after OK.
  const DDBranchC& GetConditions(FlowIdList& removed) const;

  // For tests and the buttons: the grid and the table.
  SpSheetWindow* Grid() const { return grid_; }
  const ConditionTableC& Table() const { return table_; }
  int SelectedRow() const;

 private:
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override;
  void Refill(int select);
  bool AskDropOther();
  void OnUp();
  void OnDown();
  void OnCopy();
  void OnDelete();
  bool DeleteSelected();
  void OnPick();
  void OnFromAnswers();
  void OnOk();
  void OnCancel();

  bool branch_;
  std::unique_ptr<DDBranchC> copy_;
  FlowUndoRecorderI* undo_;
  bool step_open_ = false;
  std::string name_;
  std::string screen_id_;
  ConditionTableC table_;
  SpSheetWindow* grid_ = nullptr;
};

// The program's condition dialogs behind the flowchart's interfaces: built for one use.
class BranchConditionDialogC : public DlgEditConditionBranchC {
 public:
  void SetData(const DDBranchC& item, const FlowIdList& lines_with_members, FlowUndoRecorderI* undo) override;
  int DoModal(platform::ui::OwnerWindow owner) override;
  void GetData(DDBranchC& item, FlowIdList& deleted_lines, std::string& title) const override;

 private:
  std::unique_ptr<DDBranchC> item_;
  FlowUndoRecorderI* undo_ = nullptr;
  FlowIdList removed_;
  std::string title_;
};

class ScreenConditionDialogC : public DlgEditConditionC {
 public:
  void SetData(const DDBranchC& item, const FlowIdList& lines_with_members, FlowUndoRecorderI* undo) override;
  int DoModal(platform::ui::OwnerWindow owner) override;
  void GetData(DDBranchC& item, FlowIdList& deleted_lines) const override;

 private:
  std::unique_ptr<DDBranchC> item_;
  FlowUndoRecorderI* undo_ = nullptr;
  FlowIdList removed_;
};
