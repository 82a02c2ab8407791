// Small helpers the course dialogs share: labels written in this source's UTF-8, reading a typed
// text that must have a CP932 form, keeping a typed text within a CP932 length, choosing a folder
// into a field, and ending a dialog that may
// run modally or (in tests) modelessly.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/string.h>

class wxFlexGridSizer;
class wxFont;
class wxSizer;
class wxTextCtrl;

// A label of the dialogs, written as UTF-8 in the source.
inline wxString DlgLabel(const char* utf8) { return wxString::FromUTF8(utf8); }

// The text of control `id` of `dlg` as CP932. A text that has characters without a CP932 form
// cannot be kept by the program: it is refused with a message, the control gets the focus with its
// text selected, and false is returned.
bool ReadTypedText(wxWindow* dlg, int id, std::string& text);

// Keeps the CP932 form of an edit's text within `limit` bytes: what is typed beyond is taken back,
// a whole character at a time.
void LimitTypedBytes(wxTextCtrl* edit, std::size_t limit);

// Shows an internal path in edit `id` of `dlg` in the form the user knows (the native path).
void ShowPathIn(wxWindow* dlg, int id, const std::string& path);

// Reads back a path field shown by ShowPathIn from `shown_from`: as ReadTypedText, the text then
// in the internal form (`shown_from` itself while the user left the text as shown).
bool ReadPathField(wxWindow* dlg, int id, const std::string& shown_from, std::string& path);

// The folder chooser titled "フォルダの選択" over `dlg`, starting at the text of `field`; the chosen
// folder is written into `field` in the user's form, which keeps its text when the chooser is cancelled. A folder
// whose path has no CP932 form is refused with a message.
void ChooseFolderInto(wxWindow* dlg, int field);

// A label and an edit in the next row of a two-column grid of `parent`; `limit` above 0 caps the
// edit's length.
wxTextCtrl* AddLabelledEdit(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label, long style = 0,
                            int limit = 0);

// The OK and "ｷｬﾝｾﾙ" buttons at the right of `sizer`, OK the default.
void AddOkCancelButtons(wxDialog* dlg, wxSizer* sizer);

// The summaries' font: 9 points of "ＭＳ ゴシック" when installed, else of the default face; null when
// no such font can be made.
std::unique_ptr<wxFont> MakeSummaryFont();

// Ends the dialog with `code`, whether it runs modally or was only shown.
void EndCourseDialog(wxDialog* dlg, int code);
