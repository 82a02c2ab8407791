/*
 * Answers the main window's hub requests along two paths. Look-ups over nodes are worked out here
 * from the model's records, with an item id narrowed to a 32-bit node id first. Work on whole
 * screen groups is passed on to the commands object; until that is set, such a request returns at
 * once and leaves the caller's lists as they were.
 */
#include "course/coursetreepart.h"

#include "core/strutil.h"

std::string CourseTreeHubPartC::GetParentFlowId(const std::string& id) {
  const std::uint32_t node = model_.FindNodeByKey(id, 1);
  std::string key;
  // Node 0 means the id was not found; the model is then not asked and the key stays empty.
  if (node != 0) model_.FindParentScreenGroupKey(node, key);
  return key;
}

std::vector<TreeItemId> CourseTreeHubPartC::FindItems(const std::string& objectId) {
  std::vector<TreeItemId> items;
  for (std::uint32_t node : model_.ListNodesByKey(objectId)) items.push_back(node);
  return items;
}

std::vector<TreeItemId> CourseTreeHubPartC::FindFlowItemNodes(const std::string& flowId, const std::string& itemId) {
  std::vector<TreeItemId> items;
  for (std::uint32_t node : model_.ListNodesByKey(itemId)) {
    std::string group;
    // One object can have nodes in several screen groups, so each node is checked against its own
    // group. With node 5 under "a1" and node 9 under "b2", asking for "B2" returns only 9.
    if (model_.FindParentScreenGroupKey(node, group) && EqualsNoCaseMb(group, flowId)) items.push_back(node);
  }
  return items;
}

void CourseTreeHubPartC::SetItemText(TreeItemId item, const std::string& text) {
  // The text belongs to the object, so its nodes are relabelled together; those of class -1 are
  // passed over.
  for (std::uint32_t node : model_.ListSameObjectNodes(NodeOf(item)))
    if (model_.GetItemClass(node) != -1) model_.SetLabel(node, text);
}

std::string CourseTreeHubPartC::GetItemText(TreeItemId item) {
  const TREE_ITEM* found = model_.FindItem(NodeOf(item));
  // An unknown item gives the same empty string as an item with an empty label.
  return found ? found->label : std::string();
}

int CourseTreeHubPartC::GetItemKind(TreeItemId item) { return model_.GetItemClass(NodeOf(item)); }

std::string CourseTreeHubPartC::GetItemObjectId(TreeItemId item) { return model_.GetKey(NodeOf(item)); }

std::string CourseTreeHubPartC::GetItemFlowId(TreeItemId item) {
  std::string group;
  model_.FindParentScreenGroupKey(NodeOf(item), group);
  return group;
}

int CourseTreeHubPartC::GetItemFlowNumber(TreeItemId item) {
  return static_cast<int>(model_.GetFlowItemId(NodeOf(item)));
}

std::vector<std::string> CourseTreeHubPartC::ListFlowsContaining(const std::string& objectId) {
  return model_.ListScreenGroupsOf(objectId);
}

void CourseTreeHubPartC::ShowFlowProperties(const std::string& flowId) {
  if (commands_) commands_->ShowFlowProperties(flowId);
}

void CourseTreeHubPartC::PropagateFlowGoals(const std::string& flowId) {
  if (commands_) commands_->PropagateGoals(flowId);
}

void CourseTreeHubPartC::ShowJumpCourseProperties(const std::string& jumpId) {
  if (commands_) commands_->ShowCourseJumpProperties(jumpId);
}

void CourseTreeHubPartC::RefreshItems(std::uintptr_t first, std::intptr_t second) {
  // Both parameters carry pointers to vectors of unsigned, and the cast cannot check that, so the
  // sender must pass exactly this type. If either is null, nothing is renumbered.
  const auto* goals = FromParam<const std::vector<unsigned>>(first);
  const auto* categories = FromParam<const std::vector<unsigned>>(second);
  if (!commands_ || !goals || !categories) return;
  commands_->RefreshItems(std::vector<int>(goals->begin(), goals->end()),
                          std::vector<int>(categories->begin(), categories->end()));
}

void CourseTreeHubPartC::GetScreenList(std::vector<std::string>& ids) {
  if (commands_) commands_->GetScreenList(ids);
}

void CourseTreeHubPartC::SetItemTitle(bool course, const std::string& id) {
  if (commands_) commands_->SetItemTitle(course, id);
}

void CourseTreeHubPartC::DeleteObject(const std::string& id) {
  if (commands_) commands_->DeleteScreenByKey(id);
}

void CourseTreeHubPartC::GetJumpIds(std::vector<std::string>& ids) {
  if (commands_) commands_->ListCourseJumps(ids);
}

void CourseTreeHubPartC::GetFlowChoices(std::vector<std::string>& choices) {
  if (commands_) commands_->ListScreenGroupChoices(choices);
}

void CourseTreeHubPartC::CollectFlowPages(const PAGE_COLLECT_REQUEST& request, std::vector<PAGE_GROUP>& groups) {
  // The final true is emptyFirst, which keeps groups of an earlier request out of this result.
  if (commands_) commands_->CollectFlowPages(request.key, groups, request.includeSubGroups != 0, true);
}

// The selection works both ways: its selectedIds are read and its groups receive the pages.
void CourseTreeHubPartC::CollectBranchPages(const PAGE_COLLECT_REQUEST& request, PAGE_SELECTION& selection) {
  if (commands_)
    commands_->CollectSelectedPages(request.key, selection.selectedIds, selection.groups,
                                    request.includeSubGroups != 0);
}
