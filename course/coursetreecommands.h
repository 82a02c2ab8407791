// What the course tree panel does for the commands of its context menu and for the requests that
// reach it through the main window: renaming, deleting, properties, editing, branch conditions,
// backgrounds and test runs of the selected item; the property dialogs of screen groups and course
// jumps; the question-set wizard; and the lists other parts ask of the tree. Everything works on
// the tree's records (course/coursetree.h) and reaches the main window, the file cache and the
// dialogs only through the interfaces below, so each operation runs in tests without a display.
//
// The dialogs of the learning design and of the question-set wizard come from other parts of the
// program, which register them here (SetCourseTreeDialogs); a command that needs a dialog that is
// not registered does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pendingrequests.h"
#include "core/strutil.h"
#include "course/coursehub.h"
#include "course/coursetree.h"
#include "flowfile/goalinfo.h"
#include "platform/ui/message_ui.h"

class ContentDialogsI;
class FFileManagerC;

// What the screen group property dialog shows and gives back: mode (non-zero: the question set is
// offered whatever the strategy), title, the folder of the flow file without its trailing separator
// (shown only), the strategy (-1: none; the question set is offered), the entry and exit texts, the
// goals and response categories of the top screen group, the presentation mode (0 plain, 1 random,
// 2 back button) and question choice (bit 15 all questions, else the number in the low byte), and
// the number of questions: the plain screens on the main line (shown only).
struct FLOW_PROPERTY_VALUES {
  int mode = 0;
  std::string title;
  std::string path;
  int strategy = 0;
  std::string entryText;
  std::string exitText;
  GoalList goals;
  StringList categories;
  std::uint16_t repetitionMode = 0;
  std::uint16_t repetitionCount = 0;
  int count = 0;
};

// What the question-set wizard is given: the goal and question templates (twice: the templates it
// starts from and the ones it edits), the template folder with a trailing "\", the screen group's
// flow file path without extension, the generation mode, and the goals, categories and A/B labels
// of the top screen group.
struct QUESTION_SET_REQUEST {
  std::string goalTemplate;
  std::string questionTemplate;
  std::string goalTemplateCopy;
  std::string questionTemplateCopy;
  std::string templateFolder;
  std::string flowPath;
  int mode = 1;
  GoalList goals;
  StringList categories;
  StringList labelsA;
  StringList labelsB;
};

// The dialogs the tree's commands run. Each is modal, loaded from its arguments and read back into
// them only after OK (true); Cancel changes nothing.
class CourseTreeDialogsI {
 public:
  enum Dialog : int { kRenameDialog, kFlowPropertiesDialog, kJumpCourseDialog, kQuestionSetWizard };
  virtual ~CourseTreeDialogsI() = default;
  // False while the program has no such dialog: the command that needs it does nothing.
  virtual bool HasDialog(Dialog dialog) = 0;
  // The name dialog; the caption and label are used only when not empty.
  virtual bool RunRenameDialog(const std::string& caption, const std::string& label, std::string& name) = 0;
  virtual bool RunFlowPropertiesDialog(FLOW_PROPERTY_VALUES& values) = 0;
  // The course-jump dialog: the linked course folder and the carried variables.
  virtual bool RunJumpCourseDialog(std::string& course, std::string& inherit) = 0;
  // True when the wizard ended with OK, having written the screen group's flow file.
  virtual bool RunQuestionSetWizard(const QUESTION_SET_REQUEST& request) = 0;
};

// The program's dialogs (not owned; null removes them); returns the ones before. None until a
// part of the program registers them.
CourseTreeDialogsI* SetCourseTreeDialogs(CourseTreeDialogsI* dialogs);
CourseTreeDialogsI* GetCourseTreeDialogs();

// The main window as the tree's commands reach it.
class CourseTreeHostI {
 public:
  virtual ~CourseTreeHostI() = default;
  // A private message to the main window (core/winmsg.h); its answer.
  virtual std::intptr_t SendToOwner(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
  // Queues a message for the main window, run once the current one has returned.
  virtual void PostToOwner(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
  // Hands a request for a flowchart that is not open to the main window's queue.
  virtual void AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request) = 0;
  // Runs the events that wait now, for at most `milliseconds`; never sleeps when none waits.
  virtual void RunEventLoop(int milliseconds) = 0;
  // The window that owns message boxes and dialogs.
  virtual platform::ui::OwnerWindow Owner() = 0;
};

// The host over the program's main window: messages through `owner` (null: the installed main
// window), requests into `hub` (null: dropped), and the event loop through `runLoop` (none: no
// waiting).
class HubCourseTreeHostC : public CourseTreeHostI {
 public:
  using RunLoop = std::function<void(int milliseconds)>;
  HubCourseTreeHostC(MessageTargetI* owner, PendingRequestsI* hub, RunLoop runLoop = {},
                     platform::ui::OwnerWindow ownerWindow = nullptr)
      : owner_(owner), hub_(hub), runLoop_(std::move(runLoop)), ownerWindow_(ownerWindow) {}
  std::intptr_t SendToOwner(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  void PostToOwner(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  void AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request) override;
  void RunEventLoop(int milliseconds) override;
  platform::ui::OwnerWindow Owner() override { return ownerWindow_; }

 private:
  MessageTargetI* owner_;
  PendingRequestsI* hub_;
  RunLoop runLoop_;
  platform::ui::OwnerWindow ownerWindow_;
};

class CourseTreeCommandsC {
 public:
  // None of the arguments is owned; each outlives this object. `cache` null: the program's file
  // cache; `dialogs` null: the registered ones (GetCourseTreeDialogs); `contentDialogs` null: the
  // registered content dialogs (GetContentDialogs).
  CourseTreeCommandsC(CourseTreeModelC& model, CourseTreeHostI& host, FFileManagerC* cache = nullptr,
                      CourseTreeDialogsI* dialogs = nullptr, ContentDialogsI* contentDialogs = nullptr);

  // The node the commands act on (0: none); the panel sets it from the control's selection.
  void SetSelectedNode(std::uint32_t node) { selected_ = node; }
  std::uint32_t SelectedNode() const { return selected_; }

  // Runs a context-menu command on the selected item; false for a command that is not the tree's.
  bool RunCommand(int command);

  // ---- Context-menu commands ---------------------------------------------------------------------
  void RenameCourse();
  void RenameSelected();
  void DeleteSelected() { DeleteNode(selected_); }
  void ShowSelectedProperties();
  void EditSelected();
  void EditBranchConditions();
  void EditBackground();
  void EditBackgroundSound();
  void TestRunSelected();
  void NotifyScreenChanged(const std::string& key);

  // Deletes an object after the question: a start or end screen at once with its folder, any other
  // item from its screen group's flow (through the open flowchart when there is one).
  void DeleteNode(std::uint32_t node);
  // Takes a node and every node of the same object out of the tree (the control included).
  void RemoveTreeNodes(std::uint32_t node);
  void RemoveTreeNode(std::uint32_t node);
  // False for the course and the main screen group, which are never deleted.
  static bool CanDelete(std::uint32_t node) { return node != kTreeCourseNode && node != kTreeMainGroupNode; }

  // ---- Requests ----------------------------------------------------------------------------------
  // The screen group above the n-th node of the id; "Tree Root" for the main screen group; "" when
  // the id is not in the tree.
  std::string GetParentFlowId(const std::string& id, int n = 1) const;
  // Appends the keys of the screens (types 1, 6, 8), lower-cased, each once.
  void GetScreenList(StringList& list) const;
  // Appends the keys of the screen groups but the course, lower-cased, each once; nothing for null.
  void GetScreenGroupList(StringList* list) const;
  // Relabels the course item from course.cap, or the first item of the id with its object's title.
  void SetItemTitle(bool course, const std::string& id);
  // Deletes the first screen item (types 1, 4, 6 to 9) of the key, after the question.
  void DeleteScreenByKey(const std::string& key);
  // The sub screen groups below the screen group take over its goals and response categories.
  void PropagateGoals(const std::string& flowId);
  void ShowFlowProperties(const std::string& flowId);
  void ShowCourseJumpProperties(const std::string& jumpId);
  // Renumbers the goals and categories of every screen's answer columns, with progress.
  void RefreshItems(const std::vector<int>& goalOrder, const std::vector<int>& categoryOrder);
  // Appends the keys of the course jumps, upper-cased, each once.
  void ListCourseJumps(StringList& list) const;
  // Appends "<screen group key lower-cased>:<label>" of every screen group but the course, each once.
  void ListScreenGroupChoices(StringList& list) const;
  // The page groups of a screen group for printing (see the definition).
  void CollectFlowPages(const std::string& key, std::vector<PAGE_GROUP>& groups, bool includeSubGroups,
                        bool emptyFirst) const;
  void CollectSelectedPages(const std::string& key, const StringList& selectedIds, std::vector<PAGE_GROUP>& groups,
                            bool includeSubGroups) const;
  // The keys of the screen groups that hold the object, each once.
  StringList ListScreenGroupsOf(const std::string& key) const { return model_.ListScreenGroupsOf(key); }
  // The screen groups and screens of the course by number (a screen group before the screen of the
  // same number), start and end screens left out; keys and labels at the same places.
  void ListSortedObjects(StringList& keys, StringList& labels) const;
  // Appends the upper-cased keys of the screen groups below a screen group (not through "S" ids),
  // each once; `node` 0 starts at the first node of the key.
  void CollectSubScreenGroups(const std::string& flowId, StringList& list, std::uint32_t node = 0) const;
  // The question-set wizard for a screen group; true when it ended with OK. False without the wizard.
  bool RunQuestionSetWizard(const std::string& flowPath, const GoalList& goals, const StringList& categories,
                            const StringList& labelsA, const StringList& labelsB);

 private:
  CourseTreeDialogsI* Dialogs() const;
  bool HasDialog(CourseTreeDialogsI::Dialog dialog) const;
  FFileManagerC& Cache() const;
  void Broadcast(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
  ViewTargetI* FindView(const std::string& key);
  // The nearest screen group at or above the node's parent; 0 when a record is missing.
  std::uint32_t NearestScreenGroupAbove(std::uint32_t node) const;
  void DeleteSpecialPage(std::uint32_t node, const std::string& key);
  int Ask(const std::string& text, std::uint32_t style);

  CourseTreeModelC& model_;
  CourseTreeHostI& host_;
  FFileManagerC* cache_;
  CourseTreeDialogsI* dialogs_;
  ContentDialogsI* contentDialogs_;
  std::uint32_t selected_ = 0;
};
