#include "core/gui/childframe.h"

#include "core/appenv.h"
#include "core/scnprintman.h"
#include "core/screenframesize.h"
#include "core/winmsg.h"

ChildFrameC::ChildFrameC(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, const wxString& title, Kind kind)
    : kind_(kind), printOnly_(kind == Kind::kScreen && GetScnPrintMan().printing) {
  if (printOnly_) {
    Create(doc, view, parent, wxID_ANY, title, wxPoint(-400, -400), wxSize(1, 1));
    // Hidden before the window system can draw it (that waits for the event loop), so that it
    // never reaches the screen, not even for a moment.
    wxDocMDIChildFrame::Show(false);
  } else {
    Create(doc, view, parent, wxID_ANY, title);
    if (kind == Kind::kScreen) {
      const VSize client = ScreenFrameClientSize(GetAppEnv());
      SetClientSize(client.cx, client.cy);
    }
  }
  // Bound after the document frame's own handler, which activates the view and ends the event;
  // handlers bound later run first.
  Bind(wxEVT_ACTIVATE, &ChildFrameC::OnActivate, this);
}

bool ChildFrameC::Show(bool show) {
  if (show && printOnly_) return false;
  return wxDocMDIChildFrame::Show(show);
}

void ChildFrameC::OnActivate(wxActivateEvent& event) {
  // The document machinery activates the view first.
  event.Skip();
  if (event.GetActive()) SendToMainWindow(UM_UPDATE_PROPERTY_MENU, 0, 0);
}
