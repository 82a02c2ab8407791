// The program's content dialogs: what the content operations run when a frame, the course tree
// or a tool bar asks for a dialog. The text colour is chosen in the 16-colour pop-up, the
// background in the background dialog, the background sound in the media object dialog, and a
// click area's action in the answer-text, web-page and object dialogs.
#pragma once

#include "markup/screenfiles/contentops.h"

class ContentDialogsC : public ContentDialogsI {
 public:
  ContentDialogsC();
  ~ContentDialogsC() override;

  bool PickTextColor(OwnerWindow parent, int x, int y, int x2, int y2, bool none_choice, COLORREF& color,
                     bool& none) override;
  bool EditBackground(OwnerWindow parent, BACKGROUND_INFO& background, const std::string& page_folder) override;
  bool EditMediaPlay(OwnerWindow parent, MEDIA_PLAY_INFO& sound) override;
  bool EditAnswerText(OwnerWindow parent, std::string& text) override;
  bool EditUrl(OwnerWindow parent, UrlValues& values, bool hide_underline) override;
  bool EditObject(OwnerWindow parent, ObjectValues& values, bool hide_underline) override;
};
