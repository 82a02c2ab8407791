#include "converter/gui/converter_app.h"

#include <wx/log.h>

#include "converter/conv_results.h"
#include "platform/gui/wx_message_ui.h"

ConverterAppC::ConverterAppC() = default;

ConverterAppC::~ConverterAppC() {
  if (ui_installed_) platform::ui::SetMessageUi(previous_ui_);
}

bool ConverterAppC::OnInit() {
  // The command line is one optional folder: wx's own options are not offered.
  SetAppName("Tralmet");
  // From here on wx's own messages show as boxes (its default), not on standard error.
  delete wxLog::SetActiveTarget(nullptr);
  if (ui_override_ == nullptr) wx_ui_ = std::make_unique<platform::ui::WxMessageUi>();
  previous_ui_ = platform::ui::SetMessageUi(ui_override_ != nullptr ? ui_override_ : wx_ui_.get());
  ui_installed_ = true;

  const ConvStart start = ReadCommandLine(args_);
  if (start.refused()) {
    platform::ui::CurrentMessageUi().ShowBox(conv_texts::Caption(), conv_texts::NoSuchFolder(start.path_text),
                                             platform::ui::MB_OK | platform::ui::MB_ICONSTOP, nullptr);
    exit_status_ = 1;
    refused_ = true;
    return true;
  }
  dialog_ = new DlgConverterC(nullptr, start, program_folder_, &exit_status_);
  SetTopWindow(dialog_.get());
  dialog_->Show();
  return true;
}

int ConverterAppC::OnRun() {
  if (refused_) return exit_status_;
  wxApp::OnRun();
  return exit_status_;
}

int ConverterAppC::OnExit() {
  if (ui_installed_) {
    platform::ui::SetMessageUi(previous_ui_);
    ui_installed_ = false;
  }
  return wxApp::OnExit();
}
