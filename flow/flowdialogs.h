// The dialogs and program parts that the flowchart document and its box editing open, as
// interfaces: the branch-condition dialogs of a branch and of a screen and the question-set
// wizard. Dialogs are built for one use, loaded with copies, run modally and read back only after
// OK. The window layers and later parts of the program install a maker of them; without
// one every dialog counts as cancelled, and tests install scripted fakes. The rename dialog is
// the screen documents' (core/scndialogs.h).
#pragma once

#include <memory>
#include <string>

#include "core/strutil.h"
#include "flowfile/flowitem.h"
#include "flowfile/goalinfo.h"
#include "platform/ui/message_ui.h"
#include "core/scndialogs.h"

class FlowUndoRecorderI;

// The condition dialog of a branch: edits a working copy of the branch, and its title.
class DlgEditConditionBranchC {
 public:
  virtual ~DlgEditConditionBranchC() = default;
  // The working copy, the lines of the flow that have members and the undo history the dialog
  // records its condition changes in (may be null).
  virtual void SetData(const DDBranchC& item, const FlowIdList& lines_with_members, FlowUndoRecorderI* undo) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // The edited copy (its conditions' destinations: a line, 0 on the main line, 0xFFFFFFFF an arm
  // added in the dialog), the arm lines the author deleted and the title.
  virtual void GetData(DDBranchC& item, FlowIdList& deleted_lines, std::string& title) const = 0;
};

// The condition dialog of a screen with answer columns: the same without a title.
class DlgEditConditionC {
 public:
  virtual ~DlgEditConditionC() = default;
  virtual void SetData(const DDBranchC& item, const FlowIdList& lines_with_members, FlowUndoRecorderI* undo) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual void GetData(DDBranchC& item, FlowIdList& deleted_lines) const = 0;
};

// What the question-set wizard starts from and, when it succeeds, hands back for the new screen
// group: the folder of the screen group it was found under, its goals, categories and labels.
struct QUESTION_SET_INPUT {
  std::string folder;
  GoalList goals;
  StringList categories;
  StringList a_labels;
  StringList b_labels;
};

class FlowDialogsI {
 public:
  virtual ~FlowDialogsI() = default;
  virtual std::unique_ptr<DlgInputNameC> MakeInputName() { return nullptr; }
  virtual std::unique_ptr<DlgEditConditionBranchC> MakeEditConditionBranch() { return nullptr; }
  virtual std::unique_ptr<DlgEditConditionC> MakeEditCondition() { return nullptr; }
  // Runs the question-set wizard for the new screen group `flow_id`; true when it generated the
  // screen group (the values then hold what the new flow takes).
  virtual bool RunQuestionSetWizard(const std::string& flow_id, QUESTION_SET_INPUT& values) { return false; }
};

// Installs `dialogs` (not owned; null removes it) and returns the one before.
FlowDialogsI* SetFlowDialogs(FlowDialogsI* dialogs);
// The installed maker; null when none is.
FlowDialogsI* GetFlowDialogs();
