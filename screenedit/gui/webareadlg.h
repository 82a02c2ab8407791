// The web-area dialog ("Web領域"): the page file or URL that a web area shows, whether it has a
// border and scroll bars, and for an existing area its position and size through the
// frame-coordinates dialog. Its rules are plain code (screenedit/webarea.h).
// MakeWebAreaWindowDialog gives it behind the layouts' interface.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>

#include "platform/types.h"
#include "screen/webarealayout.h"

class WebAreaDialogC : public wxDialog {
 public:
  enum {
    ID_LABEL = 1860,
    ID_FILE = 1800,
    ID_BROWSE = 1521,
    ID_BORDER = 1617,
    ID_SCROLL_BARS = 1618,
    ID_POSITION = 2049,
    ID_SHOW = 2057,
  };

  // `show_position` 0 while a web area is being inserted, 1 for an existing one.
  WebAreaDialogC(wxWindow* parent, int show_position);
  ~WebAreaDialogC() override;

  // The screen whose folder relative page names are taken from.
  void SetScreenId(const std::string& screen_id) { screenId_ = screen_id; }
  void SetData(const std::string& file, int border, int scroll_bar, int left, int top, int right, int bottom);
  // After OK: the file as typed, the flags and the rectangle.
  void GetData(std::string& file, int& border, int& scroll_bar) const;
  void GetData(std::string& file, int& border, int& scroll_bar, VRect& rect) const;

  // Fills the controls (run when the dialog opens; tests call it on a dialog shown without a loop).
  void Open();
  // The screen's folder ("" without a screen or an open course).
  std::string ScreenFolder() const;
  // OK: true when the values were taken.
  bool Accept();

 private:
  void UpdateControls();
  void Browse();
  void EditPosition();
  void ShowPage();

  std::string file_;
  int border_ = 1;
  int scrollBar_ = 1;
  std::string screenId_;
  VRect rect_;
  int showPosition_ = 0;
  bool opened_ = false;
};

// The dialog behind the layouts' interface.
std::unique_ptr<DlgPropInlineFrmC> MakeWebAreaWindowDialog(int mode, const std::string& screen_id);
