// The main window's hub as the course session reaches it: the interfaces through which the hub
// hands its messages to the course tree, the object titles and the course commands, the records
// those messages carry, and the hub's list of open views that the course commands walk. The hub
// (in the main window's library) implements CourseViewsI and calls the other three; the course
// session implements them, so the session never needs the window's library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/winmsg.h"
#include "flowfile/goalinfo.h"

// A node of the course tree panel, as the panel hands it out (0: none).
using TreeItemId = std::uintptr_t;

// Item kinds of the course tree that renames tell apart.
enum : int {
  TREE_ITEM_SCREEN_GROUP = 0,
  TREE_ITEM_SCREEN = 1,
  TREE_ITEM_BRANCH = 2,
  TREE_ITEM_COURSE_JUMP = 3,
};

// The screens of one screen group, as the screen printing collects them.
struct PAGE_GROUP {
  std::vector<std::string> screens;
  std::string flowKey;
};

// UM_COLLECT_FLOW_PAGES and UM_COLLECT_BRANCH_PAGES: the screen group (or flowchart) key and
// whether sub screen groups count.
struct PAGE_COLLECT_REQUEST {
  std::string key;
  int includeSubGroups = 0;
};

// UM_COLLECT_BRANCH_PAGES: the ids chosen in the flowchart and the page groups they give.
struct PAGE_SELECTION {
  std::vector<std::string> selectedIds;
  std::vector<PAGE_GROUP> groups;
};

// The course tree panel, as the hub reaches it.
class CourseTreePanelI {
 public:
  virtual ~CourseTreePanelI() = default;
  virtual void RebuildCourseTree() = 0;
  // The id of the screen group that holds `id`, or "Tree Root".
  virtual std::string GetParentFlowId(const std::string& id) = 0;
  virtual void ShowFlowProperties(const std::string& flowId) = 0;
  virtual void PropagateFlowGoals(const std::string& flowId) = 0;
  virtual void ShowJumpCourseProperties(const std::string& jumpId) = 0;
  virtual void RefreshItems(std::uintptr_t first, std::intptr_t second) = 0;
  // Fills the list with the ids of the tree's screen items.
  virtual void GetScreenList(std::vector<std::string>& ids) = 0;
  // True when the course tree uses the screen in more than one place.
  virtual bool IsShared(const std::string& screenId) = 0;
  // Relabels the course item (`course` true) or the first item of the id.
  virtual void SetItemTitle(bool course, const std::string& id) = 0;
  // Deletes a start or end screen.
  virtual void DeleteObject(const std::string& id) = 0;
  // Appends the upper-cased ids of the course-jump items, without duplicates.
  virtual void GetJumpIds(std::vector<std::string>& ids) = 0;
  // Appends "<lower-cased screen group id>:<name>" per screen group.
  virtual void GetFlowChoices(std::vector<std::string>& choices) = 0;
  virtual void CollectFlowPages(const PAGE_COLLECT_REQUEST& request, std::vector<PAGE_GROUP>& groups) = 0;
  virtual void CollectBranchPages(const PAGE_COLLECT_REQUEST& request, PAGE_SELECTION& selection) = 0;
  // The question-set wizard for a new question-set screen group (its flow file path without
  // extension and the values of the screen group it starts from): non-zero when it generated it.
  virtual int InsertQuestionSetGroup(const std::string& flowPath, GoalList& goals,
                                     std::vector<std::string>& categories, std::vector<std::string>& labelsA,
                                     std::vector<std::string>& labelsB) = 0;
  // One step of find and replace over the tree; true on a hit.
  virtual bool SearchStep(FIND_REQUEST& request) = 0;

  // ---- What renames need -----------------------------------------------------------------------
  // The tree items of an object id, in tree order.
  virtual std::vector<TreeItemId> FindItems(const std::string& objectId) = 0;
  // The tree items of one flow item under one screen group.
  virtual std::vector<TreeItemId> FindFlowItemNodes(const std::string& flowId, const std::string& itemId) = 0;
  virtual void SetItemText(TreeItemId item, const std::string& text) = 0;
  virtual std::string GetItemText(TreeItemId item) = 0;
  virtual int GetItemKind(TreeItemId item) = 0;
  virtual std::string GetItemObjectId(TreeItemId item) = 0;
  // The screen group that holds a tree item, and the number of the flow item behind it there.
  virtual std::string GetItemFlowId(TreeItemId item) = 0;
  virtual int GetItemFlowNumber(TreeItemId item) = 0;
  // The screen groups whose flowcharts contain the object.
  virtual std::vector<std::string> ListFlowsContaining(const std::string& objectId) = 0;
};

// The titles that a rename changes in the course's files (through the file cache). Each answers
// false when the object cannot be fetched.
class CourseObjectTitlesI {
 public:
  virtual ~CourseObjectTitlesI() = default;
  // A screen's page takes the title and is saved at once.
  virtual bool RetitlePage(const std::string& screenId, const std::string& title) = 0;
  // A screen group's flow takes the title (saved with the cache later).
  virtual bool RetitleFlow(const std::string& flowId, const std::string& title) = 0;
  // Every flow item of the object in the screen group's flow takes the title; the flow is
  // marked modified and saved.
  virtual bool RetitleFlowItems(const std::string& flowId, const std::string& objectId, const std::string& title) = 0;
  // The flow item `number` of the screen group's flow takes the title; the flow is marked
  // modified (its open view reloads it).
  virtual bool RetitleFlowItem(const std::string& flowId, int number, const std::string& title) = 0;
};

// The course commands that views and documents ask for by message.
class CourseCommandsI {
 public:
  virtual ~CourseCommandsI() = default;
  // Saves the whole course after a question; 1 when saved, 0 when declined or failed.
  virtual int SaveProject() = 0;
  // Saves all open documents and cached course files.
  virtual void SaveAll() = 0;
  // Opens the course that a course jump links to.
  virtual void OpenLinkedCourse(int jumpNumber) = 0;
  // Builds the open course's message catalogue when it is missing (posted by the open, so that it
  // runs after the course's first view is shown).
  virtual void RebuildCourseMessages() {}
};

// The hub's list of open views and its slot for the course commands, as the course commands and
// the clean-up use them.
class CourseViewsI {
 public:
  virtual ~CourseViewsI() = default;
  // The open views in registration order.
  virtual const std::vector<ViewTargetI*>& Views() const = 0;
  // Sends the message to every view listed when the broadcast starts, in registration order.
  virtual void Broadcast(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
  // The course commands that UM_SAVE_ALL, UM_SAVE_PROJECT and UM_OPEN_LINKED_COURSE reach (not
  // owned; null takes them out).
  virtual void SetCourseCommands(CourseCommandsI* commands) = 0;
};
