// The screen view in wx's document/view frame: a thin window over the window-free screen view
// controller (screenedit/screenviewctl.h). It forwards the drawing area's mouse and keys there,
// holds the mouse capture and the in-place text editor's window for it, copies the controller's
// backing picture to the window when it paints, and answers the command enable-state rules and
// the view base's edit commands through it. InstallScreenView makes it the view class of the
// screen document type.
#pragma once

#include <memory>
#include <string>

#include "core/gui/viewbase.h"
#include "core/winmsg.h"
#include "screenedit/screenviewctl.h"

class ScreenViewCommandBinderC;
class StrEditorAreaEvent;
class StrEditorWindow;
class wxKeyEvent;

class VScreenViewC : public VViewBaseC, public ScreenViewWindowI, public ScreenViewStateI {
 public:
  VScreenViewC();
  ~VScreenViewC() override;

  // Null before the window is made.
  ScreenViewControllerC* Controller() const { return controller_.get(); }

  // ---- The view base's operations --------------------------------------------------------------
  bool IsViewType(int kind) override { return kind == 2; }
  bool CanUndo() override { return controller_ && controller_->CanUndo(); }
  bool CanRedo() override { return controller_ && controller_->CanRedo(); }
  void ResetEditState() override;
  VRect GetContentRect() override;
  void UpdateScrollSizes() override;
  void OnEditUndo() override;
  void OnEditRedo() override;
  void OnEditSelectAll() override;
  // Copy, cut and paste of frames, text and shapes through the program clipboard.
  void OnEditCopy() override;
  void OnEditCut() override;
  void OnEditPaste() override;
  bool IsModified() override;
  void RepaintAll() override;
  void OnLButtonDown(unsigned keyFlags, VPoint point) override;
  void OnLButtonUp(unsigned keyFlags, VPoint point) override;
  void OnLButtonDblClk(unsigned keyFlags, VPoint point) override;
  void OnMouseMove(unsigned keyFlags, VPoint point) override;
  void OnRButtonDown(unsigned keyFlags, VPoint point) override;
  void OnCaptureLost() override;
  void OnViewFocus(bool gained) override;
  void OnViewKeyDown(int keyCode, unsigned keyFlags) override;
  bool TookViewKey() const override { return keyTaken_; }

  // ---- wx view ---------------------------------------------------------------------------------
  bool OnCreate(wxDocument* doc, long flags) override;
  bool OnClose(bool deleteWindow) override;
  void OnDraw(wxDC* dc) override;
  // Printing and print preview draw the print list.
  void OnPrint(wxDC* dc, wxObject* info) override;
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
  void OnInitialUpdate() override;

  // ---- ScreenViewWindowI -----------------------------------------------------------------------
  void RefreshArea(const VRect& area) override;
  void SetMouseCapture(bool hold) override;
  void SetViewCursor(const EditorCursor& cursor) override;
  VSize GetClientSize() override;
  VPoint GetScrollPosition() override { return VViewBaseC::GetScrollPosition(); }
  VPoint ClientToScreen(VPoint point) override;
  bool HasFocus() override;
  void RunViewCommand(int command) override;
  void* GetOwnerWindow() override { return GetFrame(); }
  CtrlStrEditorC* MakeTextEditor() override;
  bool ShowTextEditor(const VRect& rect) override;
  void DestroyTextEditor() override;

  // ---- ScreenViewStateI: the controller's answers ---------------------------------------------
  bool IsEditMode(int mode) override { return controller_ && controller_->IsEditMode(mode); }
  bool IsDrawTool(int tool) override { return controller_ && controller_->IsDrawTool(tool); }
  bool IsSelectedFrameKind(int kind) override { return controller_ && controller_->IsSelectedFrameKind(kind); }
  bool GetSelectedTextStyle(int property) override {
    return controller_ && controller_->GetSelectedTextStyle(property);
  }
  int GetSelectedLayoutFlag(int flag) override { return controller_ ? controller_->GetSelectedLayoutFlag(flag) : 0; }
  bool HasTextSelection() override { return controller_ && controller_->HasTextSelection(); }
  bool IsEditingText() override { return controller_ && controller_->IsEditingText(); }
  bool HasAnswerFrame() override { return controller_ && controller_->HasAnswerFrame(); }

  // ---- The view's commands and private messages (screenedit/screenviewcmds.h) -----------------
  void OnTextFormatCommand(int command) override;
  void OnEditProperties() override;
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;

  // The in-place editor's window; null while none is open.
  StrEditorWindow* GetEditorWindow() const { return editorWindow_; }

 private:
  wxDECLARE_DYNAMIC_CLASS(VScreenViewC);
  void OnCanvasKeyUp(wxKeyEvent& event);
  void OnEditorAreaDoubleClick(StrEditorAreaEvent& event);
  // The modifiers of the event being forwarded, with Alt read from the keyboard.
  static unsigned InputFlags(unsigned keyFlags);
  void UpdateInsertCursor();

  std::unique_ptr<ScreenViewControllerC> controller_;
  std::unique_ptr<ScreenViewCommandBinderC> commands_;
  StrEditorWindow* editorWindow_ = nullptr;  // a child window of the drawing area
  VPoint paintedScroll_{0, 0};
  bool titleUpdated_ = false;
  wxWindow* keyUpBound_ = nullptr;
  // Whether the controller used the last key the drawing area gave it.
  bool keyTaken_ = false;
};

// The drawing area's window of a screen view (its controller or the view itself); null for any
// other view. Child windows placed over frames (live web views) hang from it.
wxWindow* ScreenViewCanvasOf(VScreenC* view);

// Makes VScreenViewC the view class of the screen document type; run after InstallScreenGui,
// before the document templates are made.
void InstallScreenView();
