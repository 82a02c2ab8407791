#include "flow/flowboxhost.h"

#include "core/appenv.h"
#include "core/winmsg.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/scnobj.h"
#include "storage/filemanager.h"

bool FlowModelSourceI::ScreenHasAnswers(const std::string& screen_id) {
  auto scn = GetFileManager().GetAs<DScnObjC>(kFileKindControl, screen_id);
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
