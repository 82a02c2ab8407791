// The common base of the two editing views (flowchart and screen): its own two scroll bars beside
// the drawing area, scrolling by lines, pages and the mouse wheel, the display and print
// coordinate systems, the edit commands that reach the derived views through virtual
// operations, the view options shared by both, and the private messages that the rest of the
// program sends to an open view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/docview.h>
#include <wx/scrolbar.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "core/gui/panelicondrag.h"
#include "core/vcoord.h"
#include "core/viewcommands.h"
#include "core/viewmsg.h"
#include "core/viewscroll.h"
#include "core/winmsg.h"

class wxFrame;
class wxPrintout;
class wxScrollEvent;

// Child ids of the two scroll bars.
inline constexpr int kViewVScrollBarId = 140;
inline constexpr int kViewHScrollBarId = 141;
// The width of the scroll bars beside the drawing area.
inline constexpr int kViewScrollBarWidth = 16;

// The key and button state that comes with a mouse message, as bits.
enum : unsigned {
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
  MK_MBUTTON = 0x0010,
};

// What printing needs of the printer: its paper in device pixels, its resolution and the
// unprintable offsets at the paper's top-left corner; `hasDevice` false when there is no printer.
struct ViewPrintMetrics {
  bool hasDevice = false;
  int physicalWidth = 0;
  int physicalHeight = 0;
  int dpiX = 0;
  int dpiY = 0;
  int offsetX = 0;
  int offsetY = 0;
};

// Told 1 when a view starts printing or previewing and 0 when that ends (the application keeps
// the flag that stops the main window closing meanwhile); null by default.
void SetViewPrintingHook(void (*hook)(int printing));
bool HasViewPrintingHook();

// Told 1 when a view's print preview opens and 0 when its window closes, beside the printing hook
// (which a preview tells as well), so that the main window can tell a preview from a print; null
// by default.
void SetViewPreviewHook(void (*hook)(int previewing));
bool HasViewPreviewHook();

class VViewBaseC : public wxView,
                   public ViewTargetI,
                   public ViewEditStateI,
                   public ViewMessageHostI,
                   public ViewCommandContextI,
                   public PanelIconDropReceiverI {
 public:
  VViewBaseC();
  ~VViewBaseC() override;

  // ---- Operations the derived views fill in; the base versions do what is said ---------------
  bool IsViewType(int kind) override { return false; }
  bool IsSelectingParts() override { return true; }
  bool CanUndo() override { return false; }
  bool CanRedo() override { return false; }
  virtual void ResetEditState() {}
  // The content in device pixels; empty here.
  virtual VRect GetContentRect() { return VRect{0, 0, 0, 0}; }
  virtual void OnInsertFlowPart(int command) {}
  virtual void OnTextFormatCommand(int command) {}
  // Derived views set the content size (SetContentSize) from GetContentRect here.
  virtual void UpdateScrollSizes() {}
  virtual void OnEditUndo() {}
  virtual void OnEditRedo() {}
  virtual void OnEditCopy() {}
  virtual void OnEditCut() {}
  virtual void OnEditPaste() {}
  void OnEditorNotify(std::uintptr_t wparam, std::intptr_t lparam) override {}
  virtual void OnEditSelectAll() {}
  // Runs the test of the current screen through the main window's command kCommandCourseTestRun.
  virtual void OnTestRun();
  virtual void OnEditProperties() {}
  // The document's modified flag; false without a document.
  bool IsModified() override;
  // The zoom commands reach the flowchart view here; the base ignores them.
  virtual void SetViewZoom(int percent) {}
  // The document lays its items out for printing with the print coordinates; nothing here.
  virtual void LayoutForPrint(VCoordC* printCoord) {}
  // The left button went down in the drawing area (client pixels). The base starts the drag of a
  // tool-panel icon; the derived views handle the button themselves and do not call it.
  virtual void OnLButtonDown(unsigned keyFlags, VPoint point);
  // A drag of a tool-panel icon over the drawing area and its drop; the base accepts none.
  wxDragResult OnDragEnter(VPoint point) override { return wxDragNone; }
  wxDragResult OnDragOver(VPoint point) override { return wxDragNone; }
  void OnDragLeave() override {}
  bool OnDrop(std::int32_t value, VPoint point) override { return false; }

  // ---- Non-virtual operations ------------------------------------------------------------------
  std::string GetDocumentKey() override;
  // For the shared commands: the document marked modified, and a file opened as a document of
  // the program (an open one is brought to the front).
  void SetDocumentModified() override;
  bool OpenDocumentFile(const std::string& path) override;
  VSize GetPageSize() const { return scroll_.page; }
  VPoint GetScrollPosition() const { return scroll_.position; }
  VCoordC* GetCoord() { return displayCoord_.get(); }
  // Null until the first print set-up.
  VCoordC* GetPrintCoord() { return printCoord_.get(); }
  // Print set-up and its end (the printout calls them around the pages).
  void BeginPrinting(const ViewPrintMetrics& metrics);
  void EndPrinting();
  // Scrolls by a scroll code (low byte horizontal, high byte vertical; 0xFF leaves a direction
  // alone); false when nothing moved.
  bool OnScroll(int code, int position, bool doScroll);
  // Scrolls by a distance held inside the content; false when nothing moved. With doScroll the
  // window, the stored position and the display coordinates follow.
  bool OnScrollBy(int dx, int dy, bool doScroll);
  // Scrolls for one wheel event; always handled.
  void OnWheel(int wheelDelta);
  // Called by UpdateScrollSizes: the content size in pixels, which the bars then show.
  void SetContentSize(int width, int height);
  // The client size of the drawing area changed (it is also the page of scrolling).
  void OnClientSize(int width, int height);

  // The drawing area; null before the window exists.
  wxWindow* GetCanvas() const { return canvas_.get(); }

  // ---- Messages ----------------------------------------------------------------------------------
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  ViewDocumentI* GetViewDocument() override;
  void RunPropertiesCommand() override;
  void RepaintAll() override;
  void CloseDocument() override;

  // ---- wx view ----------------------------------------------------------------------------------
  bool OnCreate(wxDocument* doc, long flags) override;
  bool OnClose(bool deleteWindow) override;
  void OnDraw(wxDC* dc) override {}
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
  wxPrintout* OnCreatePrintout() override;
  // Runs once the view's window is made: the view's update first, then the drop target is
  // registered on the drawing area.
  virtual void OnInitialUpdate();

 protected:
  // The child frame the view lives in: a ChildFrameC (core/gui/childframe.h) of the main window,
  // sized and shown by the document's type; a plain document frame when the top window is no MDI
  // parent.
  virtual wxFrame* CreateChildFrame(wxDocument* doc);
  // Whether OnCreate leaves the new frame hidden instead of showing it: true for a screen frame
  // made while the print manager prints.
  virtual bool KeepsFrameHidden(wxFrame* frame) const;
  // Places the drawing area and the bars in the child frame's client area.
  void LayoutInFrame();

  // Set by the screen view until its first paint.
  bool firstDraw_ = true;
  // Made by the derived views when their window is made, and by the first print set-up.
  std::unique_ptr<VCoordC> displayCoord_;
  std::unique_ptr<VCoordC> printCoord_;
  // Set by the derived views while their UpdateScrollSizes runs.
  bool inScrollSizes_ = false;

 private:
  wxDECLARE_DYNAMIC_CLASS(VViewBaseC);
  void BindCommands();
  void OnBarScroll(wxScrollEvent& event, bool vertical);
  void ToggleGrid();
  void ToggleBar(int bar);
  void UpdateBars();
  void Print(bool prompt);
  void Preview();

  // The windows live in the child frame, which wx may destroy before or after the view: the
  // references forget a destroyed window, and the windows' handlers reach the view only through
  // `self_`, which the view clears when it goes.
  wxWeakRef<wxWindow> canvas_;
  wxWeakRef<wxScrollBar> vbar_;
  wxWeakRef<wxScrollBar> hbar_;
  std::shared_ptr<VViewBaseC*> self_;
  ViewScrollState scroll_{};
  bool registered_ = false;
  // Set while a print preview of this view is open: the preview draws its pages set-up by set-up,
  // and printing counts as going on until its window closes.
  bool previewing_ = false;

 public:
  // ---- Focus and keys of the drawing area; the base does nothing ----------------------------------
  // The drawing area gained (true) or lost the keyboard focus.
  virtual void OnViewFocus(bool gained) {}
  // A key went down in the drawing area (wx key code, MK_SHIFT / MK_CONTROL); the default handling
  // follows unless TookViewKey then answers true.
  virtual void OnViewKeyDown(int keyCode, unsigned keyFlags) {}
  // Whether the view used the key it was last given: the toolkit then does nothing more with it
  // (an arrow key would move the keyboard focus out of the drawing area).
  virtual bool TookViewKey() const { return false; }

  // ---- The rest of the mouse in the drawing area (client pixels, MK_ flags); the base does nothing -
  virtual void OnLButtonUp(unsigned keyFlags, VPoint point) {}
  virtual void OnLButtonDblClk(unsigned keyFlags, VPoint point) {}
  virtual void OnMouseMove(unsigned keyFlags, VPoint point) {}
  virtual void OnRButtonDown(unsigned keyFlags, VPoint point) {}
  virtual void OnRButtonUp(unsigned keyFlags, VPoint point) {}
  // The window system took away the mouse capture that the view held.
  virtual void OnCaptureLost() {}
};
