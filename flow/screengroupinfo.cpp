/*
 * Looks up a screen group's title through the given course environment, or the program's own when
 * none was given.
 */
#include "flow/screengroupinfo.h"

#include "flowfile/flowenv.h"

bool FlowScreenGroupInfoC::GetScreenGroupTitle(const std::string& flow_id, std::string& title) {
  FlowCourseEnv& env = env_ != nullptr ? *env_ : ProgramFlowCourseEnv();
  return env.GetFlowTitle(flow_id, title);
}
