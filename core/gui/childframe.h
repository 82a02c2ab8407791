// The MDI child frame every open document is shown in, for both editing views (flowchart and
// screen). Activating one tells the main window, so that its property menu item follows the view
// now in front. A screen's frame opens sized for the course's base screen; a screen opened while
// the print manager prints is made hidden and can never be shown, so that the screens of a print
// run do not flash past.
#pragma once

#include <wx/docmdi.h>

class ChildFrameC : public wxDocMDIChildFrame {
 public:
  // What the frame holds: its size and visibility rules differ.
  enum class Kind { kFlowchart, kScreen };

  // Makes the frame for `view` of `doc` inside `parent`. A screen frame's client area comes from
  // ScreenFrameClientSize (core/screenframesize.h) for the open course; while
  // GetScnPrintMan().printing is set it is instead made hidden, 1 by 1 pixel at (-400, -400), and
  // stays hidden for its life. A flowchart frame takes the platform's default size.
  ChildFrameC(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, const wxString& title, Kind kind);

  Kind kind() const { return kind_; }
  // True for a screen frame made while printing: it is never shown.
  bool IsForPrintOnly() const { return printOnly_; }

  // Showing a frame made for printing is refused (false); anything else as the platform does it.
  bool Show(bool show = true) override;

 private:
  void OnActivate(wxActivateEvent& event);
  // What the tab's close button does: the frame's view closes its document.
  void CloseItsDocument();

  Kind kind_;
  bool printOnly_ = false;
};
