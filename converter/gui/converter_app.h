// Tralmet's application object: installs the message boxes, builds the converter window as the
// only top window and ends when it closes, with the exit status of an automatic run.
#pragma once

#include <wx/app.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/message_ui.h"

#include "converter/gui/dlg_converter.h"

class ConverterAppC : public wxApp {
 public:
  ConverterAppC();
  ~ConverterAppC() override;

  // The arguments after the program's name, as native bytes (set by main before wx starts).
  void SetArguments(std::vector<std::string> args) { args_ = std::move(args); }
  // Tests: the folder of the player files, and the message boxes to use instead of wx's.
  void SetProgramFolder(std::string folder) { program_folder_ = std::move(folder); }
  void SetMessageUiOverride(platform::ui::MessageUi* ui) { ui_override_ = ui; }

  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;

  DlgConverterC* GetDialog() const { return dialog_.get(); }
  int exit_status() const { return exit_status_; }

 private:
  std::vector<std::string> args_;
  std::string program_folder_;
  platform::ui::MessageUi* ui_override_ = nullptr;
  std::unique_ptr<platform::ui::MessageUi> wx_ui_;
  platform::ui::MessageUi* previous_ui_ = nullptr;
  bool ui_installed_ = false;
  wxWeakRef<DlgConverterC> dialog_;
  int exit_status_ = 0;
  bool refused_ = false;  // the command line named no folder: the program ends without a window
};
