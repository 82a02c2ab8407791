// The flowchart in wx's document/view frame: the document class that holds a DFlowChartC and hands
// it the requests of the view base and the document manager, and the flowchart view VFlowChartC,
// a thin window over the window-free controller (flow/flowchartctl.h): it forwards its events and
// commands there and copies the controller's offscreen picture to the window. InstallFlowchartGui
// makes both the classes of document type 0 before the document templates are made.
#pragma once

#include <memory>
#include <string>

#include <wx/docview.h>
#include <wx/menu.h>

#include "core/gui/viewbase.h"
#include "core/viewmsg.h"
#include "core/winmsg.h"
#include "flow/flowchart.h"
#include "flow/flowchartctl.h"
#include "flow/flowcommands.h"

class FlowChartDocumentC : public wxDocument, public ViewDocumentI {
 public:
  FlowChartDocumentC();
  ~FlowChartDocumentC() override;

  DFlowChartC& Chart() { return chart_; }

  // ---- ViewDocumentI: forwarded to the document ------------------------------------------------
  std::string GetDocumentKey() override { return chart_.GetObjectId(); }
  bool IsModified() override { return chart_.GetModifiedRaw() != 0; }
  void SetModified() override { chart_.SetDocModified(); }
  void ClearModified() override { chart_.ClearDocModified(); }
  // False when the flow could not be saved.
  bool SaveDocument() override { return chart_.SaveDocument(); }
  // The view base's pointer: the flowchart view attached its controller already; the view's frame
  // owns the document's boxes.
  void AttachView(void* view) override;
  void OnViewActivated(bool activate, void* activated, void* deactivated) override;
  // The main window's waiting change requests.
  void SyncTree(void* view) override { chart_.ApplyPendingChanges(chart_.GetView()); }
  void ChangeDescription() override { chart_.Rename(); }
  void EditScreenProperties(void*, const std::string&, std::uintptr_t, bool, int) override {}
  // The page rectangle in logical units.
  VRect GetContentExtent() override { return chart_.GetPageRect(); }
  void UpdateTitle() override { chart_.UpdateTitle(); }
  void ClearContents() override { chart_.ClearContents(); }
  void Preview(const std::string& text) override { chart_.Preview(text); }

  // ---- wx document -----------------------------------------------------------------------------
  bool OnNewDocument() override;
  bool OnOpenDocument(const wxString& filename) override;
  // The document asks its own save question.
  bool OnSaveModified() override { return true; }
  bool OnCloseDocument() override;
  bool Save() override { return chart_.SaveDocument(); }

 private:
  wxDECLARE_DYNAMIC_CLASS(FlowChartDocumentC);
  DFlowChartC chart_;
  wxView* view_ = nullptr;
};

class VFlowChartC : public VViewBaseC, public FlowSelectionI, public FlowViewWindowI {
 public:
  VFlowChartC();
  ~VFlowChartC() override;

  // Null before the window is made.
  FlowChartControllerC* Controller() const { return controller_.get(); }

  // ---- The view base's operations --------------------------------------------------------------
  bool IsViewType(int kind) override { return kind == 1; }
  bool IsSelectingParts() override { return controller_ && controller_->IsSelectingParts(); }
  bool CanUndo() override { return controller_ && controller_->CanUndo(); }
  bool CanRedo() override { return controller_ && controller_->CanRedo(); }
  void ResetEditState() override;
  VRect GetContentRect() override;
  void UpdateScrollSizes() override;
  void OnEditUndo() override;
  void OnEditRedo() override;
  void OnEditCopy() override;
  void OnEditCut() override;
  void OnEditPaste() override;
  void OnEditSelectAll() override;
  void OnTestRun() override;
  void SetViewZoom(int percent) override;
  void LayoutForPrint(VCoordC* printCoord) override;
  void OnLButtonDown(unsigned keyFlags, VPoint point) override;
  void OnViewFocus(bool gained) override;
  void OnViewKeyDown(int keyCode, unsigned keyFlags) override;
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;

  // ---- wx view ---------------------------------------------------------------------------------
  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC* dc) override;
  // Printing and print preview draw the print list.
  void OnPrint(wxDC* dc, wxObject* info) override;
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
  void OnInitialUpdate() override;

  // ---- FlowSelectionI --------------------------------------------------------------------------
  int GetSelectedBoxKind() override { return controller_ ? controller_->GetSelectedBoxKind() : 13; }
  int GetInsertWaitKind() override { return controller_ ? controller_->GetInsertWaitKind() : 13; }
  int GetZoomPercent() override { return controller_ ? controller_->GetZoomPercent() : 100; }

  // ---- FlowViewWindowI -------------------------------------------------------------------------
  void InvalidatePending() override;
  void SetViewCursor(int cursor) override;
  void PostViewCommand(int command) override;
  void ApplyScrollSizes(int width, int height, bool reset_x, bool reset_y) override;
  VSize GetPageSize() override { return VViewBaseC::GetPageSize(); }
  void DeleteSelection() override;
  bool OpenDocumentFile(const std::string& path) override { return VViewBaseC::OpenDocumentFile(path); }

  // Whether the last paint drew the print list (a printer's or a preview's page).
  bool LastPaintPrinted() const { return lastPrinted_; }

  // ---- Mouse, drag and drop: forwarded to the controller (flow/flowmouse.cpp) -----------------
  void OnLButtonUp(unsigned keyFlags, VPoint point) override;
  void OnLButtonDblClk(unsigned keyFlags, VPoint point) override;
  void OnMouseMove(unsigned keyFlags, VPoint point) override;
  void OnRButtonDown(unsigned keyFlags, VPoint point) override;
  void OnRButtonUp(unsigned keyFlags, VPoint point) override;
  void OnCaptureLost() override;
  wxDragResult OnDragEnter(VPoint point) override { return wxDragNone; }
  wxDragResult OnDragOver(VPoint point) override;
  void OnDragLeave() override;
  bool OnDrop(std::int32_t value, VPoint point) override;
  void SetMouseCapture(bool hold) override;
  bool ScrollOneLine(int dx, int dy) override;
  void RepaintView() override { RepaintAll(); }
  void DrawRubberBand(const VRect* erase, const VRect* draw) override;
  VPoint ClientToScreen(VPoint point) override;
  void SendViewCommand(int command) override;
  void BringMainWindowToFront() override;
  void SendInsertDropped(int kind) override;
  // The pop-up `index` of the flowchart's context menu, its property item greyed when asked.
  int TrackContextMenu(int index, bool gray_property, int x, int y) override;
  // Shows a pop-up at a screen point; tests replace the modal tracking (null: the real one).
  using MenuTracker = bool (*)(wxMenu& menu, int x, int y);
  static MenuTracker SetMenuTracker(MenuTracker tracker);
  // The rubber band drawn over the picture; empty when none.
  bool GetRubberBand(VRect& band) const;

  // ---- Editing commands (flowview_commands_wx.cpp) -----------------------------------------------
  // The insertion commands kCommandNewGroup-kCommandNewMetafileGroup and properties kCommandProperties, bound by the
  // view base.
  void OnInsertFlowPart(int command) override;
  void OnEditProperties() override;
  // The folder chooser of the metafile screen group.
  std::string ChooseFolder(const std::string& title, const std::string& text, int& letter) override;
  // The view's messages of the editing commands; false for any other message.
  bool HandleCommandMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

 private:
  wxDECLARE_DYNAMIC_CLASS(VFlowChartC);
  // Binds kCommandDelete, kCommandInsertExistingGroup-kCommandLineEndCourse, kCommandLineEndProperties,
  // kCommandLineEndRemove, kCommandStartScreenBackground-kCommandDeleteStartScreen and
  // kCommandEndScreenBackground-kCommandDeleteEndScreen.
  void BindEditCommands();
  // Runs a controller command and repaints the view.
  template <class F>
  void RunCommand(F&& command);
  void FlushInvalid();

  std::unique_ptr<FlowChartControllerC> controller_;
  bool flushQueued_ = false;
  bool titleUpdated_ = false;
  bool lastPrinted_ = false;
  // The rubber band of the mouse (client pixels).
  bool hasBand_ = false;
  VRect band_{0, 0, 0, 0};
};

// Makes FlowChartDocumentC and VFlowChartC the classes of the flowchart document type, and the
// options dialog CCourseDebug the test run's.
void InstallFlowchartGui();
// Takes the test run's options dialog out again (the program's exit).
void RemoveFlowchartGui();
