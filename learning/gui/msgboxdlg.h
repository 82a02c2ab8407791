// A small modal question box whose two buttons carry texts chosen by the caller, for questions that
// "OK" and "ｷｬﾝｾﾙ" would not answer clearly. It sizes itself to its text and labels
// (learning/msgboxlayout.h).
#pragma once

#include <string>

#include <wx/dialog.h>

class DlgMessageBoxC : public wxDialog {
 public:
  enum { ID_TEXT = 1920 };

  explicit DlgMessageBoxC(wxWindow* parent);
  // The message (CP932, may hold line breaks) and the labels; a null label keeps "OK" or "ｷｬﾝｾﾙ",
  // and so does an empty one.
  void SetTexts(const std::string& text, const std::string* ok, const std::string* cancel);
  // wxID_OK for the first button; wxID_CANCEL for the second, Escape or the close box.
  int DoModal() { return ShowModal(); }

 private:
  void LayOut();

  std::string text_;
  std::string ok_;
  std::string cancel_;
};
