// The ruby dialog: asks for the ruby (the reading printed above a text) of the text selected in a
// text area, showing that text inside the label's brackets. The label rule is plain code
// (screenedit/ruby.h).
#pragma once

#include <string>

#include <wx/dialog.h>

class DlgPropRubyC : public wxDialog {
 public:
  enum { ID_RUBY = 1800, ID_BASE = 1920 };

  explicit DlgPropRubyC(wxWindow* parent);
  ~DlgPropRubyC() override;

  // The selected text and its current ruby (CP932), before the dialog runs.
  void SetData(const std::string& base, const std::string& ruby);
  // After OK: the ruby as typed, which may be empty.
  std::string GetRuby() const { return ruby_; }

 private:
  void Open();

  std::string base_;
  std::string ruby_;
};
