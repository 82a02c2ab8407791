// Entry point of Veltrin, the authoring program.
#include <wx/app.h>

#include "mainwnd/gui/veltrinapp.h"

wxIMPLEMENT_APP(VeltrinAppC);
