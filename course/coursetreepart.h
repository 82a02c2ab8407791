// The course tree as the main window's message hub reaches it: rebuilding, the shared flag of an
// object, and the look-ups over nodes that the tree renames need, all answered from the tree's
// records. The requests that work on whole screen groups (properties, deleting, lists, printing)
// go to the tree's commands once they are set, and so does the question-set insertion; the search
// step goes to the tree's find and replace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "course/coursefind.h"
#include "course/coursehub.h"
#include "course/coursetree.h"
#include "course/coursetreecommands.h"

class CourseTreeHubPartC : public CourseTreePanelI {
 public:
  // The model is not owned and outlives this object. Tree item ids are node ids.
  explicit CourseTreeHubPartC(CourseTreeModelC& model) : model_(model) {}

  // The tree's commands that answer the requests (not owned; null: those requests do nothing).
  void SetCommands(CourseTreeCommandsC* commands) { commands_ = commands; }
  // The search of find and replace that the search step runs (not owned; null: no step finds).
  void SetFind(CourseFindC* find) { find_ = find; }

  void RebuildCourseTree() override { model_.RebuildTree(); }
  // The screen group above the first node of the id: its key, "Tree Root" for the main screen
  // group, "" when the id is not in the tree.
  std::string GetParentFlowId(const std::string& id) override;
  void ShowFlowProperties(const std::string& flowId) override;
  void PropagateFlowGoals(const std::string& flowId) override;
  void ShowJumpCourseProperties(const std::string& jumpId) override;
  // `first` and `second` are the goal and category orders (std::vector<unsigned>*).
  void RefreshItems(std::uintptr_t first, std::intptr_t second) override;
  void GetScreenList(std::vector<std::string>& ids) override;
  bool IsShared(const std::string& screenId) override { return model_.IsShared(screenId); }
  void SetItemTitle(bool course, const std::string& id) override;
  void DeleteObject(const std::string& id) override;
  void GetJumpIds(std::vector<std::string>& ids) override;
  void GetFlowChoices(std::vector<std::string>& choices) override;
  // Empties the page groups first and drops the empty ones.
  void CollectFlowPages(const PAGE_COLLECT_REQUEST& request, std::vector<PAGE_GROUP>& groups) override;
  void CollectBranchPages(const PAGE_COLLECT_REQUEST& request, PAGE_SELECTION& selection) override;
  // Runs the tree's question-set wizard; 1 when it ended with OK, 0 otherwise and without commands.
  int InsertQuestionSetGroup(const std::string& flowPath, GoalList& goals, std::vector<std::string>& categories,
                             std::vector<std::string>& labelsA, std::vector<std::string>& labelsB) override {
    return commands_ != nullptr && commands_->RunQuestionSetWizard(flowPath, goals, categories, labelsA, labelsB) ? 1 : 0;
  }
  bool SearchStep(FIND_REQUEST& request) override { return find_ && find_->SearchStep(request); }

  // Every node of the object id, in item order.
  std::vector<TreeItemId> FindItems(const std::string& objectId) override;
  // The nodes of the object `itemId` whose nearest screen group is `flowId` (case aside).
  std::vector<TreeItemId> FindFlowItemNodes(const std::string& flowId, const std::string& itemId) override;
  // The label of every node that shows the same object as `item` (and of their control items).
  void SetItemText(TreeItemId item, const std::string& text) override;
  std::string GetItemText(TreeItemId item) override;
  // The item class: TREE_ITEM_SCREEN_GROUP, _SCREEN, _BRANCH or _COURSE_JUMP; -1 for none.
  int GetItemKind(TreeItemId item) override;
  std::string GetItemObjectId(TreeItemId item) override;
  std::string GetItemFlowId(TreeItemId item) override;
  int GetItemFlowNumber(TreeItemId item) override;
  std::vector<std::string> ListFlowsContaining(const std::string& objectId) override;

 private:
  static std::uint32_t NodeOf(TreeItemId item) { return static_cast<std::uint32_t>(item); }

  CourseTreeModelC& model_;
  CourseTreeCommandsC* commands_ = nullptr;
  CourseFindC* find_ = nullptr;
};
