// Whether a window shows its texts whole: every shown label, button, check box and radio button
// has room for its text as the widget's own font measures it, every drop-down list and combo box
// has room for each of its entries (and a combo box for its text) as the toolkit sizes a box for a
// text, and the window is as wide as its title. GUI tests run it over each dialog the program
// opens.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <string>
#include <vector>

namespace vt_test {

// The widest line of `text` in `window`'s font.
inline int WidestLine(wxWindow* window, const wxString& text) {
  wxClientDC dc(window);
  dc.SetFont(window->GetFont());
  int widest = 0;
  wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  while (lines.HasMoreTokens()) widest = std::max(widest, dc.GetTextExtent(lines.GetNextToken()).GetWidth());
  return widest;
}

// The shown widgets below `window` whose text is wider than the widget, described one a line.
inline void CollectCutTexts(wxWindow* window, std::vector<std::string>& cut) {
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShown() || child->IsTopLevel()) continue;
    const bool labelled = dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxButton*>(child) != nullptr ||
                          dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxRadioButton*>(child) != nullptr;
    if (labelled) {
      const wxString text = wxControl::RemoveMnemonics(child->GetLabel());
      const int need = WidestLine(child, text);
      const int have = child->GetClientSize().GetWidth();
      if (!text.empty() && need > have)
        cut.push_back(wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " \"" + text.utf8_string() +
                      "\" needs " + std::to_string(need) + " px, has " + std::to_string(have));
    }
    // A box narrower than an entry shows that entry's end only once it is chosen.
    auto* choice = dynamic_cast<wxChoice*>(child);
    auto* combo = dynamic_cast<wxComboBox*>(child);
    if ((choice != nullptr || combo != nullptr) && dynamic_cast<wxBitmapComboBox*>(child) == nullptr) {
      wxArrayString texts = choice != nullptr ? choice->GetStrings() : combo->GetStrings();
      if (combo != nullptr) texts.Add(combo->GetValue());
      const int have = child->GetSize().GetWidth();
      for (const wxString& text : texts) {
        const int need = choice != nullptr ? choice->GetSizeFromTextSize(WidestLine(child, text)).GetWidth()
                                           : combo->GetSizeFromTextSize(WidestLine(child, text)).GetWidth();
        if (!text.empty() && need > have)
          cut.push_back(wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " entry \"" +
                        text.utf8_string() + "\" needs " + std::to_string(need) + " px, has " + std::to_string(have));
      }
    }
    CollectCutTexts(child, cut);
  }
}

// Success when `window` shows its texts whole; the failure names each cut text.
inline ::testing::AssertionResult ShowsItsTextsWhole(wxTopLevelWindow* window) {
  std::vector<std::string> cut;
  CollectCutTexts(window, cut);
  const int title = WidestLine(window, window->GetTitle());
  if (title > window->GetClientSize().GetWidth())
    cut.push_back("title \"" + window->GetTitle().utf8_string() + "\" needs " + std::to_string(title) + " px, has " +
                  std::to_string(window->GetClientSize().GetWidth()));
  if (cut.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << window->GetTitle().utf8_string() << ":";
  for (const std::string& line : cut) failure << "\n  " << line;
  return failure;
}

}  // namespace vt_test
