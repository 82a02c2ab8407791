// The object preview's movie player (see screenedit/gui/movieplayer.h), built as the module
// libvt_movieplayer.so: the only code of the program that links wx's media control and, through
// it, GStreamer.
#include <wx/mediactrl.h>

#include "screenedit/gui/movieplayer.h"

namespace {

class WxMoviePlayer : public MoviePlayerI {
 public:
  explicit WxMoviePlayer(wxMediaCtrl* media) : media_(media) {}
  wxWindow* Window() override { return media_; }
  bool Play() override { return media_->Play(); }
  void Stop() override { media_->Stop(); }
  void VideoSize(int* width, int* height) override {
    media_->InvalidateBestSize();
    const wxSize video = media_->GetBestSize();
    *width = video.x;
    *height = video.y;
  }

 private:
  wxMediaCtrl* media_;  // a child window of the preview's parent: wx or the preview destroys it
};

}  // namespace

extern "C" __attribute__((visibility("default"))) MoviePlayerI* VtMakeMoviePlayer(
    wxWindow* parent, int id, const wxString& path, const std::function<void()>& loaded) {
  if (!parent || path.empty()) return nullptr;
  auto* media = new wxMediaCtrl();
  if (!media->Create(parent, id, wxString(), wxPoint(0, 0), wxSize(0, 0), wxBORDER_SUNKEN,
                     wxMEDIABACKEND_GSTREAMER)) {
    delete media;
    return nullptr;
  }
  media->Bind(wxEVT_MEDIA_LOADED, [loaded](wxMediaEvent&) {
    if (loaded) loaded();
  });
  if (!media->Load(path)) {
    media->Destroy();
    return nullptr;
  }
  return new WxMoviePlayer(media);
}
