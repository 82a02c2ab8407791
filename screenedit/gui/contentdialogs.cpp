#include "screenedit/gui/contentdialogs.h"

#include <wx/window.h>

#include "screenedit/gui/colorchoosers.h"
#include "screenedit/gui/mediaobjdlg.h"
#include "screenedit/gui/backgrounddlg.h"

ContentDialogsC::ContentDialogsC() = default;
ContentDialogsC::~ContentDialogsC() = default;

bool ContentDialogsC::PickTextColor(OwnerWindow parent, int x, int y, int x2, int y2, bool none_choice,
                                    COLORREF& color, bool& none) {
  DlgPanelSlctTColorC popup(static_cast<wxWindow*>(parent), none_choice);
  popup.SetPlacePoint(x, y, x2, y2);
  if (popup.ShowModal() != wxID_OK) return false;
  int chosen_none = 0;
  popup.GetColor(chosen_none, color);
  none = chosen_none != 0;
  return true;
}

bool ContentDialogsC::EditBackground(OwnerWindow parent, BACKGROUND_INFO& background, const std::string& page_folder) {
  DlgPropBgC dialog(static_cast<wxWindow*>(parent));
  dialog.SetData(background, page_folder);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetData(background);
  return true;
}
bool ContentDialogsC::EditMediaPlay(OwnerWindow parent, MEDIA_PLAY_INFO& sound) {
  return RunBackgroundSoundDialog(static_cast<wxWindow*>(parent), sound);
}
bool ContentDialogsC::EditAnswerText(OwnerWindow, std::string&) { return false; }
bool ContentDialogsC::EditUrl(OwnerWindow, UrlValues&, bool) { return false; }
bool ContentDialogsC::EditObject(OwnerWindow, ObjectValues&, bool) { return false; }
