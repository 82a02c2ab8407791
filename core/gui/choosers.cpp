/*
 * Turns the callers' CP932 paths and filters into requests in wx form, has a dialog run them and
 * converts the choice back. The public functions only prepare the request and finish the result;
 * the dialog itself sits behind a replaceable runner, or behind the media chooser when a caller
 * asks for it and one is installed. Both replacements are global pointers that are read at each
 * call, so an installed one must outlive its use. Outputs passed by pointer are written only once
 * a choice is accepted, except the unnamable flag, which is cleared at the start.
 */
#include "core/gui/choosers.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/dirctrl.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/filefilter.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"

namespace {

// The entries start at A = 0, so S is 18. BrowseForFolder also starts its index with this value,
// so a runner that sets no index yields the same default.
constexpr int kScreenListDefault = 18;  // "[S01-]"

wxString Native(const std::string& internal) { return platform::ui::WxPathOf(internal); }
std::string Internal(const wxString& native) { return platform::ui::InternalPathOf(native); }

// The folder chooser with the screen-name list beside its buttons.
class ScreenFolderDialog : public wxDialog {
 public:
  // The caption becomes the window text and the title a line above the tree; without a caption the
  // title serves as both.
  ScreenFolderDialog(wxWindow* parent, const FolderChooserRequest& request)
      : wxDialog(parent, wxID_ANY, request.caption.empty() ? request.title : request.caption, wxDefaultPosition,
                 wxSize(420, 460), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (!request.title.empty()) sizer->Add(new wxStaticText(this, wxID_ANY, request.title), 0, wxALL, 8);
    tree_ = new wxGenericDirCtrl(this, wxID_ANY, request.start, wxDefaultPosition, wxDefaultSize, wxDIRCTRL_DIR_ONLY);
    sizer->Add(tree_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("画面名")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    list_ = new wxChoice(this, wxID_ANY);
    for (char letter = 'A'; letter <= 'Z'; ++letter) list_->Append(wxString::Format("[%c01-]", letter));
    list_->SetSelection(kScreenListDefault);
    row->Add(list_, 0, wxRIGHT, 24);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    row->Add(new wxButton(this, wxID_CANCEL));
    sizer->Add(row, 0, wxEXPAND | wxALL, 8);
    // The size given is the least: a caller's longer text widens the window rather than being cut.
    SetSizer(sizer);
    // Measured after the last control is in the sizer, since the fitting size covers only what has
    // been added. With a fitting width of 500 the dialog becomes 500 wide; with 300 it keeps its
    // 420.
    const wxSize fitting = sizer->ComputeFittingWindowSize(this);
    SetSize(std::max(GetSize().x, fitting.x), std::max(GetSize().y, fitting.y));
  }
  wxString Path() const { return tree_->GetPath(); }
  int ListIndex() const { return list_->GetSelection(); }

 private:
  wxGenericDirCtrl* tree_;
  wxChoice* list_;
};

class WxChooserRunner : public ChooserRunnerI {
 public:
  bool RunFile(const FileChooserRequest& request, wxString* chosen) override {
    // Without an application object the dialog opens with no owner, rather than reaching through a
    // null pointer.
    wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                        request.title.empty() ? wxString(wxFileSelectorPromptStr) : request.title, request.folder,
                        request.fileName, request.wildcard, request.style);
    if (dialog.ShowModal() != wxID_OK) return false;
    *chosen = dialog.GetPath();
    return true;
  }
  bool RunFolder(const FolderChooserRequest& request, wxString* chosen, int* listIndex) override {
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // Only this branch writes the list index; the plain folder dialog leaves the caller's value as
    // it was.
    if (request.withScreenList) {
      ScreenFolderDialog dialog(owner, request);
      if (dialog.ShowModal() != wxID_OK) return false;
      *chosen = dialog.Path();
      *listIndex = dialog.ListIndex();
      return true;
    }
    long style = wxDD_DIR_MUST_EXIST;
    if (request.newStyle) style = wxDD_DEFAULT_STYLE;
    wxDirDialog dialog(owner, request.title.empty() ? wxString(wxDirSelectorPromptStr) : request.title, request.start,
                       style);
    // The constructor takes the title as the dialog's message, so the window text has to be set
    // separately.
    if (!request.caption.empty()) dialog.SetTitle(request.caption);
    if (dialog.ShowModal() != wxID_OK) return false;
    *chosen = dialog.GetPath();
    return true;
  }
};

WxChooserRunner g_wxRunner;
ChooserRunnerI* g_runner = nullptr;

ChooserRunnerI& Runner() { return g_runner ? *g_runner : g_wxRunner; }

// The wx form of a "desc|*.ext|...||" filter: without the closing bars.
wxString WildcardOf(const std::string& filter) {
  // The wx form pairs each description with a pattern, and closing bars would add empty fields:
  // "Text|*.txt||" becomes "Text|*.txt".
  std::string trimmed = filter;
  while (!trimmed.empty() && trimmed.back() == '|') trimmed.pop_back();
  return platform::ui::ToWx(trimmed);
}

}  // namespace

static MediaFileChooserI* g_mediaChooser = nullptr;

MediaFileChooserI* SetMediaFileChooser(MediaFileChooserI* chooser) {
  MediaFileChooserI* previous = g_mediaChooser;
  g_mediaChooser = chooser;
  return previous;
}

bool HasMediaFileChooser() { return g_mediaChooser != nullptr; }

ChooserRunnerI* SetChooserRunner(ChooserRunnerI* runner) {
  ChooserRunnerI* previous = g_runner;
  g_runner = runner;
  return previous;
}

std::string SelectFileDialog(bool open, const std::string& title, const std::string& path,
                             const std::string& defaultExtension, const std::string& filter, bool useMediaDialog,
                             int* check, const std::string& screenId, bool showPreview) {
  FileChooserRequest request;
  request.open = open;
  request.title = platform::ui::ToWx(title);
  std::string drive, folder, fileTitle, extension;
  SplitPath(path, &drive, &folder, &fileTitle, &extension);
  const std::string startFolder = RemoveTrailingSeparator(drive + folder);
  // A start folder that does not exist is left out, so the dialog opens in its own default while
  // the file name is still offered.
  if (!startFolder.empty() && FolderExists(startFolder)) request.folder = Native(startFolder);
  request.fileName = platform::ui::ToWx(fileTitle + extension);
  request.wildcard = WildcardOf(filter);
  request.style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  wxString chosen;
  if (useMediaDialog && g_mediaChooser != nullptr) {
    // The caller's value is the copy box's starting state, and 1 stands in when there is none.
    // Working on a local copy keeps *check unchanged when the user cancels.
    int value = check != nullptr ? *check : 1;
    if (!g_mediaChooser->RunMediaFile(request, screenId, showPreview, &chosen, &value)) return "";
    if (check != nullptr) *check = value;
  } else if (!Runner().RunFile(request, &chosen)) {
    return "";
  }
  std::string result = Internal(chosen);
  // Opening never adds an extension, since the file must exist under the chosen name. For saving
  // with ".txt", "report" becomes "report.txt" and "report.doc" stays. The test for an empty
  // result keeps a choice that has no internal form from turning into a bare ".txt".
  if (!open && !defaultExtension.empty() && !result.empty()) {
    std::string chosenExtension;
    SplitPath(result, nullptr, nullptr, nullptr, &chosenExtension);
    if (chosenExtension.empty()) result += defaultExtension;
  }
  return result;
}

std::string SelectFileByResourceFilter(bool open, const std::string& title, const std::string& path,
                                       const std::string& defaultFolder, unsigned defaultExtensionId,
                                       const std::vector<unsigned>& filterIds) {
  const std::string folder = ChooserStartFolder(path, defaultFolder);
  std::string fileTitle, extension;
  SplitPath(path, nullptr, nullptr, &fileTitle, &extension);
  // SelectFileDialog splits this path again, so the separator is needed: without it "C:\course"
  // and "a.png" would be read as the file "coursea.png" in the root. The media arguments keep
  // their defaults, so the plain chooser runs.
  return SelectFileDialog(open, title, folder + "\\" + fileTitle + extension, ResourceDefaultExtension(defaultExtensionId),
                          BuildResourceFilter(filterIds));
}

std::string BrowseForFolder(const std::string& title, const std::string& startFolder, int mode, const char* caption,
                            int* chosenIndex, bool* unnamable) {
  // Cleared before the dialog runs, so that a cancel is not mistaken for a folder without a CP932
  // form; both return an empty string.
  if (unnamable) *unnamable = false;
  FolderChooserRequest request;
  request.title = platform::ui::ToWx(title);
  request.start = Native(RemoveTrailingSeparator(startFolder));
  if (caption) request.caption = platform::ui::ToWx(caption);
  request.newStyle = mode == 1;
  request.withScreenList = mode == 2;
  wxString chosen;
  int listIndex = kScreenListDefault;
  if (!Runner().RunFolder(request, &chosen, &listIndex)) return "";
  const std::string folder = Internal(chosen);
  if (folder.empty()) {
    // A native path that is present but converts to nothing is the unnamable case; if the runner
    // gave no path at all, the flag stays false.
    if (unnamable) *unnamable = !chosen.empty();
    return "";
  }
  // Reached only with a usable folder, so the caller's index is unchanged after a cancel, an
  // unnamable folder or another mode.
  if (mode == 2 && chosenIndex) *chosenIndex = listIndex;
  // One separator at the end, whatever the chooser gave; a trail byte 0x5C is no separator.
  return RemoveTrailingSeparator(folder) + "\\";
}
