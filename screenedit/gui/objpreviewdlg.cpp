#include "screenedit/gui/objpreviewdlg.h"

#include <wx/button.h>

#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/objpreview.h"

namespace {

VRect ClientRectOf(wxWindow* window) {
  const wxRect rect = window->GetRect();
  return VRect{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

}  // namespace

DlgObjPreviewC::DlgObjPreviewC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLIP_CHILDREN) {
  new wxButton(this, wxID_CANCEL, platform::ui::ToWx(platform::text::Sjis("閉じる")),
               ConvertDialogToPixels(wxPoint(1, 1)), ConvertDialogToPixels(wxSize(50, 14)));
  // No sizer, and no filling of the client by a lone child: the Close button keeps its size.
  SetAutoLayout(true);
  SetClientSize(ConvertDialogToPixels(wxSize(215, 207)));
  preview_.SetMovieSizeHandler([this](int width, int height) { FitToMovie(width, height); });
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  Bind(wxEVT_SIZE, &DlgObjPreviewC::OnSize, this);
}

DlgObjPreviewC::~DlgObjPreviewC() { preview_.DestroyWindow(); }

bool DlgObjPreviewC::Open() {
  if (opened_) return openResult_;
  opened_ = true;
  SetTitle(platform::ui::ToWx(platform::fs::ToUserPath(path_)));
  wxWindow* close = FindWindow(wxID_CANCEL);
  const VRect button = close != nullptr ? ClientRectOf(close) : VRect{};
  const VRect start{button.left, button.bottom + 1, button.right, button.bottom + 1};
  openResult_ = preview_.ShowFile(path_, start, this);
  // A movie fills the preview at once too: where the video sink cannot scale (no XVideo), the
  // stream is negotiated to the window's size, and an empty window would make a movie of one pixel.
  if (wxWindow* window = preview_.GetWindow()) {
    const wxSize client = GetClientSize();
    const VRect place = PreviewInitialRect(button, client.x, client.y);
    window->SetSize(place.left, place.top, place.Width(), place.Height());
  }
  return openResult_;
}

void DlgObjPreviewC::OnSize(wxSizeEvent& event) {
  event.Skip();
  wxWindow* window = preview_.GetWindow();
  if (window == nullptr) return;
  const wxSize client = GetClientSize();
  const wxPoint corner = window->GetPosition();
  const VSize size = PreviewResizedSize(VPoint{corner.x, corner.y}, client.x, client.y);
  window->SetSize(size.cx, size.cy);
}

void DlgObjPreviewC::FitToMovie(int width, int height) {
  wxWindow* close = FindWindow(wxID_CANCEL);
  if (close == nullptr) return;
  const VRect button = ClientRectOf(close);
  const VSize size = PreviewMovieDialogSize(button, width, height);
  SetSize(size.cx, size.cy);
  // The movie's place below the button, fitted to the client as it is now; the window manager may
  // answer the new size later, and the size handler fits it again then.
  if (wxWindow* window = preview_.GetWindow()) {
    const wxSize client = GetClientSize();
    const VRect place = PreviewInitialRect(button, client.x, client.y);
    window->SetSize(place.left, place.top, place.Width(), place.Height());
  }
}
