/*
 * Runs one modal dialog for a request and tells the caller whether the user confirmed it. Values
 * go into a dialog that lives on the stack of the call and come back through the caller's
 * references after ShowModal has answered wxID_OK; a cancel returns false before anything is read
 * back. The background sound is the exception, as RunBackgroundSoundDialog does the whole round
 * itself.
 */
#include "screenedit/gui/contentdialogs.h"

#include <wx/window.h>

#include "screenedit/gui/colorchoosers.h"
#include "screenedit/gui/mediaobjdlg.h"
#include "screenedit/gui/backgrounddlg.h"
#include "screenedit/gui/clickactiondlg.h"

ContentDialogsC::ContentDialogsC() = default;
ContentDialogsC::~ContentDialogsC() = default;

bool ContentDialogsC::PickTextColor(OwnerWindow parent, int x, int y, int x2, int y2, bool none_choice,
                                    COLORREF& color, bool& none) {
  DlgPanelSlctTColorC popup(static_cast<wxWindow*>(parent), none_choice);
  // ShowModal returns only once the pop-up has ended, so the point has to be set before it.
  popup.SetPlacePoint(x, y, x2, y2);
  if (popup.ShowModal() != wxID_OK) return false;
  // GetColor reports the none choice as an int, which becomes the caller's bool here; after a
  // cancel neither none nor color has been written.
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
bool ContentDialogsC::EditAnswerText(OwnerWindow parent, std::string& text) {
  DlgClickAreaSendC dialog(static_cast<wxWindow*>(parent));
  dialog.SetText(text);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetText(text);
  return true;
}
bool ContentDialogsC::EditUrl(OwnerWindow parent, UrlValues& values, bool hide_underline) {
  DlgClickAreaUrlC dialog(static_cast<wxWindow*>(parent));
  dialog.SetData(values, hide_underline);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetData(values);
  return true;
}
bool ContentDialogsC::EditObject(OwnerWindow parent, ObjectValues& values, bool hide_underline) {
  DlgClickAreaObjC dialog(static_cast<wxWindow*>(parent));
  dialog.SetData(values, hide_underline);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetData(values);
  return true;
}
