#include "flow/branchcheck.h"

#include "flowfile/flowdataman.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flowitem.h"
#include "flowfile/flowlineman.h"
#include "flowfile/flwobj.h"
#include "storage/filemanager.h"

bool FlowBranchCheckC::IsBranchingScreen(const std::string& flow_id, const std::string& screen_id, int& item_id) {
  item_id = 0;
  if (flow_id.empty() || screen_id.empty()) return false;
  auto flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, flow_id);
  if (!flow) return false;
  DFlowDataManC& items = flow->DataMan();
  const DDSuperC* item = items.FindItemByName(screen_id);
  if (item == nullptr) return false;
  const std::uint32_t id = item->GetId();
  // Set before the tests below, so the caller gets the item's id even when the answer is false.
  item_id = static_cast<int>(id);
  const std::uint32_t line = items.GetItemLine(id);
  if (line != 0) return true;
  const std::uint32_t before = flow->LineMan().GetMemberAt(line, id, -1);
  if (before == 0) return false;
  const int kind = items.GetItemKind(before);
  if (kind != kFlowScreen && kind != kFlowBranch) return false;
  const DDBranchC* branching = items.GetBranching(before);
  return branching != nullptr && branching->GetBranchData() != 0;
}
