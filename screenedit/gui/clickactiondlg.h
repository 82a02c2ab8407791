// The three click-area action dialogs as wx windows: "回答文字指定" (the answer text a click sends),
// "Webﾍﾟｰｼﾞ指定" (the page a click opens) and "ｵﾌﾞｼﾞｪｸﾄ指定" (the file a click plays or shows, with
// its browse and details buttons). Each loads its controls from its rules (screenedit/clickaction.h)
// when it opens and hands the controls back on OK; the values come out only after OK.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "screenedit/clickaction.h"

class DlgClickAreaSendC : public wxDialog {
 public:
  enum { ID_TEXT = 1800 };

  explicit DlgClickAreaSendC(wxWindow* parent);
  void SetText(const std::string& text) { text_ = text; }
  // After OK: the text as entered, unchecked.
  void GetText(std::string& text) const { text = text_; }

  // Loads the edit (run when the dialog opens; tests call it on a dialog shown without a loop).
  void Open();
  // OK's work: takes the edit's text.
  bool Accept();

 private:
  std::string text_;
  bool opened_ = false;
};

class DlgClickAreaUrlC : public wxDialog {
 public:
  enum { ID_URL = 1800, ID_NO_UNDERLINE = 1604, ID_SIZE = 2003, ID_WIDTH = 2043, ID_HEIGHT = 1801 };

  explicit DlgClickAreaUrlC(wxWindow* parent);
  void SetData(const ContentDialogsI::UrlValues& values, bool hide_underline) { edit_.SetData(values, hide_underline); }
  // After OK.
  void GetData(ContentDialogsI::UrlValues& values) const { values = edit_.values(); }

  void Open();
  // The size fields follow "ｻｲｽﾞ指定".
  void UpdateSizeFields();
  // OK's work: false (the dialog stays, the author told why) when a given size is not above 0.
  bool Accept();

 private:
  ClickUrlForm ReadForm();

  ClickUrlEditC edit_;
  bool opened_ = false;
};

class DlgClickAreaObjC : public wxDialog {
 public:
  enum { ID_FILE = 1800, ID_BROWSE = 1521, ID_DETAILS = 1512, ID_PLAY_IN_PAGE = 1605, ID_NO_UNDERLINE = 1604 };

  explicit DlgClickAreaObjC(wxWindow* parent);
  void SetData(const ContentDialogsI::ObjectValues& values, bool hide_underline) {
    edit_.SetData(values, hide_underline);
  }
  // The course folder (with its trailing "\"); the current course's when not given.
  void SetCourseFolder(const std::string& course_folder) { edit_.SetCourseFolder(course_folder); }
  // After OK (the generated element is given back as it was loaded).
  void GetData(ContentDialogsI::ObjectValues& values) const { values = edit_.values(); }

  void Open();
  // "詳細..." is enabled while the object plays in the page.
  void UpdateDetails();
  // The buttons, as their clicks run them.
  void Browse();
  void Details();
  bool Accept();
  const ClickObjectEditC& edit() const { return edit_; }

 private:
  ClickObjectEditC edit_;
  bool opened_ = false;
};
