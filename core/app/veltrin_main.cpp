// Entry point of Veltrin, the authoring program.
#include <wx/app.h>

#include "mainwnd/gui/veltrinapp.h"

wxIMPLEMENT_APP_NO_MAIN(VeltrinAppC);

int main(int argc, char** argv) {
  const int status = wxEntry(argc, argv);
  return VeltrinAppC::EndedQuietly() ? 0 : status;
}
