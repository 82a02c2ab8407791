// Helpers of the flowchart document and box-editing tests: a course with an open flowchart
// document on a recording view, a recording undo history, scripted dialogs, a recording main
// window, and a dump of the flow model for golden comparisons.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flow/flowdialogs.h"
#include "flow/flowundo.h"
#include "flowfile/flwobj.h"
#include "platform/ui/message_ui.h"
#include "tests/flowfile/flow_support.h"
#include "tests/flow/flowbox_support.h"
#include "tests/storage/course_fixture.h"

namespace flow_test {

// Every recording call as one text: "Begin 8", "ItemRename B0000001 old>new", "Box f0000002",
// "End 1" ...
class RecordingUndo : public FlowUndoRecorderI {
 public:
  explicit RecordingUndo(std::vector<std::string>& log) : log_(log) {}
  void BeginStep(int type) override { log_.push_back("Begin " + std::to_string(type)); }
  void SetStepType(int type) override { log_.push_back("Type " + std::to_string(type)); }
  void EndStep(bool commit) override { log_.push_back(std::string("End ") + (commit ? "1" : "0")); }
  void RecordOtherFlow(int wrap) override { log_.push_back("OtherFlow " + std::to_string(wrap)); }
  void RecordBox(const DDSuperC& item) override { log_.push_back("Box " + item.GetName()); }
  void RecordRemovedBox(const DOSuperC& box) override { log_.push_back("RemovedBox"); }
  void RecordFlowRename(const std::string& id, const std::string& old_title, const std::string& new_title) override {
    log_.push_back("FlowRename " + id + " " + old_title + ">" + new_title);
  }
  void RecordItemRename(const DDSuperC& item, const std::string& old_title, const std::string& new_title) override {
    log_.push_back("ItemRename " + item.GetName() + " " + old_title + ">" + new_title);
  }

 private:
  std::vector<std::string>& log_;
};

// A condition dialog that edits the working copy with a script and answers OK, or Cancel when no
// script is queued.
using ConditionScript = std::function<void(DDBranchC& copy, FlowIdList& deleted, std::string& title)>;

class FakeFlowDialogs : public FlowDialogsI {
 public:
  // Rename dialog: each entry answers one dialog (empty optional: Cancel).
  struct NameAnswer {
    bool ok = true;
    std::string text;
  };
  std::deque<NameAnswer> names;
  std::vector<std::string> name_presets;
  std::deque<ConditionScript> conditions;  // an empty function cancels
  std::vector<std::string> condition_dialogs;  // "branch" or "screen", per dialog run
  FlowIdList last_lines_with_members;
  bool wizard_result = false;
  std::vector<std::string> wizard_runs;

  std::unique_ptr<DlgInputNameC> MakeInputName() override;
  std::unique_ptr<DlgEditConditionBranchC> MakeEditConditionBranch() override;
  std::unique_ptr<DlgEditConditionC> MakeEditCondition() override;
  bool RunQuestionSetWizard(const std::string& flow_id, QUESTION_SET_INPUT& values) override;
};

// One message the main window got: its number and the texts behind its parameters when they are
// texts.
struct SentMessage {
  unsigned message = 0;
  std::string wtext;
  std::string ltext;
  std::uintptr_t wparam = 0;
};

class RecordingMainWindow : public MessageTargetI {
 public:
  std::vector<SentMessage> sent;
  std::string parent_flow;  // the answer to UM_GET_PARENT_FLOW_ID
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  int Count(unsigned message) const;
};

// The view as the editing sees it: the box lists of FakeBoxView and a log of the editing calls.
class EditView : public FakeBoxView {
 public:
  std::vector<std::string> calls;
  int menu_answer = 0;
  // Runs inside every ClearSelection, for tests that act while an operation is under way.
  std::function<void()> on_clear;
  void SelectBox(DOSuperC* box, bool select) override { calls.push_back(select ? "select" : "deselect"); }
  void ClearSelection() override {
    calls.push_back("clear");
    if (on_clear) on_clear();
  }
  void ResetMouseState() override { calls.push_back("reset mouse"); }
  bool OpenDocumentFile(const std::string& path) override {
    calls.push_back("open " + path);
    return true;
  }
  int TrackContextMenu(int index, bool gray, int x, int y) override {
    calls.push_back("menu " + std::to_string(index) + (gray ? " gray" : ""));
    return menu_answer;
  }
  void PostCommand(int command) override { calls.push_back("command " + std::to_string(command)); }
};

class PendingList : public PendingRequestsI {
 public:
  std::vector<std::unique_ptr<PENDING_DOC_REQUEST>> requests;
  std::vector<std::string> dropped;
  std::vector<PENDING_DOC_REQUEST*> TakePendingRequests(const std::string& key) override;
  void DropPendingRequests(const std::string& key) override;
};

// A course (tests/storage/data/course1) with the program's file kinds in the cache, a recording
// message box, main window, undo history and scripted dialogs, and a flowchart document on an
// EditView. Everything is put back when it goes.
class ChartCourse {
 public:
  ChartCourse();
  ~ChartCourse();

  // Writes an empty screen group file for the id and opens it in the document.
  bool OpenNew(const std::string& flow_id);
  // Lays the flow out again and gives manager 0.
  DFlowBoxManC& Boxes();
  DFlwObjC& Flow() { return *chart.GetFlow(); }
  // Writes a screen's page (titled) and an empty learning-control file.
  void MakeScreen(const std::string& id, const std::string& title);
  // The junction of a line's row at `index`, with the upper segment hit or not.
  DONodeC* Junction(std::uint32_t line, int index, bool upper = false);
  DOSuperC* BoxOf(std::uint32_t item);

  vt_test::CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  RecordingMainWindow main;
  FakeFlowDialogs dialogs;
  std::vector<std::string> undo_log;
  PendingList pending;
  EditView view;
  VCoordC root;
  DFlowChartC chart;

 private:
  MessageTargetI* previous_main_;
  FlowDialogsI* previous_dialogs_;
  FlowUndoMaker previous_maker_;
  PendingRequestsI* previous_pending_;
};

// The model as text: one line per line of the flow ("L<index> owner=<name> ret=<name> end=<kind>:
// members"), then one per item that carries conditions ("C <name> bd=<flag>: expression->line
// index ..."), then every returning-lines list ("R <name>: line indexes"). Items are named by
// their names (start "S", end "E"), lines by their index in the line manager.
std::string DumpModel(const DFlwObjC& flow);

}  // namespace flow_test
