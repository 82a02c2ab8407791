/*
 * Builds a minimal flow and saves it, and carries goals and categories over from one flow to
 * another. CreateFlowFile works on a flow object of its own and saves that directly, without a
 * file manager. CopyFlowContent takes both flows from the cache it is given and changes nothing
 * unless it gets both of them.
 */
#include "flowfile/newflow.h"

#include "core/pathutil.h"
#include "flowfile/flwobj.h"

bool CreateFlowFile(const std::string& flow_id, std::string* path_out, const std::vector<int>* extra_kinds) {
  DFlwObjC flow;
  flow.SetId(flow_id);
  const std::string path = flow.GetFileName(true);
  // Set before anything is saved, so the caller has the path even when the save fails.
  if (path_out != nullptr) *path_out = path;

  DFlowLineManC& lines = flow.LineMan();
  DFlowDataManC& items = flow.DataMan();
  const std::uint32_t line = lines.CreateLine(0);
  const auto append = [&](int kind) {
    const std::uint32_t item = items.CreateItem(kind, line);
    if (item != 0) lines.InsertMember(line, item);
  };
  append(0);
  if (extra_kinds != nullptr) {
    for (int kind : *extra_kinds) append(kind);
  }
  append(1);
  flow.SetTitle(GetPathFileName(path, false));
  return flow.Save();
}

void CopyFlowContent(FFileManagerC& cache, const std::string& target_id, const std::string& source_id, bool save) {
  if (target_id.empty() || source_id.empty()) return;
  const std::shared_ptr<DFlwObjC> source = cache.GetAs<DFlwObjC>(kFileKindFlow, source_id);
  if (!source) return;
  GoalList goals;
  StringList categories;
  source->GetGoals(goals, categories);
  const std::shared_ptr<DFlwObjC> target = cache.GetAs<DFlwObjC>(kFileKindFlow, target_id);
  if (!target) return;
  target->SetGoals(goals, categories);
  // Through the cache, so the curriculum codes are refreshed as on every other save of a flow.
  if (save) cache.Save(target);
}
