/*
 * Gathers the head codes of a flow's screens through the file cache and hooks that walk into the
 * cache's flow kind, whose callback stores the result in the flow object.
 */
#include "flowfile/flowfilekind.h"

#include <algorithm>

#include "flowfile/flwobj.h"
#include "markup/screenfiles/scnobj.h"

StringList CollectFlowContentCodes(FFileManagerC& cache, const DFlwObjC& flow, const std::string& skip_id) {
  StringList codes;
  FlowIdList ids;
  flow.DataMan().GetItemIds(ids);
  for (std::uint32_t id : ids) {
    const DDSuperC* item = flow.DataMan().GetItem(id);
    if (item == nullptr || item->GetKind() != kFlowScreen) continue;
    if (!skip_id.empty() && EqualsNoCaseMb(item->GetName(), skip_id)) continue;
    auto control = cache.GetAs<DScnObjC>(kFileKindControl, item->GetName());
    // A screen whose control file cannot be had adds no code and does not stop the walk.
    if (!control) continue;
    SCN_HEAD_INFO head;
    control->GetHeadInfo(head);
    if (!head.code.empty()) AddStringUnique(codes, head.code, true);
  }
  std::erase_if(codes, [](const std::string& code) { return EqualsNoCaseMb(code, "jp000000000000"); });
  return codes;
}

void RegisterFlowFileKind(FFileManagerC& cache) {
  cache.RegisterKind(
      kFileKindFlow, [] { return std::make_unique<DFlwObjC>(); },
      [](FFileManagerC& files, DFileAccC& object) {
        // No skip id is passed here, so no screen is left out.
        if (auto* flow = dynamic_cast<DFlwObjC*>(&object)) flow->SetCurriculumCodes(CollectFlowContentCodes(files, *flow));
      });
}
