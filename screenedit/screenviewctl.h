// The screen view without a window: the editing state of one screen (edit mode and sub-mode,
// drawing tool, the pending insert and its creation hint, the recently used drawing layouts, the
// mouse state, the rubber band, the tracker and the multi-selection, the paste fields, the undo
// step of each gesture), the turning of abstract mouse and key input into selection, moves,
// resizes and inserts, the painting of the display list into a backing picture, and the answers
// the screen model (VScreenC) and the command enable-state rules (ScreenViewStateI) ask of it.
//
// The window layer's view forwards its events here and asks the window side (ScreenViewWindowI)
// only for what needs a window: repainting, the mouse capture, the cursor, the in-place text
// editor's window. Tests drive the controller headless with a fake window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/winmsg.h"
#include "platform/gfx/backing.h"
#include "screen/scnlayout.h"
#include "screen/scnview.h"

class CtrlStrEditorC;
class DScnBaseC;
class DScnFrameC;
class DScnUndoRedoC;
class DScreenC;
class SDOTrackerC;

// The modifier bits that come with abstract input: Shift and Control as the view base's mouse
// flags give them, Alt beside them.
enum : unsigned {
  kScreenInputShift = 0x0004,
  kScreenInputControl = 0x0008,
  kScreenInputAlt = 0x0020,
};

// The keys the view handles itself (virtual-key numbers); others are passed on untouched.
enum : int {
  kScreenKeyEscape = 0x1B,
  kScreenKeyLeft = 0x25,
  kScreenKeyUp = 0x26,
  kScreenKeyRight = 0x27,
  kScreenKeyDown = 0x28,
  kScreenKeyDelete = 0x2E,
};

// What the controller asks of the view's window; a controller without a window does without.
class ScreenViewWindowI {
 public:
  virtual ~ScreenViewWindowI() = default;
  // Copies the area (client pixels) of the backing picture to the screen at the next paint.
  virtual void RefreshArea(const VRect& area) {}
  // Takes (true) or releases the mouse capture of the drawing area.
  virtual void SetMouseCapture(bool hold) {}
  // Sets the drawing area's cursor.
  virtual void SetViewCursor(const EditorCursor& cursor) {}
  // The size of the drawing area and how far it is scrolled, in pixels.
  virtual VSize GetClientSize() { return {0, 0}; }
  virtual VPoint GetScrollPosition() { return {0, 0}; }
  // A client point in screen pixels (where menus open).
  virtual VPoint ClientToScreen(VPoint point) { return point; }
  // Whether the drawing area has the keyboard focus.
  virtual bool HasFocus() { return false; }
  // Runs one of the view's commands (the delete key's command).
  virtual void RunViewCommand(int command) {}
  // The scroll ranges follow the page.
  virtual void UpdateScrollSizes() {}
  // The window dialogs and message boxes are owned by.
  virtual void* GetOwnerWindow() { return nullptr; }
  // The in-place text editor: MakeTextEditor makes its (hidden) window object and gives its
  // editor, to be loaded; ShowTextEditor creates the window over a client rectangle (false when it
  // cannot); DestroyTextEditor closes and deletes it. The window owns the editor.
  virtual CtrlStrEditorC* MakeTextEditor() { return nullptr; }
  virtual bool ShowTextEditor(const VRect& rect) { return false; }
  virtual void DestroyTextEditor() {}
};

class ScreenViewControllerC : public VScreenC, public ScreenViewStateI, public MessageTargetI {
  // The clipboard commands (screenedit/screenviewclip.h) share the paste fields and the selection.
  friend struct ScreenViewClipAccess;

 public:
  // `document` (may be null; then SetScreen names the screen), the display coordinates (not
  // owned, the frames' level hangs from it) and the window side (may be null).
  ScreenViewControllerC(DScreenC* document, VCoordC* display, ScreenViewWindowI* window);
  ~ScreenViewControllerC() override;
  ScreenViewControllerC(const ScreenViewControllerC&) = delete;
  ScreenViewControllerC& operator=(const ScreenViewControllerC&) = delete;

  // The screen edited when there is no document (tests, printing set-ups).
  void SetScreen(DScnBaseC* screen) { screen_ = screen; }
  DScnBaseC* GetScreen() const;
  void SetWindow(ScreenViewWindowI* window) { window_ = window; }
  ScreenViewWindowI* GetWindow() const { return window_; }

  // ---- Abstract input (client pixels, kScreenInput* modifiers) ---------------------------------
  void OnLButtonDown(unsigned flags, VPoint point);
  void OnMouseMove(unsigned flags, VPoint point);
  // The cursor for where the mouse last moved, after frames under it went or came.
  void UpdateHoverAtCursor();
  void OnLButtonUp(unsigned flags, VPoint point);
  void OnLButtonDblClk(unsigned flags, VPoint point);
  void OnRButtonDown(unsigned flags, VPoint point);
  // A key went down or up. A key-down of a key already down counts as an auto-repeat whatever
  // `repeat` says. True when the view took the key (the default handling is not wanted): Escape
  // ending an insert, Delete, and the arrow keys always.
  bool OnKeyDown(int key, unsigned flags, bool repeat = false);
  void OnKeyUp(int key, unsigned flags);
  // The window system took the capture away.
  void OnCaptureLost();
  // The view's window lost the keyboard: the keys held come up elsewhere, so an arrow-key move
  // ends here with its step.
  void OnFocusLost();
  // Commits the step of a move by the arrow keys or the mouse that is still open (its key-up went
  // to another window): every command records a step of its own, never into a move's.
  void EndGesture();
  // The cursor of a pending insert: cursor-table index 5 before the first corner, 6 while the
  // rectangle is dragged; -1 when no insert waits (the objects set the cursor).
  int GetInsertCursorIndex() const;

  // ---- Painting ---------------------------------------------------------------------------------
  // Brings the backing picture to the client size and redraws what was invalidated since the last
  // paint (everything after a resize). False without a size.
  bool Paint(int width, int height);
  platform::gfx::BackingSurface& GetBacking() { return backing_; }
  // The area the last Paint redrew.
  VRect GetLastPaintedArea() const { return last_painted_; }
  // Draws the display list into a device context with zoom 100 from the page's origin, leaving
  // the edit state in select mode and the coordinates as they were.
  void DrawForPrint(platform::gfx::Dc& dc);
  // Draws the display list into a device context as printed (no grid, labels or marks) with zoom 100,
  // leaving the selection and the coordinates as they were. The page's origin lies at the origin of
  // `printer` (the print coordinates: tenths of a millimetre from the printable area's corner, the
  // page set-up's margins), converted to this view's pixels, the units the device context is scaled
  // to; without print coordinates at the device's corner. The platform's print and print preview
  // use it while nothing is laid out on the print list.
  void DrawPageForPrint(platform::gfx::Dc& dc, const VCoordC* printer);
  // Whether list `list` holds any object.
  bool HasListObjects(int list) const { return list >= 0 && list <= 1 && !lists_[list].empty(); }
  // Draws list `list` (0 display, 1 print) over the area of a device context, without the
  // selection and insert marks.
  void DrawList(platform::gfx::Dc& dc, int list, const VRect* area);

  // ---- Commands the window forwards ------------------------------------------------------------
  void OnEditUndo();
  void OnEditRedo();
  void OnEditSelectAll();
  bool CanUndo();
  bool CanRedo();
  // Leaves selection, modes, the editor and both lists as after closing the window.
  void ResetEditState();
  // The page rectangle in device pixels.
  VRect GetContentRect();
  // The document is modified or the open editor's text changed.
  bool IsModified();
  // Clears both selections, resets the tracker, sets tool 0 and mode 0 / -1.
  void ResetSelection();
  void DeselectAll();

  // ---- The state --------------------------------------------------------------------------------
  int GetEditModeValue() const { return mode_; }
  int GetSubMode() const { return sub_mode_; }
  const FRAME_HINT_BASE* GetInsertHint() const { return hint_.get(); }
  int GetMouseState() const { return mouse_state_; }
  bool HasCapture() const { return capture_; }
  const std::vector<SDOSuperC*>& GetMultiSelection() const { return multi_; }
  const std::array<DScnLayoutC*, 16>& GetRecentLayouts() const { return recent_; }
  DScnLayoutC* GetEditedLayout() const { return edited_layout_; }
  CtrlStrEditorC* GetTextEditor() const { return editor_; }
  // The rubber band last drawn (client pixels); empty when none.
  VRect GetBandRect() const { return band_drawn_; }
  // The insert rectangle's corners in root logical units; false while none is recorded.
  bool GetInsertRect(VRect& rect) const;
  const std::vector<SDOSuperC*>& GetDisplayList() const { return lists_[0]; }
  // The page's outline (the first object of the page layout); null without a screen.
  SDOSuperC* GetPageObject() const;
  DScnLayoutC* GetPageLayout() const;
  DScnLayoutC* GetTrackerLayout() const;
  // The paste fields (the clipboard commands set them).
  void SetPastePending(int kind, bool pending) {
    paste_kind_ = kind;
    paste_pending_ = pending;
  }
  bool IsPastePending() const { return paste_pending_; }
  int GetPasteKind() const { return paste_kind_; }
  // Where the next text or picture paste is placed, (counter + 1) x 16 client pixels on both axes;
  // the counter moves on (sixteen places, then round again).
  VPoint TakePastePlace() {
    const int step = (paste_counter_ + 1) * 16;
    paste_counter_ = (paste_counter_ + 1) % 16;
    return {step, step};
  }
  // The topmost object at a client point: a frame outline in frame editing, another object in
  // drawing editing; null for none.
  SDOSuperC* HitTestObject(VPoint point);
  void SetMultiSelection(bool add, const std::vector<SDOSuperC*>& objects);
  int ToggleInMultiSelection(bool add, int index, SDOSuperC* object);
  // Makes the frame of a creation hint (the given one, else the pending insert's) at root logical
  // (x, y) with width and height (0: the kind's own size), consuming a pending paste; the new
  // layout or null.
  DScnLayoutC* CreateLayoutAt(DScnLayoutC* page, int x, int y, int width, int height, FRAME_HINT_BASE* hint,
                              bool activate);
  void PushRecentLayout(DScnLayoutC* layout);
  void RemoveRecentLayout(DScnLayoutC* layout);
  // The in-place editor over a text layout; false for another kind or when its window cannot be
  // made. An open editor is committed first.
  bool OpenTextEditor(DScnLayoutC* layout);
  // Commits the open editor when it edits `layout` (any with null).
  void CloseTextEditor(DScnLayoutC* layout);
  // The text format's property for the state queries (0..6, see ScreenViewStateI).
  int SelectedTextStyle(int which) const;

  // ---- SDOViewI -----------------------------------------------------------------------------------
  void AddToList(SDOSuperC* object, int list) override;
  void RemoveFromList(SDOSuperC* object, int list) override;
  void InvalidateRect(const VRect& area, bool erase) override;
  void SetClassCursor(const EditorCursor& cursor) override;
  bool IsEditMode(int mode) const override { return mode_ == mode; }
  SDOTrackerC* GetTracker() override;
  bool IsPrinting() const override;
  bool PrintsBackground() const override;
  bool IsShiftDown() const override { return (flags_ & kScreenInputShift) != 0; }
  const void* GetEditedDocument() const override;
  void DrawPageBackground(platform::gfx::Dc& dc, const VRect& rect) override;

  // ---- VScreenC -----------------------------------------------------------------------------------
  void SetEditMode(int mode, int sub_mode, std::unique_ptr<FRAME_HINT_BASE> hint) override;
  int GetDrawTool() const override { return tool_; }
  void SetDrawTool(int tool) override;
  void ResetDragState() override;
  void EndMouseCapture() override;
  void SelectObject(SDOSuperC* object) override;
  void BeginTextEdit(DScnLayoutC* layout) override { OpenTextEditor(layout); }
  void EndTextEdit() override { CloseTextEditor(nullptr); }
  void FinishTextEdit() override { CloseTextEditor(nullptr); }
  void RemoveLayout(DScnLayoutC* layout) override;
  DScnLayoutC* RecreateLayoutFromBytes(const ByteArrayC& bytes) override;
  // The selected frames to the program's clipboard, and a paste from it (screenviewclip.h).
  void CopyFrames() override;
  void PasteFrames() override;
  void InvalidateView(bool erase) override;
  void UpdateScrollSizes() override;
  VCoordC* GetDisplayCoordinates() override { return coord_; }
  VSize GetClientSize() const override;
  void* GetOwnerWindow() override { return window_ != nullptr ? window_->GetOwnerWindow() : nullptr; }
  bool IsAltDown() const override { return (flags_ & kScreenInputAlt) != 0; }
  VPoint GetScrollPosition() const override;

  // ---- ScreenViewStateI ---------------------------------------------------------------------------
  bool IsEditMode(int mode) override { return mode_ == mode; }
  bool IsDrawTool(int tool) override { return tool_ == tool; }
  bool IsSelectedFrameKind(int kind) override;
  bool GetSelectedTextStyle(int property) override { return SelectedTextStyle(property) != 0; }
  int GetSelectedLayoutFlag(int flag) override;
  bool HasTextSelection() override;
  bool IsEditingText() override { return editor_ != nullptr; }
  bool HasAnswerFrame() override;

  // ---- MessageTargetI: the follow-up of a new frame ------------------------------------------------
  // The follow-up of a new frame is handled here; every other message the layouts send to the view
  // goes on to the forward target (not owned; null drops them).
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  void SetMessageForward(MessageTargetI* target) { forward_ = target; }

 private:
  DScnUndoRedoC* Undo() const;
  // Undoes (back) or redoes the history's current step with the gesture, selection and capture ended.
  void ReplayHistory(bool back);
  DScnLayoutC* LayoutOf(const SDOSuperC* object) const;
  bool IsPage(const SDOSuperC* object) const;
  VPoint ToLogical(VPoint client) const;     // display coordinates' logical units
  VPoint ToRoot(VPoint client) const;        // root logical units
  VPoint ToObject(const SDOSuperC* object, VPoint client) const;
  void CaptureMouse();
  void CancelInsert();
  void ClickInsert(VPoint point);
  void RecordInsert(DScnLayoutC* layout);
  void SelectHit(SDOSuperC* hit);
  void OpenGestureStep();
  void CloseGestureStep();
  void EraseBand();
  void InvertFrame(platform::gfx::Dc& dc, const VRect& rect);
  // Clips the device context to the rectangle within the bounds (device pixels).
  static void ClipTo(platform::gfx::Dc& dc, const VRect& rect, const VRect& bounds);
  VRect InsertDeviceRect() const;
  bool GhostSize(VSize& size) const;
  VRect GhostRect() const;
  void MoveGhost(VPoint point);
  void DrawMarks(platform::gfx::Dc& dc);
  bool FrameAlive(const DScnFrameC* frame) const;
  void UpdateHover(VPoint point);
  void Refresh(const VRect& area);
  // The display list drawn with zoom 100 from the page's origin, the coordinates put back after.
  void DrawListAtFullSize(platform::gfx::Dc& dc);

  DScreenC* document_;
  DScnBaseC* screen_ = nullptr;
  VCoordC* coord_;
  ScreenViewWindowI* window_;
  platform::gfx::BackingSurface backing_;
  VRect dirty_{0, 0, 0, 0};
  VRect last_painted_{0, 0, 0, 0};

  int tool_ = 0;
  int mode_ = 0;
  int sub_mode_ = -1;
  std::vector<SDOSuperC*> lists_[2];
  CtrlStrEditorC* editor_ = nullptr;
  DScnLayoutC* edited_layout_ = nullptr;
  int mouse_state_ = 0;
  bool capture_ = false;
  static constexpr int kNone = static_cast<int>(0x80000000u);
  VPoint last_point_{kNone, kNone};
  // Where the mouse last moved over the drawing area (client pixels).
  VPoint hover_point_{kNone, kNone};
  std::unique_ptr<SDOTrackerC> tracker_;
  VPoint insert_start_{kNone, kNone};
  VPoint insert_end_{kNone, kNone};
  std::unique_ptr<FRAME_HINT_BASE> hint_;
  std::array<DScnLayoutC*, 16> recent_{};
  int paste_kind_ = 0;
  bool paste_pending_ = false;
  int paste_counter_ = 0;
  VPoint band_anchor_{0, 0};
  VRect band_current_{0, 0, 0, 0};
  VRect band_drawn_{0, 0, 0, 0};
  std::vector<SDOSuperC*> multi_;
  bool multi_press_ = false;
  VPoint menu_point_{0, 0};
  VPoint ghost_origin_{kNone, kNone};
  bool ghost_drawn_ = false;
  // The modifiers of the event being handled.
  unsigned flags_ = 0;
  // The keys down now (own tracking of auto-repeat) and the layouts of the open gesture step.
  std::set<int> keys_down_;
  std::vector<DScnLayoutC::Handle> step_layouts_;
  bool step_open_ = false;
  MessageTargetI* forward_ = nullptr;
};
