// The program's dialogs of the screen view's frame inserts: the message-area dialog that gives a
// new message or password frame its text format, and the open-file dialog that picks the file of
// a new applet frame. The answer-area wizard is not among them: the learning design puts its own
// in front of these and passes the other two on. Start-up installs them before the program hooks,
// so that the wizard's dialogs find them; exit removes them after the hooks.
#pragma once

#include <memory>

#include "screen/frameinsert.h"

// The message-area dialog (RunMessageAreaDialog) and the program's open-file chooser
// (SelectFileDialog); MakeAnswerWizard gives null.
class FrameInsertWindowDialogsC : public FrameInsertDialogsI {
 public:
  std::unique_ptr<InsertMessageDialogI> MakeMessageDialog() override;
  std::unique_ptr<WizInsansManC> MakeAnswerWizard(VScreenC* view) override;
  std::unique_ptr<AppletFileDialogI> MakeAppletFileDialog() override;
};

// Installs the dialogs above in SetFrameInsertDialogs, in front of whatever was there.
void InstallFrameInsertDialogs();
// Puts back what was there before, unless someone installed another meanwhile.
void RemoveFrameInsertDialogs();
