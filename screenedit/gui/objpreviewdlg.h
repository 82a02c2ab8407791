// The object preview dialog: a small resizable dialog with a Close button that shows one media
// file in an object preview window filling the client area below the button. A movie makes the
// dialog take its size. The media object dialog and the media file chooser open it for the file
// in their file field. The sizes it keeps are plain rules (screenedit/objpreview.h).
#pragma once

#include <string>

#include <wx/dialog.h>

#include "screenedit/gui/objpreviewwnd.h"

class DlgObjPreviewC : public wxDialog {
 public:
  explicit DlgObjPreviewC(wxWindow* parent);
  ~DlgObjPreviewC() override;

  // The file (internal path), before the dialog runs.
  void SetPath(const std::string& path) { path_ = path; }
  const std::string& path() const { return path_; }

  // Shows the file, once: when the dialog opens (tests call it on a dialog shown without a loop;
  // later calls give the first call's answer). False when nothing is shown and the file was not
  // handed to the desktop either.
  bool Open();
  CtrlObjPreviewWndC& preview() { return preview_; }

 private:
  void OnSize(wxSizeEvent& event);
  void FitToMovie(int width, int height);

  std::string path_;
  CtrlObjPreviewWndC preview_;
  bool opened_ = false;
  bool openResult_ = false;
};
