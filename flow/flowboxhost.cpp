#include "flow/flowboxhost.h"

#include "core/appenv.h"
#include "core/winmsg.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "storage/filemanager.h"

bool FlowModelSourceI::ScreenHasAnswers(const std::string& screen_id) {
  // As in the course tree, a screen without a learning-control file is a screen without answers,
  // not a damaged one: the cache is asked to load only a file that is there (it reports one that
  // cannot be read), else for the one it holds (a new screen's, not saved yet). The box asks when
  // it is first drawn, which may be in the middle of another command.
  FFileManagerC& cache = GetFileManager();
  const std::string folder = GetAppEnv().GetPath(4);
  if (!folder.empty() && !platform::fs::PathExists(folder + screen_id + "\\frame.scn")) {
    auto held = std::dynamic_pointer_cast<DScnObjC>(cache.Find(kFileKindControl, screen_id));
    return held && held->HasAnswers();
  }
  auto scn = cache.GetAs<DScnObjC>(kFileKindControl, screen_id);
  return scn && scn->HasAnswers();
}

bool FlowModelSourceI::IsShared(const std::string& object_id) {
  // The main window counts the places the object is used in; a main window that does not know
  // leaves the count at 0.
  int count = 0;
  SendToMainWindow(UM_IS_SCREEN_SHARED, AsWParam(object_id.c_str()), AsLParam(&count));
  return count != 0;
}

std::string FlowModelSourceI::CourseJumpValue(const std::string& jump_id) {
  std::string value;
  GetAppEnv().GetSucceedValues(jump_id, &value, nullptr);
  return value;
}

bool FlowModelSourceI::ScreenGroupTitle(const std::string& flow_id, std::string& title) {
  auto flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, flow_id);
  if (!flow) return false;
  title = flow->GetTitle();
  return true;
}
