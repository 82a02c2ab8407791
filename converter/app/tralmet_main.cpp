// Entry point of Tralmet, the material converter program. The arguments are kept as the bytes the
// system gave them: they name one folder, which need not be valid in the locale's encoding.
#include <wx/app.h>
#include <wx/log.h>

#include <string>
#include <vector>

#include "converter/gui/converter_app.h"

wxIMPLEMENT_APP_NO_MAIN(ConverterAppC);

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto* app = new ConverterAppC;
  app->SetArguments(std::move(args));
  wxApp::SetInstance(app);
  // Until the window can show them, start-up failures (no display) go to standard error.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  return wxEntry(argc, argv);
}
