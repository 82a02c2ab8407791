/*
 * Runs each shared-command dialog modally over the application's top window, or with no parent
 * when there is no application object, and passes edits and results back through the arguments and
 * return value.
 */
#include "mainwnd/gui/programdialogs.h"

#include <wx/app.h>

#include "course/gui/environment_dialog.h"
#include "course/gui/projcopy_dialog.h"
#include "learning/gui/varusagedlg.h"
#include "screenedit/gui/styledlg.h"

// The leading :: picks the free function; the bare name would find this method, which takes no
// argument.
void ProgramDialogsC::RunEnvironmentDialog() { ::RunEnvironmentDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr); }

bool ProgramDialogsC::RunStyleDialog(StyleTable& styles) {
  DlgStyleC dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  dialog.SetStyles(styles);
  // Any other way of closing returns before GetStyles, so the caller's table takes the edits only
  // on OK.
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetStyles(styles);
  return true;
}

void ProgramDialogsC::RunCourseCopyDialog(const std::string& start_folder) {
  DlgProjectCopyC dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  dialog.SetStartFolder(start_folder);
  dialog.ShowModal();
}

bool ProgramDialogsC::RunVariableUsageDialog(DataUnitList& usage, const std::string& title) {
  return RunVariableUsageSheet(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, usage, title);
}
