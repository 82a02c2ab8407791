#include "core/gui/childframe.h"

#include "core/appenv.h"
#include "core/scnprintman.h"
#include "core/screenframesize.h"
#include "core/winmsg.h"
#include "platform/gui/wx_tab_close.h"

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
    // The tab's button closes this window as the Window menu's close does, once the button's own
    // signal has returned.
    platform::ui::ShowTabCloseButton(this, [this] { CallAfter(&ChildFrameC::CloseItsDocument); });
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

void ChildFrameC::CloseItsDocument() {
  // The view closes its document with the document's own save question; a cancelled question
  // leaves the window open.
  auto* view = dynamic_cast<ViewTargetI*>(GetView());
  if (!view) return;
  const std::string key = view->GetDocumentKey();
  view->SendMessage(UM_VIEW_CLOSE_DOCUMENT, AsWParam(key.c_str()), 0);
}
