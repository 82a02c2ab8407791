// The flowchart view without a window: its state (the display and print box lists, the
// selection, the current and highlighted boxes, the insertion waiting for a click, the zoom), its
// rules (hit testing and selecting, where a drag or insertion may go, select all, the queries of
// the command enable-state rules, copy and paste of parts as text, the test run from an object),
// its painting into an offscreen picture, and undo and redo. Undo and redo replay the steps of
// the document's undo history backwards and forwards through the same box-manager operations that
// made the changes, with recording locked, and tell the main window afterwards.
//
// The window layer's view forwards its events here and asks the window side of the view
// (FlowViewWindowI) only for what needs a window. The controller is itself the view the boxes
// register with (FlowBoxViewI); tests may hand it another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/vcoord.h"
#include "flow/flowbox.h"
#include "flow/flowboxhost.h"
#include "flowfile/partstext.h"
#include "platform/gfx/backing.h"

class DFlowChartC;
class DFlowBoxManC;
class DFlowUndoRedoC;
class DONodeC;
class FlowBoxViewI;
struct UNDO_STEP;
struct UNDOREDO_BOX_INF;
struct UNDOREDO_INSERT_BOX;
class DOSuperC;
class FlowBoxPainter;
namespace platform::gfx {
class Dc;
}

// One ordered list of flow boxes (not owned): the display list or the print list. Boxes register
// when a layout places them and leave when they go. Painting and hit tests look only at the boxes
// near the area or point, found through a grid of their device rectangles made when first asked
// after a change, in list order, so that overlaps come out as a walk of the whole list would.
class FlowBoxList {
 public:
  // `view` receives the invalidations (may be null).
  explicit FlowBoxList(FlowBoxViewI* view = nullptr) : view_(view) {}
  void SetView(FlowBoxViewI* view) { view_ = view; }
  // Appends the box and invalidates it.
  void Add(DOSuperC* box);
  // Takes the box out and invalidates it.
  void Remove(DOSuperC* box);
  // Invalidates every box and empties the list.
  void Clear();
  // Forgets the device rectangles (after a zoom or an origin change).
  void Dirty() { index_made_ = false; }
  // Draws every box that meets the device area (every box without one), in list order.
  void Draw(FlowBoxPainter& painter, const VRect* area = nullptr);
  // The first box after `previous` (from the start without one) whose hit test takes the device
  // point in its own logical units.
  DOSuperC* FindAt(VPoint device, DOSuperC* previous = nullptr);
  // Every box that intersects the device rectangle, in list order.
  void FindInRect(const VRect& device, std::vector<DOSuperC*>& out);
  // The first start or end box (kinds 1, 2) whose terminal test takes the point.
  DOSuperC* FindTerminalAt(VPoint device);
  // The same for line-end boxes (kinds 8 to 10).
  DOSuperC* FindLineEndAt(VPoint device);
  DOSuperC* FindByItem(std::uint32_t item) const;
  // Every box of kind 3, 4, 5 or 7, in list order.
  void CollectParts(std::vector<DOSuperC*>& out) const;
  // Clears the selected flag of every marked box and invalidates it.
  void ClearMarks();
  const std::vector<DOSuperC*>& Boxes() const { return boxes_; }
  int GetCount() const { return static_cast<int>(boxes_.size()); }
  bool Contains(const DOSuperC* box) const;
  // The boxes visited by the last Draw (for measuring).
  int LastDrawn() const { return last_drawn_; }

 private:
  void MakeIndex();
  // Indexes of the boxes whose device rectangle (grown by `margin`) meets the area, ascending.
  void Candidates(const VRect& device, int margin, std::vector<int>& out);

  FlowBoxViewI* view_;
  std::vector<DOSuperC*> boxes_;
  bool index_made_ = false;
  VPoint index_scroll_{0, 0};
  std::unordered_map<std::int64_t, std::vector<int>> cells_;
  std::vector<int> everywhere_;
  std::vector<int> scratch_;
  int last_drawn_ = 0;
};

// What the controller asks of the view's window; a controller without a window does without.
class FlowViewWindowI {
 public:
  virtual ~FlowViewWindowI() = default;
  // Areas waiting to be repainted (TakeInvalidArea gives them as one).
  virtual void InvalidatePending() {}
  // Sets the class cursor (0 arrow, 1 joining an arm, 2 screen group, 3 screen, 4 branch).
  virtual void SetViewCursor(int cursor) {}
  // Posts one of the view's commands to the view.
  virtual void PostViewCommand(int command) {}
  // The scroll ranges changed: the bars take them; `repaint` when a scroll position went to 0.
  virtual void ApplyScrollSizes(int width, int height, bool reset_x, bool reset_y) {}
  // The page size of scrolling (the client size) in pixels.
  virtual VSize GetPageSize() { return {0, 0}; }
  // The delete command of the selection (cut hands the selection to it).
  virtual void DeleteSelection() {}
  virtual bool OpenDocumentFile(const std::string& path) { return false; }
  virtual int TrackContextMenu(int index, bool gray_property, int x, int y) { return 0; }

  // ---- Mouse, drag and drop (flow/flowmouse.cpp) -------------------------------------------------
  // Takes (true) or releases the mouse capture of the drawing area.
  virtual void SetMouseCapture(bool hold) {}
  // Scrolls one line (16 pixels) left or right (dx -1, 1) and up or down (dy -1, 1); false when
  // the view could not move that way.
  virtual bool ScrollOneLine(int dx, int dy) { return false; }
  // Repaints the whole client area.
  virtual void RepaintView() {}
  // Erases the rubber band drawn last (`erase`, may be null) and draws the new one (`draw`, may be
  // null), client pixels.
  virtual void DrawRubberBand(const VRect* erase, const VRect* draw) {}
  // A client point in screen pixels.
  virtual VPoint ClientToScreen(VPoint point) { return point; }
  // Sends one of the view's commands to the view and returns when it was handled.
  virtual void SendViewCommand(int command) { PostViewCommand(command); }
  // The main window comes to the foreground (a drop from another window).
  virtual void BringMainWindowToFront() {}
  // Sends the view UM_FLOW_INSERT_DROPPED with the kind of part dropped.
  virtual void SendInsertDropped(int kind) {}

  // ---- Editing commands (flow/flowcommands.cpp) ------------------------------------------------------
  // The folder chooser of the metafile screen group: the chosen folder ("" for cancel) and the
  // screen-name letter number it returned.
  virtual std::string ChooseFolder(const std::string& title, const std::string& text, int& letter) {
    letter = 0;
    return std::string();
  }
};

// The course test run that the flowchart view's test-run command starts (the program's start-up
// installs it); without one the command does nothing.
class FlowCourseTestRunI {
 public:
  virtual ~FlowCourseTestRunI() = default;
  // Runs the course from the screen group of `chart`, from its flow item `item` (0: from the
  // beginning).
  virtual void RunCourseTest(DFlowChartC& chart, std::uint32_t item) = 0;
};
// Installs the test run (not owned; null: none) and returns the one before.
FlowCourseTestRunI* SetFlowCourseTestRun(FlowCourseTestRunI* run);
FlowCourseTestRunI* GetFlowCourseTestRun();

class FlowChartControllerC : public FlowBoxViewI {
 public:
  // Borrows the document and the view it shows.
  FlowChartControllerC(DFlowChartC& document, FlowBoxViewI& view);
  // Borrows the document; the controller is the view of its boxes. Attach a coordinate system
  // (AttachView) before the document lays out.
  explicit FlowChartControllerC(DFlowChartC& document);
  ~FlowChartControllerC() override;

  // ---- Set-up ------------------------------------------------------------------------------------
  // The window side (not owned; may be null) and the display coordinate system (not owned): the
  // system is set up for the screen (tenths of a millimetre, the resolution, zoom 100, origin
  // (40 px + 300, 40 px)), and the document lays its boxes out on it.
  void AttachView(FlowViewWindowI* window, VCoordC* coord, int dpi_x = 96, int dpi_y = 96);
  void SetWindow(FlowViewWindowI* window) { window_ = window; }
  VCoordC* GetCoord() const { return coord_; }
  FlowBoxList& GetBoxList(int number) { return lists_[number & 1]; }

  // ---- FlowBoxViewI --------------------------------------------------------------------------------
  void RegisterBox(int list, DOSuperC* box) override;
  void UnregisterBox(int list, DOSuperC* box) override;
  void InvalidateDeviceRect(const VRect& rect) override;
  void RecomputeScrollSizes() override { UpdateScrollSizes(); }
  void SelectBox(DOSuperC* box, bool select) override;
  void ClearSelection() override;
  bool OpenDocumentFile(const std::string& path) override;
  int TrackContextMenu(int index, bool gray_property, int x, int y) override;
  void PostCommand(int command) override;
  void ResetMouseState() override { ResetMouseState(false); }

  // ---- Selection ---------------------------------------------------------------------------------
  // Add flag false empties the selection; true appends every box of the list not yet selected.
  // Both tell the main window (UM_UPDATE_PROPERTY_MENU).
  void SetSelection(bool add, const std::vector<DOSuperC*>& boxes);
  // Adds the box, or removes the box at `index` (-1: the box's own index).
  void SelectBox(bool add, int index, DOSuperC* box);
  const std::vector<DOSuperC*>& GetSelection() const { return selection_; }
  DOSuperC* GetCurrentBox() const { return current_; }
  void SetCurrentBox(DOSuperC* box) { current_ = box; }
  DONodeC* GetHighlightedJunction() const { return highlighted_; }
  bool GetHover() const { return hover_ != 0; }
  // Mode bits: kHitPoint (search at a point), kHitTarget (target search); key flags MK_CONTROL
  // (bit 3).
  static constexpr unsigned kHitPoint = 0x80000000u;
  static constexpr unsigned kHitTarget = 0x1u;
  static constexpr unsigned kKeyControl = 0x0008u;
  void HitSelect(unsigned mode, unsigned key_flags, VPoint point, const VRect& rect);
  bool CanTargetJunction(DONodeC* junction) const;
  // The selection when `boxes` is null.
  bool CanDropAt(DONodeC* junction, const std::vector<DOSuperC*>* boxes = nullptr) const;
  void SelectAll();

  // ---- Dragging, connecting and inserting (what the mouse rules set) ------------------------------
  void SetDragging(bool on) { drag_flags_ = on ? (drag_flags_ | 1) : (drag_flags_ & ~1); }
  bool IsDragging() const { return (drag_flags_ & 1) != 0; }
  void SetArmToConnect(std::int64_t line, bool connecting);
  std::int64_t GetArmToConnect() const { return arm_to_connect_; }
  void GetInsertWait(int* kind, int* value, std::string* text1, std::string* text2) const;
  void SetInsertWait(int kind, int value, const std::string& text1, const std::string& text2);
  void CancelInsertWait();
  void ResetMouseState(bool keep_insert);
  // The class cursor of the insertion that waits; set only when it changed.
  void UpdateCursor();
  int GetCursorId() const { return cursor_; }

  // ---- Queries -----------------------------------------------------------------------------------
  // Box kind of the first selected box; 13 when nothing is selected.
  int GetSelectedBoxKind() const;
  int GetInsertWaitKind() const { return insert_kind_; }
  int GetZoomPercent() const;
  bool IsSelectingParts() const { return !selection_.empty(); }
  // Object ids of the selected start, end, screen and sub screen group boxes whose item exists.
  void GetSelectedNames(std::vector<std::string>& out) const;

  // ---- Zoom, scroll sizes and painting -----------------------------------------------------------
  // A zoom other than the current one: current box forgotten, zoom and origin set, boxes laid out
  // again. False when nothing changed.
  bool SetViewZoom(int percent);
  // The document's page rectangle in device pixels; empty without a document.
  VRect GetContentRect() const;
  // Scroll ranges from the content: width 300 units in pixels + content width + 80, height content
  // height + 80 (not below 0); a page not smaller than a range puts that scroll position to 0.
  void UpdateScrollSizes();
  // The scroll ranges of the last update.
  VSize GetScrollRanges() const { return ranges_; }
  // Repaints `area` (device pixels; the whole client without one) of a new offscreen picture of
  // the client size: filled with the window colour, the display boxes that meet it drawn.
  bool Paint(int width, int height, const VRect* area = nullptr);
  const platform::gfx::BackingSurface& GetOffscreen() const { return offscreen_; }
  // Frees the offscreen picture (when the left button goes up).
  void FreeOffscreen() { offscreen_.Resize(0, 0); }
  // Draws the print list on a printer's device context.
  void PaintPrint(platform::gfx::Dc& dc);
  // The area waiting to be repainted since the last call, as one rectangle; false when none.
  bool TakeInvalidArea(VRect& area);
  // The view closes: both lists emptied, selection and current box cleared, the document cleared.
  void ResetEditState();
  // Activation changed: the selection is emptied when there is a current box.
  void OnActivate(bool active);

  // ---- Parts as text -----------------------------------------------------------------------------
  // The rows of the selection (see the clipboard text).
  PartRowList BuildPartsRows() const;
  // The clipboard text of the selection: title, "SubstanceCopyMode" for a copy, the rows.
  std::string BuildPartsText(bool substance) const;
  // Copy and cut put the text on the clipboard; cut then hands the selection to the delete
  // command. Nothing without a selection; false when the clipboard refused the text.
  bool OnEditCopy();
  bool OnEditCut();
  // Pastes the drag text when there is one, else the clipboard's text, as one undo step.
  bool OnEditPaste();
  // UM_FLOW_TEST_RUN_FROM: selects the first part whose sub-label is exactly the id, then posts
  // the test-run command.
  void TestRunFrom(const std::string& object_id);
  // Where the test-run command starts: with nothing selected the current box is forgotten; the
  // flow item of the current box, 0 without one.
  std::uint32_t TestRunItem();

  // The document's history when it keeps one that can be replayed; null otherwise.
  DFlowUndoRedoC* History() const;
  bool CanUndo() const;
  bool CanRedo() const;

  // Takes the current step back (a move's two steps together) and moves the current index back;
  // false when there is nothing to undo. Without a display box manager only the view's mouse state
  // is reset.
  bool OnEditUndo();
  // Moves the current index forward and brings that step again (a move's two steps together).
  bool OnEditRedo();
  // The course clean-up deleted files: the history can no longer be replayed.
  void OnAfterCleanup();
  // Takes back the last committed step on its own when it is the removal half of a move and drops
  // it from the history (a move whose insertion failed). False when the last step is no such step.
  bool TakeBackMoveRemoval();

  // ---- Replay helpers --------------------------------------------------------------------------
  // Deletes the box of the item at (line index, position) and lays the boxes out again; false when
  // there is no such item or its box cannot be deleted.
  bool RemoveBoxAt(int line_index, int position);
  // Inserts the recorded item again with its conditions and joins its arms and the arms that came
  // back at it; the new item's id, 0 when nothing was inserted.
  std::uint32_t ReinsertBox(const UNDOREDO_BOX_INF& record);
  // The same for an inserted part (no conditions); then the view's scroll sizes are updated.
  std::uint32_t ReinsertInsertedBox(const UNDOREDO_INSERT_BOX& record);
  // Junction `index` of the row of the line at `line_index`; null when there is none.
  DONodeC* FindJunctionAt(int line_index, int index) const;

  // ---- Mouse, drag and drop (flow/flowmouse.cpp) ---------------------------------------------------
  // The mouse of the drawing area as abstract input: client pixels and the key flags of the
  // message (kKeyControl). The window forwards its events here, captures the mouse and scrolls
  // when asked through FlowViewWindowI.
  void OnLButtonDown(unsigned key_flags, VPoint point);
  void OnMouseMove(unsigned key_flags, VPoint point);
  void OnLButtonUp(unsigned key_flags, VPoint point);
  void OnLButtonDblClk(unsigned key_flags, VPoint point);
  void OnRButtonDown(unsigned key_flags, VPoint point);
  void OnRButtonUp(unsigned key_flags, VPoint point);
  // The window system took the capture away: the drag or rubber band ends without a drop.
  void OnCaptureLost();
  // The end of a drag of boxes at `point`: a copy with Ctrl, otherwise a move (two undo steps). True
  // when the drop was handled; false when a move may not go there.
  bool DropSelection(unsigned key_flags, VPoint point);
  // A click: selects, completes a waiting insertion or the joining of an arm.
  void ClickAt(unsigned key_flags, VPoint point);
  // The context menu of the first selected box, else of the start, end or line-end box at the
  // point (which becomes the only selected box), at the point in screen pixels.
  void ShowContextMenuAt(VPoint point);
  // The selected boxes and everything that hangs from a selected screen or branch with conditions.
  void CollectDragSet(DOSuperC* pressed);
  // A part icon dragged from the tool panel over `point`: true (copy) when a junction there could
  // take a part; that junction is highlighted.
  bool OnPanelDragOver(VPoint point);
  void OnPanelDragLeave();
  // A part icon dropped: kinds 3 screen, 4 branch (not on an arm), 5 screen group and 7 course jump
  // at a junction are taken (the view is sent UM_FLOW_INSERT_DROPPED); false for anything else.
  bool OnPanelDrop(std::int32_t kind, VPoint point);
  // UM_FLOW_INSERT_DROPPED: inserts the kind at the selected junction, then forgets the current
  // box and the highlight. False when nothing was inserted.
  bool InsertDropped(int kind);
  // Draws the drag images over the offscreen picture of the last paint (while boxes are dragged).
  void PaintDragImages();
  int GetMouseMode() const { return mouse_mode_; }
  bool HoldsCapture() const { return capture_ != 0; }
  const std::string& GetDragText() const { return drag_text_; }
  const FlowOutlineList& GetDragImages() const { return drag_images_; }

  // ---- Editing commands of the view (flowcommands.cpp) ---------------------------------------------
  // Each command checks its own preconditions and does nothing without what it needs.
  // Delete (kCommandDelete and the Delete key): asks once, then deletes the selected parts as one step.
  void OnDelete();
  // Deletes the selected parts until the selection is empty or meets one that cannot go.
  void DeleteSelectedParts();
  // UM_FLOW_DELETE_OBJECT: the course tree deleted the item `item` of screen group `flow_id`.
  void OnDeleteObjectMessage(const std::string& flow_id, std::uint32_t item);
  // kCommandNewGroup to kCommandNewMetafileGroup: a new part, at once when the place is known, else at the next clicked
  // junction.
  void OnInsertFlowPart(int command);
  // kCommandInsertExistingGroup (kind 5) and kCommandInsertExistingScreen (kind 3): an existing screen group or screen.
  void InsertExistingObject(int kind);
  // kCommandInsertCourseJump.
  void InsertCourseJump();
  // Inserts at the one selected junction; true once the box manager was asked to insert.
  bool InsertAt(int kind, int value, const std::string& text1, const std::string& text2, const std::string& text3,
                int extra);
  // kCommandInsertExistingGroup to kCommandLineEndCourse.
  void OnPartCommand(int command);
  // Line ends: kind 1 return, 2 jump, 3 end of course, 0 removal (kCommandLineEndReturn, kCommandLineEndJump,
  // kCommandLineEndCourse, kCommandLineEndRemove).
  void SetLineEndCommand(int kind);
  // kCommandLineEndProperties: the dialog of the selected return or jump line end.
  void OnLineEndProperties();
  // kCommandProperties.
  void OnEditProperties();
  // kCommandBranchConditions.
  void OnBranchConditions();
  // kCommandStartScreenBackground to kCommandDeleteEndScreen (start: the start screen, else the end screen).
  void OnStartEndBackground(bool start);
  void OnStartEndBgSound(bool start);
  void OnDeleteStartEndScreen(bool start);
  // UM_VIEW_OBJECT_RENAMED and UM_VIEW_RELOAD_FLOW.
  void OnObjectRenamed(const std::string& id, const std::string& title);
  void OnReloadFlow();
  // The folder and letter number of a waiting metafile screen group.
  const std::string& GetWmfFolder() const { return wmf_folder_; }
  int GetWmfLetter() const { return wmf_letter_; }
  // After a command that rebuilt the boxes: marks cleared, current box and highlight forgotten.
  void ReHit();

 private:
  // ---- Helpers of the editing commands (flowcommands.cpp) -----------------------------------------
  // The one selected junction, or with nothing selected the first one of a flow whose main line
  // alone exists and (when `plain_only`) holds only start, end, title and ending screens, or (when
  // not) has exactly one junction; that junction is then selected. Null when there is none.
  DONodeC* InsertTarget(bool plain_only);
  int ShowBox(const char* text, unsigned style);
  void CloseObjectViews(const std::string& id);
  void EditLineEnd(std::uint32_t line, DONodeC* junction, int kind, const std::string& text, int number);
  bool LineEndTarget(std::uint32_t* line, DONodeC** junction);
  bool ChooseJump(std::uint32_t line, std::string& target, int& number);
  bool ChooseReturn(std::uint32_t line, int& number);
  std::string wmf_folder_;
  int wmf_letter_ = 0;
  bool deleted_any_ = false;

  // ---- Mouse state (flow/flowmouse.cpp) --------------------------------------------------------------
  void HoldCapture();
  void ReleaseCaptureUnlessConnecting();
  bool IsConnecting() const { return arm_to_connect_ != -1 && connect_flag_ != 0; }
  // Moves the drag images by a distance in client pixels.
  void MoveDragImages(int dx, int dy);
  // The junction under a tool-panel drag; null when none there could take a part.
  DONodeC* PanelTarget(VPoint point);
  // The junction of line `line` after the item `after_item` (0: before `before_item`, both 0:
  // junction 0); null when it cannot be found.
  DONodeC* JunctionBetween(std::uint32_t line, std::uint32_t after_item, std::uint32_t before_item) const;
  // A box that goes leaves the drag state.
  void ForgetDragged(DOSuperC* box);

  DOSuperC* pressed_ = nullptr;
  VPoint press_{-1, -1};
  VRect band_{0, 0, 0, 0};
  VRect last_band_{0, 0, 0, 0};
  std::vector<DOSuperC*> drag_set_;
  FlowOutlineList drag_images_;

  DFlowBoxManC* Boxes() const;
  void Relayout();
  void Notify();
  std::uint32_t Reinsert(const UNDOREDO_INSERT_BOX& record, const UNDOREDO_BOX_INF* with_conditions);

  void UndoStep(DFlowUndoRedoC& history, const UNDO_STEP& step);
  void RedoStep(DFlowUndoRedoC& history, const UNDO_STEP& step);
  // Removes the boxes of records [first, last] of a step, last to first or first to last.
  void RemoveRecords(const UNDO_STEP& step, int first, int last, bool backwards);
  // Reinserts the BOX_INF records [first, last], last to first or first to last.
  void ReinsertRecords(const UNDO_STEP& step, int first, int last, bool backwards);
  // The insertion steps of types 6 and 7: backwards takes the insertion (or the wrap) back.
  bool UndoInsertion(const UNDO_STEP& step);
  bool RedoInsertion(const UNDO_STEP& step);
  void ApplyTitle(const UNDO_STEP& step, bool undo);
  void ApplyDestination(const UNDO_STEP& step, bool undo);
  void ApplyConditions(const UNDO_STEP& step, bool undo);
  // The arm of an owner's condition (the owner's own line for -1); kNoLine when missing.
  std::uint32_t ArmOf(int owner_line, int owner_position, int condition) const;
  // An arm that ends by a line end comes back at the item again and keeps its end.
  void ReturnEndedArm(std::uint32_t arm, std::uint32_t item);

  // The boxes that belong to a hit: the items on a screen's or branch's arms.
  void RelatedBoxes(DOSuperC* box, std::vector<DOSuperC*>& out) const;
  void Forget(DOSuperC* box);
  void TellSelectionChanged();
  void SetHighlight(DONodeC* junction);
  bool WaitsForInsertion() const { return insert_kind_ != 13; }
  // The item before / after the junction on its line (0 none), and whether it lies on the main line.
  bool JunctionItems(const DONodeC* junction, std::uint32_t* line, int* index) const;

  DFlowChartC& document_;
  FlowBoxViewI& view_;
  FlowViewWindowI* window_ = nullptr;
  VCoordC* coord_ = nullptr;
  FlowBoxList lists_[2];
  std::vector<DOSuperC*> selection_;
  DOSuperC* current_ = nullptr;
  DONodeC* highlighted_ = nullptr;
  int cursor_ = -1;
  std::int64_t arm_to_connect_ = -1;
  int connect_flag_ = 0;
  int insert_kind_ = 13;
  int insert_value_ = 7;
  std::string insert_text1_;
  std::string insert_text2_;
  int mouse_mode_ = 0;
  int capture_ = 0;
  int button_down_ = 0;
  unsigned drag_flags_ = 0;
  int hover_ = 0;
  VPoint last_mouse_{-1, -1};
  std::string drag_text_;
  VSize ranges_{0, 0};
  bool in_scroll_sizes_ = false;
  bool has_invalid_ = false;
  VRect invalid_{0, 0, 0, 0};
  platform::gfx::BackingSurface offscreen_;
};
