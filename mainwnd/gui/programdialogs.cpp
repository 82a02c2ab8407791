#include "mainwnd/gui/programdialogs.h"

#include <wx/app.h>

#include "course/gui/environment_dialog.h"

void ProgramDialogsC::RunEnvironmentDialog() { ::RunEnvironmentDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr); }
