// DFlowChartC: the document of one open screen group. The flow model stays in the screen group's
// flow file object, held by the course-object file cache; the document borrows its line and item
// managers, checks before each use that the cache still holds the object, lays the flow out in two
// box managers (0 on the view's display coordinates, 1 on the printing coordinates) and keeps the
// flow's undo history. It opens, saves and closes the flow with the save question and the retry
// question, renames the screen group, takes up the change requests that wait for it, and runs the
// branch-condition dialogs of its screens and branches. Plain C++: the window layer wraps it in
// its document class and hands the view over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pendingrequests.h"
#include "flow/flowboxhost.h"
#include "flowfile/flowitem.h"
#include "flowfile/partstext.h"
#include "core/docbase.h"
#include "flow/testrun.h"

class DFlowBoxManC;
class DFlowLineManC;
class DONodeC;
class DFlowDataManC;
class DFlwObjC;
class DOSuperC;
class FlowUndoRecorderI;
class VCoordC;

// Duplicates the objects of pasted parts with their files and rewrites the rows to the new ids
// (the flowchart commands fill it in). `source_kind` names the folder the objects come from (4:
// this course), `subfolder` its part (-1 none). False when a copy failed: nothing is pasted.
class FlowPartCopierI {
 public:
  virtual ~FlowPartCopierI() = default;
  virtual bool CopyWithFiles(DFlowBoxManC& boxes, PartRowList& rows, int source_kind, int subfolder) = 0;
};

// Where pasted parts go (DecideArmInsertion).
struct FLOW_ARM_PLACE {
  std::uint32_t line = 0;   // the line of the place
  int position = -1;        // the position of the item at the place on that line; -1 none
  bool order = false;       // the parts go after the new screen group's start screen
  bool firstArm = false;    // the branching item's first arm takes the parts (branch-data flag)
  bool newGroup = false;    // the parts go into a new sub screen group, else row by row
};

class DFlowChartC : public DDocBaseC, public FlowModelSourceI {
 public:
  // Hands the address of a written test-run page to the browser; false when none could be started.
  using PageOpener = std::function<bool(const std::string& address)>;

  DFlowChartC();
  ~DFlowChartC() override;

  // ---- The document base's operations ----------------------------------------------------------

  // Stores the view only; the flowchart view attaches through AttachFlowView.
  void AttachView(void* view) override;
  // 1 when the flow file object is modified.
  int GetModifiedRaw() override;
  // The file title of the document's path: the screen group's id.
  std::string GetObjectId() override;
  // Takes up the waiting change requests when this document's view is the one activated.
  void OnActivateView(bool activate, void* activated, void* deactivated) override;
  void ApplyPendingChanges(void* view) override;
  // Forgets the managers and the flow and empties both box managers.
  void ClearContents() override;
  // The bounding rectangle of the display boxes.
  VRect GetPageRect() override;
  // The test run of this screen group from the start value `text` ("" from the beginning) with
  // the options of the profile.
  void Preview(const std::string& text) override;
  // The test run from `start` with `options`: the page set is written into the course folder and
  // the browser is handed the address of its "debug.html". Nothing when the flow is no longer
  // cached; a page that cannot be served or a browser that cannot be started is reported with
  // the page's path or address.
  void Preview(const std::string& start, const TEST_RUN_OPTIONS& options);
  // Runs the rename dialog with the display name; on OK records a rename step and has the course
  // tree rename the screen group. False without a view or when cancelled.
  bool Rename() override;
  void SetDocModified() override;
  // The flow's changes are given up: a close that follows asks nothing (the caller drops the
  // cached flow or reads it again).
  // Drops the changes since the last save, for a course closed without saving: the screens and
  // screen groups made by those changes lose their files too (DeleteObjectsMadeUnsaved).
  void ClearDocModified() override;
  // Notes a screen, screen group or course jump that an edit of this flowchart made (its files
  // written at once); a save of the flowchart keeps them, a discard of its changes deletes them.
  void NoteObjectMade(const std::string& id);
  // Notes a course folder that a course-jump insert copied beside this course now (its folder
  // name); a discard of the changes deletes it when no jump that stays leads to it.
  void NoteCourseCopied(const std::string& folder_name);
  // Saves the flow, asking to retry while the save fails; false when the flow is gone or the
  // author gives up.
  bool SaveDocument() override;

  // ---- Opening and closing ---------------------------------------------------------------------

  // A new screen group with its flow file in the current course, opened.
  bool OnNewDocument();
  bool OnOpenDocument(const std::string& path);
  // Settles unsaved changes: the save question (unless the course is being closed), Cancel keeps
  // the document (false), No discards the changes and reloads the flow from its file, Yes saves
  // with the retry question. True when the document may close.
  bool OnCloseDocument();

  // ---- The flow --------------------------------------------------------------------------------

  // Stores the view and makes the two box managers on the view's coordinate system.
  void AttachFlowView(FlowBoxViewI* view, VCoordC* coord);
  FlowBoxViewI* GetFlowView() const { return flow_view_; }
  // Sets the document path, takes the flow of its id from the cache with its managers and title,
  // lays it out and makes the undo history. False when the flow cannot be had.
  bool OpenFlow(const std::string& path);
  // True while the cache still holds the flow file object; otherwise forgets it.
  bool IsFlowValid();
  DFlwObjC* GetFlow() const { return flow_; }
  // Lays the flow out again in the box manager of the coordinate system's number (0 or 1). The
  // titles of screens and screen groups are refreshed from their objects as their boxes are first
  // drawn (CurrentItemTitle), not all at once.
  void Relayout(FlowBoxViewI* view, VCoordC* coord);
  // Relayout of the display boxes on the view.
  void RebuildView();
  bool GetManagers(DFlowLineManC** lines, DFlowDataManC** items) const;
  FlowUndoRecorderI* GetUndoRedo() const { return undo_.get(); }
  // Manager 0 or 1; null for other numbers or before a view attached.
  DFlowBoxManC* GetBoxManager(int number) const;
  // The display box manager's context menu.
  int ShowContextMenu(DOSuperC* box, int x, int y);
  // A title changed elsewhere: an item of that object id takes it (and the flow is saved), or the
  // screen group itself when the id is its own.
  void RenameObject(const std::string& id, const std::string& title);
  // Runs the condition dialog of a branch or screen and applies the edited conditions to the
  // flow. 1 after OK, 0 when cancelled.
  int EditConditions(FlowBoxViewI* view, DDBranchC* item);
  // Applies an edited working copy of the item's conditions to the flow: conditions without an arm
  // get new arms, the arms in `deleted` (0: the main-line continuation) go with their items, a
  // later condition that continues on the main line gets an arm, a first condition with an arm
  // continues on the main line again; then the copy is written back into the item.
  void ApplyConditionEdit(DDBranchC* item, DDBranchC& copy, const FlowIdList& deleted);
  // A request to set a branch on a screen (or on a branch by item id).
  void CheckScreenBranch(FlowBoxViewI* view, const PENDING_DOC_REQUEST& request);
  // Asks the main window for the properties of a sub screen group or course jump; false without
  // a main window.
  bool ShowFlowProperties(const std::string& id);
  bool ShowJumpCourseProperties(const std::string& id);

  // ---- Parts as text (flowpaste.cpp) ----------------------------------------------------------
  // Reads clipboard text into rows (the first line must be the current course's title) and sets
  // the substance-copy flag when the text carries its line. False with no rows.
  bool ParsePartsText(std::string_view text, PartRowList& rows);
  // The text of the temporary flow of the rows.
  static std::string BuildPartsText(const PartRowList& rows);
  // Reads the rows into the temporary flow; false when it holds no part.
  bool LoadPartsFlow(const PartRowList& rows);
  DFlwObjC& GetPartsFlow();
  // True when the temporary flow counts as a single part: no branch and no screen with
  // conditions, one line, at most 3 items on it.
  bool IsSinglePart();
  // Decides where parts pasted at the junction go; may ask whether they go onto a branch's arm.
  FLOW_ARM_PLACE DecideArmInsertion(DONodeC* junction, bool single);
  // Pastes the parts of the text at the one selected junction. True when something was pasted.
  bool PasteParts(FlowBoxViewI* view, const std::vector<DOSuperC*>& selection, std::string_view text);
  // The copier of substance copies (not owned; null: a substance copy is not pasted). Returns the
  // one before.
  static FlowPartCopierI* SetPartCopier(FlowPartCopierI* copier);
  static FlowPartCopierI* GetPartCopier();

  // ---- What the layout asks of the document ----------------------------------------------------
  DFlowLineManC* GetLineManager() override { return lines_; }
  // The item's title refreshed from its page or flow file into the flow (which is marked modified
  // when it changes).
  bool CurrentItemTitle(std::uint32_t item_id, std::string& title) override;
  DFlowDataManC* GetDataManager() override { return items_; }

  // The opener of test-run addresses (none by default: the program installs the browser's);
  // returns the one before.
  static PageOpener SetPageOpener(PageOpener opener);
  static bool HasPageOpener();

 private:
  // Takes the managers and the title of the cached flow of the document's id.
  bool TakeFlow();
  // Saves the flow, asking to retry while it fails: the last answer, IDYES when saved.
  int SaveWithRetry();
  // Deletes the files of the objects noted as made since the last save that no saved flow file of
  // the course names, unless `keepViewed` and a view shows one of them; forgets them all.
  void DeleteObjectsMadeUnsaved(bool keepViewed);
  // The pasting steps (flowpaste.cpp).
  bool CreateArmGroup(const FLOW_ARM_PLACE& place, int junction_position);
  // Pastes rows one by one from `first` at the junction; true when at least one part went in.
  bool PasteRowByRow(DONodeC* junction, const PartRowList& rows, const FLOW_ARM_PLACE& place);
  // A screen with its decision or a branch with its condition rows at rows[at]; the new item, 0
  // when the rows do not fit. `used` receives the number of rows read.
  std::uint32_t PasteBranchRows(DONodeC* junction, const PartRowList& rows, std::size_t at, bool decision,
                                int branch_data, std::size_t& used);

  std::unique_ptr<DFlwObjC> parts_flow_;
  // The screens and screen groups made since the last save (NoteObjectMade).
  std::vector<std::string> made_unsaved_;
  // The course folders copied beside this course since the last save (NoteCourseCopied).
  std::vector<std::string> copied_courses_;

  int substance_copy_ = 0;
  DFlowLineManC* lines_ = nullptr;
  DFlowDataManC* items_ = nullptr;
  DFlwObjC* flow_ = nullptr;
  std::unique_ptr<DFlowBoxManC> boxes_[2];
  std::unique_ptr<FlowUndoRecorderI> undo_;
  FlowBoxViewI* flow_view_ = nullptr;
};
