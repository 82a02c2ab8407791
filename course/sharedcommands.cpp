/*
 * Carries out the commands the editing views share, plus two entries the main window offers by
 * itself. RunCommand and RunMainWindowCommand first decide whether a command is theirs, then ask
 * IsCommandAvailable, and only then hand over to the free functions. The variable usage and style
 * functions load a local copy, let a dialog edit it and store it only after OK, so a cancelled
 * dialog leaves the course as it was.
 */
#include "course/sharedcommands.h"

#include <memory>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/message.h"
#include "core/winmsg.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

void EditSpecialScreen(ViewCommandContextI& view, bool start, bool make_when_missing) {
  const std::string key = view.GetDocumentKey();
  std::string path;
  // The first call only looks for an existing page; the second, with true as its last argument,
  // may make it. The document is therefore marked modified only when a page was really added, and
  // stays marked even if opening it then fails.
  if (!PrepareSpecialPage(&path, key, start, false)) {
    if (!make_when_missing) return;
    if (!PrepareSpecialPage(&path, key, start, true)) return;
    view.SetDocumentModified();
  }
  // The tree shows the new page only once it opened; a page that cannot be opened changes nothing
  // the tree shows.
  if (view.OpenDocumentFile(path) && make_when_missing) SendToMainWindow(UM_REBUILD_COURSE_TREE, 0, 0);
}

void EditVariableUsage(SharedCommandDialogsI& dialogs) {
  AppEnvManC& env = GetAppEnv();
  std::string id = env.GetCapString("Common", "MAIN", "");
  if (id.empty()) return;
  // MAIN names the flow file ("f0000001.flw"); the object is found by its id.
  if (id.size() == 12) id.resize(8);
  // For "f0000001.flw", 12 characters long, the lookup uses "f0000001". A MAIN value of another
  // length is looked up uncut.
  std::shared_ptr<DFlwObjC> flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, id);
  if (!flow) return;
  DataUnitList usage;
  flow->GetVariablePurposes(usage);
  const std::string title = env.GetCapString("Common", "COURSE", "") + platform::text::Sjis(" : 評価変数の使用目的");
  if (!dialogs.RunVariableUsageDialog(usage, title)) return;
  flow->SetVariablePurposes(usage);
}

void EditStyleSettings(SharedCommandDialogsI& dialogs) {
  StyleTable styles;
  LoadStyleTable(styles);
  if (!dialogs.RunStyleDialog(styles)) return;
  if (!SaveStyleTable(styles)) {
    std::string cap = platform::fs::ToUserPath(GetMaterialMan().GetCourseFolder());
    ShowMessage("MID_FileAcc_cannotMake", &cap);
  }
  // The bar reads the table back from the course, so it shows what was really stored.
  SendToMainWindow(UM_REFILL_STYLE_COMBO, 0, 0);
}

void CopyCourse(SharedCommandDialogsI& dialogs, bool save_first) {
  if (save_first && SendToMainWindow(UM_SAVE_PROJECT, 0, 0) == 0) return;
  dialogs.RunCourseCopyDialog(GetAppEnv().GetIniString("System", "DefaultCourseDir"));
}

bool SharedCommandsC::IsCommandAvailable(int command) {
  switch (command) {
    case kCommandEditStartScreen:
    case kCommandEditEndScreen:
    case kCommandOpenStartScreen:
    case kCommandOpenEndScreen:
      return true;
    case kCommandVariableUsage:
    case kCommandCourseCopy:
    case kCommandEnvironment:
    case kCommandStyleSettings:
      // RunCommand and RunMainWindowCommand use dialogs_ without a test of their own, so a new
      // command that opens a dialog must be listed here too.
      return dialogs_ != nullptr;
    default:
      return false;
  }
}

bool SharedCommandsC::RunCommand(int command, ViewCommandContextI& view) {
  if (!IsViewSharedCommand(command)) return false;
  // True means the command belongs here, not that it ran: without dialogs it is swallowed, so the
  // caller does not take it for an unknown one.
  if (!IsCommandAvailable(command)) return true;
  switch (command) {
    case kCommandEditStartScreen:
    case kCommandEditEndScreen:
      EditSpecialScreen(view, command == kCommandEditStartScreen, true);
      break;
    case kCommandOpenStartScreen:
    case kCommandOpenEndScreen:
      EditSpecialScreen(view, command == kCommandOpenStartScreen, false);
      break;
    case kCommandVariableUsage:
      EditVariableUsage(*dialogs_);
      break;
    case kCommandCourseCopy:
      CopyCourse(*dialogs_, true);
      break;
    case kCommandEnvironment:
      dialogs_->RunEnvironmentDialog();
      break;
    case kCommandStyleSettings:
      EditStyleSettings(*dialogs_);
      break;
  }
  return true;
}

bool SharedCommandsC::RunMainWindowCommand(int command) {
  if (command != kCommandCourseCopy && command != kCommandEnvironment) return false;
  if (!IsCommandAvailable(command)) return true;
  if (command == kCommandCourseCopy)
    CopyCourse(*dialogs_, false);
  else
    dialogs_->RunEnvironmentDialog();
  return true;
}
